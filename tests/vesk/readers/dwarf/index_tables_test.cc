#include "orx/core/section.h"
#include "vesk/readers/dwarf/index_reader.h"
#include "vesk/readers/dwarf/package_files.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(index_hash, NamesFoldCaseFromVersionFiveOn) {
  EXPECT_EQ(mapped_index_string_hash(7, "main"), mapped_index_string_hash(7, "Main"));
  EXPECT_EQ(mapped_index_string_hash(5, "main"), mapped_index_string_hash(5, "MAIN"));
  EXPECT_NE(mapped_index_string_hash(4, "main"), mapped_index_string_hash(4, "Main"));
  // Each byte: hash * 67 + byte - 113, in 32 bits.
  EXPECT_EQ(mapped_index_string_hash(8, "a"), uint32_t('a' - 113));
  EXPECT_EQ(mapped_index_string_hash(8, "ab"), uint32_t(('a' - 113) * 67 + 'b' - 113));
}

/// A package file whose CU index is the given big-endian words, in memory.
class package_index : public ::testing::Test {
protected:
  void set_index(const std::vector<uint32_t> &words) {
    bytes.clear();
    for (uint32_t word : words)
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(word >> shift));
    dwp.sections.cu_index.the_asection = &section;
    dwp.sections.cu_index.readin = true;
    dwp.sections.cu_index.buffer = bytes.data();
    dwp.sections.cu_index.size = bytes.size();
    dwp.name = "test.dwp";
  }
  std::string refusal() {
    try {
      dwp.cus = create_dwp_hash_table(dwp, false);
      return "";
    } catch (const vesk_exception &caught) {
      return caught.message;
    }
  }

  asection section;
  std::vector<uint8_t> bytes;
  dwp_file dwp;
};

TEST_F(package_index, AHeaderThatDoesNotDescribeATableIsRefused) {
  set_index({3, 0, 1, 4});
  EXPECT_EQ(refusal(), "Dwarf Error: unsupported DWP file version (3) [in module test.dwp]");
  set_index({1, 0, 1, 6});
  EXPECT_EQ(refusal(), "Dwarf Error: number of slots in DWP hash table (6) is not power of 2 [in module test.dwp]");
  // Four slots claim 48 bytes of tables that the section does not hold.
  set_index({1, 0, 1, 4, 0});
  EXPECT_EQ(refusal(), "Dwarf Error: DWP index section is corrupt (too small) [in module test.dwp]");
  set_index({2, 1, 1, 1, 0, 0, 1, 1});
  EXPECT_EQ(refusal(), "Dwarf Error: bad DWP hash table, too few columns in section table [in module test.dwp]");
  // Version 2: columns ABBREV and LINE, with neither INFO nor TYPES.
  set_index({2, 2, 1, 1, 0, 0, 1, 3, 4});
  EXPECT_EQ(refusal(),
            "Dwarf Error: bad DWP hash table, missing/duplicate DWO info/types section [in module test.dwp]");
  set_index({2, 2, 1, 1, 0, 0, 1, 1, 9});
  EXPECT_EQ(refusal(), "Dwarf Error: bad DWP hash table, bad section id 9 in section table [in module test.dwp]");
}

TEST_F(package_index, ALookupProbesFromTheSignatureAndEndsAtAnEmptySlot) {
  objfile record;
  dwarf2_per_objfile state;
  state.objfile = &record;
  // Four slots. Signature 0x0000000500000006 starts at slot 2 and steps by (5 & 3) | 1 = 1: slot 2 holds another,
  // slot 3 is empty, and so the signature is not there.
  set_index({1, 0, 2, 4, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(refusal(), "");
  EXPECT_EQ(lookup_dwo_unit_in_dwp(state, dwp, nullptr, 0x0000000500000006, false), nullptr);
  // With every slot taken by others the probe comes round again, and the table is refused.
  set_index({1, 0, 4, 4, 0, 7, 0, 8, 0, 9, 0, 10, 1, 2, 3, 4, 0});
  ASSERT_EQ(refusal(), "");
  try {
    lookup_dwo_unit_in_dwp(state, dwp, nullptr, 0x0000000500000006, false);
    ADD_FAILURE() << "the lookup ended";
  } catch (const vesk_exception &caught) {
    EXPECT_EQ(caught.message, "Dwarf Error: bad DWP hash table, lookup didn't terminate [in module test.dwp]");
  }
}

} // namespace
} // namespace vesk
