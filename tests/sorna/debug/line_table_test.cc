// The bytes are worked out from the DWARF 2 standard, with a line base of -5, a line range of 14 and 13 as first
// special opcode.
#include "sorna/assembled.h"

namespace {

/// The program of a source whose only file is "a", from behind the first address.
std::string program_of(std::string_view source) {
  const assembled result(format(".file 1 \"a\"\n%s", source));
  // The header is 34 bytes only with the one-letter file name and no directories; a longer name
  // would move the start of the program.
  constexpr size_t header_size = 34, set_address_size = 7;
  const std::string bytes = result.hex(".debug_line", 1);
  return result.messages + bytes.substr(std::min(bytes.size(), 3 * (header_size + set_address_size)));
}

TEST(line_table, has_a_version_2_header) {
  // The first nop comes before any .loc and gets no row, so the table starts at .text+4. The
  // prefix map turns the directory src into S, while /b.h keeps its slash and directory 0.
  const assembled result(".file 1 \"src/a.c\"\n.file 2 \"/b.h\"\nnop\n.loc 2 1\nnop", "--debug-prefix-map src=S");
  EXPECT_EQ(result.hex(".debug_line", 1),
            "00 00 00 39 00 02 00 00 00 24 04 01 fb 0e 0d 00 01 01 01 01 00 00 00 01 00 00 01 "
            "53 00 00 61 2e 63 00 01 00 00 2f 62 2e 68 00 00 00 00 00 "
            "04 02 00 05 02 00 00 00 00 01 02 01 00 01 01");
  EXPECT_EQ(result.relocations(".debug_line"), "33 UA32 .text+4");
}

TEST(line_table, advances_in_the_shortest_way) {
  // A special opcode is 13 + (line step + 5) + 14 * (address step in instructions). Two nops and
  // three lines give 13 + 8 + 28 = 49 (31). Line steps outside -5 to 8 need 03 first. For 30
  // instructions the sum is 438, over 255, so 08 first adds 17 and the other 13 give 200 (c8); 300
  // are too many even so and take 02. Rows follow the final layout: subsection 0 comes before 1,
  // whatever the order in the source.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {".loc 1 1; nop; nop; .loc 1 4; nop", "01 31 02 01 00 01 01"},
      {".loc 1 10; .loc 1 4; nop", "03 09 01 03 7a 01 02 01 00 01 01"},
      {".loc 1 1; nop; .skip 29*4; .loc 1 1; nop", "01 08 c8 02 01 00 01 01"},
      {".loc 1 1; nop; .skip 299*4; .loc 1 1; nop; .skip 16*4", "01 02 ac 02 12 08 00 01 01"},
      {".loc 1 1; nop; .align 2048; .loc 1 100; nop", "01 03 e3 00 02 80 04 01 02 01 00 01 01"},
      {".text 1; .loc 1 3; nop; .text 0; .loc 1 2; nop", "13 21 02 01 00 01 01"},
      {".loc 1 1; nop; .loc 1 1 7 is_stmt 0 prologue_end discriminator 3 isa 1; nop; .loc 1 1; nop",
       "01 05 07 00 02 04 03 0c 01 06 0a 20 20 02 01 00 01 01"},
      {".loc_mark_labels 1; .loc 1 1; nop; label: nop", "01 07 20 02 01 00 01 01"},
      // Line 0, the compiler's code of no single line, is a row of its own: the line before it ends there.
      {".loc 1 5; nop; .loc 1 0; nop; .loc 1 7; nop", "16 1b 27 02 01 00 01 01"},
  };
  for (const auto &[source, expected] : cases) EXPECT_EQ(program_of(source), expected) << source;
}

TEST(line_table, describes_the_assembly_source_on_request) {
  const assembled one("nop\n\nset x, %g1", "--gdwarf-2");
  // The set takes two instructions but gets one row: 22 steps two lines and one instruction, then
  // 02 02 passes over both.
  EXPECT_TRUE(one.hex(".debug_line", 1).ends_with("00 05 02 00 00 00 00 01 22 02 02 00 01 01"));
  EXPECT_EQ(one.relocations(".debug_info"), "6 UA32 .debug_abbrev; c UA32 .debug_line; 10 UA32 .text; 14 UA32 .text+c");
  EXPECT_EQ(one.hex(".debug_abbrev", 1), "01 11 00 10 06 11 01 12 01 03 08 1b 08 25 08 13 05 00 00 00");
  EXPECT_EQ(one.hex(".debug_aranges"), "0000001c 00020000 00000400 00000000 00000000 0000000c 00000000 00000000");

  const std::string_view two_sections = "nop\n.section .text.x,\"ax\"\nnop";
  const assembled two(two_sections, "-g");
  // Code in two sections has no single start and end, so each section gets a pair of addresses in
  // .debug_ranges.
  EXPECT_EQ(two.relocations(".debug_ranges"), "8 UA32 .text; c UA32 .text+4; 10 UA32 .text.x; 14 UA32 .text.x+4");

  const assembled spread(two_sections, "-g --gdwarf-sections");
  // A section's piece has no header and begins with the opcode that sets the address, whose
  // operand is at byte 3. The length in .debug_line becomes a relocation against an end symbol,
  // since the pieces are joined later.
  EXPECT_EQ(spread.relocations(".debug_line.text.x"), "3 UA32 .text.x");
  EXPECT_TRUE(spread.relocations(".debug_line").starts_with("0 DISP32 .debug_line_end-4; "));
}

TEST(line_table, faults) {
  // Messages without a line number come from checks made after the whole source is read, such as
  // the one for a gap in the file numbers: .file 9 leaves number 1 unassigned.
  check_messages({
      {".file 0 \"a\"", "1: Error: file number less than one\n"},
      {".file 4000000000 \"a\"", "1: Error: file number 4000000000 is too big\n"},
      {".file 1 \"a\"\n.file 1 \"b\"", "2: Error: file number 1 already allocated\n"},
      {".loc 2 10 3", "1: Error: unassigned file number 2\n"},
      {".file 1 \"a\"\n.loc 1 1 view 0", "2: Error: unknown .loc sub-directive `view'\n"},
      {".file 9 \"a\"\n.loc 9 1\nnop", " Error: unassigned file number 1\n"},
      {".file 1 \"a\"\n.loc 1 1\nnop\n.byte 0", " Error: unaligned opcodes detected in executable segment\n"},
      {".file 1 \"a\"\n.loc 1 1\nnop\n.section .debug_line\n.byte 0", " Fatal error: duplicate .debug_line sections\n"},
  });
}

} // namespace
