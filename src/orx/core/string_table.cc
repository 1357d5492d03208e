/*
 * Appends strings to one block of bytes and finds earlier shared ones through an open-addressed
 * hash table. A slot holds only a hash and an offset, so the text is compared in the block itself.
 * Strings added without `share` never enter the hash table, and later shared ones do not find
 * them.
 */
#include "orx/core/string_table.h"

#include <algorithm>

#include "libquarn/byte_writer.h"
#include "libquarn/hash_functions.h"
#include "orx/core/file_io.h"

orx_size_type orx_strtab_hash::add(std::string_view string, bool share) {
  if (!share) return append(string);
  // Growing first guarantees a free slot, without which the search below might not end. With 64
  // slots, 32 shared strings make the next call double them.
  if (shared_count_ * 2 >= shared_.size()) grow();
  // A hash of 0 becomes 1, since 0 would make the slot look free.
  const uint32_t hash = std::max(static_cast<uint32_t>(hash_name(string)), uint32_t{1});
  for (size_t at = hash;; ++at) {
    shared_string &slot = shared_[at & (shared_.size() - 1)];
    if (slot.hash == hash && string_at(bytes_, slot.index) == string) return slot.index;
    if (slot.hash != 0) continue;
    const orx_size_type index = append(string);
    slot = {hash, static_cast<uint32_t>(index)};
    ++shared_count_;
    return index;
  }
}

void orx_strtab_hash::grow() {
  constexpr size_t least_size = 64;
  std::vector<shared_string> old(std::max(least_size, 2 * shared_.size()));
  old.swap(shared_);
  // Masking works as a remainder because the size starts at 64 and only doubles, so it stays a
  // power of two.
  const size_t mask = shared_.size() - 1;
  for (const shared_string &entry : old) {
    if (entry.hash == 0) continue;
    size_t at = entry.hash & mask;
    while (shared_[at].hash != 0) at = (at + 1) & mask;
    shared_[at] = entry;
  }
}

orx_size_type orx_strtab_hash::append(std::string_view string) {
  byte_writer out(bytes_);
  if (xcoff_) out.unsigned_of(2, string.size() + 1);
  // Taken after the length, so the offset leads to the text: "abc" is preceded by the bytes 0 and
  // 4.
  const orx_size_type index = out.offset();
  out.c_string(string);
  return index;
}

bool orx_strtab_hash::emit(orx &file) const { return orx_bwrite(file, bytes()); }
