// Maps from section offsets to records, each kept in one array: the reader makes one for each entry of a unit and each
// type it reads, and a node and a heap block for each of them cost more than the work.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk {

/// Keys are section offsets, which fit in 32 bits in every file this reader opens; they are kept in an array of
/// their own beside the records, so that a slot takes 12 bytes where a pair takes 16. A key too wide for that (a
/// decompressed section of more than 4 GiB) goes to a map of its own. Once a unit has been read its table is
/// compacted into the two arrays sorted by offset, without free slots, and searched by halves; a record added after
/// that opens the table out again.
template <class T> class offset_map {
public:
  /// The record of an offset, or null.
  T *find(uint64_t key) const {
    if (key > UINT32_MAX) {
      const auto found = wide_.find(key);
      return found != wide_.end() ? found->second : nullptr;
    }
    if (values_.empty()) return nullptr;
    if (compacted_) {
      const size_t at = place_compacted(uint32_t(key));
      return at != npos ? values_[at] : nullptr;
    }
    for (size_t place = first_place(uint32_t(key));; place = (place + 1) & mask()) {
      if (values_[place] == nullptr) return nullptr;
      if (keys_[place] == key) return values_[place];
    }
  }

  /// Records `value` for an offset that has none; otherwise leaves the one there. Gives the slot's value and whether
  /// `value` went in. `value` is never null.
  std::pair<T *&, bool> try_emplace(uint64_t key, T *value) {
    if (key > UINT32_MAX) {
      auto [at, inserted] = wide_.try_emplace(key, value);
      if (inserted) ++used_;
      return {at->second, inserted};
    }
    if (compacted_) {
      if (const size_t at = place_compacted(uint32_t(key)); at != npos) return {values_[at], false};
      open_out();
    }
    if ((used_ + 1) * 4 > values_.size() * 3) grow(values_.empty() ? 64 : values_.size() * 2);
    for (size_t place = first_place(uint32_t(key));; place = (place + 1) & mask()) {
      if (values_[place] == nullptr) {
        keys_[place] = uint32_t(key);
        values_[place] = value;
        ++used_;
        return {values_[place], true};
      }
      if (keys_[place] == key) return {values_[place], false};
    }
  }

  /// Makes room for `count` records without growing again.
  void reserve(size_t count) {
    if (compacted_) open_out();
    size_t wanted = 64;
    while (wanted * 3 < count * 4) wanted *= 2;
    if (wanted > values_.size()) grow(wanted);
  }

  /// Packs the records into sorted arrays of their exact size, for a table that takes few records from now on.
  void compact() {
    if (compacted_) return;
    const size_t count = used_ - wide_.size();
    std::vector<uint32_t> keys(count), moved_keys(count);
    std::vector<T *> values(count), moved_values(count);
    uint32_t low = UINT32_MAX, high = 0;
    for (size_t at = 0, taken = 0; at < values_.size(); ++at) {
      if (values_[at] == nullptr) continue;
      keys[taken] = keys_[at];
      values[taken++] = values_[at];
      low = std::min(low, keys_[at]);
      high = std::max(high, keys_[at]);
    }
    // Sorted a byte at a time from the lowest, each pass keeping the order of the last: the offsets of one unit lie
    // within a few bytes of each other, so two passes over the records do what a sort by comparison does in many.
    // A count fits in 32 bits: a table of 2^32 records would not fit in memory.
    const uint32_t span = count != 0 ? high - low : 0;
    for (unsigned shift = 0; shift < 32 && (span >> shift) != 0; shift += 8) {
      std::array<uint32_t, 257> starts{};
      for (const uint32_t key : keys) ++starts[((key - low) >> shift & 0xff) + 1];
      for (size_t digit = 1; digit < starts.size(); ++digit) starts[digit] += starts[digit - 1];
      for (size_t at = 0; at < count; ++at) {
        const uint32_t place = starts[(keys[at] - low) >> shift & 0xff]++;
        moved_keys[place] = keys[at];
        moved_values[place] = values[at];
      }
      keys.swap(moved_keys);
      values.swap(moved_values);
    }
    keys_.swap(keys);
    values_.swap(values);
    compacted_ = true;
  }

  /// `compact` from `candidates`, pairs of an offset and a pointer that `record_of` takes to the record it may have
  /// (or null), in increasing order of offsets, as a unit's entries with the types read for them are: when each
  /// record of the table is among them under its own offset, the arrays are filled in their order with no sort and no
  /// scratch arrays. When they are not, the table is compacted as ever.
  template <class Candidates, class Project> void compact_in_order(const Candidates &candidates, Project record_of) {
    if (compacted_) return;
    if (!wide_.empty()) return compact();
    std::vector<uint32_t> keys;
    std::vector<T *> values;
    keys.reserve(used_);
    values.reserve(used_);
    for (const auto &[key, candidate] : candidates) {
      T *record = record_of(candidate);
      if (record == nullptr) continue;
      // Offsets out of order, or a record the table does not hold there, leave the table to the sort.
      if (key > UINT32_MAX || find(key) != record || (!keys.empty() && keys.back() >= key)) return compact();
      keys.push_back(uint32_t(key));
      values.push_back(record);
    }
    if (keys.size() != used_) return compact();
    keys_.swap(keys);
    values_.swap(values);
    compacted_ = true;
  }

  /// Adds the records that `record_of` gives for `candidates` (as for `compact_in_order`) to those the table holds,
  /// keeping a record it holds for an offset, and compacts it. An empty table takes them in their order, with no
  /// search and no sort.
  template <class Candidates, class Project> void add_in_order(const Candidates &candidates, Project record_of) {
    if (!empty() || !take_in_order(candidates, record_of)) {
      for (const auto &[key, candidate] : candidates)
        if (T *record = record_of(candidate)) try_emplace(key, record);
      compact_in_order(candidates, record_of);
    }
  }

  size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  void clear() {
    keys_.clear();
    values_.clear();
    wide_.clear();
    used_ = 0;
    compacted_ = false;
  }

private:
  static constexpr size_t npos = SIZE_MAX;

  /// `add_in_order` for an empty table; false, with the table left as it was, for offsets out of order or too wide.
  template <class Candidates, class Project> bool take_in_order(const Candidates &candidates, Project record_of) {
    size_t count = 0;
    uint64_t last = 0;
    for (const auto &[key, candidate] : candidates) {
      if (record_of(candidate) == nullptr) continue;
      if (key > UINT32_MAX || (count != 0 && key <= last)) return false;
      last = key;
      ++count;
    }
    std::vector<uint32_t> keys;
    std::vector<T *> values;
    keys.reserve(count);
    values.reserve(count);
    for (const auto &[key, candidate] : candidates)
      if (T *record = record_of(candidate)) {
        keys.push_back(uint32_t(key));
        values.push_back(record);
      }
    keys_.swap(keys);
    values_.swap(values);
    used_ = count;
    compacted_ = true;
    return true;
  }

  size_t place_compacted(uint32_t key) const {
    const auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
    return found != keys_.end() && *found == key ? size_t(found - keys_.begin()) : npos;
  }

  // Back to a table of free slots, for a record that comes after the table was compacted.
  void open_out() {
    std::vector<uint32_t> keys;
    std::vector<T *> values;
    keys.swap(keys_);
    values.swap(values_);
    compacted_ = false;
    size_t wanted = 64;
    while (wanted * 3 < (keys.size() + 1) * 4) wanted *= 2;
    keys_.resize(wanted);
    values_.resize(wanted);
    for (size_t at = 0; at < keys.size(); ++at) {
      size_t place = first_place(keys[at]);
      while (values_[place] != nullptr) place = (place + 1) & mask();
      keys_[place] = keys[at];
      values_[place] = values[at];
    }
  }

  size_t mask() const { return values_.size() - 1; }
  size_t first_place(uint32_t key) const {
    // Offsets of neighbouring entries differ in their low bits: a multiplication spreads them over the table.
    return size_t((key * 0x9e3779b97f4a7c15u) >> 32) & mask();
  }

  void grow(size_t count) {
    std::vector<uint32_t> old_keys(count);
    std::vector<T *> old_values(count);
    old_keys.swap(keys_);
    old_values.swap(values_);
    for (size_t at = 0; at < old_values.size(); ++at) {
      if (old_values[at] == nullptr) continue;
      size_t place = first_place(old_keys[at]);
      while (values_[place] != nullptr) place = (place + 1) & mask();
      keys_[place] = old_keys[at];
      values_[place] = old_values[at];
    }
  }

  /// A power of two in number, at most three quarters of them used; a null value marks a free slot.
  std::vector<uint32_t> keys_;
  std::vector<T *> values_;
  std::unordered_map<uint64_t, T *> wide_;
  size_t used_ = 0;
  bool compacted_ = false;
};

