/*
 * Reads a small COFF object that is laid out by hand, writes it again through the library and
 * checks the new file by reading it in turn. Most tests start from that one sample or from a copy
 * with a few bytes replaced, so its fixed offsets tie them together: a change to its layout moves
 * the places that the damage tests patch. Other tests build an output from nothing to check
 * padding, symbol classes and limits of the format.
 */
#include "libquarn/byte_writer.h"
#include "orx/coff/relocations.h"
#include "orx/coff/symbol.h"
#include "orx/listing.h"

namespace {

/// Lays a file out field by field, without the library's own records.
struct raw_file {
  raw_file &numbers(size_t width, std::initializer_list<int64_t> values) {
    for (const int64_t value : values) byte_writer(bytes).unsigned_of(width, value);
    return *this;
  }
  // The field is exactly `width` bytes: shorter text is filled up with zeros and longer text is
  // cut.
  raw_file &name(std::string text, size_t width) {
    text.resize(width);
    byte_writer(bytes).text(text);
    return *this;
  }
  // Together with the two bytes of padding at its end an entry takes 20 bytes, the same as an
  // auxiliary entry.
  raw_file &symbol(std::string text, uint32_t value, int section, int type, int storage_class, int auxents) {
    return name(text, 8).numbers(4, {value}).numbers(2, {section, type}).numbers(1, {storage_class, auxents, 0, 0});
  }
  raw_file &auxent(std::initializer_list<int64_t> five_words) { return numbers(4, five_words); }

  byte_vector bytes;
};

// The file header takes 20 bytes, the section header 40 and the code 16, which gives 76. Two
// relocations of 16 bytes and five lines of 6 follow, then 15 symbol table entries of 20.
constexpr size_t relocations_at = 76, lines_at = 108, symbols_at = 138, strings_at = symbols_at + 15 * 20;

/// 16 bytes of code at 0x1000 from two source files; the functions' lines are out of order.
std::string sample() {
  raw_file raw;
  raw.numbers(2, {0x160, 1}).numbers(4, {0, symbols_at, 15}).numbers(2, {0, 0x200});
  raw.name(".text", 8)
      .numbers(4, {0x1000, 0x1000, 16, 60, relocations_at, lines_at})
      .numbers(2, {2, 5})
      .numbers(4, {0x20});
  raw.name("0123456789abcdef", 16);
  // Two relocations, each with address, symbol index, type in the upper half of a word, and
  // addend. The index 14 is the last symbol, and -1 stands for no symbol, which reads back as
  // *ABS*.
  raw.numbers(4, {0x1004, 14, 7 << 16, -4, 0x1008, -1, 3 << 16, 9});
  // A line number of 0 opens a function, and its address field is then a symbol index: 10 for g
  // and 4 for f. The two entries of g come first, so those of f start 12 bytes into the table.
  for (const auto &[address, line] : {std::pair{10, 0}, {0x100c, 2}, {4, 0}, {0x1000, 1}, {0x1004, 3}})
    raw.numbers(4, {address}).numbers(2, {line});
  // Auxiliary entries count in the numbering, so the symbols have the indices 0, 2, 4 and so on up
  // to 14. The value 8 is the index of the next .file, and the fourth word of a function's
  // auxiliary entry is the index behind its last symbol.
  raw.symbol(".file", 8, -2, 0, 103, 1).name("main.c", 20);
  raw.symbol("table", 0x1002, 1, 0x34, 2, 1).auxent({0, 24, 0x00020003, 0, 0});
  raw.symbol("f", 0x1000, 1, 0x24, 2, 1).auxent({0, 8, lines_at + 12, 8, 0});
  raw.symbol(".bf", 0x1000, 1, 0, 101, 1).auxent({0, 10 << 16, 0, 0, 0});
  raw.symbol(".file", 0, -2, 0, 103, 1).name("other.c", 20);
  raw.symbol("g", 0x1008, 1, 0x24, 3, 1).auxent({0, 8, lines_at, 14, 0});
  raw.symbol(".bf", 0x1008, 1, 0, 101, 1).auxent({0, 20 << 16, 0, 0, 0});
  // A zero in the first word means that the name is in the string table, here at 4, right behind
  // the size.
  raw.numbers(4, {0, 4, 0, 0, 2 << 24});
  raw.numbers(4, {16}).name("a_long_name", 12);
  return std::string(as_text(raw.bytes));
}

std::string patched(size_t offset, std::initializer_list<uint8_t> bytes) {
  std::string image = sample();
  std::ranges::copy(bytes, &image[offset]);
  return image;
}

class coff : public orx_fixture {
protected:
  std::unique_ptr<orx> open(std::string_view image) { return recognise(library, image); }

