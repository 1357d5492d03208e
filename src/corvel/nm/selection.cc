#include "corvel/nm/selection.h"

#include "corvel/common/messages.h"
#include "corvel/common/symbol_markers.h"
#include "orx/core/handle.h"

#include <clocale>
#include <cstring>
#include <deque>

namespace corvel {
namespace {

bool is_wanted(const asymbol &symbol, const lister_settings &settings) {
  const bool undefined = orx_is_und_section(symbol.section);
  const bool external =
      undefined || orx_is_com_section(symbol.section) || symbol.flags.any(BSF_GLOBAL | BSF_WEAK | BSF_UNIQUE);
  if (settings.undefined_only ? !undefined : settings.external_only && !external) return false;
  if (symbol.flags.any(BSF_DEBUGGING) && !settings.print_debug_syms) return false;
  if (settings.order == symbol_order::by_size && (undefined || orx_is_abs_section(symbol.section))) return false;
  return !(settings.defined_only && undefined);
}

/// Turns names into texts whose plain order is the locale's order of the names.
class collation {
public:
  std::string_view key(std::string_view name) {
    if (bytewise_) return name;
    const std::string terminated(name);
    std::string &key = keys_.emplace_back(std::strxfrm(nullptr, terminated.c_str(), 0), '\0');
    std::strxfrm(key.data(), terminated.c_str(), key.size() + 1);
    return key;
  }

private:
  static bool is_bytewise(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
  }

  const bool bytewise_ = is_bytewise(std::setlocale(LC_COLLATE, nullptr));
  std::deque<std::string> keys_;
};

/// A symbol with all that sorting looks at, side by side in memory.
struct sort_entry {
  uint64_t rank;
  /// The first bytes of the key as a number; most comparisons need no more.
  uint64_t key_start;
  std::string_view key;
  listed_symbol listed;

  bool operator<(const sort_entry &other) const {
    if (rank != other.rank) return rank < other.rank;
    return key_start != other.key_start ? key_start < other.key_start : key < other.key;
  }
};

/// Sorts by `rank_of`, and equal ranks by name.
template <class Rank> void sort_symbols(std::vector<listed_symbol> &symbols, bool reversed, Rank rank_of) {
  collation names;
  std::vector<sort_entry> entries;
  entries.reserve(symbols.size());
  for (const listed_symbol &listed : symbols) {
    const std::string_view key = names.key(listed.symbol->name);
    std::array<uint8_t, 8> start{};
    std::ranges::copy(key.substr(0, start.size()), start.begin());
    entries.push_back({rank_of(listed), load_unsigned(start), key, listed});
  }
  // Sorting from the back reverses the order but leaves equal entries as they were.
  if (reversed)
    std::stable_sort(entries.rbegin(), entries.rend());
  else
    std::stable_sort(entries.begin(), entries.end());
  std::ranges::transform(entries, symbols.begin(), &sort_entry::listed);
}

uint64_t address_rank(const listed_symbol &listed) {
  if (orx_is_und_section(listed.symbol->section)) return 0;
  return std::min(listed.symbol->address(), UINT64_MAX - 1) + 1;
}

/// Of the symbols at one address only the last has a size, so the markers of compilers and files go first.
auto place_in_memory(const listed_symbol &listed) {
  const asymbol &symbol = *listed.symbol;
  return std::tuple(symbol.address(), symbol.section->vma, !is_compiler_marker(symbol), !is_file_marker(symbol));
}

orx_vma size_of(const asymbol &symbol, const asymbol *next) {
  if (const auto *elf = stored_elf_symbol(symbol)) return elf->internal_elf_sym.st_size;
  if (orx_is_com_section(symbol.section)) return symbol.value;
  return (next && next->section == symbol.section ? next->value : symbol.section->size) - symbol.value;
}

/// A rank that leaves the order to the names alone.
constexpr auto by_name = [](const listed_symbol &) { return 0u; };

void sort_by_size(std::vector<listed_symbol> &symbols, bool reversed) {
  sort_symbols(symbols, false, by_name);
  std::ranges::stable_sort(symbols, {}, place_in_memory);
  for (size_t i = 0; i < symbols.size(); ++i)
    symbols[i].size = size_of(*symbols[i].symbol, i + 1 < symbols.size() ? symbols[i + 1].symbol : nullptr);
  std::erase_if(symbols, [](const listed_symbol &listed) { return listed.size == 0; });
  sort_symbols(symbols, reversed, [](const listed_symbol &listed) { return listed.size; });
}

} // namespace

std::vector<listed_symbol> select_symbols(const orx &file, std::span<asymbol *const> symbols,
                                          const lister_settings &settings) {
  std::vector<listed_symbol> selected;
  selected.reserve(symbols.size());
  for (const asymbol *symbol : symbols) {
    if (symbol->name == "__ostrel_lto_slim") non_fatal("%s: plugin needed to handle lto object", file.filename);
    if (is_wanted(*symbol, settings)) selected.push_back({symbol});
  }
  switch (settings.order) {
  case symbol_order::by_name: sort_symbols(selected, settings.reverse_sort, by_name); break;
  case symbol_order::by_address: sort_symbols(selected, settings.reverse_sort, address_rank); break;
  case symbol_order::by_size: sort_by_size(selected, settings.reverse_sort); break;
  case symbol_order::as_stored: break;
  }
  return selected;
}

} // namespace corvel
