// A function as the compiler's notes describe it: blocks, the arcs between them, and how often each was passed.
//
// Only the arcs off a spanning tree have counters. All other counts follow from the rule that what enters a block
// leaves it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

struct block_info;
struct source_info;

/// Counts come from a file and may be nonsense, so sums wrap; they are shown as signed numbers.
using execution_count = uint64_t;

struct arc_info {
  block_info *src, *dst;
  bool on_tree = false;
  /// Stands for a call that may not return, or for a return from elsewhere; no code takes it.
  bool fake = false;
  bool fall_through = false;
  bool is_throw = false;
  bool is_call_non_return = false;
  bool is_unconditional = false;

  execution_count count = 0;
  bool count_valid = false;
  /// What the search for loops within a line has left of the count, and whether it has used the arc up.
  execution_count cs_count = 0;
  bool cycle = false;
};

struct source_line {
  source_info *source;
  unsigned number;
};

struct block_info {
  std::vector<arc_info *> succ, pred;
  /// Nothing until the notes have given them.
  std::optional<std::vector<source_line>> lines;
  execution_count count = 0;
  /// Can be reached only through an exception.
  bool exceptional = false;
  bool is_call_site = false;
  /// Merely carries on after a call.
  bool is_call_return = false;
};

struct function_info {
  static constexpr size_t entry_block = 0, exit_block = 1;

  /// These two stand for the callers, and are no code of the function. The notes put the exit second, so that is
  /// the block left out of what ran and of the lines, whatever comes last: leaving out the last block, as one reading
  /// of the rules for line counts would, would count the exit among the function's code and hide a block of its own.
  bool is_entry_or_exit(const block_info &block) const {
    const auto index = static_cast<size_t>(&block - blocks.data());
    return index == entry_block || index == exit_block;
  }

  /// A function of fewer blocks is reported, and still reported on.
  bool has_entry_and_exit() const { return blocks.size() > exit_block; }

  std::string name;
  uint32_t ident = 0, lineno_checksum = 0, cfg_checksum = 0;
  source_line declaration = {};
  /// The notes file, for messages.
  std::string notes_name;
  /// The arcs point at these, so they are made once and never added to.
  std::vector<block_info> blocks;
  std::deque<arc_info> arcs;
  bool has_catch = false;
  size_t num_counts = 0;
  /// Nothing when the counts file does not have the function.
  std::optional<std::vector<execution_count>> counts;
};

/// Gives every arc and block its count. False, after a message, for a function too small to be one.
void solve_flow_graph(function_info &function);

void find_exception_blocks(function_info &function);

} // namespace pelk
