#include "corvel/feyl/disassembly/label_table.h"

#include "corvel/common/symbol_markers.h"

#include <algorithm>
#include <tuple>

namespace corvel {
namespace {

bool names_an_address(const asymbol &symbol) {
  return !symbol.name.empty() && symbol.flags.none(BSF_DEBUGGING | BSF_SECTION_SYM) &&
         !orx_is_und_section(symbol.section) && !orx_is_com_section(symbol.section);
}

/// The lowest is the best name for an address.
auto rank(const asymbol &symbol) {
  const std::string_view name = symbol.name;
  return std::tuple(is_compiler_marker(symbol), is_file_marker(symbol), symbol.flags.any(BSF_DEBUGGING),
                    symbol.flags.none(BSF_FUNCTION), symbol.flags.any(BSF_LOCAL), symbol.flags.none(BSF_GLOBAL),
                    name.starts_with('.'), name);
}

bool compare_symbols(const label &a, const label &b) {
  if (a.address != b.address) return a.address < b.address;
  if (a.section_id != b.section_id) return a.section_id < b.section_id;
  return rank(*a.symbol) < rank(*b.symbol);
}

void keep_first_of_each(std::vector<label> &labels, auto key) {
  labels.erase(std::ranges::unique(labels, {}, key).begin(), labels.end());
}

} // namespace

const label *nearest_label(label_list labels, orx_vma address) {
  if (labels.empty()) return nullptr;
  // Branch targets are unpredictable, so the search has no branch of its own.
  const label *found = labels.data();
  for (size_t count = labels.size(); count > 1; count -= count / 2)
    found += found[count / 2].address <= address ? count / 2 : 0;
  return found;
}

label_table::label_table(const orx_symbol_table &symbols, const orx_symbol_table &synthetic) {
  const auto add = [&](const asymbol *symbol) {
    by_address_.push_back({symbol->address(), symbol, symbol->section->id});
  };
  by_address_.reserve(symbols.size() + synthetic.size());
  for (const asymbol *symbol : symbols)
    if (names_an_address(*symbol)) add(symbol);
  std::ranges::for_each(synthetic, add);

  std::ranges::stable_sort(by_address_, compare_symbols);
  keep_first_of_each(by_address_, [](const label &l) { return std::pair(l.address, l.section_id); });
  by_section_ = by_address_;
  if (!std::ranges::is_sorted(by_section_, {}, &label::section_id))
    std::ranges::stable_sort(by_section_, {}, &label::section_id);
  keep_first_of_each(by_address_, &label::address);
}

label_list label_table::of_section(const asection &section) const {
  const auto found = std::ranges::equal_range(by_section_, section.id, {}, &label::section_id);
  return {found.begin(), found.end()};
}

} // namespace corvel
