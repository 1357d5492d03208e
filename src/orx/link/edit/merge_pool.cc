#include "orx/link/edit/merge_pool.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string>

namespace {

/// No order depends on the hash, so it is the fast one.
uint64_t hash_of(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

/// The order of strings read from their ends, in which a string comes just before those that end with it.
bool precedes_backwards(std::string_view a, std::string_view b) {
  const auto [in_a, in_b] = std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend());
  if (in_b == b.rend()) return false;
  return in_a == a.rend() || static_cast<uint8_t>(*in_a) < static_cast<uint8_t>(*in_b);
}

bool can_be_tail(const merge_entity &tail, const merge_entity &whole) {
  return whole.alignment >= tail.alignment && whole.string.ends_with(tail.string) &&
         (whole.string.size() - tail.string.size()) % tail.alignment == 0;
}

} // namespace

merge_input &merge_pool::add(asection &section, byte_view contents) {
  inputs_.push_back({*this, section, contents});
  return inputs_.back();
}

void merge_pool::merge() {
  for (merge_input &input : inputs_) {
    if (input.section.flags.any(SEC_EXCLUDE))
      input.section.sec_info_type = SEC_INFO_TYPE_NONE;
    else if (strings_)
      record_strings(input);
    else
      record_constants(input);
  }
  std::erase(list_, nullptr);
  if (list_.empty()) return;
  if (strings_) share_tails();
  lay_out();

  if (!strings_) return;
  const std::string empty(entsize_, '\0');
  padding_ = entities_.find(empty, hash_of(empty));
  if (!padding_) padding_ = *std::ranges::find(list_, nullptr, &merge_entity::tail_of);
}

void merge_pool::record(merge_input &input, orx_vma offset, std::string_view bytes, uint64_t alignment) {
  const uint64_t hash = hash_of(bytes);
  merge_entity *entity = entities_.find(bytes, hash);
  if (!entity) entity = &entities_.insert(bytes, hash);
  if (entity->alignment < alignment) {
    if (entity->home) list_[entity->position] = nullptr;
    entity->alignment = alignment;
    entity->home = &input;
    entity->position = list_.size();
    list_.push_back(entity);
  }
  input.occurrences.push_back({offset, entity});
}

void merge_pool::record_constants(merge_input &input) {
  const std::string_view bytes = as_text(input.contents);
  for (size_t offset = 0; offset < bytes.size(); offset += entsize_)
    record(input, offset, bytes.substr(offset, entsize_), 1);
}

void merge_pool::record_strings(merge_input &input) {
  const std::string_view text = as_text(input.contents);
  bool has_empty_string = false;
  for (size_t offset = 0; offset < text.size();) {
    // Code may rely on whatever alignment a string happens to have, up to that of its section.
    const std::string_view string = string_at_start(text.substr(offset));
    record(input, offset, string, uint64_t{1} << std::countr_zero(offset | alignment_));

    // Further zeros are padding, but an aligned one may also be meant as an empty string.
    for (offset += string.size(); offset < text.size() && is_terminator(text, offset); offset += entsize_)
      if (offset % alignment_ == 0 && !std::exchange(has_empty_string, true))
        record(input, offset, text.substr(offset, entsize_), alignment_);
  }
}

bool merge_pool::is_terminator(std::string_view text, size_t offset) const {
  return text.substr(offset, entsize_).find_first_not_of('\0') == std::string_view::npos;
}

/// The first string of `text` with its terminator, which is supplied when the text ends without one.
std::string_view merge_pool::string_at_start(std::string_view text) {
  size_t length = entsize_ == 1 ? text.find('\0') : 0;
  while (length < text.size() && !is_terminator(text, length)) length += entsize_;
  if (length < text.size()) return text.substr(0, length + entsize_);
  return entities_.memory().copy(std::string_view(std::string(text).append(entsize_, '\0')));
}

void merge_pool::share_tails() {
  // Among strings of one alignment, only those whose lengths differ by a multiple of it can share their ends.
  const uint64_t first = list_.front()->alignment;
  const bool is_uniform = std::ranges::all_of(list_, [&](const merge_entity *e) { return e->alignment == first; });
  const uint64_t remainder_mask = is_uniform && first > entsize_ ? first - 1 : 0;

  struct candidate {
    uint64_t remainder;
    std::string_view characters;
    merge_entity *entity;
  };
  std::vector<candidate> sorted;
  sorted.reserve(list_.size());
  for (merge_entity *entity : list_) {
    const size_t length = entity->string.size() - entsize_;
    sorted.push_back({length & remainder_mask, entity->string.substr(0, length), entity});
  }
  std::ranges::sort(sorted, [](const candidate &a, const candidate &b) {
    return a.remainder != b.remainder ? a.remainder < b.remainder : precedes_backwards(a.characters, b.characters);
  });

  merge_entity *whole = sorted.back().entity;
  for (size_t i = sorted.size() - 1; i-- > 0;) {
    merge_entity &entity = *sorted[i].entity;
    if (can_be_tail(entity, *whole))
      entity.tail_of = whole;
    else
      whole = &entity;
  }
}

void merge_pool::lay_out() {
  for (merge_input &input : inputs_)
    if (input.section.sec_info_type == SEC_INFO_TYPE_MERGE) input.section.size = 0;

  for (merge_entity *entity : list_) {
    if (entity->tail_of) continue;
    orx_size_type &size = entity->home->section.size;
    entity->index = align_up(size, entity->alignment);
    size = entity->index + entity->string.size();
    entity->home->stored.push_back(entity);
  }
  asection &last = list_.back()->home->section;
  last.size = align_up(last.size, alignment_);

  for (merge_entity *entity : list_)
    if (const merge_entity *const whole = entity->tail_of) {
      entity->home = whole->home;
      entity->index = whole->index + whole->string.size() - entity->string.size();
    }

  for (merge_input &input : inputs_)
    if (input.stored.empty()) input.section.flags.set(SEC_EXCLUDE | SEC_KEEP);
}

merged_place merge_pool::locate(const merge_input &input, orx_vma offset) const {
  const auto [start, entity] =
      *std::prev(std::ranges::upper_bound(input.occurrences, offset, {}, &merge_input::occurrence::offset));
  if (offset - start < entity->string.size()) return {&entity->home->section, entity->index + offset - start};
  return {&padding_->home->section, padding_->index + padding_->string.size() - entsize_ + offset % entsize_};
}
