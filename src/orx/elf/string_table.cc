#include "orx/elf/string_table.h"

#include "libquarn/byte_writer.h"
#include "libquarn/hash_functions.h"
#include "libquarn/prefetch.h"
#include "orx/core/error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace {

/// A string as it sorts when read from its end. Most comparisons are decided by the last bytes, kept as one number.
struct reversed_string {
  uint64_t ending;
  byte_view bytes;
  uint32_t index;

  reversed_string(std::string_view text, uint32_t its_index) : bytes(as_byte_view(text)), index(its_index) {
    const size_t count = std::min(bytes.size(), sizeof ending);
    ending = load_unsigned(bytes.last(count), byte_order::little) << 8 * (sizeof ending - count);
  }

  friend bool operator>(const reversed_string &a, const reversed_string &b) {
    if (a.ending != b.ending) return a.ending > b.ending;
    // The last bytes are the same; the ones before them are compared the same way, a word at a time.
    size_t left_a = a.bytes.size() - std::min(a.bytes.size(), sizeof ending);
    size_t left_b = b.bytes.size() - std::min(b.bytes.size(), sizeof ending);
    for (; left_a >= sizeof ending && left_b >= sizeof ending; left_a -= sizeof ending, left_b -= sizeof ending) {
      const uint64_t word_a = word_ending_at(a.bytes.data() + left_a), word_b = word_ending_at(b.bytes.data() + left_b);
      if (word_a != word_b) return word_a > word_b;
    }
    const byte_view before_a = a.bytes.first(left_a), before_b = b.bytes.first(left_b);
    return std::lexicographical_compare(before_b.rbegin(), before_b.rend(), before_a.rbegin(), before_a.rend());
  }

private:
  /// The eight bytes before `end`, as a number in which the last of them is the highest.
  static uint64_t word_ending_at(const uint8_t *end) {
    uint64_t word;
    std::memcpy(&word, end - sizeof word, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
  }
};

} // namespace

uint32_t elf_strtab_hash::add(std::string_view text, bool copy) {
  if (text.empty()) return 0;
  orx_assert(!is_finalized());
  if (entries_.size() * 2 >= slots_.size()) grow(slots_.size() * 2);
  const auto hash = static_cast<uint32_t>(hash_name(text));
  slot &found = slot_of(text, hash);
  if (found.index == 0) {
    found = {hash, static_cast<uint32_t>(entries_.size())};
    entries_.push_back({.text = copy ? copies_.copy(text) : text});
  }
  ++entries_[found.index].references;
  return found.index;
}

elf_strtab_hash::slot &elf_strtab_hash::slot_of(std::string_view text, uint32_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  while (slots_[at].index != 0 && (slots_[at].hash != hash || entries_[slots_[at].index].text != text))
    at = (at + 1) & mask;
  return slots_[at];
}

void elf_strtab_hash::reserve(size_t count) {
  entries_.reserve(entries_.size() + count);
  if ((entries_.size() + count) * 2 >= slots_.size()) grow(std::bit_ceil((entries_.size() + count) * 2 + 1));
}

/// To a power of two.
void elf_strtab_hash::grow(size_t least_size) {
  constexpr size_t least_slots = 64;
  std::vector<slot> old(std::max(least_slots, least_size));
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const slot &entry : old) {
    if (entry.index == 0) continue;
    size_t at = entry.hash & mask;
    while (slots_[at].index != 0) at = (at + 1) & mask;
    slots_[at] = entry;
  }
}

/// Takes the slot of a string out, and moves up those behind it that could not have their own.
void elf_strtab_hash::forget(const entry &string) {
  const size_t mask = slots_.size() - 1;
  size_t hole = &slot_of(string.text, static_cast<uint32_t>(hash_name(string.text))) - slots_.data();
  for (size_t at = (hole + 1) & mask; slots_[at].index != 0; at = (at + 1) & mask) {
    // A slot may fill the hole unless its own place lies after the hole, up to where it is.
    const size_t home = slots_[at].hash & mask;
    if (((at - home) & mask) < ((at - hole) & mask)) continue;
    slots_[hole] = slots_[at];
    hole = at;
  }
  slots_[hole] = {};
}

bool elf_strtab_hash::is_counted(uint32_t index) const {
  if (index == 0 || index == no_index) return false;
  orx_assert(!is_finalized() && index < entries_.size());
  return index < entries_.size();
}

void elf_strtab_hash::addref(uint32_t index) {
  if (is_counted(index)) ++entries_[index].references;
}

void elf_strtab_hash::delref(uint32_t index) {
  if (!is_counted(index)) return;
  uint32_t &references = entries_[index].references;
  orx_assert(references > 0);
  if (references > 0) --references;
}

void elf_strtab_hash::clear_all_refs() {
  for (entry &string : entries_) string.references = 0;
}

void elf_strtab_hash::restore_size(uint32_t count) {
  orx_assert(!is_finalized() && count <= entries_.size());
  for (; entries_.size() > std::max(count, 1U); entries_.pop_back()) forget(entries_.back());
}

/// For each string that is kept, the index of the one whose bytes hold it, which may be its own; 0 for the others.
std::vector<uint32_t> elf_strtab_hash::find_holders() const {
  std::vector<reversed_string> kept;
  kept.reserve(entries_.size());
  // The strings lie wherever their owners keep them, and only their ends are read here.
  constexpr size_t strings_ahead = 16;
  for (uint32_t index = 1; index < entries_.size(); ++index) {
    if (index + strings_ahead < entries_.size()) {
      const std::string_view ahead = entries_[index + strings_ahead].text;
      prefetch(ahead.data() + ahead.size() - std::min(ahead.size(), sizeof(uint64_t)));
    }
    if (entries_[index].references > 0) kept.emplace_back(entries_[index].text, index);
  }
  // In this order a string is directly followed by its tails.
  std::sort(kept.begin(), kept.end(), std::greater<>());

  std::vector<uint32_t> holders(entries_.size());
  uint32_t holder = 0;
  for (const reversed_string &string : kept) {
    if (!entries_[holder].text.ends_with(as_text(string.bytes))) holder = string.index;
    holders[string.index] = holder;
  }
  return holders;
}

void elf_strtab_hash::finalize() {
  const std::vector<uint32_t> holders = find_holders();
  size_t size = 0;
  for (uint32_t index = 0; index < entries_.size(); ++index)
    if (holders[index] == index) size += entries_[index].text.size() + 1;
  contents_.clear();
  contents_.reserve(size);
  byte_writer out(contents_);
  for (uint32_t index = 0; index < entries_.size(); ++index) {
    if (holders[index] != index) continue;
    entries_[index].offset = out.offset();
    out.c_string(entries_[index].text);
  }
  for (uint32_t index = 1; index < entries_.size(); ++index) {
    if (holders[index] == 0) continue;
    const entry &holder = entries_[holders[index]];
    entries_[index].offset = holder.offset + holder.text.size() - entries_[index].text.size();
  }
}

uint32_t elf_strtab_hash::offset(uint32_t index) const {
  if (index == 0) return 0;
  const bool is_laid_out = is_finalized() && index < entries_.size() && entries_[index].references > 0;
  orx_assert(is_laid_out);
  return is_laid_out ? entries_[index].offset : 0;
}
