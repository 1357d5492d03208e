// The shared DWARF decoders, with the checks and the messages of the backtrace library.
#pragma once

#include "backtrace/callbacks.h"
#include "formats/dwarf/abbreviations.h"
#include "formats/dwarf/forms.h"
#include "formats/dwarf/range_list.h"

/// A section that the file lacks is empty.
struct dwarf_sections {
  byte_order order = byte_order::little;
  byte_view info;
  byte_view line;
  byte_view abbrev;
  byte_view ranges;
  byte_view str;
};

/// A cursor that knows what its section is called and whom to tell of trouble.
class dwarf_buf : public dwarf_cursor {
public:
  dwarf_buf(std::string_view name, const dwarf_cursor &position, backtrace_error_handler &errors)
      : dwarf_cursor(position), name_(name), errors_(&errors) {}

  dwarf_buf until(uint64_t end) const { return {name_, dwarf_cursor::until(end), *errors_}; }
  dwarf_buf at(uint64_t position) const { return {name_, dwarf_cursor::at(position), *errors_}; }

  /// Reports `message` with the section and the position. Always false.
  bool fail(std::string_view message) const;

  /// Reports what went wrong in the reads so far. False when they ran out of bytes.
  bool check();

private:
  std::string_view name_;
  backtrace_error_handler *errors_;
  bool reported_underflow_ = false;
};

/// What the attributes of an entry say of its code.
struct dwarf_pc_attributes {
  std::optional<uint64_t> low_pc;
  std::optional<dwarf_value> high_pc;
  std::optional<uint64_t> ranges;

  void note(uint64_t name, const dwarf_value &value);
  bool has_code() const { return ranges || (low_pc && high_pc); }
};

/// One module's sections while something is read from them.
struct dwarf_reader {
  const dwarf_sections &sections;
  uintptr_t base_address;
  std::pmr::memory_resource &memory;
  backtrace_error_handler &errors;

  dwarf_buf open(std::string_view name, byte_view section, uint64_t position, dwarf_encoding encoding = {}) const {
    return {name, dwarf_cursor(section, sections.order, position, encoding), errors};
  }

  /// The abbreviation that the entry at `in` names with `code`; null after reporting that there is none.
  static const dwarf_abbreviation *lookup_abbrev(const dwarf_abbreviation_table &table, uint64_t code, dwarf_buf &in);

  /// A string of the string section comes back as if it stood in place. Nothing after reporting a failure.
  std::optional<dwarf_value> read_attribute(dwarf_buf &in, uint64_t form) const;

  /// Calls `visit(name, value)` for each attribute of an entry, until one fails or `visit` answers false.
  template <class Visitor> bool read_attributes(dwarf_buf &in, const dwarf_abbreviation &abbrev, Visitor visit) const {
    for (const dwarf_attribute_spec &spec : abbrev.attributes) {
      const auto value = read_attribute(in, spec.form);
      if (!value || !visit(spec.name, *value)) return false;
    }
    return true;
  }

  /// Calls `visit` with each range of an entry that has code, as it lies in memory. `entry` is where it was read.
  template <class Visitor>
  bool read_ranges(const dwarf_pc_attributes &code, uint64_t unit_base, const dwarf_buf &entry,
                   std::string_view bad_offset, Visitor visit) const {
    const auto relocated = [&](dwarf_range range) { visit({range.low + base_address, range.high + base_address}); };
    if (!code.ranges) {
      const bool is_absolute = code.high_pc->kind == dwarf_value_kind::address;
      relocated({*code.low_pc, code.high_pc->number + (is_absolute ? 0 : *code.low_pc)});
      return true;
    }
    if (*code.ranges >= sections.ranges.size()) return entry.fail(bad_offset);
    dwarf_buf in = open(".debug_ranges", sections.ranges, *code.ranges, entry.encoding);
    read_dwarf_range_list(in, unit_base, relocated);
    return in.check();
  }

  /// `name` in `directory`, unless it is absolute or there is no directory.
  std::string_view join(std::string_view directory, std::string_view name) const;
};

/// The text of a string; empty for any other value.
inline std::string_view text_of(const dwarf_value &value) {
  return value.kind == dwarf_value_kind::string ? as_text(value.bytes) : std::string_view();
}

/// Before DWARF 4, offsets into other sections were plain constants.
inline bool is_offset(const dwarf_value &value) {
  return value.kind == dwarf_value_kind::constant || value.kind == dwarf_value_kind::section_offset;
}
