// The chained, string-keyed hash table under the link hash tables.
//
// The order of a traversal shows in linked output (symbol order, GOT and PLT slots, common addresses), so the hash
// function, the bucket counts, the growth rule and the insertion at the head of a chain must stay exactly as they are.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "libquarn/objalloc.h"
#include "libquarn/prefetch.h"

inline constexpr unsigned orx_default_hash_table_size = 4051;

constexpr uint64_t orx_hash_hash(std::string_view string) {
  uint64_t hash = 0;
  const auto mix = [&hash](uint32_t value) {
    hash += static_cast<uint32_t>(value + (value << 17));
    hash ^= hash >> 2;
  };
  for (const char c : string) mix(static_cast<unsigned char>(c));
  mix(static_cast<uint32_t>(string.size()));
  return hash;
}

/// The bucket count that a table of `size` buckets grows to; nothing when it cannot grow.
std::optional<unsigned> orx_hash_next_size(unsigned size);

/// The initial bucket count to use when the user asks for `request` buckets.
unsigned orx_hash_initial_size(uint64_t request);

/// The part that every entry begins with.
struct orx_hash_entry {
  orx_hash_entry *next = nullptr; ///< The next entry of the bucket.
  std::string_view string;        ///< The key.
  uint64_t hash = 0;
};

/// The buckets of a table: all that does not depend on the type of its entries.
class orx_hash_buckets {
public:
  explicit orx_hash_buckets(unsigned size) : buckets_(size) {}

  orx_hash_entry *find(std::string_view string, uint64_t hash) const {
    for (orx_hash_entry *entry = buckets_[hash % buckets_.size()]; entry; entry = entry->next)
      if (entry->hash == hash && entry->string == string) return entry;
    return nullptr;
  }

  /// Starts to load what looking these up will touch.
  void prepare_lookups(std::span<const uint64_t> hashes) const;

  void insert(orx_hash_entry &entry);
  void replace(const orx_hash_entry &old_entry, orx_hash_entry &new_entry);
  void rename(orx_hash_entry &entry, std::string_view string);

  void remove(const orx_hash_entry &entry) {
    link_to(entry) = entry.next;
    --count_;
  }

  /// Whether the next insertion makes the table grow.
  bool is_full() const { return !frozen_ && count_ >= buckets_.size() * 3 / 4; }

  /// Calls `visit` bucket by bucket until it returns false. Growth waits meanwhile, so `visit` may insert.
  template <class Visit> bool traverse(Visit &&visit) {
    const bool was_frozen = std::exchange(frozen_, true);
    bool going = true;
    for (size_t i = 0; going && i < buckets_.size(); ++i) {
      prefetch_ahead(buckets_, i);
      for (orx_hash_entry *entry = buckets_[i]; going && entry; entry = entry->next) going = visit(*entry);
    }
    frozen_ = was_frozen;
    return going;
  }

  unsigned size() const { return static_cast<unsigned>(buckets_.size()); }
  unsigned count() const { return count_; }

private:
  /// As much of an entry as the largest kinds use.
  static constexpr size_t entry_prefetch_size = 3 * cache_line_size;

  /// For a walk that has reached `bucket`: asks for the first entry of a later one, and the second of a nearer one.
  static void prefetch_ahead(const std::vector<orx_hash_entry *> &buckets, size_t bucket) {
    constexpr size_t distance = 16;
    if (bucket + 2 * distance >= buckets.size()) return;
    prefetch(buckets[bucket + 2 * distance], entry_prefetch_size);
    if (const orx_hash_entry *const first = buckets[bucket + distance]) prefetch(first->next, entry_prefetch_size);
  }

  void push(orx_hash_entry &entry);
  orx_hash_entry *&link_to(const orx_hash_entry &entry);
  void grow();

  std::vector<orx_hash_entry *> buckets_;
  unsigned count_ = 0;
  bool frozen_ = false;
};

/// A table of `Entry` records, which live in the table's arena and keep their addresses. Keys are not copied unless
/// that is asked for.
template <std::derived_from<orx_hash_entry> Entry> class orx_hash_table {
public:
  explicit orx_hash_table(unsigned bucket_count = orx_default_hash_table_size) : buckets_(bucket_count) {}

  Entry *find(std::string_view string) const { return find(string, orx_hash_hash(string)); }
  Entry *find(std::string_view string, uint64_t hash) const {
    return static_cast<Entry *>(buckets_.find(string, hash));
  }

  /// The entry for `string`. A missing one is made when `create` is set, with its own key when `copy` is set.
  Entry *lookup(std::string_view string, bool create, bool copy) {
    const uint64_t hash = orx_hash_hash(string);
    Entry *entry = find(string, hash);
    if (entry || !create) return entry;
    return &insert(copy ? memory_.copy(string) : string, hash);
  }

  /// Makes and links an entry, which may be of a derived type, without looking for an equal key.
  template <std::derived_from<Entry> Made = Entry, class... Args>
  Made &insert(std::string_view string, uint64_t hash, Args &&...args) {
    Made &entry = *memory_.make<Made>(std::forward<Args>(args)...);
    orx_hash_entry &root = entry;
    root.string = string;
    root.hash = hash;
    buckets_.insert(root);
    return entry;
  }

  /// Gives `new_entry` the key and the place of `old_entry`, which leaves the table.
  void replace(const Entry &old_entry, Entry &new_entry) { buckets_.replace(old_entry, new_entry); }
  void rename(Entry &entry, std::string_view string) { buckets_.rename(entry, string); }

  /// Calls `visit(Entry &)` for every entry. When it returns a bool, false stops the walk and is the result.
  template <class Visit> bool traverse(Visit &&visit) {
    return buckets_.traverse([&visit](orx_hash_entry &entry) {
      if constexpr (std::is_void_v<std::invoke_result_t<Visit &, Entry &>>) {
        visit(static_cast<Entry &>(entry));
        return true;
      } else {
        return visit(static_cast<Entry &>(entry));
      }
    });
  }

  unsigned size() const { return buckets_.size(); }   ///< The number of buckets.
  unsigned count() const { return buckets_.count(); } ///< The number of entries.
  objalloc &memory() { return memory_; }              ///< The arena that dies with the table.

private:
  objalloc memory_;
  orx_hash_buckets buckets_;
};
