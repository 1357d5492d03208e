/*
 * Checks that dwarf_module turns an address into file, line and inlined calls, and reports
 * malformed sections as messages. sample_module assembles a source text once and keeps its
 * sections; at() parses them afresh on each call and returns what frame_log collected, so the
 * tests compare plain text. The damage tests change either the source text before assembly or the
 * stored bytes after it.
 */
#include "backtrace/dwarf_module.h"

#include "backtrace/frame_log.h"
#include "sorna/assembled.h"
#include "support/byte_damage.h"
#include "support/sample_dwarf.h"

namespace {

constexpr uintptr_t base = 0x1000;

struct sample_module {
  explicit sample_module(std::string_view source) {
    const assembled object(source);
    // The order must match the positional initializer in at(), where info is sections[0] and str
    // is sections[4]. The bytes are copied, since the assembled object ends with the constructor.
    for (const std::string_view name : {"info", "line", "abbrev", "ranges", "str"}) {
      const byte_view bytes = object.bytes(format(".debug_%s", name));
      sections.emplace_back(bytes.begin(), bytes.end());
    }
  }

  std::string at(uintptr_t offset) const {
    std::pmr::monotonic_buffer_resource memory;
    dwarf_module module({byte_order::big, sections[0], sections[1], sections[2], sections[3], sections[4]}, base,
                        memory);
    frame_log log;
    // If list_units fails, the lookup is skipped and the text holds the error.
    if (module.list_units(log) && !module.dwarf_lookup_pc(base + offset, log)) return "none";
    return log.text;
  }

  std::vector<byte_vector> sections;
};

TEST(dwarf_module, reports_inlined_calls_innermost_first) {
  const sample_module module(sample_dwarf);
  EXPECT_EQ(module.at(0x0c), "none");
  EXPECT_EQ(module.at(0x10), " /proj/a.c:0\n");
  EXPECT_EQ(module.at(0x14), "_Z5outerv /proj/a.c:10\n");
  // 0x1020 lies in inner, inlined into middle, itself inlined into _Z5outerv. The line beside a
  // caller is that of its call, so middle was called from a.c:11.
  EXPECT_EQ(module.at(0x20), "inner inc/b.h:30\nmiddle inc/b.h:21\n_Z5outerv /proj/a.c:11\n");
  EXPECT_EQ(module.at(0x40), " /proj/a.c:12\n");
  EXPECT_EQ(module.at(0x50), "none");
}

TEST(dwarf_module, names_damage_with_its_place) {
  const std::string_view cases[][3] = {
      {".Lversion: .uahalf 4", ".Lversion: .uahalf 5", "unrecognized DWARF version in .debug_info at 11"},
      {"4 ! unit header", "3", "unrecognized address size in .debug_info at 11"},
      {".uaword 0; .byte 4", ".uaword 99; .byte 4", "abbrev offset out of range"},
      {".byte 1; .asciz", ".byte 7; .asciz", "invalid abbreviation code in .debug_info at 12"},
      {".byte 1; .asciz", ".fill 10, 1, 0x80; .byte 1; .asciz", "LEB128 overflows uint64_t in .debug_info at 22"},
      {"0, 0, 0 ! unit entry", "6, 0, 0", "DW_FORM_strp out of range in .debug_info at 20"},
      {"0, 0, 0 ! unit entry", "0, 999, 0", "unit line offset out of range"},
      {"0, 0, 0 ! unit entry", "0, 0, 24", "ranges offset out of range in .debug_info at 28"},
      {"0, 0x40,  0, 0", "0, 0x40", "DWARF underflow in .debug_ranges at 16"},
      {".Lmiddle: .byte 9, 0x08", ".Lmiddle: .byte 9, 0x21", "unrecognized DWARF form in .debug_info at 30"},
      {".Lmiddle - .Lunit", "999", "abstract origin or specification out of range"},
      {".byte 2, 21", ".byte 3, 21", "invalid file number in DW_AT_call_file attribute"},
      {".Llines: .uahalf 4", ".Llines: .uahalf 5", "unsupported line number version"},
      {"\"b.h\"; .byte 1", "\"b.h\"; .byte 2", "invalid directory index in line number program header"},
      {".byte 4, 2, 3", ".byte 4, 7, 3", "invalid file number in line number program"},
  };
  for (const auto &[old_text, new_text, message] : cases) {
    // The message is compared as a prefix, because frame_log::error appends the error number.
    const std::string log = sample_module(sample_dwarf_with(old_text, new_text)).at(0x20);
    EXPECT_TRUE(log.starts_with(message)) << log;
  }
}

TEST(dwarf_module, no_damage_is_fatal) {
  sample_module module(sample_dwarf);
  // at() sees the damage because it parses the stored sections again. No result is compared;
  // surviving is the test.
  for (byte_vector &section : module.sections) for_each_damage(section, [&] { module.at(0x20); });
}

} // namespace
