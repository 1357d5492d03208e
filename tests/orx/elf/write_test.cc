/*
 * Builds files through the library's writing side and takes the results apart with raw_elf, so the
 * written bytes are judged without the library's own reader. Sections and their contents are added
 * first; layout then assigns them to segments and file offsets, either on closing or through
 * explicit calls when a test needs link options or the segment map. Closing completes the file,
 * and finish() returns its bytes. Refused files are closed directly, so that the failure and its
 * message can be compared. The string table tests at the end use that table alone, where
 * finalizing must come before offsets are asked for.
 */
#include "libquarn/format.h"
#include "libquarn/output_stream.h"
#include "orx/elf/fixture.h"
#include "orx/elf/write/segments.h"
#include "orx/elf/write/writer.h"

#include <sys/wait.h>

namespace {

class ElfWriting : public elf_fixture {};

TEST_F(ElfWriting, AnObjectHasItsTablesInOrderAndItsLocalsFirst) {
  auto file = begin(HAS_RELOC);
  asection &text = add_section(*file, ".text", code | SEC_RELOC, 10);
  asection &words_section = add_section(*file, ".data", data, 4, 0, 3);
  add_section(*file, ".bss", bss, 16, 0, 0);
  // The symbols may come after the contents.
  ASSERT_TRUE(put(text, "0123456789"));
  // Symbols are added in mixed order on purpose of the test: locals must be written before
  // globals, whatever their order here.
  add_symbol(*file, "main", &text, 0, BSF_GLOBAL | BSF_FUNCTION);
  add_symbol(*file, "a.c", orx_abs_section_ptr, 0, BSF_FILE);
  asymbol *weak = add_symbol(*file, "w", orx_und_section_ptr, 0, BSF_WEAK);
  add_symbol(*file, "l", &words_section, 2, BSF_LOCAL | BSF_OBJECT);
  add_symbol(*file, "c", orx_com_section_ptr, 5, BSF_OBJECT);
  const arelent relocations[] = {{weak, 0, orx_vma(-4), orx_reloc_type_lookup(*file, ORX_RELOC_32_PCREL_S2)},
                                 {words_section.symbol, 4, 2, orx_reloc_type_lookup(*file, ORX_RELOC_HI22)}};
  orx_set_reloc(text, relocations);

  const raw_elf out = finish(std::move(file));
  // The last words hold the section header offset 0x130, the header sizes 52 and 40, eight
  // sections, and 5 as the index of the name table.
  EXPECT_EQ(out.bytes.substr(0, 52),
            words({0x7f454c46, 0x01020100, 0, 0, 0x10002, 1, 0, 0, 0x130, 0, 0x340000, 0x28, 0x80005}));
  // `.text` ends at 0x3e and `.data`, aligned to 8, starts at 0x40. `.bss` takes no file space, so
  // the name table begins at the same 0x44. `.rela.text` is section 2 by number, yet its contents
  // come last, at 0x118. The 6 in `.symtab` is the index of the first global symbol.
  EXPECT_EQ(out.sections(),
            (lines{".text 1 6 0 34 a 0 0 4 0", ".rela.text 4 40 0 118 18 6 1 4 c", ".data 1 3 0 40 4 0 0 8 0",
                   ".bss 8 3 0 44 10 0 0 1 0", ".shstrtab 3 0 0 44 31 0 0 1 0", ".symtab 2 0 0 78 90 7 6 4 10",
                   ".strtab 3 0 0 108 10 0 0 1 0"}));
  // The listed locals come first, then a symbol for each section, then the globals. The common
  // symbol of 5 bytes has 8, the next power of two, as its alignment in the value field.
  EXPECT_EQ(out.symbols(6), (lines{"a.c 0 0 04 fff1", "l 2 0 01 3", " 0 0 03 1", " 0 0 03 3", " 0 0 03 4",
                                   "main 0 0 12 1", "w 0 0 20 0", "c 8 5 11 fff2"}));
  EXPECT_EQ(out.contents(1), "0123456789");
  // The second word joins symbol index and type: 0x707 is symbol 7, `w`, and 0x409 is symbol 4,
  // the section symbol of `.data`.
  EXPECT_EQ(out.contents(2), words({0, 0x707, uint32_t(-4), 4, 0x409, 2}));
  // `.text` has no string of its own, since it is the tail of `.rela.text`.
  EXPECT_EQ(out.contents(5), "\0.symtab\0.strtab\0.shstrtab\0.rela.text\0.data\0.bss\0"s);
  // Nothing follows the section headers, which start at 0x130.
  EXPECT_EQ(out.bytes.size(), 0x130U + 8 * 40);
}

TEST_F(ElfWriting, AnExecutableRunsOnTheSimulator) {
  auto file = begin_program();
  add_symbol(*file, "_start", file->sections.first(), 0, BSF_GLOBAL);
  const raw_elf out = finish(std::move(file));
  // The code follows the header and two program headers, 52 + 64 = 0x74 bytes, hence the entry at
  // 0x10074. The second segment holds 4 bytes in the file and 0x100 more of zero fill.
  EXPECT_EQ(out.segments(), (lines{"1 0 10000 10000 88 88 5 10000", "1 88 20088 20088 4 104 6 10000"}));
  EXPECT_EQ(out.symbols(5).back(), "_start 10074 0 10 1");
  // Needs qemu-sparc on the search path. A shell that cannot find it also exits normally, so only
  // the status of 42 shows that the program ran.
  const int status = std::system("qemu-sparc ./out");
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
}

struct planned_section {
  std::string_view name;
  section_flags flags;
  orx_vma address, size;
  // Left empty when the section is loaded at the address where it runs.
  std::optional<orx_vma> load_address;
};

constexpr section_flags tdata = data | SEC_THREAD_LOCAL, tbss = bss | SEC_THREAD_LOCAL;

TEST_F(ElfWriting, SectionsAreGatheredIntoSegments) {
  // With pages of 0x10000, a gap reaching into the next page is filled, while one that skips a
  // page splits the segment. Code at 0x40000000 leaves no room below it on its page, so the
  // headers stay unloaded and the file offset is 0x10000. Unpaged contents start right after the
  // headers: 52 + 3 * 32 = 0x94. `.tbss` and `.data` share address 0x104, so the load segment
  // holds only 8 bytes, while the thread-local one has 4 in the file and 0xc in memory.
  const struct {
    std::string_view what;
    object_flags paging;
    std::vector<planned_section> sections;
    lines segments;
  } cases[] = {
      {"a gap within the next page is padded",
       D_PAGED,
       {{".a", rodata, 0x10100, 0x100}, {".b", rodata, 0x20200, 4}},
       {"1 0 10000 10000 10204 10204 4 10000"}},
      {"a skipped page is not",
       D_PAGED,
       {{".a", rodata, 0x10100, 0x100}, {".b", rodata, 0x30200, 4}},
       {"1 0 10000 10000 200 200 4 10000", "1 200 30200 30200 4 4 4 10000"}},
      {"no room for the headers; code and data on one page",
       D_PAGED,
       {{".text", code, 0x40000000, 8}, {".data", data, 0x40000008, 4}},
       {"1 10000 40000000 40000000 c c 7 10000"}},
      {"data loaded in ROM; zero fill takes no room",
       {},
       {{".text", code, 0, 8}, {".data", data, 0x4000, 4, 8}, {".bss", bss, 0x4004, 0x20}},
       {"1 94 0 0 8 8 5 4", "1 9c 4000 8 4 4 6 4", "1 a0 4004 4004 0 20 6 4"}},
      {"thread-local zeros take up no addresses",
       {},
       {{".tdata", tdata, 0x100, 4}, {".tbss", tbss, 0x104, 8}, {".data", data, 0x104, 4}},
       {"1 74 100 100 8 8 6 4", "7 74 100 100 4 c 4 4"}},
      {"an interpreter, a dynamic section and adjoining notes",
       D_PAGED,
       {{".interp", rodata, 0x10100, 4},
        {".note.a", rodata, 0x10104, 12},
        {".note.b", rodata, 0x10110, 12},
        {".dynamic", rodata, 0x1011c, 8}},
       {"6 34 10034 10034 a0 a0 5 4", "3 100 10100 10100 4 4 4 4", "1 0 10000 10000 124 124 4 10000",
        "2 11c 1011c 1011c 8 8 4 4", "4 104 10104 10104 18 18 4 4"}},
  };
  for (const auto &c : cases) {
    auto file = begin(EXEC_P | c.paging);
    for (const planned_section &s : c.sections)
      add_section(*file, s.name, s.flags, s.size, s.address).lma = s.load_address.value_or(s.address);
    EXPECT_EQ(finish(std::move(file)).segments(), c.segments) << c.what;
  }
  EXPECT_EQ(messages, "");
}

TEST_F(ElfWriting, ASectionIsFoundInTheFirstSegmentThatHoldsIt) {
  auto file = begin(EXEC_P | D_PAGED);
  add_section(*file, ".interp", rodata, 4, 0x10100);
  add_section(*file, ".note.a", rodata, 12, 0x10104);
  add_section(*file, ".dynamic", rodata, 8, 0x10110);
  add_section(*file, ".comment", SEC_HAS_CONTENTS, 4);
  const elf_link_layout link;
  // Segments must be mapped before positions are computed, and && keeps that order and skips the
  // second step if the first fails.
  ASSERT_TRUE(orx_elf_map_sections_to_segments(*file, &link) && orx_elf_compute_section_file_positions(*file, &link));
  // Has the name and address of a section in the first file but belongs to another, so the search
  // has to go by identity.
  auto other = begin(EXEC_P);
  const asection &elsewhere = add_section(*other, ".interp", rodata, 4, 0x10100);

  // The segments are PHDR, INTERP, LOAD, DYNAMIC and NOTE; the first holds no section.
  const struct {
    const asection *section;
    std::optional<uint32_t> type;
  } cases[] = {
      {orx_get_section_by_name(*file, ".interp"), PT_INTERP},
      {orx_get_section_by_name(*file, ".note.a"), PT_LOAD},
      {orx_get_section_by_name(*file, ".dynamic"), PT_LOAD},
      {orx_get_section_by_name(*file, ".comment"), {}},
      {&elsewhere, {}},
  };
  for (const auto &[section, type] : cases) {
    const elf_internal_phdr *found = orx_elf_find_segment_containing_section(*file, *section);
    EXPECT_EQ(found ? std::optional(found->p_type) : std::nullopt, type) << section->name;
  }
  // Confirms that the five segments exist, so the results above depend on their order and not on a
  // missing one.
  EXPECT_EQ(elf_tdata(*file).phdr.size(), 5U);
}

TEST_F(ElfWriting, SegmentsThatCannotHoldTheirSectionsAreRefused) {
  // In the first case the headers need 52 + 32 = 0x54 bytes, but the section starts at 0x10. In
  // the second the load addresses adjoin while the addresses jump from 0x1004 to 0x8000, which one
  // segment cannot express. The last case requests no segment and fails because `.b` parts the
  // thread-local sections.
  const struct {
    std::vector<planned_section> sections;
    std::optional<orx_phdr_request> segment;
    std::string_view message;
  } cases[] = {
      {{{".a", rodata, 0x10, 4}},
       {{.type = PT_LOAD, .includes_filehdr = true, .includes_phdrs = true}},
       "out: Not enough room for program headers, try linking with -N|"},
      {{{".a", rodata, 0x1000, 4}, {".b", rodata, 0x8000, 4, 0x1004}},
       {{.type = PT_LOAD}},
       "out: section `.b' can't be allocated in segment 0|"},
      {{{".a", data, 0x1000, 4}, {".dynamic", data, 0x1004, 8}},
       {{.type = PT_DYNAMIC}},
       "out: The first section in the PT_DYNAMIC segment is not the .dynamic section|"},
      {{{".a", tdata, 0, 4}, {".b", data, 4, 4}, {".c", tdata, 8, 4}},
       {},
       "out: TLS sections are not adjacent:|\t    TLS: .a|\tnon-TLS: .b|\t    TLS: .c|"},
  };
  captured_output errors(standard_error());
  // Copied, because the section pointers of the file just built are stored into the request below.
  for (auto c : cases) {
    auto file = begin(EXEC_P | D_PAGED);
    std::vector<asection *> sections;
    for (const planned_section &s : c.sections) {
      sections.push_back(&add_section(*file, s.name, s.flags, s.size, s.address));
      sections.back()->lma = s.load_address.value_or(s.address);
    }
    if (c.segment) {
      c.segment->sections = sections;
      orx_record_phdr(*file, *c.segment);
    }
    EXPECT_FALSE(orx_close(std::move(file)));
    // Takes the messages and empties them in one step, so the next case starts anew.
    EXPECT_EQ(std::exchange(messages, ""), c.message);
    // A refused close leaves no output file behind.
    EXPECT_EQ(file_text("out"), "<missing>");
  }
  // Only the second case prints its segment to standard error; the others add nothing.
  EXPECT_EQ(errors.take(), "LOAD: .a .b\n");
}

TEST_F(ElfWriting, ALinkGetsItsStackAndRelroSegmentsAndSuppliesItsOwnSymbols) {
  auto file = begin(DYNAMIC | D_PAGED);
  add_section(*file, ".text", code, 4, 0x100);
  add_section(*file, ".got", data, 0x10, 0x11ff0);
  add_section(*file, ".data", data, 4, 0x12000);
  elf_output(*file).stack_flags = PF_R | PF_W;
  // The protected range ends where `.data` begins, so `.got` alone, 0x10 bytes, falls into it.
  const elf_link_layout link{
      .position_independent_executable = true, .relro = {{0x11ff0, 0x12000}}, .stacksize = 0x800};
  // Counts two loaded segments, one for the stack and one for the protected range. That is 0xb4
  // bytes, which fit below `.text` at 0x100.
  EXPECT_EQ(orx_elf_sizeof_headers(*file, link), 52U + 4 * 32);
  // Set before layout, since the symbols themselves are handed over only after it.
  file->symcount = 1;
  ASSERT_TRUE(orx_elf_map_sections_to_segments(*file, &link) && orx_elf_compute_section_file_positions(*file, &link));
  const std::string symbols = symbol_record(0, 0, 0, 0, 0) + symbol_record(1, 0x100, 0, 0x10, 1), names = "\0f\0"s;
  orx_elf_set_symbol_table(*file, {.symbols = as_byte_view(symbols), .first_global = 1, .names = as_byte_view(names)});

  std::string digested;
  // Runs during finish(), after the contents are written, so `digested` has to be declared outside
  // and outlive that call.
  elf_output(*file).after_write_object_contents = [&](orx &written) {
    orx_elf32_checksum_contents(written, [&](byte_view bytes) { digested += as_text(bytes); });
    return true;
  };
  const raw_elf out = finish(std::move(file));
  EXPECT_EQ(out.get(raw_elf::e_type, 2), ET_DYN);
  EXPECT_EQ(out.segments(), (lines{"1 0 0 0 104 104 5 10000", "1 1ff0 11ff0 11ff0 14 14 6 10000",
                                   "6474e551 0 0 0 0 800 6 10", "6474e552 1ff0 11ff0 11ff0 10 10 4 1"}));
  EXPECT_EQ(out.symbols(5), lines{"f 100 0 10 1"});
  // The two table offsets in the file header are digested as zeros, so the sum does not depend on
  // where the tables lie.
  EXPECT_EQ(digested.substr(raw_elf::e_phoff, 8), words({0, 0}));
  // The terms are the file header, four program headers, seven section headers, the three
  // sections, the name table, two symbol records and three bytes of symbol names. Padding between
  // them is not digested.
  EXPECT_EQ(digested.size(), 52U + 4 * 32 + 7 * 40 + (4 + 0x10 + 4) + out.get(4, raw_elf::size) + 32 + 3);
}

TEST_F(ElfWriting, ForeignRelocationsAreTranslatedByTheirWidthOrRefused) {
  // Closes the file before returning, while `foreign`, to which the relocation points, still
  // exists.
  const auto write = [&](unsigned bits, bool symbol_is_listed) {
    const reloc_howto_type foreign{.type = 99, .bitsize = bits, .pc_relative = true, .name = "FOREIGN"};
    auto file = begin(HAS_RELOC);
    asection &text = add_section(*file, ".text", code | SEC_RELOC, 12);
    const arelent relocation{add_symbol(*file, "u", orx_und_section_ptr, 0, {}), 8, orx_vma(-8), &foreign};
    // Removes the symbol only after the relocation refers to it, so the writer meets a reference
    // that it cannot number.
    if (!symbol_is_listed) file->outsymbols.clear();
    orx_set_reloc(text, {&relocation, 1});
    return orx_close(std::move(file));
  };
  ASSERT_TRUE(write(32, true));
  // A 32-bit relative type becomes type 6 against symbol 2. The foreign addend did not count the
  // place itself, so its address is added: -8 + 8 = 0.
  EXPECT_EQ(raw_elf{file_text("out")}.contents(2), words({8, 0x206, 0}));
  EXPECT_FALSE(write(20, true));
  EXPECT_FALSE(write(32, false));
  EXPECT_EQ(messages, "out: unsupported relocation type FOREIGN|out: symbol `u' required but not present|");
}

TEST_F(ElfWriting, SeventyThousandSectionsAreWrittenReadAndCopied) {
  constexpr uint32_t count = 70000;
  auto file = begin(HAS_RELOC);
  for (uint32_t i = 1; i <= count; ++i) add_section(*file, format(".s%u", i), data, 4);
  // Gives each section contents of its own, so a mix-up of sections would show in the comparison
  // at the end.
  for (asection &section : file->sections) ASSERT_TRUE(put(section, words({uint32_t(section.index)})));
  add_symbol(*file, "last", file->sections.last(), 0, BSF_GLOBAL);

  const raw_elf out = finish(std::move(file));
  // Reads two fields at once: a section count of 0 and a name table index of 0xffff, which both
  // refer the reader to section 0.
  EXPECT_EQ(out.get(raw_elf::e_shnum), 0xffffU);
  // The null header, the name table, the symbol table, its extension and the symbol names make
  // five more than the count.
  EXPECT_EQ(out.get(0, raw_elf::size), count + 5);
  EXPECT_EQ(out.get(0, raw_elf::link), count + 1);
  EXPECT_EQ(out.symbols(count + 2).back(), "last 0 0 10 ffff");
  EXPECT_EQ(out.get(count + 3, raw_elf::type), SHT_SYMTAB_SHNDX);
  // The last entries belong to the section symbols of the last two sections and to `last`, which
  // is in the final section.
  EXPECT_TRUE(out.contents(count + 3).ends_with(words({count - 1, count, count})));

  const auto input = read(out);
  ASSERT_TRUE(input);
  EXPECT_EQ(orx_canonicalize_symtab(*input)->back()->section->name, ".s70000");
  ASSERT_TRUE(copy(*input));
  // Compared for truth only, so a difference does not print two files of several megabytes.
  EXPECT_TRUE(file_text("out") == out.bytes);
}

TEST(ElfStringTable, TailsShareTheirBytesAndForgottenStringsAreLeftOut) {
  elf_strtab_hash table;
  const uint32_t d = table.add("d"), abcd = table.add("abcd"), unused = table.add("zabcd"), bcd = table.add("bcd");
  // A repeated string gets the index it already has and one more reference, so the single delref()
  // below does not remove it.
  EXPECT_EQ(table.add("abcd"), abcd);
  table.delref(abcd);
  table.delref(unused);
  const uint32_t mark = table.size();
  table.add("taken back");
  table.add("x");
  table.restore_size(mark);
  // Both strings added after the mark are gone, so `x` enters as new and gets the first free
  // index.
  const uint32_t x = table.add("x"s, true);
  EXPECT_EQ(x, mark);

  table.finalize();
  EXPECT_EQ(as_text(table.contents()), "\0abcd\0x\0"s);
  // `bcd` and `d` lie inside `abcd`, at 1 + 1 and 1 + 3. Index 0 is the empty string at offset 0.
  EXPECT_EQ((std::vector{table.offset(0), table.offset(abcd), table.offset(bcd), table.offset(d), table.offset(x)}),
            (std::vector<uint32_t>{0, 1, 2, 4, 6}));
}

TEST(ElfStringTable, LongTailsGoToTheStringThatSortsNextToThem) {
  elf_strtab_hash table;
  // Read from their ends, the strings agree for twenty bytes and more, and then "j" sorts after "X".
  const uint32_t long_one = table.add("abcdefghijklmnopqrstuvwxyz0123"), tail = table.add("klmnopqrstuvwxyz0123"),
                 other = table.add("Xklmnopqrstuvwxyz0123"), short_tail = table.add("z0123");
  table.finalize();
  EXPECT_EQ(as_text(table.contents()), "\0abcdefghijklmnopqrstuvwxyz0123\0Xklmnopqrstuvwxyz0123\0"s);
  // `Xklm...` starts at 1 + 30 + 1 = 32, and the long tail lies one byte into it, at 33. It would
  // also fit into the first string, at 11. The short tail is the last five of 21 characters: 32 +
  // 21 - 5 = 48.
  EXPECT_EQ((std::vector{table.offset(long_one), table.offset(other), table.offset(tail), table.offset(short_tail)}),
            (std::vector<uint32_t>{1, 32, 33, 48}));
}

TEST(ElfStringTable, StringsKeepTheirIndicesWhenLaterOnesAreTakenBack) {
  elf_strtab_hash table;
  constexpr uint32_t count = 3000;
  std::vector<std::string> names;
  // 10007 is prime and larger than the 6000 values of i, so no two names are equal, though their
  // numbers do not rise in order.
  for (uint32_t i = 0; i < 2 * count; ++i) names.push_back(format(".text.f%u", i * 7919 % 10007));
  // Indices start at 1, because 0 belongs to the empty string.
  for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(table.add(names[i], true), i + 1);
  const uint32_t mark = table.size();
  for (uint32_t i = count; i < 2 * count; ++i) table.add(names[i], true);
  table.restore_size(mark);

  // Each string that stayed is still found where it was, and each one taken back comes in as new.
  for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(table.add(names[i]), i + 1) << names[i];
  // The first of these gets 3001, the size at the mark, just as it did before it was taken back.
  for (uint32_t i = count; i < 2 * count; ++i) ASSERT_EQ(table.add(names[i], true), i + 1) << names[i];
}

} // namespace
