// The export table of a PE image, from images written here by the published layout.
#include "vesk/readers/pe/pe_exports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vesk {
namespace {

// Builds small PE32 images byte by byte, runs read_pe_exports over them and compares what reaches
// a recording sink. The pe_image constructor writes the headers and the section table, exports()
// then fills the directory, and a test may overwrite single fields after that through at(), so
// damage has to come last. The sink keeps the symbols it is given and answers forwarder lookups
// from a map the test fills beforehand. The section addresses handed to the reader lie 0x10000000
// above the RVAs, so an expected address is that sum plus the text offset.
constexpr uint32_t header_at = 0x40, optional_size = 224, text_rva = 0x1000, edata_rva = 0x2000;
// The export section is the last thing in the buffer: 0x300 + 0x100 is its whole size, so a read
// past the export data also leaves the image.
constexpr uint32_t text_raw = 0x200, edata_raw = 0x300, edata_size = 0x100;

/// A PE32 image with a ".text" section and an export section holding a directory at its start.
struct pe_image {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(edata_raw + edata_size);

  // Low byte first, whatever the host's order; bits above the sixteenth are dropped, so 0x12345 is
  // stored as 45 23.
  void u16(uint32_t at, uint32_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
  }
  void u32(uint32_t at, uint32_t value) {
    u16(at, value & 0xffff);
    u16(at + 2, value >> 16);
  }
  // The terminator is copied too, so a text written over older bytes still ends where it should.
  void text(uint32_t at, const char *text) { std::memcpy(&bytes[at], text, std::strlen(text) + 1); }
  /// The file position of an RVA in the export section.
  static uint32_t at(uint32_t rva) { return rva - edata_rva + edata_raw; }

  explicit pe_image(const char *export_section = ".edata", uint32_t export_size = edata_size) {
    // Offset 60 holds the position of the PE header. The signature there is four bytes, "PE" and
    // two zeros, the last of which comes from the zeroed buffer.
    u32(60, header_at);
    text(header_at, "PE");
    u16(header_at + 6, 2);
    u16(header_at + 20, optional_size);
    const uint32_t optional = header_at + 24;
    // The number of data directories, without which the reader may not look at the first one, the
    // export table's RVA and size.
    u32(optional + 92, 16);
    u32(optional + 96, edata_rva);
    u32(optional + 100, export_size);
    // The section table starts at 0x40 + 24 + 224 = 0x138, and its two 40-byte headers end at
    // 0x188, below the first section's data at 0x200.
    const uint32_t sections = optional + optional_size;
    section(sections, ".text", text_rva, 0x100, text_raw, 0x20);
    section(sections + 40, export_section, edata_rva, edata_size, edata_raw, 0x40);
  }
  void section(uint32_t at, const char *name, uint32_t rva, uint32_t size, uint32_t raw, uint32_t flags) {
    // No terminator is copied, since the name field is eight bytes padded with zeros and may be
    // filled completely.
    std::memcpy(&bytes[at], name, std::strlen(name));
    u32(at + 8, size);
    u32(at + 12, rva);
    u32(at + 16, size);
    u32(at + 20, raw);
    u32(at + 36, flags);
  }

