/*
 * Covers expressions from parsing to final value, observed through the bytes that directives emit
 * or the messages they cause. Constants can be folded as they are read, while expressions over
 * symbols defined later wait until those have values. Both ways must cope with wrapping, division
 * by zero and deep nesting, so several tests put the same question to each.
 */
#include "sorna/assembled.h"

namespace {

TEST(Expressions, FoldByRankAndRadix) {
  // Comparisons yield -1 for true, but && and || yield 1. Shifts bind more tightly than addition,
  // so 1<<2+1 is 4 + 1 = 5. In the -f case, infix ! combines the left side with the complement of
  // the right, and !! is exclusive or: 6 and 3 give 5. A folded right shift brings in zeros, and
  // dividing by zero gives back the dividend.
  check_bytes({
      {".byte 1+2*3, 1+2&3, 8-2-1, [1+2]*(3)", "07030509"},
      {".byte 3<5, 3>=5, 2<>2, 1+1==2, ~1, 2&&3, 0||0", "ff0000ff fe0100"},
      {".byte -7/2, -7%2, 6^3, 1<<2+1", "fdff0505"},
      {".byte 1!0xfe&0xff,6!!3,!0,!x,x!=3;x=3", "01050100 00", "", "-f"},
      {".byte 0x1f, 0b101, 017, 0B11, 'A, 0", "1f050f03 4100"},
      {".quad -2>>1, 18446744073709551615", "7fffffff ffffffff ffffffff ffffffff"},
      {".quad (1<<63)/-1, (1<<63)%-1", "80000000 00000000 00000000 00000000"},
      {".byte 5/0", "05", "1: Warning: division by zero\n"},
      {".byte 1<<64", "00", "1: Warning: shift count out of range (64 is not between 0 and 63)\n"},
      {".byte 1+", "01", "1: Warning: missing operand; zero assumed\n"},
      {".byte 1+0f1.5", "01", "1: Warning: right operand is a float; integer 0 assumed\n"},
  });
}

TEST(Expressions, BigNumbersKeepTheirSign) {
  // Underscores separate 32-bit words. A literal of 64 one bits is positive and is extended with
  // zeros, whereas 1-2 has the same low bits but is extended with ones.
  check_bytes({
      {".octa 0x1_2_3_4", "00000001 00000002 00000003 00000004"},
      {".octa 18446744073709551616", "00000000 00000001 00000000 00000000"},
      {".octa -0x10000000000000000", "ffffffff ffffffff 00000000 00000000"},
      {".octa 0xffffffffffffffff", "00000000 00000000 ffffffff ffffffff"},
      {".octa 1-2", "ffffffff ffffffff ffffffff ffffffff"},
      {".octa -1+2", "00000000 00000000 00000000 00000001"},
      {".octa 02000000000000000000000", "00000000 00000001 00000000 00000000"},
      {"x = -2; .sleb128 x, 2*-3, -2*-3, ~5", "7e7a067a"},
      {".quad 0x10000000000000001", "00000000 00000001", "1: Warning: bignum truncated to 8 bytes\n"},
  });
}

TEST(Expressions, WaitForSymbolsThatAreDefinedLater) {
  // A shift that waits for its operand keeps the sign: here -2 >> 1 is -1, unlike the folded case
  // above. Each .set builds on the value before it, so n becomes 3 * 2 + 1 = 7. An undefined
  // symbol is acceptable where it cancels out, as in u*0 and u^u.
  check_bytes({
      {".byte x*2+1, -x, x==y, x<y; x = 3; y = 4", "07fd00ff"},
      {"x = y >> 1; y = -2; .quad x", "ffffffff ffffffff"},
      {"a: .byte (b-a)/2, b>a; .balign 4, 9; b:", "02ff0909"},
      // A symbol that is used again after it has been resolved, or copied before that, keeps its value.
      {"x = a + b; y = x * 2; z = x + 1; .byte x, y, z, 9-x; a = 1; b = 2", "03060406"},
      {".set n, k; .set n, n*2; .set n, n+1; .byte n; k = 3", "07"},
      {"e = b + 1; a: .byte 0, 0; b: .fill 1, 1, e - a", "000003"},
      {".fill 1, 1, u*0 + (u^u) + (u==u)", "ff"},
      // The lowest number divided by -1 wraps to itself, as it does when folded.
      {"z = a / b; w = a % b; .quad z, w; a = 1 << 63; b = -1", "80000000 00000000 00000000 00000000"},
      {"a: .space 8; b: .quad ((a-b)*0x1000000000000000)/((b-a)/-8)", "00000000 00000000 80000000 00000000"},
  });
}

TEST(Expressions, SharedOperandsAreWorkedOutOnce) {
  // Every level names the one below twice, so evaluation without remembering results would take
  // about 2^60 steps. With k = 2, x60 stays 2 and e60 stays 3: the .space gives two bytes of 07,
  // followed by 02 and 03.
  std::string source = ".eqv e0, 1+k\nx0 = k\n";
  for (int i = 1; i <= 60; ++i)
    format_to(source, "x%d = x%d | x%d\n.eqv e%d, e%d | e%d\n", i, i - 1, i - 1, i, i - 1, i - 1);
  check_bytes({{source + ".space x60, 7\nk = 2\n.fill 1, 1, x60\n.byte e60", "07070203"}});
}

TEST(Expressions, NumbersThatDirectivesAskForAreReadAsEverywhereElse) {
  // A leading zero means octal here too: 010 is 8 and adds seven bytes after the first. An
  // alignment of 0 adds nothing.
  check_bytes({
      {".byte 1; .balign 4, 9", "01090909"},
      {".byte 1; .balign 010, 9", "01090909 09090909"},
      {".byte 1; .balign 0x4,9", "01090909"},
      {".byte 1; .balign 2*2, 9", "01090909"},
      {".byte 1; .balign 0, 9; .byte 2", "0102"},
      {"x = 4; .byte 1; .balign x, 9", "01090909"},
  });
  check_refused({
      {".balign 3", "1: Error: alignment not a power of 2\n"},
      {".balign 4f\n4:", "1: Error: bad or irreducible absolute expression\n"},
  });
}

TEST(Expressions, FaultsAreReported) {
  // A fault in an equate is found when its symbol gets its value, so it names the symbol and
  // carries no line; the same division in .word is reported at its line. In 08 the number ends
  // after the octal 0, which leaves the 8 as junk.
  check_refused({
      {".byte (1\n.byte @\n.word 0f1.5\n.byte 08",
       "1: Error: missing ')'\n2: Error: bad expression\n3: Error: floating point number invalid\n"
       "4: Error: junk at end of line, first unrecognized character is `8'\n"},
      {".quad 0x1_0", "1: Error: a bignum with underscores must have exactly 4 words\n"},
      {".word .sizeof.x, .startof. x", "1: Error: syntax error in .startof. or .sizeof.\n"
                                       "1: Error: junk at end of line, first unrecognized character is `x'\n"},
      {".fill 1, u", "1: Error: bad or irreducible absolute expression\n"},
      {"a = b\nb = a", " Error: symbol definition loop encountered at `a'\n"},
      {"x = 8 / z\n.word 8 % z\nz = 0", " Error: division by zero when setting `x'\n2: Error: division by zero\n"},
      {"a: .data\nb: x = a - b", "2: Error: operation combines symbols in different segments\n"
                                 " Error: invalid operands (.text and .data sections) for `-' when setting `x'\n"},
      {"a: .word a*2\n.word ~a", "1: Error: invalid operands (.text and *ABS* sections) for `*'\n"
                                 "2: Error: invalid operand (.text section) for `~'\n"},
  });
}

TEST(Expressions, NestingIsLimited) {
  // Parentheses and prefix operators nest while a line is being read, but this chain nests only
  // when x0 is resolved. Both paths need a bound, and for this test it must lie below 3000 links.
  std::string chain = ".word x0\n";
  for (int i = 0; i < 3000; ++i) format_to(chain, "x%d = x%d + 1\n", i, i + 1);
  check_refused({
      {".word " + std::string(100000, '('), "1: Error: expression is nested too deeply\n"},
      {".word " + std::string(100000, '-'), "1: Error: expression is nested too deeply\n"},
      {chain, " Error: expression is nested too deeply\n"},
  });
}

} // namespace
