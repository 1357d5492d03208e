// Reading units at the byte level: headers, abbreviations, attribute values and entries, whole or skipped. Every read
// is bounded by the end of the section that `die_reader_specs` names.
#pragma once

#include "formats/dwarf/cursor.h"
#include "vesk/readers/dwarf/units.h"

namespace vesk {

/// A cursor over the reader's section, at `where`, with the unit's widths.
dwarf_cursor reader_cursor(const die_reader_specs &reader, const uint8_t *where);

/// Reads a unit header at `offset` of `section`; with `is_debug_types_section`, the signature and type offset too.
/// Checks it against the section and the abbreviations, and returns the place of the first entry.
struct type_unit_fields {
  uint64_t signature = 0;
  cu_offset type_offset_in_tu = 0;
};
sect_offset read_and_check_comp_unit_head(objfile &record, comp_unit_head &header, dwarf2_section_info &section,
                                          dwarf2_section_info &abbrev_section, sect_offset offset,
                                          bool is_debug_types_section, type_unit_fields *type_fields = nullptr);
/// Reads a header without checking it, for the sizes it gives.
comp_unit_head read_comp_unit_head(objfile &record, const dwarf2_section_info &section, sect_offset offset);

/// The abbreviations at `offset` of the section.
std::unique_ptr<dwarf_abbreviation_table> abbrev_table_read_table(objfile &record, dwarf2_section_info &section,
                                                                  sect_offset offset);

/// Reads one attribute of `form` at `in` into `attr`, whose name the caller has set.
void read_attribute_value(const die_reader_specs &reader, attribute &attr, uint64_t form, dwarf_cursor &in);

/// Makes a four-byte DW_AT_byte_size that is all ones, a compiler's mark for no size, a size of zero, with a
/// complaint the first time the value that ends at `value_end` in a section of `per_objfile` is read: a unit is read
/// again whenever an evaluation needs its entries after they were let go.
void check_byte_size(attribute &attr, dwarf2_per_objfile &per_objfile, const uint8_t *value_end);

/// Reads one entry with all its attributes and `num_extra` spare slots; null for the entry that ends a list.
die_info *read_full_die_1(const die_reader_specs &reader, dwarf_cursor &in, bool &has_children, int num_extra);
die_info *read_full_die(const die_reader_specs &reader, dwarf_cursor &in, bool &has_children);
/// Reads the entries of a list up to the one that ends it, each with its children; the first, or null.
die_info *read_die_and_siblings(const die_reader_specs &reader, dwarf_cursor &in, die_info *parent);

/// The abbreviation of the entry at `in`, which moves past its number; null for 0.
const dwarf_abbreviation *peek_die_abbrev(const die_reader_specs &reader, dwarf_cursor &in);
/// Moves past an entry whose abbreviation was peeked, and past its children.
void skip_one_die(const die_reader_specs &reader, dwarf_cursor &in, const dwarf_abbreviation &abbrev);
/// Moves past the entries up to and including the one that ends the list.
void skip_children(const die_reader_specs &reader, dwarf_cursor &in);

/// A string of ".debug_str" at `offset`; null for an empty one.
const char *read_indirect_string_at_offset(objfile &record, dwarf2_section_info &str, sect_offset offset,
                                           std::string_view form_name);
/// The strings of ".debug_str" for a unit's entries. Below the section's last NUL every string ends inside the
/// section, so one found there is taken in place without searching for its end; any other offset, and every error,
/// is left to `read_indirect_string_at_offset`.
class unit_strings {
public:
  explicit unit_strings(dwarf2_cu &cu) : cu_(cu) {}
  const char *at(uint64_t offset) {
    if (offset >= end_) return at_first_or_outside(offset);
    const char *text = reinterpret_cast<const char *>(buffer_ + offset);
    return *text == 0 ? nullptr : text;
  }

private:
  /// The same on the first use, which finds the section's last NUL, and for an offset at or past it.
  const char *at_first_or_outside(uint64_t offset);

  dwarf2_cu &cu_;
  bool known_ = false;
  const uint8_t *buffer_ = nullptr;
  uint64_t end_ = 0; ///< Every string that starts below it ends inside ".debug_str".
};

/// The error of a read that the section's end cut short.
[[noreturn]] void dwarf2_section_overrun_error(const die_reader_specs &reader);

} // namespace vesk
