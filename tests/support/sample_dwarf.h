// DWARF written by hand, as assembly source, for the readers that find lines and functions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

/// The unit of /proj/a.c covers 0x10 to 0x50 and lists that in ".debug_ranges". Its function `outer` (0x10 to 0x40)
/// has `middle` inlined at line 11 (0x18 to 0x30), and that has `inner` inlined at line 21 of inc/b.h (0x20 to 0x28).
/// The lines are 10 from 0x14, 20 from 0x18, 30 of inc/b.h from 0x20, and 12 from 0x30 to 0x40.
inline constexpr std::string_view sample_dwarf = R"(
  .text
  .skip 0x10
  .type _Z5outerv, #function
_Z5outerv: .skip 0x70
  .section .debug_abbrev
  .byte 1, 0x11, 1,  0x03, 0x08,  0x1b, 0x0e,  0x10, 0x06,  0x55, 0x06,  0, 0
  .byte 2, 0x2e, 1,  0x6e, 0x08,  0x03, 0x08,  0x3a, 0x0b,  0x3b, 0x0b,  0x11, 0x01,  0x12, 0x06,  0, 0
  .byte 3, 0x1d, 1,  0x31, 0x13,  0x58, 0x0b,  0x59, 0x0b,  0x11, 0x01,  0x12, 0x01,  0, 0
  .byte 9, 0x2e, 0,  0x03, 0x16,  0, 0
  .byte 4, 0x2e, 0,  0x47, 0x13,  0, 0
  .byte 0
  .section .debug_str
  .asciz "/proj"
  .section .debug_ranges
  .uaword -1, 0x10,  0, 0x40,  0, 0
  .section .debug_info
.Lunit: .uaword .Lend - .Lversion
.Lversion: .uahalf 4; .uaword 0; .byte 4 ! unit header
  .byte 1; .asciz "a.c"; .uaword 0, 0, 0 ! unit entry
.Lmiddle: .byte 9, 0x08; .asciz "middle"
.Ldeclared: .byte 9, 0x08; .asciz "inner"
.Linner: .byte 4; .uaword .Ldeclared - .Lunit
  .byte 2; .asciz "_Z5outerv", "outer"; .byte 1, 9; .uaword 0x10, 0x30
  .byte 3; .uaword .Lmiddle - .Lunit; .byte 1, 11; .uaword 0x18, 0x30
  .byte 3; .uaword .Linner - .Lunit; .byte 2, 21; .uaword 0x20, 0x28
  .byte 0, 0, 0, 0
.Lend:
  .section .debug_line
  .uaword .Llines_end - .Llines
.Llines: .uahalf 4; .uaword .Lprogram - .Lheader
.Lheader: .byte 4, 1, 1, -5, 14, 13
  .byte 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1
  .asciz "inc", ""
  .asciz "a.c"; .byte 0, 0, 0
  .asciz "b.h"; .byte 1, 0, 0
  .byte 0
.Lprogram:
  .byte 0, 5, 2; .uaword 0x14
  .byte 3, 8, 1,  19         ! 9, replaced by 10 at the same address
  .byte 3, 10, 32            ! 20
  .byte 4, 2, 3, 10, 0, 2, 4, 7, 46 ! 30, with discriminator 7
  .byte 4, 1, 3, 0x6e, 74    ! 12
  .byte 2, 4,  0, 1, 1       ! last
.Llines_end:
)";

/// The sample with one piece of its text replaced.
inline std::string sample_dwarf_with(std::string_view old_text, std::string_view new_text) {
  std::string text(sample_dwarf);
  const size_t place = text.find(old_text);
  EXPECT_NE(place, text.npos) << old_text;
  return text.replace(place, old_text.size(), new_text);
}
