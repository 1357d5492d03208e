/*
 * Checks two layers: scanners that read C text to find braces, loops, jumps and tests, and the
 * listing commands that print, search and describe a source file. The scanner tests are tables of
 * a text, usually a line counted from one, and the expected answer; a failing row prints its text
 * or line. The listing tests use the fixture's main.c of 40 lines, and the order of their steps
 * matters: printing lines moves the position from which a later search starts and sets the file
 * that info source describes.
 */
#include "vesk/symbols/source_listing.h"

#include "source_fixture.h"
#include "vesk/languages/language.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/source_statements.h"

#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

// Adds nothing to its base. It names the suite for the tests that need a program space and files
// on disk; the scanners need neither and use plain TEST.
class source_listing : public testing::source_test {
protected:
};

TEST(closing_brace_line, CountsBracesOutsideCommentsLiteralsAndDirectives) {
  const struct {
    const char *text;
    int line;
    // Empty when no function body opens from that line, when the body never closes, or when the
    // line is past the end of the text.
    std::optional<int> closing;
  } cases[] = {
      {"int f(void)\n{\n  return 1;\n}\n\nint g;\n", 1, 4},
      {"int\nmain (void)\n{\n  return 0;\n}\n", 2, 5},
      {"static int one(int x) { return x; }\nint two;\n", 1, 1},
      {"int f(void)\n{\n  if (a) {\n    b();\n  }\n}\n", 1, 6},
      {"int f(void)\n{\n  /* } */ // }\n  s = \"}\";\n  c = '}';\n}\n", 1, 6},
      {"int f(void)\n{\n#define OPEN { \\\n  {\n}\n", 1, 5},
      {"int f(void)\n{\n  s = \"\\\"}\";\n}\n", 1, 4},
      {"int f(int);\nint g(void) { return 0; }\n", 1, std::nullopt},
      {"int f(void)\n{\n  return 1;\n", 1, std::nullopt},
      {"int f(void) {}\n", 3, std::nullopt},
      // A string continued on the next line counts that line.
      {"int f(void)\n{\n  s = \"a\\\nb\";\n}\n", 1, 5},
      {"int f(void)\n{\n  /* } ", 1, std::nullopt},
      {"int f(void)\n{\n  c = '\\'';\n  /* a\n } */\n}\n", 1, 6},
      // A class's body is no function's, though a return type may name a class.
      {"struct Rect : Shape {\n  int w, h;\n  int area() const { return w * h; }\n};\nint x = 1;\n", 1, std::nullopt},
      {"template <typename T> class Box\n{\n  T v;\n};\n", 1, std::nullopt},
      {"struct obj *next(struct obj *o)\n{\n  return o->next;\n}\n", 1, 4},
      {"Rect(int w, int h) : w(w), h(h) {}\n", 1, 1},
  };
  for (const auto &c : cases) EXPECT_EQ(closing_brace_line(c.text, c.line), c.closing) << c.text;
}

TEST(class_body_opens_at, TellsAClassBodyFromAFunctionsThatNamesAClass) {
  const struct {
    const char *text;
    bool opens;
  } cases[] = {
      {"struct Rect : Shape {\n  int w;\n};\n", true},
      {"template <typename T, unsigned N>\nclass Box\n{\n  T v[N];\n};\n", true},
      {"struct obj *next(struct obj *o)\n{\n  return o->next;\n}\n", false},
      {"template <class T> T get(T *p) { return *p; }\n", false},
      {"struct later;\nint f(void) { return 0; }\n", false},
      {"static struct gs g = {0, 0};\n", false},
  };
  for (const auto &c : cases) EXPECT_EQ(class_body_opens_at(c.text, 1), c.opens) << c.text;
}

