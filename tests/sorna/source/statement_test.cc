#include "sorna/assembled.h"

namespace {

TEST(Statements, AreSplitIntoLabelsAssignmentsDirectivesAndInstructions) {
  check_bytes({
      {"a: b:; c: .byte c - a; .BYTE 2; NOP", "00020100 0000"},
      {"x = 3; y=4; z == x; x = 5; .byte y, z", "0405"},
      {".ascii \"a;b\"; .byte 1", "613b6201"},
      {".byte 1\n.end\n.byte 2", "01"},
      {".extern \"a;b\"\n.debug\n.byte 1", "01"},
      {"1: .byte 1f-1b, 0\n1: .byte 1b-1f\n1: 0: .byte 0f-0b\n0:", "0200ff01"},
      {"1$: .byte 2$-1$\n2$: a: .byte 0\n1$: .byte 1$-a", "010001"},
      {".byte 1\n.byte 2,3,4\nx: .short x-.text\n.byte 5\n.short 6", "01020304 00040500 0006", "", "-M"},
  });
}

TEST(Statements, EachFaultIsReportedAtItsLineAndReadingGoesOn) {
  check_refused({
      {".FOO 1\n12 + 3\n.byte 1 2\n\x7f\n.globl 5",
       "1: Error: unknown pseudo-op: `.foo'\n"
       "2: Error: junk at end of line, first unrecognized character is `1'\n"
       "3: Error: junk at end of line, first unrecognized character is `2'\n"
       "4: Error: junk at end of line, first unrecognized character valued 0x7f\n"
       "5: Error: expected symbol name\n"},
      {"/* 1\n2 */\n.ascii \"3\n4\"\n.err",
       "3: Warning: unterminated string; newline inserted\n5: Error: .err encountered\n"},
      {"1$:\n1$:", "2: Fatal error: label \"1$\" redefined\n"},
      {".word 1b\n.word 2f", "1: Error: backward ref to unknown label \"1:\"\n"
                             " Error: local label `\"2\" (instance number 1 of a fb label)' is not defined\n"},
      {".error\n.warning \"w\"\n.error 5\n.fail 499\n.fail 500\n.endfunc\n.func f\n.func g\n.abort\n.err",
       "1: Error: .error directive invoked in source file\n2: Warning: w\n3: Error: .error argument must be a string\n"
       "4: Error: .fail 499 encountered\n5: Warning: .fail 500 encountered\n6: Error: missing .func\n"
       "8: Error: .endfunc missing for previous .func\n9: Fatal error: .abort detected.  Abandoning ship.\n"},
  });
}

TEST(Statements, LineMarkersMoveThePositionThatMessagesName) {
  check_refused({
      {"\n# 10 \"a.S\"\n\n.err\n# 3 \"b.h\" 1 2 9\n.err\n.appline 20\n.err\n# 0 \"\" 2\n.err",
       "a.S: Assembler messages:\na.S:11: Error: .err encountered\n"
       "a.S:12: Warning: incompatible flag 2 in line directive\na.S:12: Warning: unsupported flag 9 in line directive\n"
       "b.h:3: Error: .err encountered\nb.h:20: Error: .err encountered\n10: Error: .err encountered\n"},
      {".file \"a.c\"\n.err", "2: Error: .err encountered\n"},
  });
}

TEST(Statements, UnscrubbedTextIsScrubbedBetweenAppMarkersAndKeepsItsLineNumbers) {
  check_bytes({{"#NO_APP\n.byte 1\n#APP\n.byte  'a , 3 ! c\n.warning\n#NO_APP\n.warning\n.byte 4", "01610304",
                "5: Warning: .warning directive invoked in source file\n"
                "7: Warning: .warning directive invoked in source file\n"}});
}

TEST(Statements, LongLinesAndTextThatGrowsWhenScrubbedAreReadWhole) {
  std::string source = ".byte 'z";
  for (int i = 1; i < 40000; ++i) source += ",'z";
  const assembled result(source + "\n.byte 1\n.warning \"here\"");
  EXPECT_EQ(result.messages, "3: Warning: here\n");
  EXPECT_EQ(result.section(".text")->size, 40001u);
}

} // namespace