  std::unique_ptr<orx> begin() {
    auto file = create(library, "out", "coff-sparc");
    orx_set_arch_mach(*file, orx_arch_sparc, 0);
    return file;
  }

  static asection &add(orx &file, std::string_view name, orx_vma address, orx_size_type size, section_flags flags) {
    asection &section = *orx_make_section_anyway_with_flags(file, name, flags);
    section.vma = section.lma = address;
    section.size = size;
    return section;
  }

  /// Writes `input` again, with its text at `address`.
  bool copy(orx &input, orx_vma address) {
    auto output = begin();
    const auto symbols = *orx_canonicalize_symtab(input);
    for (asection &section : input.sections) {
      // The symbols still belong to the input, and they find their new section and address through
      // `output_section`. The size of 16 is that of the sample's .text; no contents are set.
      section.output_section = &add(*output, section.name, address, 16, section.flags);
      orx_set_reloc(*section.output_section, *orx_canonicalize_reloc(section, symbols));
    }
    return orx_set_symtab(*output, symbols) && orx_close(std::move(output));
  }

  // `index` counts symbols without their auxiliary entries, unlike the number in brackets in the
  // printed text.
  static std::string printed(orx &file, size_t index) {
    output_stream out;
    orx_print_symbol(file, out, *orx_canonicalize_symtab(file)->at(index), orx_print_symbol_all);
    return out.buffer();
  }

  static constexpr section_flags loaded = SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS;
};

TEST_F(coff, an_object_shows_its_sections_symbols_and_relocations) {
  const auto file = open(sample());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->flags.without(ORX_IN_MEMORY), HAS_RELOC | HAS_LINENO | HAS_LOCALS | HAS_SYMS);
  EXPECT_EQ(section_listing(*file), ".text 1000+10@3c|");
  EXPECT_EQ(symbol_listing(*file),
            "main.c ? 8|table T 1002|f T 1000|.bf t 1000|other.c ? 0|g t 1008|.bf t 1008|a_long_name U 0|");
  EXPECT_EQ(relocation_listing(*file, ".text"), "4 R_SPARC_WDISP30 a_long_name-4|8 R_SPARC_32 *ABS*+9|");
  EXPECT_EQ(printed(*file, 2), "[  4](sec  1)(fl 0x00)(ty  24)(scl   2) (nx 1) 0x00001000 f\n"
                               "AUX tagndx 0 ttlsiz 0x8 lnnos 120 next 8\nf :\n   1 : 00001000\n   3 : 00001004");

  const asymbol &table = *orx_canonicalize_symtab(*file)->at(1);
  EXPECT_EQ(coff_outer_derivation(orx_coff_get_syment(table)->n_type), coff_derivation::array);
  EXPECT_EQ(orx_coff_get_auxent(table, 0)->x_size, 24);
  EXPECT_EQ(orx_coff_get_auxent(table, 0)->x_dimen[1], 3);
  EXPECT_FALSE(orx_coff_get_auxent(table, 1));
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(open(patched(1, {0x0d})));
  EXPECT_FALSE(open(patched(1, {0x50})));
}

TEST_F(coff, line_numbers_count_from_the_start_of_their_function) {
  const auto file = open(sample());
  EXPECT_EQ(line_at(*file, 0), "main.c:f:10");
  EXPECT_EQ(line_at(*file, 6), "main.c:f:12");
  EXPECT_EQ(line_at(*file, 8), "other.c:g:20");
  EXPECT_EQ(line_at(*file, 12), "other.c:g:21");
  EXPECT_EQ(line_at(*file, 0x200), "other.c:?:0");
}

