/*
 * Copies small ELF files through the library and compares the result with expected headers,
 * symbols and bytes. An input is either raw bytes with chosen fields overwritten or a program the
 * library has just written; the fixture copies it to "out", perhaps without one section or with
 * edited addresses. The file is then read back as raw ELF, so the checks do not depend on the
 * library's own reader. Segments are listed as type, offset, virtual and physical address, file
 * and memory size, flags and alignment, in hexadecimal.
 */
#include "orx/elf/fixture.h"

namespace {

class ElfCopying : public elf_fixture {};

TEST_F(ElfCopying, GroupsFollowWhatIsLeftOfTheirMembers) {
  ASSERT_TRUE(copy(*read(sample_object()))) << messages;
  raw_elf out{file_text("out")};
  // The size c is three words: the flag word and the members 2 and 4. The word for the relocation
  // section, 3, is not carried over.
  EXPECT_EQ(out.sections()[0], ".group 11 0 0 34 c 9 7 1 4");
  EXPECT_EQ(out.contents(1), words({GRP_COMDAT, 2, 4}));
  // These lists leave out the null entry, so element 6 is symbol 7, the signature that the group's
  // header names above.
  EXPECT_EQ(out.symbols(9)[6], "f 4 8 22 2");
  EXPECT_EQ(out.symbols(9).back(), "t 9 0 10 a") << "it still names .strtab";

  ASSERT_TRUE(copy(*read(sample_object()), ".data.f"));
  EXPECT_EQ(raw_elf{file_text("out")}.contents(1), words({GRP_COMDAT, 2}));

  // With the group gone, .text.f becomes section 1 and must lose SHF_GROUP.
  ASSERT_TRUE(copy(*read(sample_object()), ".group"));
  EXPECT_EQ(raw_elf{file_text("out")}.get(1, raw_elf::flags), SHF_ALLOC | SHF_EXECINSTR);

  // A listed section that does not call itself a member would leave a word of the group unwritten.
  EXPECT_FALSE(copy(*read(sample_object().set(4, raw_elf::flags, SHF_ALLOC))));
  EXPECT_EQ(messages, "out: the size of group section `.group' does not match its members|");
}

TEST_F(ElfCopying, TheRelocationsOfAnUnknownMachineKeepTheirFormAndType) {
  raw_elf input = sample_object().set(raw_elf::e_machine, 2, 8);
  // Cuts the section down to one entry of 8 bytes, an offset and an info word, without an addend.
  input.set(3, raw_elf::type, SHT_REL).set(3, raw_elf::entsize, 8).set(3, raw_elf::size, 8);
  ASSERT_TRUE(copy(*read(input))) << messages;
  const raw_elf out{file_text("out")};
  EXPECT_EQ(out.get(3, raw_elf::type), SHT_REL);
  // The info word holds the symbol above the low byte and the type in it. Type 7 stays, while
  // symbol 3 becomes 8 because the output numbers its symbols anew.
  EXPECT_EQ(out.contents(3), words({4, 0x807}));
}

TEST_F(ElfCopying, UnchangedSegmentsAreKept) {
  raw_elf program = finish(begin_program());
  // Program headers start at 52, take 32 bytes each and hold the alignment at 28. The value 0x2000
  // differs from the 0x10000 the library picks itself, so the comparison of all bytes shows that
  // it was kept, as was the changed byte 7 of the identification.
  program.set(52 + 28, 4, 0x2000).set(52 + 32 + 28, 4, 0x2000).set(7, 1, 9);
  ASSERT_TRUE(copy(*read(program)));
  EXPECT_EQ(file_text("out"), program.bytes);
}

TEST_F(ElfCopying, SegmentsFollowTheirSections) {
  const raw_elf program = finish(begin_program()).set(52 + 28, 4, 0x2000).set(52 + 32 + 28, 4, 0x2000);
  const auto change = [](std::string_view name, orx_vma asection::*field, orx_vma value) {
    return [=](asection &section) {
      if (section.name == name) section.*field = value;
    };
  };
  const std::string text = "1 0 10000 10000 88 88 5 2000";
  // The first segment also maps the 0x74 bytes of headers before the code. With the code loaded at
  // 0x8100 the segment therefore loads at 0x808c; with the code at 0 there is no room below it, so
  // the headers are left out and the segment starts at offset 0x74. In the last case three headers
  // end at 0x34 + 3 * 0x20 = 0x94, past 0x74.
  const struct {
    std::string_view removed;
    std::function<void(asection &)> edit;
    lines segments;
    std::string_view message;
  } cases[] = {
      {".bss", {}, {text, "1 88 20088 20088 4 4 6 2000"}},
      {".data", {}, {text, "1 8c 2008c 2008c 0 100 6 2000"}},
      {".text",
       {},
       {"1 0 0 0 74 74 5 2000", "1 88 20088 20088 4 104 6 2000"},
       "in: warning: Empty loadable segment detected, is this intentional ?|"},
      {".bss", change(".data", &asection::lma, 0x10088), {text, "1 88 20088 10088 4 4 6 2000"}},
      {".bss", change(".data", &asection::size, 0x200), {text, "1 88 20088 20088 200 200 6 2000"}},
      {"-", change(".text", &asection::lma, 0x8100), {"1 0 10000 808c 88 88 5 2000", "1 88 20088 20088 4 104 6 2000"}},
      {"-", change(".text", &asection::lma, 0), {"1 74 10074 0 14 14 5 2000", "1 88 20088 20088 4 104 6 2000"}},
      // The third header no longer fits before the code, which moves a page further into the file.
      {"-",
       change(".data", &asection::lma, 0x90000),
       {"1 0 e000 e000 2088 2088 5 2000", "1 208c 2008c 2008c 0 100 6 2000", "1 2088 20088 90000 4 4 6 2000"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_TRUE(copy(*read(program), c.removed, c.edit));
    EXPECT_EQ(raw_elf{file_text("out")}.segments(), c.segments);
    // The exchange also empties the messages, so that each case sees its own.
    EXPECT_EQ(std::exchange(messages, ""), c.message);
  }
}

TEST_F(ElfCopying, ANoteSegmentKeepsItsNotesWhenTheirLoadedSegmentIsSplit) {
  auto file = begin(EXEC_P | D_PAGED);
  // Three program headers end at 0x94: a PT_LOAD for the note and the code, one for the data, and the PT_NOTE.
  asection &note = add_section(*file, ".note.a", rodata, 20, 0x10094);
  add_section(*file, ".text", code, 20, 0x100a8);
  asection &word = add_section(*file, ".data", data, 4, 0x200bc);
  ASSERT_TRUE(put(note, words({4, 4, 3}) + "GNU\0IDID"s));
  ASSERT_TRUE(put(word, words({42})));
  const raw_elf program = finish(std::move(file));
  ASSERT_EQ(program.segments().back(), "4 94 10094 10094 14 14 4 4");

  // Moving the code's load address gives it a PT_LOAD of its own; the note stays in the first, and in the PT_NOTE.
  ASSERT_TRUE(copy(*read(program), "-", [](asection &section) {
    if (section.name == ".text") section.lma = 0x8100;
  })) << messages;
  const raw_elf out{file_text("out")};
  const lines segments = out.segments();
  ASSERT_EQ(segments.size(), 4u);
  // Four headers end at 0xb4, past the note's old offset 0x94. The contents move on by one page of
  // 0x10000, which keeps offsets and addresses equal modulo the page.
  EXPECT_EQ(segments[1], "1 100a8 100a8 8100 14 14 5 10000");
  EXPECT_EQ(segments[3], "4 10094 10094 10094 14 14 4 4");
}

TEST_F(ElfCopying, DataRightAfterThreadLocalZerosStaysInTheirSegment) {
  constexpr section_flags thread_local_zeros = SEC_ALLOC | SEC_THREAD_LOCAL;
  auto file = begin(EXEC_P | D_PAGED);
  add_section(*file, ".text", code, 4, 0x10094);
  add_section(*file, ".tdata", data | SEC_THREAD_LOCAL, 4, 0x20098);
  // Each thread's zeros take up no addresses of the program's own.
  add_section(*file, ".tbss", thread_local_zeros, 8, 0x2009c);
  // Shares its address with .tbss, which is why a layout that counted the zeros as occupying
  // addresses would see an overlap.
  add_section(*file, ".data", data, 4, 0x2009c);
  const raw_elf program = finish(std::move(file));
  ASSERT_EQ(program.segments(),
            lines({"1 0 10000 10000 98 98 5 10000", "1 98 20098 20098 8 8 6 10000", "7 98 20098 20098 4 c 4 4"}));

  ASSERT_TRUE(copy(*read(program), ".tdata")) << messages;
  // Without .tdata the thread-local segment has no file bytes left and 8 in memory, yet it must
  // still start where .data does.
  EXPECT_EQ(raw_elf{file_text("out")}.segments(),
            lines({"1 0 10000 10000 98 98 5 10000", "1 9c 2009c 2009c 4 4 6 10000", "7 9c 2009c 2009c 0 8 4 4"}));
}

} // namespace
