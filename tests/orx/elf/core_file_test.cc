/*
 * Builds core files as raw bytes, has the library recognise them, and checks the sections and
 * process data it draws from their notes and segments. One test goes the other way: it writes
 * notes and program headers through the library, then reads the finished file back. The raw files
 * share one layout, a header, two program headers, the notes and four bytes of memory, so offsets
 * can be worked out from the length of the notes.
 */
#include "orx/elf/core_file/note_writers.h"
#include "orx/elf/fixture.h"

namespace {

std::string note(std::string_view owner, uint32_t type, std::string_view descriptor) {
  byte_vector bytes;
  byte_writer out(bytes);
  elf_write_note(out, owner, type, as_byte_view(descriptor));
  return std::string(as_text(bytes));
}

class ElfCoreFiles : public elf_fixture {
protected:
  /// The notes start at 0x74, and are followed by four bytes of a segment of 0x300.
  static std::string core_with(const std::string &notes) {
    // The notes begin at 52 + 2 * 32 = 0x74, and the loaded segment's offset depends on their
    // length.
    const uint32_t size = notes.size();
    return raw_header(ET_CORE, 2).bytes + words({PT_NOTE, 0x74, 0, 0, size, 0, 0, 0}) +
           words({PT_LOAD, 0x74 + size, 0x1000, 0, 4, 0x300, PF_R | PF_W, 0x100}) + notes + "data";
  }

