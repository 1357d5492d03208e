#include "sorna/assembled.h"

namespace {

TEST(sparc_directives, allocate_storage) {
  // The value of a common symbol is its alignment.
  check_symbols({
      {".common buf, 64, 8", "buf *COM* 8 global object size=40"},
      {".common buf, 64, \"bss\"", "buf *COM* 40 global object size=40"},
      {".common buf, 64, 8; .common buf, 32, 8", "buf *COM* 8 global object size=40",
       "1: Warning: Length of .comm \"buf\" is already 64. Not changed to 32.\n"},
      {".local a, buf; .common a, 1, 1; .common buf, 64, 8", "a .bss 0 object size=1; buf .bss 8 object size=40"},
      {".reserve a, 3, \"bss\"; .reserve buf, 16, \".bss\", 4", "a .bss 0 size=3; buf .bss 4 size=10"},
  });
}

TEST(sparc_directives, old_segments_are_parts_of_the_data) {
  check_bytes({{".seg \"bss\"\n.byte 3\n.seg \"data1\"\n.byte 2\n.seg \"data\"\n.byte 1", "010203"}}, ".data");
}

/// Odd bytes are zeros and the rest no-operations; from V9 up a branch skips a run longer than two words. The end of
/// the section is padded to its alignment.
TEST(sparc_directives, pad_code_with_instructions) {
  check_bytes({
      {".byte 1; .align 16; .byte 2; .align 8",
       "01000000 01000000 01000000 01000000 02000000 01000000 01000000 01000000"},
      {".byte 1; .align 16; .byte 2; .align 8",
       "01000000 30680003 01000000 01000000 02000000 01000000 01000000 01000000", "", "-Av9"},
      {"nop; .align 16; nop; .align 16, 0", "01000000 30680003 01000000 01000000 01000000 00000000 00000000 00000000",
       "", "-Av9"},
  });
}

TEST(sparc_directives, report_their_faults) {
  check_messages({
      {".common buf 4", "1: Error: Expected comma after symbol-name\n"},
      {".common buf, 4", "1: Error: Expected comma after common length\n"},
      {"buf: .common buf, 4, 4", "1: Error: Ignoring attempt to re-define symbol\n"},
      {".common buf, 4, \"text\"", "1: Error: bad .common segment \"text\"\n"},
      {".reserve buf, 16, \"bss\", 3", "1: Error: alignment not a power of 2\n"},
      {".reserve buf, 16, \"data\"", "1: Error: bad .reserve segment -- expected BSS segment\n"},
      {".seg \"code\"",
       "1: Error: Unknown segment type\n1: Error: junk at end of line, first unrecognized character is `\"'\n"},
      {".register %g2, #scratch; .register %g7, name; .proc 020; .optim \"-O\"", ""},
      {".register %g5, #scratch", "1: Error: register syntax is .register %g[2367],{#scratch|symbolname|#ignore}\n"},
  });
}

} // namespace
