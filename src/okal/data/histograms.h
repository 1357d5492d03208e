// Where the clock found the program counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace okal {

/// The bins are measured in units of this many bytes of code.
inline constexpr unsigned histogram_unit = 2;

/// From `low` up to, but without, `high`.
struct address_range {
  bool empty() const { return high <= low; }
  bool operator==(const address_range &) const = default;

  uint64_t low = 0;
  uint64_t high = 0;
};

struct histogram {
  address_range range;
  std::vector<uint64_t> sample;
};

/// Histograms that do not overlap, in the order in which they were first read.
class histogram_set {
public:
  /// With all counters zero.
  histogram &add(address_range range, size_t num_bins);
  /// The one for exactly `range`, or null.
  histogram *find(address_range range);

  /// The part of `range` that lies in the lowest histogram that it overlaps; an empty range when there is none.
  address_range hist_clip_symbol_address(address_range range) const;
  bool hist_check_address(uint64_t address) const { return !hist_clip_symbol_address({address, address + 1}).empty(); }

  bool empty() const { return histograms_.empty(); }
  const histogram &front() const { return histograms_.front(); }
  auto begin() const { return histograms_.begin(); }
  auto end() const { return histograms_.end(); }

private:
  std::deque<histogram> histograms_;
  std::map<uint64_t, histogram *> by_end_;
};

} // namespace okal
