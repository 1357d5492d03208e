/*
 * Takes a command line through to coverage reports: it reads the notes and counts of each input,
 * solves the flow graphs, spreads block counts over source lines, and prints summaries or writes
 * report files. process_file fills objects_ and program_count_ one argument at a time; count_lines
 * then enters the functions in the lines of the shared source registry, and the loop in run()
 * completes and reports each source. Each stage works on what the one before it left, so their
 * order is fixed. The settings are decoded first and only read afterwards.
 */
#include "pelk/yenth/coverage_tool.h"

#include "libquarn/file_name.h"
#include "libquarn/option_parser.h"
#include "libquarn/product.h"
#include "libquarn/replacement_file.h"
#include "libquarn/response_file.h"
#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/yenth/line_counts.h"
#include "pelk/yenth/reports.h"

namespace pelk {
namespace {

constexpr std::string_view usage_text = R"(Usage: yenth [OPTION]... SOURCE|OBJ...

Print code coverage information.

  -h, --help                      Print this help, then exit
  -v, --version                   Print version number, then exit
  -a, --all-blocks                Show information for every basic block
  -b, --branch-probabilities      Include branch probabilities in output
  -c, --branch-counts             Given counts of branches taken
                                    rather than percentages
  -n, --no-output                 Do not create an output file
  -l, --long-file-names           Use long output file names for included
                                    source files
  -f, --function-summaries        Output summaries for each function
  -o, --object-directory DIR|FILE Search for object files in DIR or called FILE
  -s, --source-prefix DIR         Source prefix to elide
  -r, --relative-only             Only show data for relative sources
  -p, --preserve-paths            Preserve all pathname components
  -u, --unconditional-branches    Show unconditional branch counts too
  -d, --display-progress          Display progress information

For bug reporting instructions, please see:
%s.
)";

/// An option is known by its letter.
constexpr option_row<char> options[] = {
    {'h', 'h', "help"},
    {'v', 'v', "version"},
    {'a', 'a', "all-blocks"},
    {'b', 'b', "branch-probabilities"},
    {'c', 'c', "branch-counts"},
    {'n', 'n', "no-output"},
    {'l', 'l', "long-file-names"},
    {'f', 'f', "function-summaries"},
    {'o', 'o', "object-directory", option_argument::required},
    {'o', no_letter, "object-file", option_argument::required},
    {'s', 's', "source-prefix", option_argument::required},
    {'r', 'r', "relative-only"},
    {'p', 'p', "preserve-paths"},
    {'u', 'u', "unconditional-branches"},
    {'d', 'd', "display-progress"},
};

// Help that was asked for goes to standard output with status 0; after a wrong command line the
// same text goes to standard error with status 1.
[[noreturn]] void print_usage(int status) {
  fnotice(status == 0 ? standard_output() : standard_error(), usage_text, product::bug_address);
  xexit(status);
}

[[noreturn]] void print_version() {
  fnotice(standard_output(), "yenth %s%s\n%s%s", product::pelk_package, product::pelk_version, product::copyright_line,
          product::warranty_notice);
  xexit(0);
}

} // namespace

int coverage_tool::run() {
  xmalloc_set_program_name(lbasename(arguments_[0]));
  expandargv(arguments_);
  const std::vector<std::string_view> inputs = decode_options();
  // The registry takes the prefix when it is made, so the options must be decoded by now.
  source_registry sources(settings_.source_prefix);
  for (const std::string_view input : inputs) {
    // objects_ grows by one with each process_file, so its size plus one is the number of the
    // current input, starting from 1.
    if (settings_.flag_display_progress)
      fnotice(standard_output(), "Processing file %d out of %d\n", objects_.size() + 1, inputs.size());
    process_file(input, sources);
  }
  // A source can get lines from several objects, such as a header that two of them include. All
  // functions must therefore be entered before accumulate_line_counts completes a source below.
  count_lines();

  // Has a value only for a single input. It then takes part in naming the reports, and the overall
  // line summary at the end is left out.
  const auto only_input = inputs.size() == 1 ? std::optional(sources.shown_name(inputs[0])) : std::nullopt;
  int total_lines = 0, total_executed = 0, status = 0;
  for (source_info &source : sources.all()) {
    // A source skipped here is missing from the totals as well as from the reports.
    if (settings_.flag_relative_only && is_absolute_path(source.shown_name)) continue;
    const coverage_info coverage = accumulate_line_counts(source, settings_);
    function_summary(coverage, "File", source.shown_name, settings_);
    total_lines += coverage.lines;
    total_executed += coverage.lines_executed;
    // With -n nothing is written or removed, and the status stays 0. A report that fails does not
    // keep the remaining sources from being handled.
    if (settings_.flag_yenth_file &&
        !write_report(source, make_yenth_file_name(only_input, source.shown_name, settings_), coverage.lines != 0))
      status = 1;
    fnotice(standard_output(), "\n");
  }
  if (!only_input) print_line_summary(total_executed, total_lines);
  return status;
}

