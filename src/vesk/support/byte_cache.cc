/*
 * Keeps byte strings in an arena and finds them through a hash table of chained entries. An insert
 * hashes the bytes and passes them on with the hash; storing a new string puts its bytes right
 * behind an entry header and links the entry into a chain. Growth links the same entries into a
 * larger table without moving them in memory, so pointers to stored bytes stay valid. The counters
 * kept along the way feed the printed statistics.
 */
#include "vesk/support/byte_cache.h"

#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include "libquarn/format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vesk {
namespace {

/// The bucket counts used in turn; after the last, each growth doubles.
constexpr std::array<unsigned long, 22> bucket_sizes = {
    1021,    2053,    4099,    8191,     16381,    32771,    65537,     131071,    262144,    524287,     1048573,
    2097143, 4194301, 8388617, 16777213, 33554467, 67108859, 134217757, 268435459, 536870923, 1073741827, 2147483659};

/// "%3d%%" of the part of the whole, truncated; "(not applicable)" for a whole of 0. Both are taken as 32 bits.
void print_percentage(ui_file &out, long part, long whole) {
  const auto p = int32_t(part), w = int32_t(whole);
  if (w == 0)
    fputs_filtered("(not applicable)\n", out);
  else
    fprintf_filtered(out, "%3d%%\n", int(p * 100.0 / w));
}

} // namespace

// Each function left out gets a default on its own, so a caller may replace the comparison alone.
// The comparison receives a single length for both sides, so it only makes sense for strings of
// equal length.
bcache::bcache(hash_function_type hash_function, compare_function_type compare_function)
    : hash_function_(hash_function ? std::move(hash_function)
                                   : hash_function_type([](const void *address, size_t length) {
                                       return hash({static_cast<const std::byte *>(address), length});
                                     })),
      compare_function_(compare_function ? std::move(compare_function)
                                         : [](const void *a, const void *b, size_t length) {
                                             // The length is tested first because `memcmp` may not
                                             // be given a null pointer, even for 0 bytes.
                                             return length == 0 || std::memcmp(a, b, length) == 0;
                                           }) {}

void bcache::expand_hash_table() {
  ++expand_count_;
  // Counts every entry that is moved, though growth uses the hash stored in the entry and does not
  // call the hash function.
  expand_hash_count_ += unique_count_;
  // Takes the first listed size above the present one: an empty table gets 1021 buckets, 1021
  // become 2053. Past the last entry, 2147483659 doubles to 4294967318.
  const auto bigger = std::ranges::find_if(bucket_sizes, [&](unsigned long size) { return size > buckets_.size(); });
  const size_t new_size = bigger != bucket_sizes.end() ? *bigger : 2 * buckets_.size();
  std::vector<bucket> new_buckets(new_size);
  // The table is counted as the chains' heads alone.
  structure_size_ += long((new_size - buckets_.size()) * sizeof(bstring *));
  // The entries lie all over the arena, and each link of a chain is known only once the entry before it is read: the
  // chains of a group of buckets are read side by side, a link of each in turn, so that the reads of a group wait on
  // the memory together rather than one after the other. The entries are then moved in the order of a walk of one
  // chain after the other, which gives each new chain the order that walk gives it.
  constexpr size_t lanes = 8;
  // Declared outside the loop so that `clear` keeps the memory of each list for the next group.
  std::array<std::vector<bstring *>, lanes> walked;
  for (size_t group = 0; group < buckets_.size(); group += lanes) {
    // The last group may be short: 1021 buckets make 127 groups of 8 and one of 5.
    const size_t count = std::min(lanes, buckets_.size() - group);
    std::array<bstring *, lanes> next{};
    for (size_t lane = 0; lane < count; ++lane) {
      walked[lane].clear();
      next[lane] = buckets_[group + lane].chain;
      // Asks early for the first entry of the chain that this lane reads in the next group.
      // Prefetching a null chain does no harm.
      if (group + lanes + lane < buckets_.size()) __builtin_prefetch(buckets_[group + lanes + lane].chain);
    }
    // Ends after a pass in which no lane had an entry left, so a group of empty chains costs one
    // pass.
    for (bool more = true; more;) {
      more = false;
      for (size_t lane = 0; lane < count; ++lane)
        if (bstring *s = next[lane]) {
          walked[lane].push_back(s);
          next[lane] = s->next;
          more = true;
        }
    }
    // Linking starts only when the whole group has been walked, since it changes the `next`
    // pointers that the walk follows. An entry with hash 5000 goes from bucket 916 of 1021 to
    // bucket 894 of 2053.
    for (size_t lane = 0; lane < count; ++lane)
      for (bstring *s : walked[lane]) new_buckets[s->full_hash % new_size].add(s);
  }
  // Frees the old heads only; the entries belong to the arena. References to old buckets end here,
  // so a chain must be picked after any growth.
  buckets_ = std::move(new_buckets);
}

const void *bcache::insert(const void *address, size_t length, bool *added) {
  return insert_hashed(address, length, hash_function_(address, length), compare_function_, added);
}

