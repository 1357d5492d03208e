// The byte cache: stores each distinct byte string once and hands out the shared copy, so that equal strings (file
// names, partial symbols, macro definitions) take room once and can be compared by address. Copies live until the
// cache goes.
#pragma once

#include "libquarn/objalloc.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vesk {

class ui_file;

/// The byte hash: for each byte, the 64-bit value is multiplied by 16777619 and the byte exclusive-or'ed into it.
/// Inline, so that the hash of an object of a known size is unrolled where it is taken.
inline unsigned long hash_continue(std::span<const std::byte> bytes, unsigned long previous) {
  uint64_t h = previous;
  for (const std::byte b : bytes) h = (h * 16777619) ^ uint64_t(b);
  return h;
}
inline unsigned long hash(std::span<const std::byte> bytes) { return hash_continue(bytes, 0); }

class bcache {
public:
  using hash_function_type = std::function<unsigned long(const void *address, size_t length)>;
  /// True when the two strings of `length` bytes are equal.
  using compare_function_type = std::function<bool(const void *a, const void *b, size_t length)>;

  /// Empty functions select `hash` and plain byte equality.
  explicit bcache(hash_function_type hash_function = {}, compare_function_type compare_function = {});
  bcache(const bcache &) = delete;
  bcache &operator=(const bcache &) = delete;

  /// The shared copy of the `length` bytes at `address`, stored first when absent; `*added` (when given) tells which.
  const void *insert(const void *address, size_t length, bool *added = nullptr);
  /// The same for a caller that has taken the bytes' hash with the cache's own hash function and compares them with
  /// `equal`, which agrees with the cache's own equality: a cache of one kind of object is searched without a call
  /// through the functions that it was made with, for each insertion and each entry compared.
  template <class Equal>
  const void *insert_hashed(const void *address, size_t length, unsigned long full_hash, const Equal &equal,
                            bool *added = nullptr) {
    if (added) *added = false;
    if (unique_count_ >= 5 * buckets_.size()) expand_hash_table();
    ++total_count_;
    total_size_ += long(length);
    const uint16_t half_hash = uint16_t(full_hash >> 16);
    bucket &chain = buckets_[full_hash % buckets_.size()];
    if (const uint64_t bits = bucket::bit(half_hash); (chain.half_hashes & bits) == bits)
      for (bstring *s = chain.chain; s; s = s->next) {
        if (s->half_hash() != half_hash) continue;
        if (s->length == length && equal(s->bytes(), address, length)) return s->bytes();
        ++half_hash_miss_count_;
      }
    return store(address, length, full_hash, chain, added);
  }
  template <class T>
    requires std::is_trivially_copyable_v<T>
  const T *insert(const T &object, bool *added = nullptr) {
    return static_cast<const T *>(insert(&object, sizeof object, added));
  }
  std::string_view insert(std::string_view text, bool *added = nullptr) {
    return {static_cast<const char *>(insert(text.data(), text.size(), added)), text.size()};
  }

  /// The bytes of the arena in use; 0 when nothing was ever offered.
  size_t memory_used() const { return memory_used_; }

  /// The statistics of the maintenance commands, with the name of what is cached in the first line.
  void print_statistics(ui_file &out, std::string_view type_name) const;

  /// The counters, as the statistics show them.
  unsigned num_buckets() const { return unsigned(buckets_.size()); }
  unsigned long unique_count() const { return unique_count_; }
  long total_count() const { return total_count_; }
  unsigned long expand_count() const { return expand_count_; }
  unsigned long expand_hash_count() const { return expand_hash_count_; }

private:
  struct bstring {
    bstring *next;
    /// The whole length: an object of any size is found again.
    size_t length;
    /// The object's hash, kept so that growing the table hashes nothing again.
    unsigned long full_hash;
    uint16_t half_hash() const { return uint16_t(full_hash >> 16); }
    const std::byte *bytes() const { return reinterpret_cast<const std::byte *>(this + 1); }
  };

  /// A chain, and for each of its entries' half hashes the bits that two six-bit parts of it choose: a chain whose
  /// bits lack either of the half hash sought holds no entry that the walk would stop at, and is not walked, since its
  /// entries lie all over the arena and each one read is a miss of the processor's caches.
  struct bucket {
    bstring *chain = nullptr;
    uint64_t half_hashes = 0;
    void add(bstring *s) {
      s->next = chain;
      chain = s;
      half_hashes |= bit(s->half_hash());
    }
    static uint64_t bit(uint16_t half_hash) {
      return uint64_t{1} << (half_hash & 63) | uint64_t{1} << (half_hash >> 6 & 63);
    }
  };

  void expand_hash_table();
  /// Files a copy of bytes that `chain` lacks.
  const void *store(const void *address, size_t length, unsigned long full_hash, bucket &chain, bool *added);

  objalloc cache_;
  std::vector<bucket> buckets_;
  unsigned long unique_count_ = 0;
  long total_count_ = 0;
  long unique_size_ = 0, total_size_ = 0;
  long structure_size_ = 0;
  unsigned long expand_count_ = 0, expand_hash_count_ = 0;
  unsigned long half_hash_miss_count_ = 0;
  size_t memory_used_ = 0;
  hash_function_type hash_function_;
  compare_function_type compare_function_;
};

} // namespace vesk
