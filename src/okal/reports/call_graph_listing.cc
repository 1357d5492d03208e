/*
 * Writes the call graph to standard output: a title, a column header and then one block per entry
 * in the order of `time_sorted`. A block stacks the callers above the entry's own line and the
 * callees below it, while a cycle as a whole lists its members instead. The header has to be
 * printed first, because it settles the divisor for the entries' percentages. Times are kept in
 * ticks and turned into seconds as they are printed.
 */
#include "okal/analysis/call_graph.h"
#include "okal/reports/explanations.h"
#include "okal/reports/reports.h"

#include <algorithm>
#include <tuple>

namespace okal {
namespace {

/// The width of the column for the descendants' time, which is all that the layouts' lines differ in.
constexpr int default_children_width = 7, traditional_children_width = 11;

/// Least is a call of the function itself, then calls within its cycle, then those that carry time.
auto importance(const Arc &arc) {
  // Tuples compare from left to right and false sorts before true, so a self call loses to any
  // other arc however high its count. The count decides just between arcs of equal time.
  return std::tuple(!arc.is_self_call(), !arc.parent->shares_cycle_with(*arc.child), arc.time + arc.child_time,
                    arc.count);
}

class call_graph_listing {
public:
  call_graph_listing(const report &out, const call_graph &graph)
      : options_(out.options), data_(out.data), names_(out.names), print_time_(graph.print_time),
        children_width_(options_.bsd_style_output ? traditional_children_width : default_children_width) {}

  void print_header() {
    if (!options_.bsd_style_output)
      text_.write(options_.print_descriptions ? "\t\t     Call graph (explanation follows)\n\n"
                                              : "\t\t\tCall graph\n\n");
    text_.print("\ngranularity: each sample hit covers %ld byte(s)", data_.bytes_per_bin());
    if (print_time_ > 0) {
      // One tick's share of the whole: with 400 ticks it prints as 0.25%.
      text_.print(" for %.2f%% of %.2f seconds\n\n", 100 / print_time_, data_.seconds(print_time_));
    } else {
      text_.write(" no time propagated\n\n");
      // print_rank_and_times divides by this. With 1 in place of 0, entries without time come out
      // as 0.0 instead of a division by zero. The graph's own value stays as it was, since this is
      // a copy.
      print_time_ = 1;
    }

    if (!options_.bsd_style_output) {
      text_.write("index % time    self  children    called     name\n");
      return;
    }
    const auto print_relatives_title = [&](std::string_view relatives) {
      text_.print("%6s %5s %7s %11s %7s/%-7s     %-8s\n", "", "", "", "", "called", "total", relatives);
    };
    print_relatives_title("parents");
    text_.print("%-6s %5s %7s %11s %7s+%-7s %-8s\t%5s\n", "index", "%time", "self", "descendants", "called", "self",
                "name", "index");
    print_relatives_title("children");
    text_.put('\n');
  }

  void print_entry(const Sym &entry) {
    if (!is_shown(entry)) return;
    if (entry.is_cycle_header())
      print_cycle(entry);
    else
      print_function(entry);
    const std::string_view gap = options_.bsd_style_output ? "\n" : "";
    text_.print("%s-----------------------------------------------\n%s", gap, gap);
  }

private:
  bool is_shown(const Sym &entry) const {
    const call_graph_node &node = entry.cg;
    const bool is_idle = entry.ncalls == 0 && node.self_calls == 0 && node.prop.self == 0 && node.prop.child == 0;
    return node.print_flag && !(options_.ignore_zeros && is_idle) && (entry.is_func || !options_.line_granularity);
  }

  void print_function(const Sym &function) {
    std::vector<Arc *> callers = function.cg.parents, callees = function.cg.children;
    // Callers rise in importance, so the weightiest stands right above the function's line. The
    // callees below are sorted with the arguments swapped, which puts their weightiest first, next
    // to the same line. Both sorts work on copies of the vectors and leave the graph's order
    // alone.
    std::ranges::stable_sort(callers, [&](const Arc *a, const Arc *b) { return cmp_arc(*a, *b); });
    if (callers.empty())
      text_.print("%6s %5s %7s %*s %7s %7s     <spontaneous>\n", "", "", "", children_width_, "", "", "");
    for (const Arc *arc : callers) print_arc(*arc, *arc->parent);

    print_rank_and_times(function);
    if (function.ncalls + function.cg.self_calls != 0)
      print_calls(function);
    else
      text_.print(" %7s %7s", "", "");
    text_.print(" %s\n", names_.full_name(function));

    std::ranges::stable_sort(callees, [&](const Arc *a, const Arc *b) { return cmp_arc(*b, *a); });
    for (const Arc *arc : callees) print_arc(*arc, *arc->child);
  }

