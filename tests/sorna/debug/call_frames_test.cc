// The bytes are worked out from the DWARF standard and the layout of exception frames.
#include "sorna/assembled.h"

namespace {

// Twenty bytes: a length of 16, which leaves out the length word itself, then an entry with code
// factor 4, data factor -4 (7c), return column 15 and the starting rule CFA = register 14 + 0.
// Advances and offsets in the tests below are divided by these factors.
constexpr std::string_view usual_cie = "00000010 00000000 017a5200 047c0f01 1b0c0e00";

/// The instructions of a function's own entry, without the padding.
std::string instructions_of(std::string_view body) {
  // The nop puts one four-byte advance, 41, in front of what `body` gives.
  const assembled result(format(".cfi_startproc; nop; %s; .cfi_endproc", body));
  // The common entry takes 20 bytes, the function's own header 17 (four words and the length byte
  // of an empty augmentation), and the advance over the nop 1.
  constexpr size_t start = 20 + 17 + 1;
  // A zero at the end counts as padding, so a case must not end in an operand byte of zero.
  std::string bytes = result.hex(".eh_frame", 1);
  while (bytes.ends_with(" 00")) bytes.resize(bytes.size() - 3);
  // A byte is three characters with its blank, so byte 38 starts at character 114. The bound keeps
  // substr from throwing when the section is short or absent. Messages go in front, so that an
  // unexpected one fails the comparison.
  return result.messages + bytes.substr(std::min(bytes.size(), 3 * start));
}

TEST(call_frames, functions_share_a_common_entry) {
  const std::string function = ".cfi_startproc; save %sp, -96, %sp\n"
                               ".cfi_window_save; .cfi_register 15, 31; .cfi_def_cfa_register %fp; ret; .cfi_endproc\n";
  const assembled result(function + function);
  // The second word of an entry is the distance from that word back to the common entry: 24 (18)
  // for the entry at 20, and 48 (30) for the one at 44.
  EXPECT_EQ(result.hex(".eh_frame"), format("%s 00000014 00000018 00000000 00000008 00412d09 0f1f0d1e "
                                            "00000014 00000030 00000000 00000008 00412d09 0f1f0d1e",
                                            usual_cie));
  EXPECT_EQ(result.relocations(".eh_frame"), "1c DISP32 .text; 34 DISP32 .text+8");
}

TEST(call_frames, encode_each_instruction) {
  // The form follows the operand: -8 / -4 = 2 fits the one-byte opcode for register 15, 64 / -4 =
  // -16 needs the signed form, and register 64 the extended one. Relative offsets use the running
  // CFA offset: 96 + 8 = 104, so 100 is stored as (100 - 104) / -4 = 1. Restoring a state brings
  // its offset back too, so the adjustment by 4 gives 4 and not 68. Advances grow with the
  // distance: 300 / 4 = 75 takes one operand byte, 256 two and 65536 four.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {".cfi_offset %o7, -8; .cfi_offset i7, 64; .cfi_offset 64, -4", "8f 02 11 1f 70 05 40 01"},
      {".cfi_def_cfa %r30, 96; .cfi_adjust_cfa_offset 8; .cfi_rel_offset %f1, 100", "0c 1e 60 0e 68 a1 01"},
      {".cfi_def_cfa %sp, -8; .cfi_def_cfa_offset -4", "12 0e 02 13 01"},
      {".cfi_restore 1, 64; .cfi_undefined %g1, %g2; .cfi_same_value %l0", "c1 06 40 07 01 07 02 08 10"},
      {".cfi_remember_state; .cfi_def_cfa_offset 64; .cfi_restore_state; .cfi_adjust_cfa_offset 4",
       "0a 0e 40 0b 0e 04"},
      {".cfi_escape 0x2e, later; later = 8", "2e 08"},
      {".cfi_val_encoded_addr %g1, 3, 0x1234", "16 01 06 f1 03 00 00 12 34"},
      {".cfi_window_save; .skip 300; .cfi_window_save; .skip 0x400; .cfi_window_save; .skip 0x40000; .cfi_window_save",
       "2d 02 4b 2d 03 01 00 2d 04 00 01 00 00 2d"},
      {".cfi_window_save; .align 16; .cfi_window_save", "2d 43 2d"},
  };
  for (const auto &[body, expected] : cases) EXPECT_EQ(instructions_of(body), expected) << body;
}

TEST(call_frames, name_a_personality_only_for_exceptions) {
  const assembled result(".cfi_sections .eh_frame, .debug_frame\n"
                         ".cfi_startproc simple; .cfi_personality 0x9b, handler; .cfi_lsda 0, table\n"
                         ".cfi_signal_frame; .cfi_return_column %i7; nop; .cfi_endproc");
  // `simple` leaves out the starting CFA rule, so only padding follows the encodings. The table's
  // pointer comes right after the augmentation length, at the odd offset 2d.
  EXPECT_EQ(result.hex(".eh_frame"), "00000018 00000000 017a504c 52530004 7c1f079b 00000000 001b0000 "
                                     "00000014 00000020 00000000 00000004 04000000 00000000");
  EXPECT_EQ(result.relocations(".eh_frame"), "14 DISP32 handler; 24 DISP32 .text; 2d 32 table");
  // Here only the signal frame's S is left of the augmentation, and the entry names its common
  // entry by a relocated section offset instead of a distance.
  EXPECT_EQ(result.hex(".debug_frame"), "0000000c ffffffff 01530004 7c1f0000 0000000c 00000000 00000000 00000004");
  EXPECT_EQ(result.relocations(".debug_frame"), "14 UA32 .debug_frame; 18 UA32 .text");
}

