/*
 * Builds big-endian SunOS a.out images in memory, has the library read them, and compares the
 * result with short text listings of sections, symbols, relocations and lines. The tests that
 * write go through a fixture: it starts an output file named "out", gives it sections, and closes
 * it, after which the bytes of "out" are checked. Cases are mostly tables of header words beside
 * the listing or header expected from them. Reader tests cover objects, core files and dynamic
 * tables, and several feed damaged copies to the reader merely to see that it gets through them.
 */
#include "orx/aout/raw_aout.h"
#include "orx/aout/relocations.h"
#include "orx/listing.h"

namespace {

// This bit is ORed into a relocation's type. With it the second field of an entry counts symbols
// from 0; without it that field is the N_ type of a section, such as N_DATA. The base-relative
// RELOC_BASE13 in the sample counts symbols even without the bit.
constexpr int external = raw_aout::external;

// Eight bytes of text and eight of data put .text at 0, .data at 8 and the end of data at 16, so
// the symbol value 12 means .data+4. An N_EXT symbol without a section type is common if its value
// is not zero ("shared", 16 bytes) and undefined if it is zero ("wanted"). The entry right after
// the N_INDR "alias" names its target, which is why "code" occurs twice. Relocations refer to
// symbols by position, so inserting one shifts these numbers.
const raw_aout sample = {.text = "texttext",
                         .data = "datadata",
                         .symbols = {{"code", N_TEXT | N_EXT, 4},
                                     {"local", N_DATA, 12},
                                     {"zero", N_WEAKB, 16},
                                     {"maybe", N_WEAKU},
                                     {"shared", N_EXT, 16},
                                     {"wanted", N_EXT},
                                     {"alias", N_INDR | N_EXT},
                                     {"code", N_EXT},
                                     {"list", N_SETD | N_EXT, 8},
                                     {"x:G1", N_STSYM, 12, 7}},
                         .text_relocations = {{0, 5, external | RELOC_WDISP30},
                                              {4, N_DATA, RELOC_HI22, 12},
                                              {4, 1, RELOC_BASE13},
                                              {0, N_ABS, 24},
                                              {0, 2, external | RELOC_32},
                                              {4, 4, external | RELOC_WDISP22, 8}},
                         .data_relocations = {{0, 1, external | RELOC_32, 1}, {4, N_TEXT, RELOC_DISP32, -8}}};

class aout_format : public orx_fixture {
protected:
  // Gives null when the image is not recognised as the wanted format; the tests for refused images
  // rely on that.
  std::unique_ptr<orx> open(std::string_view image, orx_format format = orx_object) {
    return recognise(library, image, format);
  }

  // The flags given here later decide the magic number and layout, so they are set before any
  // section contents are written.
  std::unique_ptr<orx> begin(object_flags flags) {
    auto file = create(library, "out", "a.out-sunos-big");
    orx_set_arch_mach(*file, orx_arch_sparc, 0);
    file->flags = flags;
    return file;
  }

  // Leaving out the address is not the same as passing 0: only a given address sets user_set_vma,
  // while otherwise the writer places the section itself.
  static asection &add(orx &file, std::string_view name, orx_size_type size, std::optional<orx_vma> address = {}) {
    asection &section = *orx_make_section_with_flags(file, name, SEC_ALLOC | SEC_HAS_CONTENTS | SEC_READONLY);
    section.size = size;
    section.vma = address.value_or(0);
    section.user_set_vma = address.has_value();
    return section;
  }

