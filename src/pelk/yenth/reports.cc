/*
 * Formats what the coverage tool shows: percentages, summaries on standard output, and the
 * annotated copy of a source. output_lines writes the header and passes the text to an annotator,
 * which walks the source's line table and the text side by side, printing function, block and
 * branch details next to the lines they belong to. The walk relies on the table being sorted by
 * line number. Every share goes through format_yenth, so the rounding is the same throughout.
 */
#include "pelk/yenth/reports.h"

#include "libquarn/file_name.h"
#include "libquarn/mapped_file.h"
#include "pelk/diagnostics/diagnostic_context.h"

#include <algorithm>
#include <cmath>

namespace pelk {
namespace {

/// Lines without code are made up beyond the end of a source, but a wild line number must not fill the disk with them.
constexpr unsigned max_made_up_lines = 10'000;

std::string decimal(execution_count count) { return format("%ld", count); }

// With paths kept, "/" becomes "#" and ".." becomes "^", so "a/../b.c" gives "a#^#b.c" and a
// leading slash gives a leading "#". Without them just the last component is left.
std::string mangle_name(std::string_view name, bool preserve_paths) {
  if (!preserve_paths) return std::string(lbasename(name));
  std::string mangled;
  for (;;) {
    const std::string_view component = name.substr(0, name.find('/'));
    mangled += component == ".." ? "^" : component;
    if (component.size() == name.size()) return mangled;
    mangled += '#';
    name.remove_prefix(component.size() + 1);
  }
}

/// The notes can name anything as a source, a device too.
std::optional<mapped_file> open_source(const std::string &name) {
  struct stat status;
  return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? mapped_file::open(name) : std::nullopt;
}

class annotator {
public:
  annotator(output_stream &out, std::string_view text, const coverage_settings &settings)
      : out_(out), text_(text), settings_(settings) {}

  void annotate(const source_info &source) {
    for (const auto &[number, line] : source.lines) {
      if (number == 0) continue;
      copy_plain_lines_before(number);
      if (settings_.flag_branches)
        for (const function_info *function : line.functions) print_function(*function);
      // "#####" marks code that did not run but can be reached normally, and "=====" code that did
      // not run and is reached through exceptions alone.
      print_line(!line.exists ? "-" : line.count != 0 ? decimal(line.count) : line.unexceptional ? "#####" : "=====");
      print_blocks(number, line);
    }
    while (!text_.empty()) print_line("-");
  }

private:
  void copy_plain_lines_before(unsigned number) {
    while (next_line_ < number && (!text_.empty() || made_up_lines_ < max_made_up_lines)) print_line("-");
    next_line_ = number;
  }

  void print_line(std::string_view count) {
    const std::string_view line = text_.substr(0, text_.find('\n'));
    made_up_lines_ += text_.empty();
    fnotice(out_, "%9s:%5u:%s\n", count, next_line_++, text_.empty() ? "/*EOF*/" : line);
    // Also drops the newline, which the last line may lack; the minimum keeps the cut inside the
    // text.
    text_.remove_prefix(std::min(line.size() + 1, text_.size()));
  }

  void print_function(const function_info &function) const {
    const std::span<const block_info> blocks = function.blocks;
    // Without an entry or an exit, the function was never seen to be called or to return.
    const execution_count calls =
        blocks.size() > function_info::entry_block ? blocks[function_info::entry_block].count : 0;
    // A fake arc into the exit stands for leaving without a return, so its count is taken off: an
    // exit count of 10 with a fake arc of 3 gives 7 returns.
    execution_count returns = 0;
    if (function.has_entry_and_exit()) {
      const block_info &exit = blocks[function_info::exit_block];
      returns = exit.count;
      for (const arc_info *arc : exit.pred)
        if (arc->fake) returns -= arc->count;
    }

    const auto executed = std::ranges::count_if(
        blocks, [&](const block_info &block) { return block.count != 0 && !function.is_entry_or_exit(block); });
    // Leaves out the blocks up to the exit, in step with the entry and exit that `executed` skips.
    // The minimum keeps the unsigned difference from wrapping when a function has fewer blocks.
    const size_t own_blocks = blocks.size() - std::min(blocks.size(), function_info::exit_block + 1);
    fnotice(out_, "function %s called %s returned %s blocks executed %s\n", function.name, decimal(calls),
            format_yenth(returns, calls, 0), format_yenth(executed, own_blocks, 0));
  }

  void print_blocks(unsigned number, const line_info &line) const {
    // Both numbers run on through the blocks of one line and start again at 0 on the next.
    int block_number = 0, branch_number = 0;
    for (const block_info *block : line.blocks) {
      if (settings_.flag_all_blocks && !block->is_call_return) {
        // Passed as an argument and not as a format, so the five percent signs are printed as they
        // stand.
        const std::string_view never = block->exceptional ? "%%%%%" : "$$$$$";
        fnotice(out_, "%9s:%5u-block %2d\n",
                !line.exists        ? "-"
                : block->count != 0 ? decimal(block->count)
                                    : std::string(never),
                number, block_number++);
      }
      // An arc that gets no line adds 0, which leaves the printed branch numbers without gaps.
      if (settings_.flag_branches)
        for (const arc_info *arc : block->succ) branch_number += output_branch_count(branch_number, *arc);
    }
  }

