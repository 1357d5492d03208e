// The Pascal lexer's tokens and literals, the grammar's Pascal rules, and the character, string, set and type
// printers on values and types made by hand.
#include "../../arch/arch_fixture.h"
#include "../c_language_fixture.h"
#include "vesk/languages/pascal/pascal_language.h"
#include "vesk/languages/pascal/pascal_lexer.h"
#include "vesk/languages/pascal/pascal_type_print.h"
#include "vesk/languages/pascal/pascal_value_print.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/parse.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value.h"
#include "vesk/values/value_format.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Runs every test here with Pascal as the current language, on a big-endian target whose types are
// built by hand. The constructor swaps in the language and its type services, and the destructor
// undoes this, so the tests can change the radix freely. Text goes through one of two paths:
// `tokens` drives the lexer alone, while `literal` and the precedence tests use the full parser
// and look into the flat expression it builds. Printers write to the fixture's `out`, which
// release() empties between comparisons.
class pascal_test : public testing::arch_test {
protected:
  pascal_test() {
    // The language in use before the test is saved first, since set_language then replaces it and
    // the destructor needs the old one.
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
          previous_language = testing::use_c_language();
          install_type_symbol_services();
          // Registration is tied to a static local, so later tests in the same process reuse the
          // language registered by the first.
          [[maybe_unused]] static const bool registered = (_initialize_pascal_language(), true);
          set_language(language_pascal);
        }))
      ADD_FAILURE() << caught->message;
  }
  ~pascal_test() override {
    current_language() = previous_language;
    input_radix_variable() = 10;
    // Other tests run without the languages' services.
    set_type_symbol_services({});
    install_language_hooks(nullptr);
  }

  /// The names of the tokens of TEXT up to the end, or the error that stopped the lexer.
  std::string tokens(const std::string &text) {
    std::string result;
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
          parser_state &ps = pstate();
          initialize_expout(10, current_language(), target_veskarch());
          ps.lexptr = text.c_str();
          ps.prev_lexptr = nullptr;
          ps.paren_depth = 0;
          pascal_parse_context context(ps);
          for (;;) {
            pascal_parser::symbol_type token = pascal_lex(context, 0);
            // The end token also comes before the end of the text when the lexer meets an unquoted
            // "if", so "x if y > 0" yields a single NAME.
            if (token.kind() == pascal_parser::symbol_kind::S_YYEOF) break;
            if (!result.empty()) result += ' ';
            result += token.name();
          }
        }))
      return caught->message;
    return result;
  }

  /// The type's name and value of an integer literal.
  std::string literal(const std::string &text) {
    // Elements 1 and 2 are the type and value of a literal that stands alone, so TEXT must parse
    // to one integer or character constant. An expression with an operator in front would have
    // other things in those places.
    std::string result;
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
          const expression_up exp = parse_expression(text);
          result = std::string(exp->elts[1].type->name()) + " " + std::to_string(exp->elts[2].longconst);
        }))
      return caught->message;
    return result;
  }

  // NAME is the variable declared with the type, printed before a colon when it is given. Output
  // written before an error is kept ahead of the message.
  std::string type_text(type *t, std::string_view name = {}, int show = 1) {
    if (auto caught =
            catch_exception(RETURN_MASK_ALL, [&] { pascal_print_type(t, name, out, show, 0, default_ptype_flags()); }))
      return out.release() + "error: " + caught->message;
    return out.release();
  }

  // BITPOS counts bits, not bytes, from the start of the record: a field at 8 begins in its second
  // byte.
  static field member(std::string_view name, type *t, int bitpos) {
    field f;
    f.name = name;
    f.type = t;
    f.loc.bitpos = bitpos;
    return f;
  }

  const language_defn *previous_language = nullptr;
  veskarch *arch = target_veskarch();
  const builtin_type &b = get_builtin_type(arch);
};

