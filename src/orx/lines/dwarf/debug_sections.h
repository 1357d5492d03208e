// The DWARF sections of one file, each loaded when it is first needed, and the layout of their units.
#pragma once

#include "formats/dwarf/abbreviations.h"
#include "orx/core/error.h"
#include "orx/lines/dwarf/section_placement.h"

#include <array>
#include <map>

enum dwarf_debug_section_enum { debug_abbrev, debug_info, debug_line, debug_ranges, debug_str, debug_section_count };

/// Reports damaged debugging information, for `return dwarf_error(...);`.
template <class... Args> orx_failure dwarf_error(format_string<Args...> text, const Args &...arguments) {
  orx_report("Dwarf Error: " + format<Args...>(text, arguments...));
  return orx_fail(orx_error_bad_value);
}

/// The first section of `file` that holds units, or null.
asection *find_debug_info(const orx &file);

class debug_sections;

/// All that is needed to read the entries of a unit.
struct unit_layout {
  debug_sections *sections;
  dwarf_unit_header header;
  dwarf_cursor entries; ///< At the first entry; it ends with the unit.
  const dwarf_abbreviation_table *abbrevs;
};

class debug_sections {
public:
  /// Sections are relocated only when there are `symbols`, and then under `placement`, which must outlive this.
  explicit debug_sections(orx &file, std::span<asymbol *const> symbols = {},
                          const section_placement *placement = nullptr);

  /// A cursor at `offset` of a section. A missing section, or an offset outside it, is reported.
  std::optional<dwarf_cursor> read_section(dwarf_debug_section_enum which, uint64_t offset = 0);

  /// Reads the header of a unit and its abbreviations; `in` stands behind its length. Trouble is reported.
  std::optional<unit_layout> read_unit(dwarf_cursor in, const dwarf_extent &extent);

  /// The unit that `offset` of the units' data lies in, or null.
  const unit_layout *unit_holding(uint64_t offset);

  /// Where references across units count from, for the unit at `offset`.
  uint64_t reference_base(uint64_t offset) const;

private:
  struct listed_unit {
    dwarf_extent extent;
    std::optional<unit_layout> layout;
  };

  std::optional<byte_view> load(asection &section);
  std::optional<byte_view> load_units(asection &first);
  const dwarf_abbreviation_table *read_abbrevs(uint64_t offset);

  orx &file_;
  std::vector<asymbol *> symbols_;
  const section_placement *placement_;
  std::array<std::optional<byte_view>, debug_section_count> loaded_;
  std::map<uint64_t, uint64_t> reference_bases_; ///< By where each further section of units begins.
  std::map<uint64_t, dwarf_abbreviation_table> abbreviations_;
  std::map<uint64_t, listed_unit> units_; ///< By their ends; only as far as references have led.
  uint64_t listed_up_to_ = 0;
};
