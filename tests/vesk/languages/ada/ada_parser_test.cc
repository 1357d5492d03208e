// The Ada scanner and grammar: each text is parsed and its elements listed in the postfix order the grammar writes
// them, or its error is compared. The names used are the C language's primitive types, so no program is needed.
#include "vesk/arch/arch_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/languages/c_language_fixture.h"

#include "vesk/languages/ada/ada_lexer.h"
#include "vesk/languages/ada/ada_parser.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/parse.h"

#include "libquarn/format.h"

#include <string>

namespace vesk {
namespace {

std::string type_text(const struct type *t) {
  // An unnamed pointer is spelled from its target, so the type made by int'access reads "int *"; a
  // pointer type with a name of its own keeps that name.
  if (t->name().empty() && t->code() == TYPE_CODE_PTR) return type_text(t->target()) + " *";
  return std::string(t->name());
}

/// The elements of a postfix expression, one word for each operator block: literals by value, types and names by
/// name, counts in parentheses.
std::string render(const expression &e) {
  std::string out;
  // The loop doesn't advance by itself: each case adds the length of its own block. A wrong length
  // would make the next turn take an operand for an opcode.
  for (int i = 0; i < e.nelts();) {
    const exp_opcode op = e.opcode(i);
    const std::string name = op_name_standard(op);
    if (!out.empty()) out += ' ';
    switch (op) {
    case OP_LONG:
      // The value is the third element of a block of four; the literal's type comes before it.
      out += format("%d", e.elts[size_t(i) + 2].longconst);
      i += 4;
      break;
    case OP_DOUBLE:
      out += format("%g", double(e.elts[size_t(i) + 2].doubleconst));
      i += 4;
      break;
    case OP_VAR_VALUE:
      out += std::string(e.elts[size_t(i) + 2].symbol->ginfo.name);
      i += 4;
      break;
    case OP_TYPE:
    case UNOP_CAST:
    case UNOP_QUAL:
    case UNOP_MEMVAL:
    case UNOP_IN_RANGE:
      // The block holds the type, not the operand. An operand has already been written, so
      // int'(65) reads "65 UNOP_QUAL<int>".
      out += name + "<" + type_text(e.elts[size_t(i) + 1].type) + ">";
      i += 3;
      break;
    case OP_FUNCALL:
    case BINOP_IN_BOUNDS:
    case OP_AGGREGATE:
    case OP_CHOICES:
    case OP_POSITIONAL:
      // The number is a count of arguments, components or choices, but for OP_POSITIONAL it is the
      // component's index from 0, and for BINOP_IN_BOUNDS the dimension.
      out += name + format("(%d)", e.elts[size_t(i) + 1].longconst);
      i += 3;
      break;
    case OP_STRING:
    case OP_NAME:
    case STRUCTOP_STRUCT: {
      const int64_t length = e.elts[size_t(i) + 1].longconst;
      out += name + "\"" + std::string(e.text(i + 1)) + "\"";
      // The text is packed into as many elements as its bytes need, with one byte more than its
      // length, so the size of the block depends on the string.
      i += 4 + bytes_to_exp_elem(length + 1);
      break;
    }
    // Any other opcode is taken as a block of a single element.
    default: out += name; i += 1;
    }
  }
  return out;
}

// The helpers drive the parser through the shared parser state and turn what it writes into text,
// so a table row can state a whole expression as one string.
class AdaParser : public testing::arch_test {
protected:
  AdaParser() { saved_ = testing::use_c_language(); }
  ~AdaParser() override { current_language() = saved_; }

  /// Parses `text`; the elements, and where the expression ended.
  static std::pair<std::string, std::string> parsed_with_rest(const std::string &text, bool comma = false) {
    // An earlier parse, perhaps one that ended in an exception, may have left this state changed,
    // so the fields are set again before each parse.
    parser_state &ps = pstate();
    // The scanner walks the caller's string itself, so that string must stay alive until the
    // remainder has been copied below.
    ps.lexptr = text.c_str();
    ps.prev_lexptr = nullptr;
    ps.paren_depth = 0;
    ps.comma_terminates = comma;
    ps.expression_context_block = nullptr;
    ps.innermost_block = nullptr;
    initialize_expout(10, current_language(), nullptr);
    ada_parse(ps);
    const std::string rest = ps.lexptr;
    // Moving the expression out leaves the shared state without it, and the local owner frees it
    // after rendering.
    const expression_up exp = std::move(ps.expout);
    return {render(*exp), rest};
  }
  static std::string parsed(const std::string &text) { return parsed_with_rest(text).first; }