  /// False for an arc that gets no line.
  bool output_branch_count(int number, const arc_info &arc) const {
    const bool call = arc.is_call_non_return, unconditional = !call && arc.is_unconditional;
    if (unconditional && (!settings_.flag_unconditional || arc.dst->is_call_return)) return false;

    fnotice(out_, "%s %2d ", call ? "call  " : unconditional ? "unconditional" : "branch", number);
    // A call's arc counts the times it did not come back, so the rest returned: 10 executions and
    // an arc count of 2 give "returned 80%".
    const execution_count reached = arc.src->count, part = call ? reached - arc.count : arc.count;
    const std::string figure = format_yenth(part, reached, settings_.flag_counts ? -1 : 0);
    if (reached == 0)
      fnotice(out_, "never executed\n");
    else if (call)
      fnotice(out_, "returned %s\n", figure);
    else
      fnotice(out_, "taken %s%s\n", figure,
              unconditional      ? ""
              : arc.fall_through ? " (fallthrough)"
              : arc.is_throw     ? " (throw)"
                                 : "");
    return true;
  }

  output_stream &out_;
  /// What has not been copied yet.
  std::string_view text_;
  const coverage_settings &settings_;
  unsigned next_line_ = 1, made_up_lines_ = 0;
};

} // namespace

std::string format_yenth(int64_t top, int64_t bottom, int places) {
  if (places < 0) return format("%ld", top);
  // The percentage is kept as an integer in units of the last decimal, so two places make 10,000
  // the whole. For 1 of 3 that gives 3333, which is printed as 33.33%.
  unsigned limit = 100;
  for (int place = 0; place < places; ++place) limit *= 10;
  const float ratio = bottom != 0 ? static_cast<float>(top) / static_cast<float>(bottom) : 0;
  const float scaled = std::clamp(ratio, 0.0f, 1.0f) * static_cast<float>(limit);
  // The report's rounding: the integer part of the scaled ratio plus a half, in single precision.
  auto percent = static_cast<unsigned>(std::trunc(scaled + 0.5f));
  // These two corrections keep the ends exact. With no decimals, 1 of 1,000 rounds to 0 but shows
  // 1%, and 999 of 1,000 rounds to 100 but shows 99%.
  if (percent == 0 && top != 0) percent = 1;
  if (percent == limit && top != bottom) percent = limit - 1;

  // The precision pads with zeros, so that a digit is left before the point: 5 with two places
  // becomes "005" and then "0.05".
  std::string digits = format("%.*u", places + 1, percent);
  if (places > 0) digits.insert(digits.size() - places, ".");
  return digits + '%';
}

void print_line_summary(int executed, int lines) {
  if (lines != 0)
    fnotice(standard_output(), "Lines executed:%s of %d\n", format_yenth(executed, lines, 2), lines);
  else
    fnotice(standard_output(), "No executable lines\n");
}

void function_summary(const coverage_info &coverage, std::string_view title, std::string_view name,
                      const coverage_settings &settings) {
  output_stream &out = standard_output();
  const auto print_share = [&](std::string_view what, int part, int whole) {
    fnotice(out, "%s:%s of %d\n", what, format_yenth(part, whole, 2), whole);
  };
  fnotice(out, "%s '%s'\n", title, name);
  print_line_summary(coverage.lines_executed, coverage.lines);
  if (!settings.flag_branches) return;

  if (coverage.branches != 0) {
    print_share("Branches executed", coverage.branches_executed, coverage.branches);
    print_share("Taken at least once", coverage.branches_taken, coverage.branches);
  } else {
    fnotice(out, "No branches\n");
  }
  if (coverage.calls != 0)
    print_share("Calls executed", coverage.calls_executed, coverage.calls);
  else
    fnotice(out, "No calls\n");
}

std::string make_yenth_file_name(const std::optional<std::string> &input, std::string_view source,
                                 const coverage_settings &settings) {
  // The prefix keeps apart the reports that several inputs make on one header: input "a.c" and
  // source "b.h" give "a.c##b.h.yenth". A source that is itself the input needs none.
  const bool with_input = settings.flag_long_names && input && *input != source;
  return (with_input ? mangle_name(*input, settings.flag_preserve_paths) + "##" : "") +
         mangle_name(source, settings.flag_preserve_paths) + ".yenth";
}

void output_lines(output_stream &out, const source_info &source, std::span<const std::string> facts,
                  const coverage_settings &settings) {
  const auto print_header = [&](std::string_view fact) { fnotice(out, "%9s:%5d:%s\n", "-", 0, fact); };
  print_header("Source:" + source.shown_name);
  for (const std::string &fact : facts) print_header(fact);

  const auto text = open_source(source.name);
  if (!text)
    fnotice(standard_error(), "Cannot open source file %s\n", source.name);
  else if (source.file_time == 0)
    print_header("Source is newer than graph");
  annotator(out, text ? text->text() : "", settings).annotate(source);
}

} // namespace pelk