/// The same for records made in the order of their offsets, as the entries of a unit are: an array that costs nothing
/// to set up, with an index beside it made at the first search after records were added, since many maps (those of
/// the partial entries of most units) are never searched. While the records lie close together, as a unit's entries
/// do, the index holds the place of the record of each offset from the first, and a search is one look; records
/// further apart are indexed by the place of the first record of each run of 16 offsets, so that a search looks at
/// one or two records. A record that comes out of order is put in its place, and the map is searched by halves from
/// then on.
template <class T> class ordered_offset_map {
public:
  /// Kept in line while the records are in order and their runs counted, as they are for a unit's entries that each
  /// reference is looked up in.
  [[gnu::always_inline]] T *find(uint64_t key) const {
    if (!in_order_ || indexed_ < items_.size()) [[unlikely]]
      return find_slowly(key);
    return by_offset_ ? find_by_offset(key) : find_in_runs(key);
  }

  std::pair<T *&, bool> try_emplace(uint64_t key, T *value) {
    if (items_.empty() || items_.back().first < key) {
      items_.emplace_back(key, value);
      return {items_.back().second, true};
    }
    const auto found = lower_bound(key);
    if (found != items_.end() && found->first == key) return {items_[size_t(found - items_.begin())].second, false};
    in_order_ = false;
    run_starts_.clear();
    places_.clear();
    indexed_ = 0;
    const auto place = items_.emplace(items_.begin() + (found - items_.begin()), key, value);
    return {place->second, true};
  }

  /// `try_emplace` for the reader of a unit's entries, which gives each an offset above the last: that case is kept
  /// in line, as it is met once for every entry; any other goes to `try_emplace`.
  [[gnu::always_inline]] void emplace_next(uint64_t key, T *value) {
    if (!items_.empty() && items_.back().first < key) {
      items_.emplace_back(key, value);
      return;
    }
    try_emplace(key, value);
  }

  void reserve(size_t count) {
    items_.reserve(count);
    run_starts_.reserve(count);
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  /// The offsets with their records, in increasing order of offsets.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  void clear() {
    // The index by offset is kept, all of its slots free, for the records of the next unit to fill: only the slots
    // that were taken are cleared.
    if (by_offset_ && in_order_)
      for (size_t at = 0; at < indexed_; ++at) places_[size_t(items_[at].first - items_.front().first)] = 0;
    else
      places_.clear();
    items_.clear();
    run_starts_.clear();
    indexed_ = 0;
    in_order_ = true;
    by_offset_ = true;
  }

private:
  using item = std::pair<uint64_t, T *>;
  static constexpr uint64_t run_size = 16;
  /// The records are indexed by offset while the offsets from the first to the last are at most this many for each
  /// record, and this many more: four bytes of index for each.
  static constexpr uint64_t offsets_per_record = 16, offsets_beyond = 4096;

  T *find_by_offset(uint64_t key) const {
    if (items_.empty() || key < items_.front().first) return nullptr;
    const uint64_t at = key - items_.front().first;
    if (at >= places_.size()) return nullptr;
    const uint32_t place = places_[size_t(at)];
    return place != 0 ? items_[place - 1].second : nullptr;
  }

  T *find_in_runs(uint64_t key) const {
    if (items_.empty() || key < items_.front().first) return nullptr;
    const uint64_t run = (key - items_.front().first) / run_size;
    if (run >= run_starts_.size()) return nullptr;
    const size_t end = run + 1 < run_starts_.size() ? run_starts_[size_t(run) + 1] : items_.size();
    for (size_t place = run_starts_[size_t(run)]; place < end; ++place)
      if (items_[place].first == key) return items_[place].second;
    return nullptr;
  }

  /// The first search after records were added indexes them; a map whose records came out of order is searched by
  /// halves.
  [[gnu::noinline]] T *find_slowly(uint64_t key) const {
    if (in_order_) index_records();
    if (in_order_) return by_offset_ ? find_by_offset(key) : find_in_runs(key);
    const auto found = lower_bound(key);
    return found != items_.end() && found->first == key ? found->second : nullptr;
  }

  typename std::vector<item>::const_iterator lower_bound(uint64_t key) const {
    return std::lower_bound(items_.begin(), items_.end(), key,
                            [](const item &each, uint64_t wanted) { return each.first < wanted; });
  }

  /// Indexes the records added since the last search, by offset or by runs.
  void index_records() const {
    const uint64_t first = items_.front().first;
    if (by_offset_) {
      const uint64_t offsets = items_.back().first - first + 1;
      if (offsets <= items_.size() * offsets_per_record + offsets_beyond) {
        if (places_.size() < offsets) places_.resize(size_t(offsets));
        for (; indexed_ < items_.size(); ++indexed_)
          places_[size_t(items_[indexed_].first - first)] = uint32_t(indexed_ + 1);
        return;
      }
      // Too far apart now: the runs index them all from the first.
      by_offset_ = false;
      places_.clear();
      indexed_ = 0;
    }
    const uint64_t runs = (items_.back().first - first) / run_size + 1;
    // Offsets far apart would make the runs cost more than the records.
    if (runs > items_.size() * 64 + 1024) {
      in_order_ = false;
      run_starts_.clear();
      indexed_ = 0;
      return;
    }
    size_t run = run_starts_.size();
    run_starts_.resize(size_t(runs));
    uint32_t *starts = run_starts_.data();
    for (; indexed_ < items_.size(); ++indexed_) {
      const uint64_t last = (items_[indexed_].first - first) / run_size;
      for (; run <= last; ++run) starts[run] = uint32_t(indexed_);
    }
  }

  std::vector<item> items_;
  /// While the records came in order and lie too far apart for `places_`: for each run of offsets from the first
  /// record's, the place of its first record, for the first `indexed_` records.
  mutable std::vector<uint32_t> run_starts_;
  /// While `by_offset_`: for each offset from the first record's, one more than the place of its record, or 0; past the
  /// last record every slot is 0.
  mutable std::vector<uint32_t> places_;
  mutable size_t indexed_ = 0;
  mutable bool in_order_ = true, by_offset_ = true;
};

} // namespace vesk
