// The symbol table of a COFF file that is being written: its order, its indexes, its line numbers and its bytes.
#pragma once

#include <unordered_map>
#include <vector>

#include "orx/coff/file_data.h"

class coff_output_symbols {
public:
  /// Orders and numbers the output symbols of `file`, whose sections have their numbers, and counts their lines.
  explicit coff_output_symbols(orx &file);

  /// The number of entries, auxiliary ones included.
  uint32_t entry_count() const { return entry_count_; }

  /// Makes `entry` refer to an entry of the table, whose index is returned. When only the symbol's section can stand
  /// in for it, the addend is adjusted; and the table grows by a symbol for that section, if it has none.
  std::optional<int32_t> attach(arelent &entry);

  /// Writes the line numbers at the positions that their sections name, and the symbols and strings at `position`.
  [[nodiscard]] bool write(ufile_ptr position);

private:
  struct output_symbol {
    const asymbol *symbol;
    coff_native_symbol native;
    std::span<const alent> lines;
  };

  void add(const asymbol &symbol);
  coff_native_symbol entries_for(const asymbol &symbol);
  bool is_own_section(const asection &section) const { return section.owner == &file_; }
  uint32_t renumbered(const asymbol &referrer, uint32_t index) const;
  uint32_t add_lines(const output_symbol &function, std::vector<byte_vector> &tables) const;

  orx &file_;
  std::vector<output_symbol> symbols_;
  std::unordered_map<const asymbol *, uint32_t> indexes_;
  std::unordered_map<std::string_view, uint32_t> external_indexes_;
  std::optional<size_t> last_file_symbol_;
  uint32_t entry_count_ = 0;
};
