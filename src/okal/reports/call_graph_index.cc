/*
 * Prints the index that leads from function names to their labels in the call graph, in three
 * columns read from top to bottom. cg_print_index collects and orders the entries, then prints row
 * by row through one of two helpers. The traditional helper uses fixed widths; the other is told
 * how much of the row is taken and returns the new amount, so its calls must run from left to
 * right.
 */
#include "okal/analysis/call_graph.h"
#include "okal/reports/reports.h"

#include <algorithm>

namespace okal {
namespace {

constexpr size_t column_count = 3;
/// A label ends this far into its column.
constexpr size_t label_width = 5;

std::string cycle_name(const Sym &header) { return format("<cycle %d>", header.cg.cyc.num); }

void print_traditional_entry(const Sym &entry) {
  standard_output().print("%6.6s %-19.19s", symbol_names::index_label(entry),
                          entry.is_cycle_header() ? cycle_name(entry) : std::string(entry.name));
}

/// `filled` is how much of the row is taken, not counting the blanks around labels; the result is the same afterwards.
size_t print_entry(const report &out, const Sym &entry, size_t filled, size_t column_start) {
  output_stream &text = standard_output();
  const std::string label = symbol_names::index_label(entry);
  // With 20 taken, a column start of 26 and a four-character label, the label ends at max(24, 31)
  // = 31 after 7 blanks. If a long name has already taken 30, it ends at 34 with no padding, so
  // entries shift right rather than overlap.
  const size_t label_end = std::max(filled + label.size(), column_start + label_width);
  text.put(' ', label_end - filled - label.size());
  text.print(" %s ", label);

  const size_t name_width = out.names.print_name_only(entry);
  std::string suffix;
  if (entry.is_cycle_header())
    suffix = cycle_name(entry);
  else if (!out.options.line_granularity && entry.is_static && entry.file)
    suffix = format(" (%s)", out.names.file_name(*entry.file));
  text.write(suffix);
  return label_end + name_width + suffix.size();
}

} // namespace

void cg_print_index(report &out, const call_graph &graph) {
  std::vector<const Sym *> entries;
  for (const Sym &symbol : out.data.symtab) {
    if (!out.options.ignore_zeros || symbol.ncalls != 0 || symbol.hist.time != 0) entries.push_back(&symbol);
  }
  std::ranges::stable_sort(entries, {}, &Sym::name);
  // Added after the sort, so that cycles follow all the functions.
  for (const Sym &header : graph.cycle_header) entries.push_back(&header);

  standard_output().write("\f\nIndex by function name\n\n");
  // Rounds up: 8 entries make 3 rows, where row 0 holds entries 0, 3 and 6 and row 2 holds only 2
  // and 5. With no entries there are no rows, so the inner loop never steps by zero.
  const size_t rows = (entries.size() + column_count - 1) / column_count;
  const size_t column_width = static_cast<size_t>(out.options.output_width - 1) / column_count;
  for (size_t row = 0; row < rows; ++row) {
    size_t filled = 0;
    for (size_t i = row; i < entries.size(); i += rows) {
      if (out.options.bsd_style_output)
        print_traditional_entry(*entries[i]);
      else
        filled = print_entry(out, *entries[i], filled, i / rows * column_width);
    }
    standard_output().put('\n');
  }
}

} // namespace okal
