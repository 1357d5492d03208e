/*
 * Translates between the symbolic names of SPARC operands and their numbers, for address spaces,
 * membar bits, prefetch functions and SPARClet coprocessor registers. Encoding searches a table by
 * name and decoding searches by value; both take the first row that fits, so where a value has
 * several names, row order decides which one is printed. Address spaces decode through an array
 * filled at compile time, which follows the same rule. Anything not in a table gives an empty
 * optional, and the caller chooses what to do with the bare number.
 */
#include "opcodes/operand_names.h"

#include <array>
#include <ranges>
#include <span>

namespace {

struct named_value {
  unsigned value;
  std::string_view name;
};

// One row for each of the seven single bits. The instruction printer takes a mask apart and
// dereferences each name without a test, so removing a row would break it.
constexpr named_value membar_table[] = {
    {0x40, "#Sync"},      {0x20, "#MemIssue"},  {0x10, "#Lookaside"}, {0x08, "#StoreStore"},
    {0x04, "#LoadStore"}, {0x02, "#StoreLoad"}, {0x01, "#LoadLoad"},
};

// The values have gaps, 5 to 15 for example; the printer shows those as plain numbers.
constexpr named_value prefetch_table[] = {
    {0, "#n_reads"},
    {1, "#one_read"},
    {2, "#n_writes"},
    {3, "#one_write"},
    {4, "#page"},
    {16, "#invalidate"},
    {17, "#unified"},
    {20, "#n_reads_strong"},
    {21, "#one_read_strong"},
    {22, "#n_writes_strong"},
    {23, "#one_write_strong"},
};

// A register from 7 up has no name here, and the printer writes it as `%cpreg(7)`.
constexpr named_value sparclet_cpreg_table[] = {
    {0, "%ccsr"}, {1, "%ccfr"}, {2, "%cccrcr"}, {3, "%ccpr"}, {4, "%ccsr2"}, {5, "%cccrr"}, {6, "%ccrstr"},
};

/// The short names of V9 come first, then its long names, then those of later processors.
constexpr named_value asi_table[] = {
    {0x04, "#ASI_N"},
    {0x0c, "#ASI_N_L"},
    {0x10, "#ASI_AIUP"},
    {0x11, "#ASI_AIUS"},
    {0x18, "#ASI_AIUP_L"},
    {0x19, "#ASI_AIUS_L"},
    {0x80, "#ASI_P"},
    {0x81, "#ASI_S"},
    {0x82, "#ASI_PNF"},
    {0x83, "#ASI_SNF"},
    {0x88, "#ASI_P_L"},
    {0x89, "#ASI_S_L"},
    {0x8a, "#ASI_PNF_L"},
    {0x8b, "#ASI_SNF_L"},
    {0x04, "#ASI_NUCLEUS"},
    {0x0c, "#ASI_NUCLEUS_LITTLE"},
    {0x10, "#ASI_AS_IF_USER_PRIMARY"},
    {0x11, "#ASI_AS_IF_USER_SECONDARY"},
    {0x18, "#ASI_AS_IF_USER_PRIMARY_LITTLE"},
    {0x19, "#ASI_AS_IF_USER_SECONDARY_LITTLE"},
    {0x80, "#ASI_PRIMARY"},
    {0x81, "#ASI_SECONDARY"},
    {0x82, "#ASI_PRIMARY_NOFAULT"},
    {0x83, "#ASI_SECONDARY_NOFAULT"},
    {0x88, "#ASI_PRIMARY_LITTLE"},
    {0x89, "#ASI_SECONDARY_LITTLE"},
    {0x8a, "#ASI_PRIMARY_NOFAULT_LITTLE"},
    {0x8b, "#ASI_SECONDARY_NOFAULT_LITTLE"},
    {0x14, "#ASI_PHYS_USE_EC"},
    {0x15, "#ASI_PHYS_BYPASS_EC_E"},
    {0x16, "#ASI_BLK_AIUP_4V"},
    {0x17, "#ASI_BLK_AIUS_4V"},
    {0x1c, "#ASI_PHYS_USE_EC_L"},
    {0x1d, "#ASI_PHYS_BYPASS_EC_E_L"},
    {0x1e, "#ASI_BLK_AIUP_L_4V"},
    {0x1f, "#ASI_BLK_AIUS_L_4V"},
    {0x20, "#ASI_SCRATCHPAD"},
    {0x21, "#ASI_MMU"},
    {0x23, "#ASI_BLK_INIT_QUAD_LDD_AIUS"},
    {0x24, "#ASI_NUCLEUS_QUAD_LDD"},
    {0x25, "#ASI_QUEUE"},
    {0x26, "#ASI_QUAD_LDD_PHYS_4V"},
    {0x2c, "#ASI_NUCLEUS_QUAD_LDD_L"},
    {0x30, "#ASI_PCACHE_DATA_STATUS"},
    {0x31, "#ASI_PCACHE_DATA"},
    {0x32, "#ASI_PCACHE_TAG"},
    {0x33, "#ASI_PCACHE_SNOOP_TAG"},
    {0x34, "#ASI_QUAD_LDD_PHYS"},
    {0x38, "#ASI_WCACHE_VALID_BITS"},
    {0x39, "#ASI_WCACHE_DATA"},
    {0x3a, "#ASI_WCACHE_TAG"},
    {0x3b, "#ASI_WCACHE_SNOOP_TAG"},
    {0x3c, "#ASI_QUAD_LDD_PHYS_L"},
    {0x40, "#ASI_SRAM_FAST_INIT"},
    {0x41, "#ASI_CORE_AVAILABLE"},
    {0x41, "#ASI_CORE_ENABLE_STAT"},
    {0x41, "#ASI_CORE_ENABLE"},
    {0x41, "#ASI_XIR_STEERING"},
    {0x41, "#ASI_CORE_RUNNING_RW"},
    {0x41, "#ASI_CORE_RUNNING_W1S"},
    {0x41, "#ASI_CORE_RUNNING_W1C"},
    {0x41, "#ASI_CORE_RUNNING_STAT"},
    {0x41, "#ASI_CMT_ERROR_STEERING"},
    // The data cache's own identifiers follow those of the cores; they are not further names of 0x41.
    {0x42, "#ASI_DCACHE_INVALIDATE"},
    {0x43, "#ASI_DCACHE_UTAG"},
    {0x44, "#ASI_DCACHE_SNOOP_TAG"},
    {0x45, "#ASI_LSU_CONTROL_REG"},
    {0x45, "#ASI_DCU_CONTROL_REG"},
    {0x46, "#ASI_DCACHE_DATA"},
    {0x47, "#ASI_DCACHE_TAG"},
    {0x48, "#ASI_INTR_DISPATCH_STAT"},
    {0x49, "#ASI_INTR_RECEIVE"},
    {0x4a, "#ASI_UPA_CONFIG"},
    {0x4a, "#ASI_JBUS_CONFIG"},
    {0x4a, "#ASI_SAFARI_CONFIG"},
    {0x4a, "#ASI_SAFARI_ADDRESS"},
    {0x4b, "#ASI_ESTATE_ERROR_EN"},
    {0x4c, "#ASI_AFSR"},
    {0x4d, "#ASI_AFAR"},
    {0x4e, "#ASI_EC_TAG_DATA"},
    {0x50, "#ASI_IMMU"},
    {0x51, "#ASI_IMMU_TSB_8KB_PTR"},
    {0x52, "#ASI_IMMU_TSB_16KB_PTR"},
    {0x54, "#ASI_ITLB_DATA_IN"},
    {0x55, "#ASI_ITLB_DATA_ACCESS"},
    {0x56, "#ASI_ITLB_TAG_READ"},
    {0x57, "#ASI_IMMU_DEMAP"},
    {0x58, "#ASI_DMMU"},
    {0x59, "#ASI_DMMU_TSB_8KB_PTR"},
    {0x5a, "#ASI_DMMU_TSB_64KB_PTR"},
    {0x5b, "#ASI_DMMU_TSB_DIRECT_PTR"},
    {0x5c, "#ASI_DTLB_DATA_IN"},
    {0x5d, "#ASI_DTLB_DATA_ACCESS"},
    {0x5e, "#ASI_DTLB_TAG_READ"},
    {0x5f, "#ASI_DMMU_DEMAP"},
    {0x60, "#ASI_IIU_INST_TRAP"},
    {0x63, "#ASI_INTR_ID"},
    {0x63, "#ASI_CORE_ID"},
    {0x63, "#ASI_CESR_ID"},
    {0x66, "#ASI_IC_INSTR"},
    {0x67, "#ASI_IC_TAG"},
    {0x68, "#ASI_IC_STAG"},
    {0x6e, "#ASI_IC_PRE_DECODE"},
    {0x6f, "#ASI_IC_NEXT_FIELD"},
    {0x6f, "#ASI_BRPRED_ARRAY"},
    {0x70, "#ASI_BLK_AIUP"},
    {0x71, "#ASI_BLK_AIUS"},
    {0x72, "#ASI_MCU_CTRL_REG"},
    {0x74, "#ASI_EC_DATA"},
    {0x75, "#ASI_EC_CTRL"},
    {0x76, "#ASI_EC_W"},
    {0x77, "#ASI_UDB_ERROR_W"},
    {0x77, "#ASI_UDB_CONTROL_W"},
    {0x77, "#ASI_INTR_W"},
    {0x77, "#ASI_INTR_DATAN_W"},
    {0x77, "#ASI_INTR_DISPATCH_W"},
    {0x78, "#ASI_BLK_AIUPL"},
    {0x79, "#ASI_BLK_AIUSL"},
    {0x7e, "#ASI_EC_R"},
    {0x7f, "#ASI_UDBH_ERROR_R"},
    {0x7f, "#ASI_UDBL_ERROR_R"},
    {0x7f, "#ASI_UDBH_CONTROL_R"},
    {0x7f, "#ASI_UDBL_CONTROL_R"},
    {0x7f, "#ASI_INTR_R"},
    {0x7f, "#ASI_INTR_DATAN_R"},
    {0xc0, "#ASI_PST8_P"},
    {0xc1, "#ASI_PST8_S"},
    {0xc2, "#ASI_PST16_P"},
    {0xc3, "#ASI_PST16_S"},
    {0xc4, "#ASI_PST32_P"},
    {0xc5, "#ASI_PST32_S"},
    {0xc8, "#ASI_PST8_PL"},
    {0xc9, "#ASI_PST8_SL"},
    {0xca, "#ASI_PST16_PL"},
    {0xcb, "#ASI_PST16_SL"},
    {0xcc, "#ASI_PST32_PL"},
    {0xcd, "#ASI_PST32_SL"},
    {0xd0, "#ASI_FL8_P"},
    {0xd1, "#ASI_FL8_S"},
    {0xd2, "#ASI_FL16_P"},
    {0xd3, "#ASI_FL16_S"},
    {0xd8, "#ASI_FL8_PL"},
    {0xd9, "#ASI_FL8_SL"},
    {0xda, "#ASI_FL16_PL"},
    {0xdb, "#ASI_FL16_SL"},
    {0xe0, "#ASI_BLK_COMMIT_P"},
    {0xe1, "#ASI_BLK_COMMIT_S"},
    {0xe2, "#ASI_BLK_INIT_QUAD_LDD_P"},
    {0xf0, "#ASI_BLK_P"},
    {0xf1, "#ASI_BLK_S"},
    {0xf8, "#ASI_BLK_PL"},
    {0xf9, "#ASI_BLK_SL"},
};

// The whole name must match, including its leading `#` or `%` and the case of its letters. A
// linear search does, as the tables are short.
std::optional<unsigned> lookup_name(std::span<const named_value> table, std::string_view name) {
  for (const auto &row : table)
    if (row.name == name) return row.value;
  return std::nullopt;
}

// Returns the first row with the value. The view refers to a string literal and so stays valid for
// the whole run.
std::optional<std::string_view> lookup_value(std::span<const named_value> table, unsigned value) {
  for (const auto &row : table)
    if (row.value == value) return row.name;
  return std::nullopt;
}

/// The printed name of each address space, so that a disassembly need not search for it.
constexpr auto asi_names = [] {
  // Has 256 entries because the field is eight bits wide; an entry left empty marks a value
  // without a name.
  std::array<std::string_view, 256> names{};
  // Runs backwards so that the earliest row for a value is written last and stays. For 0x80,
  // `#ASI_PRIMARY` is stored first and then replaced by `#ASI_P`; for 0x41, `#ASI_CORE_AVAILABLE`
  // remains. A value above 255 makes `at` throw, which fails the compilation.
  for (const auto &row : asi_table | std::views::reverse) names.at(row.value) = row.name;
  return names;
}();

} // namespace

