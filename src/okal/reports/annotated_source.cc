/*
 * Prints source files with execution counts in the left margin, each followed by an optional table
 * of the busiest lines and a summary. print_annotated_source first folds the selected symbols into
 * counts by file and line, then has a single annotator copy the files in the order of the source
 * list. The annotator carries the latest block count from line to line, so lines must be handled
 * from top to bottom. A file goes either to standard output or to a copy of its own.
 */
#include "libquarn/replacement_file.h"
#include "okal/reports/reports.h"
#include "okal/symbols/source_files.h"
#include "okal/symbols/text_file.h"

#include <algorithm>
#include <map>

namespace okal {
namespace {

constexpr int margin_width = 16;

/// A source line that has code.
struct counted_line {
  const Sym *first = nullptr; ///< The one with the lowest address of the line's symbols.
  uint64_t ncalls = 0;        ///< Of them all.
  bool is_shared = false;     ///< There are several.
};

struct counted_file {
  std::map<unsigned, counted_line> lines;
  uint64_t ncalls = 0;
};

/// The names under which a source file may be found, best first.
std::vector<std::string> candidate_paths(const settings &options, std::string_view name) {
  // For "src/a.c" and the directories x and y this gives src/a.c, x/src/a.c, y/src/a.c, x/a.c and
  // y/a.c. An absolute name is not joined whole to a directory, only its last part is.
  std::vector<std::string> paths{std::string(name)};
  const auto add_from_search_list = [&](std::string_view tail) {
    for (const std::string_view directory : options.src_search_list) paths.push_back(format("%s/%s", directory, tail));
  };
  if (!is_absolute_path(name)) add_from_search_list(name);
  if (lbasename(name) != name) add_from_search_list(lbasename(name));
  return paths;
}

/// Nothing, after a message, when the file cannot be found.
std::optional<mapped_file> open_source(const settings &options, std::string_view name) {
  int error = ENOENT;
  for (const std::string &path : candidate_paths(options, name)) {
    options.trace(trace_sources, "[annotate_source]: looking for %s, trying %s\n", name, path);
    if (auto file = mapped_file::open(path)) return file;
    // Keeps the first error that says more than "no such file". If one candidate is unreadable and
    // the rest do not exist, the user hears about the unreadable one.
    if (error == ENOENT) error = errno;
  }
  if (error == ENOENT)
    complain("could not locate `%s'", name);
  else
    report_system_error(name, error);
  return std::nullopt;
}

void print_top_lines(output_stream &text, const counted_file &counts, size_t table_length) {
  std::vector<std::pair<unsigned, uint64_t>> top;
  for (const auto &[number, line] : counts.lines) {
    if (line.ncalls != 0) top.emplace_back(number, line.ncalls);
  }
  // The map yields lines in ascending order, and the stable sort keeps that order among lines with
  // equal counts.
  std::ranges::stable_sort(top, [](const auto &a, const auto &b) { return a.second > b.second; });
  top.resize(std::min(top.size(), table_length));
  text.print("\n\nTop %d Lines:\n\n     Line      Count\n\n", table_length);
  for (const auto &[number, count] : top) text.print("%9d %10lu\n", number, count);
}

void print_summary(output_stream &text, size_t executable_lines, size_t executed_lines, uint64_t ncalls) {
  // The second argument stands in when there are no executable lines, which avoids dividing by
  // zero: such a file is 100 percent executed with an average of 0. With 3 of 4 lines executed the
  // result is 300 / 4 = 75.
  const auto per_line = [&](uint64_t amount, double without_lines) {
    return executable_lines == 0 ? without_lines : static_cast<double>(amount) / static_cast<double>(executable_lines);
  };
  text.write("\nExecution Summary:\n\n");
  text.print("%9ld   Executable lines in this file\n", executable_lines);
  text.print("%9ld   Lines executed\n", executed_lines);
  text.print("%9.2f   Percent of the file executed\n", per_line(100 * executed_lines, 100));
  text.print("\n%9lu   Total number of line executions\n", ncalls);
  text.print("%9.2f   Average executions per line\n", per_line(ncalls, 0));
}

class annotator {
public:
  explicit annotator(report &out) : out_(out), options_(out.options) {}

