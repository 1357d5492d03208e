#include "vesk/mi/command_table.h"
#include "vesk/mi/parse.h"
#include "vesk/support/errors.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

void ignore(std::string_view, const mi_arguments &) {}

/// The commands the parser is tried on, entered once for the whole test program.
void enter_test_commands() {
  static const bool entered = [] {
    mi_add_command("test-argv", ignore);
    mi_add_cli_command("test-cli", "echo", true);
    return true;
  }();
  (void)entered;
}

struct parsed {
  std::string token, error;
  std::unique_ptr<mi_parse> parse;
  errors code = VESK_NO_ERROR;
};

parsed parse(std::string_view line) {
  enter_test_commands();
  parsed result;
  if (auto caught =
          catch_exception(RETURN_MASK_ALL, [&] { result.parse = std::make_unique<mi_parse>(line, result.token); })) {
    result.error = caught->message;
    result.code = caught->error;
  }
  return result;
}

TEST(MiParse, TheTokenTheCommandAndItsGlobalOptions) {
  const parsed p = parse("  12-test-argv --thread 3 --frame 0 a b");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.token, "12");
  EXPECT_EQ(p.parse->op, MI_COMMAND);
  EXPECT_EQ(p.parse->command, "test-argv");
  EXPECT_EQ(p.parse->thread, 3);
  EXPECT_EQ(p.parse->frame, 0);
  EXPECT_EQ(p.parse->thread_group, -1);
  EXPECT_EQ(p.parse->argv, (mi_arguments{"a", "b"}));

  const parsed all = parse("-test-argv --all");
  ASSERT_EQ(all.error, "");
  EXPECT_TRUE(all.parse->all);
  EXPECT_TRUE(all.parse->argv.empty());
  const parsed group = parse("-test-argv --all --thread-group i2 x");
  ASSERT_EQ(group.error, "");
  EXPECT_TRUE(group.parse->all);
  EXPECT_EQ(group.parse->thread_group, 2);
}

TEST(MiParse, ALineWithoutADashIsForTheConsole) {
  const parsed p = parse("7 print 1");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.token, "7");
  EXPECT_EQ(p.parse->op, CLI_COMMAND);
  EXPECT_EQ(p.parse->command, "print 1");
}

TEST(MiParse, ARowThatForwardsKeepsTheRestOfTheLine) {
  const parsed p = parse("-test-cli --thread 1   \"a b\" c");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.parse->args, "\"a b\" c");
  EXPECT_TRUE(p.parse->argv.empty());
}

TEST(MiParse, QuotedArguments) {
  struct {
    const char *line;
    mi_arguments argv;
  } cases[] = {
      {R"(-test-argv "a\"b")", {"a\"b"}},
      {R"(-test-argv "\101\\" "")", {"A\\", ""}},
      {R"(-test-argv "tab\there" plain)", {"tab\there", "plain"}},
  };
  for (const auto &c : cases) {
    const parsed p = parse(c.line);
    ASSERT_EQ(p.error, "") << c.line;
    EXPECT_EQ(p.parse->argv, c.argv) << c.line;
  }
}

TEST(MiParse, Refusals) {
  struct {
    const char *line, *error;
  } cases[] = {
      {"-foo", "Undefined MI command: foo"},
      {"-test-argv --thread-group 2", "Invalid thread group id"},
      {"-test-argv --thread 1x", "Invalid value for the '--thread' option"},
      {"-test-argv --thread 1 --thread 2", "Duplicate '--thread' option"},
      {"-test-argv --frame 99999999999", "Invalid value for the '--frame' option"},
      {"-test-argv --language klingon", "Invalid --language argument: klingon"},
      {"-test-argv --language auto", "Invalid --language argument: auto"},
      {R"(-test-argv "ab"c)", R"(Problem parsing arguments: test-argv "ab"c)"},
      {R"(-test-argv "unterminated)", R"(Problem parsing arguments: test-argv "unterminated)"},
      {R"(-test-argv "\0")", R"(Problem parsing arguments: test-argv "\0")"},
      {R"(-test-argv "\400")", R"(Problem parsing arguments: test-argv "\400")"},
      {"-test-argv \"\\", "Problem parsing arguments: test-argv \"\\"},
      {"-test-argv \"\\\xe9\"", "Problem parsing arguments: test-argv \"\\\xe9\""},
  };
  for (const auto &c : cases) {
    const parsed p = parse(c.line);
    EXPECT_EQ(p.error, c.error) << c.line;
  }
  EXPECT_EQ(parse("3-foo").code, UNDEFINED_COMMAND_ERROR);
  EXPECT_EQ(parse("3-foo").token, "3");
}

TEST(MiGetopt, OptionsValuesAndTheirEnd) {
  enum { START, FROM };
  static constexpr mi_opt opts[] = {{"-start", START, false}, {"from", FROM, true}};
  const mi_arguments argv{"--start", "-from", "5", "--", "-5"};
  int oind = 0;
  const char *oarg = nullptr;
  EXPECT_EQ(mi_getopt("-cmd", argv, opts, oind, oarg), START);
  EXPECT_EQ(oarg, nullptr);
  EXPECT_EQ(mi_getopt("-cmd", argv, opts, oind, oarg), FROM);
  EXPECT_STREQ(oarg, "5");
  EXPECT_EQ(mi_getopt("-cmd", argv, opts, oind, oarg), -1);
  EXPECT_EQ(oind, 4);

  auto failure = [&](const mi_arguments &args) {
    int at = 0;
    const char *value = nullptr;
    auto caught = catch_exception(RETURN_MASK_ALL, [&] { (void)mi_getopt("-cmd", args, opts, at, value); });
    return caught ? caught->message : std::string();
  };
  EXPECT_EQ(failure({"-from"}), "-cmd: Option -from requires an argument");
  EXPECT_EQ(failure({"-x"}), "-cmd: Unknown option ``x''");
  int at = 0;
  EXPECT_EQ(mi_getopt_allow_unknown("-cmd", {"-x"}, opts, at, oarg), -1);
  EXPECT_EQ(at, 0);
  EXPECT_TRUE(mi_valid_noargs("-cmd", {"plain"}));
}

TEST(MiParse, PrintValuesAndEscapes) {
  EXPECT_EQ(mi_parse_print_values("0"), PRINT_NO_VALUES);
  EXPECT_EQ(mi_parse_print_values("--all-values"), PRINT_ALL_VALUES);
  EXPECT_EQ(mi_parse_print_values("2"), PRINT_SIMPLE_VALUES);
  auto caught = catch_exception(RETURN_MASK_ALL, [] { (void)mi_parse_print_values("3"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Unknown value for PRINT_VALUES: must be: 0 or \"--no-values\", 1 or \"--all-values\", "
                             "2 or \"--simple-values\"");
  const char *text = "\n";
  EXPECT_EQ(mi_parse_escape(text), -2);
  text = "";
  EXPECT_EQ(mi_parse_escape(text), 0);
  text = "1017";
  EXPECT_EQ(mi_parse_escape(text), 'A');
  EXPECT_STREQ(text, "7");
}

} // namespace
} // namespace vesk
