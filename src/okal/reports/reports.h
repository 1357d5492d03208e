// The reports, which go to standard output.
#pragma once

#include "okal/data/profile.h"
#include "okal/symbols/symbol_names.h"

namespace okal {

class function_mappings;
class source_files;
struct call_graph;
struct gmon_contents;

/// What all reports draw on, and the state of their output.
struct report {
  /// Every report but the first begins with a form feed.
  void start_page() {
    if (!std::exchange(first_output, false)) standard_output().write("\f\n");
  }

  const settings &options;
  const profile &data;
  const symbol_names &names;
  bool first_output = true;
};

/// How many records of each kind a data file has.
void print_file_information(report &out, std::string_view filename, const gmon_contents &contents);

/// The flat profile.
void hist_print(report &out);

/// The call graph, and its index by name.
void cg_print(report &out, const call_graph &graph);
void cg_print_index(report &out, const call_graph &graph);

/// How often each function and basic block was entered.
void print_exec_counts(report &out);

/// The source files with those counts in the margin. False when a copy could not be written.
[[nodiscard]] bool print_annotated_source(report &out, const source_files &sources);

/// The order in which to link functions, or object files.
void cg_print_function_ordering(report &out);
void cg_print_file_ordering(report &out, const function_mappings &mappings);

} // namespace okal