TEST_F(coff, a_copy_reorders_the_symbols_and_keeps_all_that_refers_to_them) {
  const auto input = open(sample());
  ASSERT_TRUE(copy(*input, 0x2000));
  const auto file = open(file_text("out"));
  // `table`, a global that is no function, moves behind the functions, and the undefined symbol
  // stays last. So f goes from index 4 to 2 and the second .file from 8 to 6, and the numbers
  // stored in other entries have to follow.
  EXPECT_EQ(symbol_listing(*file),
            "main.c ? 6|f T 2000|.bf t 2000|other.c ? 0|g t 2008|.bf t 2008|table T 2002|a_long_name U 0|");
  EXPECT_EQ(relocation_listing(*file, ".text"), "4 R_SPARC_WDISP30 a_long_name-4|8 R_SPARC_32 *ABS*+9|");
  EXPECT_EQ(printed(*file, 1), "[  2](sec  1)(fl 0x00)(ty  24)(scl   2) (nx 1) 0x00002000 f\n"
                               "AUX tagndx 0 ttlsiz 0x8 lnnos 112 next 6\nf :\n   1 : 00002000\n   3 : 00002004");
  EXPECT_EQ(line_at(*file, 12), "other.c:g:21");
}

TEST_F(coff, sections_are_padded_and_pages_agree_with_addresses) {
  // Three section headers end at 20 + 3 * 40 = 0x8c, where an object's contents begin. In a paged
  // file the offset must agree with the address within a page; 0x20 lies inside the headers, so
  // .text goes to 0x10020. The 5 bytes of .text grow to 8, while .stabstr keeps its 3.
  for (const auto &[flags, expected] : {std::pair{ORX_NO_FLAGS, ".text 10020+8@8c|.stabstr 0+3@94|.bss 20000+5@0|"},
                                        {EXEC_P | D_PAGED, ".text 10020+8@10020|.stabstr 0+3@10028|.bss 20000+5@0|"}}) {
    auto file = begin();
    file->flags = flags;
    add(*file, ".text", 0x10020, 5, loaded);
    add(*file, ".stabstr", 0, 3, SEC_HAS_CONTENTS);
    add(*file, ".bss", 0x20000, 5, SEC_ALLOC);
    ASSERT_TRUE(orx_close(std::move(file)));
    file = open(file_text("out"));
    EXPECT_EQ(section_listing(*file), expected);
    EXPECT_TRUE(read_everything(*file));
  }
}

TEST_F(coff, padding_of_an_executable_stops_where_the_next_section_begins_in_memory) {
  auto file = begin();
  file->flags = EXEC_P | D_PAGED;
  // Rounding up to 0x1000 would run over .data at 0x10020, so .text keeps its 0x20 bytes. The 4
  // bytes of .data can grow to 8, just up to .bss.
  add(*file, ".text", 0x10000, 0x20, loaded | SEC_CODE).alignment_power = 12;
  add(*file, ".data", 0x10020, 4, loaded | SEC_DATA).alignment_power = 3;
  add(*file, ".bss", 0x10028, 4, SEC_ALLOC);
  ASSERT_TRUE(orx_close(std::move(file)));
  file = open(file_text("out"));
  EXPECT_EQ(section_listing(*file), ".text 10000+20@10000|.data 10020+8@10020|.bss 10028+4@0|");
}

