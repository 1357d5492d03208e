#include "vesk/readers/dwarf/abbreviation_cache.h"

#include "libquarn/hash_functions.h"

#include <algorithm>
#include <cstring>

namespace vesk {

namespace {

/// The bytes hashed to find the tables that may be the same: enough to tell most tables apart. Only a table at least
/// this long is looked for elsewhere, so that the hash covers none of the bytes after it; shorter ones are cheap.
constexpr size_t prefix_size = 64;

uint64_t hash_prefix(byte_view rest) {
  const byte_view prefix = rest.first(std::min(rest.size(), prefix_size));
  return hash_name(std::string_view(reinterpret_cast<const char *>(prefix.data()), prefix.size()));
}

} // namespace

abbreviation_cache::entry *abbreviation_cache::find(byte_view rest, uint64_t prefix_hash) {
  for (auto [at, end] = by_prefix_.equal_range(prefix_hash); at != end; ++at) {
    entry &each = entries_[at->second];
    if (each.start == rest.data()) return &each;
    if (!each.shareable || each.length > rest.size()) continue;
    if (std::memcmp(each.start, rest.data(), each.length) == 0) return &each;
  }
  return nullptr;
}

void abbreviation_cache::keep(entry made) {
  size_t place = entries_.size();
  if (place < most_tables) {
    entries_.push_back(std::move(made));
  } else {
    place = size_t(std::ranges::min_element(entries_, {}, &entry::last_used) - entries_.begin());
    for (auto [at, end] = by_prefix_.equal_range(entries_[place].prefix_hash); at != end; ++at)
      if (at->second == place) {
        by_prefix_.erase(at);
        break;
      }
    entries_[place] = std::move(made);
  }
  by_prefix_.emplace(entries_[place].prefix_hash, place);
}

std::shared_ptr<const dwarf_abbreviation_table> abbreviation_cache::table_at(byte_view section, uint64_t offset,
                                                                             byte_order order) {
  const byte_view rest = offset < section.size() ? section.subspan(offset) : byte_view();
  const uint64_t prefix_hash = hash_prefix(rest);
  ++clock_;
  if (entry *known = find(rest, prefix_hash)) {
    known->last_used = clock_;
    ++found_;
    return known->table;
  }
  dwarf_cursor in(section, order, offset);
  auto table = std::make_shared<const dwarf_abbreviation_table>(in, dwarf_repeated_code::ends_table);
  ++decoded_;
  const uint64_t length = in.offset() - std::min<uint64_t>(offset, in.offset());
  if (!rest.empty() && length <= largest_kept)
    keep({.start = rest.data(),
          .length = length,
          .prefix_hash = prefix_hash,
          .shareable = in.ok() && !in.at_end() && length >= prefix_size,
          .last_used = clock_,
          .table = table});
  return table;
}

} // namespace vesk
