/*
 * Assembles stabs directives and compares the 12-byte records and the string tables that they
 * give, byte for byte or as decoded fields. A record holds a string offset, a type, a spare byte,
 * a 16-bit description and a value, all big-endian.
 */
#include "sorna/assembled.h"

namespace {

using namespace std::string_view_literals;

/// Gives the source a name that is known.
const std::string named = "# 1 \"a.s\"\n";

TEST(stabs, directives_write_records_and_strings) {
  const assembled result(named + ".stabs \"x\", 100, 1, 2, 3; nop; .stabs \"\", 100, 0, 0, y\n"
                                 ".stabn 68, 0, -1, 0; .stabd 68, 0, 5; .xstabs \".stab.more\", \"z\", 1, 0, 0, 0");
  // The first record is a heading: the source name's offset, the 4 records that follow, and the
  // string table's 7 bytes. The .stabd record takes the current address, .text+4, as its value.
  EXPECT_EQ(result.hex(".stab", 12), "000000010000000400000007 000000056401000200000003 000000006400000000000000 "
                                     "000000004400ffff00000000 000000004400000500000000");
  EXPECT_EQ(result.relocations(".stab"), "20 UA32 y; 38 UA32 .text+4");
  // The sv suffix keeps the embedded zero bytes, at which a plain C string would end.
  EXPECT_EQ(as_text(result.bytes(".stabstr")), "\0a.s\0x\0"sv);
  EXPECT_EQ(as_text(result.bytes(".stab.morestr")), "\0a.s\0z\0"sv);
}

TEST(stabs, describe_the_assembly_source_on_request) {
  const assembled result(named + "nop; nop\n.func f\nf: nop\nnop\n.endfunc", "--gstabs");
  std::string records;
  for (byte_view rest = result.bytes(".stab").subspan(12); !rest.empty(); rest = rest.subspan(12))
    format_to(records, "%d:%d:%d ", rest[4], load_unsigned(rest.subspan(6, 2)), load_unsigned(rest.subspan(8, 4)));
  EXPECT_EQ(records, "100:0:0 132:0:0 68:1:0 128:0:0 36:3:0 68:3:0 68:4:4 36:0:8 ");
  EXPECT_TRUE(as_text(result.bytes(".stabstr")).ends_with("\0a.s\0void:t1=1\0f:F1\0"sv));
}

TEST(stabs, faults) {
  // The description is printed in hexadecimal: 70000 is 11170. A missing comma only warns in
  // .stabs but fails the run in .xstabs.
  check_messages({
      {".stabn 68, 0, 70000, 0",
       "1: Warning: .stabn: description field '11170' too big, try a different debug format\n"},
      {".stabs \"x\", 100, 0", "1: Warning: .stabs: missing comma\n"},
      {".xstabs \".s\" \"x\"", "1: Error: comma missing in .xstabs\n"},
  });
}

} // namespace
