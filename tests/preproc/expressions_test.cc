/*
 * Feeds `#if` expressions and number tokens to a preprocessing session and compares the outcome
 * with exact messages. A condition is judged by its effect: the expression guards a line `yes`,
 * and the tokens that come out show whether the group was taken. Number tokens are read from the
 * reader and passed to the classifying and interpreting functions directly. Message lists are
 * compared whole and in order, so a case that expects no messages also fails on an unexpected one.
 * Options are set between building the session and starting its text.
 */
#include "session.h"

#include "preproc/expressions.h"
#include "preproc/numbers.h"

#include <gtest/gtest.h>

namespace {

using preproc_test::session;

/// `#if EXPRESSION`: whether the group is taken, and the messages.
struct condition_case {
  // Becomes part of the test's name through the lambda that ends the suite's instantiation, so it
  // must be unique in the table and made of letters, digits and underscores.
  const char *name;
  std::string_view expression;
  // An error does not imply false. A malformed expression such as `1 +` skips the group, but `1 /
  // 0` or an overflow reports its message and still takes it, so both fields have to be stated.
  bool taken;
  std::vector<std::string> messages = {};
  // Runs on the options that the session was built with for `lang`, so a case changes just what it
  // names. An empty function leaves them as they are.
  std::function<void(cpp_options &)> configure = {};
  c_lang lang = CLK_OSTRELC99;
};

// Carries no state. The plain `TEST(conditions, ...)` further down does not clash with this
// fixture, because the instantiated suite is named `cases/conditions`.
class conditions : public testing::TestWithParam<condition_case> {};

TEST_P(conditions, evaluate_with_the_exact_messages) {
  const condition_case &c = GetParam();
  session s(c.lang);
  // The test is needed because calling an empty `std::function` throws.
  if (c.configure) c.configure(s.options());
  ASSERT_TRUE(s.start_text("#if " + std::string(c.expression) + "\nyes\n#endif\n"));
  // Reading the tokens comes before the comparison of messages, so that what is reported while
  // reading is in the list by then.
  EXPECT_EQ(s.spellings(), c.taken ? "yes" : "");
  EXPECT_EQ(s.messages(), c.messages);
}

const auto sign_change = [](cpp_options &o) { o.warn_num_sign_change = true; };
const auto undefined = [](cpp_options &o) { o.warn_undef = true; };
const auto pedantic = [](cpp_options &o) { o.cpp_pedantic = true; };

// Values are 64 bits wide here. `0x7fffffffffffffff + 1` overflows, yet its result is not zero and
// the group is taken; `0x100000000u * 0x100000000` is 2^64, which wraps to 0 without a message
// because it is unsigned. In `(1 ? -1 : 0u) > 0` the unused `0u` still makes the result unsigned,
// so -1 becomes a huge positive value. A negative shift count shifts the other way: `8 >> -1`
// equals `8 << 1`, or 16. Operands that are not evaluated stay quiet, as `1/0` does in `1 ? 2 :
// 1/0`.
INSTANTIATE_TEST_SUITE_P(
    cases, conditions,
    testing::Values(
        condition_case{"nothing", "", false, {"#if with no expression"}},
        condition_case{"empty_parentheses", "()", false, {"missing expression between '(' and ')'"}},
        condition_case{"no_right_operand", "1 +", false, {"operator '+' has no right operand"}},
        condition_case{"no_left_operand", "* 2", false, {"operator '*' has no left operand"}},
        condition_case{"missing_operator", "1 2", false, {"missing binary operator before token \"2\""}},
        condition_case{"missing_close", "(1", false, {"missing ')' in expression"}},
        condition_case{"missing_open", "1)", false, {"missing '(' in expression"}},
        condition_case{"invalid_token", "1 = 1", false, {"token \"=\" is not valid in preprocessor expressions"}},
        condition_case{"colon_without_query", "1 : 2", false, {" ':' without preceding '?'"}},
        condition_case{"query_without_colon", "1 ? 2", false, {"'?' without following ':'"}},
        condition_case{"skipped_division", "1 ? 2 : 1/0", true}, condition_case{"skipped_and", "0 && (1/0)", false},
        condition_case{"skipped_or_identifier", "1 || x", true, {}, undefined},
        condition_case{"undefined_identifier", "x", false, {"\"x\" is not defined"}, undefined},
        condition_case{"division_by_zero", "1 / 0", true, {"division by zero in #if"}},
        condition_case{"precedence", "2 + 3 * 4 == 14 && (2 + 3) * 4 == 20 && 7 - 2 - 1 == 4", true},
        condition_case{"conditional_type", "(1 ? -1 : 0u) > 0", true},
        condition_case{
            "sign_change_left", "-1 > 0u", true, {"the left operand of \">\" changes sign when promoted"}, sign_change},
        condition_case{"sign_change_right",
                       "0u < -1",
                       true,
                       {"the right operand of \"<\" changes sign when promoted"},
                       sign_change},
        condition_case{"so_large_it_is_unsigned",
                       "18446744073709551615",
                       true,
                       {"integer constant is so large that it is unsigned"}},
        condition_case{"too_large", "99999999999999999999999", true, {"integer constant is too large for its type"}},
        condition_case{
            "addition_overflow", "0x7fffffffffffffff + 1", true, {"integer overflow in preprocessor expression"}},
        condition_case{"most_negative", "-9223372036854775807 - 1 < 0", true},
        condition_case{"negation_overflow",
                       "-(-9223372036854775807 - 1) < 0",
                       true,
                       {"integer overflow in preprocessor expression"}},
        condition_case{"multiplication_overflow",
                       "0x100000000 * 0x80000000",
                       true,
                       {"integer overflow in preprocessor expression"}},
        condition_case{"unsigned_multiplication", "0x100000000u * 0x100000000 == 0", true},
        condition_case{"signed_quotient_overflow",
                       "(-9223372036854775807 - 1) / -1",
                       true,
                       {"integer overflow in preprocessor expression"}},
        condition_case{"shift_overflow", "1 << 63", true, {"integer overflow in preprocessor expression"}},
        condition_case{"unsigned_wide_shift", "1u << 64", false},
        condition_case{"arithmetic_shift", "-8 >> 1 == -4 && 8 >> -1 == 8 << 1 && -1 >> 64 == -1", true},
        condition_case{"division_signs", "-7 / 2 == -3 && -7 % 2 == -1 && 7 % -2 == 1", true},
        condition_case{"bitwise", "(6 & 3) == 2 && (6 | 3) == 7 && (6 ^ 3) == 5 && ~0 == -1 && !0 == 1", true},
        condition_case{"characters", "'a' == 97 && '\\377' < 0 && L'\\377' == 255", true},
        condition_case{"floating", "1.0", false, {"floating constant in preprocessor expression"}},
        condition_case{"imaginary", "1i", false, {"imaginary number in preprocessor expression"}},
        condition_case{"imaginary_without_extensions",
                       "1i",
                       false,
                       {"invalid suffix \"i\" on integer constant"},
                       [](cpp_options &o) { o.ext_numeric_literals = false; }},
        condition_case{"defined_forms", "defined X == defined(X) && !defined X && !defined(X)", true},
        condition_case{"defined_alone", "defined", false, {"operator \"defined\" requires an identifier"}},
        condition_case{"defined_unclosed", "defined(X", false, {"missing ')' after \"defined\""}},
        condition_case{
            "defined_named_operator",
            "defined and",
            false,
            {"operator \"defined\" requires an identifier", "(\"and\" is an alternative token for \"&&\" in C++)"},
            {},
            CLK_OSTRELCXX},
        condition_case{"true_in_cplusplus", "true && !false", true, {}, {}, CLK_OSTRELCXX},
        condition_case{"comma_pedantic", "(1, 2) == 2", true, {"comma operator in operand of #if"}, pedantic},
        condition_case{"comma_skipped_c99", "0 && (1, 2)", false, {}, pedantic},
        condition_case{"assertion_pedantic", "#machine", false, {"assertions are a PELK extension"}, pedantic},
        condition_case{"unary_plus_traditional",
                       "+1",
                       true,
                       {"traditional C rejects the unary plus operator"},
                       [](cpp_options &o) { o.cpp_warn_traditional = true; }}),
    [](const auto &info) { return std::string(info.param.name); });

// Includes two headers twice and then looks at what the reader recorded about them. The output
// alone cannot tell them apart, since neither repeats its text; the difference lies in `cmacro`.
TEST(conditions, name_an_include_guard_only_for_not_defined_alone) {
  session s;
  s.write("a.h", "#if !defined A_H\n#define A_H\na\n#endif\n");
  // The added `&& 1` changes nothing in the value, but the condition is no longer a lone
  // `!defined`, so no guard macro is recorded. The second inclusion still yields nothing, because
  // B_H is defined by then and the condition is false.
  s.write("b.h", "#if !defined B_H && 1\n#define B_H\nb\n#endif\n");
  ASSERT_TRUE(s.start_text("#include \"a.h\"\n#include \"a.h\"\n#include \"b.h\"\n#include \"b.h\"\n"));
  EXPECT_EQ(s.spellings(), "a b");
  // Both headers are skipped the second time; only a.h is known to be guarded by its macro.
  int guarded = 0;
  for (_cpp_file *file = s.reader->all_files; file != nullptr; file = file->next_file)
    if (file->cmacro != nullptr) {
      ++guarded;
      EXPECT_EQ(file->cmacro->name(), "A_H");
    }
  // Without the count the test would also pass if no file had a guard macro, since the check
  // inside the loop would then never run.
  EXPECT_EQ(guarded, 1);
}

/// A number token's classification and, for integers, its value.
struct number_case {
  // Must lex as a single number token, because the test looks at the first token and no further.
  std::string_view spelling;
  // A set of flags joined by `|`: the kind of number, its width, its radix and extras such as the
  // imaginary mark. CPP_NUM_INVALID stands alone in this table and comes with a message that gives
  // the reason.
  unsigned classification;
  std::vector<std::string> messages = {};
};

class numbers : public testing::TestWithParam<number_case> {};

TEST_P(numbers, are_classified) {
  session s;
  ASSERT_TRUE(s.start_text(std::string(GetParam().spelling) + "\n"));
  const cpp_token *token = cpp_get_token(s.reader);
  // Stops the test here on any other token type, as classifying it would tell nothing about the
  // number.
  ASSERT_EQ(token->type, CPP_NUMBER);
  EXPECT_EQ(cpp_classify_number(s.reader, *token, nullptr, token->src_loc), GetParam().classification);
  EXPECT_EQ(s.messages(), GetParam().messages);
}

// Pairs of close spellings mark the borders. `09` is a bad octal integer, while `09.5` is a
// decimal floating constant, so a leading zero settles the radix only once the number proves to be
// an integer. `0x1.8` fails for want of an exponent and `0x1.8p3f` passes. In suffixes the two
// letters l must be adjacent and of the same case: `1ULL` is accepted, `1lul` and `1lL` are not.
// The same holds for `dd` against `dF`.
INSTANTIATE_TEST_SUITE_P(
    cases, numbers,
    testing::Values(
        number_case{"7", CPP_NUM_INTEGER | CPP_NUM_SMALL | CPP_NUM_DECIMAL},
        number_case{"0x", CPP_NUM_INVALID, {"invalid suffix \"x\" on integer constant"}},
        number_case{"0b102", CPP_NUM_INVALID, {"invalid digit \"2\" in binary constant"}},
        number_case{"09", CPP_NUM_INVALID, {"invalid digit \"9\" in octal constant"}},
        number_case{"09.5", CPP_NUM_FLOATING | CPP_NUM_DEFAULT | CPP_NUM_DECIMAL},
        number_case{"0x1.8", CPP_NUM_INVALID, {"hexadecimal floating constants require an exponent"}},
        number_case{"0x1.8p3f", CPP_NUM_FLOATING | CPP_NUM_SMALL | CPP_NUM_HEX},
        number_case{"1e+", CPP_NUM_INVALID, {"exponent has no digits"}},
        number_case{"1.0.0", CPP_NUM_INVALID, {"too many decimal points in number"}},
        number_case{"1lul", CPP_NUM_INVALID, {"invalid suffix \"lul\" on integer constant"}},
        number_case{"1lL", CPP_NUM_INVALID, {"invalid suffix \"lL\" on integer constant"}},
        number_case{"1ULL", CPP_NUM_INTEGER | CPP_NUM_UNSIGNED | CPP_NUM_LARGE | CPP_NUM_DECIMAL},
        number_case{"0777l", CPP_NUM_INTEGER | CPP_NUM_MEDIUM | CPP_NUM_OCTAL},
        number_case{"1.0dd", CPP_NUM_FLOATING | CPP_NUM_DFLOAT | CPP_NUM_MEDIUM | CPP_NUM_DECIMAL},
        number_case{"1.0dF", CPP_NUM_INVALID, {"invalid suffix \"dF\" on floating constant"}},
        number_case{"0x1p1dd", CPP_NUM_INVALID, {"invalid suffix \"dd\" with hexadecimal floating constant"}},
        number_case{"0b1.0", CPP_NUM_INVALID, {"invalid prefix \"0b\" for floating constant"}},
        number_case{"0b101", CPP_NUM_INTEGER | CPP_NUM_SMALL | CPP_NUM_BINARY},
        number_case{"12k", CPP_NUM_FLOATING | CPP_NUM_ACCUM | CPP_NUM_DECIMAL},
        number_case{"0.5ulr", CPP_NUM_FLOATING | CPP_NUM_FRACT | CPP_NUM_UNSIGNED | CPP_NUM_MEDIUM | CPP_NUM_DECIMAL},
        number_case{"2.5fi", CPP_NUM_FLOATING | CPP_NUM_SMALL | CPP_NUM_IMAGINARY | CPP_NUM_DECIMAL},
        number_case{"3w", CPP_NUM_INVALID, {"invalid suffix \"w\" on integer constant"}},
        number_case{"3.0q", CPP_NUM_FLOATING | CPP_NUM_MACHINE_Q | CPP_NUM_DECIMAL}));

TEST(numbers, interpret_integers_at_every_radix) {
  session s;
  // Narrows integers to 32 bits, which brings the limits within reach of short constants:
  // 4294967295 is 2^32 - 1 and fits only as unsigned, and 4294967296u is 2^32, whose low 32 bits
  // are 0.
  s.options().precision = 32;
  ASSERT_TRUE(s.start_text("0x7fffFFFF 0777 0b1011 4294967295 4294967296u 12\n"));
  // One pair of value and signedness for each number in the text, in the same order, as the loop
  // takes the tokens one after another.
  const std::vector<std::pair<uint64_t, bool>> expected = {{0x7fffffff, false}, {0777, false}, {11, false},
                                                           {4294967295, true},  {0, true},     {12, false}};
  for (const auto &[value, unsignedp] : expected) {
    // Padding tokens can stand between the numbers; they carry no number to classify, so the next
    // line steps over them.
    const cpp_token *token = cpp_get_token(s.reader);
    while (token->type == CPP_PADDING) token = cpp_get_token(s.reader);
    const unsigned kind = cpp_classify_number(s.reader, *token, nullptr, token->src_loc);
    // Needs the classification of this same token: the radix in `kind` is what makes 0777 come out
    // as 511 and 0b1011 as 11.
    const cpp_num number = cpp_interpret_integer(s.reader, *token, kind);
    EXPECT_EQ(number.low, value) << token->val.str.view();
    EXPECT_EQ(number.unsignedp, unsignedp) << token->val.str.view();
  }
  // The first message belongs to 4294967295 and the second to 4294967296u; the other four numbers
  // fit and are silent.
  const std::vector<std::string> messages = {"integer constant is so large that it is unsigned",
                                             "integer constant is too large for its type"};
  EXPECT_EQ(s.messages(), messages);
}

TEST(numbers, sign_extend_and_map_user_literal_kinds) {
  const cpp_num negative{.low = 0x80, .unsignedp = false};
  // With a precision of 8, bit 7 is the sign. It is set in 0x80, so the bits above it are filled
  // and the low half becomes 0xffffffffffffff80; the high half is filled as well. The unsigned
  // 0x80 below stays as it is.
  EXPECT_EQ(cpp_num_sign_extend(negative, 8).low, ~uint64_t(0x7f));
  EXPECT_EQ(cpp_num_sign_extend(negative, 8).high, ~uint64_t(0));
  EXPECT_EQ(cpp_num_sign_extend({.low = 0x80, .unsignedp = true}, 8).low, 0x80U);
  EXPECT_EQ(cpp_userdef_string_add_type(CPP_STRING16), CPP_STRING16_USERDEF);
  EXPECT_EQ(cpp_userdef_string_remove_type(CPP_UTF8STRING_USERDEF), CPP_UTF8STRING);
  EXPECT_EQ(cpp_userdef_char_add_type(CPP_WCHAR), CPP_WCHAR_USERDEF);
  // A type that has no user-defined form comes back unchanged.
  EXPECT_EQ(cpp_userdef_char_remove_type(CPP_NAME), CPP_NAME);
  EXPECT_TRUE(cpp_userdef_string_p(CPP_WSTRING_USERDEF));
  EXPECT_FALSE(cpp_userdef_char_p(CPP_CHAR));
  cpp_token literal;
  literal.type = CPP_STRING_USERDEF;
  // Holds a quote in the middle as well, so the suffix has to be taken after the last quote;
  // counting from an earlier one would give `b"_km`.
  static const unsigned char text[] = "u8\"a\"b\"_km";
  // Leaves out the terminating null character, which would otherwise become part of the suffix.
  literal.val.str = {static_cast<uint32_t>(sizeof text - 1), text};
  EXPECT_EQ(cpp_get_userdef_suffix(literal), "_km");
}

} // namespace
