#include "okal/analysis/numbering.h"

#include <algorithm>

namespace okal {
namespace {

constexpr int not_visited = 0;
constexpr int being_visited = -1;

/// A depth-first walk that keeps the symbols it has not numbered yet in groups. A call back to one of them closes a
/// cycle, which joins all the groups from that symbol's on.
class numbering {
public:
  numbering(const Sym_Table &symtab, const symbol_names &names)
      : symtab_(symtab), names_(names), arrival_(symtab.size()) {}

  void cg_dfn(Sym &root) {
    visit(root);
    while (!dfn_stack_.empty()) {
      step &top = dfn_stack_.back();
      if (top.calls_left == 0)
        post_visit();
      else
        visit(*top.sym->cg.children[--top.calls_left]->child);
    }
  }

private:
  struct step {
    Sym *sym;
    size_t calls_left; ///< The newest is followed first.
  };
  struct group {
    Sym *head;
    Sym *tail;
  };

  size_t &arrival(const Sym &symbol) { return arrival_[symtab_.index_of(symbol)]; }

  void visit(Sym &symbol) {
    names_.trace(trace_numbering, "[dfn] dfn( %s)\n", symbol);
    if (symbol.cg.top_order == not_visited)
      pre_visit(symbol);
    else if (symbol.cg.top_order == being_visited)
      find_cycle(symbol);
  }

  void pre_visit(Sym &symbol) {
    symbol.cg.top_order = being_visited;
    arrival(symbol) = ++arrivals_;
    dfn_stack_.push_back({&symbol, symbol.cg.children.size()});
    groups_.push_back({&symbol, &symbol});
    names_.trace(trace_numbering, "[pre_visit]\t\t%d:%s\n", dfn_stack_.size(), symbol);
  }

  void post_visit() {
    Sym &symbol = *dfn_stack_.back().sym;
    names_.trace(trace_numbering, "[post_visit]\t%d: %s\n", dfn_stack_.size(), symbol);
    dfn_stack_.pop_back();
    if (groups_.back().head != &symbol) {
      names_.trace(trace_numbering, "[post_visit]\t\tis part of a cycle\n");
      return;
    }
    groups_.pop_back();
    ++dfn_counter_;
    for (Sym *member = &symbol; member; member = member->cg.cyc.next) {
      member->cg.top_order = dfn_counter_;
      member->cg.cyc.head = &symbol;
      names_.trace(trace_numbering, "[post_visit]\t\tmember %s-> cg.top_order = %d\n", *member, dfn_counter_);
    }
  }

  void find_cycle(const Sym &callee) {
    auto closed = groups_.end() - 1;
    while (arrival(*closed->head) > arrival(callee)) --closed;
    if (names_.traces(trace_numbering)) trace_cycle(callee, *closed);
    for (auto joined = closed + 1; joined != groups_.end(); ++joined) {
      if (names_.traces(trace_numbering)) trace_joining(*joined, *closed);
      closed->tail->cg.cyc.next = joined->head;
      closed->tail = joined->tail;
    }
    groups_.erase(closed + 1, groups_.end());
  }

  void trace_cycle(const Sym &callee, const group &closed) const {
    auto top = std::ranges::find(dfn_stack_, &callee, &step::sym);
    if (top == dfn_stack_.end()) top = std::ranges::find(dfn_stack_, closed.head, &step::sym);
    names_.trace(trace_numbering, "[find_cycle] dfn_depth %d cycle_top %d %s\n", dfn_stack_.size(),
                 top - dfn_stack_.begin() + 1, *top->sym);
    if (top + 1 == dfn_stack_.end()) {
      names_.trace(trace_numbering, "[find_cycle] %s\n", callee);
      return;
    }
    for (const Sym *member = top->sym; member->cg.cyc.next; member = member->cg.cyc.next)
      names_.trace(trace_numbering, "[find_cycle] tail %s\n", *member);
    if (top->sym != closed.head) names_.trace(trace_numbering, "[find_cycle] new cyclehead %s\n", *closed.head);
  }

  void trace_joining(const group &joined, const group &closed) const {
    names_.trace(trace_numbering, "[find_cycle] glomming %s onto %s\n", *joined.head, *closed.head);
    for (const Sym *member = joined.head->cg.cyc.next; member; member = member->cg.cyc.next)
      names_.trace(trace_numbering, "[find_cycle] and its tail %s onto %s\n", *member, *closed.head);
  }

  const Sym_Table &symtab_;
  const symbol_names &names_;
  std::vector<step> dfn_stack_;
  std::vector<group> groups_;
  std::vector<size_t> arrival_; ///< For each symbol, how many the walk had reached with it.
  size_t arrivals_ = 0;
  int dfn_counter_ = 0;
};

} // namespace

void number_depth_first(Sym_Table &symtab, const symbol_names &names) {
  numbering walk(symtab, names);
  for (Sym &symbol : symtab) {
    if (symbol.cg.top_order == not_visited) walk.cg_dfn(symbol);
  }
}

} // namespace okal
