// One compilation unit: the addresses that it claims and, once they are needed, its lines, functions and variables.
#pragma once

#include "orx/lines/dwarf/entry_reader.h"
#include "orx/lines/dwarf/line_table.h"
#include "orx/lines/range_index.h"

#include <deque>

/// What functions and variables have in common.
struct declaration {
  std::optional<std::string_view> name;
  std::optional<std::string_view> file;
  unsigned line = 0;
  const asection *sec = nullptr; ///< That of the first symbol it was matched with.
};

struct funcinfo : declaration {
  size_t number = 0; ///< Its place among the functions of its unit.
  std::vector<dwarf_range> ranges;
  const funcinfo *caller_func = nullptr; ///< The function that this copy is inlined into.
  std::optional<std::string_view> caller_file;
  unsigned caller_line = 0;
};

struct varinfo : declaration {
  uint64_t addr = 0;
  bool stack = true; ///< Until it is known to have a place of its own.
};

/// The attributes that tell which code an entry stands for.
struct code_extent;

class comp_unit {
public:
  comp_unit(const unit_layout &layout, entry_reader &reader, objalloc &names)
      : layout_(layout), reader_(reader), names_(names) {}

  /// Reads the entry of the unit itself. Trouble is reported.
  [[nodiscard]] bool parse();

  /// The addresses that its own entry claims; its lines may cover more.
  std::span<const dwarf_range> claimed_ranges() const { return ranges_; }

  bool is_pending() const { return state_ == state::pending; }

  /// Reads the lines, functions and variables, once. False when the unit has none, or is damaged.
  bool maybe_decode_line_info();

  // The rest is for a unit that was decoded.

  line_info_table &lines() { return *lines_; }
  std::deque<funcinfo> &functions() { return functions_; }
  /// Only those that a symbol could stand for.
  std::deque<varinfo> &variables() { return variables_; }

  /// The function with the smallest range that holds `address`; of equals, the last. Null when there is none.
  const funcinfo *lookup_address_in_function_table(uint64_t address) const;

private:
  enum class state { pending, decoded, error };

  template <class Visitor> bool read_attributes(dwarf_cursor &in, const dwarf_abbreviation &abbrev, Visitor visit);
  bool note_extent(code_extent &extent, const entry_attribute &attribute);
  void note_declaration(declaration &item, const entry_attribute &attribute);
  std::string_view file_name(const entry_attribute &attribute);
  bool decode_line_info();
  bool scan_unit_for_symbols();
  bool read_function(dwarf_cursor &in, const dwarf_abbreviation &abbrev, const funcinfo *enclosing);
  bool read_variable(dwarf_cursor &in, const dwarf_abbreviation &abbrev);

  unit_layout layout_;
  entry_reader &reader_;
  objalloc &names_;
  state state_ = state::pending;
  std::vector<dwarf_range> ranges_;
  uint64_t base_address_ = 0;
  std::optional<std::string_view> comp_dir_;
  std::optional<uint64_t> line_offset_;
  std::optional<uint64_t> first_child_;
  std::optional<line_info_table> lines_;
  std::deque<funcinfo> functions_;
  std::deque<varinfo> variables_;
  range_index<const funcinfo *> function_index_;
};