  // Passes a file through the library's own reader and writer and reports whether writing
  // succeeded. The input's symbols must be readable, since the result is dereferenced unchecked.
  bool copy(orx &input) {
    auto output = begin(input.flags);
    const auto symbols = *orx_canonicalize_symtab(input);
    // Each output section gets its size, address and relocations before any contents are written,
    // because the place of one section's bytes in the file depends on the sizes of those before
    // it. The links set here in output_section also serve the second loop.
    for (asection &section : input.sections) {
      section.output_section = &add(*output, section.name, section.size, section.vma);
      orx_copy_private_section_data(section, *section.output_section);
      orx_set_reloc(*section.output_section, *orx_canonicalize_reloc(section, symbols));
    }
    // A section without SEC_LOAD, such as .bss, has a size but no bytes in the file, so there is
    // nothing to copy for it.
    for (asection &section : input.sections)
      if (section.flags.any(SEC_LOAD) &&
          !orx_set_section_contents(*section.output_section, *orx_get_full_section_contents(section)))
        return false;
    return orx_set_symtab(*output, symbols) && orx_close(std::move(output));
  }
};

// Each listing entry is name, address+size@file position, in hex. In the second case the text ends
// at 0x2020 + 0x4000 = 0x6020, and the data goes to the next multiple of 0x2000, 0x8000. In the
// third the header counts as part of the text, leaving 0x4000 - 0x20 = 0x3fe0 bytes. An entry
// point of 0x20 moves the text of the fourth to address 0, header included, but does not move the
// last.
TEST_F(aout_format, the_magic_number_places_the_sections) {
  const struct {
    int64_t info, entry;
    std::string_view sections;
    object_flags flags;
  } cases[] = {
      {0x30107, 0, ".text 0+4000@20|.data 4000+10@4020|.bss 4010+8@0|", EXEC_P},
      {0x30108, 0, ".text 2020+4000@20|.data 8000+10@4020|.bss 8010+8@0|", WP_TEXT},
      {0x3010b, 0x2020, ".text 2020+3fe0@20|.data 6000+10@4000|.bss 6010+8@0|", EXEC_P | WP_TEXT | D_PAGED},
      {0x8103010b, 0x20, ".text 0+4000@0|.data 4000+10@4000|.bss 4010+8@0|", EXEC_P | WP_TEXT | D_PAGED | DYNAMIC},
      {0x300cc, 0x20, ".text 2020+3fe0@20|.data 6000+10@4000|.bss 6010+8@0|", EXEC_P | WP_TEXT | D_PAGED},
  };
  for (const auto &[info, entry, sections, flags] : cases) {
    const auto file = open(words({info, 0x4000, 16, 8, 0, entry, 0, 0}));
    EXPECT_EQ(section_listing(*file), sections);
    // Files opened from a string carry ORX_IN_MEMORY besides the flags that come from the header.
    // Entry 0 lies inside the text of the first case and before that of the second, and only the
    // first is EXEC_P.
    EXPECT_EQ(file->flags.without(ORX_IN_MEMORY), flags) << sections;
  }
  // The machine byte is 0 here, where the accepted cases have 3.
  EXPECT_FALSE(open(words({0x00107, 0, 0, 0, 0, 0, 0, 0})));
  // A paged file counts its 32-byte header as text, so a text size of 31 cannot hold it.
  EXPECT_FALSE(open(words({0x3010b, 31, 0, 0, 0, 0x2020, 0, 0})));
}

TEST_F(aout_format, symbols_and_relocations_are_read_and_copied_unchanged) {
  const auto file = open(sample.image());
  EXPECT_EQ(symbol_listing(*file),
            "code T 4|local d c|zero W 10|maybe w 0|shared C 10|wanted U 0|alias I 0|code U 0|list - 10|x:G1 - c|");
  // An entry against a section stores a full address, listed relative to the section: 12 becomes
  // .data+4, as .data starts at 8. The PC-relative DISP32 in .data stores -8 and is listed as
  // .text+0, the 8 being the address of the section that holds the entry.
  EXPECT_EQ(
      relocation_listing(*file, ".text"),
      "0 WDISP30 wanted+0|4 HI22 .data+4|4 BASE13 local+0|0 R_SPARC_NONE *ABS*+0|0 32 zero+0|4 WDISP22 shared+8|");
  EXPECT_EQ(relocation_listing(*file, ".data"), "0 32 local+1|4 DISP32 .text+0|");
  // Entries against a local, a weak and a common symbol name them, and so keep their external bit.
  file->flags |= ORX_TRADITIONAL_FORMAT;
  // The flag added above reaches the output because copy hands the input's flags to begin, so it
  // has to be set before this call.
  ASSERT_TRUE(copy(*file));
  EXPECT_EQ(file_text("out"), sample.image());

  // No relocation type has the number 27. Reading shows it as "?" and keeps the addend, but
  // writing it back fails.
  const auto odd = open(raw_aout{.text = "text", .text_relocations = {{0, 0, external | 27, 3}}}.image());
  EXPECT_EQ(relocation_listing(*odd, ".text"), "0 ? *ABS*+3|");
  EXPECT_FALSE(copy(*odd));
}

TEST_F(aout_format, generic_codes_and_names_find_their_types) {
  const auto file = begin(EXEC_P);
  const std::pair<orx_reloc_code_real_type, int> rows[] = {
      {ORX_RELOC_8, RELOC_8},
      {ORX_RELOC_16, RELOC_16},
      {ORX_RELOC_32, RELOC_32},
      {ORX_RELOC_CTOR, RELOC_32},
      {ORX_RELOC_HI22, RELOC_HI22},
      {ORX_RELOC_LO10, RELOC_LO10},
      {ORX_RELOC_32_PCREL_S2, RELOC_WDISP30},
      {ORX_RELOC_SPARC_WDISP22, RELOC_WDISP22},
      {ORX_RELOC_SPARC13, RELOC_13},
      {ORX_RELOC_SPARC_GOT10, RELOC_BASE10},
      {ORX_RELOC_SPARC_BASE13, RELOC_BASE13},
      {ORX_RELOC_SPARC_GOT13, RELOC_BASE13},
      {ORX_RELOC_SPARC_GOT22, RELOC_BASE22},
      {ORX_RELOC_SPARC_PC10, RELOC_PC10},
      {ORX_RELOC_SPARC_PC22, RELOC_PC22},
      {ORX_RELOC_SPARC_WPLT30, RELOC_JMP_TBL},
      {ORX_RELOC_SPARC_REV32, RELOC_SPARC_REV32},
      // Those that the format has, but does not offer for a generic code.
      {ORX_RELOC_32_PCREL, -1},
      {ORX_RELOC_8_PCREL, -1},
      {ORX_RELOC_SPARC22, -1},
      {ORX_RELOC_SPARC_GLOB_DAT, -1},
      {ORX_RELOC_SPARC_RELATIVE, -1},
  };
  // The table is indexed by the type number in the file, so a found entry's distance from the
  // start is that number; -1 stands for a null result.
  const auto table = aout_32_ext_howto_table();
  for (const auto &[code, row] : rows) {
    const reloc_howto_type *const found = orx_reloc_type_lookup(*file, code);
    EXPECT_EQ(found ? found - table.data() : -1, row) << code;
  }
  // Names are matched without regard to case, and an unknown name gives null.
  EXPECT_EQ(orx_reloc_name_lookup(*file, "wdisp30"), &table[RELOC_WDISP30]);
  EXPECT_EQ(orx_reloc_name_lookup(*file, "r_sparc_none"), &table[24]);
  EXPECT_EQ(orx_reloc_name_lookup(*file, "WDISP19"), nullptr);
}

// The text of 0x1234 bytes is padded to 0x1238, and the first file is 0x20 + 0x1238 + 0x10 =
// 0x1268 bytes long. A .bss placed at 0x1348, 0x100 past the end of data at 0x1248, makes the data
// grow to 0x110 to fill the gap. In a paged file the data fills a 0x2000 page; its 0x1ff0 bytes of
// padding already cover part of a .bss that follows directly, leaving 0x3000 - 0x1ff0 = 0x1010.
// With an address of its own, .bss keeps its full size.
TEST_F(aout_format, the_flags_choose_the_layout) {
  const struct {
    object_flags flags;
    std::optional<orx_vma> bss_address;
    std::string header;
    size_t file_size;
  } cases[] = {
      {EXEC_P, {}, words({0x01030107, 0x1238, 0x10, 0x3000}), 0x1268},
      {EXEC_P, 0x1348, words({0x01030107, 0x1238, 0x110, 0x3000}), 0x1368},
      {EXEC_P | WP_TEXT, {}, words({0x01030108, 0x1238, 0x10, 0x3000}), 0x1268},
      {EXEC_P | D_PAGED | DYNAMIC, {}, words({0x8103010b, 0x2000, 0x2000, 0x1010}), 0x4000},
      {EXEC_P | D_PAGED, 0x3000, words({0x0103010b, 0x2000, 0x2000, 0x3000}), 0x4000},
  };
  for (const auto &[flags, bss_address, header, file_size] : cases) {
    auto file = begin(flags);
    add(*file, ".text", 0x1234);
    add(*file, ".data", 0x10);
    add(*file, ".bss", 0x3000, bss_address);
    ASSERT_TRUE(orx_close(std::move(file)));
    EXPECT_EQ(file_text("out").substr(0, 16), header);
    EXPECT_EQ(file_text("out").size(), file_size);
  }
}

// Files with magic 0x10b and 0xcc can have the same flags, as the first test shows, so the flags
// that copy hands on cannot alone preserve this magic.
TEST_F(aout_format, a_copy_of_a_qmagic_file_is_one_too) {
  std::string image = words({0x010300cc, 0x4000, 0x10, 0, 0, 0x2020, 0, 0});
  image.resize(0x4010, 'x');
  ASSERT_TRUE(copy(*open(image)));
  // The header is part of the text; the data fills its page.
  EXPECT_EQ(file_text("out").substr(0, 16), words({0x010300cc, 0x4000, 0x2000, 0}));
  // The compared range starts behind the 32-byte header and ends at 0x4010, so it spans the rest
  // of the text and the 16 original bytes of data, without the padding.
  EXPECT_EQ(file_text("out").substr(0x20, 0x3ff0), image.substr(0x20, 0x3ff0));
}

// With text at 0x2020 stored at 0x20, the file position is the address less 0x2000: constants at
// 0x4000 land at 0x2000 and data at 0x6000 lands at 0x4000. The unpaged file refuses the
// constants, and that one refusal is the only message expected at the end.
TEST_F(aout_format, only_a_paged_file_takes_constants_between_text_and_data) {
  for (const object_flags flags : {EXEC_P | D_PAGED, EXEC_P}) {
    auto file = begin(flags);
    file->start_address = 0x2020;
    add(*file, ".text", 8, 0x2020);
    asection &constants = add(*file, ".rodata", 2, 0x4000), &data = add(*file, ".data", 2, 0x6000);
    ASSERT_TRUE(orx_set_section_contents(data, as_byte_view("rw")));
    ASSERT_EQ(orx_set_section_contents(constants, as_byte_view("ro")), flags.any(D_PAGED));
    if (flags.none(D_PAGED)) continue;
    ASSERT_TRUE(orx_close(std::move(file)));
    EXPECT_EQ(file_text("out").substr(0x2000, 2) + file_text("out").substr(0x4000, 2), "rorw");
  }
  EXPECT_EQ(messages, "out: can not represent section `.rodata' in a.out object file format|");
}

TEST_F(aout_format, stabs_give_lines_until_the_next_object_begins) {
  const auto file = open(raw_aout{.text = std::string(32, 0),
                                  .symbols = {{"/src/", N_SO, 4},
                                              {"a.c", N_SO, 4},
                                              {"f:F1", N_FUN, 4},
                                              {"", N_SLINE, 4, 10},
                                              {"/inc/a.h", N_SOL},
                                              {"", N_SLINE, 8, 40000},
                                              {"b.o", N_TEXT, 16}}}
                             .image());
  EXPECT_EQ(line_at(*file, 4), "/src/a.c:_f:10");
  EXPECT_EQ(line_at(*file, 12), "/inc/a.h:_f:40000");
  EXPECT_EQ(line_at(*file, 16), "/src/a.c:?:0");
  EXPECT_EQ(line_at(*open(sample.image()), 0), "in:?:0");
}

// Writes a core header of `length` bytes, zero except for its first two words and the given
// fields, then 4 bytes of data and 8 of stack. Every field must end within `length`, or the memory
// behind it would move.
std::string core_image(int64_t length, const std::vector<std::pair<size_t, std::string>> &fields) {
  std::string image = words({0x080456, length});
  image.resize(length);
  for (const auto &[position, bytes] : fields) image.replace(position, bytes.size(), bytes);
  return image + "data" + "a stack!";
}

// The header length selects the layout: 432, 456 and 826 are known, and 436 is refused. The data
// starts at that length and the stack 4 bytes later, so 432 gives 1b0 and 1b4. In the first two
// cases the word at 76 selects where the stack ends: f7fff000 gives f8000000, effff000 gives
// f0000000. The second layout holds no program header to compare, so it matches any executable
// here.
TEST_F(aout_format, core_files_of_three_kinds_show_their_memory_and_registers) {
  const std::string program = words({0x0103010b, 0x4000, 0x2000, 0, 0, 0x2020, 0, 0});
  // The signal, then the sizes of text, data and stack, then the command name.
  const std::string status = words({11, 0x4000, 4, 8}) + "crasher";
  const struct {
    std::string image;
    std::string_view sections;
    bool matches_program, matches_other;
  } cases[] = {
      {core_image(432, {{76, words({0xf7fff000})}, {84, program}, {116, status}}),
       ".stack f7fffff8+8@1b4|.data 6000+4@1b0|.reg 0+4c@8|.reg2 0+114@98|", true, false},
      {core_image(456, {{76, words({0xeffff000})}, {128, words({0x8000})}, {136, status}}),
       ".stack effffff8+8@1cc|.data 8000+4@1c8|.reg 0+4c@8|.reg2 0+114@b0|", true, true},
      {core_image(826, {{80, words({0x0002010b, 0x4000, 0, 0, 0, 0x2020})}, {112, status}}),
       ".stack dfffff8+8@33e|.data 20000+4@33a|.reg 0+48@8|.reg2 0+29e@98|", false, false},
  };
  for (const auto &[image, sections, matches_program, matches_other] : cases) {
    const auto core = open(image, orx_core);
    EXPECT_EQ(section_listing(*core), sections);
    EXPECT_EQ(contents_of(*core->sections.first()), "a stack!");
    EXPECT_EQ(orx_core_file_failing_command(*core), "crasher");
    EXPECT_EQ(orx_core_file_failing_signal(*core), 11);
    EXPECT_EQ(core_file_matches_executable_p(*core, *open(program)), matches_program);
    EXPECT_EQ(core_file_matches_executable_p(*core, *open(sample.image())), matches_other);
  }
  EXPECT_FALSE(open(core_image(436, {}), orx_core));
  for_each_damaged_copy(cases[0].image, [&](const std::string &image) {
    if (const auto core = open(image, orx_core)) read_everything(*core);
  });
}

/// A SunOS shared object with the dynamic symbols "f" (text, 0x40) and "v" (data, 0x2000) and one dynamic relocation,
/// whose tables take `extra` bytes more than their entries: the link record lies 36 bytes into the data, the symbols at
/// 0x100 with their strings behind them, the relocation at 0x200.
std::string sunos_library(int64_t extra_symbol_bytes, int64_t extra_relocation_bytes) {
  // A table's size is found from where the next one starts: symbols end at the strings and
  // relocations at the hash table. Moving those starts by the extra bytes is what makes a table no
  // whole number of 12-byte entries.
  const int64_t symbols = 0x100, strings = symbols + 24 + extra_symbol_bytes, relocations = 0x200;
  const int64_t hash = relocations + 12 + extra_relocation_bytes;
  // Entry 0x20 puts the text at address 0 with the header in it, so addresses in this image equal
  // file positions.
  std::string image = words({0x8103010b, 0x2000, 0x60, 0, 0, 0x20, 0, 0});
  image.resize(symbols, '\0');
  image += words({0, (N_TEXT | N_EXT) << 24, 0x40, 2, (N_DATA | N_EXT) << 24, 0x2000});
  // The filler is not zero, so an entry wrongly read from the extra bytes would show up in the
  // listings.
  image.resize(strings, '\xee');
  image += std::string("f\0v\0\0\0\0\0", 8);
  image.resize(relocations, '\0');
  image += words({0x2000, external | RELOC_32, 0});
  image.resize(0x2000, '\xee');
  image += words({3, 0x200c, 0x2024, 0, 0, 0, 0, 0, 0});
  image += words({0, 0, 0, 0, 0, relocations, hash, symbols, 0, 0, strings, 8, 0x2000, 0});
  image.resize(0x2060, '\0');
  // The ordinary string table is empty: its length word counts its own 4 bytes.
  return image + words({4});
}

// Sizes are rounded down to whole entries: 24 + 8 = 32 bytes still give two symbols, and 12 + 11 =
// 23 bytes one relocation. Each table with a remainder adds one report, so the last case has two.
TEST_F(aout_format, dynamic_tables_that_are_no_whole_number_of_entries_are_reported_and_read_as_far_as_they_go) {
  const struct {
    int64_t extra_symbol_bytes, extra_relocation_bytes;
    int reports;
  } cases[] = {{0, 0, 0}, {4, 0, 1}, {0, 6, 1}, {8, 11, 2}};
  for (const auto &[extra_symbol_bytes, extra_relocation_bytes, reports] : cases) {
    SCOPED_TRACE(format("%d and %d bytes more", extra_symbol_bytes, extra_relocation_bytes));
    // Messages pile up over the cases, and the count below must cover this file alone.
    messages.clear();
    const auto file = open(sunos_library(extra_symbol_bytes, extra_relocation_bytes));
    ASSERT_TRUE(file && file->flags.any(DYNAMIC));
    const auto symbols = orx_canonicalize_dynamic_symtab(*file);
    EXPECT_EQ(symbol_listing(*file, symbols), "f T 40|v D 2000|");
    ASSERT_TRUE(symbols);
    // Asked again, the file is not reported on again.
    for (int twice = 0; twice < 2; ++twice)
      EXPECT_EQ(relocation_listing(*orx_canonicalize_dynamic_reloc(*file, *symbols)), "2000 32 f+0|");
    size_t count = 0;
    for (size_t at = messages.find(" assertion fail "); at != std::string::npos;
         at = messages.find(" assertion fail ", at + 1))
      ++count;
    EXPECT_EQ(count, size_t(reports)) << messages;
    if (reports > 0) EXPECT_NE(messages.find("orx/aout/dynamic.cc:"), std::string::npos) << messages;
  }
}

TEST_F(aout_format, no_damage_breaks_reading) {
  // The symbol table size reaches far beyond the end of the image.
  EXPECT_EQ(symbol_listing(*open(words({0x30107, 0, 0, 0, 0xfffffff0, 0, 0, 0}))), "File truncated");
  // One symbol whose name offset is 4, in a string table that is only 4 bytes long, so the name
  // would start just past its end.
  EXPECT_EQ(symbol_listing(*open(words({0x30107, 0, 0, 0, 12, 0, 0, 0, 4, 0, 0, 4}))), "Bad value");
  // Damaged copies may be refused or read in part; nothing is expected of the result, only that
  // reading comes to an end.
  for_each_damaged_copy(sample.image(), [&](const std::string &image) {
    if (const auto file = open(image)) read_everything(*file);
  });
}

} // namespace
