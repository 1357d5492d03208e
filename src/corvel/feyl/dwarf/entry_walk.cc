/*
 * Walks the entries of one unit in file order, tracking their depth, and prints them, fills in the
 * unit's record, or both. An abbreviation code starts each step: zero closes a list of siblings,
 * another value selects the attributes to read. Attributes are decoded even for entries that are
 * not shown, since that is how the next entry is found. State that must last beyond a unit, such
 * as the frame base flag and the start of the padding, lives in the section_walk; depth starts
 * afresh with each walker.
 */
#include "corvel/feyl/dwarf/entry_walk.h"

#include "corvel/feyl/dwarf/attribute_meanings.h"
#include "corvel/feyl/dwarf/location_expression.h"
#include "corvel/feyl/dwarf/wording.h"

#include <utility>

namespace corvel {
namespace {

constexpr unsigned most_bogus_warnings = 3;

class entry_walker {
public:
  // The cursor covers the whole section, not just the unit, so its offsets are section offsets and
  // in_.size() is the section's size.
  entry_walker(section_walk &walk, const walked_unit &unit)
      : walk_(walk), unit_(unit), selection_(walk.dwarf.selection), out_(walk.dwarf.out),
        in_(walk.section.cursor(unit.header.first_entry, unit.header.encoding)) {}

  bool run() {
    while (in_.offset() < unit_.header.end()) {
      const uint64_t offset = in_.offset();
      // The code is read through a cursor that stops at the unit's end, so a number cut off there
      // does not take bytes from the next unit.
      dwarf_cursor in_unit = in_.until(unit_.header.end());
      const uint64_t code = in_unit.uleb128();
      in_.seek(in_unit.offset());
      if (code == 0 && is_padding()) break;
      if (!(code == 0 ? end_siblings(offset) : read_entry(offset, code))) return false;
    }
    return true;
  }

private:
  /// `in_` stands behind the end marker.
  bool is_padding() const {
    // Zeros that fill up the section after its last unit look like end markers. If the last
    // nonzero byte is at 0xf0, the padding starts at 0xf1, and a zero read there leaves the cursor
    // at 0xf2. At level 1 that zero still closes a list of children; at level 0 nothing is open,
    // so the walk ends without a warning.
    return level_ == 0 && unit_.header.end() == in_.size() && in_.offset() > walk_.padding_start();
  }

  bool has_started(uint64_t offset) const { return !walk_.silent && offset >= selection_.dwarf_start_die; }

  bool is_shallow(int level) const {
    // A cutoff of 2 shows levels 0 and 1.
    return selection_.dwarf_cutoff_level == dwarf_selection::no_cutoff || level < selection_.dwarf_cutoff_level;
  }

  bool end_siblings(uint64_t offset) {
    // Printed before the level drops, so the marker bears the level of the siblings it ends.
    if (has_started(offset) && is_shallow(level_)) out_.print(" <%d><%lx>: Abbrev Number: 0\n", level_, offset);
    unsigned &warnings = walk_.dwarf.run.num_bogus_warns;
    // A negative level means more markers than lists of children. The count is kept in the run, so
    // the limit holds across units and sections.
    if (--level_ < 0 && warnings < most_bogus_warnings) {
      warn("Bogus end-of-siblings marker detected at offset %lx in %s section\n", offset, walk_.section.name);
      if (++warnings == most_bogus_warnings) warn("Further warnings about bogus end-of-sibling markers suppressed\n");
    }
    // With a start entry at level 2, the marker after its children returns to 2 and the walk goes
    // on; the one after its siblings reaches 1 and ends it. Until the start entry is met,
    // saved_level_ is -1, which ordinary levels never fall below.
    return walk_.silent || selection_.dwarf_start_die == 0 || level_ >= saved_level_;
  }

  /// Whether the entry is shown. Of a run of entries that lie too deep, the first leaves a trace.
  bool begin_entry(uint64_t offset, uint64_t code) {
    if (!has_started(offset)) return false;
    if (offset == selection_.dwarf_start_die) saved_level_ = level_;
    // The previous level decides about the trace: with a cutoff of 2, entries at levels 1, 2, 3, 2
    // print one entry and then a single "..." line.
    const int last_level = std::exchange(last_level_, level_);
    if (is_shallow(level_))
      out_.print(" <%d><%lx>: Abbrev Number: %lu", level_, offset, code);
    else if (is_shallow(last_level))
      out_.print(" <%d><%lx>: ...\n", level_, offset);
    return is_shallow(level_);
  }

