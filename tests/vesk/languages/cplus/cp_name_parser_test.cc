// The C++ name parser: demangled names parsed into the demangler's nodes and printed back, and its messages.
#include "libquarn/demangle/demangle.h"
#include "vesk/languages/cplus/canonical_names.h"
#include "vesk/languages/cplus/cp_name_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

/// The name parsed and printed again, or the parse's message.
std::string round_trip(std::string_view name) {
  // A failed parse returns null and leaves its text in the message; the "error: " prefix is added
  // here and is not the parser's.
  std::string message;
  demangle_parse_info_up info = cp_demangled_name_to_comp(name, &message);
  if (!info) return "error: " + message;
  // The length is an estimate of the printed text's size, not a limit; a later test passes 10 for
  // a far longer name.
  return cp_comp_to_string(info->tree, int(name.size())).value_or("(unprintable)");
}

TEST(cp_name_parser, NamesPrintBackAsTheDemanglerWritesThem) {
  struct row {
    const char *name, *printed;
  };
  // Names are normalised on the way: qualifiers move behind the type they apply to, "(void)"
  // becomes an empty list, a surplus "long" is dropped, and a leading "::" disappears. In "A<(1 >
  // 2)>" the parentheses keep the ">" from closing the template arguments.
  constexpr row rows[] = {
      {"ns::A<int>::f(char const*) const", "ns::A<int>::f(char const*) const"},
      {"f(int, ...)", "f(int, ...)"},
      {"f()", "f()"},
      {"f(void)", "f()"},
      {"int", "int"},
      {"unsigned long long", "unsigned long long"},
      {"long long long", "long long"},
      {"long unsigned", "unsigned long"},
      {"const char *", "char const*"},
      {"char const * volatile", "char const* volatile"},
      {"foo(int (*)(char), unsigned int&)", "foo(int (*)(char), unsigned int&)"},
      {"int (*)[4]", "int (*) [4]"},
      {"A<(1 > 2)>", "A<((1)>(2))>"},
      {"f<'a'>", "f<(char)'a'>"},
      {"f<-5>", "f<-5>"},
      {"f<10ul>", "f<10ul>"},
      {"f<true>", "f<true>"},
      {"A::operator int()", "A::operator int()"},
      {"A::~A()", "A::~A()"},
      {"operator new[](unsigned long)", "operator new[](unsigned long)"},
      {"std::vector<int, std::allocator<int> >::push_back(int const&)",
       "std::vector<int, std::allocator<int> >::push_back(int const&)"},
      {"vtable for ns::A", "vtable for ns::A"},
      {"construction vtable for A-in-B", "construction vtable for A-in-B"},
      {"non-virtual thunk to A::f()", "non-virtual thunk to A::f()"},
      {"(anonymous namespace)::hidden", "(anonymous namespace)::hidden"},
      {"int A::*", "int A::*"},
      {"f(int)::local", "f(int)::local"},
      // Types defined inside functions, as template arguments and parameters.
      {"apply_all<run(int)::$_0>(int const*, int, run(int)::$_0)",
       "apply_all<run(int)::$_0>(int const*, int, run(int)::$_0)"},
      {"f<g()::S, 2>", "f<g()::S, 2>"},
      {"h(g() const::S const&, ns::g<int>(char)::S::T*)", "h(g() const::S const&, ns::g<int>(char)::S::T*)"},
      {"k(f()::S::m(int)::U)", "k(f()::S::m(int)::U)"},
      {"run(int)::$_0::operator()(int) const", "run(int)::$_0::operator()(int) const"},
      {"::g(char)", "g(char)"},
      // The word of a vector type is a name where no dimension follows it.
      {"ns::__vector", "ns::__vector"},
      {"f(__vector)", "f(__vector)"},
  };
  // An expectation rather than an assertion, so one bad row does not hide the rest; the name is
  // added to the failure text.
  for (const row &r : rows) EXPECT_EQ(round_trip(r.name), r.printed) << r.name;
}

