/*
 * Holds the regions in a deque, with a map from names and aliases to pointers into it, which stay
 * valid as the deque grows at its end. Lookup makes a missing region, while `find` and the alias
 * command make none. A section that names no region goes to the first in the list whose flags suit
 * it, or else to the default one.
 */
#include "ld/script/memory_regions.h"

#include "ld/report/messages.h"
#include "libquarn/ascii.h"

namespace ld {
namespace {

struct attribute {
  char letter;
  section_flags flag;
};

/// In the order in which the map shows them.
constexpr attribute attributes[] = {
    {'a', SEC_ALLOC}, {'x', SEC_CODE}, {'r', SEC_READONLY}, {'w', SEC_DATA}, {'l', SEC_LOAD}, {'i', SEC_LOAD},
};

} // namespace

std::string attribute_letters(section_flags flags) {
  std::string letters;
  for (const auto &[letter, flag] : attributes) {
    if (flags.any(flag)) letters += letter;
    // `l` and `i` share SEC_LOAD, so clearing it lets only the first show: SEC_CODE with SEC_LOAD
    // gives "xl".
    flags.clear(flag);
  }
  return letters;
}

lang_memory_region_type *memory_regions::find(std::string_view name) const {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

lang_memory_region_type &memory_regions::lang_memory_region_lookup(std::string_view name, bool declare) {
  lang_memory_region_type *&region = by_name_[name];
  if (region && declare) report_.einfo("%P:%S: warning: redeclaration of memory region `%s'\n", position_, name);
  if (!region) {
    region = &list.emplace_back(lang_memory_region_type{.name = name});
    if (!declare && !region->is_default())
      report_.einfo("%P:%S: warning: memory region `%s' not declared\n", position_, name);
  }
  return *region;
}

lang_memory_region_type &memory_regions::lang_memory_default(const asection &section) {
  section_flags flags = section.flags;
  // An allocated section that is neither read-only nor code counts as data, so that a region with
  // `w` can take it.
  if (flags.any(SEC_ALLOC) && flags.none(SEC_READONLY | SEC_CODE)) flags |= SEC_DATA;
  for (lang_memory_region_type &region : list)
    if (flags.any(region.flags) && flags.none(region.not_flags)) return region;
  return default_region();
}

void memory_regions::lang_set_flags(lang_memory_region_type &region, std::string_view letters, bool invert) {
  for (const char letter : letters) {
    const attribute *known = std::ranges::find(attributes, ascii::to_lower(letter), &attribute::letter);
    if (known == std::end(attributes)) report_.fatal("%P%F: invalid syntax in flags\n");
    (invert ? region.not_flags : region.flags) |= known->flag;
  }
}

void memory_regions::lang_memory_region_alias(std::string_view alias, std::string_view region_name) {
  if (alias == default_memory_region || region_name == default_memory_region)
    report_.fatal("%F%P:%S: error: alias for default memory region\n", position_);
  if (find(alias)) report_.fatal("%F%P:%S: error: redefinition of memory region alias `%s'\n", position_, alias);
  lang_memory_region_type *region = find(region_name);
  if (!region)
    report_.fatal("%F%P:%S: error: memory region `%s' for alias `%s' does not exist\n", position_, region_name, alias);
  // An alias shares the region object and adds nothing to `list`: space used under one name is
  // gone under the other.
  by_name_[alias] = region;
}

} // namespace ld
