/*
 * Finds the unit of one module that covers an address and has its tables report the frames.
 * `list_units` must come before the lookups: it walks the units, `add_unit` enters the ranges of
 * each in `units_`, and the sort makes them ready to search. The larger tables of a unit are read
 * by `tables_of` only when a lookup needs them.
 */
#include "backtrace/dwarf_module.h"

#include "backtrace/allocator.h"

#include <bit>

bool dwarf_module::list_units(backtrace_error_handler &errors) {
  const dwarf_reader reader = {sections_, base_address_, memory_, errors};
  dwarf_buf in = reader.open(".debug_info", sections_.info, 0);
  while (!in.at_end()) {
    const dwarf_extent extent = read_dwarf_extent(in);
    const dwarf_buf contents = in.until(extent.end());
    // The outer cursor moves on by the extent, so `add_unit` may stop after the first entry of its
    // own `contents`.
    in.skip(extent.length);
    if (!in.check() || !add_unit(reader, contents, extent)) return false;
  }
  units_.sort();
  return true;
}

bool dwarf_module::add_unit(const dwarf_reader &reader, dwarf_buf in, const dwarf_extent &extent) {
  backtrace_unit_facts facts = {.header = read_dwarf_unit_header(in, extent)};
  if (!dwarf_version_is_supported(in.encoding.version)) return in.fail("unrecognized DWARF version");
  // Lets through 1, 2, 4 and 8; zero has no bit set and fails the first test.
  if (!std::has_single_bit(in.encoding.address_size) || in.encoding.address_size > sizeof(uint64_t))
    return in.fail("unrecognized address size");
  if (facts.header.abbrev_offset >= sections_.abbrev.size()) {
    reader.errors.error("abbrev offset out of range", 0);
    return false;
  }
  dwarf_buf abbrevs = reader.open(".debug_abbrev", sections_.abbrev, facts.header.abbrev_offset);
  facts.abbrevs = &backtrace_make<dwarf_abbreviation_table>(memory_, abbrevs, dwarf_repeated_code::is_kept, &memory_);
  const uint64_t code = in.uleb128();
  if (!abbrevs.check() || !in.check()) return false;
  const dwarf_abbreviation *abbrev = dwarf_reader::lookup_abbrev(*facts.abbrevs, code, in);

  // Attributes are only collected here and judged after the last one, so their order in the entry
  // does not matter.
  dwarf_pc_attributes addresses;
  std::optional<uint64_t> line_offset;
  const auto note = [&](uint64_t name, const dwarf_value &value) {
    addresses.note(name, value);
    if (name == DW_AT_name) facts.filename = text_of(value);
    if (name == DW_AT_comp_dir) facts.comp_dir = text_of(value);
    if (name == DW_AT_stmt_list && is_offset(value)) line_offset = value.number;
    return true;
  };
  if (!abbrev || !reader.read_attributes(in, *abbrev, note)) return false;
  // A unit without line information or code is left out of the table, which is no failure.
  if (!line_offset || !addresses.has_code()) return true;

  facts.line_offset = *line_offset;
  facts.low_pc = addresses.low_pc.value_or(0);
  unit &added = backtrace_make<unit>(memory_, facts);
  return reader.read_ranges(addresses, facts.low_pc, in, "ranges offset out of range",
                            [&](dwarf_range range) { units_.add(range, added); });
}

const backtrace_unit_tables &dwarf_module::tables_of(unit &covering, backtrace_error_handler &errors) const {
  const backtrace_unit_tables *known = covering.tables;
  if (known) return *known;
  auto &tables = backtrace_make<backtrace_unit_tables>(memory_, memory_);
  // Filled before the exchange publishes them, so other threads see finished tables. They are
  // published even after errors, so the unit is not read again at each lookup.
  tables.read({sections_, base_address_, memory_, errors}, covering.facts);
  return covering.tables.compare_exchange_strong(known, &tables) ? tables : *known;
}

std::optional<int> dwarf_module::dwarf_lookup_pc(uintptr_t pc, backtrace_frame_handler &handler) const {
  if (unit *readable = units_.find(pc, [&](unit &covering) { return tables_of(covering, handler).has_lines(); }))
    return tables_of(*readable, handler).report(pc, handler);
  // The address is in a unit, but none with lines: the client still gets a bare frame. Nothing, in
  // contrast, tells the caller to try another module.
  if (units_.find(pc)) return handler.frame({.pc = pc});
  return std::nullopt;
}
