// The COFF reader over small files written here entry by entry: source files, functions with their lines, blocks,
// records and typedefs, and the damage the reader must survive.
#include "../../arch/arch_fixture.h"
#include "../../support/console_fixture.h"
#include "libquarn/byte_writer.h"
#include "libquarn/configuration.h"
#include "orx/coff/headers.h"
#include "orx/coff/symbol_entries.h"
#include "orx/targets/targets.h"
#include "support/scratch_directory.h"
#include "vesk/readers/coff/coff_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/types/type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace {

// Writes small COFF files byte by byte, loads them through symbol_file_add and looks at the
// symtabs, symbols, line tables and complaints that come out. A test fills a coff_builder in file
// order, since the symbol entries refer to each other by index; build() then lays out headers,
// contents, line numbers, symbols and strings. The fixture writes the bytes to a scratch
// directory, loads them and frees the object files after each test. Damaged input is expected
// either to be complained of while reading goes on, or to end in a vesk_exception.
constexpr uint32_t text_addr = 0x1000, data_addr = 0x2000, text_size = 0x40;
// The low four bits hold the basic type and the bits above them what is derived from it: 0x24 is
// function (2) of int (4), and 0x18 is pointer (1) to struct (8).
constexpr uint16_t int_type = 4, struct_type = 8, function_of_int = 0x24, pointer_to_struct = 0x18;

/// A COFF file of a ".text" and a ".data" section, its line numbers and its symbol table.
class coff_builder {
public:
  /// The index the next entry gets.
  uint32_t next_index() const { return uint32_t(entries_.size()); }

  // Returns the index of the symbol itself. An auxiliary entry takes an index of its own, so a
  // symbol with one moves next_index() on by two.
  uint32_t add(std::string_view name, uint32_t value, int16_t section, uint16_t type, uint8_t sclass,
               std::optional<internal_auxent> aux = std::nullopt) {
    const uint32_t index = next_index();
    internal_syment entry{.n_name = name_of(name),
                          .n_value = value,
                          .n_scnum = section,
                          .n_type = type,
                          .n_sclass = sclass,
                          .n_numaux = uint8_t(aux ? 1 : 0)};
    entries_.push_back({entry, std::nullopt});
    // The auxiliary entry is stored with its symbol because build() needs the symbol to encode it.
    if (aux) entries_.push_back({entry, aux});
    return index;
  }
  // The value of a ".file" symbol is the index of the next one, or of the first global after the
  // last file. Names of up to 14 characters fit into the auxiliary entry.
  uint32_t file(std::string_view name, uint32_t next_file) {
    return add(".file", next_file, COFF_N_DEBUG, 0, C_FILE, internal_auxent{.x_fname = name_of(name, 14)});
  }
  uint32_t text_section_symbol(uint32_t start, uint32_t size) {
    return add(".text", start, 1, 0, C_STAT, internal_auxent{.x_scnlen = size});
  }
  /// A function of `size` bytes whose lines start at line entry `first_line_entry`.
  uint32_t function(std::string_view name, uint32_t address, uint32_t size, uint8_t sclass, size_t first_line_entry,
                    uint32_t end_index) {
    // The line pointer is a file offset. Without a ".stab" section, lines_at() is 20 + 2 * 40 + 64
    // + 8 = 172, and each line entry takes 6 bytes.
    return add(name, address, 1, function_of_int, sclass,
               internal_auxent{
                   .x_fsize = size, .x_lnnoptr = lines_at() + uint32_t(first_line_entry * 6), .x_endndx = end_index});
  }
  uint32_t marker(std::string_view name, uint32_t address, uint8_t sclass, uint16_t line = 0) {
    return add(name, address, 1, 0, sclass, internal_auxent{.x_lnno = line});
  }
  void line(uint32_t addr_or_symbol, uint16_t line) { lines_.push_back({addr_or_symbol, line}); }
  void stab_without_strings() { stab_ = true; }
  // Leaves only the four length bytes, so it suits a file whose names all fit inline.
  void no_string_table_beyond_its_length() { strings_.clear(); }

