#include "orx/elf/string_table.h"

#include "libquarn/byte_writer.h"
#include "orx/core/error.h"

#include <algorithm>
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
    return std::lexicographical_compare(b.bytes.rbegin(), b.bytes.rend(), a.bytes.rbegin(), a.bytes.rend());
  }
};

} // namespace

uint32_t elf_strtab_hash::add(std::string_view text, bool copy) {
  if (text.empty()) return 0;
  orx_assert(!is_finalized());
  if (copy && !indices_.contains(text)) text = copies_.copy(text);
  const auto [found, is_new] = indices_.try_emplace(text, entries_.size());
  if (is_new) entries_.push_back({.text = text});
  ++entries_[found->second].references;
  return found->second;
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
  for (; entries_.size() > std::max(count, 1U); entries_.pop_back()) indices_.erase(entries_.back().text);
}

/// For each string that is kept, the index of the one whose bytes hold it, which may be its own; 0 for the others.
std::vector<uint32_t> elf_strtab_hash::find_holders() const {
  std::vector<reversed_string> kept;
  kept.reserve(entries_.size());
  for (uint32_t index = 1; index < entries_.size(); ++index)
    if (entries_[index].references > 0) kept.emplace_back(entries_[index].text, index);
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
  contents_.clear();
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
