/*
 * Maintains the bucket chains: entries are linked at the head of a chain, relinked when replaced
 * or renamed, and moved to a larger prime number of buckets as the table fills. Entries never
 * change address here; only their links do. Finding a bucket relies on the stored hash, so it must
 * match the chain an entry is in.
 */
#include "orx/core/hash_table.h"

#include <algorithm>

#include "orx/core/error.h"

namespace {

constexpr unsigned growth_primes[] = {31,       61,        127,       251,       509,        1021,       2039,
                                      4093,     8191,      16381,     32749,     65521,      131071,     262139,
                                      524287,   1048573,   2097143,   4194301,   8388593,    16777213,   33554393,
                                      67108859, 134217689, 268435399, 536870909, 1073741789, 2147483647, 4294967291};

constexpr unsigned initial_primes[] = {31, 61, 127, 251, 509, 1021, 2039, 4091, 8191, 16381, 32749, 65537};

} // namespace

// `upper_bound` needs the ascending order of the primes and gives a strictly larger one: 31 leads
// to 61, and 4051 to 4093.
std::optional<unsigned> orx_hash_next_size(unsigned size) {
  const auto *prime = std::ranges::upper_bound(growth_primes, size);
  if (prime == std::end(growth_primes)) return std::nullopt;
  return *prime;
}

// The search stops before the last prime, which thus serves any larger request: 100 gives 127, and
// 1000000 gives 65537.
unsigned orx_hash_initial_size(uint64_t request) {
  return *std::lower_bound(std::begin(initial_primes), std::end(initial_primes) - 1, request);
}

void orx_hash_buckets::prepare_lookups(std::span<const uint64_t> hashes) const {
  std::vector<const orx_hash_entry *> firsts;
  firsts.reserve(hashes.size());
  for (const uint64_t hash : hashes) firsts.push_back(buckets_[hash % buckets_.size()]);
  for (const orx_hash_entry *first : firsts) prefetch(first, entry_prefetch_size);
  for (size_t i = 0; i < hashes.size(); ++i)
    if (firsts[i] && firsts[i]->hash != hashes[i]) prefetch(firsts[i]->next, entry_prefetch_size);
}

void orx_hash_buckets::insert(orx_hash_entry &entry) {
  push(entry);
  ++count_;
  // With 31 buckets the limit is 23, so the 24th entry triggers growth; during a traversal this
  // waits for a later insertion.
  if (!frozen_ && count_ > buckets_.size() * 3 / 4) grow();
}

void orx_hash_buckets::replace(const orx_hash_entry &old_entry, orx_hash_entry &new_entry) {
  new_entry = old_entry;
  link_to(old_entry) = &new_entry;
}

void orx_hash_buckets::rename(orx_hash_entry &entry, std::string_view string) {
  // Unlinking comes before the hash changes, since `link_to` uses the old hash to find the chain.
  link_to(entry) = entry.next;
  entry.string = string;
  entry.hash = orx_hash_hash(string);
  push(entry);
}

void orx_hash_buckets::push(orx_hash_entry &entry) {
  entry.next = std::exchange(buckets_[entry.hash % buckets_.size()], &entry);
}

// Returns the pointer that leads to `entry`, whether bucket head or a predecessor's `next`, so
// callers need no special case for the first entry.
orx_hash_entry *&orx_hash_buckets::link_to(const orx_hash_entry &entry) {
  for (orx_hash_entry **link = &buckets_[entry.hash % buckets_.size()]; *link; link = &(*link)->next)
    if (*link == &entry) return *link;
  orx_abort();
}

void orx_hash_buckets::grow() {
  const auto new_size = orx_hash_next_size(size());
  // At the largest prime the table keeps its size and the chains just get longer.
  if (!new_size) return;
  std::vector<orx_hash_entry *> grown(*new_size);
  for (size_t bucket = 0; bucket < buckets_.size(); ++bucket) {
    prefetch_ahead(buckets_, bucket);
    // Neighbours of equal hash move as one run, so that entries of one name keep their order.
    for (orx_hash_entry *first = buckets_[bucket]; first;) {
      orx_hash_entry *last = first;
      while (last->next && last->next->hash == first->hash) last = last->next;
      orx_hash_entry *rest = last->next;
      // Linking the run as a whole keeps A1 before A2; pushing them singly would reverse them.
      last->next = std::exchange(grown[first->hash % grown.size()], first);
      first = rest;
    }
  }
  buckets_ = std::move(grown);
}