TEST(cp_name_parser, VectorTypesReadAsTheDemanglerWritesThem) {
  // Each mangled name is demangled, parsed and printed again; the parse holds the vector as the demangler's node.
  constexpr const char *mangled[] = {
      "_Z9takes_vecDv2_i",       // takes_vec(int __vector(2))
      "_Z1fPDv4_fRKDv2_s",       // f(float __vector(4)*, short __vector(2) const&)
      "_Z1gIDv8_cEvT_",          // void g<char __vector(8)>(char __vector(8))
      "_ZN2ns1hEDv2_xPFvDv2_dE", // ns::h(long long __vector(2), void (*)(double __vector(2)))
  };
  for (const char *name : mangled) {
    // The input is the demangler's own output, so the parser is held to the demangler's spelling
    // and not to one written by hand.
    const std::optional<std::string> demangled = cplus_demangle(name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI);
    ASSERT_TRUE(demangled) << name;
    EXPECT_EQ(round_trip(*demangled), *demangled) << name;
  }

  demangle_parse_info_up info = cp_demangled_name_to_comp("takes_vec(int __vector(2) const*)", nullptr);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->tree->type, DEMANGLE_COMPONENT_TYPED_NAME);
  // From the typed name, right is the function type, its right is the argument list, and the
  // list's left is the first parameter.
  const demangle_component *parameter = info->tree->right->right->left;
  ASSERT_EQ(parameter->type, DEMANGLE_COMPONENT_POINTER);
  ASSERT_EQ(parameter->left->type, DEMANGLE_COMPONENT_CONST);
  const demangle_component *vector = parameter->left->left;
  // The qualifier wraps the whole vector, not its element. The vector node has the dimension on
  // its left and the element type on its right.
  ASSERT_EQ(vector->type, DEMANGLE_COMPONENT_VECTOR_TYPE);
  EXPECT_EQ(vector->left->text(), "2");
  EXPECT_EQ(vector->right->builtin().name, "int");

  // The frame line names such a function without its parameters.
  EXPECT_EQ(cp_remove_params("takes_vec(int __vector(2))"), "takes_vec");
  // The vector in the template arguments belongs to the class name and stays; the one in the
  // parameter list goes.
  EXPECT_EQ(cp_remove_params("Ring<int __vector(4), 8>::push(int __vector(4))"), "Ring<int __vector(4), 8>::push");
  // After a type the word needs its dimension, so the parse stops at the closing parenthesis.
  EXPECT_EQ(round_trip("f(int __vector)"), "error: syntax error, near `)'");
}

TEST(cp_name_parser, TheTreeHasTheDemanglersShape) {
  demangle_parse_info_up info = cp_demangled_name_to_comp("ns::A<int>::f(char const*) const", nullptr);
  ASSERT_TRUE(info);
  const demangle_component *root = info->tree;
  // A typed name has the name on its left and the type on its right. The trailing const belongs to
  // the object, so it wraps the function type instead of joining the name.
  ASSERT_EQ(root->type, DEMANGLE_COMPONENT_TYPED_NAME);
  EXPECT_EQ(root->left->type, DEMANGLE_COMPONENT_QUAL_NAME);
  ASSERT_EQ(root->right->type, DEMANGLE_COMPONENT_CONST_THIS);
  const demangle_component *function = root->right->left;
  ASSERT_EQ(function->type, DEMANGLE_COMPONENT_FUNCTION_TYPE);
  // The left side of a function type is the return type, and this name gives none.
  EXPECT_EQ(function->left, nullptr);
  EXPECT_EQ(function->right->type, DEMANGLE_COMPONENT_ARGLIST);

  info = cp_demangled_name_to_comp("f<'a', -5, 10ul>", nullptr);
  ASSERT_TRUE(info);
  // The arguments form a chain: the left of a list node is the argument, its right the rest of the
  // list.
  const demangle_component *args = info->tree->right;
  EXPECT_EQ(args->left->type, DEMANGLE_COMPONENT_LITERAL);
  EXPECT_EQ(args->left->left->builtin().name, "char");
  // The text keeps the quotes of the character as they were written.
  EXPECT_EQ(args->left->right->text(), "'a'");
  args = args->right;
  // The sign is expressed by the kind of node, so the text of -5 is just "5".
  EXPECT_EQ(args->left->type, DEMANGLE_COMPONENT_LITERAL_NEG);
  EXPECT_EQ(args->left->left->builtin().name, "int");
  EXPECT_EQ(args->left->right->text(), "5");
  // The suffix "ul" turns into the literal's type and is taken off its text, which leaves "10".
  EXPECT_EQ(args->right->left->left->builtin().name, "unsigned long");
  EXPECT_EQ(args->right->left->right->text(), "10");

  // A local type is the function's typed name and the name inside it, wherever it stands.
  info = cp_demangled_name_to_comp("apply_all<run(int)::$_0>(run(int)::$_0 const&)", nullptr);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->tree->type, DEMANGLE_COMPONENT_TYPED_NAME);
  // Left of the typed name is the template, its right is the argument list, and that list's left
  // is the first argument.
  const demangle_component *local = info->tree->left->right->left;
  ASSERT_EQ(local->type, DEMANGLE_COMPONENT_LOCAL_NAME);
  ASSERT_EQ(local->left->type, DEMANGLE_COMPONENT_TYPED_NAME);
  EXPECT_EQ(local->left->left->text(), "run");
  EXPECT_EQ(local->left->right->type, DEMANGLE_COMPONENT_FUNCTION_TYPE);
  EXPECT_EQ(local->right->text(), "$_0");
  // The same local type appears as a parameter, this time under a reference and a const, and must
  // again be a local name node.
  const demangle_component *parameter = info->tree->right->right->left;
  ASSERT_EQ(parameter->type, DEMANGLE_COMPONENT_REFERENCE);
  ASSERT_EQ(parameter->left->type, DEMANGLE_COMPONENT_CONST);
  EXPECT_EQ(parameter->left->left->type, DEMANGLE_COMPONENT_LOCAL_NAME);

  // The "int" is the conversion's target and sits under a cast node inside the qualified name. The
  // parentheses after it still make a function type, with no return type taken from the "int".
  info = cp_demangled_name_to_comp("A::operator int()", nullptr);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->tree->type, DEMANGLE_COMPONENT_TYPED_NAME);
  EXPECT_EQ(info->tree->left->right->type, DEMANGLE_COMPONENT_CAST);
  EXPECT_EQ(info->tree->right->type, DEMANGLE_COMPONENT_FUNCTION_TYPE);

  // The text is split at "-in-", giving the two class names as the left and right children.
  info = cp_demangled_name_to_comp("construction vtable for A-in-B", nullptr);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->tree->type, DEMANGLE_COMPONENT_CONSTRUCTION_VTABLE);
  EXPECT_EQ(info->tree->left->text(), "A");
  EXPECT_EQ(info->tree->right->text(), "B");
}

