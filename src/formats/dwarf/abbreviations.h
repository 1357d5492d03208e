// Abbreviations: the shapes that the entries of a unit name by number.
#pragma once

#include "formats/dwarf/cursor.h"

#include <memory_resource>

struct dwarf_attribute_spec {
  uint64_t name = 0; ///< A `dwarf_attribute`, or any number in a damaged file.
  uint64_t form = 0; ///< Likewise a `dwarf_form`.
};

/// The size of an entry's attributes when no form keeps its size in the entry: so many bytes, and so many
/// addresses, offsets and references to other units, whose sizes the unit's encoding gives.
struct dwarf_fixed_size {
  uint64_t bytes = 0;
  uint32_t addresses = 0, offsets = 0, references = 0;

  constexpr uint64_t in(const dwarf_encoding &encoding) const {
    const uint64_t reference_size = encoding.version == 2 ? encoding.address_size : encoding.offset_size;
    return bytes + uint64_t{addresses} * encoding.address_size + uint64_t{offsets} * encoding.offset_size +
           uint64_t{references} * reference_size;
  }
};

struct dwarf_abbreviation {
  uint64_t code = 0;
  uint64_t tag = 0;
  bool has_children = false;
  /// Whether an attribute is `DW_AT_sibling`, which a reader may follow past the children.
  bool names_sibling = false;
  std::span<const dwarf_attribute_spec> attributes; ///< Without the pair that ends the list...
  std::optional<uint64_t> closing_form;             ///< ...whose name is 0; nothing when the list is cut short.
  /// Nothing when a form's size is in the entry, or the form is not one that `read_dwarf_value` knows.
  std::optional<dwarf_fixed_size> fixed_size;
};

/// What a number that a table has already defined means.
enum class dwarf_repeated_code : bool {
  is_kept,   ///< It is listed, but never found.
  ends_table ///< The table lacks its terminator, and the next one begins here.
};

class dwarf_abbreviation_table {
public:
  dwarf_abbreviation_table() = default;

  /// Reads one table and leaves `in` behind it. Should the bytes run out, the table holds what came before.
  explicit dwarf_abbreviation_table(dwarf_cursor &in, dwarf_repeated_code repeated = dwarf_repeated_code::is_kept,
                                    std::pmr::memory_resource *memory = std::pmr::get_default_resource());

  /// The abbreviations point into their table.
  dwarf_abbreviation_table(const dwarf_abbreviation_table &) = delete;
  dwarf_abbreviation_table(dwarf_abbreviation_table &&) = default;

  /// In the order of the file.
  std::span<const dwarf_abbreviation> entries() const { return entries_; }

  /// The first with that number, or null.
  const dwarf_abbreviation *find(uint64_t code) const {
    return code - 1 < numbered_in_order_ ? &entries_[code - 1] : search(code);
  }

private:
  void read_entry(dwarf_cursor &in, uint64_t code, uint64_t tag);
  const dwarf_abbreviation *search(uint64_t code) const;

  std::pmr::vector<dwarf_abbreviation> entries_;
  std::pmr::vector<dwarf_attribute_spec> specs_;
  size_t numbered_in_order_ = 0;                         ///< The first so many are numbered 1, 2, 3 and so on.
  std::pmr::vector<std::pair<uint64_t, size_t>> others_; ///< The numbers of the rest, sorted, and their places.
};
