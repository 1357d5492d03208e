#include "okal/analysis/orderings.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace okal {
namespace {

using arc_list = std::vector<const Arc *>;

/// The arcs that make up this share of all calls are the busy ones.
constexpr double busy_share = 0.90;
/// The arcs beyond this share are too rare to join anything while better ones may come.
constexpr double chained_share = 0.99;
/// At most one used function in this many is set apart as having many busy callers.
constexpr size_t functions_per_popular_one = 80;
/// The first function with exactly this many busy callers ends the popular ones.
constexpr unsigned ordinary_uses = 5;

void sort_by_count(arc_list &arcs) { std::ranges::stable_sort(arcs, std::greater(), &Arc::count); }

/// How many of the first `arcs` together stay within `share` of all their calls.
size_t arcs_within(double share, const arc_list &arcs) {
  uint64_t total = 0;
  for (const Arc *arc : arcs) total += arc->count;
  uint64_t sum = 0;
  for (size_t i = 0; i < arcs.size() && total != 0; ++i) {
    sum += arcs[i]->count;
    if (static_cast<double>(sum) / static_cast<double>(total) > share) return i;
  }
  return arcs.size();
}

/// Symbols that are to be neighbours. A chain grows at both ends.
class chain {
public:
  explicit chain(const Sym &first) : back_{&first} {}

  /// These give the newcomer's position; the first symbol has 0.
  ptrdiff_t push_front(const Sym &symbol) {
    front_.push_back(&symbol);
    return -std::ssize(front_);
  }
  ptrdiff_t push_back(const Sym &symbol) {
    back_.push_back(&symbol);
    return std::ssize(back_) - 1;
  }

  ptrdiff_t steps_to_front(ptrdiff_t position) const { return position + std::ssize(front_); }
  ptrdiff_t steps_to_back(ptrdiff_t position) const { return std::ssize(back_) - 1 - position; }

  std::vector<const Sym *> members() const {
    std::vector<const Sym *> all(front_.rbegin(), front_.rend());
    all.insert(all.end(), back_.begin(), back_.end());
    return all;
  }

private:
  std::vector<const Sym *> front_, back_;
};

class layout {
public:
  struct entry {
    bool has_been_placed = false;
    unsigned nuses = 0; ///< The busy arcs into the symbol.
    chain *neighbours = nullptr;
    ptrdiff_t position = 0;
  };

  explicit layout(const Sym_Table &symtab) : symtab_(symtab), entries_(symtab.size()) {}

  entry &of(const Sym &symbol) { return entries_[symtab_.index_of(symbol)]; }
  void append(const Sym &symbol) {
    of(symbol).has_been_placed = true;
    order.push_back(&symbol);
  }
  /// Keeps `arc` from joining anything.
  void retire(const Arc &arc) { retired_.insert(&arc); }

  /// Chains symbols along `arcs` and appends the chains. With `all`, the rarest arcs take part, and the callers of arcs
  /// that are left over are appended too. Gives the arcs that joined nothing.
  arc_list order_and_dump_functions_by_arcs(const arc_list &arcs, bool all) {
    const size_t eligible = all ? arcs.size() : arcs_within(chained_share, arcs);
    arc_list unplaced;
    for (size_t i = 0; i < arcs.size(); ++i) {
      const Arc &arc = *arcs[i];
      if (retired_.contains(&arc)) continue;
      if (i < eligible && is_open(arc) && join(*arc.parent, *arc.child))
        retire(arc);
      else
        unplaced.push_back(&arc);
    }

    for (const Arc *arc : arcs) {
      if (!is_open(*arc) || !of(*arc->parent).neighbours) continue;
      for (const Sym *member : of(*arc->parent).neighbours->members()) append(*member);
    }
    for (const Arc *arc : arcs) {
      if (all && is_open(*arc)) append(*arc->parent);
    }
    return unplaced;
  }

  std::vector<const Sym *> order;

private:
  bool is_open(const Arc &arc) { return !of(*arc.parent).has_been_placed && !of(*arc.child).has_been_placed; }