  static std::string failure(const std::string &text) {
    try {
      parsed(text);
    } catch (const vesk_exception &e) {
      return e.message;
    }
    // A text that parses after all gives this string, which then shows up as a mismatch with the
    // expected message.
    return "no error";
  }

  /// An integer literal's value and type.
  static std::pair<int64_t, std::string> literal(const std::string &text) {
    parser_state &ps = pstate();
    ps.lexptr = text.c_str();
    ps.paren_depth = 0;
    initialize_expout(10, current_language(), nullptr);
    ada_parse(ps);
    const expression_up exp = std::move(ps.expout);
    // A fatal assertion can't be used in a function that returns a value, so this check records
    // the failure and carries on.
    EXPECT_EQ(exp->opcode(0), OP_LONG) << text;
    return {exp->elts[2].longconst, std::string(exp->elts[1].type->name())};
  }

  const language_defn *saved_ = nullptr;
};

TEST_F(AdaParser, NumeralsWithBasesAndExponents) {
  // The exponent of a based literal is a power of its base: 16#ff#e2 is 255 * 256 = 65280, and
  // 2#1010#E2 is 10 * 4 = 40. The last rows check that a huge exponent on zero stays zero and that
  // a long run of leading zeros isn't mistaken for a number out of range.
  const std::pair<const char *, int64_t> cases[] = {
      {"1_000", 1000},
      {"16#FF#", 255},
      {"16#ff#e2", 65280},
      {"1e5", 100000},
      {"2#1010#E2", 40},
      {"0x1F", 31},
      {"8#17#", 15},
      {"1E+2", 100},
      {"0e99999999", 0},
      {"2#1_0#", 2},
      {"00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000042",
       42},
  };
  for (const auto &[text, value] : cases) EXPECT_EQ(literal(text).first, value) << text;
}

TEST_F(AdaParser, IntegerLiteralTypesFollowTheTargetWidths) {
  // The values lie on both sides of two limits. 2147483647 is the largest signed 32-bit value; one
  // more no longer fits int but does fit unsigned long, up to 4294967295, and the next value needs
  // long long.
  EXPECT_EQ(literal("2147483647").second, "int");
  EXPECT_EQ(literal("2147483648").second, "unsigned long");
  EXPECT_EQ(literal("4294967295").second, "unsigned long");
  EXPECT_EQ(literal("4294967296").second, "long long");
}

TEST_F(AdaParser, ScannerErrors) {
  // Bases 2 and 16 are accepted elsewhere in these tests, while 1 and 17 are refused. In
  // 16#FFFFFFFFFFFFFFFF#e1 the digits alone fill 64 bits, so it is the multiplication by 16 that
  // overflows. A syntax error quotes what follows the token that couldn't be accepted: for "(1 2)
  // + 3" that token is the 2.
  const std::pair<const char *, const char *> cases[] = {
      {"2#1012#", "Invalid digit `2' in based literal"},
      {"8#19#", "Invalid digit `9' in based literal"},
      {"17#1#", "Invalid base: 17."},
      {"1#1#", "Invalid base: 1."},
      {"99999999999999999999", "Integer literal out of range"},
      {"16#FFFFFFFFFFFFFFFF#e1", "Integer literal out of range"},
      {"16#F.8#", "Based real literals not implemented yet."},
      {"\"abc", "ill-formed or non-terminated string literal"},
      {"1 ? 2", "Invalid character '?' in expression."},
      {"int'acc", "ambiguous attribute name: `acc'"},
      {"int'foo", "unrecognized attribute: `foo'"},
      {"1 +", "Error in expression, near `'."},
      {"(1 2) + 3", "Error in expression, near `) + 3'."},
      {"new int", "NEW not implemented."},
  };
  for (const auto &[text, message] : cases) EXPECT_EQ(failure(text), message) << text;
}

TEST_F(AdaParser, CharacterAndStringLiterals) {
  EXPECT_EQ(parsed("'a'"), "97");
  // The bracket form gives a character by its hexadecimal code, so 41 is 65, the letter A.
  EXPECT_EQ(parsed("'[\"41\"]'"), "65");
  // With no quoted code after it, an opening bracket is an ordinary character.
  EXPECT_EQ(parsed("'['"), "91");
  EXPECT_EQ(parsed("'''"), "39");
  EXPECT_EQ(parsed("\"abc\""), "OP_STRING\"abc\"");
  EXPECT_EQ(parsed("\"x[\"41\"]y\""), "OP_STRING\"xAy\"");
  // Inside the brackets a doubled quote stands for one double quote, so the string holds q and a
  // quote mark.
  EXPECT_EQ(parsed("\"q[\"\"\"]\""), "OP_STRING\"q\"\"");
  // Two double quotes are no escape: they end one string and start another.
  EXPECT_EQ(failure("\"a\"\"b\""), "Error in expression, near `'.");
}

TEST_F(AdaParser, OperatorsGroupAsInAda) {
  // The expected order shows the grouping: in -2**2 the power comes before the negation, in
  // 2**3**2 the right-hand power comes first, and in 1 @ 2 + 3 the sum is formed before the
  // repetition. "not in" has no opcode of its own; it is a range test followed by a logical not.
  const std::pair<const char *, const char *> cases[] = {
      {"-2**2", "2 2 BINOP_EXP UNOP_NEG"},
      {"2**3**2", "2 3 2 BINOP_EXP BINOP_EXP"},
      {"1 @ 2 + 3", "1 2 3 BINOP_ADD BINOP_REPEAT"},
      {"-1*2", "1 2 BINOP_MUL UNOP_NEG"},
      {"7 mod 3 rem 2", "7 3 BINOP_MOD 2 BINOP_REM"},
      {"1 & 2", "1 2 BINOP_CONCAT"},
      {"abs 1 - 2", "1 UNOP_ABS 2 BINOP_SUB"},
      {"not 1 = 2", "1 UNOP_LOGICAL_NOT 2 BINOP_EQUAL"},
      {"1 /= 2", "1 2 BINOP_NOTEQUAL"},
      {"1 and then 0", "1 0 BINOP_LOGICAL_AND"},
      {"1 or else 0 or else 1", "1 0 BINOP_LOGICAL_OR 1 BINOP_LOGICAL_OR"},
      {"1 and 2 and 3", "1 2 BINOP_BITWISE_AND 3 BINOP_BITWISE_AND"},
      {"1 xor 0", "1 0 BINOP_BITWISE_XOR"},
      {"(1 and 2) or 3", "1 2 BINOP_BITWISE_AND 3 BINOP_BITWISE_IOR"},
      {"5 in 1 .. 10", "5 1 10 TERNOP_IN_RANGE"},
      {"5 not in 1 .. 10", "5 1 10 TERNOP_IN_RANGE UNOP_LOGICAL_NOT"},
      {"5 in int", "5 UNOP_IN_RANGE<int>"},
      {"1; 2", "1 2 BINOP_COMMA"},
      {"true", "1"},
      {"null", "0"},
      {"1.5", "1.5"},
      {"1.5e+3", "1500"},
  };
  for (const auto &[text, elements] : cases) EXPECT_EQ(parsed(text), elements) << text;
  // Different logical operators can't be mixed without parentheses; the same operands are accepted
  // above as (1 and 2) or 3.
  EXPECT_EQ(failure("1 and 2 or 3"), "Error in expression, near `3'.");
  // Relations don't chain, so the second equals sign is the error.
  EXPECT_EQ(failure("1 = 2 = 3"), "Error in expression, near `3'.");
  // After "in" a range or a type is required, and 6 is neither.
  EXPECT_EQ(failure("5 in 6"), "Error in expression, near `'.");
}

TEST_F(AdaParser, AttributesConversionsAndQualifications) {
  // A tick can begin an attribute, a qualification or a character literal, and the token before it
  // decides which. An attribute may be shortened, as in 'len, and its dimension is 1 when none is
  // given. 'max with nothing before the tick gets the type void in place of a prefix.
  const std::pair<const char *, const char *> cases[] = {
      {"int'(65)", "65 UNOP_QUAL<int>"},
      {"int (3.5)", "3.5 UNOP_CAST<int>"},
      {"int'size", "OP_TYPE<int> OP_ATR_SIZE"},
      {"int' Size", "OP_TYPE<int> OP_ATR_SIZE"},
      {"int'len", "OP_TYPE<int> 1 OP_ATR_LENGTH"},
      {"int'first(2)", "OP_TYPE<int> 2 OP_ATR_FIRST"},
      {"int'last", "OP_TYPE<int> 1 OP_ATR_LAST"},
      {"int'min (1, 2)", "OP_TYPE<int> 1 2 OP_ATR_MIN"},
      {"'max (1, 2)", "OP_TYPE<void> 1 2 OP_ATR_MAX"},
      {"int'pos (3)", "OP_TYPE<int> 3 OP_ATR_POS"},
      {"int'val (3)", "OP_TYPE<int> 3 OP_ATR_VAL"},
      {"int'modulus", "OP_TYPE<int> OP_ATR_MODULUS"},
      {"{int} 16", "16 UNOP_MEMVAL<int>"},
      {"int'access", "OP_TYPE<int *>"},
      {"5 in 4'range(2)", "5 4 BINOP_IN_BOUNDS(2)"},
      // After an attribute a tick begins a character literal again.
      {"int'size = 'a'", "OP_TYPE<int> OP_ATR_SIZE 97 BINOP_EQUAL"},
      {"int'pos (int'first) + 'b'", "OP_TYPE<int> OP_TYPE<int> 1 OP_ATR_FIRST OP_ATR_POS 98 BINOP_ADD"},
      {"int'('c')", "99 UNOP_QUAL<int>"},
  };
  for (const auto &[text, elements] : cases) EXPECT_EQ(parsed(text), elements) << text;
  // A conversion takes exactly one operand, although the parentheses look like a call's argument
  // list.
  EXPECT_EQ(failure("int (1, 2)"), "Invalid conversion");
  EXPECT_EQ(failure("int (1 .. 2)"), "Cannot slice a type");
  EXPECT_EQ(failure("{1} 2"), "Error in expression, near `} 2'.");
}

TEST_F(AdaParser, AggregatesCountTheirComponents) {
  // The aggregate counts associations, not values: (1 | 3 => 5) has two choices in OP_CHOICES(2)
  // but is one component of OP_AGGREGATE(1). Positional components carry their index, starting at
  // 0.
  const std::pair<const char *, const char *> cases[] = {
      {"(1, 2, others => 0)", "1 OP_POSITIONAL(0) 2 OP_POSITIONAL(1) 0 OP_OTHERS OP_AGGREGATE(3)"},
      {"(1 | 3 => 5)", "1 3 5 OP_CHOICES(2) OP_AGGREGATE(1)"},
      // A range choice is written alone: the value follows the choices.
      {"(1 .. 3 => 0)", "1 3 OP_DISCRETE_RANGE 0 OP_CHOICES(1) OP_AGGREGATE(1)"},
      {"(1 .. 2 | 4 => 7, others => 8)", "1 2 OP_DISCRETE_RANGE 4 7 OP_CHOICES(2) 8 OP_OTHERS OP_AGGREGATE(2)"},
      {"(1, 2)", "1 OP_POSITIONAL(0) 2 OP_POSITIONAL(1) OP_AGGREGATE(2)"},
  };
  for (const auto &[text, elements] : cases) EXPECT_EQ(parsed(text), elements) << text;
}

TEST_F(AdaParser, ExpressionsEndInsideLongerCommands) {
  // The words if, task and thread end the expression and are left unread for the command that
  // follows, while a comment is consumed to its end. A closing parenthesis that was never opened
  // also ends it. A comma ends it only when the flag is set and only outside parentheses, so the
  // one inside int'min (1, 2) still separates arguments.
  const std::tuple<const char *, bool, const char *, const char *> cases[] = {
      {"1 if 2 > 0", false, "1", "if 2 > 0"},
      {"1 task 2", false, "1", "task 2"},
      {"1 thread 2", false, "1", "thread 2"},
      {"1 -- a comment", false, "1", ""},
      {"1) + 2", false, "1", ") + 2"},
      {"1, 2", true, "1", ", 2"},
      {"int'min (1, 2), 3", true, "OP_TYPE<int> 1 2 OP_ATR_MIN", ", 3"},
  };
  for (const auto &[text, comma, elements, rest] : cases) {
    const auto [written, left] = parsed_with_rest(text, comma);
    EXPECT_EQ(written, elements) << text;
    EXPECT_EQ(left, rest) << text;
  }
}

TEST_F(AdaParser, NamesAreCanonicalised) {
  EXPECT_EQ(process_id("Pkg . Obj", false), "pkg.obj");
  EXPECT_EQ(process_id("<MixedCase>", false), "MixedCase");
  // The leading quote is kept and the closing one dropped, so the result still shows that the name
  // was quoted.
  EXPECT_EQ(process_id("'Foo'", false), "'Foo");
  EXPECT_EQ(process_id("Pkg.\"+\"", false), "pkg.\"+\"");
  // With true as the second argument the capitals survive, though the name has no quotes or
  // brackets.
  EXPECT_EQ(process_id("Pkg__X___XR", true), "Pkg__X___XR");
  // This message depends on no program being loaded. The name qualified with standard is reported
  // as undefined instead.
  EXPECT_EQ(failure("Nosuch"), "No symbol table is loaded.  Use the \"file\" command.");
  EXPECT_EQ(failure("standard.nosuch"), "No definition of \"standard.nosuch\" found.");
}

} // namespace
} // namespace vesk