TEST(block_opened_on_line, FindsTheBraceThatALinesBlockClosesAt) {
  const struct {
    const char *text;
    int line;
    std::optional<int> closing;
  } cases[] = {
      {"  for (;;) {\n    /* scan */\n    x();\n  }\n", 1, 4},
      {"  for (acc = 0, any = 0;; c = *s++) {\n    if (c) {\n      y();\n    }\n  }\n", 1, 5},
      {"  for (acc = 0, any = 0;; c = *s++) {\n    if (c) {\n      y();\n    }\n  }\n", 2, 4},
      {"  /* { */ x();\n  }\n", 1, std::nullopt},
      {"  while (f((struct s){1}))\n    x();\n", 1, std::nullopt},
      {"  int t;\n  x();\n", 1, std::nullopt},
      {"  do {\n    x();\n  } while (c);\n", 1, 3},
      {"  s = \"{\";\n  }\n", 1, std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(block_opened_on_line(c.text, c.line), c.closing) << c.text;
}

// Judges only the text of the lines from the first to the last, both included. Branches, loops,
// labels, nested blocks and the closing brace make the answer false; a conditional expression does
// not, nor does the "::" in a qualified name.
TEST(runs_straight_through, TellsTheOpeningLinesThatRunOnEveryCall) {
  constexpr const char *timer = "static inline void insert(struct timer *t, unsigned due)\n{\n"
                                "  struct timer **pp = &head; /* while (0) */\n  t->due = due ? due : 1;\n"
                                "  while (*pp && (*pp)->due <= due)\n    pp = &(*pp)->next;\n}\n";
  const struct {
    const char *text;
    // A range that ends before it begins, such as 3 to 2, is never straight.
    int from, to;
    bool straight;
  } cases[] = {
      {timer, 1, 4, true},
      {timer, 1, 5, false},
      {timer, 6, 6, true},
      {timer, 6, 7, false},
      {"int Ring::put(int v)\n{\n  buf[n] = v;\n", 1, 3, true},
      {"int f(int v)\n{\n  if (v) return 1;\n", 1, 3, false},
      {"int f(int v)\n{\nagain:\n  v++;\n", 1, 4, false},
      {"int f(int v)\n{\n  { int w = v; }\n", 1, 3, false},
      {"int f(int v)\n{\n  s = \"return\";\n", 1, 3, true},
      {"int f(int v)\n{\n", 3, 2, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(runs_straight_through(c.text, c.from, c.to), c.straight) << c.text << c.from << "-" << c.to;
}

TEST(line_in_block_of, TellsTheStatementsOfOneBlockFromThoseNestedInIt) {
  constexpr const char *sat = "int sat(int v)\n{\n  if (v > 9) {\n    n++;\n    return 9;\n  } else\n"
                              "    v++;\n  while (v < 0)\n    v += 2; /* } */\n  return v;\n}\n";
  const struct {
    int line;
    bool in_block, braceless, statement, jump;
  } cases[] = {
      {3, true, false, true, false},   {4, false, false, true, false},   {5, false, false, true, true},
      {6, false, false, false, false}, {7, true, true, true, false},     {8, true, false, true, false},
      {9, true, true, true, false},    {11, false, false, false, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(line_in_block_of(sat, c.line, 10), c.in_block) << c.line;
    EXPECT_EQ(braceless_body_on_line(sat, c.line), c.braceless) << c.line;
    EXPECT_EQ(statement_on_line(sat, c.line), c.statement) << c.line;
    EXPECT_EQ(jump_on_line(sat, c.line), c.jump) << c.line;
  }
}

TEST(loop_body_begins_on_line, TellsALoopsBodyFromItsHeadingAndFromOtherStatements) {
  const struct {
    const char *text;
    int line;
    bool body;
  } cases[] = {
      {"  do\n    i += step(a[i]);\n  while (i < n);\n", 2, true},
      {"  do\n    i += step(a[i]);\n  while (i < n);\n", 3, false},
      {"  for (int j = 0; j < n; j++)\n    if (r[j] == v)\n      return j;\n", 2, true},
      {"  for (int j = 0; j < n; j++)\n    if (r[j] == v)\n      return j;\n", 3, false},
      {"  while (f((struct s){1}, (g)(x)))\n    /* one */ x++;\n", 2, true},
      {"  for (;;) {\n    while (is_space(*p))\n      p++;\n", 2, false},
      {"  for (;;) {\n    n++;\n  }\n", 2, true},
      {"  do {\n    x--;\n  } while (x);\n", 2, true},
      {"  for (i = 0; i < n; i++)\n    while (a[i]) a[i]--;\n", 2, false},
      {"  while (*s) s++;\n  t = 0;\n", 2, false},
      {"  if (a)\n    b();\n", 2, false},
      {"  for (;;)\n  {\n    x();\n", 2, false},
      {"  for (;;)\n  {\n    x();\n", 3, true},
      {"  while (c)\n\n    x();\n", 2, false},
      {"  /* for (;;) */\n    x();\n", 2, false},
      {"  s = \"while (c)\";\n    x();\n", 2, false},
      {"#define LOOP for (;;)\n    x();\n", 2, false},
      {"  while (c)\n", 2, false},
      {"  while (count > 0)\n    {\n      --count;\n      if ((*d++ = *s++) == 0)\n\tbreak;\n    }\n", 4, true},
      {"  for (;;) {\n    if (a) {\n      b();\n    }\n    c();\n    while (d) d--;\n  }\n  e();\n", 5, true},
      {"  for (;;) {\n    if (a) {\n      b();\n    }\n    c();\n    while (d) d--;\n  }\n  e();\n", 3, false},
      {"  for (;;) {\n    if (a) {\n      b();\n    }\n    c();\n    while (d) d--;\n  }\n  e();\n", 6, false},
      {"  for (;;) {\n    if (a) {\n      b();\n    }\n    c();\n    while (d) d--;\n  }\n  e();\n", 8, false},
      {"  while (c) {\n    if (a)\n      b();\n    else\n      d();\n  }\n", 4, false},
      {"  {\n    x();\n    y();\n  }\n", 3, false},
      {"  for (i = 0;\n       i < n; i++) {\n    x();\n", 2, false},
  };
  for (const auto &c : cases) EXPECT_EQ(loop_body_begins_on_line(c.text, c.line), c.body) << c.text << c.line;
}

// A goto label, a closing brace and an else may come before the if, but a case label or another
// statement may not. The colon in "y ? a : b" must not be taken for the end of a label.
TEST(if_statement_begins_on_line, FindsAnIfPastLabelsBracesAndElse) {
  const struct {
    const char *text;
    bool is_if;
  } cases[] = {
      {"  if (n < 7) {\n", true},
      {"loop:\tif (n < 7) {\n", true},
      {"  } else if (neg)\n", true},
      {"  else if (c)\n", true},
      {"loop:\tswap_cnt = 0;\n", false},
      {"  while (c) if (d) x();\n", false},
      {"  x = y ? a : b; if (c)\n", false},
      {"  /* if */ x();\n", false},
      {"  case 1: if (c)\n", false},
      {"  s = \"if\";\n", false},
      {"\n  if (c)\n", false},
  };
  for (const auto &c : cases) EXPECT_EQ(if_statement_begins_on_line(c.text, 1), c.is_if) << c.text;
}

// Only the first expression of the heading counts, so "i = 0, round = 0" is no match for round.
// The name must match whole, which rules out rounds, and be followed by a single "=". The for and
// its parenthesis must share a line, though a comment may stand between the parenthesis and the
// name.
TEST(for_heading_assigns, TellsAForThatGivesTheVariableItsFirstValue) {
  const struct {
    const char *text;
    bool assigns;
  } cases[] = {
      {"  for (round = 0; round < 2; round++) {\n", true},
      {"  for ( /* first */ round = 1;;)\n", true},
      {"  for (round == 0;;)\n", false},
      {"  for (rounds = 0;;)\n", false},
      {"  for (i = 0, round = 0;;)\n", false},
      {"  x = 1; for (round = 0;;)\n", false},
      {"  /* for (round = 0;;) */\n", false},
      {"  for\n  (round = 0;;)\n", false},
  };
  for (const auto &c : cases) EXPECT_EQ(for_heading_assigns(c.text, 1, "round"), c.assigns) << c.text;
}

TEST(while_loop_heads_line, TellsALineThatBeginsWithAWhile) {
  const struct {
    const char *text;
    int line;
    bool heads;
  } cases[] = {
      {"  while (rb_get(&r, &c))\n    total += c;\n", 1, true},
      {"  /* drain */ while (n--) *d++ = *s++;\n", 1, true},
      {"  do {\n    x();\n  } while (c);\n", 3, false},
      {"  if (w) while (x) y();\n", 1, false},
      {"  whiles = 0;\n", 1, false},
      {"  /* while (x) */\n  x();\n", 1, false},
      {"  x();\n", 3, false},
      // A do loop's test on a line of its own closes the loop; a while after the do loop heads its own.
      {"  do\n    t++;\n  while (*t && *t != ' ');\n", 3, false},
      {"  do {\n    x();\n  }\n  while (c);\n", 4, false},
      {"  do\n    while (a) x();\n  while (b);\n", 2, true},
      {"  do\n    while (a) x();\n  while (b);\n", 3, false},
      {"  do\n    if (a) x(); else y();\n  while (b);\n", 3, false},
      {"  do do x(); while (a);\n  while (b);\n", 2, false},
      {"  do { x(); } while (a);\n  while (b)\n    y();\n", 2, true},
      {"  do x(); while (a);\n  while (*p++);\n", 2, true},
  };
  for (const auto &c : cases) EXPECT_EQ(while_loop_heads_line(c.text, c.line), c.heads) << c.text;
}

// The return must begin the line and its semicolon must be on it too. Prefixes set the base, so
// 0x10u is 16 and 017 is 15, and both null spellings read as 0. A minus sign is taken only in
// front of a number; names and arithmetic give nothing.
TEST(constant_returned_on_line, ReadsAWholeNumberReturnedAsItIs) {
  const struct {
    const char *text;
    std::optional<int64_t> value;
  } cases[] = {
      {"  return 0;\n", 0},
      {"  return -1; /* none */\n", -1},
      {"  return 0x10u;\n", 16},
      {"  return 017;\n", 15},
      {"  return NULL;\n", 0},
      {"  return nullptr;\n", 0},
      {"  return i;\n", std::nullopt},
      {"  return -x;\n", std::nullopt},
      {"  return 1 + 2;\n", std::nullopt},
      {"  return 1.5;\n", std::nullopt},
      {"  return;\n", std::nullopt},
      {"  if (a) return 0;\n", std::nullopt},
      {"  return 0\n    ;\n", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(constant_returned_on_line(c.text, 1), c.value) << c.text;
}

// A call is a name before a parenthesis, with or without a space between them. The parentheses of
// if and sizeof do not count, nor those that group an expression or dereference a pointer.
TEST(call_written_in, TellsACallFromOtherParentheses) {
  const struct {
    const char *text;
    bool calls;
  } cases[] = {
      {"    neg = 1;\n    (*p)++;\n", false},
      {"    motor_on(1);\n    st = 2;\n", true},
      {"    x = (a + b) * sizeof(int);\n", false},
      {"    if (a) b = 1;\n", false},
      {"    f2 (x);\n", true},
      {"    /* g(x) */ y = \"h(z)\";\n", false},
  };
  for (const auto &c : cases) EXPECT_EQ(call_written_in(c.text, 1, 2), c.calls) << c.text;
}

// Two scanners read the last condition of the same if. With "a && !b" that is !b, which holds when
// b equals zero, so unequal is false; a bare value such as "read_status(dev) & 4" holds when it
// differs from zero, so unequal is true.
TEST(if_test_holds_when_unequal, TellsTheSenseOfAnIfsLastCondition) {
  const struct {
    const char *text;
    // At most one of the two is set in a row, since a test is about equality or about order. Both
    // are empty when the form is not understood or the condition runs on to the next line.
    std::optional<bool> unequal, greater;
  } cases[] = {
      {"  if (e && e->used)\n", true, {}},
      {"  if (p->next != NULL)\n", true, {}},
      {"  if (read_status(dev) & 4)\n", true, {}},
      {"  if (tab[i].op == op)\n", false, {}},
      {"  if (!ready(q))\n", false, {}},
      {"  if (a && !b) {\n", false, {}},
      // An order against a constant on its right: a number, a character or a size.
      {"    if (n > 0)\n", {}, true},
      {"  if (pos + n > sizeof stream)\n", {}, true},
      {"  if (p && p->len >= 8) {\n", {}, true},
      {"  if (c < 'a')\n", {}, false},
      {"  if (v <= -1)\n", {}, false},
      {"  if (count(q) < 4)\n", {}, false},
      // An order of two values, with the constant on the left, or two orders; an `||`, a choice, or a condition
      // grouped in parentheses of its own: neither.
      {"  if (v[i - 1] > v[i])\n", {}, {}},
      {"  if (0 < n)\n", {}, {}},
      {"  if (a < b < 3)\n", {}, {}},
      {"  if (!(n > 0))\n", {}, {}},
      {"  if (a || b)\n", {}, {}},
      {"  if (a ? b : c)\n", {}, {}},
      {"  if ((x == 3))\n", {}, {}},
      {"  if (!(x & 1))\n", {}, {}},
      {"  if (x = next())\n", {}, {}},
      {"  while (x != 0)\n", {}, {}},
      {"  if (a &&\n      b)\n", {}, {}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(if_test_holds_when_unequal(c.text, 1), c.unequal) << c.text;
    EXPECT_EQ(if_test_holds_when_greater(c.text, 1), c.greater) << c.text;
  }
}

// A comment may come before the for, but a for that is wholly inside a comment heads nothing.
TEST(for_loop_heads_line, TellsALineThatBeginsWithAFor) {
  const struct {
    const char *text;
    int line;
    bool heads;
  } cases[] = {
      {"  for (int k = 0; k < n; k++) {\n", 1, true},
      {"  /* each */ for (o = g->pending; o; o = o->next)\n", 1, true},
      // Only a `for` that begins the line: one after another statement, or a name that begins with the word, is not.
      {"  if (a) for (;;) x();\n", 1, false},
      {"  format(x);\n", 1, false},
      {"  /* for (;;) */\n  x();\n", 1, false},
  };
  for (const auto &c : cases) EXPECT_EQ(for_loop_heads_line(c.text, c.line), c.heads) << c.text;
}

TEST(do_loop_test_begins_on_line, TellsTheWhileThatClosesADo) {
  const struct {
    const char *text;
    int line;
    bool closes;
  } cases[] = {
      {"  do\n    t++;\n  while (*t && *t != ' ');\n", 3, true},
      {"  do {\n    x();\n  }\n  while (c);\n", 4, true},
      {"  while (*t == ' ')\n    t++;\n", 1, false},
      {"  do x(); while (a);\n  while (*p++);\n", 2, false},
      {"  do\n    t++;\n  x = 1; /* while */\n", 3, false},
  };
  for (const auto &c : cases) EXPECT_EQ(do_loop_test_begins_on_line(c.text, c.line), c.closes) << c.text;
}

// The keyword may stand anywhere on the line, even after other statements or inside braces, but it
// must be a whole word, so continued does not count. Other lines are not looked at, and a line
// past the end gives false.
TEST(continue_or_goto_on_line, FindsTheKeywordsOutsideCommentsAndLiterals) {
  const struct {
    const char *text;
    int line;
    bool found;
  } cases[] = {
      {"  if (a)\n    continue;\n", 2, true},
      {"  if (*s == ' ') { s++; continue; }\n", 1, true},
      {"  goto again;\n", 1, true},
      {"    }\n", 1, false},
      {"  if (++m == 12) /* continue */\n", 1, false},
      {"  puts(\"goto\");\n", 1, false},
      {"  continued = 1;\n", 1, false},
      {"  x();\n  continue;\n", 1, false},
      {"  x();\n", 3, false},
  };
  for (const auto &c : cases) EXPECT_EQ(continue_or_goto_on_line(c.text, c.line), c.found) << c.text;
}

TEST(function_definition_end, ReachesFromTheDeclarationToTheBodysBrace) {
  // Lines 1-2 a struct, 3 blank, 4-8 a function whose name is on line 5 below its return type, 9 a prototype, 10 an
  // initialiser, 11 a directive with a brace, 12-13 a member function with a qualifier, 14 a comment with a brace.
  const char *text = "struct s {\n  int a; };\n\n__attribute__((unused)) static int\nclamp(int v)\n{\n  return v;\n}\n"
                     "int f(int);\nint t[2] = {1, 2};\n#define B {\nint g() const {\n  return 0; }\n/* { */\n";
  const struct {
    int line;
    std::optional<int> end;
  } cases[] = {{1, {}}, {2, {}}, {3, {}},  {4, {}},  {5, 8},   {6, 8},   {7, 8},
               {8, 8},  {9, {}}, {10, {}}, {11, {}}, {12, 13}, {13, 13}, {14, {}}};
  for (const auto &c : cases) EXPECT_EQ(function_definition_end(text, c.line), c.end) << c.line;
  // A body that does not close, or a comment that does not end, is no definition.
  EXPECT_FALSE(function_definition_end("int f(void)\n{\n  return 1;\n", 2));
  EXPECT_FALSE(function_definition_end("int f(void)\n/* {\n", 2));
}

// The answer is whether the lines may loop, so doubt counts as yes: LIST_WALK has no definition in
// the text, but its capitals suggest a macro. EACH is looked up and found to contain a for. Words
// in the comment and string of mark are ignored.
TEST(loop_written_in, FindsWhatMayLoopInAFunctionsDefinition) {
  // Lines 1 a macro, 2-6 a function without a loop whose comment and string name loop keywords, 7-10 one with a
  // `do`, 11-14 one that calls the macro, 15-17 one that calls a name in capitals, 18-20 one with a label and `goto`.
  const char *text = "#define EACH(x) for (;;) x\nstatic void mark(int *v)\n{\n  /* for each */ if (*v) *v |= 1;\n"
                     "  puts(\"while\");\n}\nint f(int n)\n{\n  do n--; while (n);\n  return n; }\n"
                     "void g(void)\n{\n  EACH(tick());\n}\nvoid h(void)\n{\n  LIST_WALK(p); }\n"
                     "void k(void)\n{ again: if (t()) goto again;\n}\n";
  const struct {
    int line;
    std::pair<int, int> definition;
    bool loops;
  } cases[] = {
      {4, {2, 6}, false}, {8, {7, 10}, true}, {13, {11, 14}, true}, {16, {15, 17}, true}, {19, {18, 20}, true}};
  for (const auto &c : cases) {
    const std::optional<std::pair<int, int>> lines = function_definition_lines(text, c.line);
    // Must stop the test here, since the lines below read the value inside the optional.
    ASSERT_TRUE(lines) << c.line;
    EXPECT_EQ(*lines, c.definition) << c.line;
    EXPECT_EQ(loop_written_in(text, lines->first, lines->second), c.loops) << c.line;
  }
  // The macro's own definition is no loop of the function after it.
  EXPECT_FALSE(loop_written_in(text, 2, 6));
  EXPECT_FALSE(function_definition_lines(text, 1));
}

// The question is whether the line, once reached, always ends in the jump. A return under an if on
// the line above therefore counts, while one after an if or else on its own line does not. Case
// labels and earlier statements are passed over, and a return inside a lambda leaves only the
// lambda.
TEST(unconditional_jump_on_line, FindsAJumpThatRunsWheneverItsLineDoes) {
  const struct {
    const char *text;
    int line;
    // The keyword that was found, or an empty view when the line has no such jump.
    std::string_view jump;
  } cases[] = {
      {"  if (a)\n    return 0;\n", 2, "return"},
      {"    case 0: op_add(arg); break;\n", 1, "break"},
      {"    case 6: return;\n", 1, "return"},
      {"  q->drops++; continue;\n", 1, "continue"},
      {"  if (v > 7) return 7;\n", 1, ""},
      {"  } else return 0;\n", 1, ""},
      {"  while (*s) if (*s++ == ' ') break;\n", 1, ""},
      {"  x = c ? y : z; return x;\n", 1, "return"},
      {"  n = count([](int v) { return v > 0; });\n", 1, ""},
      {"  /* return */ x();\n", 1, ""},
      {"  returned = 1;\n", 1, ""},
      {"  throw bad{};\n", 1, "throw"},
  };
  for (const auto &c : cases) EXPECT_EQ(unconditional_jump_on_line(c.text, c.line), c.jump) << c.text;
}

// True for braces, an else and a bare continue, alone or with a comment. A blank line or one with
// only a comment gives false because it has no code at all, and so does "return;". With "x = 1;
// continue;" the assignment is work.
TEST(does_no_work_on_line, TellsBracesAndBareJumpsFromStatementsAndFromLinesWithoutCode) {
  const struct {
    const char *text;
    bool none;
  } cases[] = {
      {"      } else\n", true},
      {"    }\n", true},
      {"      continue;\n", true},
      {"    default: break;\n", false},
      {"  } else {\n", true},
      {"  sp++;\n", false},
      {"  x = 1; continue;\n", false},
      {"  return;\n", false},
      {"  /* fall through */\n", false},
      {"\n", false},
      {"  else src++;\n", false},
      {"  } /* done */\n", true},
  };
  for (const auto &c : cases) EXPECT_EQ(does_no_work_on_line(c.text, 1), c.none) << c.text;
}

TEST(jump_targets, FindWhereAGotoOrABreakGoesAndTheIfItIsTheBodyOf) {
  const char *ladder = "int f(int u)\n"           // 1
                       "{\n"                      // 2
                       "  if (!a(u))\n"           // 3
                       "    goto out;\n"          // 4
                       "  if (!b(u)) {\n"         // 5
                       "    c(u);\n"              // 6
                       "    goto off; /* x: */\n" // 7
                       "  }\n"                    // 8
                       "  return 0;\n"            // 9
                       "off:\n"                   // 10
                       "  d(0); out: e(0);\n"     // 11
                       "  return -1;\n"           // 12
                       "}\n";                     // 13
  EXPECT_EQ(goto_target_line(ladder, 4, 1, 13), 11);
  EXPECT_EQ(goto_target_line(ladder, 7, 1, 13), 10);
  EXPECT_EQ(goto_target_line(ladder, 3, 1, 13), std::nullopt);
  EXPECT_EQ(goto_target_line(ladder, 4, 1, 10), std::nullopt);
  EXPECT_EQ(if_head_line(ladder, 4), 3);
  EXPECT_EQ(if_head_line(ladder, 7), 5);
  EXPECT_EQ(if_head_line(ladder, 9), std::nullopt);

  const struct {
    const char *text;
    int line;
    std::optional<int> target;
  } breaks[] = {
      {"  while (s & 1) {\n    if (c == 10)\n      break;\n    ready();\n  }\n}\n", 3, 6},
      {"  for (;;) {\n    switch (c) {\n    case 1: break;\n    }\n    n++;\n  }\n  done();\n", 3, 5},
      {"  do {\n    if (x)\n      break;\n  } while (y);\n\n  z();\n", 3, 6},
      {"  while (a) {\n    for (i = 0; i < n; i++)\n      if (b[i])\n        break;\n  }\n", 4, std::nullopt},
      {"  if (a) {\n    break;\n  }\n", 2, std::nullopt},
  };
  for (const auto &c : breaks) EXPECT_EQ(break_target_line(c.text, c.line), c.target) << c.text;
}

TEST(else_after_body, TellsTheElseChainThatAnIfBodyGoesPast) {
  const struct {
    const char *text;
    int line;
    std::optional<std::pair<int, int>> lines;
  } cases[] = {
      // A chain of `else if`s and its last `else`, with the `else` on the brace's line or the next.
      {"  if (e == 3) {\n    on(1);\n    go(1);\n  } else if (e == 6) {\n    off();\n  }\n  n++;\n", 2,
       std::pair(4, 6)},
      {"  if (a) {\n    f();\n  }\n  else {\n    g();\n  }\n", 2, std::pair(4, 6)},
      {"  if (a) {\n    f();\n  } else if (b) {\n    g();\n  } else {\n    h();\n  }\n", 2, std::pair(3, 7)},
      // A line of an `else if`'s body goes past the `else` after it only.
      {"  if (a) {\n    f();\n  } else if (b) {\n    g();\n  } else {\n    h();\n  }\n", 4, std::pair(5, 7)},
      // Bodies without braces.
      {"  if (to_int(a) && to_int(b))\n    set(x, a + b);\n  else\n    set(x, 0);\n  NEXT;\n", 2, std::pair(3, 4)},
      {"  if (a)\n    f();\n  else {\n    g();\n  }\n", 2, std::pair(3, 5)},
      {"  if (a) {\n    f();\n  } else\n    g(1,\n      2);\n", 2, std::pair(3, 5)},
      // No `else`; a loop in the `else`; not an `if`.
      {"  if (a) {\n    f();\n  }\n  g();\n", 2, std::nullopt},
      {"  if (a)\n    f();\n  else\n    while (b) g();\n", 2, std::nullopt},
      {"  while (a) {\n    f();\n  }\n", 2, std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(else_after_body(c.text, c.line), c.lines) << c.text << c.line;
}

// Characters give their code, so a space is 32 and an escaped quote 39. The label must be alone on
// its line apart from a comment, and its value a single literal: a name, a sum and the suffixed
// 10u give nothing, although constant_returned_on_line accepts a suffix.
TEST(case_label_constant, ReadsTheConstantOfALabelOnALineOfItsOwn) {
  const struct {
    const char *text;
    std::optional<long long> constant;
  } cases[] = {
      {"    case ' ':\n", 32},
      {"    case '\\n': /* a new line */\n", 10},
      {"    case '\\'':\n", 39},
      {"  case 0x2a:\n", 42},
      {"  case 017:\n", 15},
      {"  case -3:\n", -3},
      {"  case 0:\n", 0},
      // Not a constant of its own, or not a label alone on the line.
      {"  case OP_ADD:\n", std::nullopt},
      {"  case 'a' + 1:\n", std::nullopt},
      {"  case '+': code[n++] = OP_ADD; break;\n", std::nullopt},
      {"  default:\n", std::nullopt},
      {"  x = ' ';\n", std::nullopt},
      {"  case 10u:\n", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(case_label_constant(c.text, 1), c.constant) << c.text;
}

// The sign is kept apart from the text: "n == -1" gives "1" with true. The left side must be a
// plain name, so a call or a member gives nothing, and a minus sign is accepted before a number
// but not before a name.
TEST(if_test_equals, TellsWhatATestComparesANameWithForEquality) {
  using with = std::optional<std::pair<std::string_view, bool>>;
  const struct {
    const char *text;
    with compared;
  } cases[] = {
      {"    if (e == EV_OBSTACLE) {\n", std::pair("EV_OBSTACLE", false)},
      {"  } else if (c == ' ')\n", std::pair("' '", false)},
      {"  if (n == -1) return;\n", std::pair("1", true)},
      {"  if (a == b) {\n", std::pair("b", false)},
      // Another comparison, more than one, or a value that is no name.
      {"  if (e != 3) {\n", with{}},
      {"  if (e == 3 && ok) {\n", with{}},
      {"  if (f(x) == 3) {\n", with{}},
      {"  if (p->n == 3) {\n", with{}},
      {"  if (e == -x) {\n", with{}},
      {"  while (e == 3) {\n", with{}},
  };
  for (const auto &c : cases) EXPECT_EQ(if_test_equals(c.text, 1), c.compared) << c.text;
}

TEST(loop_body_end, TellsTheBraceThatClosesTheInnermostLoopAroundALine) {
  const char *const compile = "  while (*src) {\n"
                              "    switch (c) {\n"
                              "    default:\n"
                              "      if (d)\n"
                              "        n++;\n"
                              "      else\n"
                              "        src++;\n"
                              "    }\n"
                              "  }\n"
                              "  code[n++] = 0;\n";
  EXPECT_EQ(loop_body_end(compile, 7), 9);
  EXPECT_EQ(loop_body_end(compile, 8), 9);
  EXPECT_EQ(loop_body_end(compile, 10), std::nullopt);
  EXPECT_EQ(loop_body_end("  for (i = 0; i < n; i++)\n  {\n    f(i);\n  }\n", 3), 4);
  // A do block ends on the line of its brace, even though its test shares that line.
  EXPECT_EQ(loop_body_end("  do {\n    f();\n  } while (g());\n", 2), 3);
  // With only an if around the line there is no loop to report.
  EXPECT_EQ(loop_body_end("  if (a) {\n    f();\n  }\n", 2), std::nullopt);
}

TEST(loop_heading_line, TellsTheForOrWhileThatHeadsTheInnermostLoopAroundALine) {
  const char *const dispatch = "  for (;;) {\n"
                               "    int op = code[pc++];\n"
                               "    switch (op) {\n"
                               "    case PUSH:\n"
                               "      stack[sp++] = code[pc++];\n"
                               "      break;\n"
                               "    }\n"
                               "  }\n"
                               "  return 0;\n";
  EXPECT_EQ(loop_heading_line(dispatch, 2), std::pair(1, 8));
  EXPECT_EQ(loop_heading_line(dispatch, 5), std::pair(1, 8));
  EXPECT_EQ(loop_heading_line(dispatch, 9), std::nullopt);
  EXPECT_EQ(loop_heading_line("  while (n)\n  {\n    n--;\n  }\n", 3), std::pair(1, 4));
  // The innermost loop is the one asked about: a `do` heads it with no test of its own there.
  EXPECT_EQ(loop_heading_line("  for (;;) {\n    do {\n      f();\n    } while (g());\n  }\n", 3), std::nullopt);
  EXPECT_EQ(loop_heading_line("  for (;;) {\n    while (g()) {\n      f();\n    }\n  }\n", 3), std::pair(2, 4));
}

// True only when the brace leads to an increment, so "for (;;)" and while fail for want of one.
// The brace must also be alone on its line: with "} n = 0;" the line also holds code that runs
// after the loop.
TEST(closes_loop_body, TellsTheBraceOfAForBodyThatGoesBackToItsIncrement) {
  const struct {
    const char *text;
    int line;
    bool closes;
  } cases[] = {
      {"  for (int t = 0; t < n; t++) {\n    acc += x[t];\n  }\n", 3, true},
      {"  for (i = 0; i < n; i++)\n  {\n    f(i);\n  }\n", 4, true},
      {"  for (;;) {\n    if (g()) break;\n  }\n", 3, false},
      {"  while (limit--) {\n    polls++;\n  }\n", 3, false},
      {"  for (i = 0; i < n; i++) {\n    f(i);\n  } n = 0;\n", 3, false},
      {"  if (a) {\n    f(i);\n  }\n", 3, false},
  };
  for (const auto &c : cases) EXPECT_EQ(closes_loop_body(c.text, c.line), c.closes) << c.text;
}

TEST(closes_body_after_jump, TellsABraceThatNothingRunsOnInto) {
  const struct {
    const char *text;
    int line;
    bool closes;
  } cases[] = {
      {"  if (v < lo) {\n    n++;\n    return lo;\n  }\n  return v;\n", 4, true},
      {"  while (p) {\n    if (*p) break;\n    continue;\n  }\n", 4, true},
      {"  if (!e->used) {\n    e->used = 1;\n  }\n", 3, false},
      // The jump is an `if`'s body: control may go on to the brace.
      {"  for (;;) {\n    if (g())\n      return e;\n  }\n", 4, false},
      {"  if (a) {\n    if (b) {\n      return 1;\n    }\n  }\n", 5, false},
      {"  if (a) {\n    return 1;\n  } else {\n", 3, false},
  };
  for (const auto &c : cases) EXPECT_EQ(closes_body_after_jump(c.text, c.line), c.closes) << c.text;
}

// The call must be the whole value: "tab_get(t, key) + 1" gives nothing, since the variable would
// not hold what the call returned. Calls inside the arguments do not matter, and a declaration
// works like an assignment, giving v without its type or star.
TEST(name_given_call_value, ReadsTheNameAStatementGivesACallsValueTo) {
  const struct {
    const char *text;
    std::optional<std::string_view> name;
  } cases[] = {
      {"  Value *v = tab_get(t, key);\n", "v"},       {"  v = tab_get(t, f(key));\n", "v"},
      {"  v = tab_get(t, key) + 1;\n", std::nullopt}, {"  v = other(t, key);\n", std::nullopt},
      {"  if (tab_get(t, key))\n", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(name_given_call_value(c.text, 1, "tab_get"), c.name) << c.text;
}

// The result is the last line of the if: 2 for a body without braces, 4 for the block that closes
// there, 1 when all is on one line. An if with an else is refused, as is one where v is not the
// first thing tested. A further condition may pass v to a call but not read a member through it.
TEST(if_testing_name_first, FindsTheEndOfAnIfWhoseTestBeginsWithTheName) {
  const struct {
    const char *text;
    std::optional<int> end;
  } cases[] = {
      {"  if (v && to_int(v, &i))\n    return i;\n  return -1;\n", 2},
      {"  if (v) {\n    n++;\n    f(v);\n  }\n  g();\n", 4},
      {"  if (v) n++;\n", 1},
      {"  if (v && v->tt == 3)\n    return v->u.i;\n", std::nullopt},
      {"  if (w && v)\n    return 1;\n", std::nullopt},
      {"  if (v)\n    n++;\n  else\n    m++;\n", std::nullopt},
      {"  if (v) {\n    n++;\n  } else {\n", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(if_testing_name_first(c.text, 1, "v"), c.end) << c.text;
}

// An if that is complete on its line passes, because control reaches the next line whether or not
// the test holds. An unfinished call, a loop, a label, a jump, an open block and a lone brace are
// all refused.
TEST(runs_on_to_next_line, TellsWholePlainStatementsFromHeadsLabelsAndJumps) {
  const struct {
    const char *text;
    bool runs_on;
  } cases[] = {
      {"  k++;\n", true},
      {"  if (to_int(k, &i1)) acc += i1 | 3;\n", true},
      {"  x = c ? y : z;\n", true},
      {"  NEXT;\n", true},
      {"  f(a,\n", false},
      {"  for (i = 0; i < n; i++) s += i;\n", false},
      {"  case 3: n++;\n", false},
      {"out: n++;\n", false},
      {"  n++; return n;\n", false},
      {"  if (a) {\n", false},
      {"  }\n", false},
  };
  for (const auto &c : cases) EXPECT_EQ(runs_on_to_next_line(c.text, 1), c.runs_on) << c.text;
}

// A static variable's initialiser is in place before the function runs, so its line does nothing
// when reached, unlike "int sum = 0;". Declarations without a value, externs and typedefs do
// nothing either. The keyword must be a whole word, so an assignment to statics is work.
TEST(line_does_work, DeclarationsOfStaticStorageOutsideNamesAndTypesSetNothing) {
  const struct {
    const char *text;
    bool works;
  } cases[] = {
      {"  int sum = 0;\n", true},
      {"  f(a);\n", true},
      {"  k++;\n", true},
      {"  static struct dev d = { &ops, 0 };\n", false},
      {"\tstatic const int cmds[2] = { 1, 2 };\n", false},
      {"  extern int g(void);\n", false},
      {"  typedef int (*fn)(int);\n", false},
      {"  statics = 1;\n", true},
      {"  int x;\n", false},
  };
  for (const auto &c : cases) EXPECT_EQ(line_does_work(c.text, 1), c.works) << c.text;
}

// Nothing but a brace and a comment may follow the do. A loop written whole on one line is
// refused, because its body is on that line too.
TEST(line_opens_do_loop, OnlyALineOfTheDoAndItsBraceBeginsTheLoop) {
  const struct {
    const char *text;
    bool opens;
  } cases[] = {
      {"  do {\n", true},
      {"\tdo\n", true},
      {"  do { // each bit\n", true},
      {"  do { x++; } while (x);\n", false},
      {"  done = 1;\n", false},
      {"  } while (++i < 8);\n", false},
  };
  for (const auto &c : cases) EXPECT_EQ(line_opens_do_loop(c.text, 1), c.opens) << c.text;
}

// A newline ends a line and does not start another: "a\nb\nc" has three lines with or without a
// final one. An empty file still counts as one line.
TEST_F(source_listing, LineOffsetsCountTheLastLineWithOrWithoutANewline) {
  const struct {
    const char *text;
    int lines;
  } cases[] = {{"a\nb\nc\n", 3}, {"a\nb\nc", 3}, {"", 1}, {"\n", 1}, {"\n\n", 2}};
  for (const auto &c : cases) {
    const std::string path = dir_.write("count.c", c.text);
    // A new symtab for each row, so that no line count found for the previous text is reused.
    symtab s;
    s.filename = "count.c";
    const int fd = ::open(path.c_str(), O_RDONLY);
    find_source_lines(s, fd);
    ::close(fd);
    EXPECT_EQ(cached_source(s).nlines, c.lines) << c.text;
  }
}

TEST_F(source_listing, LinesBeyondTheFirstPieceReadKeepTheirOffsets) {
  dir_.write("src/main.c", std::string(65535, 'a') + "\nb\nc");
  print_source_lines(unit_, 2, 4, 0);
  EXPECT_EQ(out.release(), "2\tb\n3\tc");
  EXPECT_EQ(cached_source(*unit_).line_charpos, (std::vector<int64_t>{0, 65536, 65538}));
}

TEST_F(source_listing, ForgettingWhatWasFoundOfTheSourcesReadsTheFileAgain) {
  // Nothing is read until the first listing, which fills in the line count and full name.
  EXPECT_EQ(unit_->source, nullptr);
  print_source_lines(unit_, 2, 3, 0);
  EXPECT_EQ(out.release(), "2\tline 2\n");
  EXPECT_EQ(cached_source(*unit_).nlines, 40);
  EXPECT_EQ(cached_source(*unit_).fullname, dir_ / "src/main.c");
  dir_.write("src/main.c", "one\ntwo\n");
  // Without this the line offsets of the 40-line text would be applied to the new, shorter file.
  forget_cached_source_info();
  EXPECT_EQ(cached_source(*unit_).nlines, 0);
  EXPECT_TRUE(cached_source(*unit_).fullname.empty());
  print_source_lines(unit_, 2, 3, 0);
  EXPECT_EQ(out.release(), "2\ttwo\n");
  EXPECT_EQ(cached_source(*unit_).nlines, 2);
  err.release();
}

TEST_F(source_listing, ControlCharactersAreShownAndCarriageReturnsBeforeNewlinesDropped) {
  dir_.write("src/main.c", "tab\there\r\nlone\rcr\n\x01x\x7f\n");
  print_source_lines(unit_, 1, 4, 0);
  EXPECT_EQ(out.release(), "1\ttab\there\n2\tlone^Mcr\n3\t^Ax^?\n");
  print_source_lines(unit_, 2, 3, PRINT_SOURCE_LINES_FILENAME);
  EXPECT_EQ(out.release(), "main.c:2\tlone^Mcr\n");
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { print_source_lines(unit_, 9, 10, 0); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Line number 9 out of range; main.c has 3 lines.");
}

TEST_F(source_listing, AFileThatCannotBeOpenedIsReportedOnce) {
  std::filesystem::remove(dir_ / "src/main.c");
  print_source_lines(unit_, 42, 43, 0);
  EXPECT_EQ(err.release(), "42\tmain.c: No such file or directory.\n");
  print_source_lines(unit_, 42, 43, 0);
  EXPECT_EQ(err.release(), "");
  EXPECT_EQ(out.release(), "42\tin main.c\n");
}

TEST_F(source_listing, SearchesStartBesideTheLastLineListed) {
  print_source_lines(unit_, 1, 11, 0);

  out.rewind();
  EXPECT_EQ(run("forward-search needle"), "22\tline 22 needle\n");
  EXPECT_EQ(last_value(), 22);
  // The match's line less half of listsize is current.
  EXPECT_EQ(get_current_source_symtab_and_line().line, 17);
  EXPECT_EQ(run("search nowhere"), "Expression not found\n");
  print_source_lines(unit_, 30, 31, 0);
  EXPECT_EQ(run("reverse-search ^line 2$"), "2\tline 2\n");
  print_source_lines(unit_, 1, 2, 0);
  EXPECT_EQ(run("reverse-search line"), "Expression not found");
  EXPECT_EQ(run("search \\("), "Unmatched ( or \\(");
}

TEST_F(source_listing, InfoLineAndInfoSourceDescribeTheFile) {
  EXPECT_EQ(run("info source"), "No current source file.\n");
  EXPECT_EQ(run("info line main.c:11"), "Line 11 of \"main.c\" starts at address 0x1008 <main+8> and ends at "
                                        "0x1010 <main+16>.\n");
  // The command leaves the line's start address in $_ for later expressions.
  EXPECT_EQ(last_value(), 0x1008);
  EXPECT_EQ(run("info line main.c:12"), "Line 12 of \"main.c\" is at address 0x1010 <main+16> but contains no code.\n");
  EXPECT_EQ(run("info line main.c:99"), "Line number 99 is out of range for \"main.c\".\n");
  // Listing a line makes main.c the current file; the first info source above had none to
  // describe.
  print_source_lines(unit_, 1, 2, 0);
  EXPECT_EQ(run("info source"),
            ::format("Current source file is main.c\nCompilation directory is %s\nLocated in "
                     "%s\nContains 40 lines.\nSource language is %s.\nCompiled with unknown "
                     "debugging format.\nDoes not include preprocessor macro info.\n",
                     dir_ / "src", dir_ / "src/main.c", language_def(language_c) ? "c" : "unknown"));
}

TEST_F(source_listing, TheDefaultFileIsMainsWithItsBodyInView) {
  set_default_source_symtab_and_line();
  const symtab_and_line cursal = get_current_source_symtab_and_line();
  EXPECT_EQ(cursal.symtab, unit_);
  EXPECT_EQ(cursal.line, 1);
  execute_command("set filename-display basename", 0);
  EXPECT_EQ(symtab_to_filename_for_display(*unit_), "main.c");
  execute_command("set filename-display absolute", 0);
  EXPECT_EQ(symtab_to_filename_for_display(*unit_), dir_ / "src/main.c");
  // Puts the setting back to relative, because it is global and would change the file names other
  // tests expect.
  execute_command("set filename-display relative", 0);
}

TEST_F(source_listing, AFreedObjectFileTakesTheCurrentPositionWithIt) {
  // Makes the unit current first, so that the null afterwards is the result of forgetting the
  // object file's position.
  select_source_symtab(unit_);
  forget_source_position_in(*record_);
  EXPECT_EQ(get_current_source_symtab_and_line().symtab, nullptr);
}

} // namespace
} // namespace vesk