  bool read_entry(uint64_t offset, uint64_t code) {
    const bool shown = begin_entry(offset, code);
    const dwarf_abbreviation *const entry = unit_.abbreviations.find(code);
    if (!entry) {
      if (shown) out_.put('\n');
      warn("DIE at offset %lx refers to abbreviation number %lu which does not exist\n", offset, code);
      // The abbreviation tells how long the entry is, so without it the next one cannot be found.
      return false;
    }
    if (shown) out_.print(" (%s)\n", get_TAG_name(entry->tag));
    // Cleared before the attributes are read, so that a function does not inherit the frame base
    // of the one before.
    if (entry->tag == DW_TAG_subprogram || entry->tag == DW_TAG_entry_point) walk_.have_frame_base = false;
    // Runs for hidden entries too, because reading the values is what moves in_ to the next entry.
    for (const dwarf_attribute_spec &spec : entry->attributes) read_attribute(entry->tag, spec, shown);
    if (entry->has_children) ++level_;
    return true;
  }

  void read_attribute(uint64_t tag, const dwarf_attribute_spec &spec, bool shown) {
    const uint64_t offset = in_.offset();
    if (shown) out_.print("    <%lx>   %-18s:", offset, get_AT_name(spec.name));
    if (const auto value = read_attribute_value(in_, spec.form, shown ? &out_ : nullptr)) {
      // Set before gather and print_meaning, which both use the flag. In a function's entry,
      // location attributes that precede the frame base are handled as having none.
      if (spec.name == DW_AT_frame_base) walk_.have_frame_base = true;
      if (unit_.record) gather(*unit_.record, tag, spec.name, *value);
      if (shown) {
        print_attribute_value(out_, *value, in_.encoding, walk_.sources, unit_.bases);
        print_meaning(spec.name, *value, offset);
      }
    }
    if (shown) out_.put('\n');
  }

  void gather(unit_record &record, uint64_t tag, uint64_t attribute, const dwarf_value &value) const {
    const bool list = is_list_reference(value, in_.encoding);
    // Location offsets count from the unit's share of the package: with a loc_base of 0x200, a
    // value of 0x30 is recorded as 0x230. Range list offsets are recorded as they stand.
    if (list && is_location_attribute(attribute))
      record.loc_offsets.push_back({unit_.loc_base + value.number, walk_.have_frame_base});
    else if (list && attribute == DW_AT_ranges)
      record.range_lists.push_back(value.number);
    else if (attribute == DW_AT_low_pc && tag == DW_TAG_compile_unit)
      record.base_address = value.number;
    else if (attribute == DW_AT_GNU_addr_base)
      record.addr_base = value.number;
  }

  void print_meaning(uint64_t attribute, const dwarf_value &value, uint64_t offset) {
    if (const auto words = describe_enumerated_value(attribute, value.number)) {
      out_.print("\t%s", *words);
    } else if (attribute == DW_AT_import) {
      print_import(value, offset);
    } else if (is_list_reference(value, in_.encoding) && is_location_attribute(attribute)) {
      out_.write(" (location list)");
    } else if (value.is_block() && takes_expression(attribute)) {
      out_.put('\t');
      // The cursor stands just behind the block, so its start is found by stepping back: a block
      // of 8 bytes that ends at 0x58 is decoded from 0x50 to 0x58.
      print_location({out_, walk_.section, walk_.dwarf.eh_addr_size, unit_.header.offset},
                     in_.at(in_.offset() - value.bytes.size()).until(in_.offset()), walk_.have_frame_base);
    }
  }

  void print_import(const dwarf_value &value, uint64_t offset) {
    using enum dwarf_value_kind;
    // Neither a signature nor a reference to the alternate file is an offset into this section.
    if (value.kind == type_signature || value.kind == alt_reference) return;
    // A unit reference counts from the unit's header: 0x2d in a unit at 0x100 means 0x12d.
    const uint64_t target = value.number + (value.kind == unit_reference ? unit_.header.offset : 0);
    if (target >= in_.size())
      return warn("Offset %x used as value for DW_AT_import attribute of DIE at offset %lx is too big.\n", target,
                  offset);

    const uint64_t code = in_.at(target).uleb128();
    out_.print("\t[Abbrev Number: %ld", code);
    // An entry of another unit may use other abbreviations.
    if (const auto *entry = value.kind == info_reference ? nullptr : unit_.abbreviations.find(code))
      out_.print(" (%s)", get_TAG_name(entry->tag));
    out_.put(']');
  }

  section_walk &walk_;
  const walked_unit &unit_;
  const dwarf_selection &selection_;
  output_stream &out_;
  dwarf_cursor in_;
  // Depth of the next entry. Goes up after an entry with children and down at an end marker.
  int level_ = 0;
  int last_level_ = 0;
  int saved_level_ = -1; ///< That of the entry to start at, once it has been met.
};

} // namespace

bool walk_entries(section_walk &walk, const walked_unit &unit) { return entry_walker(walk, unit).run(); }

} // namespace corvel
