/*
 * Checks how types are compared, classified, related by inheritance and ranked for overload
 * resolution, using types built by hand. A conversion's cost has a rank, a subrank and a count of
 * added qualifiers, and lower is better. Ranking a whole call gives a vector whose first entry
 * judges the number of arguments and whose other entries judge one argument each; comparing two
 * such vectors decides between overloads. Strict checking and the base-offset hook are global, so
 * the tests that change them put them back.
 */
#include "vesk/types/type_predicates.h"

#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

const builtin_type &builtins() { return get_builtin_type(nullptr); }

// Bases are appended first as unnamed fields and then counted in n_baseclasses, which is what
// makes them bases and not ordinary members. A struct without bases gets no C++ part from this
// helper.
type *make_struct(const char *name, std::vector<type *> bases = {}) {
  type *s = arch_composite_type(nullptr, nullptr, TYPE_CODE_STRUCT);
  s->main_type->name = name;
  for (type *base : bases) append_composite_type_field(s, nullptr, base);
  if (!bases.empty()) allocate_cplus_struct_type(s).n_baseclasses = int16_t(bases.size());
  return s;
}

TEST(TypeEquality, IgnoresQualifiersAndComparesFunctionsByParameters) {
  type *i = builtins().builtin_int;
  EXPECT_TRUE(types_equal(i, make_cv_type(true, false, i, nullptr)));
  // The qualifier is ignored beneath a pointer as well as at the top level.
  EXPECT_TRUE(types_equal(lookup_pointer_type(i), lookup_pointer_type(make_cv_type(true, false, i, nullptr))));
  // Two separately made structs are equal here because they share a name; they are not the same
  // object.
  EXPECT_TRUE(types_equal(make_struct("s"), make_struct("s")));
  type *with_int[] = {i};
  // Both function types return int, so only the parameter lists can tell them apart.
  type *with_char[] = {builtins().builtin_char};
  EXPECT_TRUE(
      types_equal(lookup_function_type_with_arguments(i, with_int), lookup_function_type_with_arguments(i, with_int)));
  EXPECT_FALSE(
      types_equal(lookup_function_type_with_arguments(i, with_int), lookup_function_type_with_arguments(i, with_char)));
}

TEST(TypeEquality, DeepEqualityEndsOnRecursiveTypes) {
  // Each call builds its own node whose "next" points back to itself. A comparison that followed
  // the pointers without noticing pairs it had already met would never end.
  auto list = [] {
    type *node = arch_composite_type(nullptr, "node", TYPE_CODE_STRUCT);
    append_composite_type_field(node, "value", builtins().builtin_int);
    append_composite_type_field(node, "next", lookup_pointer_type(node));
    return node;
  };
  type *a = list(), *b = list();
  EXPECT_TRUE(types_deeply_equal(a, b));
  // Adding a field to one list alone makes the field counts differ, three against two, so the
  // cycle must not hide a real difference.
  append_composite_type_field(b, "extra", builtins().builtin_int);
  EXPECT_FALSE(types_deeply_equal(a, b));
}

TEST(TypePredicates, ScalarsIntegralsAndDereferencing) {
  const builtin_type &b = builtins();
  type *one = arch_composite_type(nullptr, "one", TYPE_CODE_STRUCT);
  // The bounds 0 to 0 make an array of one element, so the struct holds a single int through two
  // layers and still counts as a scalar.
  append_composite_type_field(one, "a", lookup_array_range_type(b.builtin_int, 0, 0));
  EXPECT_TRUE(is_scalar_type_recursive(one));
  type *two = arch_composite_type(nullptr, "two", TYPE_CODE_STRUCT);
  append_composite_type_field(two, "a", b.builtin_int);
  append_composite_type_field(two, "b", b.builtin_int);
  EXPECT_FALSE(is_scalar_type_recursive(two));
  // A union's members share their storage, so two scalar members do not disqualify it as they do
  // the struct above.
  type *u = arch_composite_type(nullptr, "u", TYPE_CODE_UNION);
  append_composite_type_field(u, "i", b.builtin_int);
  append_composite_type_field(u, "f", b.builtin_float);
  EXPECT_TRUE(is_scalar_type_recursive(u));
  EXPECT_TRUE(is_integral_type(b.builtin_bool));
  EXPECT_FALSE(is_integral_type(b.builtin_float));
  // A null type is an accepted input and simply is not integral.
  EXPECT_FALSE(is_integral_type(nullptr));
  EXPECT_TRUE(can_dereference(lookup_pointer_type(b.builtin_int)));
  // builtin_data_ptr is a void pointer, and void has no contents to read.
  EXPECT_FALSE(can_dereference(b.builtin_data_ptr));
}