  /// The one that is still alone goes to the nearer end of the other's chain; at equal distances a caller goes to the
  /// front and a callee to the back. Two chains are never joined.
  bool join(const Sym &caller, const Sym &callee) {
    if (of(caller).neighbours && of(callee).neighbours) return false;
    const bool caller_moves = !of(caller).neighbours;
    const Sym &newcomer = caller_moves ? caller : callee;
    entry &anchor = of(caller_moves ? callee : caller);
    if (!anchor.neighbours) anchor.neighbours = &chains_.emplace_back(callee);

    chain &target = *anchor.neighbours;
    const ptrdiff_t to_front = target.steps_to_front(anchor.position), to_back = target.steps_to_back(anchor.position);
    const bool in_front = to_front == to_back ? caller_moves : to_front < to_back;
    of(newcomer).neighbours = &target;
    of(newcomer).position = in_front ? target.push_front(newcomer) : target.push_back(newcomer);
    return true;
  }

  const Sym_Table &symtab_;
  std::vector<entry> entries_;
  std::deque<chain> chains_;
  std::unordered_set<const Arc *> retired_;
};

/// The few functions with so many busy callers that they belong beside none of them.
std::vector<const Sym *> popular_functions(layout &code, std::vector<const Sym *> used, const arc_list &by_count) {
  for (const Arc *arc : std::span(by_count).first(arcs_within(busy_share, by_count))) ++code.of(*arc->child).nuses;
  const auto uses = [&](const Sym *symbol) { return code.of(*symbol).nuses; };
  std::ranges::stable_sort(used, std::greater(), uses);
  used.resize(used.size() / functions_per_popular_one);
  used.erase(std::ranges::find(used, ordinary_uses, uses), used.end());
  return used;
}

/// Appends those that have no arc to another one, retires the arcs of all, and gives the arcs among them.
arc_list place_popular_functions(layout &code, const std::vector<const Sym *> &popular) {
  const std::unordered_set<const Sym *> is_popular(popular.begin(), popular.end());
  arc_list high_arcs;
  for (const Sym *symbol : popular) {
    const size_t known = high_arcs.size();
    for (const auto *arcs : {&symbol->cg.children, &symbol->cg.parents}) {
      for (auto each = arcs->rbegin(); each != arcs->rend(); ++each) {
        const Arc &arc = **each;
        code.retire(arc);
        if (!arc.is_self_call() && is_popular.contains(arc.parent) && is_popular.contains(arc.child))
          high_arcs.push_back(&arc);
      }
    }
    if (high_arcs.size() == known) code.append(*symbol);
  }
  sort_by_count(high_arcs);
  return high_arcs;
}

} // namespace

std::vector<const Sym *> function_ordering(const profile &data) {
  layout code(data.symtab);
  std::vector<const Sym *> used, unused;
  for (const Sym &symbol : data.symtab) {
    (symbol.ncalls != 0 ? used : unused).push_back(&symbol);
    code.of(symbol).has_been_placed = symbol.ncalls == 0;
  }
  arc_list arcs = data.arcs.between_symbols();
  sort_by_count(arcs);

  code.order_and_dump_functions_by_arcs(place_popular_functions(code, popular_functions(code, used, arcs)), true);
  const arc_list unplaced = code.order_and_dump_functions_by_arcs(arcs, false);
  code.order_and_dump_functions_by_arcs(unplaced, true);
  for (const Sym *symbol : used) {
    if (!code.of(*symbol).has_been_placed) code.append(*symbol);
  }
  for (const Sym *symbol : unused) code.append(*symbol);
  return std::move(code.order);
}

std::vector<const Sym *> file_ordering(const profile &data) {
  layout code(data.symtab);
  const arc_list arcs = data.arcs.between_symbols();
  for (const Arc *arc : arcs) {
    if (!arc->parent->mapped || !arc->child->mapped) code.retire(*arc);
  }
  code.order_and_dump_functions_by_arcs(arcs, false);
  for (const Sym &symbol : data.symtab) {
    if (symbol.mapped && !code.of(symbol).has_been_placed) code.append(symbol);
  }
  return std::move(code.order);
}

} // namespace okal
