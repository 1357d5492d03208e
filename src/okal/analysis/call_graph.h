// The call graph, with each function's time passed up to its callers in proportion to their calls.
#pragma once

#include "okal/data/profile.h"
#include "okal/symbols/symbol_names.h"

#include <deque>

namespace okal {

/// What is known of the graph besides the `cg` record of each symbol.
struct call_graph {
  /// A nameless symbol for each cycle, which takes the time and the calls of its members as a whole.
  std::deque<Sym> cycle_header;
  /// The symbols and the cycles, by their index.
  std::vector<Sym *> time_sorted;
  double print_time = 0; ///< The ticks that count.
};

void cg_assemble(call_graph &graph, profile &data, const symbol_names &names);

} // namespace okal
