// A fragment: bytes that are known, then perhaps a part whose size depends on addresses.
#pragma once

#include "libquarn/bytes.h"
#include "sorna/source/source_position.h"

namespace sorna {

struct fragment;
struct listing_line;
struct symbol;

/// What the variable part is.
enum relax_state : uint8_t {
  rs_dummy,      ///< The fragment is still being filled.
  rs_fill,       ///< `fr_offset` copies of the pattern.
  rs_align,      ///< The pattern up to a multiple of 2^`fr_offset`; nothing if that takes over a non-zero `fr_subtype`.
  rs_align_code, ///< The same, filled with instructions that do nothing.
  rs_align_test, ///< The same, but any padding is an error.
  rs_org,        ///< The pattern up to the offset `fr_symbol` + `fr_offset`.
  rs_space,      ///< `fr_symbol` bytes of the pattern.
  rs_leb128,     ///< `fr_symbol` in `fr_offset` bytes; signed when `fr_subtype` is not 0.
  rs_cfa,        ///< The operand of a call-frame advance.
  rs_dwarf2dbg,  ///< An advance of a line program.
};

/// A place among the bytes of a section, which stays right however the fragments move.
struct frag_position {
  fragment *frag = nullptr;
  uint64_t offset = 0;

  friend bool operator==(frag_position, frag_position) = default;
};

/// The variable part of a fragment.
struct frag_variant {
  relax_state fr_type = rs_dummy;
  uint32_t fr_subtype = 0;
  /// The size of the pattern, which lies just behind the fixed bytes.
  int64_t fr_var = 0;
  int64_t fr_offset = 0;
  symbol *fr_symbol = nullptr;
  /// The byte that changes with the size of the variable part.
  frag_position fr_opcode;
};

struct fragment : frag_variant {
  /// `size` bytes at `offset`, in the fixed part or in what was reserved behind it. They move when the subsection
  /// grows.
  byte_span fr_literal(uint64_t offset, size_t size) const { return byte_span(*storage).subspan(start + offset, size); }
  byte_span fixed_bytes() const { return fr_literal(0, fr_fix); }
  byte_span pattern() const { return fr_literal(fr_fix, fr_var); }

  /// The whole size of an `rs_fill`.
  uint64_t fill_size() const { return fr_fix + static_cast<uint64_t>(fr_offset) * static_cast<uint64_t>(fr_var); }

  /// Makes it a fragment of fixed bytes only.
  void frag_wane() { static_cast<frag_variant &>(*this) = {.fr_type = rs_fill}; }

  /// The offset in the section, once relaxation has begun.
  uint64_t fr_address = 0;
  uint64_t last_fr_address = 0;
  /// The number of fixed bytes, once the fragment is closed.
  uint64_t fr_fix = 0;
  fragment *fr_next = nullptr;
  /// Where the source was when the fragment was closed.
  compact_position where;
  /// The listing's line when the fragment was begun.
  listing_line *line = nullptr;

  /// The bytes of the subsection, and where this fragment's begin.
  byte_vector *storage = nullptr;
  size_t start = 0;

  /// The first of the fragments before this one that only fills of known size lie between, and how far back it begins.
  const fragment *anchor = this;
  uint64_t anchor_distance = 0;
};

/// What to subtract from the difference of the current values of a symbol in `first` and one in `second` to get their
/// true distance; nothing when that is not fixed yet.
inline std::optional<int64_t> frag_offset_fixed_p(const fragment &first, const fragment &second) {
  if (first.anchor != second.anchor) return std::nullopt;
  return static_cast<int64_t>(first.fr_address - second.fr_address + second.anchor_distance - first.anchor_distance);
}

/// Fills `field`, which has just the size that the encoding takes, with `value` in LEB128 form.
constexpr void output_leb128(byte_span field, uint64_t value, bool is_signed) {
  for (uint8_t &byte : field) {
    byte = static_cast<uint8_t>((value & 0x7f) | (&byte == &field.back() ? 0 : 0x80));
    value = is_signed ? static_cast<uint64_t>(static_cast<int64_t>(value) >> 7) : value >> 7;
  }
}

} // namespace sorna