TEST_F(coff, generic_codes_find_their_types) {
  const auto file = begin();
  const std::pair<orx_reloc_code_real_type, int> rows[] = {
      {ORX_RELOC_NONE, 0},
      {ORX_RELOC_8, 1},
      {ORX_RELOC_16, 2},
      {ORX_RELOC_32, 3},
      {ORX_RELOC_CTOR, 3},
      {ORX_RELOC_8_PCREL, 4},
      {ORX_RELOC_32_PCREL, 6},
      {ORX_RELOC_32_PCREL_S2, 7},
      {ORX_RELOC_SPARC_WDISP22, 8},
      {ORX_RELOC_HI22, 9},
      {ORX_RELOC_SPARC22, 10},
      {ORX_RELOC_SPARC13, 11},
      {ORX_RELOC_LO10, 12},
      {ORX_RELOC_SPARC_GOT10, 13},
      {ORX_RELOC_SPARC_GOT13, 14},
      {ORX_RELOC_SPARC_GOT22, 15},
      {ORX_RELOC_SPARC_PC10, 16},
      {ORX_RELOC_SPARC_PC22, 17},
      {ORX_RELOC_SPARC_WPLT30, 18},
      {ORX_RELOC_SPARC_COPY, 19},
      {ORX_RELOC_SPARC_GLOB_DAT, 20},
      {ORX_RELOC_SPARC_JMP_SLOT, 21},
      {ORX_RELOC_SPARC_RELATIVE, 22},
      {ORX_RELOC_16_PCREL, -1},
      {ORX_RELOC_SPARC_UA32, -1},
      {ORX_RELOC_SPARC_REV32, -1},
  };
  const auto table = coff_sparc_howto_table();
  for (const auto &[code, row] : rows) {
    const reloc_howto_type *const found = orx_reloc_type_lookup(*file, code);
    EXPECT_EQ(found ? found - table.data() : -1, row) << code;
  }
}

TEST_F(coff, a_class_set_on_a_symbol_is_written_with_its_place) {
  auto file = begin();
  asection &bss = add(*file, ".bss", 0x3000, 8, SEC_ALLOC);
  const auto made = [&](std::string_view name, asection *section, orx_vma value, decltype(asymbol::flags) flags) {
    asymbol *const symbol = orx_make_empty_symbol(*file);
    symbol->name = name;
    symbol->section = section;
    symbol->value = value;
    symbol->flags = flags;
    return symbol;
  };
  asymbol *const label = made("label", &bss, 4, BSF_LOCAL);
  asymbol *const outside = made("outside", orx_und_section_ptr, 0, {});
  coff_symbol_type *const debugging = coff_orx_make_debug_symbol(*file);
  EXPECT_EQ(debugging->section, orx_abs_section_ptr);
  EXPECT_EQ(debugging->flags, BSF_DEBUGGING);
  const auto blank = orx_coff_get_syment(*debugging);
  ASSERT_TRUE(blank);
  EXPECT_EQ(std::tuple(blank->n_value, blank->n_scnum, blank->n_type, blank->n_sclass, blank->n_numaux),
            std::tuple(0, 0, 0, 0, 0));
  debugging->name = "debugging";
  debugging->value = 7;

  // A symbol made without COFF data has no native entry to show; setting a class creates one.
  EXPECT_FALSE(orx_coff_get_syment(*label));
  for (const auto &[symbol, storage_class] :
       {std::pair<asymbol *, uint8_t>{label, C_LABEL}, {outside, C_EXT}, {debugging, C_STAT}})
    ASSERT_TRUE(orx_coff_set_symbol_class(*symbol, storage_class));
  EXPECT_EQ(orx_coff_get_syment(*label)->n_sclass, C_LABEL);

  auto other = create(toys, "other", "toy");
  // Cleared so that the check below cannot be met by an error left from before.
  orx_set_error(orx_error_no_error);
  EXPECT_FALSE(orx_coff_set_symbol_class(*orx_make_empty_symbol(*other), C_EXT));
  EXPECT_EQ(orx_get_error(), orx_error_invalid_operation);

  ASSERT_TRUE(orx_set_symtab(*file, {label, outside, debugging}));
  ASSERT_TRUE(orx_close(std::move(file)));
  file = open(file_text("out"));
  struct entry {
    std::string_view name;
    int64_t value;
    int section, storage_class;
  };
  // The value written is an address, 0x3000 + 4 for `label`. The debugging symbol gets the debug
  // section number, although in memory it belongs to the absolute section.
  const entry expected[] = {
      {"label", 0x3004, 1, C_LABEL}, {"outside", 0, COFF_N_UNDEF, C_EXT}, {"debugging", 7, COFF_N_DEBUG, C_STAT}};
  const auto symbols = *orx_canonicalize_symtab(*file);
  for (const entry &want : expected) {
    const auto found = std::ranges::find(symbols, want.name, &asymbol::name);
    ASSERT_NE(found, symbols.end()) << want.name;
    const internal_syment written = *orx_coff_get_syment(**found);
    EXPECT_EQ(std::tuple(written.n_value, written.n_scnum, written.n_sclass),
              std::tuple(want.value, want.section, want.storage_class))
        << want.name;
  }
}

