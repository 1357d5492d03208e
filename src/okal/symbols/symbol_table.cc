#include "okal/symbols/symbol_table.h"

#include <algorithm>
#include <tuple>

namespace okal {
namespace {

constexpr trace_areas trace_finishing = trace_symbols | trace_selections;

bool has_underscore_at(std::string_view name, size_t position) {
  return position < name.size() && name[position] == '_';
}

/// Of two names for one address, the one that the programmer is likelier to know.
bool is_better(const Sym &rival, const Sym &kept) {
  if (rival.is_static != kept.is_static) return kept.is_static;
  if (rival.is_func != kept.is_func) return rival.is_func;
  const auto plainer_at = [&](size_t position) {
    return !has_underscore_at(rival.name, position) && has_underscore_at(kept.name, position);
  };
  return plainer_at(0) || (!rival.name.empty() && plainer_at(1));
}

std::string with_kind(const Sym &symbol) {
  return format("%s@%c%c", symbol.name, symbol.is_static ? 't' : 'T', symbol.is_func ? 'F' : 'f');
}

} // namespace

Sym_Table::Sym_Table(std::vector<Sym> symbols, uint64_t text_end, tracer trace) : text_end_(text_end), trace_(trace) {
  if (!symbols.empty()) symtab_finalize(symbols);
}

void Sym_Table::symtab_finalize(std::vector<Sym> &candidates) {
  std::vector<Sym *> sorted;
  for (Sym &symbol : candidates) sorted.push_back(&symbol);
  std::ranges::stable_sort(sorted, {},
                           [](const Sym *each) { return std::tuple(each->addr, !each->is_func, each->is_static); });

  symbols_.reserve(sorted.size());
  for (Sym *symbol : sorted) {
    if (!symbols_.empty() && symbols_.back().addr == symbol->addr) {
      keep_better(symbols_.back(), *symbol);
      continue;
    }
    if (!symbols_.empty() && symbols_.back().end_addr == 0) symbols_.back().end_addr = symbol->addr - 1;
    if (symbol->end_addr == 0 || symbol->end_addr >= symbol->addr) symbols_.push_back(std::move(*symbol));
  }
  if (!symbols_.empty() && symbols_.back().end_addr == 0 && text_end_ != 0) symbols_.back().end_addr = text_end_ - 1;

  trace_(trace_finishing, "[symtab_finalize]: removed %d duplicate entries\n", sorted.size() - symbols_.size());
  for (const Sym &symbol : symbols_)
    trace_(trace_finishing, "[symtab_finalize] 0x%lx-0x%lx\t%s\n", symbol.addr, symbol.end_addr, symbol.name);
}

void Sym_Table::keep_better(Sym &kept, Sym &rival) const {
  if (is_better(rival, kept)) std::swap(kept, rival);
  if (trace_.shows(trace_finishing))
    trace_(trace_finishing, "[symtab_finalize] favor %s over %s (addr=%lx)\n", with_kind(kept), with_kind(rival),
           kept.addr);
}

const Sym *Sym_Table::sym_lookup(uint64_t address) const {
  if (symbols_.empty()) return nullptr;
  int probes = 0;
  const auto behind = std::ranges::partition_point(symbols_, [&](const Sym &symbol) {
    ++probes;
    return symbol.addr <= address;
  });
  if (behind == symbols_.begin() || address > behind[-1].end_addr) return nullptr;

  if (behind == symbols_.end())
    trace_(trace_lookups, "[sym_lookup] %d (%u) probes, fall off\n", probes, size());
  else
    trace_(trace_lookups, "[sym_lookup] %d probes (symtab->len=%u)\n", probes, size());
  return &behind[-1];
}

} // namespace okal
