// The sum of all the data files of a run. Calls and block counts are kept with the symbols.
#pragma once

#include "okal/data/arcs.h"
#include "okal/data/histograms.h"

namespace okal {

using input_kinds = flag_set<struct input_kind_tag>;
inline constexpr input_kinds input_histogram{1};
inline constexpr input_kinds input_call_graph{2};
inline constexpr input_kinds input_block_counts{4};

struct profile {
  profile(const settings &options, Sym_Table &symbols, const selections &chosen)
      : symtab(symbols), selected(chosen), arcs(symbols, chosen, options.trace) {}

  /// Ticks in the histograms' dimension. There is no rate without a histogram, but there are no ticks either.
  double seconds(double ticks) const { return hz == 0 ? ticks : ticks / hz; }
  uint64_t bytes_per_bin() const { return static_cast<uint64_t>(hist_scale) * histogram_unit; }

  Sym_Table &symtab;
  const selections &selected;
  input_kinds gmon_input;
  arc_table arcs;

  histogram_set histograms;
  uint32_t hz = 0;       ///< Ticks a second; 0 until it is known.
  double hist_scale = 0; ///< Histogram units a bin.
  std::string hist_dimension = "seconds";
  char hist_dimension_abbrev = 's';
  double total_time = 0; ///< The ticks, less those of the symbols that the flat profile leaves out.
};

} // namespace okal
