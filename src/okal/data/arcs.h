// Who called whom, and how often.
#pragma once

#include "okal/symbols/selections.h"

#include <deque>
#include <unordered_map>

namespace okal {

/// Owns the arcs that the symbols' lists of callers and callees point to.
class arc_table {
public:
  arc_table(Sym_Table &symtab, const selections &selected, tracer trace);

  /// Counts calls made at `from_pc` to the function around `self_pc`, unless they are left out or belong to no symbol.
  void cg_tally(uint64_t from_pc, uint64_t self_pc, uint64_t count);
  void arc_add(Sym &parent, Sym &child, uint64_t count);
  /// The arc from `parent` to `child`, or to the function that `child` is a line of; null when there is none.
  Arc *arc_lookup(const Sym &parent, const Sym &child) const;

  /// The arcs between different symbols, oldest first.
  std::vector<const Arc *> between_symbols() const;

private:
  uint64_t key(const Sym &parent, const Sym &child) const {
    return symtab_.index_of(parent) * symtab_.size() + symtab_.index_of(child);
  }

  Sym_Table &symtab_;
  const selections &selected_;
  tracer trace_;
  std::deque<Arc> arcs_;
  std::unordered_map<uint64_t, Arc *> by_ends_;
  /// For each symbol, the nearest function entry at or before it, or null.
  std::vector<Sym *> function_of_;
};

} // namespace okal
