/*
 * Walks the units of one section in order, prints them, and gathers a record of each for the
 * displays that need it. The three entry points at the end differ only in the kind of unit and in
 * whether the walk is silent; all of them build a `unit_walker` and call `run()` once. For each
 * unit, `run()` reads the header, adds a record, prints the header and then hands the entries to
 * `walk_entries`, which gets a pointer to that record. The records reach the object only after the
 * loop, so a walk that gives up early leaves nothing behind.
 */
#include "corvel/feyl/dwarf/units.h"

#include "corvel/feyl/dwarf/address_bases.h"
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/entry_walk.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

// DWARF reserves 32-bit lengths from here up, and 0xffffffff among them announces a 64-bit length.
constexpr uint32_t first_reserved_length = 0xfffffff0;
// `read_header` replaces an address size outside these bounds.
constexpr uint8_t narrowest_address = 2, widest_address = 8;

std::string_view abbreviation_section_name(const dwarf_section &section) {
  return section.name == ".trace_info" ? ".trace_abbrev" : section.is_dwo() ? ".debug_abbrev.dwo" : ".debug_abbrev";
}

/// Records are only gathered from a section whose lengths all make sense.
bool check_unit_lengths(const dwarf_section &section) {
  // An empty section also skips the loop below, so the last line makes the check fail for it.
  if (section.size() == 0) error("No comp units in %s section ?\n", section.name);
  for (dwarf_cursor in = section.cursor(); !in.at_end();) {
    const dwarf_extent unit = read_dwarf_extent(in);
    // The limit holds only for units with 4-byte offsets. In the 64-bit format the same number is
    // an ordinary length.
    if (in.encoding.offset_size == 4 && unit.length >= first_reserved_length) {
      warn("Reserved length value (0x%x) found in section %s\n", unit.length, section.name);
      return false;
    }
    // The signed comparison catches zero and also lengths with the top bit set: 0x8000000000000000
    // becomes negative.
    if (static_cast<int64_t>(unit.length) <= 0) {
      warn_of_unit_length(section, unit.length);
      return false;
    }
    // Goes from length to length without looking at the contents. Whether a unit fits in the
    // section is tested later, in `run()`.
    in.seek(unit.end());
  }
  return section.size() != 0;
}

void print_contributions(output_stream &out, const cu_tu_set &set) {
  // The kind indexes both arrays of the set, so this table alone decides which contributions are
  // shown and in what order.
  constexpr std::pair<dwarf_package_section, std::string_view> shown[] = {
      {DW_SECT_ABBREV, ".debug_abbrev.dwo:"},
      {DW_SECT_LINE, ".debug_line.dwo:"},
      {DW_SECT_LOC, ".debug_loc.dwo:"},
      {DW_SECT_STR_OFFSETS, ".debug_str_offsets.dwo:"}};
  out.write("   Section contributions:\n");
  for (const auto &[kind, name] : shown)
    out.print("    %-24s 0x%x  0x%x\n", name, set.section_offsets[kind], set.section_sizes[kind]);
}

// Good for a single `run()` over one section, because the gathered records are moved out at its
// end.
class unit_walker {
public:
  // Records are gathered for compilation units only, and only if the object has none for this
  // section yet. A walk that prints gathers them just when locations or ranges are to be displayed
  // too. Choosing a start entry turns off the headings and unit headers.
  unit_walker(dwarf_object &dwarf, const dwarf_section &section, dwarf_unit_kind kind, bool silent)
      : walk_{dwarf, section, silent}, dwarf_(dwarf), section_(section), kind_(kind), address_bases_(dwarf),
        shows_headers_(!silent && dwarf.selection.dwarf_start_die == 0),
        gathers_(kind == dwarf_unit_kind::compilation && !dwarf.debug_information(section) &&
                 (silent || dwarf.selection.displays.any(do_debug_loc | do_debug_ranges))) {}

  void run() {
    const package_index &package = dwarf_.load_cu_tu_indexes();
    // Comes before any output, so a section with senseless lengths gets no heading here.
    if (gathers_ && !check_unit_lengths(section_)) return;
    if (shows_headers_) dwarf_.print_heading(section_);
    if (!walk_.silent) walk_.sources = value_sources::load(dwarf_, section_);
    const dwarf_section *const abbrev = dwarf_.load_debug_section(abbreviation_section_name(section_));
    if (!abbrev) return warn("Unable to locate %s section!\n", abbreviation_section_name(section_));

    abbreviation_sets sets(*abbrev);
    for (uint64_t offset = 0; offset < section_.size();) {
      // The set is null when the package index has no entry for this unit; offsets then count from
      // the start of the whole section.
      const cu_tu_set *const set = package.find_cu_tu_set_v2(offset, kind_);
      const dwarf_unit_header header = read_header(offset);
      // Must come before `walk_unit`, which hands out the address of the last record.
      if (gathers_) records_.push_back({.cu_offset = offset, .encoding = header.encoding});
      if (shows_headers_) print_header(header, set);
      if (header.end() > section_.size()) {
        warn("Debug info is corrupted, length of CU at %x extends beyond end of section (length = %x)\n", offset,
             header.length);
        // Leaves only the loop: the records gathered so far, this unit's included, are still
        // stored below.
        break;
      }
      // Unlike the break above, this return drops all records of the walk.
      if (!walk_unit(header, set, sets)) return;
      offset = header.end();
    }
    // A later walker for this section finds these and does not gather again.
    if (gathers_) dwarf_.debug_information(section_) = std::move(records_);
    if (!walk_.silent) dwarf_.out.put('\n');
  }

private:
  dwarf_unit_header read_header(uint64_t offset) const {
    dwarf_cursor in = section_.cursor(offset);
    dwarf_unit_header header = read_dwarf_unit_header(in, read_dwarf_extent(in), kind_);
    dwarf_encoding &encoding = header.encoding;
    // A bad address size is replaced by the offset size, so a header that claims 1 byte in a
    // 32-bit unit is read with 4-byte addresses.
    if (encoding.address_size < narrowest_address || encoding.address_size > widest_address) {
      warn("Invalid pointer size (%d) in compunit header, using %d instead\n", encoding.address_size,
           encoding.offset_size);
      encoding.address_size = encoding.offset_size;
    }
    return header;
  }