  void print_cycle(const Sym &header) {
    print_rank_and_times(header);
    print_calls(header);
    text_.print(" <cycle %d as a whole> [%d]\n", header.cg.cyc.num, header.cg.index);

    std::vector<const Sym *> members;
    for (const Sym *member = header.cg.cyc.next; member; member = member->cg.cyc.next) members.push_back(member);
    // std::greater puts the member with the most time first, and the calls, self calls included,
    // settle ties.
    std::ranges::stable_sort(members, std::greater(), [](const Sym *member) {
      return std::pair(member->cg.prop.total(), member->ncalls + member->cg.self_calls);
    });
    for (const Sym *member : members) {
      text_.print("%6s %5s", "", "");
      print_times(member->cg.prop.self, member->cg.prop.child);
      print_calls(*member);
      text_.print("     %s\n", names_.full_name(*member));
    }
  }

  /// `relative` is the end of the arc that the entry is not about.
  void print_arc(const Arc &arc, const Sym &relative) {
    text_.print("%6s %5s", "", "");
    if (arc.is_self_call() || arc.parent->shares_cycle_with(*arc.child)) {
      text_.print(" %7s %*s %7lu %7s", "", children_width_, "", arc.count, "");
    } else {
      print_times(arc.time, arc.child_time);
      // The denominator comes from the head of the callee's cycle, so for a callee in a cycle it
      // counts the calls to the cycle as a whole. `head` is followed without a check, so every
      // callee that gets here needs one, in a cycle or not.
      text_.print(" %7lu/%-7lu", arc.count, arc.child->cg.cyc.head->ncalls);
    }
    text_.print("     %s\n", names_.full_name(relative));
  }

  void print_rank_and_times(const Sym &entry) {
    // An entry whose total is 50 of 200 ticks shows 25.0. The label is cut at six characters to
    // hold the column.
    text_.print("%-6.6s %5.1f", symbol_names::index_label(entry), 100 * entry.cg.prop.total() / print_time_);
    print_times(entry.cg.prop.self, entry.cg.prop.child);
  }

  void print_times(double self, double children) {
    text_.print(" %7.2f %*.2f", data_.seconds(self), children_width_, data_.seconds(children));
  }

  void print_calls(const Sym &entry) {
    if (entry.cg.self_calls != 0)
      text_.print(" %7lu+%-7lu", entry.ncalls, entry.cg.self_calls);
    else
      text_.print(" %7lu %7s", entry.ncalls, "");
  }

  /// Whether `left` matters less than `right`.
  bool cmp_arc(const Arc &left, const Arc &right) const {
    for (const Arc *arc : {&left, &right}) {
      names_.trace(trace_arc_order, "[cmp_arc] %s calls %s %f + %f %lu/%lu\n", *arc->parent, *arc->child, arc->time,
                   arc->child_time, arc->count, arc->child->ncalls);
    }
    names_.trace(trace_arc_order, "\n");
    return importance(left) < importance(right);
  }

  output_stream &text_ = standard_output();
  const settings &options_;
  const profile &data_;
  const symbol_names &names_;
  double print_time_;
  int children_width_;
};

} // namespace

void cg_print(report &out, const call_graph &graph) {
  const settings &options = out.options;
  // The traditional layout has its explanation before the listing and the default one after it, so
  // the text is written at one of two places.
  if (options.print_descriptions && options.bsd_style_output) standard_output().write(bsd_callg_blurb);
  out.start_page();
  call_graph_listing listing(out, graph);
  listing.print_header();
  for (const Sym *entry : graph.time_sorted) listing.print_entry(*entry);
  if (options.print_descriptions && !options.bsd_style_output) standard_output().write(tarn_callg_blurb);
}

} // namespace okal
