#include "orx/link/generic/excluded_sections.h"

#include "orx/core/handle.h"
#include "orx/link/generic/link_info.h"

namespace {

bool is_kept(const orx &output, const asection &section) {
  return section.flags.none(SEC_EXCLUDE) && output.sections.contains(section);
}

/// Whether `previous` rather than `next` would have shared a segment with `section`.
bool belongs_with_previous(const asection &section, const asection &previous, const asection &next, orx_vma address) {
  const section_flags neighbours_differ = previous.flags ^ next.flags;
  const section_flags next_differs = section.flags ^ next.flags;
  // An excluded section has lost its load flag, so that one cannot be compared.
  if (neighbours_differ.any(SEC_ALLOC | SEC_THREAD_LOCAL | SEC_LOAD))
    return next_differs.any(SEC_ALLOC | SEC_THREAD_LOCAL) ||
           (previous.flags.any(SEC_LOAD) && next.flags.none(SEC_LOAD));
  for (const section_flags flag : {SEC_READONLY, SEC_CODE})
    if (neighbours_differ.any(flag)) return next_differs.any(flag);
  return address < next.vma;
}

} // namespace

asection &orx_nearby_section(orx &output, const asection &section, orx_vma address) {
  asection *previous = section.prev;
  while (previous && !is_kept(output, *previous)) previous = previous->prev;
  // Sections may have been added since this one was removed, so its own `next` will not do.
  asection *next = section.prev ? section.prev->next : output.sections.first();
  while (next && !is_kept(output, *next)) next = next->next;

  if (previous && next) return belongs_with_previous(section, *previous, *next, address) ? *previous : *next;
  return previous ? *previous : next ? *next : *orx_abs_section_ptr;
}

void orx_fix_excluded_sec_syms(orx_link_info &info) {
  orx &output = *info.output_orx;
  info.hash->traverse([&](orx_link_hash_entry &entry) {
    const asection *const home = entry.is_defined() ? entry.section->output_section : nullptr;
    if (!home || home->flags.none(SEC_EXCLUDE) || output.sections.contains(*home)) return;
    const orx_vma address = entry.address();
    entry.section = &orx_nearby_section(output, *home, address);
    entry.value = address - entry.section->vma;
  });
}
