// All that the DWARF displays of one object share. What they need of each other is read on demand, once.
#pragma once

#include "corvel/feyl/dumped_object.h"
#include "corvel/feyl/dwarf/dwarf_section.h"
#include "corvel/feyl/dwarf/messages.h"
#include "corvel/feyl/dwarf/package_index.h"
#include "corvel/feyl/dwarf/unit_record.h"

#include <map>

namespace corvel {

using gathered_units = std::optional<std::vector<unit_record>>;

class dwarf_object {
public:
  dwarf_object(dumped_object &object, const dwarf_selection &chosen);

  /// The section with that plain name, or with its compressed form. Null when there is none or, after a report, when
  /// it cannot be read.
  const dwarf_section *load_debug_section(std::string_view name);
  const dwarf_section *load_specific_debug_section(asection &section);

  /// The records of the units that `section` belongs to, in their order; none when there are no units or they are
  /// damaged. Until its split half is extracted, an object has two sets of units.
  std::span<const unit_record> load_debug_info(const dwarf_section &section);

  /// Where the records of the units in `section` are kept, once the first walk that gathers them has ended.
  gathered_units &debug_information(const dwarf_section &section) {
    return section.is_dwo() ? split_units_ : linked_units_;
  }

  const package_index &load_cu_tu_indexes();

  /// Prints the usual first lines of a display.
  void print_heading(const dwarf_section &section) { out.print("Contents of the %s section:\n\n", section.name); }

  /// Whether `section` is empty, which is then said.
  bool reports_empty(const dwarf_section &section);

  /// The records by which to read `section`; none, after a message, when it is empty or they cannot be had.
  std::span<const unit_record> units_for(const dwarf_section &section);

  /// Warns when the units are known and none begins at `offset`, which `section` says one does.
  void check_unit_offset(const dwarf_section &section, uint64_t offset);

  dump_run &run;
  output_stream &out;
  const dwarf_selection &selection;
  const uint8_t eh_addr_size;

private:
  struct loaded_section {
    dwarf_section section;
    byte_vector relocated;
  };

  std::span<const unit_record> load_units(bool split);

  dumped_object &object_;
  gathered_units linked_units_, split_units_;
  std::map<const asection *, loaded_section> loaded_;
  std::optional<package_index> package_;
};

} // namespace corvel
