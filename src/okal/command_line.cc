#include "okal/command_line.h"

#include "libquarn/number_parsing.h"
#include "libquarn/option_parser.h"
#include "libquarn/product.h"
#include "libquarn/split_list.h"

#include <cstdlib>
#include <limits>

namespace okal {
namespace {

constexpr std::string_view usage_text =
    "[-[abcDhilLsTvwxyz]] [-[ACeEfFJnNOpPqSQZ][name]] [-I dirs]\n"
    "\t[-d[num]] [-k from/to] [-m min-count] [-t table-length]\n"
    "\t[--[no-]annotated-source[=name]] [--[no-]exec-counts[=name]]\n"
    "\t[--[no-]flat-profile[=name]] [--[no-]graph[=name]]\n"
    "\t[--[no-]time=name] [--all-lines] [--brief] [--debug[=level]]\n"
    "\t[--function-ordering] [--file-ordering] [--inline-file-names]\n"
    "\t[--directory-path=dirs] [--display-unused-functions]\n"
    "\t[--file-format=name] [--file-info] [--help] [--line] [--min-count=n]\n"
    "\t[--no-static] [--print-path] [--separate-files]\n"
    "\t[--static-call-graph] [--sum] [--table-length=len] [--traditional]\n"
    "\t[--version] [--width=n] [--ignore-non-functions]\n"
    "\t[--demangle[=STYLE]] [--no-demangle] [--external-symbol-table=name] [@FILE]\n"
    "\t[image-file] [profile-file...]\n";

/// The routines that gather the data: they are neither shown nor given time.
constexpr std::string_view default_excluded_list[] = {"_okal_mcount",      "mcount",    "_mcount", "__mcount",
                                                      "__mcount_internal", "__mcleanup"};

enum class option_id {
  line,
  no_static,
  ignore_non_functions,
  external_symbol_table,
  annotated_source,
  no_annotated_source,
  flat_profile,
  no_flat_profile,
  graph,
  no_graph,
  exec_counts,
  no_exec_counts,
  function_ordering,
  file_ordering,
  file_info,
  sum,
  all_lines,
  demangle,
  no_demangle,
  directory_path,
  display_unused,
  inline_file_names,
  min_count,
  print_path,
  separate_files,
  static_call_graph,
  table_length,
  time,
  no_time,
  width,
  hide,
  hide_with_time,
  focus,
  focus_with_time,
  drop_arcs,
  brief,
  debug,
  help,
  file_format,
  traditional,
  version
};
using enum option_id;
using enum option_argument;

constexpr option_row<option_id> option_table[] = {
    {line, 'l', "line"},
    {no_static, 'a', "no-static"},
    {ignore_non_functions, 'D', "ignore-non-functions"},
    {external_symbol_table, 'S', "external-symbol-table", required},
    {annotated_source, 'A', "annotated-source", optional},
    {no_annotated_source, 'J', "no-annotated-source", optional},
    {flat_profile, 'p', "flat-profile", optional},
    {no_flat_profile, 'P', "no-flat-profile", optional},
    {graph, 'q', "graph", optional},
    {graph, 'B'},
    {no_graph, 'Q', "no-graph", optional},
    {exec_counts, 'C', "exec-counts", optional},
    {no_exec_counts, 'Z', "no-exec-counts", optional},
    {function_ordering, 'r', "function-ordering"},
    {file_ordering, 'R', "file-ordering", required},
    {file_info, 'i', "file-info"},
    {sum, 's', "sum"},
    {all_lines, 'x', "all-lines"},
    {demangle, no_letter, "demangle", optional},
    {no_demangle, no_letter, "no-demangle"},
    {directory_path, 'I', "directory-path", required},
    {display_unused, 'z', "display-unused-functions"},
    {inline_file_names, no_letter, "inline-file-names"},
    {min_count, 'm', "min-count", required},
    {print_path, 'L', "print-path"},
    {separate_files, 'y', "separate-files"},
    {static_call_graph, 'c', "static-call-graph"},
    {table_length, 't', "table-length", required},
    {option_id::time, 'n', "time", required},
    {no_time, 'N', "no-time", required},
    {width, 'w', "width", required},
    {hide, 'e', {}, required},
    {hide_with_time, 'E', {}, required},
    {focus, 'f', {}, required},
    {focus_with_time, 'F', {}, required},
    {drop_arcs, 'k', {}, required},
    {brief, 'b', "brief"},
    {debug, 'd', "debug", optional},
    {help, 'h', "help"},
    {file_format, 'O', "file-format", required},
    {traditional, 'T', "traditional"},
    {version, 'v', "version"},
};

using optional_text = std::optional<std::string_view>;

[[noreturn]] void exit_with_usage(int status) {
  output_stream &out = status == 0 ? standard_output() : standard_error();
  out.print("Usage: %s %s", program_name(), usage_text);
  if (status == 0) out.print("Report bugs to %s\n", product::bug_address);
  xexit(status);
}

[[noreturn]] void exit_with_version() {
  standard_output().print("%s okal %s%s\n%s%s", product::maker, product::corvel_package, product::corvel_version,
                          product::copyright_line, product::warranty_notice);
  xexit(0);
}

int number_at_least(int lowest, std::string_view text) {
  return static_cast<int>(std::clamp<int64_t>(scan_signed(text, 10).value, lowest, std::numeric_limits<int>::max()));
}

File_Format file_format_named(std::string_view name) {
  switch (name.empty() ? '\0' : name[0]) {
  case 'a': return FF_AUTO;
  case 'm': return FF_MAGIC;
  case 'b': return FF_BSD;
  case '4': return FF_BSD44;
  case 'p': return FF_PROF;
  default: fatal("unknown file format %s", name);
  }
}

void choose(settings &options, style_set style, bool on = true) {
  options.output_style.set(style, on);
  options.user_specified.set(style);
}

void include(settings &options, style_set style, optional_text spec, Table_Id table) {
  if (spec) options.sym_id_add(*spec, table);
  choose(options, style);
}

/// Leaving something out of a report asks for the rest of it; leaving out nothing in particular drops the report.
void exclude(settings &options, style_set style, optional_text spec, Table_Id table) {
  if (spec) options.sym_id_add(*spec, table);
  choose(options, style, spec.has_value());
}

void set_debug_level(tracer &trace, optional_text level) {
  if (level)
    trace.debug_level |= trace_areas(static_cast<uint32_t>(scan_signed(*level, 10).value)) | trace_anything;
  else
    trace.debug_level = ~trace_areas();
  trace(trace_anything, "[main] debug-level=0x%x\n", trace.debug_level.bits());
}

void enable_demangling(settings &options, optional_text style) {
  options.demangle = true;
  if (!style) return;
  if (cplus_demangle_set_style(options.demangling_style, cplus_demangle_name_to_style(*style)) == unknown_demangling)
    fatal("unknown demangling style `%s'", *style);
}

void search_list_append(std::vector<std::string_view> &list, std::string_view paths) {
  for (const std::string_view path : split_list(paths, ":")) list.push_back(path);
}

void apply(settings &options, const parsed_option<option_id> &option) {
  const optional_text argument = option.argument;
  const std::string_view text = option.text();
  const bool names_arcs = text.find('/') != std::string_view::npos;
  switch (option.id) {
  case flat_profile: include(options, style_flat_profile, argument, INCL_FLAT); break;
  case no_flat_profile: exclude(options, style_flat_profile, argument, EXCL_FLAT); break;
  case graph: include(options, style_call_graph, argument, names_arcs ? INCL_ARCS : INCL_GRAPH); break;
  case no_graph: exclude(options, style_call_graph, argument, names_arcs ? EXCL_ARCS : EXCL_GRAPH); break;
  case exec_counts: include(options, style_execution_counts, argument, INCL_EXEC); break;
  case no_exec_counts: exclude(options, style_execution_counts, argument, EXCL_EXEC); break;
  case annotated_source: include(options, style_annotated_source, argument, INCL_ANNO); break;
  case no_annotated_source: exclude(options, style_annotated_source, argument, EXCL_ANNO); break;
  case function_ordering: choose(options, style_function_order); break;
  case file_ordering:
    options.function_mapping_file = text;
    choose(options, style_file_order);
    break;
  case file_info: choose(options, style_file_information); break;
  case sum: choose(options, style_summary_file); break;

  case hide_with_time: options.sym_id_add(text, EXCL_TIME); [[fallthrough]];
  case hide: options.sym_id_add(text, EXCL_GRAPH); break;
  case focus_with_time: options.sym_id_add(text, INCL_TIME); [[fallthrough]];
  case focus: options.sym_id_add(text, INCL_GRAPH); break;
  case option_id::time: options.sym_id_add(text, INCL_TIME); break;
  case no_time: options.sym_id_add(text, EXCL_TIME); break;
  case drop_arcs: options.sym_id_add(text, EXCL_ARCS); break;

  case line: options.line_granularity = true; break;
  case no_static: options.ignore_static_funcs = true; break;
  case ignore_non_functions: options.ignore_non_functions = true; break;
  case static_call_graph: options.ignore_direct_calls = true; break;
  case file_format: options.file_format = file_format_named(text); break;
  case directory_path: search_list_append(options.src_search_list, text); break;
  case external_symbol_table:
    options.external_symbol_table = text;
    options.trace(trace_symbols, "external-symbol-table: %s\n", text);
    break;

  case all_lines: options.bb_annotate_all_lines = true; break;
  case separate_files: options.create_annotation_files = true; break;
  case min_count: options.bb_min_calls = scan_unsigned(text, 10).value; break;
  case table_length: options.bb_table_length = number_at_least(0, text); break;
  case width: options.output_width = number_at_least(1, text); break;
  case demangle: enable_demangling(options, argument); break;
  case no_demangle: options.demangle = false; break;
  case display_unused: options.ignore_zeros = false; break;
  case inline_file_names: options.inline_file_names = true; break;
  case print_path: options.print_path = true; break;
  case brief: options.print_descriptions = false; break;
  case traditional: options.bsd_style_output = true; break;

  case debug: set_debug_level(options.trace, argument); break;
  case help: exit_with_usage(0);
  case version: exit_with_version();
  }
}

} // namespace

settings decode_command_line(const argument_vector &arguments) {
  settings options;
  option_parser parser(arguments, option_table);
  while (const auto option = parser.next()) {
    if (option->kind == option_kind::invalid) exit_with_usage(1);
    apply(options, *option);
  }
  if (options.user_specified.all(style_function_order | style_file_order))
    fatal("Only one of --function-ordering and --file-ordering may be specified.");

  // A summary must keep the block counts, and which line made each call.
  if (options.output_style.any(style_summary_file)) options.line_granularity = true;
  if (const char *path = std::getenv("OKAL_PATH")) search_list_append(options.src_search_list, path);

  const std::vector<std::string_view> files = parser.operands();
  if (!files.empty()) options.a_out_name = files.front();
  if (files.size() > 1) options.gmon_names.assign(files.begin() + 1, files.end());

  for (const std::string_view name : default_excluded_list) {
    for (const Table_Id table : {EXCL_TIME, EXCL_GRAPH, EXCL_FLAT}) options.sym_id_add(name, table);
  }
  return options;
}

} // namespace okal