  // The order of writing must agree with the offsets computed from the same sizes, as nothing is
  // patched afterwards.
  byte_vector build() const {
    byte_vector out;
    byte_writer w(out);
    const uint32_t symtab_at = lines_at() + uint32_t(lines_.size() * internal_lineno::file_size);
    // The symbol count includes the auxiliary entries, as next_index() counts both.
    internal_filehdr{.f_magic = coff_sparc_magic,
                     .f_nscns = uint16_t(stab_ ? 3 : 2),
                     .f_symptr = symtab_at,
                     .f_nsyms = next_index(),
                     .f_flags = F_EXEC}
        .encode(w);
    const uint32_t contents = 20 + 40 * (stab_ ? 3 : 2);
    internal_scnhdr{.s_name = ".text",
                    .s_paddr = text_addr,
                    .s_vaddr = text_addr,
                    .s_size = text_size,
                    .s_scnptr = contents,
                    .s_lnnoptr = lines_at(),
                    .s_nlnno = uint16_t(lines_.size()),
                    .s_flags = STYP_TEXT}
        .encode(w);
    internal_scnhdr{.s_name = ".data",
                    .s_paddr = data_addr,
                    .s_vaddr = data_addr,
                    .s_size = 8,
                    .s_scnptr = contents + text_size,
                    .s_flags = STYP_DATA}
        .encode(w);
    // The section has no contents, so adding it moves the later parts only by its 40-byte header.
    if (stab_) internal_scnhdr{.s_name = ".stab", .s_size = 0, .s_flags = STYP_INFO}.encode(w);
    w.zeros(text_size + 8);
    for (const internal_lineno &entry : lines_) entry.encode(w);
    for (const auto &[entry, aux] : entries_)
      if (aux)
        aux->encode(w, entry);
      else
        entry.encode(w);
    // The length counts its own four bytes, so an empty table is written as 4.
    w.u32(uint32_t(4 + strings_.size()));
    w.text(strings_);
    return out;
  }

  uint32_t lines_at() const { return 20 + 40 * (stab_ ? 3 : 2) + text_size + 8; }

private:
  // Offsets count from the start of the length field, so the first long name is at 4. Each call
  // with a long name appends it again, even if it is already there.
  coff_name name_of(std::string_view name, size_t inline_size = 8) {
    if (name.size() <= inline_size) return {.text = name};
    const uint32_t offset = uint32_t(4 + strings_.size());
    strings_ += std::string(name) + '\0';
    return {.offset = offset};
  }

  std::vector<std::pair<internal_syment, std::optional<internal_auxent>>> entries_;
  std::vector<internal_lineno> lines_;
  std::string strings_;
  bool stab_ = false;
};

/// A source file "calc.c" with `add` over [0x1000, 0x1020): its first line 3 at 0x1000, lines 4 and 5 after it.
void add_function(coff_builder &b, uint32_t globals) {
  // The entries take indexes 0 to 10: two each for the file, section, function, ".bf" and ".ef",
  // and one for the argument. The globals can therefore start at 11.
  b.file("calc.c", globals);
  b.text_section_symbol(text_addr, 0x20);
  const uint32_t add = b.function("add", text_addr, 0x20, C_EXT, 0, 0);
  b.line(add, 0);
  b.line(text_addr, 1);
  b.line(text_addr + 8, 2);
  b.line(text_addr + 0x10, 3);
  b.marker(".bf", text_addr, C_FCN, 3);
  // The argument has to lie between ".bf" and ".ef" to belong to the function.
  b.add("a", 68, COFF_N_UNDEF, int_type, C_ARG);
  b.marker(".ef", text_addr + 0x1c, C_FCN, 3);
}

