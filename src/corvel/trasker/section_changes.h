// What the options ask for the sections that match their patterns.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "orx/core/section.h"

namespace corvel {

using section_context = flag_set<struct section_context_tag>;
inline constexpr section_context SECTION_CONTEXT_REMOVE{0x1}, SECTION_CONTEXT_COPY{0x2};
inline constexpr section_context SECTION_CONTEXT_SET_VMA{0x4}, SECTION_CONTEXT_ALTER_VMA{0x8};
inline constexpr section_context SECTION_CONTEXT_SET_LMA{0x10}, SECTION_CONTEXT_ALTER_LMA{0x20};
inline constexpr section_context SECTION_CONTEXT_SET_FLAGS{0x40};
inline constexpr section_context SECTION_CONTEXT_VMA = SECTION_CONTEXT_SET_VMA | SECTION_CONTEXT_ALTER_VMA;
inline constexpr section_context SECTION_CONTEXT_LMA = SECTION_CONTEXT_SET_LMA | SECTION_CONTEXT_ALTER_LMA;

/// All that is asked for one pattern.
struct section_change {
  std::string pattern;
  section_context context;
  orx_vma vma_val = 0; ///< An address to set, or an amount to alter it by.
  orx_vma lma_val = 0;
  section_flags flags;
  mutable bool used = false; ///< A section has matched it.
};

class section_changes {
public:
  /// The entry of `pattern`, which now has `context` too. A contradiction is fatal.
  section_change &add(std::string_view pattern, section_context context);

  /// The newest entry that has a part of `context` and matches `name`, or null.
  const section_change *find(std::string_view name, section_context context) const;

  /// Whether any entry has a part of `context`.
  bool has(section_context context) const { return contexts_.any(context); }

  /// Warns of the address changes that no section has matched.
  void warn_of_unused() const;

private:
  std::deque<section_change> entries_; ///< Oldest first.
  std::unordered_map<std::string_view, size_t> by_pattern_;
  std::vector<size_t> with_wildcards_;
  section_context contexts_;
};

/// The flags of a list such as "alloc,load,readonly". An unknown word is fatal.
section_flags parse_flags(std::string_view text);

} // namespace corvel
