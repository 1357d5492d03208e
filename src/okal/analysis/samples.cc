#include "okal/analysis/samples.h"

#include <algorithm>

namespace okal {
namespace {

/// `bin` is in histogram units.
void share_bin(const tracer &trace, profile &data, address_range bin, uint64_t count) {
  trace(trace_samples, "[assign_samples] bin_low_pc=0x%lx, bin_high_pc=0x%lx, bin_count=%u\n", bin.low * histogram_unit,
        bin.high * histogram_unit, count);
  data.total_time += static_cast<double>(count);

  Sym_Table &symtab = data.symtab;
  auto symbol = std::partition_point(
      symtab.begin(), symtab.end(), [&](const Sym &each) { return symtab.limit_of(each) / histogram_unit <= bin.low; });
  for (; symbol != symtab.end() && symbol->addr / histogram_unit < bin.high; ++symbol) {
    const uint64_t limit = symtab.limit_of(*symbol);
    const uint64_t overlap =
        std::min(bin.high, limit / histogram_unit) - std::max(bin.low, symbol->addr / histogram_unit);
    if (overlap == 0) continue;

    const double credit = static_cast<double>(overlap) * static_cast<double>(count) / data.hist_scale;
    trace(trace_samples, "[assign_samples] [0x%lx,0x%lx) %s gets %f ticks %ld overlap\n", symbol->addr, limit,
          symbol->name, credit, overlap);
    if (data.selected.selects(INCL_FLAT, *symbol))
      symbol->hist.time += credit;
    else
      data.total_time -= credit;
  }
}

} // namespace

void hist_assign_samples(const settings &options, profile &data) {
  for (const histogram &each : data.histograms) {
    const auto start_of = [&](size_t bin) {
      return each.range.low / histogram_unit + static_cast<uint64_t>(data.hist_scale * static_cast<double>(bin));
    };
    for (size_t bin = 0; bin < each.sample.size(); ++bin) {
      if (each.sample[bin] != 0) share_bin(options.trace, data, {start_of(bin), start_of(bin + 1)}, each.sample[bin]);
    }
    options.trace(trace_samples, "[assign_samples] total_time %f\n", data.total_time);
  }
}

} // namespace okal
