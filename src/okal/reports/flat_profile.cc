/*
 * Prints the flat profile, one line per selected symbol with the costliest first. The symbols are
 * filtered and sorted, a unit for the time per call is chosen, and the header and the lines are
 * printed with that same unit. Lines must be printed in sorted order, since the cumulative column
 * is a running sum over the lines shown.
 */
#include "okal/reports/explanations.h"
#include "okal/reports/reports.h"

#include <algorithm>
#include <tuple>

namespace okal {
namespace {

struct unit {
  char prefix;
  double scale;
};

constexpr unit milli{'m', 1e3};
// From the largest unit to the smallest, an order that unit_for_calls relies on to take the first
// that fits. `scale` is the factor that turns seconds into the unit.
constexpr unit SItab[] = {{'T', 1e-12}, {'G', 1e-9}, {'M', 1e-6}, {'K', 1e-3}, {' ', 1},   milli,
                          {'u', 1e6},   {'n', 1e9},  {'p', 1e12}, {'f', 1e15}, {'a', 1e18}};

double total_ticks(const Sym &symbol) { return symbol.hist.time + symbol.cg.child_time; }

/// The largest unit in which the slowest call takes at least 1.
unit unit_for_calls(const profile &data) {
  double slowest = 0;
  for (const Sym &symbol : data.symtab) {
    if (symbol.ncalls != 0) slowest = std::max(slowest, total_ticks(symbol) / static_cast<double>(symbol.ncalls));
  }
  if (slowest == 0) return SItab[0];
  // A slowest call of 0.02 seconds gives 0.02 in whole units and 20 in milli, so milli is taken.
  // The search stops short of the last entry, so a call too short for the others gets that one and
  // the iterator can be dereferenced.
  return *std::find_if(std::begin(SItab), std::end(SItab) - 1,
                       [&](const unit &each) { return each.scale * data.seconds(slowest) >= 1; });
}

void print_header(const profile &data, bool traditional, unit per_call) {
  output_stream &text = standard_output();
  if (traditional) {
    text.print("\ngranularity: each sample hit covers %ld byte(s)", data.bytes_per_bin());
    if (data.total_time > 0)
      text.print(" for %.2f%% of %.2f %s\n\n", 100 / data.total_time, data.seconds(data.total_time),
                 data.hist_dimension);
  } else {
    text.print("\nEach sample counts as %g %s.\n", data.seconds(1), data.hist_dimension);
  }
  // In the traditional layout this completes the granularity line, which was left open above.
  if (data.total_time <= 0) text.write(" no time accumulated\n\n");

  const std::string unit_text = format("%c%c/call", per_call.prefix, data.hist_dimension_abbrev);
  text.print("%5.5s %10.10s %8.8s %8.8s %8.8s %8.8s  %-8.8s\n", "%  ", "cumulative", "self  ", "", "self  ", "total ",
             "");
  text.print("%5.5s %9.9s  %8.8s %8.8s %8.8s %8.8s  %-8.8s\n", "time", data.hist_dimension, data.hist_dimension,
             "calls", unit_text, unit_text, "name");
}

void print_line(const report &out, const Sym &symbol, double accum_time, unit per_call) {
  output_stream &text = standard_output();
  const profile &data = out.data;
  const bool traditional = out.options.bsd_style_output;
  const double percentage = data.total_time > 0 ? 100 * symbol.hist.time / data.total_time : 0;
  if (traditional)
    text.print("%5.1f %10.2f %8.2f", percentage, data.seconds(accum_time), data.seconds(symbol.hist.time));
  else
    text.print("%6.2f %9.2f %8.2f", percentage, data.seconds(accum_time), data.seconds(symbol.hist.time));

  // Must be called just for symbols with calls, as it divides by their number. Half a second over
  // 10 calls prints as 50.00 in milli.
  const auto each_call = [&](double ticks) {
    return data.seconds(per_call.scale * ticks) / static_cast<double>(symbol.ncalls);
  };
  if (symbol.ncalls != 0)
    text.print(" %8lu %8.2f %8.2f  ", symbol.ncalls, each_call(symbol.hist.time), each_call(total_ticks(symbol)));
  else
    text.print(" %8s %8s %8s  ", "", "", "");

  if (traditional)
    out.names.print_name(symbol);
  else
    out.names.print_name_only(symbol);
  text.put('\n');
}

} // namespace

void hist_print(report &out) {
  const settings &options = out.options;
  output_stream &text = standard_output();
  out.start_page();
  if (!options.bsd_style_output)
    text.write("Flat profile:\n");
  else if (options.print_descriptions)
    text.print("\n\n\nflat profile:\n%s", flat_blurb);

  std::vector<const Sym *> shown;
  for (const Sym &symbol : out.data.symtab) {
    const bool is_idle = symbol.ncalls == 0 && symbol.hist.time == 0;
    if (!(options.ignore_zeros && is_idle) && out.data.selected.selects(INCL_FLAT, symbol)) shown.push_back(&symbol);
  }
  // Time and calls are compared with the sides swapped and names are not, so larger figures come
  // first and names rise among equals.
  std::ranges::stable_sort(shown, [](const Sym *a, const Sym *b) {
    return std::tie(b->hist.time, b->ncalls, a->name) < std::tie(a->hist.time, a->ncalls, b->name);
  });

  const unit per_call = options.bsd_style_output ? milli : unit_for_calls(out.data);
  print_header(out.data, options.bsd_style_output, per_call);
  double accum_time = 0;
  for (const Sym *symbol : shown) {
    accum_time += symbol->hist.time;
    print_line(out, *symbol, accum_time, per_call);
  }
  if (options.print_descriptions && !options.bsd_style_output) text.write(flat_blurb);
}

} // namespace okal
