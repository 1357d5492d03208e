// The Modula-2 lexer's tokens, the sign of literals under a minus, and the character, string, set and type printers
// on values and types made by hand.
#include "../../arch/arch_fixture.h"
#include "../c_language_fixture.h"
#include "vesk/languages/modula2/m2_language.h"
#include "vesk/languages/modula2/m2_lexer.h"
#include "vesk/languages/modula2/m2_type_print.h"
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

// Runs every test here with Modula-2 as the current language and turns the lexer, the value
// printer and the type printer into functions from input to text. The constructor installs the
// type services and the language, and the destructor puts back the global state that the tests
// change, the input radix included. The helpers catch errors and return their messages, so a table
// can list expected output and expected errors side by side. The two printing helpers write to the
// fixture's `out` and empty it with release(), so each comparison sees just its own output.
class m2_test : public testing::arch_test {
protected:
  m2_test() {
    // An error in set-up becomes a recorded failure instead of leaving the constructor.
    // ADD_FAILURE is not fatal, so the body of the test still runs afterwards.
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
          previous_language = testing::use_c_language();
          install_type_symbol_services();
          // The fixture is constructed anew for each test, but a static local is initialised once
          // per process, so the language is registered a single time. The comma expression is
          // there to give the call a value to store.
          [[maybe_unused]] static const bool registered = (_initialize_m2_language(), true);
          set_language(language_m2);
        }))
      ADD_FAILURE() << caught->message;
  }
  ~m2_test() override {
    current_language() = previous_language;
    input_radix_variable() = 10;
    // Other tests run without the languages' services.
    set_type_symbol_services({});
    install_language_hooks(nullptr);
  }

  /// The names of the tokens of TEXT up to the end, or the error that stopped the lexer.
  std::string tokens(const std::string &text, int number_sign = 1) {
    std::string result;
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
          parser_state &ps = pstate();
          initialize_expout(10, current_language(), target_veskarch());
          // The lexer reads from TEXT's own buffer, so TEXT must stay alive and unchanged until
          // the loop ends. The pointers and the parenthesis depth are reset because the parser
          // state outlives this call, and an earlier text may have stopped in the middle.
          ps.lexptr = text.c_str();
          ps.prev_lexptr = nullptr;
          ps.paren_depth = 0;
          m2_parse_context context(ps);
          context.number_sign = number_sign;
          for (;;) {
            m2_parser::symbol_type token = m2_lex(context, 0);
            if (token.kind() == m2_parser::symbol_kind::S_YYEOF) break;
            if (!result.empty()) result += ' ';
            result += token.name();
            // Each value must be read as the type that its kind of token carries: unsigned for
            // UINT and CHAR, signed for INT, a view for STRING. Other kinds show their name alone,
            // which is why FLOAT appears without a number.
            if (token.kind() == m2_parser::symbol_kind::S_UINT || token.kind() == m2_parser::symbol_kind::S_CHAR)
              result += "=" + std::to_string(token.value.as<uint64_t>());
            if (token.kind() == m2_parser::symbol_kind::S_INT)
              result += "=" + std::to_string(token.value.as<int64_t>());
            if (token.kind() == m2_parser::symbol_kind::S_STRING)
              result += "=" + std::string(token.value.as<std::string_view>());
          }
        }))
      return caught->message;
    return result;
  }

  std::string printed(value &v) {
    if (auto caught = catch_exception(
            RETURN_MASK_ALL, [&] { common_val_print(&v, out, 0, get_user_print_options(), current_language()); }))
      return caught->message;
    return out.release();
  }

  // What was written before an error is kept in front of its message, so a test can also see how
  // far the printer got.
  std::string type_text(type *t, int show = 1) {
    if (auto caught =
            catch_exception(RETURN_MASK_ALL, [&] { m2_print_type(t, "", out, show, 0, default_ptype_flags()); }))
      return out.release() + "error: " + caught->message;
    return out.release();
  }

  /// A set over LOW..HIGH of CARDINAL.
  type *set_over(int64_t low, int64_t high) {
    return create_set_type(nullptr, create_range_type(nullptr, m2.builtin_card, low, high));
  }

  /// A long set of two fields: 0..31 and 32..63.
  type *long_set() {
    // The composite gets its layout by hand: the second set starts at bit 32 and the whole is 8
    // bytes long, which leaves room for the two words that from_words stores. The ranges must
    // follow on from each other, 31 then 32, for the type to count as a long set.
    type *t = arch_composite_type(arch, "", TYPE_CODE_STRUCT);
    field low, high;
    low.type = set_over(0, 31);
    high.type = set_over(32, 63);
    high.loc.bitpos = 32;
    set_fields(*t->main_type, {low, high});
    t->length = 8;
    return t;
  }

  // Word i goes to byte 4 * i, most significant byte first. Nothing here checks the size, so T
  // must be at least 4 * words.size() bytes long.
  static value_ref_ptr from_words(type *t, const std::vector<uint32_t> &words) {
    value_ref_ptr v = allocate_value(t);
    for (size_t i = 0; i < words.size(); ++i)
      store_unsigned_integer(value_contents_raw(*v).data() + 4 * i, 4, ORX_ENDIAN_BIG, words[i]);
    return v;
  }

  const language_defn *previous_language = nullptr;
  veskarch *arch = target_veskarch();
  const builtin_m2_type &m2 = get_builtin_m2_type(arch);
};