TEST_F(coff, more_relocations_than_a_header_can_count_are_refused) {
  auto file = begin();
  const arelent entry{.symbol = orx_abs_section_ptr->symbol, .howto = orx_reloc_name_lookup(*file, "r_sparc_32")};
  ASSERT_EQ(entry.howto, orx_reloc_type_lookup(*file, ORX_RELOC_CTOR));
  // The count has 16 bits in the section header, and 70000 is 0x11170.
  orx_set_reloc(add(*file, ".text", 0, 4, loaded), std::vector(70000, entry));
  EXPECT_FALSE(orx_close(std::move(file)));
  EXPECT_EQ(messages, "out: .text: reloc overflow: 0x11170 > 0xffff|");
}

TEST_F(coff, damage_is_named) {
  const struct {
    std::string image;
    bool is_readable;
    std::string_view message;
  } cases[] = {
      {patched(12, {0xff, 0xff, 0xff, 0xff}), false, ""},
      {patched(strings_at + 3, {2}), false, "in: bad string table size 2|"},
      {patched(strings_at - 3, {1}), false, ""},
      {patched(strings_at - 4, {99}), true, "in: Unrecognized storage class 99 for *UND* symbol `a_long_name'|"},
      {patched(relocations_at + 7, {15}), true, "in: warning: illegal symbol index 15 in relocs|"},
      {patched(lines_at + 3, {11}), true, "in: warning: illegal symbol index 0xb in line number entry 0|"},
      {patched(lines_at + 3, {4}), true, "in: warning: duplicate line number information for `f'|"},
      {patched(48, {0x7f}), true, "in: warning: line number table read failed|"},
  };
  // In the order of the table: too many symbols; a string table smaller than its own size word; an
  // auxiliary entry beyond the last symbol; an unknown class; a relocation against index 15, one
  // past the end; a line entry that names an auxiliary entry; f given lines twice; and lines far
  // outside the file. From the fourth on the file stays readable.
  for (const auto &[image, is_readable, message] : cases) {
    messages.clear();
    EXPECT_EQ(read_everything(*open(image)), is_readable) << message;
    EXPECT_EQ(messages, message);
  }
  EXPECT_TRUE(symbol_listing(*open(sample().substr(0, strings_at))).ends_with("<corrupt> U 0|"));

  // Type 24 has no description, which reading tolerates, but writing cannot go on without one.
  const auto unknown_type = open(patched(relocations_at + 9, {24}));
  messages.clear();
  EXPECT_FALSE(copy(*unknown_type, 0));
  EXPECT_EQ(messages, "out: unsupported relocation type (null)|");
}

TEST_F(coff, contents_or_relocations_beyond_the_end_of_the_file_are_refused) {
  // The size of .text, where its contents are, where its relocations are and how many: each too large for the file.
  for (const std::string &image : {patched(36, {0x68, 0x73, 0x74, 0x72}), patched(40, {0x74, 0x61, 0x62, 0}),
                                   patched(44, {0x7f, 0, 0, 0}), patched(52, {0xff, 0xff})}) {
    EXPECT_EQ(open(image), nullptr);
    EXPECT_EQ(orx_get_error(), orx_error_file_truncated);
  }
}

TEST_F(coff, no_damage_breaks_reading_or_copying) {
  for_each_damaged_copy(sample(), [&](const std::string &image) {
    const auto file = open(image);
    if (file && read_everything(*file)) copy(*file, 0);
  });
}

} // namespace
