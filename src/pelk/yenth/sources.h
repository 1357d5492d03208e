// The source files that the notes refer to, with what is known of each of their lines.
#pragma once

#include "pelk/yenth/flow_graph.h"

#include <ctime>
#include <map>

namespace pelk {

/// The figures of a summary.
struct coverage_info {
  int lines = 0, lines_executed = 0;
  int branches = 0, branches_executed = 0, branches_taken = 0;
  int calls = 0, calls_executed = 0;
};

struct line_info {
  execution_count count = 0;
  /// The line has code; and some of it can be reached without an exception.
  bool exists = false, unexceptional = false;
  std::vector<const function_info *> functions;
  /// The blocks that end here.
  std::vector<block_info *> blocks;
};

struct source_info {
  std::string name;
  /// The name without the prefix that the user wants left out.
  std::string shown_name;
  /// 0 when it is not known, or later than that of the notes.
  time_t file_time = 0;
  /// Only those that have code or begin a function.
  std::map<unsigned, line_info> lines;
};

class source_registry {
public:
  explicit source_registry(std::string_view source_prefix) : source_prefix_(source_prefix) {}

  /// The source that a notes file calls `name`; a warning says so when it has changed since.
  source_info &find_source(std::string_view name, std::string_view notes_name, time_t notes_time);

  /// How a source of that name is shown, or would be if there were one.
  std::string shown_name(std::string_view name) const;

  /// In the order in which they were first named.
  std::deque<source_info> &all() { return sources_; }

private:
  source_info &find_or_add(const std::string &canonical_name);

  std::string source_prefix_;
  std::deque<source_info> sources_;
  /// Every spelling seen.
  std::map<std::string, source_info *, std::less<>> names_;
  bool explained_warning_ = false;
};

/// The path without "." and doubled slashes, and without each ".." that provably undoes the component before it.
std::string canonicalize_name(std::string_view name);

} // namespace pelk
