// The DWARF of one executable or shared library: which unit each address belongs to.
#pragma once

#include "backtrace/unit_tables.h"

#include <atomic>

class dwarf_module {
public:
  /// `base_address` is added to every address of the sections.
  dwarf_module(const dwarf_sections &sections, uintptr_t base_address, std::pmr::memory_resource &memory)
      : sections_(sections), base_address_(base_address), memory_(memory), units_(memory) {}

  /// Reads the first entry of every unit. False after reporting a failure.
  [[nodiscard]] bool list_units(backtrace_error_handler &errors);

  /// Hands `handler` the frames at `pc` and gives its last answer; nothing when no unit covers the address.
  std::optional<int> dwarf_lookup_pc(uintptr_t pc, backtrace_frame_handler &handler) const;

private:
  struct unit {
    explicit unit(const backtrace_unit_facts &known) : facts(known) {}
    uint64_t tie_break() const { return facts.line_offset; }

    backtrace_unit_facts facts;
    std::atomic<const backtrace_unit_tables *> tables = nullptr; ///< Of threads that read them at once, the first wins.
  };

  bool add_unit(const dwarf_reader &reader, dwarf_buf in, const dwarf_extent &extent);
  const backtrace_unit_tables &tables_of(unit &covering, backtrace_error_handler &errors) const;

  dwarf_sections sections_;
  uintptr_t base_address_;
  std::pmr::memory_resource &memory_;
  range_table<unit> units_;
};
