/*
 * Assembles small sources and compares the resulting sections, symbols, bytes and messages with
 * literal text. A case gives the source, the expected text and, where needed, the expected
 * messages and the command-line options. The section tests pass their results through one
 * formatter, so a change to its wording affects all their expectations. One test drives an
 * assembly object directly, because it questions that object after the run has ended.
 */
#include "sorna/assembled.h"
#include "sorna/directives/elf_symbols.h"

namespace {

/// The sections other than the three that every object has: name, ELF type and flags, and any entry size and group.
std::string further_sections(const assembled &result) {
  // The placeholder keeps a run without an object from matching a case that expects no further
  // sections.
  if (!result.object()) return "<no object>";
  std::string text;
  for (const asection &section : result.object()->sections) {
    // What happens to these three shows only in messages: the ignored change to .data below is
    // checked by its warnings alone.
    if (section.name == ".text" || section.name == ".data" || section.name == ".bss") continue;
    const orx_elf_section_data &data = elf_section_data(section);
    format_to(text, "%s%s %x %x", text.empty() ? "" : "; ", section.name, data.this_hdr.sh_type,
              data.this_hdr.sh_flags);
    if (section.flags.any(SEC_MERGE)) format_to(text, " entsize=%d", section.entsize);
    // A group section shows its kind and size, while a member names its group. The size counts one
    // flag word and one word for each member, so two members give 4 + 2 * 4 = c.
    if (section.flags.any(SEC_GROUP))
      format_to(text, " %s size=%x", section.flags.any(SEC_LINK_ONCE) ? "comdat" : "plain", section.size);
    else if (data.group_name)
      format_to(text, " in %s", *data.group_name);
  }
  return text;
}

TEST(Sections, GetTheTypeAndFlagsThatAreGivenOrThatTheirNamesImply) {
  // Type and flags are hexadecimal ELF numbers: "awT" gives 2 + 1 + 400 = 403. Flags implied by
  // the name are added to the given ones, so "MS" on .rodata.s makes 30 + 2 = 32. Merging without
  // an entity size is dropped, which leaves .m with 2.
  check_cases(
      {
          {".section .foo; .section \".a b\",\"awT\",@nobits", ".foo 1 0; .a b 8 403"},
          {".section .text.f; .section .bss.v; .section .init_array,\"aw\"",
           ".text.f 1 6; .bss.v 8 3; .init_array e 3"},
          {".section .x,#alloc,#execinstr,#progbits; .section .y,#exclude,#note", ".x 1 6; .y 7 80000000"},
          {".section .rodata.s,\"MS\",@progbits,1; .section .m,\"ams\",2",
           ".rodata.s 1 32 entsize=1; .m 1 32 entsize=2"},
          {".section .note.GNU-stack,\"x\",@progbits", ".note.GNU-stack 1 4"},
          {"", ".note.GNU-stack 1 0", "", "--execstack --noexecstack"},
          {".section .rodata,\"aw\",@note", ".rodata 7 3",
           "1: Warning: setting incorrect section type for .rodata\n1: Warning: setting incorrect section attributes "
           "for .rodata\n"},
          {".section .data,\"x\",@note\n.section .m,\"aM\"\n.section .m,#big,#nobits", ".m 1 2",
           "1: Warning: ignoring incorrect section type for .data\n1: Warning: ignoring changed section attributes for "
           ".data\n"
           "2: Warning: entity size for SHF_MERGE not specified\n"
           "3: Warning: unrecognized section attribute\n3: Warning: ignoring changed section type for .m\n"},
      },
      further_sections);
}

TEST(Sections, OfOneNameAreToldApartByTheirGroups) {
  // The "?" puts .d into the current group f. The last directive names group f again and so
  // returns to the first .t, which therefore holds two nops.
  const assembled result(".section .t,\"axG\",@progbits,f,comdat; .weak f; f: nop\n"
                         ".section .d,\"a?\"; .section .t,\"ax\"; .section .t,\"axG\",g\n"
                         ".section .t,\"axG\",@progbits,f,comdat; nop");
  EXPECT_EQ(result.messages, "");
  EXPECT_EQ(further_sections(result),
            ".group 11 0 comdat size=c; .group 11 0 plain size=8; .t 1 206 in f; .d 1 202 in f; .t 1 6; .t 1 206 in g");
  EXPECT_EQ(result.hex(".t"), "01000000 01000000");
  EXPECT_EQ(result.symbols(), "g .group 0; f .t 0 weak");
}

TEST(Sections, AreStackedAndSwapped) {
  // Each byte's value is its place in the output. Subsection 0 receives 1 and 2, subsection 1
  // receives 3 to 6 and subsection 2 receives 7; a wrong return from the stack would break the
  // sequence.
  check_bytes({
      {".text 1; .byte 3; .data; .previous; .byte 4; .pushsection .text, 0; .byte 1; .section .x; .previous; .byte 2\n"
       ".popsection; .byte 5; .subsection 2; .byte 7; .previous; .byte 6",
       "01020304 050607"},
      {".previous\n.popsection", "",
       "1: Warning: .previous without corresponding .section; ignored\n"
       "2: Warning: .popsection without corresponding .pushsection; ignored\n"},
  });
}

TEST(Sections, ALabelIsNotTakenOverByASectionOfItsName) {
  check_symbols({{".globl foo; nop; foo: .section foo", "foo .text 4 global"}});
}

TEST(Sections, CommentsNotesAndAttributesGoIntoTheirOwn) {
  // One zero byte opens the section, and each string follows with its terminator.
  check_bytes({{".ident \"a\"; .ident \"bc\"", "00610062 6300"}}, ".comment");
  check_bytes({{".version \"01.1\"", "00000005 00000000 00000001 30312e31 00000000"}}, ".note");
  // Attributes are written in the order of their tags, not of the source. The outer length 12
  // covers 18 bytes including itself, and the inner length a covers the last 10.
  check_bytes({{".ostrel_attribute 6, 9; .ostrel_attribute 5, \"s\"", "41000000 12676e75 00010000 000a0573 000609"}},
              ".gnu.attributes");
}

TEST(Sections, AttributesThatTheSourceSetAreKnownAsSuch) {
  scratch_directory directory;
  const std::string input =
      directory.write("t.s", ".ostrel_attribute 6, 9\n.ostrel_attribute 7, \"x\"\n.ostrel_attribute 5, \"\\000\"\n");
  sorna::assembly run(bare_metal_configuration, buildargv(format("as -o %s %s", directory / "t.o", input)));
  const captured_output errors(standard_error());
  // The status is 1 because the third directive is refused; the two before it still count.
  EXPECT_EQ(run_to_exit([&] { return run.run(); }), 1);
  EXPECT_TRUE(sorna::obj_elf_seen_attribute(run, 6));
  EXPECT_TRUE(sorna::obj_elf_seen_attribute(run, 7));
  // A string that is refused sets nothing.
  EXPECT_FALSE(sorna::obj_elf_seen_attribute(run, 5));
  EXPECT_FALSE(sorna::obj_elf_seen_attribute(run, 4));
}

TEST(Sections, FaultsAreReported) {
  // The fatal error has to come last, since it ends the run.
  check_refused({
      {".section\n.section .a, b\n.version 1\n.ostrel_attribute Tag_x, 1\n.ostrel_attribute 5, 1\n.section .x,\"q\"",
       "1: Error: missing name\n2: Error: character following name is not '#'\n3: Error: expected quoted string\n"
       "4: Error: Attribute name not recognised: Tag_x\n5: Error: bad string constant\n"
       "6: Fatal error: unrecognized .section attribute: want a,e,w,x,M,S,G,T\n"},
  });
}

} // namespace