class coff_reader : public testing::console_test {
protected:
  static void SetUpTestSuite() {
    testing::start_architecture();
    // A static initializer runs once in the process, so the reader is not registered again if the
    // suite is set up again.
    [[maybe_unused]] static const bool registered = (_initialize_coffread(), true);
  }
  void SetUp() override {
    static orx_library library = orx_init(rtems_configuration);
    set_vesk_orx_library(library);
    // Complaints are counted across loads, so the counts are cleared before each test and the
    // limit is raised for its duration. complained() can then find them in the printed output.
    symfile_complaints().clear(false, false);
    saved_limit_ = std::exchange(stop_whining(), 100);
  }
  void TearDown() override {
    free_all_objfiles();
    stop_whining() = saved_limit_;
  }

  // Errors of the read pass through to the test. A test that loads two files gives the second its
  // own name.
  objfile *load(const coff_builder &b, std::string_view name = "calc.coff") {
    const byte_vector bytes = b.build();
    const std::string path = dir_.write(name, std::string(bytes.begin(), bytes.end()));
    return symbol_file_add(path, 0, nullptr, 0);
  }

  static symtab *symtab_named(objfile &record, std::string_view name) {
    for (symtab *s : record.symtabs)
      if (s->filename == name) return s;
    return nullptr;
  }
  /// The symbol of that name and domain in the symtab's global or static block.
  static symbol *symbol_in(const symtab &s, std::string_view name, domain_enum domain = VAR_DOMAIN) {
    // The global block is searched first, so a static symbol of the same name and domain would not
    // be returned.
    for (block_enum which : {GLOBAL_BLOCK, STATIC_BLOCK}) {
      dict_iterator iter;
      for (symbol *sym = dict_iterator_first(*s.blockvector->blocks[which]->dict, iter); sym;
           sym = dict_iterator_next(iter))
        if (sym->ginfo.name == name && sym->domain == domain) return sym;
    }
    return nullptr;
  }
  /// Whether the complaint was printed.
  bool complained(std::string_view text) const { return err.string().find(text) != std::string::npos; }

  scratch_directory dir_;
  int saved_limit_ = 0;
};

