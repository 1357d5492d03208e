#include "orx/link/elf/dynamic_hash.h"

#include <algorithm>
#include <bit>

#include "formats/elf/hash.h"
#include "libquarn/byte_writer.h"
#include "orx/link/elf/hash_table.h"

namespace {

/// `.hash` starts with the number of buckets and the number of chain words.
constexpr size_t sysv_header_words = 2;

/// The words of the Bloom filter have 32 bits.
constexpr unsigned bloom_word_log2 = 5, bloom_word_bits = 1U << bloom_word_log2;

constexpr size_t bucket_primes[] = {1, 3, 17, 37, 67, 97, 131, 197, 263, 521, 1031, 2053, 4099, 8209, 16411, 32771};

/// Long chains cost their square, and each further page that the table takes makes it all dearer.
uint64_t cost_of(std::span<const uint32_t> hashes, size_t buckets, size_t dynsymcount) {
  constexpr size_t entries_per_page = 4096 / elf_hash_entry_size;
  std::vector<uint32_t> lengths(buckets);
  for (const uint32_t hash : hashes) ++lengths[hash % buckets];
  uint64_t cost = (sysv_header_words + dynsymcount) * elf_hash_entry_size;
  for (const uint64_t length : lengths) cost += length * length;
  const uint64_t pages = buckets / entries_per_page + 1;
  return cost * pages * pages;
}

size_t search_bucket_count(std::span<const uint32_t> hashes, size_t dynsymcount, bool gnu_hash) {
  constexpr unsigned patience = 100;
  // A multiple of the filter's word size would tie the bucket to the filter bit.
  const auto is_unfit = [&](size_t buckets) { return gnu_hash && buckets % bloom_word_bits == 0; };
  const size_t limit = 2 * hashes.size();
  size_t best = limit + (is_unfit(limit) ? 1 : 0);
  uint64_t best_cost = UINT64_MAX;
  unsigned failures = 0;
  for (size_t buckets = std::max<size_t>(hashes.size() / 4, gnu_hash ? 2 : 1); buckets < limit && failures < patience;
       ++buckets) {
    if (is_unfit(buckets)) continue;
    const uint64_t cost = cost_of(hashes, buckets, dynsymcount);
    failures = cost < best_cost ? 0 : failures + 1;
    if (cost < best_cost) best = buckets;
    best_cost = std::min(cost, best_cost);
  }
  return best;
}

/// Only definitions are looked up.
bool orx_elf_hash_symbol(const elf_link_hash_entry &entry) {
  return !entry.forced_local && !entry.is_undefined() && !(entry.is_defined() && !entry.section->output_section);
}

/// The filter has between about 5 and 10 bits for each symbol.
unsigned bloom_bits_log2(size_t symbols) {
  const unsigned width = std::bit_width(symbols);
  if (width < 3) return bloom_word_log2;
  return width + ((symbols >> (width - 2) & 1) != 0 ? 3 : 2);
}

struct gnu_hash_table {
  uint32_t symindx = 1; ///< The first symbol of `.dynsym` that the table holds.
  uint32_t shift2 = 0;
  std::vector<uint32_t> bloom{0};
  std::vector<uint32_t> buckets{0};
  std::vector<uint32_t> chains;

