// The stabs that are being written, and their strings: one unit, as it goes into a pair of sections.
#pragma once

#include "formats/stab.h"
#include "orx/core/string_table.h"

namespace corvel {

/// The contents of `.stab` and `.stabstr`.
struct stab_sections {
  byte_vector entries;
  byte_vector strings;
};

class stab_entry_table {
public:
  stab_entry_table() : records_(1) { strings_.add("", false); }

  /// Gives the entry's index.
  size_t stab_write_symbol(uint8_t type, orx_vma value, std::optional<std::string_view> string = {},
                           unsigned desc = 0) {
    const auto strx = static_cast<uint32_t>(string ? strings_.add(*string) : 0);
    records_.push_back({strx, type, 0, static_cast<uint16_t>(desc), static_cast<uint32_t>(value)});
    return records_.size() - 1;
  }

  /// For an address that was not known when the entry was written.
  void set_value(size_t index, orx_vma value) { records_[index].value = static_cast<uint32_t>(value); }

  stab_sections finish(byte_order order) {
    set_value(header, strings_.size());
    const byte_view strings = strings_.bytes();
    stab_sections sections{byte_vector(records_.size() * stab_record::file_size), {strings.begin(), strings.end()}};
    for (size_t i = 0; i < records_.size(); ++i)
      records_[i].encode(byte_span(sections.entries).subspan(i * stab_record::file_size), order);
    return sections;
  }

private:
  static constexpr size_t header = 0;

  std::vector<stab_record> records_;
  orx_strtab_hash strings_;
};

} // namespace corvel