TEST(TypeAncestry, FollowsBaseClassesAndTheirAccess) {
  type *base = make_struct("Base");
  type *middle = make_struct("Middle", {base});
  type *derived = make_struct("Derived", {middle});
  EXPECT_TRUE(is_ancestor(base, derived));
  // A type counts as its own ancestor, so callers that need a proper base must exclude equality
  // themselves.
  EXPECT_TRUE(is_ancestor(derived, derived));
  EXPECT_FALSE(is_ancestor(derived, base));
  EXPECT_TRUE(is_public_ancestor(base, derived));
  // The value 1 sets the bit of field 0, which is Base within Middle. The private link lies
  // halfway up the chain: Derived still inherits publicly from Middle, yet Base is no longer
  // publicly reachable.
  allocate_cplus_struct_type(middle).private_field_bits = {1};
  EXPECT_FALSE(is_public_ancestor(base, derived));
  EXPECT_TRUE(is_ancestor(base, derived));
}

TEST(TypeAncestry, AUniqueAncestorOccursOnceByOffset) {
  // Left and Right both derive from Base; Bottom derives from both. Without virtual bases Base occurs twice.
  type *base = make_struct("Base");
  // The 4-byte member gives Base a size. Without it Left and Right would both lie at offset 0, and
  // the two copies of Base could not be told apart by place.
  append_composite_type_field(base, "b", builtins().builtin_int);
  type *left = make_struct("Left", {base});
  type *right = make_struct("Right", {base});
  type *bottom = make_struct("Bottom", {left, right});
  EXPECT_EQ(bottom->fields()[1].loc.bitpos, 32);
  // Base is found at byte 0 through Left and at byte 4 through Right. Two different places mean
  // two subobjects.
  EXPECT_FALSE(is_unique_ancestor(base, bottom, {}, 0, 0));
  EXPECT_TRUE(is_unique_ancestor(left, bottom, {}, 0, 0));
  // A virtual base that both paths reach at the same place counts once.
  auto saved = baseclass_offset;
  // Stands in for the offsets a virtual base would have. Left lies at 0 in Bottom and Right at 4;
  // Base lies 8 bytes into Left and 4 into Right. Both paths give 0 + 8 = 4 + 4 = 8, so they reach
  // one and the same subobject.
  baseclass_offset = [](type *t, int index, byte_view, int, uint64_t) {
    return t->name() == "Bottom" ? index * 4 : (t->name() == "Left" ? 8 : 4);
  };
  EXPECT_TRUE(is_unique_ancestor(base, bottom, {}, 0, 0));
  // The hook is global. The expectation before it does not return on failure, so this line is
  // reached either way.
  baseclass_offset = saved;
}

