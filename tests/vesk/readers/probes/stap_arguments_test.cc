// The argument descriptions of SystemTap probes, read with a made-up architecture that says how its operands are
// written: registers after "%", memory through "(" and ")", numbers after "$".
#include "vesk/readers/probes/stap_arguments.h"

#include "../../arch/arch_fixture.h"
#include "../../languages/c_language_fixture.h"
#include "probe_arch.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/scalar_conversion.h"

#include <cstring>

namespace vesk {
namespace {

/// Numbers only after "$": a bare number is no operand.
const char *const integer_prefixes[] = {"$", nullptr};

veskarch *probe_arch() {
  // Built on first use, after the architecture set-up has run, and kept for the rest of the
  // process, so types taken from it can be compared by pointer across tests.
  static veskarch *arch = [] {
    testing::start_architecture();
    return testing::make_probe_arch(integer_prefixes);
  }();
  return arch;
}

class stap_arguments : public testing::arch_test {
protected:
  // The current language is global; the one in force before is kept here and restored by the
  // destructor.
  stap_arguments() : saved_language_(testing::use_c_language()) {}
  ~stap_arguments() override { current_language() = saved_language_; }

  std::vector<stap_probe_arg> parse(const char *text) {
    std::vector<stap_probe_arg> args;
    // "tick" is the probe name that complaints quote.
    stap_parse_argument_text(text, "tick", probe_arch(), args);
    return args;
  }
  /// The error that reading TEXT raises, or empty.
  std::string error_of(const char *text) {
    std::vector<stap_probe_arg> args;
    const auto caught =
        catch_exception(RETURN_MASK_ERROR, [&] { stap_parse_argument_text(text, "tick", probe_arch(), args); });
    return caught ? caught->message : std::string();
  }
  static int64_t value_of(const stap_probe_arg &arg) {
    int pos = 0;
    // Evaluation starts at element 0 and wants the argument's own type, so the result has the size
    // and sign given before "@".
    value_ref_ptr v = evaluate_subexp_standard(arg.atype, *arg.aexpr, &pos, EVAL_NORMAL);
    return value_as_long(*v);
  }
  static std::vector<exp_opcode> opcodes(const stap_probe_arg &arg) {
    // The opcodes at the start of each element run in prefix order; enough to tell the shape of the tree.
    std::vector<exp_opcode> found;
    for (int pos = 0; pos < arg.aexpr->nelts();) {
      const exp_opcode op = arg.aexpr->opcode(pos);
      found.push_back(op);
      // Elements taken by an opcode that is not listed below. A test using a longer one needs a
      // case here, or the walk lands inside its operands.
      int length = 1;
      switch (op) {
      case OP_LONG: length = 4; break;
      case UNOP_CAST: length = 3; break;
      // The name is stored with a terminator in 16-byte elements, rounded up: "o0" needs (2 + 1 +
      // 15) / 16 = 1, so 5 elements in all.
      case OP_REGISTER: length = 4 + int((arg.aexpr->elts[size_t(pos) + 1].longconst + 1 + 15) / 16); break;
      default: break;
      }
      pos += length;
    }
    return found;
  }

private:
  const language_defn *saved_language_;
};

TEST_F(stap_arguments, SizePrefixesGiveTheTypeAndConstantsEvaluate) {
  // A minus before "@" makes the type signed, one after it negates the value: "-8@-$3" is a signed
  // 64-bit -3.
  const auto args = parse("4@$10 -4@$1==$1 8@$7 -8@-$3");
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0].bitness, STAP_ARG_BITNESS_32BIT_UNSIGNED);
  EXPECT_EQ(args[0].atype, get_builtin_type(probe_arch()).builtin_uint32);
  EXPECT_EQ(value_of(args[0]), 10);
  EXPECT_EQ(args[1].bitness, STAP_ARG_BITNESS_32BIT_SIGNED);
  EXPECT_EQ(value_of(args[1]), 1);
  EXPECT_EQ(args[2].bitness, STAP_ARG_BITNESS_64BIT_UNSIGNED);
  EXPECT_EQ(args[3].bitness, STAP_ARG_BITNESS_64BIT_SIGNED);
  EXPECT_EQ(value_of(args[3]), -3);
}

TEST_F(stap_arguments, OperatorsBindByPrecedenceAndParenthesesGroup) {
  // "$10-$4-$3" must group from the left, giving 3 and not 9. "$1<<$3|$1" is 8 | 1 = 9, and
  // "$6&$3^$1" is 2 ^ 1 = 3. "<>" means not equal. After an operand "%" is the remainder, although
  // it also starts a register. Blanks inside parentheses do not end the argument.
  const struct {
    const char *text;
    int64_t value;
  } cases[] = {
      {"-4@$2*$3+$1", 7},  {"-4@$1+$2*$3", 7}, {"-4@($1+$2)*$3", 9}, {"-4@$10-$4-$3", 3},
      {"-4@$1<<$3|$1", 9}, {"-4@$6&$3^$1", 3}, {"-4@$1<>$2", 1},     {"-4@$2>=$2&&$0||$1", 1},
      {"-4@$17%$5", 2},    {"-4@-$5", -5},     {"-4@~$0", -1},       {"-4@( $2+ $3)", 5},
  };
  for (const auto &c : cases) {
    const auto args = parse(c.text);
    ASSERT_EQ(args.size(), 1u) << c.text;
    EXPECT_EQ(value_of(args[0]), c.value) << c.text;
  }
}

