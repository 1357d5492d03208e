// Line lookup by the first version of DWARF, in the sections ".debug" and ".line".
#pragma once

#include "orx/lines/line_lookup.h"
#include "orx/lines/range_index.h"

#include <vector>

// Holds the DWARF 1 data of one file and fills it in as queries need it: the units on the first
// query, then a unit's lines and functions when an address falls in it.
class dwarf1_debug {
public:
  explicit dwarf1_debug(orx &file) : file_(file) {}

  std::optional<orx_source_line> find_nearest_line(std::span<asymbol *const> symbols, const asection &section,
                                                   orx_vma offset);

private:
  struct die_info {
    uint64_t end = 0; ///< Where the next entry begins.
    uint16_t tag = 0;
    // 0 when there is none or it did not lie ahead.
    uint32_t sibling = 0;
    dwarf_range code;
    std::optional<uint32_t> stmt_list_offset;
    std::optional<std::string_view> name;
  };
  struct dwarf1_unit {
    die_info die;
    bool is_decoded = false;
    std::vector<unsigned> line_numbers;
    range_index<size_t> lines;
    std::vector<std::optional<std::string_view>> function_names;
    range_index<size_t> functions;
  };

  std::optional<die_info> parse_die(uint64_t offset) const;
  void list_units(std::span<asymbol *const> symbols);
  bool parse_line_table(dwarf1_unit &unit, std::span<asymbol *const> symbols);
  void parse_functions_in_unit(dwarf1_unit &unit) const;

  orx &file_;
  bool units_were_listed_ = false;
  byte_view debug_section_;
  std::optional<byte_view> line_section_;
  std::vector<dwarf1_unit> units_;
  // Holds positions in `units_`, not pointers, so that vector may grow.
  range_index<size_t> units_by_address_;
};
