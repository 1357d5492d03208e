// The mergeable sections that may share their entities: constants of one size, or strings of one character size.
#pragma once

#include <deque>
#include <vector>

#include "libquarn/bytes.h"
#include "orx/core/hash_table.h"
#include "orx/link/edit/merge.h"

struct merge_input;

/// A distinct constant or string. Its key is its bytes, with a string's terminator, where they lie in an input.
struct merge_entity : orx_hash_entry {
  uint64_t alignment = 0;          ///< The strictest of all its occurrences, in bytes.
  size_t position = 0;             ///< Of the first occurrence that is so strict, in the pool's list.
  merge_input *home = nullptr;     ///< The section that stores it.
  merge_entity *tail_of = nullptr; ///< The longer string that it is stored as the end of.
  orx_vma index = 0;               ///< Its offset in `home` after the merge.
};

/// One section of a pool.
struct merge_input {
  struct occurrence {
    orx_vma offset;
    const merge_entity *entity;
  };

  merge_pool &pool;
  asection &section;
  byte_view contents;
  std::vector<occurrence> occurrences;      ///< In the order of their offsets.
  std::vector<const merge_entity *> stored; ///< What it holds after the merge.
};

class merge_pool {
public:
  merge_pool(bool strings, unsigned entsize, uint64_t alignment)
      : strings_(strings), entsize_(entsize), alignment_(alignment) {}

  /// `contents` hold a whole number of characters or constants and live as long as the pool.
  merge_input &add(asection &section, byte_view contents);

  /// Gives each entity its place, in the first section that has it, and each section its new size.
  void merge();

  /// The new place of a byte within the contents of `input`.
  merged_place locate(const merge_input &input, orx_vma offset) const;

private:
  void record(merge_input &input, orx_vma offset, std::string_view bytes, uint64_t alignment);
  void record_constants(merge_input &input);
  void record_strings(merge_input &input);
  bool is_terminator(std::string_view text, size_t offset) const;
  std::string_view string_at_start(std::string_view text);
  void share_tails();
  void lay_out();

  const bool strings_;
  const unsigned entsize_;
  const uint64_t alignment_;

  std::deque<merge_input> inputs_;
  orx_hash_table<merge_entity> entities_;
  std::vector<merge_entity *> list_; ///< In storage order; null where an entity has moved to a later place.

  /// A string whose terminator stands for the zeros that only fill the gaps between strings.
  const merge_entity *padding_ = nullptr;
};
