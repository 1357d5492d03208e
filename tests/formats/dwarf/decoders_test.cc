#include "formats/dwarf/abbreviations.h"
#include "formats/dwarf/forms.h"
#include "formats/dwarf/frame_instruction.h"
#include "formats/dwarf/line_program.h"
#include "formats/dwarf/range_list.h"

#include <gtest/gtest.h>

namespace {

TEST(dwarf_unit_header, the_length_decides_the_size_of_offsets) {
  const byte_vector bytes = {0xff, 0xff, 0xff, 0xff, 11, 0, 0, 0, 0, 0, 0, 0, 3, 0, 5, 0, 0, 0, 0, 0, 0, 0, 8};
  dwarf_cursor in(bytes, byte_order::little);
  const dwarf_unit_header header = read_dwarf_unit_header(in, read_dwarf_extent(in));
  EXPECT_EQ(std::tuple(header.end(), header.abbrev_offset, header.first_entry), std::tuple(23u, 5u, 23u));
  EXPECT_EQ(std::tuple(in.encoding.version, in.encoding.address_size, in.encoding.offset_size), std::tuple(3, 8, 8));

  const byte_vector old_style = {0, 0, 0, 0, 0, 0, 0, 9};
  in = {old_style, byte_order::big};
  EXPECT_EQ(in.at(0).initial_length(), 0u);
  EXPECT_EQ(in.initial_length(dwarf_zero_length::is_upper_half), 9u);
  EXPECT_EQ(in.encoding.offset_size, 8);
}

TEST(dwarf_frame_instruction, each_instruction_takes_its_own_bytes) {
  const struct {
    byte_vector bytes;
    std::optional<uint64_t> column;
    uint64_t cfa_register, operand, operand_offset, size;
  } cases[] = {
      {{DW_CFA_offset | 5, 3}, 5, 0, 3, 0, 2},
      {{DW_CFA_register, 15, 31}, 15, 0, 31, 3, 3},
      {{DW_CFA_def_cfa_sf, 14, 0x7c}, std::nullopt, 14, static_cast<uint64_t>(-4), 3, 3},
      {{DW_CFA_set_loc, 0x12, 0x34, 0xff}, std::nullopt, 0, 0, 1, 3},
      {{DW_CFA_MIPS_advance_loc8, 0, 0, 0, 0, 0, 0, 1, 0, 0xff}, std::nullopt, 0, 0x100, 9, 9},
      {{DW_CFA_val_expression, 5, 2, 0xaa, 0xbb, 0xff}, 5, 0, 2, 3, 5},
      {{DW_CFA_def_cfa_expression, 1, 0xaa, 0xff}, std::nullopt, 0, 1, 2, 3},
      {{DW_CFA_lo_user, 5}, std::nullopt, 0, 0, 1, 1},
  };
  for (const auto &[bytes, column, cfa_register, operand, operand_offset, size] : cases) {
    dwarf_cursor in(bytes, byte_order::big, 0, {.address_size = 2});
    const dwarf_frame_instruction instruction = read_dwarf_frame_instruction(in);
    EXPECT_EQ(std::tuple(instruction.column, instruction.cfa_register, instruction.operand),
              std::tuple(column, cfa_register, operand))
        << int{bytes[0]};
    EXPECT_EQ(std::tuple(instruction.operand_offset, in.offset()), std::tuple(operand_offset, size)) << int{bytes[0]};
    EXPECT_TRUE(in.ok());
  }
}

TEST(dwarf_value, each_form_takes_its_own_bytes) {
  const byte_vector bytes = {2, 0x7f, 0, 1, 0, 0, 0, 0};
  const struct {
    dwarf_form form;
    uint16_t version;
    size_t size;
    uint64_t number;
  } cases[] = {
      {DW_FORM_ref_addr, 2, 2, 0x27f}, {DW_FORM_ref_addr, 3, 4, 0x27f0001}, {DW_FORM_flag_present, 4, 0, 1},
      {DW_FORM_exprloc, 4, 3, 2},      {DW_FORM_string, 4, 3, 0},           {DW_FORM_block2, 4, 8, 0x27f},
  };
  for (const auto &[form, version, size, number] : cases) {
    dwarf_cursor in(bytes, byte_order::big, 0, {.version = version, .address_size = 2});
    EXPECT_EQ(read_dwarf_value(in, form).number, number) << form;
    EXPECT_EQ(in.offset(), size) << form;
    EXPECT_EQ(in.ok(), form != DW_FORM_block2) << form;
  }
}

TEST(dwarf_abbreviation_table, a_repeated_number_is_hidden_or_ends_the_table) {
  const byte_vector bytes = {1, 10, 0, 3, 8, 0, 0, 7, 11, 1, 0, 0, 1, 12, 0, 0, 0, 2, 13, 0, 0, 0};
  dwarf_cursor in(bytes, byte_order::big), again = in;
  const dwarf_abbreviation_table whole(in), cut(again, dwarf_repeated_code::ends_table);
  EXPECT_EQ(whole.entries().size(), 4u);
  EXPECT_EQ(std::tuple(whole.find(1)->tag, whole.find(7)->tag, whole.find(2)->tag), std::tuple(10u, 11u, 13u));
  EXPECT_EQ(whole.find(1)->attributes.back().form, DW_FORM_string);
  EXPECT_EQ(whole.find(0), nullptr);
  EXPECT_EQ(cut.find(2), nullptr);
}

TEST(dwarf_abbreviation_table, an_entry_of_fixed_size_is_as_long_as_its_forms_read) {
  // One abbreviation with one attribute of each form: where it has a fixed size, that is what the decoder reads.
  const uint64_t fixed[] = {DW_FORM_addr,        DW_FORM_data1,    DW_FORM_data2,        DW_FORM_data4,
                            DW_FORM_data8,       DW_FORM_flag,     DW_FORM_flag_present, DW_FORM_strp,
                            DW_FORM_sec_offset,  DW_FORM_ref1,     DW_FORM_ref2,         DW_FORM_ref4,
                            DW_FORM_ref8,        DW_FORM_ref_addr, DW_FORM_ref_sig8,     DW_FORM_GNU_ref_alt,
                            DW_FORM_GNU_strp_alt};
  const uint64_t variable[] = {DW_FORM_udata,   DW_FORM_sdata,    DW_FORM_string,    DW_FORM_block1,
                               DW_FORM_exprloc, DW_FORM_indirect, DW_FORM_ref_udata, 0x7f};
  const dwarf_encoding encodings[] = {{.version = 2, .address_size = 4, .offset_size = 4},
                                      {.version = 4, .address_size = 8, .offset_size = 4},
                                      {.version = 3, .address_size = 4, .offset_size = 8}};
  auto abbreviation = [](uint64_t name, uint64_t form) {
    byte_vector bytes = {1, 0x34, 0};
    for (uint64_t number : {name, form}) {
      do {
        bytes.push_back(uint8_t((number & 0x7f) | (number >= 0x80 ? 0x80 : 0)));
        number >>= 7;
      } while (number != 0);
    }
    bytes.insert(bytes.end(), {0, 0, 0});
    return bytes;
  };
  const byte_vector zeros(32, 0);
  for (const uint64_t form : fixed) {
    const byte_vector bytes = abbreviation(DW_AT_name, form);
    dwarf_cursor in(bytes, byte_order::big);
    const dwarf_abbreviation_table table(in);
    const dwarf_abbreviation *entry = table.find(1);
    ASSERT_TRUE(entry != nullptr && entry->fixed_size) << form;
    EXPECT_FALSE(entry->names_sibling);
    for (const dwarf_encoding &encoding : encodings) {
      dwarf_cursor value(zeros, byte_order::big);
      value.encoding = encoding;
      (void)read_dwarf_value(value, form);
      EXPECT_EQ(entry->fixed_size->in(encoding), value.offset()) << form << " in version " << encoding.version;
    }
  }
  for (const uint64_t form : variable) {
    const byte_vector bytes = abbreviation(DW_AT_name, form);
    dwarf_cursor in(bytes, byte_order::big);
    const dwarf_abbreviation_table table(in);
    EXPECT_FALSE(table.find(1)->fixed_size) << form;
  }
  const byte_vector sibling = abbreviation(DW_AT_sibling, DW_FORM_ref4);
  dwarf_cursor in(sibling, byte_order::big);
  EXPECT_TRUE(dwarf_abbreviation_table(in).find(1)->names_sibling);
}

TEST(dwarf_range_list, all_ones_of_the_address_size_selects_a_base) {
  using ranges = std::vector<dwarf_range>;
  const struct {
    uint8_t address_size;
    byte_vector bytes;
    ranges expected;
    bool ends = true;
  } cases[] = {
      {4, {0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, ranges{{0x101, 0x103}}},
      // A new base, which applies to the entries after it.
      {4,
       {0, 0, 0, 1, 0, 0, 0, 3, 0xff, 0xff, 0xff, 0xff, 0, 0, 0x20, 0, 0, 0, 0, 4, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0},
       ranges{{0x101, 0x103}, {0x2004, 0x2006}}},
      {2, {0xff, 0xff, 0x30, 0, 0, 1, 0, 2, 0, 0, 0, 0}, ranges{{0x3001, 0x3002}}},
      // Two all-ones addresses make an empty range, not a base.
      {2, {0xff, 0xff, 0xff, 0xff, 0, 1, 0, 2, 0, 0, 0, 0}, ranges{{0x101, 0x102}}},
      // A list that runs into the end of the section.
      {4, {0, 0, 0, 1, 0, 0, 0, 3, 0, 0}, ranges{{0x101, 0x103}}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(&c - cases);
    dwarf_cursor in(c.bytes, byte_order::big, 0, {.version = 4, .address_size = c.address_size});
    ranges found;
    EXPECT_EQ(read_dwarf_range_list(in, 0x100,
                                    [&](dwarf_range range) {
                                      if (range.low < range.high) found.push_back(range);
                                    }),
              c.ends);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(dwarf_line_machine, shows_each_instruction_and_its_effect) {
  const byte_vector operand_counts = {0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 2};
  const dwarf_line_header header = {.minimum_instruction_length = 4,
                                    .maximum_ops_per_insn = 4,
                                    .line_base = -1,
                                    .line_range = 4,
                                    .opcode_base = 14,
                                    .standard_opcode_lengths = operand_counts};
  const byte_vector program = {0, 3, 2, 1, 0, 2, 3, 21, 8, 13, 0x80, 1, 5, 9, 0, 2, 0, 1, 1, 1};
  // The address, the operation in it, the line and whether they make a row.
  const std::tuple<uint64_t, int, int, bool> expected[] = {
      {0x100, 0, 1, false}, {0x100, 3, 1, false}, {0x104, 0, 3, true}, {0x140, 0, 3, false},
      {0x140, 0, 3, false}, {0x142, 0, 3, false}, {0x142, 0, 3, true}, {0, 0, 1, true},
  };
  dwarf_cursor in(program, byte_order::big);
  dwarf_line_machine machine(header, dwarf_extended_size::by_length);
  for (const auto &state : expected) {
    const bool adds_row = machine.step(in).adds_row;
    const dwarf_line_registers &now = machine.registers();
    EXPECT_EQ(std::tuple(now.address, int{now.op_index}, static_cast<int>(now.line), adds_row), state);
  }
  EXPECT_TRUE(in.ok() && in.at_end());
}

} // namespace
