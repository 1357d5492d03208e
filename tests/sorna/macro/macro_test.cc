/*
 * Expands macros and repetitions and checks the text that they produce or the faults that they
 * report. Most bodies write their arguments with .ascii, so the output bytes read as the
 * substituted text. Where the order or number of messages matters, the expected text is the whole
 * list.
 */
#include "sorna/assembled.h"

namespace {

/// The sources write their results with `.ascii`.
void check_text(std::initializer_list<source_case> cases) {
  check_cases(cases, [](const assembled &result) { return as_text(result.bytes()); });
}

TEST(macro, binds_arguments) {
  // The default of b applies only if the argument is missing.
  const std::string pair = ".macro pair a, b=one\n.ascii \"<\\a|\\b>\"\n.endm\n";
  // Macro names ignore case, and keyword arguments may come in any order. The sequence \() ends a
  // parameter name and vanishes, so \a\()x gives 1x. A name that is no parameter stays as written,
  // like &b, and \@ counts expansions from 0.
  check_text({
      {pair + "pair 5; PAIR 5 6; pair ,7; pair b=2, a=3", "<5|one><5|6><|7><3|2>"},
      {pair + "pair \"x, y\", (1 2)", "<x, y|(1 2)>"},
      {".macro m first:req, rest:vararg\n.ascii \"\\rest\"\n.endm\nm 1, 2, 3", "2,3"},
      {".macro m a\n.ascii \"\\a\\()x &a&y \\a'z &b \\@\"\n.endm\nm 1; m 2", "1x 1y 1z &b 02x 2y 2z &b 1"},
      {"named: .macro (a)\n.ascii \"\\a\"\n.endm\nnamed 4", "4"},
      {".macro .dotted\n.ascii \"d\"\n.endm\n.dotted", "d"},
  });
}

TEST(macro, nests_and_ends_early) {
  // The argument is passed on as text, so down receives 3, 3-1, 3-1-1 and so on until .ifeq finds
  // zero. Leaving through .exitm inside the .if must not count as an unterminated conditional.
  check_text({
      {".macro down n\n.ifeq \\n\n.exitm\n.endif\n.ascii \"x\"\ndown \\n-1\n.endm\ndown 3\n.ascii \".\"", "xxx."},
      {".macro outer name\n.macro \\name\n.ascii \"in\"\n.endm\n.endm\nouter inner\ninner", "in"},
      {".macro m\n.ascii \"1\"\n.endm\nm\n.purgem M\n.macro m\n.ascii \"2\"\n.endm\nm", "12"},
  });
}

TEST(macro, has_two_more_syntaxes) {
  // Under .altmacro a bare parameter name is replaced even inside a string, % passes a computed
  // value, and the outer angle brackets are removed. Under -M, \0 is the suffix after the dot, ==b
  // tells whether b was given, and \3 reaches an argument that has no name.
  check_text({
      {".altmacro\n.macro m a, b\n.ascii \"a-b\"\n.endm\nm %1+2, <x,<y>>", "3-x,<y>"},
      {".macro m\nLOCAL here\nhere: .ascii \"here \"\n.endm\nm; m", ".LL0001 .LL0002 ", "", "--alternate"},
      {".macro m a, b\n.ascii \"\\0 \\1 a ==b \\3 NARG\"\n.endm\nm.w x,,z comment", "w x x 0 z 2", "", "-M"},
  });
}

TEST(repetition, copies_its_body) {
  // A count of zero or less gives no copy, but .irp without values gives one with an empty value.
  // An .irpc skips blanks unless its text is quoted.
  check_text({
      {".rept 3\n.ascii \"a\"\n.endr\n.rept 0\n.ascii \"b\"\n.endr\n.rep -1\n.ascii \"c\"\n.endr", "aaa"},
      {".irp v, 1, 22 \"3 4\"\n.rept 2\n.ascii \"\\v\"\n.endr\n.endr", "1122223 43 4"},
      {".irp v\n.ascii \"[\\v]\"\n.endr", "[]"},
      {".irpc c, ab c\n.ascii \"\\c,\"\n.endr", "a,b,c,"},
      {".irpc c, \"a b\"; .ascii \"[\\c]\"; .endr", "[a][ ][b]"},
      // Under -f only the copies are scrubbed, which makes each character constant longer; none of them is lost.
      {".rept 2\n.byte 'z,'z,'z,'z,'z,'z\n.endr\n.ascii \"!\"", "zzzzzzzzzzzz!", "", "-f"},
  });
}

TEST(macro, a_label_before_the_closing_directive_ends_the_body) {
  // The label belongs to the body, so the branch goes two words ahead to the macro's own 1. If it
  // were lost, the branch would reach the outer label and its last digit would be 3.
  check_bytes({
      {".macro m\nba 1f\nnop\n1: .endm\nm\nnop\n1:", "10800002 01000000 01000000"},
      {".rept 2; ba 1f; 1: .endr", "10800001 10800001"},
  });
}

TEST(macro, an_argument_that_cannot_be_read_leaves_the_body_out) {
  const std::string sum = ".macro sum a=2, b=1\n.error \"expanded\"\n.endm\n";
  // The .error in the body shows whether it was expanded. The last case proves that it is, once
  // the arguments are valid.
  check_messages({
      {sum + "sum z=1", "4: Error: Parameter named `z' does not exist for macro `sum'\n"},
      {sum + "sum a=1, 2", "4: Error: can't mix positional and keyword arguments\n"},
      {sum + "sum b=5", "4: Error: expanded\n"},
  });
}

TEST(macro, faults) {
  const std::string one = ".macro one a:req\n.endm\n";
  check_messages({
      {one + "one 1, 2", "3: Error: too many positional arguments\n"},
      {one + "one", "3: Error: Missing value for required parameter `a' of macro `one'\n"},
      {one + "one a=1, 2", "3: Error: can't mix positional and keyword arguments\n"},
      {one + "one 1, b=2", "3: Error: Parameter named `b' does not exist for macro `one'\n"},
      {one + "one 1, a=2", "3: Warning: Value for parameter `a' of macro `one' was already specified\n"},
      {one + ".macro ONE\n.endm", "3: Error: Macro `one' was already defined\n"},
      {".macro\n.endm", "1: Error: Missing macro name\n"},
      {".macro m a, a\n.endm", "1: Error: A parameter named `a' already exists for macro `m'\n"},
      {".macro m a:vararg, b\n.endm", "1: Error: Bad parameter list for macro `m'\n"},
      {".macro m\nnop", "1: Error: unexpected end of file in macro `m' definition\n"},
      {".macro m\n\n\n.endm\nm\nfrob", "6: Error: Unknown opcode: `frob'\n"},
      {".macro m\nm\n.endm\nm", "4: Fatal error: macros nested too deeply\n"},
      {".rept 2\nnop", "2: Error: REPT without ENDR\n"},
      {".rept 1<<40\nnop\n.endr", "3: Fatal error: string buffer overflow\n"},
      {".irp\n.endr", "1: Error: missing model parameter\n"},
      {".endr", "1: Warning: .endr encountered without preceding .rept, .irp, or .irpc\n"},
      {".exitm", "1: Warning: ignoring macro exit outside a macro definition.\n"},
  });
}

} // namespace