TEST(call_frames, faults) {
  const auto within = [](std::string_view body) { return format(".cfi_startproc; %s; .cfi_endproc", body); };
  // A frame still open is found only at the end of the source, so that message has no line number
  // and starts with a blank.
  check_messages({
      {".cfi_offset 1, 4", "1: Error: CFI instruction used without previous .cfi_startproc\n"},
      {".cfi_endproc", "1: Error: .cfi_endproc without corresponding .cfi_startproc\n"},
      {".cfi_startproc", " Error: open CFI at the end of file; missing .cfi_endproc directive\n"},
      {within(".cfi_startproc"), "1: Error: previous CFI entry not closed (missing .cfi_endproc)\n"},
      {within(".cfi_offset %o7, -6"), "1: Error: register save offset not a multiple of 4\n"},
      {within(".cfi_undefined %f32"), "1: Error: bad register expression\n"},
      {within(".cfi_restore_state"), "1: Error: CFI state restore without previous remember\n"},
      {within(".cfi_personality 1, x"), "1: Error: invalid or unsupported encoding in .cfi_personality\n"},
      {within(".cfi_lsda 0x1b, 5"), "1: Error: wrong second argument to .cfi_lsda\n"},
  });
}

/// What becomes of `instructions` in a hand-written entry, whose common entry has that augmentation and alignment.
std::string shortened(std::string_view instructions, bool is_augmented = false, int alignment = 1,
                      const char *options = "") {
  // Label b is 8 bytes past a, and c 1024. The .org makes the common entry 16 bytes long with
  // either augmentation string, and the entry's own header is four words, so `instructions` start
  // at byte 32.
  const assembled result(
      format(
          "a: nop; .align 8; b: nop; .align 1024; c:\n.section .eh_frame,\"a\"\n"
          "cie: .uaword 2f-1f; 1: .uaword 0; .byte 1; .asciz \"%s\"; .uleb128 %d; .sleb128 -4; .byte 15; .org 16; 2:\n"
          ".uaword 4f-3f; 3: .uaword 3b-cie, a, 4\n%s\n4:",
          is_augmented ? "zR" : "", alignment, instructions),
      options);
  // Zeros are not trimmed here. At least one instruction byte is needed: 32 bytes alone make 95
  // characters, and substr would throw at 96.
  return result.messages + result.hex(".eh_frame", 1).substr(3 * 32);
}

TEST(hand_written_frames, get_the_shortest_advances) {
  EXPECT_EQ(shortened(".byte 4; .uaword 2; .byte 4; .uaword 200; .byte 4; .uaword 300"), "42 02 c8 03 01 2c");
  // Distances between labels are shortened like plain numbers: 8 fits in the opcode, 1024 needs
  // two bytes.
  EXPECT_EQ(shortened(".byte 4; .uaword b-a; .byte 4; .uaword c-a"), "48 03 04 00");
  // The operands are already in units of the code alignment: 8 / 4 = 2 and (1024 - 8) / 4 = 254,
  // which still fits one byte.
  EXPECT_EQ(shortened(".byte 4; .uaword (b-a)/4; .byte 4; .uaword (c-b)>>2", false, 4), "42 02 fe");
  // The leading 5 is the augmentation's length, so the next five bytes are data, though they look
  // like an advance; only the second one is shortened.
  EXPECT_EQ(shortened(".uleb128 5; .byte 4; .uaword 2; .byte 4; .uaword 2", true), "05 04 00 00 00 02 42");
  // The eight-byte advance is passed over whole, in one datum or in several, and the 4 in its operand is no opcode.
  EXPECT_EQ(shortened(".byte 0x1d; .uaword 0, 4; .byte 4; .uaword 2"), "1d 00 00 00 00 00 00 00 04 42");
  EXPECT_EQ(shortened(".byte 0x1d, 0, 0, 0, 0, 0, 0, 0, 4, 4; .uaword 2"), "1d 00 00 00 00 00 00 00 04 42");
}

TEST(hand_written_frames, keep_all_that_is_no_short_advance) {
  EXPECT_EQ(shortened(".byte 4; .uaword 2", false, 1, "--traditional-format"), "04 00 00 00 02");
  // Read as unsigned, negative distances need all four bytes.
  EXPECT_EQ(shortened(".byte 4; .uaword -1; .byte 4; .uaword a-b"), "04 ff ff ff ff 04 ff ff ff f8");
  // The first 4 is the length of an expression block, which takes the next word with it; the real
  // advance after it is shortened.
  EXPECT_EQ(shortened(".byte 0x0f, 4; .uaword 2; .byte 4; .uaword 2"), "0f 04 00 00 00 02 42");
  // The 4 is the operand of 0e, and the zero word is four instructions of one byte. The next case
  // gives the same bytes with the opcode written as a string.
  EXPECT_EQ(shortened(".byte 0x0e, 4; .uaword 0"), "0e 04 00 00 00 00");
  EXPECT_EQ(shortened(".ascii \"\\016\"; .byte 4; .uaword 0"), "0e 04 00 00 00 00");
}

} // namespace
