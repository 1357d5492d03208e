#include "orx/elf/string_table.h"

#include "libquarn/byte_writer.h"
#include "orx/core/error.h"

#include <algorithm>

namespace {

bool sorts_later_from_the_end(std::string_view a, std::string_view b) {
  const byte_view first = as_byte_view(a), second = as_byte_view(b);
  return std::lexicographical_compare(second.rbegin(), second.rend(), first.rbegin(), first.rend());
}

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
  std::vector<uint32_t> kept;
  for (uint32_t index = 1; index < entries_.size(); ++index)
    if (entries_[index].references > 0) kept.push_back(index);
  // In this order a string is directly followed by its tails.
  std::ranges::sort(kept, sorts_later_from_the_end, [&](uint32_t index) { return entries_[index].text; });

  std::vector<uint32_t> holders(entries_.size());
  uint32_t holder = 0;
  for (const uint32_t index : kept) {
    if (!entries_[holder].text.ends_with(entries_[index].text)) holder = index;
    holders[index] = holder;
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
