/*
 * Keeps histograms in order of arrival and indexes them by their end address, so that one map
 * lookup finds the candidate. The index points into the deque, whose emplace_back leaves existing
 * elements where they are; a vector would break those pointers.
 */
#include "okal/data/histograms.h"

#include <algorithm>

namespace okal {

histogram &histogram_set::add(address_range range, size_t num_bins) {
  histogram &added = histograms_.emplace_back(histogram{range, std::vector<uint64_t>(num_bins)});
  by_end_[range.high] = &added;
  return added;
}

histogram *histogram_set::find(address_range range) {
  const auto found = by_end_.find(range.high);
  return found != by_end_.end() && found->second->range == range ? found->second : nullptr;
}

address_range histogram_set::hist_clip_symbol_address(address_range range) const {
  // Ends are exclusive, so upper_bound passes over a histogram that ends exactly at range.low.
  // With histograms 100 to 200 and 300 to 400, the range 150 to 350 gives 150 to 200.
  if (const auto next = by_end_.upper_bound(range.low); next != by_end_.end()) {
    const address_range &other = next->second->range;
    const address_range common{std::max(range.low, other.low), std::min(range.high, other.high)};
    if (!common.empty()) return common;
  }
  return {range.low, range.low};
}

} // namespace okal