  void print_header(const dwarf_unit_header &header, const cu_tu_set *set) const {
    output_stream &out = dwarf_.out;
    out.print("  Compilation Unit @ offset 0x%x:\n", header.offset);
    // The offset size tells the format: 4 gives 32-bit, 8 gives 64-bit.
    out.print("   Length:        0x%x (%d-bit)\n", header.length, 8 * header.encoding.offset_size);
    out.print("   Version:       %d\n", header.encoding.version);
    out.print("   Abbrev Offset: 0x%x\n", header.abbrev_offset);
    out.print("   Pointer Size:  %d\n", header.encoding.address_size);
    if (kind_ == dwarf_unit_kind::type) {
      out.print("   Signature:     0x%x\n", header.signature);
      out.print("   Type Offset:   0x%x\n", header.type_offset);
    }
    if (set) print_contributions(out, *set);
  }

  // Finds the table for one unit. A bad offset gives the empty member table, which lives as long
  // as the walker, so the reference stays valid.
  const dwarf_abbreviation_table &abbreviations_of(const dwarf_unit_header &header, const cu_tu_set *set,
                                                   abbreviation_sets &sets) const {
    // In a package the header's offset counts from the unit's own contribution, so it is held
    // against that size and not the whole section's.
    const uint64_t size = set ? set->section_sizes[DW_SECT_ABBREV] : sets.section_size();
    if (header.abbrev_offset >= size) {
      warn("Debug info is corrupted, abbrev offset (%lx) is larger than abbrev section size (%lx)\n",
           header.abbrev_offset, size);
      return no_abbreviations_;
    }
    const auto &table = sets.at(set ? set->section_offsets[DW_SECT_ABBREV] : 0, size, header.abbrev_offset);
    check_termination(table);
    return table;
  }

  // False ends the whole walk. An unsupported version returns true, so the walk goes on with the
  // next unit; the record already added keeps just its offset and encoding.
  bool walk_unit(const dwarf_unit_header &header, const cu_tu_set *set, abbreviation_sets &sets) {
    if (!dwarf_version_is_supported(header.encoding.version)) {
      warn("CU at offset %x contains corrupt or unsupported version number: %d.\n", header.offset,
           header.encoding.version);
      return true;
    }
    const dwarf_abbreviation_table &abbreviations = abbreviations_of(header, set, sets);
    value_bases bases = {.cu_offset = header.offset,
                         .str_offsets = set ? set->section_offsets[DW_SECT_STR_OFFSETS] : 0};
    // The cursor takes the header's encoding, which has the corrected address size.
    if (walk_.sources.addr)
      bases.addr = address_bases_.of_unit(section_.cursor(header.first_entry, header.encoding), abbreviations);
    // The record's address holds during this call because `records_` grows only between units.
    return walk_entries(walk_, {.header = header,
                                .abbreviations = abbreviations,
                                .bases = bases,
                                .loc_base = set ? set->section_offsets[DW_SECT_LOC] : 0,
                                .record = gathers_ ? &records_.back() : nullptr});
  }

  section_walk walk_;
  dwarf_object &dwarf_;
  const dwarf_section &section_;
  dwarf_unit_kind kind_;
  address_bases address_bases_;
  bool shows_headers_;
  bool gathers_;
  dwarf_abbreviation_table no_abbreviations_;
  std::vector<unit_record> records_;
};

} // namespace

void gather_unit_records(dwarf_object &dwarf, const dwarf_section &section) {
  unit_walker(dwarf, section, dwarf_unit_kind::compilation, true).run();
}

void display_debug_info(dwarf_object &dwarf, const dwarf_section &section) {
  unit_walker(dwarf, section, dwarf_unit_kind::compilation, false).run();
}

// Type units are never gathered, whatever displays are selected.
void display_debug_types(dwarf_object &dwarf, const dwarf_section &section) {
  unit_walker(dwarf, section, dwarf_unit_kind::type, false).run();
}

} // namespace corvel