  std::unique_ptr<orx> read_core(const std::string &bytes) { return recognise(library, bytes, orx_core); }
};

TEST_F(ElfCoreFiles, NotesBecomeSectionsAndProcessData) {
  // The signal, 11, is the third word and the process, 77, the ninth. Another 0x24 zeros bring the
  // command name to offset 0x48.
  const std::string bsd_process =
      words({0, 0, 11, 0, 0, 0, 0, 0, 77}) + std::string(0x24, '\0') + "bsd"s + std::string(29, '\0');
  // Registers go into a section named after their thread, and a second one without the number
  // stands for the thread to look at first. In the QNX case the status note names process 5,
  // thread 2 and signal 6. The registers before it fall to thread 1 and get no plain ".reg"; those
  // after it belong to thread 2 and do.
  const struct {
    std::string notes;
    std::string_view sections;
    int pid = 0, signal = 0;
  } cases[] = {
      {note("NetBSD-CORE@12", 32, "aaaa") + note("NetBSD-CORE@13", 32, "bbbb") + note("NetBSD-CORE@13", 34, "cccc"),
       ".reg/12=aaaa .reg=aaaa .reg/13=bbbb .reg2/13=cccc .reg2=cccc "},
      {note("OpenBSD", 10, bsd_process) + note("OpenBSD", 20, "regs") + note("OpenBSD", 23, "w"),
       ".reg/77=regs .reg=regs .wcookie=w ", 77, 11},
      {note("QNX", 9, "zzzz") + note("QNX", 8, words({5, 2, 0, 6})) + note("QNX", 9, "regs"),
       ".reg/1=zzzz .qnx_core_status/2 .qnx_core_status .reg/2=regs .reg=regs ", 5, 6},
      {note("CORE", 2, "fpfp") + note("CORE", 0x400, "no") + note("LINUX", 0x400, "vfp") + note("CORE", 6, "aux") +
           note("SPU/1", 0, "spu"),
       ".reg2/0=fpfp .reg2=fpfp .reg-arm-vfp/0=vfp .reg-arm-vfp=vfp .auxv=aux SPU/1=spu "},
      // Descriptors too short for their kind.
      {note("NetBSD-CORE", 1, "x") + note("OpenBSD", 10, "x") + note("QNX", 8, "x") + note("win32", 18, "x"), ""},
  };
  for (const auto &c : cases) {
    const auto core = read_core(core_with(c.notes));
    ASSERT_TRUE(core) << c.sections;
    // Contents are shown for sections of up to four bytes, and longer ones appear by name alone.
    // The sections made for the segments themselves are left out.
    std::string sections;
    for (asection &section : core->sections)
      if (section.name != "note0" && !section.name.starts_with("load"))
        sections += std::string(section.name) + (section.size <= 4 ? "=" + contents_of(section) : "") + " ";
    EXPECT_EQ(sections, c.sections);
    EXPECT_EQ(std::pair(orx_core_file_pid(*core), orx_core_file_failing_signal(*core)), std::pair(c.pid, c.signal));
  }
}

TEST_F(ElfCoreFiles, SegmentsBecomeSectionsAndTheProgramIsKnown) {
  std::string information(260, '\0');
  // The program's name starts at 84 and its command line at 100, inside a descriptor of 260 bytes.
  information.replace(84, 5, "a.out").replace(100, 8, "a.out -v");
  const std::string bytes = core_with(note("CORE", NT_PRPSINFO, information));
  const auto core = read_core(bytes);
  EXPECT_EQ(orx_core_file_failing_command(*core), "a.out -v");
  EXPECT_EQ(contents_of(*orx_get_section_by_name(*core, "load1a")), "data");
  // The segment has 4 bytes in the file, so the part that was not saved starts at 0x1004. It is
  // given size 0, and its alignment is that of its address, 4 or 2 to the power 2, not the
  // segment's 0x100.
  const asection &rest = *orx_get_section_by_name(*core, "load1b");
  EXPECT_EQ(std::tuple(rest.vma, rest.size, rest.alignment_power, rest.flags), std::tuple(0x1004U, 0U, 2U, SEC_ALLOC));

  const auto program = read(sample_object());
  EXPECT_FALSE(core_file_matches_executable_p(*core, *program));
  // Just the last part of the path is compared with the program name in the core.
  program->filename = "/x/a.out";
  EXPECT_TRUE(core_file_matches_executable_p(*core, *program));

  // The full length is 0x74 + 280 of note + 4 = 400. One byte less brings a warning but is still
  // accepted.
  EXPECT_TRUE(read_core(bytes.substr(0, bytes.size() - 1)));
  EXPECT_EQ(messages, "Warning: in is truncated: expected core file size >= 400, found: 399.|");
  // This note claims one byte of descriptor, but its segment ends right after the 12 bytes of
  // header.
  EXPECT_FALSE(read_core(core_with(words({0, 1, 0}))));
}

TEST_F(ElfCoreFiles, ACoreFileCanBeWritten) {
  byte_vector notes;
  byte_writer out(notes);
  elfcore_write_linux_prpsinfo32(out, {.pr_state = 1, .pr_uid = 2, .pr_pid = 3, .pr_fname = "seventeen-letters"});
  // State 1 is the first byte of its word, and user 2 shares a word with the group as two halves.
  // The name field holds 16 bytes, so the seventeenth letter is cut and no terminator follows.
  EXPECT_EQ(as_text(notes), words({5, 124, 3}) + "CORE\0\0\0\0"s + words({0x01000000, 0, 0x20000, 3, 0, 0, 0}) +
                                "seventeen-letter" + std::string(80, '\0'));
  elfcore_write_linux_prpsinfo64(out, {});
  EXPECT_EQ(notes.size(), 20U + 124 + 20 + 136);
  // An unknown register section is refused and adds no bytes: the notes end up as 300 + 24 =
  // 0x144, the size seen in the segment below.
  EXPECT_FALSE(elfcore_write_register_note(out, ".reg2x", {}));
  EXPECT_TRUE(elfcore_write_register_note(out, ".reg2", as_byte_view("fpfp")));

  auto file = create(library, "out", {}, orx_core);
  orx_set_arch_mach(*file, orx_arch_sparc, 0);
  // Alignment power 0 keeps the two sections back to back, so the data lands at 0x74 + 0x144 =
  // 0x1b8.
  asection *sections[] = {&add_section(*file, "note0", SEC_HAS_CONTENTS | SEC_READONLY | SEC_ALLOC, notes.size(), 0, 0),
                          &add_section(*file, "load", data, 4, 0x1000, 0)};
  orx_record_phdr(*file, {.type = PT_NOTE, .flags = PF_R, .sections = {sections, 1}});
  orx_record_phdr(*file, {.type = PT_LOAD, .flags = PF_R | PF_W, .sections = {sections + 1, 1}});
  ASSERT_TRUE(put(*sections[0], as_text(notes)) && put(*sections[1], "data"));
  const raw_elf written = finish(std::move(file));
  EXPECT_EQ(written.segments(), (lines{"4 74 0 0 144 0 4 1", "1 1b8 1000 1000 4 4 6 1"}));
  // The core read here lives until the end of this statement, just long enough for its section to
  // be used.
  EXPECT_EQ(contents_of(*orx_get_section_by_name(*read_core(written.bytes), ".reg2")), "fpfp");
}

TEST_F(ElfCoreFiles, ProgramHeadersAreGivenAsTheFileHasThem) {
  const auto core = read_core(core_with(note("CORE", 2, "fpfp")));
  ASSERT_TRUE(core) << messages;
  const auto headers = orx_get_elf_phdrs(*core);
  ASSERT_TRUE(headers);
  // A note of "CORE" takes 12 bytes of header, 8 of owner and 4 of descriptor: the segment's bytes follow at 0x8c.
  const std::tuple<uint32_t, uint64_t, uint64_t, uint64_t, uint64_t, uint32_t, uint64_t> expected[] = {
      {PT_NOTE, 0x74, 0, 24, 0, 0, 0}, {PT_LOAD, 0x8c, 0x1000, 4, 0x300, PF_R | PF_W, 0x100}};
  ASSERT_EQ(headers->size(), std::size(expected));
  for (size_t index = 0; index < headers->size(); ++index) {
    const elf_internal_phdr &header = (*headers)[index];
    EXPECT_EQ(std::tuple(header.p_type, header.p_offset, header.p_vaddr, header.p_filesz, header.p_memsz,
                         header.p_flags, header.p_align),
              expected[index])
        << index;
  }

  const auto object = read(sample_object());
  ASSERT_TRUE(object);
  // A relocatable object has no program headers, which gives an empty list and not a failure.
  EXPECT_EQ(orx_get_elf_phdrs(*object)->size(), 0U);

  const auto toy_file = create(toys, "toy", "toy");
  // Clears the error first, so that the one checked below must come from the failing call.
  orx_set_error(orx_error_no_error);
  EXPECT_FALSE(orx_get_elf_phdrs(*toy_file));
  EXPECT_EQ(orx_get_error(), orx_error_wrong_format);
}

} // namespace