// Searches the table and not the array, so every spelling is accepted. A round trip may change the
// name: `#ASI_PRIMARY` encodes to 0x80, which decodes to `#ASI_P`.
std::optional<unsigned> sparc_encode_asi(std::string_view name) { return lookup_name(asi_table, name); }
std::optional<std::string_view> sparc_decode_asi(unsigned value) {
  // The range test must come first, since it guards the index. An empty entry, such as 0x22, is
  // reported as no name, so callers never see an empty string.
  if (value >= asi_names.size() || asi_names[value].empty()) return std::nullopt;
  return asi_names[value];
}

// Takes a single name. A list joined by bars is not found, so a caller has to split it and combine
// the bits.
std::optional<unsigned> sparc_encode_membar(std::string_view name) { return lookup_name(membar_table, name); }
// Knows single bits only: 0x02 gives `#StoreLoad`, but 0x03 gives nothing, as does 0.
std::optional<std::string_view> sparc_decode_membar(unsigned value) { return lookup_value(membar_table, value); }

std::optional<unsigned> sparc_encode_prefetch(std::string_view name) { return lookup_name(prefetch_table, name); }
// Each value occurs once in this table, so names and values convert both ways without loss.
std::optional<std::string_view> sparc_decode_prefetch(unsigned value) { return lookup_value(prefetch_table, value); }

// The percent sign is part of the name: `%ccpr` gives 3, `ccpr` gives nothing.
std::optional<unsigned> sparc_encode_sparclet_cpreg(std::string_view name) {
  return lookup_name(sparclet_cpreg_table, name);
}
// The result is the complete register name, so the printer adds its `%cpreg(` and `)` only when
// this returns nothing.
std::optional<std::string_view> sparc_decode_sparclet_cpreg(unsigned value) {
  return lookup_value(sparclet_cpreg_table, value);
}
