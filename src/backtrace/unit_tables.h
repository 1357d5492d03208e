// The lines and the functions of one compilation unit, which are read when an address first falls into it.
#pragma once

#include "backtrace/dwarf_reading.h"
#include "backtrace/range_table.h"

/// What the header and the first entry of a unit say.
struct backtrace_unit_facts {
  dwarf_unit_header header;
  const dwarf_abbreviation_table *abbrevs = nullptr;
  uint64_t line_offset = 0;
  uint64_t low_pc = 0;
  std::string_view filename;
  std::string_view comp_dir;
};

class backtrace_unit_tables {
public:
  explicit backtrace_unit_tables(std::pmr::memory_resource &memory)
      : filenames_(&memory), lines_(&memory), functions_(memory) {}

  /// Trouble is reported. Lines without functions are still of use.
  void read(const dwarf_reader &reader, const backtrace_unit_facts &unit);

  bool has_lines() const { return !lines_.empty(); }

  /// Hands `handler` the frames at `pc`, and gives its last answer.
  int report(uintptr_t pc, backtrace_frame_handler &handler) const;

private:
  struct line {
    uint64_t pc;
    std::string_view filename;
    int lineno;
    size_t number; ///< Of the lines at one address, the last counts.
  };
  struct function {
    explicit function(std::pmr::memory_resource &memory) : inlined(memory) {}
    std::string_view tie_break() const { return name; }

    std::string_view name;
    const function *caller = nullptr; ///< Null unless this is an inlined copy.
    std::string_view caller_filename;
    int caller_lineno = 0;
    range_table<function> inlined;
  };
  class line_reader;
  class function_reader;

  std::string_view abs_filename_;
  std::pmr::vector<std::string_view> filenames_; ///< By their numbers; that of 0 is empty.
  std::pmr::vector<line> lines_;
  range_table<function> functions_;
};
