// Reading the entries of units: their attributes, with strings fetched and references followed, also into the
// supplementary file that several programs may share.
#pragma once

#include "formats/dwarf/forms.h"
#include "orx/lines/dwarf/debug_sections.h"

#include <memory>

/// Opens the object file that a link to debugging information has led to; null when there is none.
std::unique_ptr<orx> open_linked_file(const orx &from, const std::optional<std::string> &path);

struct entry_attribute : dwarf_value {
  uint64_t name = 0;
  bool is_string = false;
  std::optional<std::string_view> text; ///< Nothing for an empty string, or one that cannot be fetched.
};

class entry_reader {
public:
  /// `debug_file` is where the link to the supplementary file is looked for.
  explicit entry_reader(orx &debug_file);
  ~entry_reader();

  /// The abbreviation with a number other than 0; null, and reported, when the unit has none.
  static const dwarf_abbreviation *lookup_abbrev(const unit_layout &unit, uint64_t number);

  /// Nothing, and reported, when the value cannot be read.
  std::optional<entry_attribute> read_attribute(const unit_layout &unit, dwarf_cursor &in,
                                                const dwarf_attribute_spec &spec);

  /// The name of the entry that `reference` leads to: its linkage name if it has one.
  std::optional<std::string_view> find_abstract_instance_name(const unit_layout &unit, const dwarf_value &reference);

private:
  struct entry_place {
    const unit_layout *unit = nullptr;
    uint64_t offset = 0;
  };

  debug_sections *alternate();
  entry_place follow(const unit_layout &unit, const dwarf_value &reference);
  std::optional<std::string_view> find_name(const unit_layout &from, const dwarf_value &reference,
                                            unsigned &steps_left);

  orx &debug_file_;
  bool alternate_was_sought_ = false;
  std::unique_ptr<orx> alternate_file_;
  std::optional<debug_sections> alternate_;
};

/// Reports that an entry is cut short by the end of its unit.
orx_failure report_overrun(const unit_layout &unit);
