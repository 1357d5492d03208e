/*
 * Checks what is particular to 32-bit SPARC: relocation types, their split instruction fields, the
 * machine named by the file header, and the merging of link inputs. Header tests change a sample
 * through raw_elf, read it, and where a result is written look at the bytes of `out`. The
 * relocation test instead works on a four-byte buffer without writing a file. The last test takes
 * the attribute section by itself, parsing it and encoding it again, so what was skipped shows as
 * missing from the result.
 */
#include "orx/elf/fixture.h"
#include "orx/elf/sparc/relocations.h"

namespace {

class SparcElf : public elf_fixture {};

TEST_F(SparcElf, HowtosAreFoundByTypeCodeAndName) {
  EXPECT_EQ(orx_sparc_elf_info_to_howto_ptr(88)->name, "R_SPARC_WDISP10");
  EXPECT_EQ(orx_sparc_elf_info_to_howto_ptr(248)->name, "R_SPARC_JMP_IREL");
  // These three numbers lie just outside the known ranges; they yield the empty relocation and a
  // message, not a null pointer.
  for (const uint32_t type : {89, 247, 253}) EXPECT_EQ(orx_sparc_elf_info_to_howto_ptr(type)->type, R_SPARC_NONE);
  EXPECT_EQ(messages, "invalid relocation type 89|invalid relocation type 247|invalid relocation type 253|");

  // The name is matched without regard to case.
  EXPECT_EQ(orx_sparc_elf_reloc_name_lookup("r_sparc_rev32")->type, 252U);
  EXPECT_FALSE(orx_sparc_elf_reloc_name_lookup("R_SPARC_IRELATIVE"));
  EXPECT_EQ(orx_sparc_elf_reloc_type_lookup(ORX_RELOC_SPARC13)->type, 11U);
  EXPECT_EQ(orx_sparc_elf_reloc_type_lookup(ORX_RELOC_SPARC_TLS_TPOFF64)->type, 79U);
  EXPECT_FALSE(orx_sparc_elf_reloc_type_lookup(ORX_RELOC_SPARC_BASE13));
}

TEST_F(SparcElf, SplitFieldsAreFilledAndCheckedExactly) {
  // The word starts as zero, so the result shows just the field. For WDISP16, 0x1fffc is 0x7fff in
  // words: the low 14 bits stay in place and the upper two, here 1, go to bit 20, giving
  // 0x00103fff. WDISP10 puts eight bits at bit 5 and two at bit 19. HIX22 stores the inverted
  // value shifted by 10, so -0x1000 gives 3. LOX10 keeps ten bits and sets 0x1c00: 0x345 becomes
  // 0x1f45. On overflow the truncated field is written all the same.
  const struct {
    uint32_t type;
    int64_t value;
    uint32_t word;
    orx_reloc_status_type status = orx_reloc_ok;
    orx_vma address = 0;
  } cases[] = {
      {R_SPARC_WDISP16, 0x1fffc, 0x00103fff},
      {R_SPARC_WDISP16, -0x20000, 0x00200000},
      {R_SPARC_WDISP16, 0x20000, 0x00200000, orx_reloc_overflow},
      {R_SPARC_WDISP16, -0x20004, 0x00103fff, orx_reloc_overflow},
      {R_SPARC_WDISP10, 0x7fc, 0x00081fe0},
      {R_SPARC_WDISP10, -0x800, 0x00100000},
      {R_SPARC_WDISP10, 0x800, 0x00100000, orx_reloc_overflow},
      {R_SPARC_HIX22, -0x1000, 3},
      {R_SPARC_HIX22, 0x1000, 0x3ffffb, orx_reloc_overflow},
      {R_SPARC_LOX10, 0x12345, 0x1f45},
      {R_SPARC_LOX10, 0, 0, orx_reloc_outofrange, 1},
      {R_SPARC_OLO10, 0, 0, orx_reloc_notsupported},
  };
  const auto file = begin(HAS_RELOC);
  asection &text = add_section(*file, ".text", code, 4);
  // The section acts as its own output, so the addend alone decides the value. It holds four
  // bytes, so a word at address 1 would run past its end.
  text.output_section = &text;
  for (const auto &c : cases) {
    SCOPED_TRACE(&c - cases);
    uint8_t word[4] = {};
    arelent entry{text.symbol, c.address, orx_vma(c.value), orx_sparc_elf_find_howto(c.type)};
    relocation_site site{.file = *file, .entry = entry, .section = text, .data = word};
    EXPECT_EQ(orx_perform_relocation(site), c.status);
    EXPECT_EQ(load_unsigned(word), c.word);
  }
}

// Flags select the architecture and are completed on writing: 0x200 is written as 0x300, and 0x900
// as 0xb00.
TEST_F(SparcElf, TheHeaderTellsTheMachine) {
  const struct {
    uint32_t machine, flags;
    std::string_view name;
    uint32_t written_flags;
  } cases[] = {{2, 0, "sparc", 0},
               {2, 0x800000, "sparc:sparclite_le", 0x800000},
               {18, 0x101, "sparc:v8plus", 0x101},
               {18, 0x200, "sparc:v8plusa", 0x300},
               {18, 0x900, "sparc:v8plusb", 0xb00}};
  for (const auto &c : cases) {
    const auto file = read(sample_object().set(raw_elf::e_machine, 2, c.machine).set(raw_elf::e_flags, 4, c.flags));
    EXPECT_EQ(file->printable_name(), c.name);
    ASSERT_TRUE(copy(*file));
    const raw_elf out{file_text("out")};
    EXPECT_EQ(std::pair(out.get(raw_elf::e_machine, 2), out.get(raw_elf::e_flags)),
              std::pair(c.machine, c.written_flags));
  }

  auto file = begin(HAS_RELOC);
  orx_set_arch_mach(*file, orx_arch_sparc, orx_mach_sparc_v9);
  // The machine is accepted when set and refused only on closing, when the header has to express
  // it.
  EXPECT_FALSE(orx_close(std::move(file)));
  EXPECT_EQ(messages, "out: machine `sparc:v9' cannot be represented in elf32-sparc|");
}

TEST_F(SparcElf, LinkInputsAreMergedOrRefused) {
  const auto output = begin(EXEC_P);
  // Adds one attribute to a newly read input, then merges it into the shared output, so results
  // build up from call to call.
  const auto merge = [&](raw_elf bytes, uint32_t tag, uint32_t value, std::string_view text = "") {
    const auto input = read(bytes);
    elf_tdata(*input).attributes.add_int_string(tag, value, text);
    return orx_merge_private_orx_data(*input, *output);
  };
  EXPECT_TRUE(merge(sample_object(), 6, 1));
  EXPECT_TRUE(merge(sample_object().set(raw_elf::e_machine, 2, 18).set(raw_elf::e_flags, 4, 0x300), 4, 0x88));
  EXPECT_EQ(output->printable_name(), "sparc:v8plusa");
  // Tag 4 is 0x20 in the sample and 0x88 in the second input; the output has their union, 0xa8,
  // encoded in two bytes as a8 01. The outer length, 0x12, counts itself, the vendor name and the
  // inner part of 0x0a bytes.
  EXPECT_EQ(as_text(elf_tdata(*output).attributes.encode(byte_order::big)),
            "A\0\0\0\x12gnu\0\1\0\0\0\x0a\4\xa8\1\6\1"s);

  EXPECT_FALSE(merge(sample_object(), 32, 1, "foo"));
  // The vendor `gnu` passes the toolchain check, but the output has no such tag, so 1 does not
  // agree with its 0.
  EXPECT_FALSE(merge(sample_object(), 32, 1, "gnu"));
  EXPECT_FALSE(merge(sample_object().set(raw_elf::e_flags, 4, 0x800000), 6, 1));
  EXPECT_EQ(messages, "error: in: Object has vendor-specific contents that must be processed by the 'foo' toolchain|"
                      "error: in: Object tag '1, gnu' is incompatible with tag '0, '|"
                      "in: linking little endian files with big endian files|");
}

TEST(ElfAttributes, ParsingSkipsWhatItDoesNotKnowAndStopsAtDamage) {
  // Tag 5 carries a string and tag 0x64 a number, given twice to show that repeats stay in order.
  // These seven bytes with their five-byte prefix make 0x0c, and 0x14 with the vendor name and
  // outer length.
  const std::string list = "\5s\0\x64\1\x64\2"s, ours = "\0\0\0\x14gnu\0\1\0\0\0\x0c"s + list;
  // An unknown vendor or inner part is skipped by its length. A length of 0xffffffff is cut to
  // what is left, and the string without an end is dropped. A zero length stops the parsing, and a
  // first byte other than `A` yields nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"A" + ours, "A" + ours},
      {"A\0\0\0\7x\0?"s + ours, "A" + ours},
      {"A\xff\xff\xff\xffgnu\0\2\0\0\0\6?\1\xff\xff\xff\xff"s + list + "\7open", "A" + ours},
      {"B" + ours, ""},
      {"A\0\0\0\0"s + ours, ""},
      {"A\0\0\0\x14gnu\0\1\0\0\0\0"s + list, ""},
  };
  for (const auto &[section, rewritten] : cases) {
    elf_object_attributes attributes;
    attributes.parse(as_byte_view(section), byte_order::big);
    EXPECT_EQ(as_text(attributes.encode(byte_order::big)), rewritten);
  }
}

} // namespace
