#include "formats/dwarf/names.h"

#include <gtest/gtest.h>

namespace {

using name_lookup = std::optional<std::string_view> (*)(uint64_t);

TEST(DwarfNames, EveryCodeSpaceIsComplete) {
  const std::pair<name_lookup, int> spaces[] = {{get_DW_TAG_name, 80}, {get_DW_FORM_name, 29}, {get_DW_AT_name, 164},
                                                {get_DW_OP_name, 174}, {get_DW_ATE_name, 33},  {get_DW_CFA_name, 32}};
  for (const auto &[lookup, expected] : spaces) {
    int named = 0;
    for (uint64_t code = 0; code <= 0xffff; ++code) named += lookup(code).has_value();
    EXPECT_EQ(named, expected);
  }
}

TEST(DwarfNames, CodesHaveTheirStandardNamesAndGapsHaveNone) {
  const struct {
    name_lookup lookup;
    uint64_t code;
    std::string_view name;
  } cases[] = {
      {get_DW_TAG_name, 0x2e, "DW_TAG_subprogram"},
      {get_DW_TAG_name, 0x3d, "DW_TAG_imported_unit"},
      {get_DW_TAG_name, 0x4080, ""},
      {get_DW_TAG_name, 0x4081, "DW_TAG_MIPS_loop"},
      {get_DW_TAG_name, 0x100000001, ""},
      {get_DW_FORM_name, 0x19, "DW_FORM_flag_present"},
      {get_DW_AT_name, 0x49, "DW_AT_type"},
      {get_DW_AT_name, 0x6e, "DW_AT_linkage_name"},
      {get_DW_OP_name, 2, ""},
      {get_DW_OP_name, 0x91, "DW_OP_fbreg"},
      {get_DW_OP_name, 0xe7, ""},
      {get_DW_ATE_name, 0x87, ""},
      {get_DW_CFA_name, 0x2d, "DW_CFA_GNU_window_save"},
      {get_DW_CFA_name, 0x40, "DW_CFA_advance_loc"},
      {get_DW_CFA_name, 0x41, ""},
  };
  for (const auto &[lookup, code, name] : cases) EXPECT_EQ(lookup(code).value_or(""), name) << code;
}

} // namespace