TEST(cp_name_parser, AFailedParseGivesItsFirstMessageAndWhereItArose) {
  struct row {
    const char *name, *message;
  };
  // The quoted part is the rest of the input from the token that failed, and is empty when the
  // input ended too early, as after "short char". In "A<1 > 2>" the first ">" closes the
  // arguments, which leaves "2>" as the fault.
  constexpr row rows[] = {
      {"f(...)", "error: syntax error, near `...)'"},
      {"A<1 > 2>", "error: syntax error, near `2>'"},
      {"f(int;)", "error: invalid character, near `;)'"},
      {"f<''>", "error: empty character constant, near `''>'"},
      {"f<'a>", "error: invalid character constant, near `'a>'"},
      {"f(\"x\")", "error: unexpected string literal, near `\"x\")'"},
      {"f<1.5x>", "error: invalid number, near `1.5x>'"},
      {"short char", "error: syntax error, near `'"},
      {"struct A", "error: syntax error, near `struct A'"},
      {"f(int)(abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghij)",
       // The message is cut to 57 characters before its closing quote.
       "error: syntax error, near `(abcdefghijklmnopqrstuvwxyzabcdefghij'"},
  };
  // For the last row, "syntax error, near `" takes 20 characters, the parenthesis one and the
  // letters 36, which makes the 57 that are kept before the quote.
  for (const row &r : rows) EXPECT_EQ(round_trip(r.name), r.message) << r.name;
  // The parser's stacks stop at 10000 entries.
  const std::string deep = "f<" + std::string(12000, '(') + "1" + std::string(12000, ')') + ">";
  // 12000 open parentheses exceed the stack limit, and the parse must end in a message rather than
  // a crash. The first 33 characters reach just past the start of the quoted input, so its cut
  // does not matter here.
  EXPECT_EQ(round_trip(deep).substr(0, 33), "error: memory exhausted, near `((");
}