  /// The directory: the image's name, then one export for each (name or none, function RVA), in ordinal order.
  void exports(const char *image_name, const std::vector<std::pair<const char *, uint32_t>> &entries) {
    // These gaps limit the input: the pointer table has 0x10 bytes, so four entries at most, and
    // the image name has 0x20 with its terminator.
    const uint32_t dir = edata_rva, names = dir + 0x40, table = dir + 0x60, pointers = dir + 0x80,
                   ordinals = dir + 0x90, strings = dir + 0xa0;
    u32(at(dir + 12), names);
    text(at(names), image_name);
    u32(at(dir + 16), 1);
    // The count includes entries without a name, whose slot in the pointer table stays zero.
    u32(at(dir + 24), uint32_t(entries.size()));
    u32(at(dir + 28), table);
    u32(at(dir + 32), pointers);
    u32(at(dir + 36), ordinals);
    uint32_t next = strings;
    for (uint32_t i = 0; i < entries.size(); ++i) {
      u32(at(table + 4 * i), entries[i].second);
      u16(at(ordinals + 2 * i), i);
      if (entries[i].first) {
        u32(at(pointers + 4 * i), next);
        text(at(next), entries[i].first);
        // Names are packed one after the other: "add" at 0x20a0 puts the next at 0x20a4.
        next += uint32_t(std::strlen(entries[i].first)) + 1;
      }
    }
  }
};

struct recorded {
  CORE_ADDR address;
  minimal_symbol_type type;
  int section;
  bool operator==(const recorded &) const = default;
};

class test_sink final : public pe_export_sink {
public:
  std::map<std::string, recorded> symbols;
  std::map<std::string, target> known;
  std::vector<std::string> lookups;
  // A second record under the same name replaces the first, so the map shows the last one.
  void record(std::string_view name, CORE_ADDR address, minimal_symbol_type type, int section) override {
    symbols[std::string(name)] = {address, type, section};
  }
  std::optional<target> lookup(std::string_view name) override {
    // Logged before the search, so that queries that miss can be checked as well, in order.
    lookups.emplace_back(name);
    const auto found = known.find(std::string(name));
    return found == known.end() ? std::nullopt : std::optional<target>(found->second);
  }
};

const pe_object_section objects[] = {{".text", 0x10001000, 0}, {".edata", 0x10002000, 1}};

std::map<std::string, recorded> read(const pe_image &image, test_sink &sink, CORE_ADDR text_offset = 0) {
  // The sink is not cleared here: reading twice with one sink returns the symbols of both.
  read_pe_exports(image.bytes, false, "calc.dll", objects, text_offset, sink);
  return sink.symbols;
}

TEST(pe_exports, each_export_is_recorded_bare_and_qualified_by_the_image_name_without_its_suffix) {
  pe_image image;
  image.exports("calc.dll", {{"add", 0x1010}, {nullptr, 0x1020}});
  test_sink sink;
  const auto symbols = read(image, sink, 0x100);
  // 0x10001000 + (0x1010 - 0x1000) + the offset 0x100 = 0x10001110. The export without a name is
  // the second entry, index 1, and is expected as "#1".
  const recorded add{0x10001110, mst_text, 0}, unnamed{0x10001120, mst_text, 0};
  EXPECT_EQ(symbols,
            (std::map<std::string, recorded>{{"add", add}, {"calc!add", add}, {"#1", unnamed}, {"calc!#1", unnamed}}));
}

TEST(pe_exports, an_export_rva_in_a_section_of_another_name_is_read_through_that_section) {
  pe_image image(".rdata");
  image.exports("calc.dll", {{"add", 0x1010}});
  test_sink sink;
  EXPECT_EQ(read(image, sink).count("calc!add"), 1u);
}

TEST(pe_exports, a_forwarder_takes_its_target_s_address_found_with_the_image_name_lower_cased) {
  pe_image image;
  // An RVA inside the export data, here 0x2000 to 0x20ff, marks a forwarder: the bytes there are
  // the text "image.symbol", not code. Both texts lie behind the packed names, which end at
  // 0x20a9.
  image.exports("calc.dll", {{"fwd", edata_rva + 0xf0}, {"lost", edata_rva + 0xe0}});
  image.text(pe_image::at(edata_rva + 0xf0), "BASE.sum");
  image.text(pe_image::at(edata_rva + 0xe0), "none.x");
  test_sink sink;
  sink.known["base!sum"] = {0x5000, mst_text, 3};
  const auto symbols = read(image, sink);
  EXPECT_EQ(symbols.at("fwd"), (recorded{0x5000, mst_text, 3}));
  EXPECT_EQ(symbols.at("calc!fwd"), (recorded{0x5000, mst_text, 3}));
  EXPECT_EQ(symbols.count("lost"), 0u);
  // The name is tried as written, then lower-cased; "none" is the same either way and so is asked
  // for twice.
  EXPECT_EQ(sink.lookups, (std::vector<std::string>{"BASE!sum", "base!sum", "none!x", "none!x"}));
}

TEST(pe_exports, images_without_exports_give_nothing) {
  test_sink sink;
  // Three ways to have no exports: a directory of size zero, no directories at all, and a
  // directory whose fields are all zero. One sink serves them because it must stay empty
  // throughout.
  EXPECT_TRUE(read(pe_image(".edata", 0), sink).empty());
  pe_image no_directories;
  no_directories.u32(header_at + 24 + 92, 0);
  EXPECT_TRUE(read(no_directories, sink).empty());
  EXPECT_TRUE(read(pe_image{}, sink).empty());
}

// Every RVA of the directory comes from the file: tables and names outside the export data are passed over, and a
// count larger than the tables is cut to them, without reading outside the image.
TEST(pe_exports, tables_and_names_outside_the_export_data_are_passed_over) {
  const uint32_t dir = edata_rva;
  // Each row overwrites one field of a good directory. The address table at dir + 0xfe, for
  // example, leaves two bytes, less than one four-byte entry.
  const struct {
    const char *what;
    uint32_t field, value;
  } damage[] = {
      {"name pointers far away", dir + 32, 0x7ffffff0},
      {"ordinals before the data", dir + 36, 0x10},
      {"address table past the end", dir + 28, dir + edata_size - 2},
      {"huge count", dir + 24, 0xffffffff},
      {"image name outside", dir + 12, 0xfffffff0},
  };
  for (const auto &d : damage) {
    pe_image image;
    image.exports("calc.dll", {{"add", 0x1010}, {"sub", 0x1014}});
    image.u32(pe_image::at(d.field), d.value);
    test_sink sink;
    const auto symbols = read(image, sink);
    // With the count cut, the real entries must survive. Without a readable image name, the part
    // before "!" is empty. Losing a whole table loses every symbol.
    if (d.field == dir + 24)
      EXPECT_TRUE(symbols.count("add") && symbols.count("sub")) << d.what;
    else if (d.field == dir + 12)
      EXPECT_EQ(symbols.count("!add"), 1u) << d.what;
    else
      EXPECT_TRUE(symbols.empty()) << d.what;
  }
  pe_image image;
  image.exports("calc.dll", {{"add", 0x1010}, {"sub", 0x1014}});
  const uint32_t pointers = dir + 0x80;
  // One bad name pointer costs just its own entry: "sub" and "calc!sub" remain.
  image.u32(pe_image::at(pointers), 0x9000);
  test_sink sink;
  const auto symbols = read(image, sink);
  EXPECT_EQ(symbols.count("sub"), 1u);
  EXPECT_EQ(symbols.size(), 2u);
}

TEST(pe_exports, a_truncated_image_gives_nothing) {
  pe_image image;
  image.exports("calc.dll", {{"add", 0x1010}});
  // The cuts fall before everything, inside the four-byte field at 60, inside the file header, and
  // eight bytes into the export directory.
  for (size_t size : {size_t{0}, size_t{61}, size_t{header_at + 10}, size_t{edata_raw + 8}}) {
    test_sink sink;
    read_pe_exports(byte_view(image.bytes).first(size), false, "calc.dll", objects, 0, sink);
    EXPECT_TRUE(sink.symbols.empty()) << size;
  }
}

} // namespace
} // namespace vesk