// Adds without looking for an equal string, so the caller must already know that there is none.
// `chain` must be the bucket that `full_hash` selects in the present table.
const void *bcache::store(const void *address, size_t length, unsigned long full_hash, bucket &chain, bool *added) {
  const size_t size = sizeof(bstring) + length;
  auto *stored = static_cast<bstring *>(cache_.allocate(size));
  // Rounds up to the arena's alignment, which must be a power of two for the mask to work: with an
  // alignment of 16, 45 bytes count as 48. `structure_size_` below takes the size without
  // rounding.
  memory_used_ += (size + objalloc::alignment - 1) & ~(objalloc::alignment - 1);
  *stored = {.next = nullptr, .length = length, .full_hash = full_hash};
  // With a length of 0 the address may be null, which `memcpy` does not allow.
  if (length != 0) std::memcpy(stored + 1, address, length);
  chain.add(stored);
  ++unique_count_;
  unique_size_ += long(length);
  structure_size_ += long(size);
  if (added) *added = true;
  return stored->bytes();
}

void bcache::print_statistics(ui_file &out, std::string_view type_name) const {
  std::vector<size_t> chain_lengths, entry_sizes;
  size_t occupied = 0;
  for (size_t b = 0; b < buckets_.size(); ++b) {
    size_t length = 0;
    for (const bstring *s = buckets_[b].chain; s; s = s->next) {
      // Stops the walk if the chains hold more entries than were counted, which also ends a chain
      // that loops.
      vesk_assert(entry_sizes.size() < unique_count_);
      entry_sizes.push_back(s->length);
      ++length;
    }
    chain_lengths.push_back(length);
    if (length != 0) ++occupied;
  }
  std::ranges::sort(chain_lengths);
  std::ranges::sort(entry_sizes);
  // With an even count this takes the upper of the two middle values: 1, 3, 5, 9 gives 5. An empty
  // list gives 0.
  const auto median = [](const std::vector<size_t> &sorted) { return sorted.empty() ? 0 : sorted[sorted.size() / 2]; };
  const auto maximum = [](const std::vector<size_t> &sorted) { return sorted.empty() ? 0 : sorted.back(); };

  fprintf_filtered(out, "  Cached '%s' statistics:\n", type_name);
  fprintf_filtered(out, "    Total object count:  %ld\n", total_count_);
  fprintf_filtered(out, "    Unique object count: %lu\n", unique_count_);
  fputs_filtered("    Percentage of duplicates, by count: ", out);
  // Ten inserts that left four entries give 60%.
  print_percentage(out, total_count_ - long(unique_count_), total_count_);
  fputs_filtered("\n", out);
  fprintf_filtered(out, "    Total object size:   %ld\n", total_size_);
  fprintf_filtered(out, "    Unique object size:  %ld\n", unique_size_);
  fputs_filtered("    Percentage of duplicates, by size:  ", out);
  print_percentage(out, total_size_ - unique_size_, total_size_);
  fputs_filtered("\n", out);
  fprintf_filtered(out, "    Max entry size:     %d\n", maximum(entry_sizes));
  fputs_filtered("    Average entry size: ", out);
  if (unique_count_ > 0)
    fprintf_filtered(out, "%ld\n", unique_size_ / long(unique_count_));
  else
    fputs_filtered("(not applicable)\n", out);
  fprintf_filtered(out, "    Median entry size:  %d\n", median(entry_sizes));
  fputs_filtered("\n", out);
  fprintf_filtered(out, "    Total memory used by bcache, including overhead: %ld\n", structure_size_);
  fputs_filtered("    Percentage memory overhead: ", out);
  // Measured against the unique bytes, so it can pass 100%: 300 bytes of structure for 100 unique
  // bytes give 200%.
  print_percentage(out, structure_size_ - unique_size_, unique_size_);
  fputs_filtered("    Net memory savings:         ", out);
  // Negative when the cache costs more than it saves: 100 bytes inserted and 140 used give -40%.
  print_percentage(out, total_size_ - structure_size_, total_size_);
  fputs_filtered("\n", out);
  fprintf_filtered(out, "    Hash table size:           %3d\n", buckets_.size());
  fprintf_filtered(out, "    Hash table expands:        %lu\n", expand_count_);
  // One for each counted insert, plus one for each entry moved by each growth.
  fprintf_filtered(out, "    Hash table hashes:         %lu\n", total_count_ + expand_hash_count_);
  fprintf_filtered(out, "    Half hash misses:          %lu\n", half_hash_miss_count_);
  fputs_filtered("    Hash table population:     ", out);
  print_percentage(out, long(occupied), long(buckets_.size()));
  fprintf_filtered(out, "    Median hash chain length:  %3d\n", median(chain_lengths));
  fputs_filtered("    Average hash chain length: ", out);
  // Empty buckets count as well, and the division truncates: 3000 entries in 2053 buckets give 1.
  if (!buckets_.empty())
    fprintf_filtered(out, "%3lu\n", unique_count_ / buckets_.size());
  else
    fputs_filtered("(not applicable)\n", out);
  fprintf_filtered(out, "    Maximum hash chain length: %3d\n", maximum(chain_lengths));
  fputs_filtered("\n", out);
}

} // namespace vesk