TEST(cp_name_parser, LargeNamesSpanSeveralBlocksAndMergingMovesThem) {
  std::string name = "f(";
  // Sixty parameters need more nodes than one block holds, which the check on the number of blocks
  // confirms.
  for (int i = 0; i < 60; ++i) name += i == 0 ? "int" : ", int";
  name += ")";
  demangle_parse_info_up info = cp_demangled_name_to_comp(name, nullptr);
  ASSERT_TRUE(info);
  EXPECT_GT(info->info.size(), 1u);
  // The printed text is much longer than the estimate of 10 and must still be complete.
  EXPECT_EQ(cp_comp_to_string(info->tree, 10).value_or(""), name);

  demangle_parse_info_up dest = cp_demangled_name_to_comp("ns::old_name(int)", nullptr);
  demangle_parse_info_up src = cp_demangled_name_to_comp("other::name", nullptr);
  ASSERT_TRUE(dest && src);
  // The sum is taken before the merge, because the source is given away by it.
  const size_t blocks = dest->info.size() + src->info.size();
  // The function's name, "ns::old_name", becomes the other name.
  cp_merge_demangle_parse_infos(*dest, const_cast<demangle_component *>(dest->tree->left), std::move(src));
  // The source's blocks now belong to the destination, whose tree points into them. Had they been
  // left behind, the printing below would read freed nodes.
  EXPECT_EQ(dest->info.size(), blocks);
  EXPECT_EQ(cp_comp_to_string(dest->tree, 0).value_or(""), "other::name(int)");
}

TEST(cp_name_parser, NamesHaveOneCanonicalSpellingAndTheirParts) {
  // An empty result has two meanings in the checks that follow: "foo" and "foo(int, char)" are
  // already canonical, while "foo(int" does not parse. A caller can keep its own string in both
  // cases.
  EXPECT_EQ(cp_canonicalize_string("unsigned"), "unsigned int");
  EXPECT_EQ(cp_canonicalize_string("foo"), std::nullopt);
  EXPECT_EQ(cp_canonicalize_string("foo( int ,char )"), "foo(int, char)");
  EXPECT_EQ(cp_canonicalize_string("foo(int, char)"), std::nullopt);
  EXPECT_EQ(cp_canonicalize_string("foo(int"), std::nullopt);
  // Without symbols no typedef is known, and the standard library's are never replaced.
  EXPECT_EQ(cp_canonicalize_string_no_typedefs("f(std::string)"), std::nullopt);

  // The qualifier after the parameters goes with them. A name without parameters has nothing to
  // remove and gives no result, rather than a copy of itself.
  EXPECT_EQ(cp_remove_params("ns::C::f(int) const"), "ns::C::f");
  EXPECT_EQ(cp_remove_params("ns::C::member"), std::nullopt);
  struct row {
    const char *name, *without;
  };
  // A function over a local type keeps it in its template arguments; a function defined in another keeps the
  // enclosing function's parameters, which name its scope.
  constexpr row rows[] = {
      {"apply_all<run(int)::$_0>(int const*, int, run(int)::$_0)", "apply_all<run(int)::$_0>"},
      {"Ring<int, 8>::fold<main::$_0>(int, main::$_0) const", "Ring<int, 8>::fold<main::$_0>"},
      {"run(int)::$_0::operator()(int) const", "run(int)::$_0::operator()"},
      {"f()::S::g(char)::T::h(int)", "f()::S::g(char)::T::h"},
      {"use(f(int)::S&)", "use"},
  };
  for (const row &r : rows) EXPECT_EQ(cp_remove_params(r.name), r.without) << r.name;
  // These parentheses belong to the scope of the local name, not to the name itself, so there is
  // no parameter list to remove.
  EXPECT_EQ(cp_remove_params("f(int)::local"), std::nullopt);
  // Spacing is normalised inside the template argument and inside the parameter alike.
  EXPECT_EQ(cp_canonicalize_string("apply_all< run( int )::$_0 >( run(int)::$_0 )"),
            "apply_all<run(int)::$_0>(run(int)::$_0)");
  EXPECT_EQ(cp_class_name_from_physname("_ZN2ns1C1fEi"), "ns::C");
  // An older mangling is demangled to text and parsed, which nests the scopes the other way.
  EXPECT_EQ(cp_class_name_from_physname("f__Q22ns1Ci"), "ns::C");
  EXPECT_EQ(cp_class_name_from_physname("f__1Ci"), "C");
  // This name is already demangled and is not a physical name, so no class is derived from it even
  // though it shows one.
  EXPECT_EQ(cp_class_name_from_physname("ns::A<int>::f(char) const"), std::nullopt);
  // A function outside any class or namespace has no enclosing name to return.
  EXPECT_EQ(cp_class_name_from_physname("_Z1fv"), std::nullopt);
  EXPECT_EQ(method_name_from_physname("_ZN2ns1C1fEi"), "f");
  EXPECT_EQ(cp_func_name("ns::A<int>::f(int)"), "f");
  // The last component keeps its template arguments but loses its scope and parameters.
  EXPECT_EQ(cp_func_name("ns::g<int>(int)"), "g<int>");
  EXPECT_EQ(cp_func_name("ns::C::~C()"), "~C");
}

} // namespace
} // namespace vesk
