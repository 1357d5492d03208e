/*
 * Holds the expected texts for Ada names, read under ombrin_demangling, and for D names, read
 * under dlang_demangling, both without options. The two report failure differently: an unreadable
 * Ada name comes back in angle brackets, while an unreadable D name gives an empty result.
 */
#include "libquarn/demangle/examples.h"

namespace {

TEST(Ada, Names) {
  // A trailing overload number such as __2 is dropped. A name already in brackets comes back
  // unchanged, so a second pass adds no second pair. The _ada_ prefix goes even when the rest
  // cannot be read.
  expect_texts(ombrin_demangling, {},
               {
                   {"_ada_main", "main"},
                   {"pkg__proc", "pkg.proc"},
                   {"pkg__Oadd", "pkg.\"+\""},
                   {"pkg__proc__2", "pkg.proc"},
                   {"pkg__a_1Xbn__p__2_1Xb.3", "pkg.a_1.p"},
                   {"pkg__tTKB", "pkg.t"},
                   {"pkg__tTK__x", "pkg.t.x"},
                   {"pkg__lockP", "pkg.lock"},
                   {"pkg__e_B12s", "pkg.e"},
                   {"pkg__typeSR", "pkg.type'Read"},
                   {"pkg__typeDF", "pkg.type.Finalize"},
                   {"pkg___elabb", "pkg'Elab_Body"},
                   {"t___assign", "t.\":=\""},
                   {"aSO__bSO__cSO__dSO", "a'Output.b'Output.c'Output.d'Output"},
                   {"Foo", "<Foo>"},
                   {"<Foo>", "<Foo>"},
                   {"pkg__exE", "<pkg__exE>"},
                   {"_ada_pkg__colourS", "<pkg__colourS>"},
                   {"pkg__Onone", "<pkg__Onone>"},
               });
}

TEST(Dlang, Names) {
  // Lengths must fit what they enclose: __T1tTiZ has eight characters, so the 9 before it takes in
  // one x too many and the name is refused. Character values print as themselves when printable,
  // so 65 gives 'A' but 10 gives an escape. A value too large for 64 bits is refused as well.
  expect_texts(dlang_demangling, {},
               {
                   {"_Dmain", "D main"},
                   {"_D", refused},
                   {"_D0", refused},
                   {"_D9test", refused},
                   {"_D4test3fooFiZv", "test.foo(int)"},
                   {"_D4test3fooFZ3barFZv", "test.foo().bar()"},
                   {"_D4test7__ClassZ", "ClassInfo for test"},
                   {"_D4test6__initZ", "test.init$"},
                   {"_D1_4__ct6__ctorMxFNaZv", "_.__ct.this()"},
                   {"_D1fFPFZvPUZvZv", "f(void() function*, extern(C) void() function*)"},
                   {"_D1fFNgiMKxAaG4hHiyaDFNbNfiZbY", "f(inout(int), scope ref const(char[]), ubyte[4], "
                                                      "immutable(char)[int], bool(int) nothrow @safe delegate, ...)"},
                   {"_D1fFB2iC1a1bXv", "f(Tuple!(int, a.b)...)"},
                   {"_D20__T1tVa65Va10Vu10TiZ", "t!('A', '\\x0a', '\\u000a', int)"},
                   {"_D21__T1tVmi7VlN2Vb1VPinZ", "t!(7uL, -2L, true, null)"},
                   {"_D24__T1tVde18P1VqcNANcNINFZ", "t!(3.00000, NaN+-Infi)"},
                   {"_D35__T1tVAuw2_6869VHiiA1i1i2VS1sS2i1nZ", "t!(\"hi\"w, [1:2], s(1, null))"},
                   {"_D9__T1tTiZxx", refused},
                   {"_D28__T1tVa99999999999999999999Z", refused},
               });
}

} // namespace
