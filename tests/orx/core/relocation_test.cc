#include "orx/core/relocated_contents.h"
#include "orx/fixture.h"

namespace {

constexpr reloc_howto_type word = {.size = reloc_field::word, .bitsize = 32, .dst_mask = 0xffffffff};
constexpr reloc_howto_type branch = {.rightshift = 2,
                                     .size = reloc_field::word,
                                     .bitsize = 22,
                                     .pc_relative = true,
                                     .complain_on_overflow = complain_overflow_signed,
                                     .dst_mask = 0x3fffff,
                                     .pcrel_offset = true};

constexpr reloc_howto_type half_in_place(complain_overflow rule) {
  return {.size = reloc_field::half,
          .bitsize = 16,
          .complain_on_overflow = rule,
          .partial_inplace = true,
          .src_mask = 0xffff,
          .dst_mask = 0xffff};
}

/// A 12-byte section at 0x1010 of the output, and a symbol at 0x2000.
class relocations : public orx_fixture {
protected:
  relocations() {
    file.format = orx_object;
    file.flags = HAS_RELOC;
    section.size = 12;
    section.contents = data;
    section.output_section = home.output_section = &output;
    section.output_offset = 0x10;
    home.output_offset = 0xf00;
  }

  orx_reloc_status_type perform(arelent &entry, orx *relocatable = nullptr) {
    relocation_site site = {.file = file, .entry = entry, .section = section, .data = data, .output = relocatable};
    return orx_perform_relocation(site);
  }

  static uint64_t last_word(byte_view bytes) { return load_unsigned(bytes.last(4)); }

  orx file{toys, "file", toy};
  asection output = {.vma = 0x1000};
  asection &section = *orx_make_section_with_flags(file, ".text", SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_RELOC);
  asection &home = *orx_make_section(file, ".home");
  asymbol target = {.value = 0x100, .section = &home};
  byte_vector data = {0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x80, 0, 0};
};

TEST(overflow, is_judged_by_four_rules) {
  const struct {
    complain_overflow rule;
    unsigned bits, shift;
    int64_t lowest, highest;
  } cases[] = {{complain_overflow_signed, 13, 0, -4096, 4095},
               {complain_overflow_signed, 22, 2, -0x800000, 0x7fffff},
               {complain_overflow_bitfield, 13, 0, -8192, 8191},
               {complain_overflow_unsigned, 16, 0, 0, 65535}};
  for (const auto &[rule, bits, shift, lowest, highest] : cases)
    for (const int64_t value : {lowest - 1, lowest, highest, highest + 1})
      EXPECT_EQ(orx_check_overflow(rule, bits, shift, 32, value) == orx_reloc_ok, value >= lowest && value <= highest)
          << bits << " bits, " << value;
  EXPECT_EQ(orx_check_overflow(complain_overflow_bitfield, 22, 10, 32, 0x5ffffffff), orx_reloc_ok);
  EXPECT_EQ(orx_check_overflow(complain_overflow_signed, 64, 0, 32, ~0ULL >> 1), orx_reloc_ok);
}

TEST_F(relocations, an_addend_in_place_counts_towards_overflow) {
  const struct {
    complain_overflow rule;
    uint16_t before;
    int value;
    uint16_t after;
    orx_reloc_status_type status;
  } cases[] = {{complain_overflow_signed, 0x7ffe, 1, 0x7fff, orx_reloc_ok},
               {complain_overflow_signed, 0x7fff, 1, 0x8000, orx_reloc_overflow},
               {complain_overflow_signed, 0xffff, -0x8000, 0x7fff, orx_reloc_overflow},
               {complain_overflow_bitfield, 0xffff, 0xffff, 0xfffe, orx_reloc_ok},
               {complain_overflow_unsigned, 0xffff, 1, 0, orx_reloc_overflow}};
  for (const auto &[rule, before, value, after, status] : cases) {
    byte_vector field(2);
    store_unsigned(field, before);
    EXPECT_EQ(orx_relocate_contents(half_in_place(rule), file, value, field), status) << before;
    EXPECT_EQ(load_unsigned(field), after);
  }
}

TEST_F(relocations, a_final_value_goes_into_the_field) {
  arelent entry = {&target, 8, 0, &branch};
  EXPECT_EQ(perform(entry), orx_reloc_ok);
  EXPECT_EQ(last_word(data), 0x10800000U + (0x2000 - 0x1018) / 4);
  EXPECT_EQ(orx_final_link_relocate(branch, section, data, 8, 0x1000, 4), orx_reloc_ok);
  EXPECT_EQ(last_word(data), 0x10bffffbU);
  EXPECT_EQ(orx_final_link_relocate(branch, section, data, 8, 0x801018, 0), orx_reloc_overflow);

  target = {.section = orx_und_section_ptr};
  entry = {&target, 8, 7, &word};
  EXPECT_EQ(perform(entry), orx_reloc_undefined);
  EXPECT_EQ(last_word(data), 7U);
}

TEST_F(relocations, relocatable_output_changes_the_entry_instead) {
  arelent entry = {&target, 8, 4, &word};
  EXPECT_EQ(perform(entry, &file), orx_reloc_ok);
  EXPECT_TRUE(entry.address == 0x18 && entry.addend == 0x1004 && last_word(data) == 0x10800000);

  constexpr reloc_howto_type in_place = half_in_place(complain_overflow_dont);
  entry = {&target, 8, 4, &in_place};
  EXPECT_EQ(orx_install_relocation(file, entry, byte_span(data).subspan(6), 6, section), orx_reloc_ok);
  EXPECT_EQ(last_word(data), 0x30840000U);
}

TEST_F(relocations, a_damaged_entry_is_an_ordinary_error) {
  for (arelent entry : {arelent{&target, 10, 0, &word}, {&target, ~1ULL, 0, &word}, {&target, 0, 0, nullptr}}) {
    EXPECT_EQ(perform(entry), entry.howto ? orx_reloc_outofrange : orx_reloc_notsupported);
    section.relocation = {&entry, 1};
    EXPECT_FALSE(orx_simple_get_relocated_section_contents(section));
    EXPECT_EQ(orx_get_error(), orx_error_bad_value);
  }
}

TEST_F(relocations, a_section_can_be_relocated_without_a_link) {
  arelent entry = {&target, 8, 4, &word};
  section.relocation = {&entry, 1};
  home.output_section = nullptr;
  EXPECT_EQ(last_word(*orx_simple_get_relocated_section_contents(section)), 0x104U);
  EXPECT_TRUE(home.output_section == nullptr && home.output_offset == 0xf00);

  home.output_section = orx_abs_section_ptr;
  EXPECT_EQ(last_word(*orx_simple_get_relocated_section_contents(section)), 0U);
  orx_rename_section(section, ".debug_ranges");
  EXPECT_EQ(last_word(*orx_simple_get_relocated_section_contents(section)), 1U);

  file.flags |= EXEC_P;
  EXPECT_EQ(orx_simple_get_relocated_section_contents(section), data);
}

} // namespace