  /// False when the copy could not be written.
  bool annotate_source(const Source_File &file, const counted_file &counts) {
    const auto source = open_source(options_, file.name);
    // A source that cannot be found is not a failed copy: open_source has already reported it, and
    // the run's status stays unaffected.
    if (!source) return true;
    if (!options_.create_annotation_files) {
      // Puts a blank line before each file but the first; std::exchange reads the flag and clears
      // it in one go.
      if (!std::exchange(first_file_, false)) standard_output().put('\n');
      out_.start_page();
      standard_output().print("*** File %s:\n", file.name);
      print_copy(standard_output(), source->text(), counts);
      return true;
    }

    output_stream text;
    print_copy(text, source->text(), counts);
    // The directory part is dropped, so src/a.c is copied to a.c-ann in the working directory.
    const std::string name = format("%s-ann", lbasename(file.name));
    auto copy = replacement_file::create(name);
    if (copy && copy->write(text.buffer()) && copy->commit()) return true;
    report_system_error(name);
    return false;
  }

private:
  void print_copy(output_stream &text, std::string_view source, const counted_file &counts) {
    size_t num_executable_lines = 0, num_lines_executed = 0;
    // take_line shortens `source`, which is what ends the loop. Numbers start at 1 to match the
    // symbols' line numbers.
    for (unsigned number = 1; !source.empty(); ++number) {
      std::string margin;
      if (const auto line = counts.lines.find(number); line != counts.lines.end()) {
        margin = annotate_with_count(line->second);
        ++num_executable_lines;
        if (!margin.empty()) ++num_lines_executed;
      }
      // The margin is right-aligned and cut at the same width, so the source text stays in one
      // column: "12 -> " gets ten blanks before it, while a long list of counts loses its tail.
      text.print("%*.*s%s", margin_width, margin_width, margin, take_line(source));
    }
    if (options_.bb_table_length > 0) print_top_lines(text, counts, static_cast<size_t>(options_.bb_table_length));
    print_summary(text, num_executable_lines, num_lines_executed, counts.ncalls);
  }

  /// The counts of the function and the blocks that begin on the line; empty when there are none.
  std::string annotate_with_count(const counted_line &line) {
    const Sym &symbol = *line.first;
    const bool all_lines = options_.bb_annotate_all_lines;
    // True when code on this line may run before a block of its own begins: it has no blocks,
    // several symbols share it, or the first block starts past the symbol's address. With all
    // lines annotated, that code takes the count of the block before it.
    const bool starts_in_earlier_block =
        symbol.blocks.empty() || line.is_shared || symbol.blocks.front().addr > symbol.addr;
    std::vector<uint64_t> counts;
    if (symbol.is_func)
      counts.push_back(line.ncalls);
    else if (all_lines && starts_in_earlier_block)
      counts.push_back(last_count_);
    for (const basic_block &block : symbol.blocks) counts.push_back(block.calls);
    if (counts.empty()) return {};
    // Set only when the line has counts, so lines without any leave the running block's count in
    // place for later ones.
    last_count_ = counts.back();

    std::string text;
    uint64_t sum = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      sum += counts[i];
      // For a function called 3 times with blocks of 3, 3 and 7, the counts are 3, 3, 3 and 7.
      // They print as "3,3,3,7", or as "3,7" when all lines are annotated, since repeats are then
      // dropped.
      if (i == 0 || !all_lines || counts[i] != counts[i - 1]) text += format("%s%lu", i == 0 ? "" : ",", counts[i]);
    }
    // The sum, not each count, is held against the minimum: with a minimum of 1, only a line whose
    // counts are all zero shows the marks.
    return (sum < options_.bb_min_calls ? "#####" : text) + " -> ";
  }

  report &out_;
  const settings &options_;
  uint64_t last_count_ = 0; ///< That of the latest block, which goes on until the next begins.
  bool first_file_ = true;
};

} // namespace

bool print_annotated_source(report &out, const source_files &sources) {
  std::unordered_map<const Source_File *, counted_file> counted;
  for (const Sym &symbol : out.data.symtab) {
    if (!symbol.file || !out.data.selected.selects(INCL_ANNO, symbol)) continue;
    counted_file &file = counted[symbol.file];
    counted_line &line = file.lines[symbol.line_num];
    // Must precede the assignment to `first`: it is false for the line's first symbol and true
    // from the second on. The other way round, a line with one symbol would count as shared.
    line.is_shared = line.first != nullptr;
    if (!line.first) line.first = &symbol;
    line.ncalls += symbol.ncalls;
    file.ncalls += symbol.ncalls;
  }

  annotator copier(out);
  bool all_written = true;
  for (const Source_File &file : sources) {
    const auto counts = counted.find(&file);
    if (counts == counted.end() || (out.options.ignore_zeros && counts->second.ncalls == 0)) continue;
    // A failure is remembered but does not stop the loop, so the remaining files still get their
    // copies.
    if (!copier.annotate_source(file, counts->second)) all_written = false;
  }
  return all_written;
}

} // namespace okal