TEST(OverloadRanking, RanksArgumentsAgainstParameters) {
  const builtin_type &b = builtins();
  type *base = make_struct("Base");
  // Middle puts Base two steps above Derived, which shows up as subrank 2 in the table.
  type *derived = make_struct("Derived", {make_struct("Middle", {base})});
  type *int_ptr = lookup_pointer_type(b.builtin_int);
  // This type, the plain unsigned and the "unsigned short" in the table are all 32 bits wide, so
  // only their names can make one conversion a promotion and the other not.
  type *unsigned_int_long = arch_integer_type(nullptr, 32, true, "unsigned long");
  type *plain_unsigned = arch_integer_type(nullptr, 32, true, "unsigned");
  type *range = create_range_type(nullptr, b.builtin_int, 0, 3);
  // An argument's value matters just for integers given to pointers: a known 0 is a null pointer
  // constant, while 5 is not.
  const rank_argument zero{b.builtin_int, 0}, five{b.builtin_int, 5};
  struct rank_case {
    const char *what;
    type *parameter, *argument;
    const rank_argument *value;
    rank expected;
  };
  // Expected costs are rank then subrank, and 100 stands for no acceptable conversion. Costs can
  // add up: binding int to an int reference costs 2, and converting a wider integer to int costs 2
  // as well, so an int reference from long long costs 4.
  const std::vector<rank_case> cases{
      {"void * from char *", b.builtin_data_ptr, lookup_pointer_type(b.builtin_char), nullptr, {2, 0}},
      {"Base * from Derived *", lookup_pointer_type(base), lookup_pointer_type(derived), nullptr, {1, 2}},
      {"Derived * from Base *", lookup_pointer_type(derived), lookup_pointer_type(base), nullptr, {100, 0}},
      {"int * from 0", int_ptr, b.builtin_int, &zero, {2, 0}},
      {"int * from 5", int_ptr, b.builtin_int, &five, {100, 0}},
      {"int * from an int", int_ptr, b.builtin_int, nullptr, {100, 0}},
      {"long from int", arch_integer_type(nullptr, 64, false, "long"), b.builtin_int, nullptr, {1, 0}},
      {"unsigned long from unsigned", unsigned_int_long, plain_unsigned, nullptr, {1, 0}},
      {"unsigned long from unsigned short",
       unsigned_int_long,
       arch_integer_type(nullptr, 32, true, "unsigned short"),
       nullptr,
       {2, 0}},
      {"int from long", b.builtin_int, b.builtin_long, nullptr, {2, 0}},
      {"int & from int", lookup_reference_type(b.builtin_int), b.builtin_int, nullptr, {2, 0}},
      {"int & from long long", lookup_reference_type(b.builtin_int), b.builtin_long_long, nullptr, {4, 0}},
      {"double from float", b.builtin_double, b.builtin_float, nullptr, {1, 0}},
      {"float from double", b.builtin_float, b.builtin_double, nullptr, {2, 0}},
      {"bool from int *", b.builtin_bool, int_ptr, nullptr, {3, 0}},
      {"bool from a range", b.builtin_bool, range, nullptr, {100, 0}},
      {"int from int", b.builtin_int, b.builtin_int, nullptr, {0, 0}},
  };
  for (const rank_case &c : cases) {
    SCOPED_TRACE(c.what);
    // A null value pointer means that the argument's value is not known, so an int cannot then
    // pass as a null pointer.
    const rank r = rank_one_type(c.parameter, c.argument, c.value);
    EXPECT_EQ(r.rank, c.expected.rank);
    EXPECT_EQ(r.subrank, c.expected.subrank);
  }
  // With strict checking off, the non-zero integer refused above converts to a pointer at its own
  // cost. The switch is global and is set back for later tests.
  strict_type_checking = false;
  EXPECT_EQ(rank_one_type(int_ptr, b.builtin_int, &five), NS_INTEGER_POINTER_CONVERSION_BADNESS);
  strict_type_checking = true;
}

