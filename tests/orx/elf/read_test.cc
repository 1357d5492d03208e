/*
 * Reads ELF files whose bytes are known and compares what the library reports with text or numbers
 * written out here. Samples from the fixture are read whole, or first damaged through raw_elf,
 * whose setters change a field without moving anything else. A read yields either a file to query
 * or nothing, and its complaints gather in `messages`, each ended by a bar. Tests that look at
 * those messages more than once therefore clear them in between. The last two tests leave ordinary
 * reading aside: one rebuilds a file from the memory of a loaded program, the other looks up
 * section types by name.
 */
#include "libquarn/output_stream.h"
#include "orx/elf/fixture.h"
#include "orx/elf/read/memory_image.h"
#include "orx/elf/read/tables.h"
#include "orx/elf/special_sections.h"

namespace {

class ElfReading : public elf_fixture {
protected:
  // Joins the printed symbols into one text, so that a single comparison covers their order as
  // well as their fields.
  static std::string listing(orx &file, const orx_symbol_table &symbols) {
    output_stream out;
    for (const asymbol *symbol : symbols) {
      orx_print_symbol(file, out, *symbol, orx_print_symbol_all);
      out.put('\n');
    }
    return out.buffer();
  }

  /// Asks for everything that a dumper or a copier would.
  void exercise(const std::string &bytes) {
    const auto file = read({bytes});
    // Being refused is a proper outcome for damaged bytes; the queries below need a file that was
    // recognized as ELF.
    if (!file || !orx_is_elf(*file)) return;
    output_stream out;
    orx_print_private_orx_data(*file, out);
    if (const auto symbols = orx_canonicalize_symtab(*file)) listing(*file, *symbols);
    if (const auto symbols = orx_canonicalize_dynamic_symtab(*file)) {
      listing(*file, *symbols);
      // Relocations and synthetic symbols are asked for with the dynamic symbols just read, so
      // both are skipped when those cannot be had.
      orx_canonicalize_dynamic_reloc(*file, *symbols);
      orx_get_synthetic_symtab(*file, {}, *symbols);
    }
    copy(*file, ".data");
  }
};

TEST_F(ElfReading, AnObjectHasItsSectionsGroupsSymbolsAndRelocations) {
  const auto file = read(sample_object());
  ASSERT_TRUE(file) << messages;
  EXPECT_EQ(file->xvec->name, "elf32-sparc");
  // Masked with the flags that the vector allows for a file, so other bits do not disturb the
  // comparison.
  EXPECT_EQ(file->flags & file->xvec->object_flags, HAS_RELOC | HAS_SYMS);

  using described = std::tuple<std::string, orx_size_type, section_flags>;
  // Name, size and flags are gathered in file order. The symbol, string and relocation tables do
  // not appear as sections of their own, and `%A` adds the group in brackets to a member's name.
  std::vector<described> sections;
  for (const asection &section : file->sections)
    sections.emplace_back(format("%A", section), section.size, section.flags);
  const section_flags plain = SEC_HAS_CONTENTS | SEC_READONLY;
  EXPECT_EQ(sections, (std::vector<described>{{".group", 12, plain | SEC_GROUP | SEC_EXCLUDE | SEC_LINK_ONCE},
                                              {".text.f[f]", 12, code | SEC_RELOC},
                                              {".data.f[f]", 4, data},
                                              {".debug_str", 2, plain | SEC_MERGE | SEC_STRINGS | SEC_DEBUGGING},
                                              {".note.gnu.build-id", 20, plain},
                                              {".gnu.attributes", 16, plain}}));
  EXPECT_EQ(as_text(elf_tdata(*file).build_id), "IDID");
  EXPECT_EQ(elf_tdata(*file).attributes.get(4).i, 0x20U);

  const auto symbols = *orx_canonicalize_symtab(*file);
  // For the common symbol the size, 0x18, is printed first and the alignment, 8, second, the
  // reverse of their order in the symbol record. Symbol `t` is defined in section 7, the string
  // table, which is not in the section list, so it is shown as absolute.
  EXPECT_EQ(listing(*file, symbols), "00000000 l    d  .text.f\t00000000 .text.f\n"
                                     "00000004  w    F .text.f\t00000008 .hidden f\n"
                                     "00000000         *UND*\t00000000 u\n"
                                     "00000018       O *COM*\t00000008 c\n"
                                     "00000009 g       *ABS*\t00000000 t\n");
  // The group section comes first in the list, so the one after it is `.text.f`, which carries the
  // relocations.
  const auto relocations = *orx_canonicalize_reloc(*file->sections.first()->next, symbols);
  ASSERT_EQ(relocations.size(), 2U);
  // The addend of -4 is compared as an unsigned address, the form in which it is kept.
  EXPECT_EQ(std::tuple(relocations[0].symbol->name, relocations[0].address, relocations[0].addend),
            std::tuple("u", 4U, orx_vma(-4)));
  EXPECT_EQ(relocations[0].howto->name, "R_SPARC_WDISP30");
  EXPECT_EQ(messages, "");
}

TEST_F(ElfReading, ASharedObjectShowsItsVersionsAndItsPlt) {
  const auto file = read(sample_library());
  ASSERT_TRUE(file) << messages;
  output_stream out;
  EXPECT_TRUE(orx_print_private_orx_data(*file, out));
  // A dynamic tag without a known name is printed as its number, as 0x70000001 shows. The indented
  // `self` under V2 is the version it builds on.
  EXPECT_EQ(out.buffer(), "\nDynamic Section:\n"
                          "  NEEDED               libx\n"
                          "  STRSZ                0x00000014\n"
                          "  0x70000001           0x00000007\n"
                          "\nVersion definitions:\n"
                          "1 0x01 0x0000000a self\n"
                          "2 0x00 0x0000000b V2\n"
                          "\tself \n"
                          "\nVersion References:\n"
                          "  required from libx:\n"
                          "    0x0000000c 0x00 03 W\n");
  const auto symbols = *orx_canonicalize_dynamic_symtab(*file);
  // The version in parentheses belongs to a definition, the bare one to a reference.
  EXPECT_EQ(listing(*file, symbols), "00001010 g    DF .plt\t00000004 (V2)         f\n"
                                     "00000000      DF *UND*\t00000000  W           g\n");
  EXPECT_EQ(orx_canonicalize_dynamic_reloc(*file, symbols)->front().howto->name, "R_SPARC_JMP_SLOT");
  // The name is made from the relocation's symbol and its addend of 0x10, and the value is the
  // place of the entry within its section.
  const asymbol &entry = *orx_get_synthetic_symtab(*file, {}, symbols)->at(0);
  EXPECT_EQ(std::pair(entry.name, entry.value), std::pair(std::string_view("g+0x10@plt"), symvalue{0x30}));

  // Definitions hold version indices 1 and 2 and the reference holds 3, so the last definition
  // after this call has the next one, 4.
  ASSERT_TRUE(orx_elf_slurp_version_tables(*file, "default"));
  EXPECT_EQ(elf_tdata(*file).verdef.back().vd_ndx, 4);
  // A count that the section cannot hold is never allocated.
  EXPECT_FALSE(orx_canonicalize_dynamic_symtab(*read(sample_library().set(5, raw_elf::info, 0xffffffff))));
}

TEST_F(ElfReading, ProgramHeadersGiveLoadAddressesAndArePrinted) {
  raw_elf program = finish(begin_program());
  // Offsets count from the end of the 52-byte file header. The first change sets the load address
  // of the second program header, 12 bytes into it; the other sets the flags of the first, 24
  // bytes into it.
  program.set(52 + 32 + 12, 4, 0x500).set(52 + 24, 4, 0x100005);
  const auto file = read(program);
  EXPECT_EQ(orx_get_section_by_name(*file, ".data")->lma, 0x500U);
  // `.bss` follows the four bytes of `.data` in the same segment, so its load address is 0x500 +
  // 4.
  EXPECT_EQ(orx_get_section_by_name(*file, ".bss")->lma, 0x504U);
  output_stream out;
  orx_print_private_orx_data(*file, out);
  // Flag bits beyond read, write and execute are printed in hexadecimal after the letters:
  // 0x100005 gives `r-x 100000`.
  EXPECT_EQ(out.buffer(), "\nProgram Header:\n"
                          "    LOAD off    0x00000000 vaddr 0x00010000 paddr 0x00010000 align 2**16\n"
                          "         filesz 0x00000088 memsz 0x00000088 flags r-x 100000\n"
                          "    LOAD off    0x00000088 vaddr 0x00020088 paddr 0x00000500 align 2**16\n"
                          "         filesz 0x00000004 memsz 0x00000104 flags rw-\n");
}

TEST_F(ElfReading, RawSymbolsAreReadFromAnyPlaceInTheirTable) {
  const auto file = read(sample_object());
  ASSERT_TRUE(file);
  const elf_internal_shdr &table = elf_tdata(*file).symtab_hdr;
  using row = std::tuple<uint32_t, uint64_t, uint64_t, uint8_t, uint8_t, uint32_t>;
  // The table holds six symbols, 0 to 5. Asking for none succeeds even from 99, one from 5 gives
  // the last, and two from 5 or one from 6 give nothing at all instead of a shortened list.
  const struct {
    size_t count, first;
    std::optional<std::vector<row>> symbols;
  } cases[] = {
      {0, 0, std::vector<row>{}},
      {0, 99, std::vector<row>{}},
      {1, 0, std::vector<row>{{0, 0, 0, 0, 0, SHN_UNDEF}}},
      {3, 2, std::vector<row>{{1, 4, 8, 0x22, STV_HIDDEN, 2}, {3, 0, 0, 0x10, 0, 0}, {5, 8, 24, 0x11, 0, SHN_COMMON}}},
      {1, 5, std::vector<row>{{7, 9, 0, 0x10, 0, 7}}},
      {2, 5, std::nullopt},
      {1, 6, std::nullopt},
  };
  for (const auto &c : cases) {
    const auto read_symbols = orx_elf_get_elf_syms(*file, table, c.count, c.first);
    // Must stop the test on a mismatch, since the rows of both sides are compared below.
    ASSERT_EQ(read_symbols.has_value(), c.symbols.has_value()) << c.count << " from " << c.first;
    if (!read_symbols) continue;
    std::vector<row> rows;
    for (const elf_internal_sym &symbol : *read_symbols)
      rows.emplace_back(symbol.st_name, symbol.st_value, symbol.st_size, symbol.st_info, symbol.st_other,
                        symbol.st_shndx);
    EXPECT_EQ(rows, *c.symbols) << c.count << " from " << c.first;
  }

  // An index kept in an extension table that the file does not have.
  const auto extended = read(raw_object(
      {{".symtab", SHT_SYMTAB, 0, symbol_record(0, 0, 0, 0, 0) + symbol_record(1, 0, 0, 0x10, 0xffff), 2, 1, 16},
       {".strtab", SHT_STRTAB, 0, "\0x\0"s}}));
  ASSERT_TRUE(extended) << messages;
  // Drops whatever the read itself reported, so the search below can only find a message from the
  // direct calls.
  messages.clear();
  // The null symbol alone needs no extension table, so a count of 1 succeeds; a count of 2 reaches
  // symbol 1 and the whole request fails.
  EXPECT_EQ(orx_elf_get_elf_syms(*extended, elf_tdata(*extended).symtab_hdr, 1)->size(), 1U);
  EXPECT_FALSE(orx_elf_get_elf_syms(*extended, elf_tdata(*extended).symtab_hdr, 2));
  EXPECT_NE(messages.find(" symbol number 1 references nonexistent SHT_SYMTAB_SHNDX section|"), std::string::npos)
      << messages;
}

TEST_F(ElfReading, DamagedHeadersAreToldApart) {
  // A call through this pointer builds a new sample, so damage from one case never carries over to
  // the next.
  const auto object = sample_object;
  const std::string unknown = "File format not recognized";
  // Most cases change one field, and the outcome tells how far reading got. With e_shnum at 0 the
  // count is taken from the size field of section 0: 50,000,000 headers of 40 bytes would need
  // 2,000,000,000 bytes, hence the truncated file. A phnum of 0xffff likewise moves that count to
  // the info field. Offsets 52 + 4 and 52 + 8 are the two members in the group section's contents,
  // after its flag word. A section link of 0xff01 is accepted for SPARC but refused when the
  // machine is changed to 8.
  const struct {
    raw_elf file;
    std::string outcome; ///< The vector that takes the file, or the error.
    std::string_view first_message;
  } cases[] = {
      {object().set(raw_elf::e_machine, 2, 8), "elf32-big"},
      {object().set(raw_elf::e_machine, 2, 18), "elf32-big"},
      {object().set(5, raw_elf::link, 0xff01), "elf32-sparc"},
      {object().set(5, raw_elf::link, 0xff01).set(raw_elf::e_machine, 2, 8), unknown},
      {object().set(raw_elf::e_shentsize, 2, 41), unknown},
      {object().set(raw_elf::e_shnum, 2, 0), unknown},
      {object().set(raw_elf::e_shnum, 2, 0).set(0, raw_elf::size, 50'000'000), "File truncated"},
      {object().set(raw_elf::e_phnum, 2, 0xffff).set(0, raw_elf::info, 0xffffffff), "File truncated"},
      {object().set(raw_elf::e_shstrndx, 2, 11), "elf32-sparc",
       "warning: in has a corrupt string table index - ignoring"},
      {object().set(2, raw_elf::name, 999), unknown, "in: invalid string offset 999 >= 109 for section `.shstrtab'"},
      {object().set(3, raw_elf::link, 7), "elf32-sparc"},
      {object().set(5, raw_elf::flags, SHF_GROUP), unknown, "in: no group info for section .debug_str"},
      {object().set(52 + 4, 4, 2).set(52 + 8, 4, 7), unknown, "in: unknown [3] section `.strtab' in group [.group]"},
      {object().set(1, raw_elf::size, 0xfffffffc), "Bad value",
       "in: invalid size field in group section header: 0xfffffffc"},
      {object().set(5, raw_elf::flags, SHF_LINK_ORDER).set(5, raw_elf::link, 7), unknown,
       "in: sh_link [7] in section `.debug_str' is incorrect"},
      // A note section that does not parse as notes is still an ordinary section.
      {object().set(8, raw_elf::size, 11), "elf32-sparc"},
      {object().set(5, raw_elf::addralign, 0x5d000001), "Bad value",
       "in: section `.debug_str' has an alignment of 0x5d000001, which is not a power of 2"},
      {object().set(9, raw_elf::type, SHT_SYMTAB).set(9, raw_elf::entsize, 16), "Bad value",
       "in: section `.gnu.attributes' is a second symbol table of its kind"},
      {object().set(9, raw_elf::type, SHT_RELA).set(9, raw_elf::entsize, 12).set(9, raw_elf::info, 2), "Bad value",
       "in: section `.text.f[f]' has a second relocation section of the same kind"},
      {raw_object({{"a", SHT_STRTAB, 0, "", 2}, {"b", SHT_STRTAB, 0, "", 1}}), unknown,
       "in: warning: loop in section dependencies detected"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(&c - cases);
    const auto file = read(c.file);
    // One string serves both outcomes: the vector's name on success, the error text otherwise.
    EXPECT_EQ(file ? std::string(file->xvec->name) : orx_errmsg(), c.outcome);
    // Without a bar the whole string is taken, so an empty first_message also demands that nothing
    // was reported.
    EXPECT_EQ(messages.substr(0, messages.find('|')), c.first_message);
    messages.clear();
  }
}

TEST_F(ElfReading, ALongChainOfLinksDoesNotExhaustTheStack) {
  std::vector<raw_section> chain;
  // Section 59,999 links to 59,998 and so on down to section 1, which links to 0, so the chain is
  // long but has no loop. With the name table and the null header there are 60,001 headers, which
  // still fit the two-byte count.
  for (uint32_t index = 1; index < 60000; ++index) chain.push_back({"s", SHT_STRTAB, 0, "", index - 1});
  EXPECT_FALSE(read(raw_object(chain)));
}

TEST_F(ElfReading, NoDamagedByteDoesHarm) {
  // Keeps standard error captured during the many reads below.
  captured_output errors(standard_error());
  for (const raw_elf &sample : {sample_object(), sample_library(), finish(begin_program())})
    for (size_t at = 0; at < sample.bytes.size(); ++at) {
      // Cuts the file off at this length, beginning with an empty file.
      exercise(sample.bytes.substr(0, at));
      // Works on a copy, so just one byte differs from the sample in each round.
      for (const uint8_t value : {0x00, 0x03, 0x11, 0xff}) exercise(raw_elf(sample).set(at, 1, value).bytes);
    }
  // Reaching this line means that no round crashed; messages pile up over the rounds, so one
  // search covers them.
  EXPECT_EQ(messages.find("assertion"), std::string::npos);
}

TEST_F(ElfReading, AnImageIsRebuiltFromMemory) {
  const raw_elf program = finish(begin_program());
  const auto model = read(program);
  // Loaded 0x500000 above its addresses, with a whole page of the file at each segment.
  std::string page = program.bytes;
  // Stands for the memory of the running program. File offsets and addresses agree modulo 0x10000,
  // so 0x520088 is served from offset 0x88 of the page. Outside the two loaded pages it returns an
  // error number, and it captures `page` by reference, so a later change to it is seen.
  const auto memory = [&](orx_vma address, byte_span buffer) {
    if (address < 0x510000 || address >= 0x530000) return EFAULT;
    std::ranges::copy(page.substr(address % 0x10000, buffer.size()), buffer.begin());
    return 0;
  };

  auto image = orx_elf_orx_from_remote_memory(*model, 0x510000, 0, memory);
  ASSERT_TRUE(image && orx_check_format(*image->file, orx_object));
  EXPECT_EQ(image->load_base, 0x500000U);
  // The second segment begins at 0x88 and has four bytes in the file, which makes 0x8c.
  EXPECT_EQ(image->file->image.size(), 0x8cU) << "zero fill has wiped out the section headers";
  EXPECT_TRUE(image->file->sections.empty());

  // Makes the second segment's memory size equal to its file size of 4. Without zero fill the
  // section headers survive in memory, and the image equals the whole file.
  page = raw_elf(program).set(52 + 32 + 20, 4, 4).bytes;
  EXPECT_EQ(as_text(orx_elf_orx_from_remote_memory(*model, 0x510000, 0, memory)->file->image), page);
  EXPECT_FALSE(orx_elf_orx_from_remote_memory(*model, 0, 0, memory));
  // The error number returned by the callback arrives in errno.
  EXPECT_EQ(errno, EFAULT);
}

TEST(ElfSpecialSections, NamesImplyTypes) {
  // The names probe how far a match may stretch. `.bss` takes a suffix only after a dot,
  // `.init_array` takes none, and `.note` takes any, so `.notes` matches. `.relax` counts as
  // `.rela` with more letters, while `.relro` matches neither that nor `.rel`. `.note.GNU-stack`
  // has an entry of its own that wins over `.note`.
  const std::pair<std::string_view, std::optional<uint32_t>> cases[] = {{".bss.x", SHT_NOBITS},
                                                                        {".bssx", {}},
                                                                        {".init_array", SHT_INIT_ARRAY},
                                                                        {".init_array.1", {}},
                                                                        {".notes", SHT_NOTE},
                                                                        {".stab", {}},
                                                                        {".note.GNU-stack", SHT_PROGBITS},
                                                                        {".stab.exclstr", SHT_STRTAB},
                                                                        {".rel.text", SHT_REL},
                                                                        {".relro", {}},
                                                                        {".relax", SHT_RELA},
                                                                        {".", {}}};
  for (const auto &[name, type] : cases) {
    const auto *special = orx_elf_get_special_section(name);
    EXPECT_EQ(special ? std::optional(special->type) : std::nullopt, type) << name;
  }
}

} // namespace
