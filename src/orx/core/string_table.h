// Builds the plain string tables of a.out, COFF and stabs: NUL-terminated strings in the order they were added.
#pragma once

#include <string_view>
#include <vector>

#include "orx/core/types.h"

class orx_strtab_hash {
public:
  /// In the `xcoff` form each string is preceded by its length, NUL included, in two big-endian bytes.
  explicit orx_strtab_hash(bool xcoff = false) : xcoff_(xcoff) {}

  /// Adds a copy of `string` and returns its offset. Equal strings added with `share` are stored once.
  orx_size_type add(std::string_view string, bool share = true);

  orx_size_type size() const { return bytes_.size(); }
  byte_view bytes() const { return bytes_; }

  /// Writes the table at the current position of `file`.
  bool emit(orx &file) const;

private:
  /// No format's table has wider offsets. A hash of 0 marks a free slot.
  struct shared_string {
    uint32_t hash = 0;
    uint32_t index = 0;
  };

  orx_size_type append(std::string_view string);
  void grow();

  /// Searched from the slot that a string hashes to, and never more than half full.
  std::vector<shared_string> shared_;
  size_t shared_count_ = 0;
  byte_vector bytes_;
  bool xcoff_;
};