TEST_F(stap_arguments, RegistersAndMemoryOperands) {
  // A signed load from fp - 4: the displacement, negated, added to the register, as a pointer to int32_t.
  auto args = parse("-4@-4(%fp)");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(opcodes(args[0]),
            (std::vector<exp_opcode>{UNOP_CAST, UNOP_IND, UNOP_CAST, BINOP_ADD, UNOP_NEG, OP_LONG, OP_REGISTER}));
  // The register itself, as an unsigned 64-bit value.
  args = parse("8@%o0");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(opcodes(args[0]), (std::vector<exp_opcode>{UNOP_CAST, OP_REGISTER}));
  // The cast takes elements 0 to 2 and the register's opcode 3, so 4 is the element with the
  // name's length, where its text begins.
  EXPECT_EQ(args[0].aexpr->text(4), "o0");
  // Memory at a register without a displacement.
  args = parse("4@(%o0)");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(opcodes(args[0]), (std::vector<exp_opcode>{UNOP_CAST, UNOP_IND, UNOP_CAST, OP_REGISTER}));
}

TEST_F(stap_arguments, BadTextsRaiseTheirErrors) {
  // The 2 in "%o0*2" fails because numbers need "$" here, while a displacement before "(" is
  // written bare and must touch the parenthesis. The last row nests parentheses so deeply that the
  // parser has to give up with an error; null marks that its long message is checked in part.
  const struct {
    const char *text, *message;
  } cases[] = {
      {"8@%o0*2", "Unknown numeric token on expression `%o0*2'."},
      {"4@%g7", "Invalid register name `g7' on expression `%g7'."},
      {"4@(4 (%fp))", "Invalid register displacement syntax on expression `(4 (%fp))'."},
      {"4@-4(%fp", "Missing indirection suffix on expression `-4(%fp'."},
      {"4@~4(%fp)", "Invalid operator `~' for register displacement on expression `~4(%fp)'."},
      {"4@($1", "Missign close-paren on expression `($1'."},
      {"4@#1", "Cannot parse expression `#1'."},
      {"4@$1=$1", "Invalid operator `=' on expression `$1=$1'."},
      {"4@((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
       "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((($1",
       nullptr},
  };
  for (const auto &c : cases) {
    const std::string message = error_of(c.text);
    if (c.message)
      EXPECT_EQ(message, c.message) << c.text;
    else
      EXPECT_NE(message.find("Cannot parse expression"), std::string::npos) << c.text;
  }
}

TEST_F(stap_arguments, AnUnknownSizeEndsTheArgumentsWithAComplaint) {
  const int saved = std::exchange(stop_whining(), 10);
  symfile_complaints().clear(false, false);
  // Size 2 is unknown, and its argument's length cannot be relied on to go further: "4@$2" is
  // dropped too and one argument remains.
  const auto args = parse("4@$1 2@%o0 4@$2");
  // Restored before the assertion, which leaves the test at once when it fails.
  stop_whining() = saved;
  ASSERT_EQ(args.size(), 1u);
  EXPECT_NE(err.release().find("unrecognized bitness `2' for probe `tick'"), std::string::npos);
  // Nothing, or a description that starts with a colon, has no arguments; a size at the very end reads nothing past
  // it.
  EXPECT_TRUE(parse("").empty());
  EXPECT_TRUE(parse(":4@$1").empty());
  // Without "@" the text is used up by the size, so the expression quoted in the error is empty.
  EXPECT_EQ(error_of("4"), "Cannot parse expression `'.");
}

TEST_F(stap_arguments, ErrorsKeepTheArgumentsReadBeforeThem) {
  // The vector lives outside the call, because one local to parse() would be lost when the error
  // is raised. "%nope" is no register, but "4@$1" has been stored by then.
  std::vector<stap_probe_arg> args;
  const auto caught =
      catch_exception(RETURN_MASK_ERROR, [&] { stap_parse_argument_text("4@$1 4@%nope", "tick", probe_arch(), args); });
  ASSERT_TRUE(caught);
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(value_of(args[0]), 1);
}

TEST(stap_operators, OperatorStartsAreRecognised) {
  // A "!" is enough for a start, but "=" needs a second "=". "~" is refused because it never
  // stands between two operands.
  for (const char *yes : {"+", "-", "*", "/", "%", "<<", ">", "&", "|", "^", "!", "=="})
    EXPECT_TRUE(stap_is_operator(yes)) << yes;
  for (const char *no : {"", "=", "=x", "(", "$", "~"}) EXPECT_FALSE(stap_is_operator(no)) << no;
}

} // namespace
} // namespace vesk
