// The address ranges that MEMORY declares, and the default one that takes whatever fits none of them.
#pragma once

#include "ld/script/position.h"
#include "orx/core/section.h"

#include <deque>
#include <limits>
#include <string>
#include <unordered_map>

namespace ld {

class messages;
struct lang_output_section_statement_type;

inline constexpr std::string_view default_memory_region = "*default*";

struct lang_memory_region_type {
  std::string_view name;
  orx_vma origin = 0;
  orx_size_type length = std::numeric_limits<orx_size_type>::max();
  /// The first free address.
  orx_vma current = 0;
  /// The last section placed here, whose load address the next one follows.
  const lang_output_section_statement_type *last_os = nullptr;
  /// A section that names no region comes here if it has one of `flags` and none of `not_flags`.
  section_flags flags;
  section_flags not_flags;
  bool had_full_message = false;

  bool is_default() const { return name == default_memory_region; }
};

/// The attribute letters that stand for `flags`.
std::string attribute_letters(section_flags flags);

class memory_regions {
public:
  /// `position` is the lexer's. Names must live as long as the link.
  memory_regions(messages &report, const script_position &position) : report_(report), position_(position) {}

  /// The region with that name or alias, or null.
  lang_memory_region_type *find(std::string_view name) const;
  /// The same, made if need be; with a warning when it is declared twice, or used without a declaration.
  lang_memory_region_type &lang_memory_region_lookup(std::string_view name, bool declare = false);
  lang_memory_region_type &default_region() { return lang_memory_region_lookup(default_memory_region); }
  /// The region for a section that names none.
  lang_memory_region_type &lang_memory_default(const asection &section);

  void lang_set_flags(lang_memory_region_type &region, std::string_view letters, bool invert);
  void lang_memory_region_alias(std::string_view alias, std::string_view region_name);

  /// Whether there is any region besides the default one.
  bool any_declared() const { return list.size() > 1 || (!list.empty() && !list.front().is_default()); }

  /// In the order of their first mention.
  std::deque<lang_memory_region_type> list;

private:
  messages &report_;
  const script_position &position_;
  std::unordered_map<std::string_view, lang_memory_region_type *> by_name_;
};

} // namespace ld