// What a parameter points or refers to may add qualifiers to the argument's, at a cost below an exact match, and
// never takes one away but as a non-standard conversion.
TEST(OverloadRanking, CountsQualifiersBeneathPointersAndReferences) {
  const builtin_type &b = builtins();
  type *base = make_struct("Base");
  type *derived = make_struct("Derived", {make_struct("Middle", {base})});
  type *const_int = make_cv_type(true, false, b.builtin_int, nullptr);
  type *cv_int = make_cv_type(true, true, b.builtin_int, nullptr);
  type *int_ptr = lookup_pointer_type(b.builtin_int);
  type *const_int_ptr = lookup_pointer_type(const_int);
  type *const_char_ptr = lookup_pointer_type(make_cv_type(true, false, b.builtin_char, nullptr));
  // Bounds 0 to 2 give three characters. As an argument the array decays to a char pointer, so the
  // const in the parameter counts as one added qualifier.
  type *char_array = lookup_array_range_type(b.builtin_char, 0, 2);
  struct rank_case {
    const char *what;
    type *parameter, *argument;
    rank expected;
  };
  // The third number counts qualifiers added at whatever depth beneath the pointer: const and
  // volatile together give 2. Taking one away adds 10 to the rank instead, so an int reference
  // from a const int costs 2 for the binding plus 10, or 12. A qualifier on a value that is copied
  // costs nothing either way.
  const std::vector<rank_case> cases{
      {"int * from int *", int_ptr, int_ptr, {0, 0}},
      {"const int * from int *", const_int_ptr, int_ptr, {0, 0, 1}},
      {"const volatile int * from int *", lookup_pointer_type(cv_int), int_ptr, {0, 0, 2}},
      {"int * from const int *", int_ptr, const_int_ptr, {10, 0}},
      {"const int * from const volatile int *", const_int_ptr, lookup_pointer_type(cv_int), {10, 0}},
      {"const int ** from int **", lookup_pointer_type(const_int_ptr), lookup_pointer_type(int_ptr), {0, 0, 1}},
      {"const char * from char [3]", const_char_ptr, char_array, {0, 0, 1}},
      {"const Base * from Derived *",
       lookup_pointer_type(make_cv_type(true, false, base, nullptr)),
       lookup_pointer_type(derived),
       {1, 2, 1}},
      {"int & from int", lookup_reference_type(b.builtin_int), b.builtin_int, {2, 0}},
      {"const int & from int", lookup_reference_type(const_int), b.builtin_int, {2, 0, 1}},
      {"int & from const int", lookup_reference_type(b.builtin_int), const_int, {12, 0}},
      {"const int & from int &", lookup_reference_type(const_int), lookup_reference_type(b.builtin_int), {0, 0, 1}},
      {"int & from const int &", lookup_reference_type(b.builtin_int), lookup_reference_type(const_int), {10, 0}},
      {"int from const int", b.builtin_int, const_int, {0, 0}},
      {"int from const int &", b.builtin_int, lookup_reference_type(const_int), {2, 0}},
  };
  for (const rank_case &c : cases) {
    SCOPED_TRACE(c.what);
    const rank r = rank_one_type(c.parameter, c.argument, nullptr);
    EXPECT_EQ(r.rank, c.expected.rank);
    EXPECT_EQ(r.subrank, c.expected.subrank);
    EXPECT_EQ(r.qualifiers, c.expected.qualifiers);
  }
}

// Of two overloads the one the language prefers: qualifiers added decide only between conversions that are otherwise
// equal, and never against a nearer base class.
TEST(OverloadRanking, QualifiersDecideOnlyBetweenOtherwiseEqualConversions) {
  const builtin_type &b = builtins();
  type *base = make_struct("Base");
  type *middle = make_struct("Middle", {base});
  type *derived_ptr = lookup_pointer_type(make_struct("Derived", {middle}));
  auto const_of = [](type *t) { return make_cv_type(true, false, t, nullptr); };
  type *int_ptr = lookup_pointer_type(b.builtin_int);
  type *char_ptr = lookup_pointer_type(b.builtin_char);
  // A string literal's type is an array of const char; here it has three elements. The type alone
  // does not say that it is a literal, so the argument carries a flag.
  type *literal = lookup_array_range_type(const_of(b.builtin_char), 0, 2);
  struct preference_case {
    const char *what;
    type *better, *worse, *argument;
    bool string_literal = false;
  };
  // The first row shows the order of comparison. From Derived, const Middle * costs rank 1,
  // subrank 1 and one qualifier; Base * costs rank 1, subrank 2 and none. The subrank is weighed
  // before the qualifiers, so the nearer class wins despite its const.
  const std::vector<preference_case> cases{
      {"const Middle * over Base * from Derived *", lookup_pointer_type(const_of(middle)), lookup_pointer_type(base),
       derived_ptr},
      {"Middle * over const Middle * from Derived *", lookup_pointer_type(middle),
       lookup_pointer_type(const_of(middle)), derived_ptr},
      {"Base * over const Base * from Derived *", lookup_pointer_type(base), lookup_pointer_type(const_of(base)),
       derived_ptr},
      {"int * over const int * from int *", int_ptr, lookup_pointer_type(const_of(b.builtin_int)), int_ptr},
      {"int & over const int & from int", lookup_reference_type(b.builtin_int),
       lookup_reference_type(const_of(b.builtin_int)), b.builtin_int},
      {"const int * over void * from int *", lookup_pointer_type(const_of(b.builtin_int)), b.builtin_data_ptr, int_ptr},
      {"const char * over char * from a string literal", lookup_pointer_type(const_of(b.builtin_char)), char_ptr,
       literal, true},
      {"char * over void * from a string literal", char_ptr, b.builtin_data_ptr, literal, true},
  };
  for (const preference_case &c : cases) {
    SCOPED_TRACE(c.what);
    const rank_argument given[] = {{c.argument, 0, c.string_literal}};
    type *better[] = {c.better}, *worse[] = {c.worse};
    // A result of 2 says that the first vector is better and 3 that it is worse. Checking both
    // orders shows that the comparison is symmetric.
    EXPECT_EQ(compare_badness(rank_function(better, given), rank_function(worse, given)), 2);
    EXPECT_EQ(compare_badness(rank_function(worse, given), rank_function(better, given)), 3);
  }
  // A string literal's const is dropped as an adjustment; an array of const characters of the program's keeps it.
  const rank_argument string_literal{literal, 0, true}, const_array{literal, 0, false};
  // The two arguments have the same type and differ only in the literal flag, so the flag alone
  // turns a dropped qualifier into the cheap adjustment.
  EXPECT_EQ(rank_one_type(char_ptr, literal, &string_literal), QUALIFIER_ADDED_BADNESS);
  EXPECT_EQ(rank_one_type(char_ptr, literal, &const_array), QUALIFIER_DROPPED_BADNESS);
}

