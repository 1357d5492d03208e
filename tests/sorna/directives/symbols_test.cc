/*
 * Checks how symbols get their values, and how they are listed with section, hexadecimal value,
 * binding, type, size and visibility. Most tests hand a table of sources to a helper that
 * assembles each one and compares the listing, the bytes or the messages. A message that begins
 * with a blank instead of a line number has no source line attached to it.
 */
#include "sorna/assembled.h"

namespace {

TEST(Assignments, EachUseKeepsTheValueThatItSaw) {
  // A use before the first assignment gets the first value, 1, and not the later 5. An .eqv is
  // worked out anew at each use: e is 1 + 1 = 2 and then 5 + 1 = 6, and an equated dot moves on
  // with each operand.
  check_bytes({
      {".byte x; .set x, 1; .byte x; x = x + 4; .byte x", "010105"},
      {"v = 1; .eqv e, v + 1; .byte e; v = 5; .byte e", "0206"},
      {"a: .eqv here, .; .byte 9, here - a, here - a", "090102"},
      {".lsym s, 7; .set \"a b\", 8; .byte s, D; D = 1; .byte D", "071001", "", "--defsym D=0x10"},
  });
}

TEST(Symbols, AreListedInTheOrderOfTheirFirstMention) {
  // The file symbol comes first and local symbols precede global ones, as ELF requires; within
  // these, b comes before a because .word mentions it first. The labels .Lx and 1 are left out
  // unless -L asks for the former. A symbol equated to an undefined one, like y, is not listed,
  // but the undefined u is.
  check_symbols({
      {".globl g, u,\n.word b\na: b: g: .Lx: 1: .file \"t.c\"\nk = -1",
       "t.c *ABS* 0 file; b .text 4; a .text 4; k *ABS* ffffffff; g .text 4 global; u *UND* 0 global"},
      {".Lx: k = 1", ".Lx .text 0", "", "-L --strip-local-absolute"},
      {".appfile \"a\"; .appfile \"b\"; .file \"b\"", "b *ABS* 0 file; a *ABS* 0 file"},
      {".globl x; x = 1; x = 2; y = u + 1", "x *ABS* 2 global; u *UND* 0 global"},
      {".globl x; x = a + b; .word 0; a: b = 2", "a .text 4; b *ABS* 2; x .text 6 global"},
  });
}

TEST(Symbols, HaveTypesSizesAndVisibilities) {
  // The size of f is 1 byte and 7 of padding, and g = f takes over type and size as well as the
  // value. Of two visibilities the later one holds, whereas .globl does not undo .weak. Names that
  // are only declared weak and never used stay out of the list.
  check_symbols({
      {".type f, #function; f: .byte 0; .balign 8, 0; .size f, .-f; g = f",
       "f .text 0 function size=8; g .text 0 function size=8"},
      {".type a, @object; .type b \"tls_object\"; .type c, 2; .type d, %ostrel_indirect_function; a: b: c: d:",
       "a .text 0 object; b .text 0 tls; c .text 0 function; d .text 0 ifunc"},
      {".type u, ostrel_unique_object; .hidden a, u,; .protected u; a: u:",
       "a .text 0 hidden; u .text 0 unique object protected"},
      {".weak w, unused, d; .globl w; d: .word w", "w *UND* 0 weak; d .text 0 weak"},
      {"f: .size f, u", "f .text 0; u *UND* 0 global",
       " Warning: .size expression for f does not evaluate to a constant\n", "--size-check=warning"},
  });
}

TEST(Symbols, WeakReferencesMakeTheirTargetWeakUntilItIsUsedDirectly) {
  // The alias itself is never listed. A use through a chain of aliases reaches the final target,
  // and one direct use is enough to make that target global.
  check_symbols({
      {".weakref a, t", ""},
      {".weakref b, t; .weakref a, b; .word a", "t *UND* 0 weak"},
      {".weakref a, t; .word a, t", "t *UND* 0 global"},
  });
}

TEST(Symbols, VersionsRenameOrAlias) {
  // Two signs keep the plain name beside the versioned one. Three signs rename, leaving two for a
  // defined symbol and one for an undefined symbol.
  check_symbols({
      {".globl f; .word 0; f: .symver f, f@@V1", "f .text 4 global; f@@V1 .text 4 global"},
      {"f: .symver f, f@@@V1", "f@@V1 .text 0"},
      {".symver f, f@@@V1; .symver g, g@V1; .word f", "f@V1 *UND* 0 global"},
  });
}

TEST(Symbols, CommonStorageIsLeftToTheLinkerUnlessItIsLocal) {
  // For a common symbol the value column holds the alignment and the size is hexadecimal, so 100
  // bytes show as 64. Local storage is placed behind the .space although that is written later: a
  // is at 2, b is aligned to 4, and c goes from a to the next multiple of 16, which is 10.
  check_symbols({
      {".comm c, 100, 8\n.comm c, 200, 8", "c *COM* 8 global object size=64",
       "2: Warning: size of \"c\" is already 100; not changing to 200\n"},
      {".comm c, -1", "", "1: Warning: size (-1) out of range, ignored\n"},
      {".lcomm a, 1; .lcomm b, 6; .local c; .comm c, 2, 16; .bss; .space 2",
       "a .bss 2 object size=1; b .bss 4 object size=6; c .bss 10 object size=2"},
      {".local c; .comm c, 4, \"bss\"; .tls_common t, 4, 4",
       "c *COM* 4 global object size=4; t *COM* 4 global tls size=4"},
      {".comm c, 8; .data; .word 0; c:", "c .data 4 global object"},
      // The linker rounds what is asked for; only storage allocated here must be aligned to a power of two.
      {".comm c, 4, 3; .comm d, 4, 0x100000000",
       "c *COM* 3 global object size=4; d *COM* 80000000 global object size=4",
       "1: Warning: alignment too large: 31 assumed\n"},
      {".common.s blk; .space 4; f: .ds.l 2; .text; .word f", "blk *COM* 10 global size=c", "", "-M"},
  });
}

TEST(Symbols, FaultsAreReported) {
  check_refused({
      {"a: a: .Lb: .word 0\na:\n.Lb:\na = 1\n.equiv y, 1; .equiv y, 2\n.comm a, 4",
       "2: Error: symbol `a' is already defined\n3: Error: symbol `.Lb' is already defined\n"
       "4: Error: symbol `a' is already defined\n5: Error: symbol `y' is already defined\n"
       "6: Error: symbol `a' is already defined\n"},
      {".set x\n.set x,\nx = 0x1_2_3_4\n.comm c\n.local c; .comm c, 4, 3\n.comm c, 4, \"text\"",
       "1: Error: expected comma after \"x\"\n2: Error: missing expression\n3: Error: bignum invalid\n"
       "4: Error: missing size expression\n5: Error: alignment not a power of 2\n6: Error: bad .common segment "
       "\"text\"\n"},
      {".comm c, 4\nc:", "2: Error: symbol `c' is already defined as \"*COM*\"/4\n"},
      {"x = c\n.comm c, 4\ny = c", "3: Error: `y' can't be equated to common symbol 'c'\n"
                                   " Error: Local symbol `x' can't be equated to common symbol `c'\n"},
      {".weakref a, b\n.weakref b, a", "2: Error: b: would close weakref loop: b => a => b\n"},
      {".weak c; .comm c, 4", " Error: symbol `c' can not be both weak and common\n"},
      {".type f, @thing\n.size f\n.weak\n.symver f, g\n.symver h, h@@V; .symver h, h@W; .word h",
       "1: Error: unrecognized symbol type \"thing\"\n2: Error: expected comma after name `f' in .size directive\n"
       "3: Error: Missing symbol name in directive\n4: Error: missing version name in `g' for symbol `f'\n"
       "5: Error: multiple versions [`h@W'|`h@@V'] for symbol `h'\n"
       " Error: invalid attempt to declare external version name as default in symbol `h@@V'\n"},
  });
}

} // namespace
