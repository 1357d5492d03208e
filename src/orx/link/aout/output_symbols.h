// The symbol table of an a.out link: the symbols of each input in turn, then the global ones that none of them had.
#pragma once

#include <set>

#include "orx/link/aout/hash_table.h"

/// How far an input section has moved on its way into the output.
inline orx_vma aout_section_displacement(const asection &section) {
  return section.output_section ? section.output_address() - section.vma : 0;
}

/// The address of a defined symbol; its value alone when its section is not in the output.
inline orx_vma aout_output_address(const orx_link_hash_entry &entry) {
  return entry.section->output_section ? entry.address() : entry.value;
}

/// The type and the value that describe a global symbol in `output`; nothing for a new, indirect or warning entry.
std::optional<stab_record> aout_global_entry(const orx &output, const orx_link_hash_entry &entry);

/// For each symbol of an input, its index in the output, if it has one.
using aout_symbol_map = std::vector<std::optional<uint32_t>>;

class aout_output_symbols {
public:
  explicit aout_output_symbols(orx_link_info &info) : info_(info), table_(*info.output_orx) {}

  aout_symbol_map aout_link_write_symbols(const orx &file, const aout_link_input &input);

  /// Writes a global symbol, unless that is done or it is stripped.
  void aout_link_write_other_symbol(sunos_link_hash_entry &entry);

  /// The index of a global symbol that a relocation needs, which is written even when it is stripped.
  std::optional<uint32_t> require(sunos_link_hash_entry &entry);

  /// Hands the finished table over.
  void finish(aout_tables &tables) &&;

private:
  // These write what begins at `index`, and return the number of entries that they have dealt with.
  size_t write_global(const aout_link_input &input, size_t index, aout_symbol_map &map);
  size_t write_local(const orx &file, const aout_symbol_table &symbols, size_t index, aout_symbol_map &map);
  size_t write_pair(const aout_symbol_table &symbols, size_t index, aout_symbol_map &map);

  bool is_discarded(const orx &file, uint8_t type, std::string_view name) const;

  orx_link_info &info_;
  aout_symbol_table_builder table_;
  std::set<std::pair<std::string_view, uint32_t>> includes_; ///< The header files seen, each with its checksum.
};