TEST_F(pascal_test, WordOperatorsAreWholeWordsInAnyCase) {
  // An operator word counts when it stands alone, so xshr, order and and_x are names. In
  // List<Integer> the angle brackets belong to the name, but in i<10 the sign is an operator.
  // Quotes turn 'if' into a name, yet 'true' stays the keyword, and 'c' is an integer token. A
  // lone colon gives an invalid token and lexing goes on, whereas a % stops it with an error. 08
  // is refused because its leading zero makes it octal.
  const std::pair<const char *, const char *> cases[] = {
      {"x Shr 2", "NAME RSH INT"},
      {"xshr or order", "NAME OR NAME"},
      {"a or", "NAME OR"},
      {"Div divisor and_x AND", "DIV NAME NAME ANDAND"},
      {"a := b :: c : d", "NAME ASSIGN NAME COLONCOLON NAME \"invalid token\" NAME"},
      {"not a <> b <= c >= d", "NOT NAME NOTEQUAL NAME LEQ NAME GEQ NAME"},
      {"inc(x) dec xor mod", "INCREMENT '(' NAME ')' DECREMENT XOR MOD"},
      {"x if y > 0", "NAME"},
      {"x IF y", "NAME"},
      {"'if'", "NAME"},
      {"List<Integer> i<10", "NAME NAME '<' INT"},
      {"true FALSE 'true' RECORD object Class sizeof",
       "TRUEKEYWORD FALSEKEYWORD TRUEKEYWORD STRUCT CLASS CLASS SIZEOF"},
      {"self", "NAME"},
      {"1.5 .5 1e5 1e-3 p^.x", "FLOAT FLOAT FLOAT FLOAT NAME '^' '.' NAME"},
      {"\"a\\nb\" 'c'", "STRING INT"},
      {"$x $1", "VARIABLE VARIABLE"},
      {"a[1] @b", "NAME '[' INT ']' '@' NAME"},
      {"%", "Invalid character '%' in expression."},
      {"\"open", "Unterminated string in expression."},
      {"''", "Empty character constant."},
      {"'a", "Invalid character constant."},
      {"'abc", "Unmatched single quote."},
      {"1.5x", "Invalid number \"1.5x\"."},
      {"08", "Invalid number \"08\"."},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
}

TEST_F(pascal_test, IntegerLiteralsTakeTheSmallestTypeThatHoldsThem) {
  // 2147483648 is 2 to the 31st, one more than int holds, so it becomes unsigned int. 4294967296
  // is 2 to the 32nd and needs long long. 18446744073709551616 is 2 to the 64th, which no type
  // here can hold. A suffix sets the least type even for a small value such as 10. The prefixes 0t
  // and 0D mark decimal, and a bare leading zero marks octal, so 017 is 8 + 7 = 15.
  const std::pair<const char *, const char *> cases[] = {
      {"0x1F", "int 31"},
      {"0t99", "int 99"},
      {"0D99", "int 99"},
      {"017", "int 15"},
      {"10u", "unsigned int 10"},
      {"10l", "long 10"},
      {"10ll", "long long 10"},
      {"2147483648", "unsigned int 2147483648"},
      {"4294967296", "long long 4294967296"},
      {"'a'", "char 97"},
      {"0x", "Invalid number \"0x\"."},
      {"1lu2", "Invalid number \"1lu2\"."},
      {"18446744073709551616", "Numeric constant too large."},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(literal(text), expected) << text;
}

TEST_F(pascal_test, LettersAreANumberOnlyInARadixThatHasThem) {
  EXPECT_EQ(tokens("ff fg"), "NAME NAME");
  input_radix_variable() = 16;
  // In radix 16 the lexer cannot tell a name from a number in ff, so it reports both possibilities
  // and leaves the choice to the parser. The g keeps fg a plain name.
  EXPECT_EQ(tokens("ff fg"), "NAME_OR_INT NAME");
  EXPECT_EQ(literal("ff"), "int 255");
}

TEST_F(pascal_test, DivisionBetweenIntegersIsReal) {
  const expression_up real = parse_expression("7 / 2");
  // The left operand 7 takes elements 1 to 4, so element 5 is where the right operand starts. A
  // cast there, with its type in element 6, makes the division real.
  ASSERT_EQ(real->opcode(0), BINOP_DIV);
  EXPECT_EQ(real->opcode(5), UNOP_CAST);
  EXPECT_EQ(real->elts[6].type->name(), "long double");
  const expression_up floating = parse_expression("7.0 / 2");
  // The left operand is already floating, so the right one follows directly, without a cast.
  EXPECT_EQ(floating->opcode(5), OP_LONG);
  EXPECT_EQ(parse_expression("7 div 2")->opcode(0), BINOP_INTDIV);
  // The flag of the first division does not leak into a later one.
  const expression_up mixed = parse_expression("7 / 2.0");
  // A floating right operand needs no cast either.
  EXPECT_EQ(mixed->opcode(5), OP_DOUBLE);
}

TEST_F(pascal_test, OperatorsGroupByPascalPrecedence) {
  // a + b div c is (a + b) div c; assignment groups to the right; a string is an array with its zero.
  EXPECT_EQ(parse_expression("1 + 2 div 3")->opcode(0), BINOP_INTDIV);
  // The first opcode is the operator applied last. Here that is the shift, so the sum is done
  // first: 1 shl (2 + 1).
  EXPECT_EQ(parse_expression("1 shl 2 + 1")->opcode(0), BINOP_LSH);
  // The comparison comes last, so this reads as (not 1) = 0.
  EXPECT_EQ(parse_expression("not 1 = 0")->opcode(0), BINOP_EQUAL);
  // Here the comparison binds tighter than the operator word: 1 and (2 = 3).
  EXPECT_EQ(parse_expression("1 and 2 = 3")->opcode(0), BINOP_BITWISE_AND);
  EXPECT_EQ(parse_expression("1, 2")->opcode(0), BINOP_COMMA);
  const expression_up text = parse_expression("\"ab\"");
  ASSERT_EQ(text->opcode(0), OP_ARRAY);
  // This is the array's upper bound: a and b are at 0 and 1, and the closing zero is at 2.
  EXPECT_EQ(text->elts[2].longconst, 2);
  EXPECT_EQ(parse_expression("sizeof(int)")->elts[2].longconst, 4);
  try {
    parse_expression("inc 1");
    ADD_FAILURE() << "inc without parentheses was accepted";
  } catch (const vesk_exception &e) {
    // The message names the token where parsing failed, the 1 that stands where a parenthesis was
    // needed.
    EXPECT_EQ(e.message, "A syntax error in expression, near `1'.");
  }
}

TEST_F(pascal_test, CharactersAndStringsInApostrophes) {
  // An apostrophe is doubled inside its quotes, which makes four in a row for code 39. Codes 127
  // and 150 become numbers, but 255 is written as a raw byte unless seven-bit output is on. A code
  // too large for a byte, such as 300, is printed in full as a number and not cut down.
  const std::pair<int, const char *> characters[] = {{97, "'a'"},   {0, "#0"},       {39, "''''"}, {127, "#127"},
                                                     {150, "#150"}, {255, "'\xff'"}, {300, "#300"}};
  for (const auto &[code, expected] : characters) {
    pascal_printchar(code, b.builtin_char, out);
    EXPECT_EQ(out.release(), expected) << code;
  }
  pager().sevenbit_strings = true;
  pascal_printchar(255, b.builtin_char, out);
  EXPECT_EQ(out.release(), "#255");
  pager().sevenbit_strings = false;

  const auto printed = [&](std::string_view text, bool force_ellipses, unsigned print_max = 200,
                           unsigned threshold = 10) {
    // The limits are set on a copy of the options, so the cases below rest on a stated repeat
    // threshold instead of the user's.
    value_print_options options = get_user_print_options();
    options.print_max = print_max;
    options.repeat_count_threshold = threshold;
    pascal_printstr(out, b.builtin_char, reinterpret_cast<const uint8_t *>(text.data()), unsigned(text.size()),
                    force_ellipses, options);
    return out.release();
  };
  using namespace std::string_view_literals;
  EXPECT_EQ(printed("ab\n", false), "'ab'#10");
  // The sv suffix keeps the length at 1; a plain "\0" would turn into an empty view. A lone zero
  // prints as an empty string, but shows up as #0 once an ellipsis is forced.
  EXPECT_EQ(printed("\0"sv, false), "''");
  EXPECT_EQ(printed("\0"sv, true), "#0...");
  // Three apostrophes are doubled to six, and the two enclosing quotes bring the total to eight.
  EXPECT_EQ(printed("'''", false), "''''''''");
  EXPECT_EQ(printed(std::string(20, 'x') + "y", false), "'x' <repeats 20 times>, 'y'");
  EXPECT_EQ(printed("           ab", false), "' ' <repeats 11 times>, 'ab'");
  // A run must be longer than the threshold to be collapsed: ten blanks stay in the text, and
  // eleven in the next case become a repeat.
  EXPECT_EQ(printed("ab          ", false), "'ab          '");
  EXPECT_EQ(printed("ab           ", false), "'ab', ' ' <repeats 11 times>");
  // The text is 199 p's and one q. The threshold of 1000 keeps the long run written out, and a
  // length equal to print_max adds no ellipsis.
  EXPECT_EQ(printed(std::string(200, 'q').replace(0, 199, std::string(199, 'p')), false, 200, 1000),
            "'" + std::string(199, 'p') + "q'");
  EXPECT_EQ(printed("abcdefg", false, 5), "'abcde'...");
  // With no characters allowed, even the quotes are left out.
  EXPECT_EQ(printed("abc", false, 0), "...");
}

TEST_F(pascal_test, StringRecordsAreKnownByTheirFieldNames) {
  type *chars = lookup_array_range_type(b.builtin_char, 1, 10);
  type *short_string = arch_composite_type(arch, "shortstring", TYPE_CODE_STRUCT);
  set_fields(*short_string->main_type, {member("length", b.builtin_unsigned_char, 0), member("st", chars, 8)});
  const std::optional<pascal_string_layout> two = is_pascal_string_type(short_string);
  // This has to stop the test on failure, because the lines after it read through the optional.
  ASSERT_TRUE(two);
  // The layout number matches the number of fields in the record, and positions come back in
  // bytes: bit 8 of the characters gives 1 here, and bits 32 and 64 give 4 and 8 below.
  EXPECT_EQ(two->layout, 2);
  EXPECT_EQ(two->length_pos, 0);
  EXPECT_EQ(two->length_size, 1);
  EXPECT_EQ(two->string_pos, 1);
  EXPECT_EQ(two->char_type, b.builtin_char);
  EXPECT_EQ(two->arrayname, "st");

  type *ansi = arch_composite_type(arch, "ansistring", TYPE_CODE_STRUCT);
  set_fields(*ansi->main_type,
             {member("Capacity", b.builtin_int, 0), member("length", b.builtin_int, 32), member("text", chars, 64)});
  const std::optional<pascal_string_layout> three = is_pascal_string_type(ansi);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->layout, 3);
  EXPECT_EQ(three->length_pos, 4);
  EXPECT_EQ(three->string_pos, 8);
  // The array's own name is reported, so a caller can find the characters whichever name the
  // record gives them.
  EXPECT_EQ(three->arrayname, "text");

  type *other = arch_composite_type(arch, "other", TYPE_CODE_STRUCT);
  set_fields(*other->main_type, {member("Length", b.builtin_int, 0), member("st", chars, 32)});
  // The field names are compared with case: "Length" beside "st" does not make a string record. A
  // null type is accepted and simply is not a string.
  EXPECT_FALSE(is_pascal_string_type(other));
  EXPECT_FALSE(is_pascal_string_type(nullptr));
}

TEST_F(pascal_test, SetsPrintTheirMembersAsRuns) {
  type *range = create_range_type(nullptr, b.builtin_int, 0, 31);
  type *set = create_set_type(nullptr, range);
  // Four bytes are stored whatever type is passed, so T must be at least that long.
  const auto printed = [&](type *t, uint32_t bits) {
    value_ref_ptr v = allocate_value(t);
    store_unsigned_integer(value_contents_raw(*v).data(), 4, ORX_ENDIAN_BIG, bits);
    if (auto caught = catch_exception(
            RETURN_MASK_ALL, [&] { common_val_print(v.get(), out, 0, get_user_print_options(), current_language()); }))
      return caught->message;
    return out.release();
  };
  // Bit 0 is the most significant bit of the first byte on this big-endian target.
  EXPECT_EQ(printed(set, 0x5c000000), "[1, 3..5]");
  EXPECT_EQ(printed(set, 0x00c00000), "[8..9]");
  // 0xe sets bits 0, 1 and 2, and the final 1 is the least significant bit, member 31. A member
  // without neighbours stands alone.
  EXPECT_EQ(printed(set, 0xe0000001), "[0..2, 31]");
  EXPECT_EQ(printed(set, 0), "[]");
  EXPECT_EQ(type_text(set, "", 1), "set of 0..31");

  // An element type without members: the set's own four bytes give 0..31, and the type is left as it was.
  type *empty = arch_type(arch, TYPE_CODE_ENUM, 4, "empty");
  type *empty_set = create_set_type(nullptr, empty);
  // The length is set by hand because the printer falls back on it when the element type gives no
  // range: 4 bytes are 32 bits, so the members are 0..31.
  empty_set->length = 4;
  EXPECT_EQ(printed(empty_set, 0x80000001), "[0, 31]");
  // Printing must not store the range it worked out in the element type, which other sets may
  // share.
  EXPECT_TRUE(empty->fields().empty());
  EXPECT_EQ(empty->main_type->bounds(), nullptr);
}

TEST_F(pascal_test, StaticMembersFollowTheirSetting) {
  type *record = arch_composite_type(arch, "TCounter", TYPE_CODE_STRUCT);
  field shared;
  shared.name = "count";
  shared.type = b.builtin_int;
  // A static member is found through its symbol's name and not at an offset in the record. No
  // symbol has this name, so its value prints as optimized out.
  shared.loc_kind = FIELD_LOC_KIND_PHYSNAME;
  shared.loc.physname = "TCounter_count_nowhere";
  set_fields(*record->main_type, {member("x", b.builtin_int, 0), shared});
  // The instance holds x alone, so four bytes are enough; the static member takes no room in it.
  record->length = 4;
  value_ref_ptr v = allocate_value(record);
  store_unsigned_integer(value_contents_raw(*v).data(), 4, ORX_ENDIAN_BIG, 1);
  value_print_options options = get_user_print_options();
  common_val_print(v.get(), out, 0, options, current_language());
  EXPECT_EQ(out.release(), "{x = 1, static count = <optimized out>}");
  // Switching the setting off drops the member together with the comma before it.
  options.pascal_static_field_print = false;
  common_val_print(v.get(), out, 0, options, current_language());
  EXPECT_EQ(out.release(), "{x = 1}");
  type *empty = arch_composite_type(arch, "TEmpty", TYPE_CODE_STRUCT);
  common_val_print(allocate_value(empty).get(), out, 0, options, current_language());
  EXPECT_EQ(out.release(), "{<No data fields>}");
}

TEST_F(pascal_test, TypesInPascalNotation) {
  type *color = arch_type(arch, TYPE_CODE_ENUM, 4, "");
  allocate_fields(*color->main_type, 4);
  const char *names[] = {"a", "b", "c", "d"};
  // A value is printed where it breaks the count from the previous one. After a = 0 and b = 1, c
  // would be 2 but is 5, so it is written out; d = 6 follows on and is not.
  const int64_t values[] = {0, 1, 5, 6};
  for (size_t i = 0; i < 4; ++i) {
    color->main_type->fields[i].name = names[i];
    color->main_type->fields[i].loc_kind = FIELD_LOC_KIND_ENUMVAL;
    color->main_type->fields[i].loc.enumval = values[i];
  }
  EXPECT_EQ(type_text(color), " = (a, b, c := 5, d)");
  color->main_type->tag_name = "color";
  EXPECT_EQ(type_text(color), "color  = (a, b, c := 5, d)");
  // With show at 0 the member list is left out.
  EXPECT_EQ(type_text(color, "", 0), "color = ");

  type *integers = lookup_array_range_type(b.builtin_int, 1, 10);
  EXPECT_EQ(type_text(integers, "a"), "a : array [1..10] of int");
  type *chars = lookup_array_range_type(b.builtin_char, 0, 3);
  // The parentheses make it clear that the pointer is to the whole array.
  EXPECT_EQ(type_text(lookup_pointer_type(chars)), "^(array [0..3] of char)");
  type *open = lookup_array_range_type(b.builtin_int, 0, 0);
  // Marking the upper bound undefined turns the fixed range into an open array, which prints
  // without any brackets.
  open->fields()[0].type->main_type->bounds()->high_undefined = true;
  EXPECT_EQ(type_text(open), "array of int");
  // A pointer to void has no target worth naming and prints as a single word.
  pascal_type_print_base(lookup_pointer_type(b.builtin_void), out, 1, 0, default_ptype_flags());
  EXPECT_EQ(out.release(), "pointer");

  type *record = arch_composite_type(arch, "", TYPE_CODE_STRUCT);
  EXPECT_EQ(type_text(record), "record \n    <no data fields>\nend");
  // The stub flag marks a type whose fields are not known, which is reported differently from a
  // record known to have none.
  record->main_type->flag_stub = true;
  EXPECT_EQ(type_text(record), "record \n    <incomplete type>\nend");

  type *member_pointer = arch_type(arch, TYPE_CODE_MEMBERPTR, 4, "");
  // The name and colon are written before the error is raised, so they stay in front of the
  // message.
  EXPECT_EQ(type_text(member_pointer, "m"), "m : error: type not handled in pascal_type_print_varspec_prefix()");
}

TEST_F(pascal_test, ObjectsPrintTheirSectionsAndMethods) {
  type *object = arch_composite_type(arch, "TFOO", TYPE_CODE_STRUCT);
  object->main_type->tag_name = "TFOO";
  set_fields(*object->main_type, {member("x", b.builtin_int, 0), member("y", b.builtin_int, 32)});
  cplus_struct_type &cplus = allocate_cplus_struct_type(object);
  // One bit per field, counted from the least significant: 0x02 is binary 10, so y, at index 1, is
  // private and x, at index 0, is public.
  cplus.private_field_bits = {0x02};
  type *procedure = arch_type(arch, TYPE_CODE_METHOD, 1, "");
  procedure->main_type->target_type = b.builtin_void;
  type *function = arch_type(arch, TYPE_CODE_METHOD, 1, "");
  function->main_type->target_type = b.builtin_int;
  fn_field init, done, size, reset;
  // The prefix of the physical name decides the keyword: __ct__ prints constructor and __dt__
  // prints destructor. Other methods print as function or procedure according to whether they
  // return a value.
  init.physname = "__ct__4TFOO7integer";
  init.type = procedure;
  done.physname = "__dt__";
  done.type = procedure;
  size.physname = "4TFOO";
  size.type = function;
  // An offset of 2 prints the method as virtual, while the 1 given to reset prints it as static.
  // Methods that leave the field at its default get neither word.
  size.voffset = 2;
  reset.physname = "";
  reset.type = procedure;
  reset.voffset = 1;
  reset.is_protected = true;
  cplus.fn_fieldlists = {{"init", {init}}, {"done", {done}}, {"size", {size}}, {"reset", {reset}}};
  // A heading is printed when the section changes, so init, done and size share one. The methods
  // start afresh after a blank line, which is why public appears a second time.
  EXPECT_EQ(type_text(object), "TFOO = class \n"
                               "  public\n"
                               "    x : int;\n"
                               "  private\n"
                               "    y : int;\n"
                               "\n"
                               "  public\n"
                               "    constructor init (TFOO, integer);\n"
                               "    destructor  done;\n"
                               "    function  size (TFOO) : int; virtual;\n"
                               "  protected\n"
                               "    static procedure reset;\n"
                               "end");
  // Without its body the object is its tag.
  EXPECT_EQ(type_text(object, "", 0), "TFOO = class ");
}

TEST_F(pascal_test, MethodArgumentsComeFromThePhysicalName) {
  // Each argument is a decimal count followed by that many characters: 4 takes TFOO, then 7 takes
  // integer. The constructor and destructor prefixes are skipped first, and with nothing left
  // after them the parentheses are omitted too.
  const std::tuple<const char *, const char *, const char *> cases[] = {
      {"__ct__4TFOO7integer", "init", "init (TFOO, integer)"},
      {"__dt__", "done", "done"},
      {"6TPoint", "move", "move (TPoint)"},
      // A count past the end takes what there is.
      {"9ab", "f", "f (ab)"},
  };
  for (const auto &[physname, name, expected] : cases) {
    pascal_type_print_method_args(physname, name, out);
    EXPECT_EQ(out.release(), expected) << physname;
  }
}

} // namespace
} // namespace vesk
