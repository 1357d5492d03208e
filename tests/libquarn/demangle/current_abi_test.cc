/*
 * Turns mangled names into readable text and compares them with the expected spelling. Tables of
 * examples cover names, special symbols, types, templates, malformed input and options; the later
 * tests look at the steps in between, where a name becomes a tree of components that can be
 * walked, built by hand and printed in whole or in part. Printing can also go to a callback, which
 * receives the text in pieces, and a broken tree has to make it report failure.
 */
#include "libquarn/demangle/current/current_abi.h"

#include "libquarn/demangle/current/tree_builder.h"
#include "libquarn/demangle/examples.h"

namespace {

TEST(CurrentAbi, Names) {
  // Numbers in front of names are lengths, so 3foo is foo. Counters are printed from 1 and written
  // with the first one left out: Ed_ is default arg#1 and Ed0_ is #2. Template functions carry a
  // return type and plain ones do not, which is why _ZlsI1AEvv prints a leading void. Ss prints as
  // std::string, but is written out in full before a constructor, which needs the name
  // basic_string.
  expect_texts(
      ostrel_v3_demangling, usual_options,
      {
          {"_Z1fv", "f()"},
          {"_ZN1AIiE1fEv", "A<int>::f()"},
          {"_ZNK1A1fEv", "A::f() const"},
          {"_ZNVKO1A1fEv", "A::f() const volatile &&"},
          {"_ZN12_GLOBAL__N_13fooEv", "(anonymous namespace)::foo()"},
          {"_ZN12_GLOBAL_.N_13fooEv", "(anonymous namespace)::foo()"},
          {"_ZN12_GLOBAL_$N_13fooEv", "(anonymous namespace)::foo()"},
          {"_ZN12_GLOBAL_$M_13fooEv", "_GLOBAL_$M_1::foo()"},
          {"_ZSt4cout", "std::cout"},
          {"_ZNKSs4sizeEv", "std::string::size() const"},
          {"_ZNSsC1Ev", "std::basic_string<char, std::char_traits<char>, std::allocator<char> >::basic_string()"},
          {"_ZN1AI1BED5Ev", "A<B>::~A()"},
          {"_ZN1AC4Ev", "A::A()"},
          {"_ZN1AD4Ev", "A::~A()"},
          {"_ZN1AB2v2C1Ev", "A[abi:v2]::A()"},
          {"_ZL3foo_0i", "foo(int)"},
          {"_Z3foov.isra.0.constprop.1", "foo() [clone .isra.0] [clone .constprop.1]"},
          {"_ZN1AdaEPv", "A::operator delete[](void*)"},
          {"_ZlsI1AEvv", "void operator<< <A>()"},
          {"_Zli2_xe", "operator\"\" _x(long double)"},
          {"_Zv23fooii", "operator foo(int, int)"},
          {"_ZN1AcvT_IiEEv", "A::operator int<int>()"},
          {"_ZN1AcvT_IiEI1BEEv", "A::operator B<int><B>()"},
          {"_ZZ1fvEs_0", "f()::string literal"},
          {"_ZZ1fvENK1A1gEv", "f()::A::g() const"},
          {"_ZZ1fiEd0_NKUlcE0_clEc", "f(int)::{default arg#2}::{lambda(char)#2}::operator()(char) const"},
          {"_ZNK1A1xMUlvE_clEv", "A::x::{lambda()#1}::operator()() const"},
          {"_ZN1AUt_1fEv", "A::{unnamed type#1}::f()"},
          {"_ZZ1fvEN1B1gIiEEvv", "void f()::B::g<int>()"},
          {"_ZZ1fvENK1B1gIiEEPFivEv", "int (*f()::B::g<int>() const)()"},
          {"_ZZ1fvEd_NK1B1gIiEEiT_", "int f()::{default arg#1}::B::g<int>(int) const"},
          {"_ZZ4mainENK3$_0clIiEEDaT_", "auto main::$_0::operator()<int>(int) const"},
      });
}

TEST(CurrentAbi, SpecialNames) {
  // Thunk offsets such as n8 are read but not shown. In _ZTC the derived class comes first and is
  // printed last. In a java resource $S stands for a slash, $_ for a dot and $$ for a dollar, and
  // the length 10 covers the coded text with its leading underscore.
  expect_texts(ostrel_v3_demangling, usual_options,
               {
                   {"_ZTV1A", "vtable for A"},
                   {"_ZTI1A", "typeinfo for A"},
                   {"_ZTC1D8_1B", "construction vtable for B-in-D"},
                   {"_ZGVZ1fvE1x", "guard variable for f()::x"},
                   {"_ZThn8_N1A1fEv", "non-virtual thunk to A::f()"},
                   {"_ZTch0_v0_n12_N1A1fEv", "covariant return thunk to A::f()"},
                   {"_ZGR1x", "reference temporary #0 for x"},
                   {"_ZTW1x", "TLS wrapper function for x"},
                   {"_ZGTn1fv", "non-transaction clone for f()"},
                   {"_ZGr10_a$Sb$_c$$", "java resource a/b.c$"},
                   {"_GLOBAL__I_main", "global constructors keyed to main"},
                   {"_GLOBAL__D__Z1fv", "global destructors keyed to f()"},
               });
}

TEST(CurrentAbi, Types) {
  // DEMANGLE_OPT_TYPES lets a bare type without the _Z prefix be read. Back references count in
  // base 36 and start with a bare S_, so S0_ is the second entry and SA_ the twelfth, here l. In
  // the vector example S_ is the template name, S0_ the allocator and S1_ the complete vector
  // type. Qualifiers on an array move to its element, as in KA2_A3_i.
  expect_texts(ostrel_v3_demangling, usual_options | DEMANGLE_OPT_TYPES,
               {
                   {"_Z1fPFivE", "f(int (*)())"},
                   {"_Z1fRA10_i", "f(int (&) [10])"},
                   {"1AI1BIiEE", "A<B<int> >"},
                   {"PrVKc", "char const volatile restrict*"},
                   {"KA2_A3_i", "int const [2][3]"},
                   {"A2_PFvvE", "void (* [2])()"},
                   {"PFPFicEdE", "int (*(*)(double))(char)"},
                   {"M1Ai", "int A::*"},
                   {"M1AKFvvRE", "void (A::*)() const &"},
                   {"U3fooi", "int foo"},
                   {"Cd", "double complex"},
                   {"PGf", "float imaginary*"},
                   {"Dv4_f", "float __vector(4)"},
                   {"DF8l8s", "_Sat long _Accum"},
                   {"DFi8n", "_Fract"},
                   {"_Z1fDnDsDaz", "f(decltype(nullptr), char16_t, auto, ...)"},
                   {"_Z1f1a1b1c1d1e1f1g1h1i1j1k1lS_S0_SA_", "f(a, b, c, d, e, f, g, h, i, j, k, l, a, b, l)"},
                   {"_Z1fSt6vectorIiSaIiEES1_",
                    "f(std::vector<int, std::allocator<int> >, std::vector<int, std::allocator<int> >)"},
               });
}

TEST(CurrentAbi, TemplatesAndExpressions) {
  // References collapse when an argument is put in: && applied to int& stays int&. An empty pack
  // leaves no stray comma behind. Parameters in expressions are numbered like other counters, so
  // fp_ is parm#1 and fp0_ is parm#2. An underscore after pp marks the prefix form of ++. A
  // comparison with > gets extra parentheses, so that it cannot be taken for the end of the
  // argument list.
  expect_texts(ostrel_v3_demangling, usual_options | DEMANGLE_OPT_TYPES,
               {
                   {"_Z1fIiEvT_", "void f<int>(int)"},
                   {"_Z1fIiEPFvT_Ev", "void (*f<int>())(int)"},
                   {"_Z1fIRiEvOT_", "void f<int&>(int&)"},
                   {"_Z1fIOiEvRT_OT_", "void f<int&&>(int&, int&&)"},
                   {"_Z1fIKiEvPKT_", "void f<int const>(int const*)"},
                   {"_Z1fIJicEEvDpPT_", "void f<int, char>(int*, char*)"},
                   {"_Z1fI1AIiEJEEvT_DpT0_", "void f<A<int> >(A<int>)"},
                   {"_Z1fIJEiEvDpT_T0_", "void f<int>(int)"},
                   {"_Z1gIZ1fIiEvOT_E1AEvS2_", "void g<void f<int>(int&&)::A>(int&&)"},
                   {"1AILi5ELj5ELb1ELln5ELc65ELd4008EE", "A<5, 5u, true, -5l, (char)65, (double)[4008]>"},
                   {"1AIXadL_ZN1B1fEvEEE", "A<&B::f>"},
                   {"_Z1hIXadL_Z1gvEEEvv", "void h<&g>()"},
                   {"1AIXgtLi1ELi2EEE", "A<((1)>(2))>"},
                   {"DTqufp_fp0_fpTE", "decltype ({parm#1}?{parm#2} : this)"},
                   {"DTplppfp_pp_fp_E", "decltype (({parm#1}++)+(++{parm#1}))"},
                   {"DTcldtfp_1fspfp0_EE", "decltype (({parm#1}.f)({parm#2}...))"},
                   {"DTixscPifp_stiE", "decltype ((static_cast<int*>({parm#1}))[sizeof (int)])"},
                   {"DTgsnwfp__ipiLi1EEE", "decltype (::new ({parm#1}) int(1))"},
                   {"DTcvi_tl1AtrEEE", "decltype ((int)(A{throw}))"},
                   {"Asr1A1n_i", "int [A::n]"},
               });
}

TEST(CurrentAbi, MalformedNamesAreRefused) {
  // Each name breaks a rule of its own: _Z3fv promises three letters and has two, _Z1fvE has a
  // letter left over, and _Z1f1AS0_ refers to a second entry when there is only one. 4294967297 is
  // 2^32 + 1, so a length cut to 32 bits would look like 1 and be accepted. A lone i is refused
  // because bare types need DEMANGLE_OPT_TYPES.
  for (const char *name : {"_Z", "f__Fi", "_Z3fv", "_Z1fvE", "_Z1fS_", "_Z1f1AS0_", "_ZN1AD3Ev", "_ZC1v", "_Z1fILiEEvv",
                           "_Z1fT_", "_Z1fIiEvT0_", "_Z1fAxx_i", "_Z1fK", "_Z1fDTv23foofp_fp_E", "_Z4294967297fv",
                           "_ZNVVVV1A1fEv", "_Z1f1AS1Z141Z3_", "_Z1fIT_EvT_", "i"})
    expect_texts(ostrel_v3_demangling, usual_options, {{name, refused}});
}

TEST(CurrentAbi, Options) {
  // Without options the outermost parameters and the clone suffix are dropped, while an enclosing
  // function keeps its parentheses.
  expect_texts(auto_demangling, {}, {{"_Z1fv", "f"}, {"_ZZ1fvENK1A1gEv", "f()::A::g"}, {"_Z3foov.isra.0", "foo"}});
  // Only the return type of the whole function is dropped; the int inside the parameter's type
  // stays.
  expect_texts(auto_demangling, usual_options | DEMANGLE_OPT_RET_DROP, {{"_Z1fIiEvPFivE", "f<int>(int (*)())"}});
  // The return type follows the closing parenthesis directly, with no space between.
  expect_texts(auto_demangling, usual_options | DEMANGLE_OPT_RET_POSTFIX, {{"_Z1fIiEvPFivE", "f<int>(int (*)())void"}});
  expect_texts(auto_demangling, usual_options | DEMANGLE_OPT_VERBOSE,
               {{"_Z1fSo", "f(std::basic_ostream<char, std::char_traits<char> >)"}});
  // Java style joins packages with dots and puts the return type last. The dollar after new is
  // outside its length of 3 and is not printed, and __U2e_ is the character with hex code 2e, a
  // dot.
  expect_texts(java_demangling, {}, {{"_ZN4java3new$8a__U2e_bEJbP6JArrayIcEx", "java.new.a.b(byte[], long)boolean"}});
}

TEST(CurrentAbi, ConstructorsAndDestructorsAreToldApart) {
  EXPECT_EQ(is_ostrel_v3_mangled_ctor("_ZN1AC2Ev"), ostrel_v3_base_object_ctor);
  EXPECT_EQ(is_ostrel_v3_mangled_ctor("_ZZ1fvEN1AC1IiEET_"), ostrel_v3_complete_object_ctor);
  EXPECT_EQ(is_ostrel_v3_mangled_dtor("_ZN1AD0Ev"), ostrel_v3_deleting_dtor);
  // A plain function, a destructor and a constructor name that breaks off before its closing E all
  // have to give a false result.
  for (const char *name : {"_Z1fv", "_ZN1AD0Ev", "_ZN1AC2"}) EXPECT_FALSE(is_ostrel_v3_mangled_ctor(name)) << name;
}

TEST(CurrentAbi, ALongTextReachesACallbackInPieces) {
  std::vector<size_t> sizes;
  const auto note = [&](std::string_view piece) { sizes.push_back(piece.size()); };
  EXPECT_TRUE(cplus_demangle_v3_callback("_Z600" + std::string(600, 'x'), {}, note));
  EXPECT_FALSE(java_demangle_v3_callback("_Z1fT_", note));
  // The text arrives in pieces of at most 255 characters: 600 = 255 + 255 + 90. The refused name
  // in between adds no entry, so its callback was not called.
  EXPECT_EQ(sizes, (std::vector<size_t>{255, 255, 90}));
}

TEST(ComponentTree, AParsedNameCanBeWalkedAndPrintedInPart) {
  // The root has the name on its left and the function type on its right, and the right of that is
  // the parameter list.
  const auto tree = cplus_demangle_v3_components("_ZN1A1fEv", DEMANGLE_OPT_PARAMS);
  ASSERT_EQ(tree->root->type, DEMANGLE_COMPONENT_TYPED_NAME);
  EXPECT_EQ(cplus_demangle_print({}, tree->root->left), "A::f");
  // A function without parameters still has a list node, with nothing in it, so code that walks
  // the tree must expect a null left here.
  EXPECT_EQ(tree->root->right->right->left, nullptr);
  EXPECT_FALSE(cplus_demangle_v3_components("Pi", {}));
}

TEST(ComponentTree, ThePoolChecksOperandsAndRoom) {
  // There is room for two components. The function type takes the first place and the array type
  // the second; the two refused calls between them use up none.
  demangling::component_pool pool(2);
  const auto *function = pool.d_make_comp(DEMANGLE_COMPONENT_FUNCTION_TYPE, nullptr, nullptr);
  // A qualified name needs both operands, and a plain name is not made from operands at all. An
  // array type, in contrast, may lack its left one.
  EXPECT_FALSE(pool.d_make_comp(DEMANGLE_COMPONENT_QUAL_NAME, function, nullptr));
  EXPECT_FALSE(pool.d_make_comp(DEMANGLE_COMPONENT_NAME, function, function));
  EXPECT_TRUE(pool.d_make_comp(DEMANGLE_COMPONENT_ARRAY_TYPE, nullptr, function));
  // The operands are fine for a pointer, so this call fails only because the pool is full.
  EXPECT_FALSE(pool.d_make_comp(DEMANGLE_COMPONENT_POINTER, function, nullptr));
}

TEST(ComponentTree, ACallerCanBuildOne) {
  // The nodes point at one another and nothing here copies them, so they all have to live until
  // the last print.
  demangle_component name, member, qualified, type, pointer, list, function, whole;
  ASSERT_TRUE(cplus_demangle_fill_name(name, "A") && cplus_demangle_fill_operator(member, "new", 3) &&
              cplus_demangle_fill_component(qualified, DEMANGLE_COMPONENT_QUAL_NAME, &name, &member) &&
              cplus_demangle_fill_builtin_type(type, "unsigned int") &&
              cplus_demangle_fill_component(pointer, DEMANGLE_COMPONENT_POINTER, &type, nullptr) &&
              cplus_demangle_fill_component(list, DEMANGLE_COMPONENT_ARGLIST, &pointer, nullptr) &&
              cplus_demangle_fill_component(function, DEMANGLE_COMPONENT_FUNCTION_TYPE, nullptr, &list) &&
              cplus_demangle_fill_component(whole, DEMANGLE_COMPONENT_TYPED_NAME, &qualified, &function));

  // What is refused leaves the node as it was.
  EXPECT_FALSE(cplus_demangle_fill_name(member, "") || cplus_demangle_fill_operator(member, "new", 1) ||
               cplus_demangle_fill_builtin_type(member, "unsigned") || cplus_demangle_fill_builtin_type(member, "") ||
               cplus_demangle_fill_ctor(member, ostrel_v3_ctor_kinds(6), &name) ||
               cplus_demangle_fill_extended_operator(member, -1, &name) ||
               cplus_demangle_fill_component(member, DEMANGLE_COMPONENT_POINTER, &type, &type) ||
               cplus_demangle_fill_component(member, DEMANGLE_COMPONENT_RVALUE_REFERENCE, &type, nullptr));
  // Still printing operator new proves that none of the refused calls above changed the member
  // node.
  EXPECT_EQ(cplus_demangle_print({}, &whole), "A::operator new(unsigned int*)");
  // The node is refilled in place, and the qualified name shows the new content because it holds
  // the address of the node.
  EXPECT_TRUE(cplus_demangle_fill_dtor(member, ostrel_v3_deleting_dtor, &name));
  EXPECT_EQ(cplus_demangle_print({}, &qualified), "A::~A");

  // First the pointer is made its own operand, which would send a careless printer round for ever,
  // then it has none. Both must end in a failed print.
  for (const demangle_component *operand : {&pointer, static_cast<demangle_component *>(nullptr)}) {
    pointer.left = operand;
    EXPECT_FALSE(cplus_demangle_print({}, &whole));
  }
}

TEST(ComponentTree, APrintedTreeReachesACallbackInPieces) {
  const std::string long_name = "_Z300" + std::string(300, 'a') + "v";
  const auto plain = cplus_demangle_v3_components("_ZN1A1fEv", DEMANGLE_OPT_PARAMS);
  const auto long_one = cplus_demangle_v3_components(long_name, DEMANGLE_OPT_PARAMS);
  demangle_component type, pointer;
  ASSERT_TRUE(cplus_demangle_fill_builtin_type(type, "int") &&
              cplus_demangle_fill_component(pointer, DEMANGLE_COMPONENT_POINTER, &type, nullptr));
  // The node is filled correctly first and loses its operand by hand afterwards, which gives a
  // tree that is broken only when it is printed.
  pointer.left = nullptr;

  // The long name gives 300 letters plus two parentheses, 302 characters, so the pieces are 255
  // and 47. For the broken and the missing tree the callback must receive nothing.
  const struct {
    const demangle_component *root;
    bool printed;
    std::vector<size_t> sizes;
    std::string text;
  } cases[] = {
      {plain->root, true, {6}, "A::f()"},
      {plain->root->left, true, {4}, "A::f"},
      {long_one->root, true, {255, 47}, std::string(300, 'a') + "()"},
      {&pointer, false, {}, ""},
      {nullptr, false, {}, ""},
  };
  for (const auto &expected : cases) {
    // Both records are new for each case, so an empty list of sizes shows that the callback was
    // never called, not even with an empty piece.
    std::vector<size_t> sizes;
    std::string text;
    const bool printed = cplus_demangle_print_callback(DEMANGLE_OPT_PARAMS, expected.root, [&](std::string_view piece) {
      sizes.push_back(piece.size());
      text += piece;
    });
    EXPECT_EQ(printed, expected.printed) << expected.text;
    EXPECT_EQ(sizes, expected.sizes) << expected.text;
    EXPECT_EQ(text, expected.text);
  }
}

} // namespace