std::vector<std::string_view> coverage_tool::decode_options() {
  option_parser parser(arguments_, options);
  while (const auto option = parser.next()) {
    switch (option->id) {
    case 'a': settings_.flag_all_blocks = true; break;
    case 'b': settings_.flag_branches = true; break;
    case 'c': settings_.flag_counts = true; break;
    case 'd': settings_.flag_display_progress = true; break;
    case 'f': settings_.flag_function_summary = true; break;
    case 'l': settings_.flag_long_names = true; break;
    case 'n': settings_.flag_yenth_file = false; break;
    case 'o': settings_.object_directory = option->text(); break;
    case 'p': settings_.flag_preserve_paths = true; break;
    case 'r': settings_.flag_relative_only = true; break;
    case 's': settings_.source_prefix = option->text(); break;
    case 'u': settings_.flag_unconditional = true; break;
    // This case and the next need no break, since neither function returns.
    case 'h': print_usage(0);
    case 'v': print_version();
    default: print_usage(1);
    }
  }
  if (parser.operands().empty()) print_usage(1);
  return parser.operands();
}

void coverage_tool::process_file(std::string_view argument, source_registry &sources) {
  // The object is added even if its notes yield no functions, which is why header_facts can count
  // on objects_[0]. The reference holds only until the next object is added, as that may move the
  // vector's elements.
  covered_object &object = objects_.emplace_back(create_file_names(argument, settings_.object_directory));
  read_graph_file(object, sources);
  if (object.functions.empty()) return;
  read_count_file(object);
  program_count_ += object.program_count;

  for (auto &function : object.functions) {
    // A function that the counts do not mention lost to another copy of itself in the link.
    if (!function->counts && !object.no_data_file) {
      // Only emptied here, because erasing would upset the loop over the same vector; the empty
      // places are removed together after it. Later stages follow these pointers without a check.
      function.reset();
      continue;
    }
    // Without a data file the functions arrive here with no counts. The solver then takes every
    // counter as 0, so they are reported as not executed.
    solve_flow_graph(*function);
    if (function->has_catch) find_exception_blocks(*function);
  }
  std::erase(object.functions, nullptr);
}

void coverage_tool::count_lines() {
  for (const covered_object &object : objects_)
    for (const auto &function : object.functions) {
      // Needed even without -f, since this call is what enters the function in its source lines;
      // only the printing is optional.
      const coverage_info coverage = add_line_counts(*function, settings_);
      if (!settings_.flag_function_summary) continue;
      function_summary(coverage, "Function", function->name, settings_);
      fnotice(standard_output(), "\n");
    }
}

std::vector<std::string> coverage_tool::header_facts() const {
  const std::string programs = format("Programs:%u", program_count_);
  // Graph, data file and runs belong to one object, so with several inputs only the sum of
  // programs is given.
  if (objects_.size() > 1) return {programs};
  const covered_object &object = objects_[0];
  return {"Graph:" + object.bbg_file_name, "Data:" + (object.no_data_file ? "-" : object.da_file_name),
          format("Runs:%u", object.object_runs), programs};
}

bool coverage_tool::write_report(const source_info &source, const std::string &name, bool has_lines) const {
  // A source without lines gets no report, and one left by an earlier run is removed so that it
  // does not pass for current. This counts as success.
  if (!has_lines) {
    unlink_if_ordinary(name);
    fnotice(standard_output(), "Removing '%s'\n", name);
    return true;
  }
  auto file = replacement_file::create(name);
  if (!file) {
    fnotice(standard_error(), "Could not open output file '%s'\n", name);
    return false;
  }
  fnotice(standard_output(), "Creating '%s'\n", name);
  output_stream report(file->descriptor());
  output_lines(report, source, header_facts(), settings_);
  // The commit is tried only after a successful flush, so a report that could not be written in
  // full is never committed.
  if (report.flush() && file->commit()) return true;
  fnotice(standard_error(), "Error writing output file '%s'\n", name);
  return false;
}

} // namespace pelk
