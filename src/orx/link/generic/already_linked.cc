/*
 * Keeps the first link-once section of each name and takes later ones out of the output.
 * orx_generic_section_already_linked finds the kept section in `info.already_linked` and hands it
 * to orx_handle_already_linked, which warns as the duplicate mode asks. The kept pointer travels
 * by reference, so a replacement changes the table itself.
 */
#include "orx/link/generic/already_linked.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "orx/link/generic/link_info.h"

namespace {

void warn(orx_link_info &info, format_string<orx *, asection> text, const asection &section) {
  info.callbacks->einfo(link_outcome::proceed, format(text, section.owner, section));
}

std::optional<byte_view> contents_to_compare(orx_link_info &info, asection &section) {
  const auto contents = orx_get_full_section_contents(section);
  if (!contents) warn(info, "%B: could not read contents of section `%A'\n", section);
  return contents;
}

void compare_duplicates(orx_link_info &info, asection &section, asection &kept, bool by_contents) {
  // Sections of different size get this one warning, and their contents are not read.
  if (section.size != kept.size) return warn(info, "%B: duplicate section `%A' has different size\n", section);
  if (!by_contents || section.size == 0) return;
  const auto own = contents_to_compare(info, section);
  // After a failed first read the kept section is not read, so at most one read warning appears,
  // and the duplicate is still discarded.
  const auto other = own ? contents_to_compare(info, kept) : std::nullopt;
  if (other && !std::ranges::equal(*own, *other))
    warn(info, "%B: duplicate section `%A' has different contents\n", section);
}

} // namespace

bool orx_handle_already_linked(asection &section, asection *&kept, orx_link_info &info) {
  const section_flags mode = section.flags & SEC_LINK_DUPLICATES;
  const bool kept_is_placeholder = kept->owner->flags.any(ORX_PLUGIN);
  if (mode == SEC_LINK_DUPLICATES_DISCARD) {
    if (info.loading_lto_outputs && kept_is_placeholder) {
      // Overwrites the caller's table slot, so later duplicates are measured against this section
      // and not the plug-in's placeholder.
      kept = &section;
      return false;
    }
  } else if (mode == SEC_LINK_DUPLICATES_ONE_ONLY) {
    warn(info, "%B: ignoring duplicate section `%A'\n", section);
  } else if (!kept_is_placeholder) {
    compare_duplicates(info, section, *kept, mode == SEC_LINK_DUPLICATES_SAME_CONTENTS);
  }
  section.output_section = orx_abs_section_ptr;
  section.kept_section = kept;
  return true;
}

bool orx_generic_section_already_linked(asection &section, orx_link_info &info) {
  // A section with both flags belongs to a group and is neither recorded nor discarded here.
  if ((section.flags & (SEC_LINK_ONCE | SEC_GROUP)) != SEC_LINK_ONCE) return false;
  std::vector<asection *> &kept = info.already_linked[section.name];
  if (!kept.empty()) return orx_handle_already_linked(section, kept.back(), info);
  kept.push_back(&section);
  return false;
}
