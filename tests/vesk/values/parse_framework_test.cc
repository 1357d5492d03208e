// The parse framework's marks for completion are only made while completing, and only once; a type stack holds the
// data its pieces need; the generated parsers' trace goes to the error stream; a kept parser reads a fresh context for
// each parse, and a parse within a parse gets its own; the lexers' operator test stops at the text's end.
#include "../support/console_fixture.h"
#include "../support/internal_errors.h"

#include "vesk/support/errors.h"
#include "vesk/values/parse.h"
#include "vesk/values/test_types.h"
#include "vesk/values/type_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace vesk {
namespace {

class parse_marks : public testing::console_test {
protected:
  ~parse_marks() override { pstate() = parser_state{}; }
};

TEST_F(parse_marks, MarksOutsideCompletionOrMadeTwiceAreInternalErrors) {
  pstate() = parser_state{};
  const std::string struct_mark = testing::internal_error_of([] { mark_struct_expression(); });
  EXPECT_NE(struct_mark.find("mark_struct_expression: Assertion `parse_completion && expout_tag_completion_type == "
                             "TYPE_CODE_UNDEF' failed."),
            std::string::npos)
      << struct_mark;
  pstate().parse_completion = true;
  pstate().expout_last_struct = 3;
  const std::string tag_mark = testing::internal_error_of([] { mark_completion_tag(TYPE_CODE_STRUCT, "s"); });
  EXPECT_NE(tag_mark.find("mark_completion_tag: Assertion `parse_completion && expout_tag_completion_type == "
                          "TYPE_CODE_UNDEF && expout_completion_name == NULL && expout_last_struct == -1' failed."),
            std::string::npos)
      << tag_mark;
  pstate().expout_last_struct = -1;
  const std::string kind = testing::internal_error_of([] { mark_completion_tag(TYPE_CODE_INT, "s"); });
  EXPECT_NE(kind.find("Assertion `tag == TYPE_CODE_UNION || tag == TYPE_CODE_STRUCT || tag == TYPE_CODE_CLASS || tag "
                      "== TYPE_CODE_ENUM' failed."),
            std::string::npos)
      << kind;
  mark_completion_tag(TYPE_CODE_ENUM, "e");
  EXPECT_EQ(pstate().expout_completion_name, "e");
}

TEST_F(parse_marks, ATypeStackWithoutItsDataIsAnInternalError) {
  pstate() = parser_state{};
  test_types types;
  push_type(tp_function_with_arguments);
  EXPECT_NE(testing::internal_error_of([&] {
              follow_types(types.int_type);
            }).find("pop_typelist: Assertion `type_stack.depth' failed."),
            std::string::npos);
  pstate() = parser_state{};
  push_type(tp_type_stack);
  EXPECT_NE(testing::internal_error_of([&] {
              follow_types(types.int_type);
            }).find("pop_type_stack: Assertion `type_stack.depth' failed."),
            std::string::npos);
  pstate() = parser_state{};
  EXPECT_NE(testing::internal_error_of([] { insert_type(tp_array); })
                .find("insert_type: Assertion `tp == tp_pointer || tp == tp_reference || tp == tp_const || tp == "
                      "tp_volatile' failed."),
            std::string::npos);
}

TEST_F(parse_marks, TheParsersTraceGoesToTheErrorStream) {
  parser_fprintf(stderr, "Starting parse\n");
  parser_fprintf(stdout, "Entering state 0\n");
  EXPECT_EQ(err.string(), "Starting parse\n Unknown FILE used.\nEntering state 0\n");
  EXPECT_EQ(out.string(), "");
}

struct counting_context {
  explicit counting_context(parser_state &state) : ps(state) {}
  parser_state &ps;
  int tokens = 0;
};

struct counting_parser {
  explicit counting_parser(counting_context &context) : context(context) {}
  counting_context &context;
};

/// One parse: what the context held when it began, and the parser and context it was given.
struct parse_seen {
  int tokens_at_start;
  const counting_parser *parser;
  const counting_context *context;
};

parse_seen parse_once(const std::function<void()> &inside = {}) {
  parse_seen seen{};
  run_kept_parser<counting_parser, counting_context>(pstate(), [&](counting_context &context, counting_parser &parser) {
    seen = {context.tokens, &parser, &context};
    EXPECT_EQ(&parser.context, &context);
    context.tokens += 5;
    if (inside) inside();
    return 0;
  });
  return seen;
}

TEST(kept_parser, EachParseReadsAFreshContextWithTheSameParser) {
  const parse_seen first = parse_once();
  const parse_seen second = parse_once();
  EXPECT_EQ(second.tokens_at_start, 0);
  EXPECT_EQ(second.parser, first.parser);
  EXPECT_EQ(second.context, first.context);

  // A parse that fails leaves the parser free for the next.
  EXPECT_THROW(parse_once([] { error("Junk after end of expression."); }), vesk_exception);
  const parse_seen after_error = parse_once();
  EXPECT_EQ(after_error.parser, first.parser);
  EXPECT_EQ(after_error.tokens_at_start, 0);
}

TEST(kept_parser, AParseWithinAParseGetsItsOwnParserAndContext) {
  parse_seen inner{};
  const parse_seen outer = parse_once([&] { inner = parse_once(); });
  EXPECT_NE(inner.parser, outer.parser);
  EXPECT_NE(inner.context, outer.context);
  EXPECT_EQ(inner.tokens_at_start, 0);
  EXPECT_EQ(parse_once().parser, outer.parser);
}

TEST(lexer_operators, ATextBeginsWithAWordOnlyWhenAllItsCharactersAreThere) {
  const struct {
    const char *text;
    std::string_view word;
    bool begins;
  } cases[] = {
      {">>= 1", ">>=", true}, {">>", ">>=", false}, {">", ">>", false},  {"", "->", false},
      {"-", "->", false},     {"a", "", true},      {"<=", "<<", false}, {".and.x", ".and.", true},
  };
  for (const auto &c : cases) EXPECT_EQ(text_begins_with(c.text, c.word), c.begins) << c.text << " / " << c.word;

  // The tables are searched in turn, each in its order: a longer operator first, then the first row that fits.
  struct row {
    std::string_view text;
  };
  constexpr row three[] = {{">>="}, {"<<="}}, two[] = {{">>"}, {">="}, {">"}};
  EXPECT_EQ(find_leading_row(">>= 2", three, two), &three[0]);
  EXPECT_EQ(find_leading_row(">> 2", three, two), &two[0]);
  EXPECT_EQ(find_leading_row(">=", three, two), &two[1]);
  EXPECT_EQ(find_leading_row("<", three, two), nullptr);
  for (const char c : std::string_view("_+-*/%|&^<>=!:.@~#$?[](){},;'\\\"`")) EXPECT_TRUE(is_ascii_punctuation(c)) << c;
  for (const char c : std::string_view("azAZ09 \t\n\x7f\x80\xff")) EXPECT_FALSE(is_ascii_punctuation(c)) << int(c);
}

} // namespace
} // namespace vesk