  byte_vector encode(byte_order order) const {
    byte_vector bytes;
    byte_writer out(bytes, order);
    for (const size_t word : {buckets.size(), size_t{symindx}, bloom.size(), size_t{shift2}}) out.u32(word);
    for (const std::vector<uint32_t> *words : {&bloom, &buckets, &chains})
      for (const uint32_t word : *words) out.u32(word);
    return bytes;
  }
};

struct hashed_symbol {
  elf_link_hash_entry *entry;
  uint32_t hash;
};

/// The symbols that stay out of the table close up in front of those that go in.
void renumber_unhashed(elf_link_hash_table &table, const std::vector<hashed_symbol> &hashed) {
  int32_t first = INT32_MAX;
  for (const hashed_symbol &symbol : hashed) first = std::min(first, symbol.entry->dynindx);
  int32_t next = first;
  table.traverse([&](elf_link_hash_entry &entry) {
    if (entry.dynindx >= first && !orx_elf_hash_symbol(entry)) entry.dynindx = next++;
  });
}

gnu_hash_table fill_gnu_hash(orx_link_info &info, std::vector<hashed_symbol> &symbols) {
  const size_t dynsymcount = elf_hash_table(info).dynsymcount;
  std::vector<uint32_t> hashes;
  for (const hashed_symbol &symbol : symbols) hashes.push_back(symbol.hash);
  gnu_hash_table table{.symindx = static_cast<uint32_t>(dynsymcount - symbols.size()),
                       .shift2 = bloom_bits_log2(symbols.size())};
  table.bloom.resize(size_t{1} << (table.shift2 - bloom_word_log2));
  table.buckets.resize(compute_bucket_count(hashes, dynsymcount, info.optimize, true));

  const auto bucket_of = [&](const hashed_symbol &symbol) { return symbol.hash % table.buckets.size(); };
  std::ranges::stable_sort(symbols, {}, bucket_of);
  for (size_t i = 0; i < symbols.size(); ++i) {
    const auto [entry, hash] = symbols[i];
    entry->dynindx = static_cast<int32_t>(table.symindx + i);
    table.bloom[(hash >> bloom_word_log2) % table.bloom.size()] |=
        1U << hash % bloom_word_bits | 1U << (hash >> table.shift2) % bloom_word_bits;
    const size_t bucket = bucket_of(symbols[i]);
    if (table.buckets[bucket] == 0) table.buckets[bucket] = entry->dynindx;
    const bool ends_chain = i + 1 == symbols.size() || bucket_of(symbols[i + 1]) != bucket;
    table.chains.push_back((hash & ~1U) | (ends_chain ? 1 : 0));
  }
  return table;
}

} // namespace

size_t compute_bucket_count(std::span<const uint32_t> hashes, size_t dynsymcount, bool optimize, bool gnu_hash) {
  if (optimize) return hashes.empty() ? 1 : search_bucket_count(hashes, dynsymcount, gnu_hash);
  const size_t prime = std::ranges::upper_bound(bucket_primes, std::max<size_t>(hashes.size(), 1))[-1];
  return std::max<size_t>(prime, gnu_hash ? 2 : 1);
}

void elf_size_sysv_hash(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  std::vector<uint32_t> hashes;
  table.traverse([&](elf_link_hash_entry &entry) {
    if (entry.is_dynamic()) hashes.push_back(entry.elf_hash_value = orx_elf_hash(entry.base_name()));
  });
  table.bucketcount = compute_bucket_count(hashes, table.dynsymcount, info.optimize, false);

  asection &section = *table.dynamic_section(".hash");
  section.size = (sysv_header_words + table.bucketcount + table.dynsymcount) * elf_hash_entry_size;
  section.contents = info.output_orx->memory.make_array<uint8_t>(section.size);
  elf_field_writer(section.contents, info.output_orx->order()).u32(table.bucketcount).u32(table.dynsymcount);
}

void elf_build_gnu_hash(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  std::vector<hashed_symbol> symbols;
  table.traverse([&](elf_link_hash_entry &entry) {
    if (entry.is_dynamic() && orx_elf_hash_symbol(entry))
      symbols.push_back({&entry, orx_elf_gnu_hash(entry.base_name())});
  });
  renumber_unhashed(table, symbols);

  const byte_vector bytes =
      (symbols.empty() ? gnu_hash_table() : fill_gnu_hash(info, symbols)).encode(info.output_orx->order());
  asection &section = *table.dynamic_section(".gnu.hash");
  section.contents = info.output_orx->memory.copy_array(byte_view(bytes));
  section.size = bytes.size();
}