TEST_F(m2_test, TokensAndNumbersInModula2Notation) {
  // The suffix comes after the digits and picks the base: 0FFH is 15 * 16 + 15 = 255, 17B is 8 + 7
  // = 15, and 101C is the character 64 + 1 = 65. Case matters: in 0ffh the number ends after the 0
  // and the rest is a name. A lower-case "if" ends the text, while IF is an ordinary name. A
  // string of one character is a CHAR, and an empty one stays a STRING.
  const std::pair<const char *, const char *> cases[] = {
      {"10", "UINT=10"},
      {"0FFH 17B 101C", "UINT=255 UINT=15 CHAR=65"},
      {"0ffh", "UINT=0 NAME"},
      {"19B", "Invalid digit '9' in octal number."},
      {"12.5 1.5E3", "FLOAT FLOAT"},
      {"1E3", "Invalid digit 'E' in number."},
      {"1.5H", "Floating point numbers must be base 10."},
      {"1.2.3", "Invalid character '.' in expression."},
      {"'a' \"a\"", "CHAR=97 CHAR=97"},
      {"'ab' \"\"", "STRING=ab STRING="},
      {"'say \"hi\"' \"it's\"", "STRING=say \"hi\" STRING=it's"},
      {"'\\n'", "STRING=\\n"},
      {"'open", "Unterminated string or character constant."},
      {"x <> y # z", "NAME NOTEQUAL NAME '#' NAME"},
      {"a := b", "NAME ASSIGN NAME"},
      {"a : b", "Invalid character ':' in expression."},
      {"DIV MOD AND OR NOT div", "DIV MOD LOGICAL_AND OROR NOT NAME"},
      {"TSIZE(x) SIZE", "SIZE '(' NAME ')' SIZE"},
      {"TRUE FALSE TRUEX", "M2_TRUE M2_FALSE NAME"},
      {"p x if y", "NAME NAME"},
      {"IF", "NAME"},
      {"p^.f", "NAME '^' DOT NAME"},
      {"$1", "INTERNAL_VAR"},
      {"!", "Invalid character '!' in expression."},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
  // With a negative sign the token changes kind as well as value: INT, already negated.
  EXPECT_EQ(tokens("10", -1), "INT=10");
  // Under a minus the largest magnitude is 2 to the 63rd; one more digit wraps and is refused.
  EXPECT_EQ(tokens("9223372036854775808", -1), "INT=-9223372036854775808");
  // This is ten times 2 to the 63rd, or five times 2 to the 64th, so a 64-bit accumulator would
  // end at exactly 0.
  EXPECT_EQ(tokens("92233720368547758080", -1), "Overflow on numeric constant.");
  // Any other literal fits 32 bits, whichever digit takes it past them.
  EXPECT_EQ(tokens("4294967295"), "UINT=4294967295");
  // Comparing a wrapped 32-bit result with the value before the last digit would not catch all of
  // these. 30000000000 wraps to 4230196224, which is larger than 3000000000, whereas 40000000000
  // wraps to 1345294336, which is smaller than 4000000000.
  for (const char *text : {"4294967296", "40000000000", "30000000000"})
    EXPECT_EQ(tokens(text), "Overflow on numeric constant.") << text;
  // The radix applies to digits without a suffix, so 0FF needs no H. A final B still means octal:
  // 12B is 8 + 2 = 10, not the hexadecimal 299.
  input_radix_variable() = 16;
  EXPECT_EQ(tokens("0FF 12B"), "UINT=255 UINT=10");
}

TEST_F(m2_test, OnlyTheOperandOfAMinusIsSigned) {
  // -3 * 4: the minus is complete before the 4 is read; -(3 * 4): both are under it.
  const expression_up first = parse_expression("-3 * 4");
  // Operators stand before their operands, and an integer literal takes four elements: opcode,
  // type, value, opcode. After the two operators at 0 and 1, the literal 3 fills 2 to 5 and the 4
  // fills 6 to 9, so their types are at 3 and 7.
  ASSERT_EQ(first->opcode(0), BINOP_MUL);
  EXPECT_EQ(first->opcode(1), UNOP_NEG);
  EXPECT_EQ(first->elts[3].type->name(), "INTEGER");
  EXPECT_EQ(first->elts[7].type->name(), "CARDINAL");
  const expression_up second = parse_expression("-(3 * 4)");
  EXPECT_EQ(second->opcode(0), UNOP_NEG);
  EXPECT_EQ(second->elts[3].type->name(), "INTEGER");
  EXPECT_EQ(second->elts[7].type->name(), "INTEGER");
  // Nested minus signs leave the sign as it was.
  EXPECT_EQ(parse_expression("-(-3) + 4")->elts[8].type->name(), "CARDINAL");
  // Either grouping would put an equality first, so this shows that a chain of comparisons is
  // accepted, not how it groups.
  EXPECT_EQ(parse_expression("1 = 2 = 3")->opcode(0), BINOP_EQUAL);
  // The size is already a constant in the parsed expression, with its value in the third element.
  EXPECT_EQ(parse_expression("SIZE(INTEGER)")->elts[2].longconst, 4);
  EXPECT_EQ(parse_expression("MIN(CARDINAL)")->opcode(0), UNOP_MIN);
  EXPECT_EQ(parse_expression("VAL(INTEGER, 3)")->opcode(0), BINOP_VAL);
  EXPECT_EQ(parse_expression("'abc'")->opcode(0), OP_M2_STRING);
  EXPECT_EQ(parse_expression("{INTEGER} 1000")->opcode(0), UNOP_MEMVAL);
}

TEST_F(m2_test, CharactersAndStringsWithEscapes) {
  // The last case shows that a code is cut to one byte: 'a' + 256 prints as a plain a. Codes
  // without a letter escape take three octal digits, so 11 is \013.
  const std::tuple<int, int, const char *> characters[] = {
      {'"', '"', "\\\""}, {'\t', '"', "\\t"}, {11, '"', "\\013"}, {'\\', '\'', "\\\\"}, {'a' + 256, '"', "a"}};
  for (const auto &[code, quoter, expected] : characters) {
    m2_emit_char(code, out, quoter);
    EXPECT_EQ(out.release(), expected) << code;
  }
  pager().sevenbit_strings = true;
  // 200 is 3 * 64 + 1 * 8 + 0, hence \310. The setting belongs to the shared pager, so it is
  // switched off again straight after.
  m2_emit_char(200, out, '"');
  EXPECT_EQ(out.release(), "\\310");
  pager().sevenbit_strings = false;

  // The options are a copy, so the smaller print_max does not reach the user's settings.
  const auto string = [&](std::string_view text, unsigned print_max = 200) {
    value_print_options options = get_user_print_options();
    options.print_max = print_max;
    m2_printstr(out, m2.builtin_char, reinterpret_cast<const uint8_t *>(text.data()), unsigned(text.size()), false,
                options);
    return out.release();
  };
  EXPECT_EQ(string(""), "\"\"");
  EXPECT_EQ(string("ab\n"), "\"ab\\n\"");
  EXPECT_EQ(string(std::string(20, 'x')), "'x' <repeats 20 times>");
  // A long run closes the quoted piece before it and opens a new one after it, with commas between
  // the pieces.
  EXPECT_EQ(string("ab" + std::string(11, 'y') + "c"), "\"ab\", 'y' <repeats 11 times>, \"c\"");
  EXPECT_EQ(string("abc", 2), "\"ab\"...");
}

TEST_F(m2_test, SetsPrintTheirMembersAsRuns) {
  type *word = set_over(0, 31);
  // Bit 0 is the most significant bit of the first byte on this big-endian target.
  EXPECT_EQ(printed(*from_words(word, {0x5c000000})), "{1, 3..5}");
  // A plain set joins even two neighbours into a run; the long set below lists 7 and 8 separately.
  EXPECT_EQ(printed(*from_words(word, {0x01800000})), "{7..8}");
  EXPECT_EQ(printed(*from_words(word, {0})), "{}");
  EXPECT_EQ(type_text(word), "SET [0..31]");

  type *wide = long_set();
  ASSERT_TRUE(m2_is_long_set(wide));
  // The second word counts from the low bound of its own field: 0x00800000 has bit 8 set, and 32 +
  // 8 = 40.
  EXPECT_EQ(printed(*from_words(wide, {0xfc000000, 0x00800000})), "{0..5, 40}");
  EXPECT_EQ(printed(*from_words(wide, {0x01800001, 0x80000000})), "{7, 8, 31, 32}");
  EXPECT_EQ(type_text(wide), "SET OF [0..63]");
  int64_t low = 0, high = 0;
  // The bounds span the fields: the low one comes from the first set and the high one from the
  // last.
  ASSERT_TRUE(get_long_set_bounds(wide, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 63);
  // A long set of a character type of no size: that type has no range to compare with.
  type *nothing = arch_type(arch, TYPE_CODE_CHAR, 0, "CHAR");
  type *characters = arch_composite_type(arch, "", TYPE_CODE_STRUCT);
  field all;
  all.type = create_set_type(nullptr, create_range_type(nullptr, nothing, -128, 127));
  set_fields(*characters->main_type, {all});
  EXPECT_EQ(type_text(characters), "SET OF error: long_set failed to find discrete bounds for its subtype");
  // Fields that do not follow on from each other are a record.
  wide->main_type->fields[1].type = set_over(40, 71);
  EXPECT_FALSE(m2_is_long_set(wide));
  try {
    get_long_set_bounds(m2.builtin_int, &low, &high);
    ADD_FAILURE() << "an integer passed as a long set";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "expecting long_set");
  }
}

TEST_F(m2_test, TypesInModula2Notation) {
  type *integers = lookup_array_range_type(m2.builtin_int, 1, 10);
  EXPECT_EQ(type_text(integers), "ARRAY [1..10] OF INTEGER");
  // The array keeps its index range as the type of its first field. Changing that range in place
  // changes the same array type that was printed above.
  integers->fields()[0].type->main_type->bounds()->high_undefined = true;
  EXPECT_EQ(type_text(integers), "ARRAY [] OF INTEGER");

  type *procedure = arch_type(arch, TYPE_CODE_FUNC, 1, "");
  procedure->main_type->target_type = m2.builtin_int;
  field first, second;
  first.type = m2.builtin_int;
  second.type = m2.builtin_char;
  set_fields(*procedure->main_type, {first, second});
  // The two spaces surround the empty name. The void procedure below has neither a result nor,
  // without parameters, any parentheses.
  EXPECT_EQ(type_text(procedure), "PROCEDURE  (INTEGER, CHAR) : INTEGER");
  type *proper = arch_type(arch, TYPE_CODE_FUNC, 1, "step");
  proper->main_type->target_type = get_builtin_type(arch).builtin_void;
  EXPECT_EQ(type_text(proper), "PROCEDURE step");
  EXPECT_EQ(type_text(lookup_pointer_type(m2.builtin_card)), "POINTER TO CARDINAL");

  // An open array is a record known by its field names, and its element type is what the contents
  // field points to. Clearing one of the names, as the end of this test does, is enough to make it
  // an ordinary record again.
  type *open = arch_composite_type(arch, "", TYPE_CODE_STRUCT);
  field contents, high;
  contents.name = "_m2_contents";
  contents.type = lookup_pointer_type(m2.builtin_char);
  high.name = "_m2_high";
  high.type = m2.builtin_card;
  high.loc.bitpos = 32;
  set_fields(*open->main_type, {contents, high});
  EXPECT_TRUE(m2_is_unbounded_array(open));
  EXPECT_EQ(type_text(open), "ARRAY OF CHAR");
  EXPECT_EQ(type_text(open, 0), "");
  open->main_type->fields[1].name = "";
  EXPECT_FALSE(m2_is_unbounded_array(open));
}

} // namespace
} // namespace vesk
