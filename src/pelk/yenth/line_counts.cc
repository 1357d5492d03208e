#include "pelk/yenth/line_counts.h"

#include "pelk/diagnostics/diagnostic_context.h"

#include <unordered_map>

namespace pelk {
namespace {

void add_branch_counts(coverage_info &coverage, std::span<arc_info *const> arcs) {
  for (const arc_info *arc : arcs) {
    const bool reached = arc->src->count != 0;
    if (arc->is_call_non_return) {
      ++coverage.calls;
      coverage.calls_executed += reached;
    } else if (!arc->is_unconditional) {
      ++coverage.branches;
      coverage.branches_executed += reached;
      coverage.branches_taken += arc->count != 0;
    }
  }
}

/// How often a line was begun: each time it was entered from another, and each trip round a loop within it.
class line_visits {
public:
  explicit line_visits(std::span<block_info *const> blocks) {
    for (const block_info *block : blocks) blocked_in_.emplace(block, 0);
    for (const block_info *block : blocks) {
      for (const arc_info *arc : block->pred)
        if (!blocked_in_.contains(arc->src)) count_ += arc->count;
      for (arc_info *arc : block->succ) arc->cs_count = arc->count;
    }
    for (const block_info *start : blocks) {
      if (std::ranges::any_of(start->pred, [&](const arc_info *arc) { return blocked_in_.contains(arc->src); }))
        follow_loops_through(*start);
      blocked_in_.erase(start);
    }
  }

  execution_count count() const { return count_; }

private:
  /// A block on the path, and how many of its arcs have been tried; the last of those leads on.
  struct step {
    const block_info *block;
    size_t tried = 0;

    arc_info &arc() const { return *block->succ[tried - 1]; }
  };

  static constexpr size_t on_path = SIZE_MAX;

  void follow_loops_through(const block_info &start) {
    ++round_;
    path_ = {{&start}};
    while (!path_.empty()) {
      step &last = path_.back();
      if (last.tried == last.block->succ.size()) {
        // No way leads back from here, until taking out a loop shortens the path and so opens others.
        retreat();
        continue;
      }
      const arc_info &arc = *last.block->succ[last.tried++];
      const auto next = blocked_in_.find(arc.dst);
      if (arc.cycle || next == blocked_in_.end()) continue;
      if (arc.dst == &start) {
        take_out_loop();
      } else if (next->second < round_) {
        next->second = on_path;
        path_.push_back({arc.dst});
      }
    }
  }

  void retreat() {
    blocked_in_[path_.back().block] = round_;
    path_.pop_back();
  }

  /// The loop was gone round as often as its least used arc was taken, which uses that arc up.
  void take_out_loop() {
    const auto left = [](const step &each) { return static_cast<int64_t>(each.arc().cs_count); };
    arc_info &least = std::ranges::min_element(path_.rbegin(), path_.rend(), {}, left)->arc();
    const execution_count trips = least.cs_count;
    count_ += trips;
    least.cycle = true;
    for (const step &each : path_) each.arc().cs_count -= trips;
    while (path_.back().block != least.src) retreat();
    ++round_;
  }

  /// The blocks still to be searched, each with the last round in which it must not be entered.
  std::unordered_map<const block_info *, size_t> blocked_in_;
  size_t round_ = 0;
  std::vector<step> path_;
  execution_count count_ = 0;
};

} // namespace

coverage_info add_line_counts(function_info &function, const coverage_settings &settings) {
  coverage_info coverage;
  line_info &declaration = function.declaration.source->lines[function.declaration.number];
  declaration.functions.push_back(&function);

  // A block without lines of its own belongs to the last line seen, or else to the declaration.
  line_info *line = nullptr;
  for (block_info &block : function.blocks) {
    for (const auto &[source, number] : block.lines ? std::span(*block.lines) : std::span<source_line>()) {
      line = &source->lines[number];
      coverage.lines += !line->exists;
      coverage.lines_executed += line->count == 0 && block.count != 0;
      line->exists = true;
      line->unexceptional |= !block.exceptional;
      line->count += block.count;
    }
    if (function.is_entry_or_exit(block)) continue;
    if (!settings.flag_all_blocks && !settings.flag_branches) continue;
    (line ? *line : declaration).blocks.push_back(&block);
    if (!settings.flag_all_blocks) add_branch_counts(coverage, block.succ);
  }
  if (!line) fnotice(standard_error(), "%s:no lines for '%s'\n", function.notes_name, function.name);
  return coverage;
}

coverage_info accumulate_line_counts(source_info &source, const coverage_settings &settings) {
  coverage_info coverage;
  for (auto &[number, line] : source.lines) {
    for (const block_info *block : line.blocks)
      add_branch_counts(coverage, settings.flag_all_blocks ? block->pred : block->succ);
    if (settings.flag_all_blocks && !line.blocks.empty()) line.count = line_visits(line.blocks).count();
    coverage.lines += line.exists;
    coverage.lines_executed += line.exists && line.count != 0;
  }
  return coverage;
}

} // namespace pelk
