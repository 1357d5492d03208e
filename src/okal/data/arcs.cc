#include "okal/data/arcs.h"

namespace okal {

arc_table::arc_table(Sym_Table &symtab, const selections &selected, tracer trace)
    : symtab_(symtab), selected_(selected), trace_(trace) {
  Sym *function = nullptr;
  for (Sym &symbol : symtab) {
    if (symbol.is_func) function = &symbol;
    function_of_.push_back(function);
  }
}

void arc_table::cg_tally(uint64_t from_pc, uint64_t self_pc, uint64_t count) {
  Sym *parent = symtab_.sym_lookup(from_pc);
  Sym *child = symtab_.sym_lookup(self_pc);
  if (child) child = function_of_[symtab_.index_of(*child)];
  if (!parent || !child || !selected_.selects_arc(*parent, *child)) return;

  child->ncalls += count;
  trace_(trace_tally, "[cg_tally] arc from %s to %s traversed %lu times\n", parent->name, child->name, count);
  arc_add(*parent, *child, count);
}

void arc_table::arc_add(Sym &parent, Sym &child, uint64_t count) {
  trace_(trace_tally, "[arc_add] %lu arcs from %s to %s\n", count, parent.name, child.name);
  if (Arc *known = arc_lookup(parent, child)) {
    trace_(trace_tally, "[tally] hit %lu += %lu\n", known->count, count);
    known->count += count;
    return;
  }
  Arc &arc = arcs_.emplace_back(Arc{.parent = &parent, .child = &child, .count = count});
  by_ends_.emplace(key(parent, child), &arc);
  parent.cg.children.push_back(&arc);
  child.cg.parents.push_back(&arc);
}

Arc *arc_table::arc_lookup(const Sym &parent, const Sym &child) const {
  trace_(trace_lookups, "[arc_lookup] parent %s child %s\n", parent.name, child.name);
  auto found = by_ends_.find(key(parent, child));
  const Sym *function = function_of_[symtab_.index_of(child)];
  if (found == by_ends_.end() && function && !child.is_bb_head && child.end_addr <= function->end_addr)
    found = by_ends_.find(key(parent, *function));
  if (found == by_ends_.end()) return nullptr;
  trace_(trace_lookups, "[arc_lookup]\t parent %s child %s\n", parent.name, found->second->child->name);
  return found->second;
}

std::vector<const Arc *> arc_table::between_symbols() const {
  std::vector<const Arc *> found;
  for (const Arc &arc : arcs_) {
    if (!arc.is_self_call()) found.push_back(&arc);
  }
  return found;
}

} // namespace okal
