// An a.out symbol table as it is stored: one that is read in place, and one that is being built.
#pragma once

#include <optional>

#include "formats/stab.h"
#include "orx/core/string_table.h"

class aout_symbol_table {
public:
  aout_symbol_table() = default;

  /// The strings of a dynamic table have no length in front of them.
  aout_symbol_table(byte_view entries, byte_view strings, bool dynamic)
      : entries_(entries), strings_(strings), dynamic_(dynamic) {}

  size_t size() const { return entries_.size() / stab_record::file_size; }
  bool is_dynamic() const { return dynamic_; }

  stab_record operator[](size_t index) const {
    byte_reader in(entries_.subspan(index * stab_record::file_size));
    return stab_record::decode(in);
  }

  /// Whether all names lie in the string table.
  bool has_valid_names() const;
  std::string_view name(const stab_record &entry) const;

private:
  byte_view entries_;
  byte_view strings_;
  bool dynamic_ = false;
};

/// The ordinary table of an input. Nothing when it is cut short or a name lies outside its strings.
std::optional<aout_symbol_table> aout_get_external_symbols(orx &file);

class aout_symbol_table_builder {
public:
  explicit aout_symbol_table_builder(const orx &output);

  /// Appends an entry under that name, and returns its index.
  uint32_t add(std::string_view name, stab_record entry);

  uint32_t size() const { return entries_.size() / stab_record::file_size; }

  /// The entries, and the string table behind them.
  byte_vector finish() &&;

private:
  byte_vector entries_;
  orx_strtab_hash strings_;
  bool share_names_;
};

/// The value of an entry; addresses in the upper half of memory count as negative.
inline orx_vma aout_symbol_value(const stab_record &entry) { return static_cast<int32_t>(entry.value); }

/// N_ABS, N_TEXT, N_DATA or N_BSS: one section code, with the types of its weak symbols and of its set elements.
struct aout_section_code {
  uint8_t plain;
  uint8_t weak;
  uint8_t set;
};

inline constexpr aout_section_code aout_section_codes[] = {
    {N_ABS, N_WEAKA, N_SETA}, {N_TEXT, N_WEAKT, N_SETT}, {N_DATA, N_WEAKD, N_SETD}, {N_BSS, N_WEAKB, N_SETB}};

/// The row that has `type` in the given column, or null.
constexpr const aout_section_code *aout_find_section_code(uint8_t aout_section_code::*column, unsigned type) {
  for (const aout_section_code &row : aout_section_codes)
    if (row.*column == type) return &row;
  return nullptr;
}

constexpr bool aout_is_weak_definition(uint8_t type) { return aout_find_section_code(&aout_section_code::weak, type); }
constexpr bool aout_is_set_element(uint8_t type) {
  return aout_find_section_code(&aout_section_code::set, type & ~N_EXT);
}

/// The code of the section in which the value of a symbol or stab is an address; N_UNDF when it is none.
constexpr uint8_t aout_section_code_of(uint8_t type) {
  if (const auto *row = aout_find_section_code(&aout_section_code::weak, type)) return row->plain;
  if (const auto *row = aout_find_section_code(&aout_section_code::set, type & ~N_EXT)) return row->plain;
  if ((type & ~N_EXT) == N_SETV) return N_DATA;
  return aout_find_section_code(&aout_section_code::plain, type & N_TYPE) ? type & N_TYPE : N_UNDF;
}
