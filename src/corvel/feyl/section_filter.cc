#include "corvel/feyl/section_filter.h"

#include "corvel/common/messages.h"
#include "orx/core/section.h"

namespace corvel {

section_filter::section_filter(std::span<const std::string_view> names) {
  for (const std::string_view name : names)
    if (std::ranges::find(names_, name) == names_.end()) names_.push_back(name);
  std::ranges::reverse(names_);
}

bool section_filter::process_section_p(const asection &section) {
  if (names_.empty()) return true;
  if (std::ranges::find(names_, section.name) == names_.end()) return false;
  return seen_ = true;
}

bool section_filter::check_any_seen() const {
  if (seen_) return true;
  for (const std::string_view name : names_)
    non_fatal("section '%s' mentioned in a -j option, but not found in any input file", name);
  return names_.empty();
}

} // namespace corvel