TEST(OverloadRanking, TakesExtraArgumentsOfAVarargsFunction) {
  const builtin_type &b = builtins();
  type *parameters[] = {b.builtin_int};
  const rank_argument arguments[] = {{b.builtin_int, 0}, {b.builtin_int, 0}, {b.builtin_double, 0}};
  // The four entries are one for the argument count, one for the fixed int and one for each
  // argument taken by the ellipsis. Extra arguments do not spoil the count entry of a varargs
  // function.
  EXPECT_EQ(rank_function(parameters, arguments, true),
            (badness_vector{EXACT_MATCH_BADNESS, EXACT_MATCH_BADNESS, VARARGS_BADNESS, VARARGS_BADNESS}));
  EXPECT_EQ(rank_function(parameters, std::span(arguments).first(1), true),
            (badness_vector{EXACT_MATCH_BADNESS, EXACT_MATCH_BADNESS}));
  type *two[] = {b.builtin_int, b.builtin_int};
  // The ellipsis excuses surplus arguments only. One argument for two fixed parameters is still a
  // mismatch.
  EXPECT_EQ(rank_function(two, std::span(arguments).first(1), true)[0], LENGTH_MISMATCH_BADNESS);
}

TEST(OverloadRanking, RanksAndComparesWholeCalls) {
  const builtin_type &b = builtins();
  type *parameters[] = {b.builtin_int, b.builtin_double};
  // Three arguments meet two parameters: the first fits exactly, float is promoted to double, and
  // the last has no parameter to go to.
  const rank_argument arguments[] = {{b.builtin_int, 0}, {b.builtin_float, 0}, {b.builtin_int, 0}};
  const badness_vector v = rank_function(parameters, arguments);
  // ASSERT stops the test here, since indexing a shorter vector below would read past its end.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], LENGTH_MISMATCH_BADNESS);
  EXPECT_EQ(v[1], EXACT_MATCH_BADNESS);
  EXPECT_EQ(v[2], FLOAT_PROMOTION_BADNESS);
  EXPECT_EQ(v[3], TOO_FEW_PARAMS_BADNESS);
  const badness_vector one{{0, 0}, {1, 0}};
  EXPECT_EQ(compare_badness(one, {{0, 0}, {2, 0}}), 2);
  EXPECT_EQ(compare_badness(one, {{0, 0}, {0, 0}}), 3);
  // Vectors of different lengths cannot be ordered, and the result is 1.
  EXPECT_EQ(compare_badness(one, {{0, 0}, {0, 1}, {0, 0}}), 1);
  // Each vector is better in one position, so neither overload wins and the answer is again 1, not
  // 0, which is kept for equal costs.
  EXPECT_EQ(compare_badness({{1, 0}, {0, 0}}, {{0, 0}, {1, 0}}), 1);
  EXPECT_EQ(compare_badness(one, one), 0);
}

} // namespace
} // namespace vesk
