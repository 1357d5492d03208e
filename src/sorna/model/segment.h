// A section as the assembler sees it: numbered subsections, each a chain of fragments.
#pragma once

#include "orx/core/section.h"
#include "sorna/model/fixup.h"
#include "sorna/model/fragment.h"
#include "sorna/model/linked_list.h"

namespace sorna {

struct subsection {
  int number = 0;
  fragment *frch_root = nullptr;
  /// The one being filled.
  fragment *frch_last = nullptr;
  /// The next of the same section, in increasing number.
  subsection *frch_next = nullptr;
  fixup_list fixups;
  /// The bytes of all the fragments in a row; only the first `used` are theirs, and the rest are zero.
  byte_vector bytes;
  size_t used = 0;
};

enum class segment_kind : uint8_t { ordinary, absolute, undefined, common, registers, expressions };

/// A section of the object, or one of the few that only say what sort of value a symbol has.
struct segment {
  bool is_ordinary() const { return kind == segment_kind::ordinary; }
  bool is_absolute() const { return kind == segment_kind::absolute; }
  bool is_undefined() const { return kind == segment_kind::undefined; }
  bool is_common() const { return kind == segment_kind::common; }
  bool is_register() const { return kind == segment_kind::registers; }
  bool is_expression() const { return kind == segment_kind::expressions; }

  /// Whether any of `wanted` is set.
  bool has(section_flags wanted) const { return is_ordinary() && orx_section->flags.any(wanted); }
  void set_flags(section_flags flags) { orx_section->flags = flags; }
  /// Raises the alignment to 2^`power`.
  void record_alignment(unsigned power) {
    if (is_ordinary() && orx_section->alignment_power < power) orx_section->alignment_power = power;
  }
  /// Whether any fixed bytes have been put in.
  bool seg_not_empty_p() const;

  /// In increasing number; there is at least one once the section has been current.
  linked_range<subsection, &subsection::frch_next> subsections() const { return {frchainP}; }
  subsection &last_subsection() const;

  std::string_view name;
  segment_kind kind = segment_kind::ordinary;
  /// Has a size but no contents.
  bool bss = false;
  /// See `aligned_chain`.
  unsigned assumed_alignment = 0;
  /// Null for the register and expression sections.
  asection *orx_section = nullptr;
  std::optional<std::string_view> group_name;
  /// The section's own symbol, once something has needed it.
  symbol *sym = nullptr;
  /// The first subsection.
  subsection *frchainP = nullptr;
  /// A subsection whose start an alignment directive took to be aligned to 2^`assumed_alignment`, so that it added no
  /// padding. Should a subsection come to precede it, the one before it is padded at its end instead.
  subsection *aligned_chain = nullptr;
  /// The record at the start of a stabs section.
  frag_position stab_header;

  /// All the fragments and fix-ups, once the subsections have been joined.
  fragment *first_frag = nullptr;
  fixup_list fixups;
};

/// A subsection to come back to.
struct section_choice {
  segment *section = nullptr;
  int subsection = 0;
};

} // namespace sorna
