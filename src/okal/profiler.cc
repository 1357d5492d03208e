/*
 * Drives a run from the command line to the exit status. The data files are first summed into one
 * profile; an optional summary file is written from it, then time and calls are worked out, and
 * the reports come last. The stages share the options and the profile by reference, so the order
 * in run() is what guarantees that each finds its input ready.
 */
#include "okal/profiler.h"

#include "libquarn/response_file.h"
#include "okal/analysis/call_graph.h"
#include "okal/analysis/call_scanner.h"
#include "okal/analysis/samples.h"
#include "okal/command_line.h"
#include "okal/data/gmon_reader.h"
#include "okal/data/gmon_writer.h"
#include "okal/reports/reports.h"
#include "okal/symbols/symbol_reader.h"
#include "orx/targets/targets.h"

namespace okal {
namespace {

constexpr std::string_view summary_name = "gmon.sum";

/// The reports asked for, or else those that the data allows and the user has not switched off.
style_set chosen_styles(const settings &options, input_kinds input) {
  // An explicit request is taken as it stands, even if the data cannot serve it; print_reports
  // deals with that. Otherwise, data with both a histogram and arcs gives both reports, and
  // switching off the flat profile leaves the call graph. Execution counts are the fallback when
  // neither kind is there.
  if (options.output_style) return options.output_style;
  style_set styles;
  styles.set(style_flat_profile, input.any(input_histogram));
  styles.set(style_call_graph, input.any(input_call_graph));
  if (!styles) styles = style_execution_counts;
  return styles.without(options.user_specified);
}

void read_data(report &out, profile &data, byte_order order) {
  if (out.options.file_format == FF_PROF) fatal("sorry, file format `prof' is not yet supported");
  gmon_reader reader(out.options, data, order);
  for (const std::string_view name : out.options.gmon_names) {
    const gmon_contents contents = reader.gmon_out_read(name);
    if (out.options.output_style.any(style_file_information)) print_file_information(out, name, contents);
  }
}

/// Gives the run's status.
int print_reports(report &out, style_set styles, const call_graph &graph, const symbol_reader &symbols) {
  // Both checks come before the first report, so that missing data does not leave half the output
  // printed.
  const bool with_graph = styles.any(style_call_graph);
  if (styles.any(style_flat_profile) && out.data.gmon_input.none(input_histogram))
    fatal("gmon.out file is missing histogram");
  if (with_graph && out.data.gmon_input.none(input_call_graph)) fatal("gmon.out file is missing call-graph data");

  // BSD style puts the call graph ahead of the flat profile, the other style puts it after; the
  // index follows both.
  if (with_graph && out.options.bsd_style_output) cg_print(out, graph);
  if (styles.any(style_flat_profile)) hist_print(out);
  if (with_graph && !out.options.bsd_style_output) cg_print(out, graph);
  if (with_graph) cg_print_index(out, graph);
  if (styles.any(style_execution_counts)) print_exec_counts(out);
  // A failed copy only changes the status; the orderings below are still printed.
  const bool written = styles.none(style_annotated_source) || print_annotated_source(out, symbols.sources());
  if (styles.any(style_function_order)) cg_print_function_ordering(out);
  if (styles.any(style_file_order)) cg_print_file_ordering(out, symbols.mappings());
  return written ? 0 : 1;
}

} // namespace

int profiler::run() {
  // Must come first, as complain() puts the program's name in front of its messages. Arguments are
  // expanded before decoding so that options from response files count too.
  xmalloc_set_program_name(arguments_.front());
  expandargv(arguments_);
  options_ = decode_command_line(arguments_);

  orx_library library = orx_init(configuration_);
  const executable program(library, options_);
  symbol_reader symbols(options_, program);
  call_scanner scanner(options_, program);
  Sym_Table symtab = symbols.read();
  const selections selected(options_, program, symtab, symbols.sources());
  const symbol_names names(options_, program);

  profile data(options_, symtab, selected);
  report out{.options = options_, .data = data, .names = names};
  read_data(out, data, program.order());
  const style_set styles = chosen_styles(options_, data.gmon_input);
  // Written before the static calls are looked for, so the summary rests on the data files alone.
  if (styles.any(style_summary_file)) gmon_out_write(options_, data, program.order(), summary_name);

  if (data.gmon_input.any(input_histogram)) hist_assign_samples(options_, data);
  call_graph graph;
  // Without call-graph data the graph stays empty, and print_reports ends the run if the call
  // graph was asked for.
  if (data.gmon_input.any(input_call_graph)) {
    scanner.add_static_calls(data);
    cg_assemble(graph, data, names);
  }
  return print_reports(out, styles, graph, symbols);
}

} // namespace okal