TEST_F(coff_reader, a_function_gets_its_symbol_block_arguments_and_lines) {
  coff_builder b;
  // Index 99 lies past the last entry, so no symbol counts as following the files.
  add_function(b, 99);
  objfile *record = load(b);
  symtab *calc = symtab_named(*record, "calc.c");
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(cached_details(*calc).debugformat, "COFF");
  symbol *add = symbol_in(*calc, "add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->aclass(), LOC_BLOCK);
  EXPECT_EQ(add->ginfo.value.block->startaddr, text_addr);
  EXPECT_EQ(add->ginfo.value.block->endaddr, text_addr + 0x20);
  EXPECT_EQ(add->type->code(), TYPE_CODE_FUNC);
  ASSERT_NE(calc->linetable, nullptr);
  std::vector<std::pair<int, CORE_ADDR>> lines;
  for (const linetable_entry &e : calc->linetable->items) lines.emplace_back(e.line, e.pc);
  const std::vector<std::pair<int, CORE_ADDR>> expected = {{3, text_addr}, {4, text_addr + 8}, {5, text_addr + 0x10}};
  // Whole vectors are compared, so an extra entry, such as an end marker, would fail the test as
  // well.
  EXPECT_EQ(lines, expected);
  const minimal_symbol *msym = lookup_minimal_symbol("add", nullptr, record).minsym;
  ASSERT_NE(msym, nullptr);
  EXPECT_EQ(msym->type, mst_text);
}

TEST_F(coff_reader, a_static_function_is_text_and_a_one_line_function_keeps_its_first_line) {
  coff_builder b;
  b.file("one.c", 99);
  b.text_section_symbol(text_addr, 0x10);
  const uint32_t f = b.function("f", text_addr, 0x10, C_STAT, 0, 0);
  b.line(f, 0);
  b.marker(".bf", text_addr + 4, C_FCN, 7);
  b.marker(".ef", text_addr + 0xc, C_FCN, 1);
  objfile *record = load(b);
  // A static function is expected to be plain text, the same kind as the external one in the test
  // above.
  EXPECT_EQ(lookup_minimal_symbol("f", nullptr, record).minsym->type, mst_text);
  symtab *one = symtab_named(*record, "one.c");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(one->linetable, nullptr);
  ASSERT_FALSE(one->linetable->items.empty());
  EXPECT_EQ(one->linetable->items.front().line, 7);
  EXPECT_EQ(one->linetable->items.front().pc, text_addr + 4);
}

TEST_F(coff_reader, symbols_past_the_file_chain_go_to_a_globals_symtab) {
  // The file's entries end at index 11, where the globals begin.
  coff_builder b;
  add_function(b, 11);
  ASSERT_EQ(b.next_index(), 11u);
  b.add("origin", data_addr, 2, int_type, C_EXT);
  objfile *record = load(b);
  symtab *globals_symtab = symtab_named(*record, "_globals_");
  ASSERT_NE(globals_symtab, nullptr);
  EXPECT_NE(symbol_in(*globals_symtab, "origin"), nullptr);
  EXPECT_EQ(lookup_minimal_symbol("origin", nullptr, record).minsym->type, mst_data);
}

TEST_F(coff_reader, a_typedef_of_a_pointer_to_an_empty_record_is_completed_from_a_later_file) {
  coff_builder b;
  // one.c: "typedef struct s *sp;" with struct s still empty, as a tag without entries.
  const uint32_t second = 5;
  // The file takes indexes 0 and 1, "sp" 2 and 3, and "x" 4, so the second file starts at 5.
  b.file("one.c", second);
  // The empty auxiliary entry has tag index 0, so nothing but the name connects this pointer with
  // the struct of the second file.
  b.add("sp", 0, COFF_N_DEBUG, pointer_to_struct, C_TPDEF, internal_auxent{});
  ASSERT_EQ(b.next_index(), second - 1);
  b.add("x", 0, COFF_N_ABS, int_type, C_EXT);
  // two.c: struct s { int x; int y; } and the same typedef of a pointer to it.
  ASSERT_EQ(b.next_index(), second);
  b.file("two.c", 99);
  const uint32_t tag = b.next_index();
  // The end index is the one after ".eos": two entries for the tag, one for each field and two for
  // ".eos" make six.
  b.add("s", 0, COFF_N_DEBUG, struct_type, C_STRTAG, internal_auxent{.x_size = 8, .x_endndx = tag + 6});
  b.add("x", 0, COFF_N_ABS, int_type, C_MOS);
  b.add("y", 4, COFF_N_ABS, int_type, C_MOS);
  b.add(".eos", 8, COFF_N_ABS, 0, C_EOS, internal_auxent{.x_tagndx = tag, .x_size = 8});
  b.add("sp", 0, COFF_N_DEBUG, pointer_to_struct, C_TPDEF, internal_auxent{.x_tagndx = tag, .x_size = 8});
  objfile *record = load(b);
  symbol *opaque = symbol_in(*symtab_named(*record, "one.c"), "sp");
  ASSERT_NE(opaque, nullptr);
  // Follows the pointer of the first file's typedef, which must now lead to the full struct. Its
  // second field lies at byte 4, thus bit 32.
  const type *target = opaque->type->main_type->target_type;
  EXPECT_EQ(target->length, 8u);
  ASSERT_EQ(target->main_type->fields.size(), 2u);
  EXPECT_EQ(target->main_type->fields[1].name, "y");
  EXPECT_EQ(target->main_type->fields[1].loc.bitpos, 32);
}

TEST_F(coff_reader, a_tag_name_that_a_compiler_invented_names_no_type) {
  coff_builder b;
  b.file("tags.c", 99);
  for (std::string_view name : {"~0fake", ".1fake", "real"}) {
    const uint32_t tag = b.next_index();
    b.add(name, 0, COFF_N_DEBUG, struct_type, C_STRTAG, internal_auxent{.x_size = 4, .x_endndx = tag + 3});
    b.add(".eos", 4, COFF_N_ABS, 0, C_EOS, internal_auxent{.x_tagndx = tag, .x_size = 4});
  }
  objfile *record = load(b);
  const symtab *tags = symtab_named(*record, "tags.c");
  ASSERT_NE(tags, nullptr);
  for (std::string_view name : {"~0fake", ".1fake"}) {
    // The symbol can still be found under the invented name; only its type goes without one.
    const symbol *sym = symbol_in(*tags, name, STRUCT_DOMAIN);
    ASSERT_NE(sym, nullptr) << name;
    EXPECT_TRUE(sym->type->main_type->tag_name.empty()) << name;
  }
  EXPECT_EQ(symbol_in(*tags, "real", STRUCT_DOMAIN)->type->main_type->tag_name, "real");
}

TEST_F(coff_reader, a_string_table_of_only_its_length_is_empty) {
  coff_builder b;
  add_function(b, 99);
  // The names here are all short enough to be stored inline, so none of them needs the string
  // table.
  b.no_string_table_beyond_its_length();
  EXPECT_NE(symtab_named(*load(b), "calc.c"), nullptr);
}

TEST_F(coff_reader, unmatched_scopes_are_complained_of_and_reading_goes_on) {
  coff_builder b;
  b.file("scopes.c", 99);
  // The file symbol takes indexes 0 and 1, which makes this marker the symbol 2 named in the
  // complaint.
  b.marker(".eb", text_addr, C_BLOCK);
  b.marker(".bb", text_addr, C_BLOCK);
  b.marker(".bb", text_addr + 4, C_BLOCK);
  b.marker(".eb", text_addr + 8, C_BLOCK);
  // No ".bf" came before, so there is no function to end.
  b.marker(".ef", text_addr + 8, C_FCN);
  b.add("later", data_addr, 2, int_type, C_EXT);
  objfile *record = nullptr;
  // Outside a function, ".ef" is an error that ends the read.
  try {
    // When the load throws, the assignment does not happen and record stays null.
    record = load(b);
    FAIL() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Bad coff function information.");
  }
  EXPECT_TRUE(complained("`.eb' symbol without matching `.bb' symbol ignored starting at symnum 2"));
  EXPECT_FALSE(complained("Mismatched"));
  (void)record;

  // The same stray ".eb" without the fatal ".ef" shows that the symbols after it are still read.
  coff_builder c;
  c.file("scopes.c", 99);
  c.marker(".eb", text_addr, C_BLOCK);
  c.add("later", data_addr, 2, int_type, C_EXT);
  EXPECT_NE(symbol_in(*symtab_named(*load(c, "c.coff"), "scopes.c"), "later"), nullptr);
}

// Only the innermost scope left open at the end of a file is closed: a function whose ".bf" has no ".ef" and whose
// scope was dropped has no block, and is a label of its code.
TEST_F(coff_reader, a_function_left_without_its_block_is_a_label) {
  coff_builder b;
  b.file("open.c", 99);
  // Both functions stay open: `f` has no ".ef" before `g` begins, and the file ends before `g` is
  // closed.
  b.function("f", text_addr, 0x10, C_EXT, 0, 0);
  b.marker(".bf", text_addr, C_FCN, 3);
  b.function("g", text_addr + 0x10, 0x10, C_EXT, 0, 0);
  b.marker(".bf", text_addr + 0x10, C_FCN, 9);
  const symtab *open = symtab_named(*load(b), "open.c");
  ASSERT_NE(open, nullptr);
  const symbol *f = symbol_in(*open, "f"), *g = symbol_in(*open, "g");
  ASSERT_TRUE(f && g);
  EXPECT_EQ(f->aclass(), LOC_LABEL);
  // As a label the symbol holds an address instead of a block.
  EXPECT_EQ(f->ginfo.value.address, text_addr);
  ASSERT_EQ(g->aclass(), LOC_BLOCK);
  EXPECT_EQ(g->ginfo.value.block->function, g);
}

TEST_F(coff_reader, bad_offsets_and_counts_are_complained_of) {
  coff_builder b;
  b.file("calc.c", 99);
  b.text_section_symbol(text_addr, 0x20);
  // Line numbers before the table, and a tag index past the symbols.
  b.add("add", text_addr, 1, function_of_int, C_EXT, internal_auxent{.x_fsize = 0x20, .x_lnnoptr = 8});
  b.line(2, 0);
  b.line(text_addr, 1);
  b.marker(".bf", text_addr, C_FCN, 3);
  b.marker(".ef", text_addr + 0x1c, C_FCN, 3);
  b.add("odd", data_addr, 2, struct_type, C_EXT, internal_auxent{.x_tagndx = 0x7fffffff, .x_size = 4});
  // Neither kind of damage may end the read; an exception here would fail the test.
  load(b);
  EXPECT_TRUE(complained("Line number pointer 8 lower than start of line numbers"));
  EXPECT_TRUE(complained("Symbol table entry for odd has bad tagndx value"));
}

TEST_F(coff_reader, a_name_past_the_string_table_and_a_file_name_too_long_are_complained_of) {
  coff_builder b;
  // The name is longer than the 14 inline characters and goes into the string table, where its
  // length exceeds what the reader takes.
  b.file(std::string(9000, 'n'), 99);
  b.add("x", data_addr, 2, int_type, C_EXT);
  byte_vector bytes = b.build();
  // The symbol "x" gets a name in the string table far past its end.
  const size_t x_at = b.lines_at() + 2 * coff_entry_size;
  // Four zero bytes at the start of a name field mean that the next four are an offset into the
  // string table.
  store_unsigned(byte_span(bytes).subspan(x_at, 4), 0);
  store_unsigned(byte_span(bytes).subspan(x_at + 4, 4), 0x7ffffff0);
  const std::string path = dir_.write("bad.coff", std::string(bytes.begin(), bytes.end()));
  objfile *record = symbol_file_add(path, 0, nullptr, 0);
  EXPECT_TRUE(complained("coff file name too long in symbol 0"));
  EXPECT_TRUE(complained("bad string table offset in symbol 2"));
  ASSERT_FALSE(record->symtabs.empty());
  // The long name is cut, not dropped, and keeps one character less than the limit.
  EXPECT_EQ(record->symtabs.front()->filename.size(), coff_file_name_limit - 1);
}

TEST_F(coff_reader, a_truncated_symbol_table_is_an_error) {
  coff_builder b;
  add_function(b, 99);
  byte_vector bytes = b.build();
  // Keeps the four line entries and the first three symbol entries, while the header still
  // announces eleven.
  bytes.resize(b.lines_at() + 4 * internal_lineno::file_size + 3 * coff_entry_size);
  const std::string path = dir_.write("short.coff", std::string(bytes.begin(), bytes.end()));
  try {
    symbol_file_add(path, 0, nullptr, 0);
    FAIL() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_NE(e.message.find("error reading symbols"), std::string::npos) << e.message;
  }
}

TEST_F(coff_reader, a_stab_section_without_its_strings_is_corrupted) {
  coff_builder b;
  add_function(b, 99);
  // Adds a ".stab" section with no ".stabstr" beside it, and load() must report this as an error,
  // not just a complaint.
  b.stab_without_strings();
  try {
    load(b);
    FAIL() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_NE(e.message.find("The file has a `.stabs' section, but no `.stabstr' section."), std::string::npos)
        << e.message;
  }
}

} // namespace
} // namespace vesk
