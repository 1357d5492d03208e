/*
 * Works out the count of each block and arc of a function from the few arcs that have counters,
 * and separately finds the blocks reached only by exceptions. flow_solver settles the counted arcs
 * first, then works from two lists: a block gets its count once all arcs on one side are known,
 * and a block with a count settles the last unknown arc on a side. Each arc settled may make its
 * neighbour ready, until both lists are empty.
 */
#include "pelk/yenth/flow_graph.h"

#include "pelk/diagnostics/diagnostic_context.h"

#include <utility>

namespace pelk {
namespace {

execution_count total_of(std::span<arc_info *const> arcs) {
  execution_count total = 0;
  for (const arc_info *arc : arcs) total += arc->count;
  return total;
}

void mark_unconditional_arc(block_info &block) {
  const auto is_real = [](const arc_info *arc) { return !arc->fake; };
  if (std::ranges::count_if(block.succ, is_real) != 1) return;
  arc_info &arc = **std::ranges::find_if(block.succ, is_real);
  arc.is_unconditional = true;
  // The target must have no other way in, or it would be more than the continuation of this call.
  if (block.is_call_site && arc.fall_through && arc.dst->pred.size() == 1) arc.dst->is_call_return = true;
}

class flow_solver {
public:
  explicit flow_solver(function_info &function) : function_(function), states_(function.blocks.size()) {
    for (block_info &block : function.blocks) state(block) = {block.succ.size(), block.pred.size()};
  }

  void solve() {
    if (function_.has_entry_and_exit())
      open_ends();
    else
      complain("%s:'%s' lacks entry and/or exit blocks\n");
    take_counters();
    while (!uncounted_.empty() || !counted_.empty()) {
      while (block_info *block = pop(uncounted_)) count_block(*block);
      while (block_info *block = pop(counted_)) {
        if (state(*block).unknown_out == 1) count_last_arc(*block, block->succ, &arc_info::dst);
        // Looks at the state afresh, because the line above may have settled an arc from the block
        // to itself, which is on both sides.
        if (state(*block).unknown_in == 1) count_last_arc(*block, block->pred, &arc_info::src);
      }
    }
    if (!std::ranges::all_of(states_, &block_state::count_valid)) complain("%s:graph is unsolvable for '%s'\n");
  }

private:
  struct block_state {
    size_t unknown_out = 0, unknown_in = 0;
    bool count_valid = false, queued = false;
  };

  // The index comes from the block's address, so the block must be an element of function_.blocks
  // and not a copy.
  block_state &state(const block_info &block) { return states_[&block - function_.blocks.data()]; }

  void complain(format_string<std::string, std::string> text) const {
    fnotice(standard_error(), text, function_.notes_name, function_.name);
  }

  /// That nothing enters the entry block, or leaves the exit block, says nothing about their counts.
  void open_ends() {
    // With no arcs in, the number of unknown ones would be 0 and the entry block would get the
    // count 0. SIZE_MAX keeps that side unknown, so the count comes from the arcs out; the exit
    // block is the mirror image.
    if (function_.blocks[function_info::entry_block].pred.empty())
      states_[function_info::entry_block].unknown_in = SIZE_MAX;
    else
      complain("%s:'%s' has arcs to entry block\n");
    if (function_.blocks[function_info::exit_block].succ.empty())
      states_[function_info::exit_block].unknown_out = SIZE_MAX;
    else
      complain("%s:'%s' has arcs from exit block\n");
  }

  void take_counters() {
    size_t next = 0;
    for (block_info &block : function_.blocks) {
      // Counters are matched to arcs purely by position: block by block, and within a block in the
      // order of succ. The sort below must therefore wait until the block's counters are taken.
      for (arc_info *arc : block.succ)
        if (!arc->on_tree) settle(*arc, function_.counts ? (*function_.counts)[next++] : 0);
      mark_unconditional_arc(block);
      std::ranges::stable_sort(block.succ, {}, &arc_info::dst);
      queue(block);
    }
  }

  void settle(arc_info &arc, execution_count count) {
    arc.count = count;
    arc.count_valid = true;
    --state(*arc.src).unknown_out;
    --state(*arc.dst).unknown_in;
  }

  void queue(block_info &block) {
    // The flag keeps a block from being listed twice. pop() clears it, so that count_block can
    // move the same block on to the other list.
    if (!std::exchange(state(block).queued, true)) (state(block).count_valid ? counted_ : uncounted_).push_back(&block);
  }

  block_info *pop(std::vector<block_info *> &list) {
    if (list.empty()) return nullptr;
    block_info *block = list.back();
    list.pop_back();
    state(*block).queued = false;
    return block;
  }

  void count_block(block_info &block) {
    if (state(block).unknown_out != 0 && state(block).unknown_in != 0) return;
    block.count = total_of(state(block).unknown_out == 0 ? block.succ : block.pred);
    state(block).count_valid = true;
    queue(block);
  }

  /// The one unknown arc on a side of a block takes what the others leave.
  void count_last_arc(const block_info &block, std::span<arc_info *const> side, block_info *arc_info::*far_end) {
    arc_info &arc = **std::ranges::find(side, false, &arc_info::count_valid);
    // The unknown arc still has the count 0, so it does not disturb the sum. A block passed 10
    // times whose other arcs have 4 and 3 leaves 3 for this one.
    settle(arc, block.count - total_of(side));

    const block_state &neighbour = state(*(arc.*far_end));
    const size_t unknown = far_end == &arc_info::dst ? neighbour.unknown_in : neighbour.unknown_out;
    // A neighbour without a count is ready when this side has no unknown arc left; one with a
    // count is ready when exactly one is left.
    if (unknown == (neighbour.count_valid ? 1 : 0)) queue(*(arc.*far_end));
  }

  function_info &function_;
  std::vector<block_state> states_;
  /// The blocks to look at: those that may now get a count, and those whose count may now settle an arc.
  std::vector<block_info *> uncounted_, counted_;
};

} // namespace

void solve_flow_graph(function_info &function) { flow_solver(function).solve(); }

void find_exception_blocks(function_info &function) {
  if (function.blocks.empty()) return;
  for (block_info &block : function.blocks) block.exceptional = true;
  std::vector<block_info *> reached = {&function.blocks[function_info::entry_block]};
  while (!reached.empty()) {
    block_info &block = *reached.back();
    reached.pop_back();
    // A block is followed only the first time it is reached, which ends the search in graphs with
    // loops. What is never reached keeps the mark set above.
    if (!std::exchange(block.exceptional, false)) continue;
    for (const arc_info *arc : block.succ)
      if (!arc->fake && !arc->is_throw) reached.push_back(arc->dst);
  }
}

} // namespace pelk
