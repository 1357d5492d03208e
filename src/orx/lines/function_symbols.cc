#include "orx/lines/function_symbols.h"

#include "orx/elf/symbol.h"

#include <algorithm>

void function_symbols::index(std::span<asymbol *const> symbols) {
  *this = {};
  indexed_ = symbols;
  const asymbol *file = nullptr;
  bool symbol_seen = false;
  bool file_after_symbol_seen = false;
  for (const asymbol *symbol : symbols) {
    if (symbol->flags.any(BSF_FILE)) {
      file = symbol;
      file_after_symbol_seen = symbol_seen;
      continue;
    }
    symbol_seen = true;
    const orx_size_type size = symbol->section ? orx_elf_maybe_function_sym(*symbol, *symbol->section) : 0;
    // The globals of all source files come last, so the last file is theirs only when it is the only one.
    const bool file_is_known = symbol->flags.any(BSF_LOCAL) || !file_after_symbol_seen;
    if (size != 0)
      by_section_[symbol->section].push_back({symbol->value, size, symbol, file_is_known ? file : nullptr});
  }

  // Of the symbols at one place, the first of the largest stays.
  for (auto &[section, functions] : by_section_) {
    std::ranges::stable_sort(functions, {}, [](const function &f) { return std::pair(f.start, ~f.size); });
    const auto same_place = [](const function &a, const function &b) { return a.start == b.start; };
    functions.erase(std::unique(functions.begin(), functions.end(), same_place), functions.end());
  }
}

std::optional<orx_source_line> function_symbols::elf_find_function(std::span<asymbol *const> symbols,
                                                                   const asection &section, orx_vma offset) {
  if (symbols.data() != indexed_.data() || symbols.size() != indexed_.size()) index(symbols);

  // A walk through a function stays in it, whatever labels it passes.
  if (!last_found_ || last_found_->symbol->section != &section || offset - last_found_->start >= last_found_->size) {
    const std::vector<function> &functions = by_section_[&section];
    const auto after = std::ranges::upper_bound(functions, offset, {}, &function::start);
    last_found_ = after == functions.begin() ? nullptr : &*std::prev(after);
  }
  if (!last_found_) return std::nullopt;
  orx_source_line place = {.function = last_found_->symbol->name};
  if (last_found_->file) place.filename = last_found_->file->name;
  return place;
}
