#include "orx/link/coff/operations.h"

#include "orx/coff/writer.h"
#include "orx/core/handle.h"

namespace {

/// A link-once name is filed without its kind, which is how a plug-in's stand-in for it is named.
std::string_view duplicate_key(std::string_view name) {
  constexpr std::string_view prefix = ".gnu.linkonce.";
  const size_t dot = name.starts_with(prefix) ? name.find('.', prefix.size()) : name.npos;
  return dot == name.npos ? name : name.substr(dot + 1);
}

} // namespace

orx_vma coff_link_operations::sizeof_headers(orx_link_info &info) const {
  return coff_sizeof_headers(*info.output_orx, !info.relocatable);
}

bool coff_link_operations::section_already_linked(asection &section, orx_link_info &info) const {
  if ((section.flags & (SEC_LINK_ONCE | SEC_GROUP)) != SEC_LINK_ONCE) return false;
  std::vector<asection *> &kept = info.already_linked[duplicate_key(section.name)];
  for (asection *&earlier : kept)
    if (earlier->name == section.name || earlier->owner->flags.any(ORX_PLUGIN))
      return orx_handle_already_linked(section, earlier, info);
  kept.push_back(&section);
  return false;
}
