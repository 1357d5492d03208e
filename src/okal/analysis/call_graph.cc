#include "okal/analysis/call_graph.h"

#include "okal/analysis/numbering.h"

#include <algorithm>
#include <tuple>

namespace okal {
namespace {

double share_of_calls(const Arc &arc, const Sym &callee) {
  return static_cast<double>(arc.count) / static_cast<double>(callee.ncalls);
}

void separate_self_calls(profile &data) {
  for (Sym &symbol : data.symtab) {
    symbol.cg.cyc.head = &symbol;
    const Arc *arc = data.arcs.arc_lookup(symbol, symbol);
    if (!arc || !arc->is_self_call()) continue;
    symbol.cg.self_calls = arc->count;
    symbol.ncalls -= arc->count;
  }
}

void cycle_link(call_graph &graph, Sym &first, const symbol_names &names) {
  Sym &header = graph.cycle_header.emplace_back();
  header.cg.cyc = {.num = static_cast<unsigned>(graph.cycle_header.size()), .head = &header, .next = &first};
  names.trace(trace_cycles, "[cycle_link] %s is the head of cycle %d\n", first, header.cg.cyc.num);
  for (Sym *member = &first; member; member = member->cg.cyc.next) {
    member->cg.cyc.num = header.cg.cyc.num;
    member->cg.cyc.head = &header;
  }
  for (const Sym *member = &first; member; member = member->cg.cyc.next) {
    for (const Arc *arc : member->cg.parents) {
      if (!arc->is_self_call())
        (arc->parent->shares_cycle_with(header) ? header.cg.self_calls : header.ncalls) += arc->count;
    }
  }
}

/// A function, or a cycle with all its members, is printed if a caller is, and counts as far as its callers do.
void inherit_flags(Sym &head) {
  Sym *const first = head.is_cycle_header() ? head.cg.cyc.next : &head;
  head.cg.print_flag = false;
  head.cg.prop.fract = 0;
  for (const Sym *member = first; member; member = member->cg.cyc.next) {
    for (auto arc = member->cg.parents.rbegin(); arc != member->cg.parents.rend(); ++arc) {
      const Sym &parent = *(*arc)->parent;
      if (parent.cg.cyc.head == &head) continue;
      head.cg.print_flag = head.cg.print_flag || parent.cg.print_flag;
      if (head.ncalls != 0) head.cg.prop.fract += parent.cg.prop.fract * share_of_calls(**arc, head);
    }
  }
  for (Sym *member = first; member; member = member->cg.cyc.next) {
    member->cg.print_flag = head.cg.print_flag;
    member->cg.prop.fract = head.cg.prop.fract;
  }
}

void apply_selections(Sym &symbol, const selections &selected) {
  call_graph_node &node = symbol.cg;
  node.print_flag = node.print_flag ? !selected.rejects(INCL_GRAPH, symbol) : selected.selects(INCL_GRAPH, symbol);
  if (node.prop.fract == 0)
    node.prop.fract = selected.selects(INCL_TIME, symbol) ? 1 : 0;
  else if (selected.rejects(INCL_TIME, symbol))
    node.prop.fract = 0;
}

void propagate_flags(call_graph &graph, std::span<Sym *const> leaves_first, const selections &selected,
                     const symbol_names &names) {
  const Sym *previous_head = nullptr;
  for (auto each = leaves_first.rbegin(); each != leaves_first.rend(); ++each) {
    Sym &symbol = **each;
    call_graph_node &node = symbol.cg;
    if (std::exchange(previous_head, node.cyc.head) != node.cyc.head) inherit_flags(*node.cyc.head);
    names.trace(trace_propagation, "[prop_flags] %sinherits print-flag %d and prop-fract %f\n", symbol, node.print_flag,
                node.prop.fract);

    apply_selections(symbol, selected);
    // A cycle is shown as a whole when its callers are, and also when a member of it is shown on its own account.
    if (node.cyc.num != 0) node.cyc.head->cg.print_flag = node.cyc.head->cg.print_flag || node.print_flag;
    node.prop.self = symbol.hist.time * node.prop.fract;
    graph.print_time += node.prop.self;
    names.trace(trace_propagation, "[prop_flags] %s ends up with printflag %d and prop-fract %f\n", symbol,
                node.print_flag, node.prop.fract);
    names.trace(trace_propagation, "[prop_flags] time %f propself %f print_time %f\n", symbol.hist.time, node.prop.self,
                graph.print_time);
  }
}

void sum_cycle_time(Sym &header) {
  for (const Sym *member = header.cg.cyc.next; member; member = member->cg.cyc.next) {
    if (member->cg.prop.fract != 0) header.hist.time += member->hist.time;
  }
  header.cg.prop.self = header.cg.prop.fract * header.hist.time;
}

void propagate_time(Arc &arc, const symbol_names &names) {
  Sym &parent = *arc.parent;
  const Sym &child = *arc.child;
  const Sym &target = *child.cg.cyc.head;
  const double fraction = parent.cg.prop.fract;
  if (arc.count == 0 || fraction == 0 || child.cg.prop.fract == 0 || &target == parent.cg.cyc.head) return;
  // The numbering puts every callee outside the caller's cycle below it; anything else means it went wrong.
  if (child.cg.top_order >= parent.cg.top_order) {
    standard_error().write("[propagate] toporder botches\n");
    if (child.cg.cyc.num == 0) return;
  }
  if (target.ncalls == 0) return;

  const double own = target.hist.time * share_of_calls(arc, target);
  const double inherited = target.cg.child_time * share_of_calls(arc, target);
  const double share = own + inherited;
  arc.time = own * fraction;
  arc.child_time = inherited * fraction;
  const auto credit = [&](Sym &receiver) {
    receiver.cg.child_time += share;
    receiver.cg.prop.child += share * fraction;
  };
  credit(parent);
  if (parent.cg.cyc.num != 0) credit(*parent.cg.cyc.head);

  names.trace(trace_propagation, "[prop_time] child \t%s with %f %f %lu/%lu\n", target, target.hist.time,
              target.cg.child_time, arc.count, target.ncalls);
  names.trace(trace_propagation, "[prop_time] parent\t%s\n[prop_time] share %f\n", parent, share);
}

bool cmp_total(const Sym *a, const Sym *b) {
  if (a->cg.prop.total() != b->cg.prop.total()) return a->cg.prop.total() > b->cg.prop.total();
  if (a->is_cycle_header() || b->is_cycle_header()) return !b->is_cycle_header();
  if (a->name.empty() || b->name.empty()) return !b->name.empty();
  return std::tuple(a->name.starts_with('_'), b->ncalls, a->name) <
         std::tuple(b->name.starts_with('_'), a->ncalls, b->name);
}

void rank_by_time(call_graph &graph, Sym_Table &symtab) {
  for (Sym &symbol : symtab) graph.time_sorted.push_back(&symbol);
  for (Sym &header : graph.cycle_header) graph.time_sorted.push_back(&header);
  std::ranges::stable_sort(graph.time_sorted, cmp_total);
  unsigned index = 0;
  for (Sym *entry : graph.time_sorted) entry->cg.index = ++index;
}

} // namespace

void cg_assemble(call_graph &graph, profile &data, const symbol_names &names) {
  separate_self_calls(data);
  number_depth_first(data.symtab, names);
  std::vector<Sym *> leaves_first;
  for (Sym &symbol : data.symtab) {
    if (symbol.cg.cyc.head == &symbol && symbol.cg.cyc.next) cycle_link(graph, symbol, names);
    leaves_first.push_back(&symbol);
  }

  std::ranges::stable_sort(leaves_first, {}, [](const Sym *symbol) { return symbol->cg.top_order; });
  names.trace(trace_numbering, "[cg_assemble] topological sort listing\n");
  for (const Sym *symbol : leaves_first)
    names.trace(trace_numbering, "[cg_assemble] %d:%s\n", symbol->cg.top_order, *symbol);

  propagate_flags(graph, leaves_first, data.selected, names);
  for (Sym &header : graph.cycle_header) sum_cycle_time(header);
  for (const Sym *parent : leaves_first) {
    for (auto arc = parent->cg.children.rbegin(); arc != parent->cg.children.rend(); ++arc)
      propagate_time(**arc, names);
  }
  rank_by_time(graph, data.symtab);
}

} // namespace okal
