/*
 * Implements the link operations that ELF formats share, for the most part by passing each call on
 * to the function that does the work. The generic variant goes back to the base class for the
 * final link and for symbol types, and accepts only inputs without relocations. The link's
 * settings are gathered into one layout, from which both the size of the headers and the segment
 * map are worked out.
 */
#include "orx/link/elf/operations.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/elf/write/segments.h"
#include "orx/link/elf/add_symbols.h"
#include "orx/link/elf/duplicate_sections.h"
#include "orx/link/elf/final_link.h"
#include "orx/link/elf/garbage_collection.h"
#include "orx/link/elf/section_editing.h"

namespace {

struct named_flag {
  std::string_view name;
  uint32_t value;
};

constexpr named_flag elf_flags_to_names[] = {
    {"SHF_WRITE", SHF_WRITE},           {"SHF_ALLOC", SHF_ALLOC},
    {"SHF_EXECINSTR", SHF_EXECINSTR},   {"SHF_MERGE", SHF_MERGE},
    {"SHF_STRINGS", SHF_STRINGS},       {"SHF_INFO_LINK", SHF_INFO_LINK},
    {"SHF_LINK_ORDER", SHF_LINK_ORDER}, {"SHF_OS_NONCONFORMING", SHF_OS_NONCONFORMING},
    {"SHF_GROUP", SHF_GROUP},           {"SHF_TLS", SHF_TLS},
    {"SHF_MASKOS", SHF_MASKOS},         {"SHF_EXCLUDE", SHF_EXCLUDE},
};

// Turns the names of a filter into two masks, once. SHF_ALLOC asked for and SHF_WRITE ruled out
// give only_with_flags = SHF_ALLOC and not_with_flags = SHF_WRITE. An unknown name leaves
// flags_initialized unset, so the next lookup with this filter tries, and reports, again; the bits
// already gathered do no harm then, as they are or-ed in.
bool initialize_filter(orx_link_info &info, flag_info &filter) {
  for (const flag_info::flag &flag : filter.flag_list) {
    const auto *const known = std::ranges::find(elf_flags_to_names, flag.name, &named_flag::name);
    if (known == std::end(elf_flags_to_names)) {
      info.callbacks->einfo(link_outcome::proceed, format("Unrecognized INPUT_SECTION_FLAG %s\n", flag.name));
      return false;
    }
    (flag.with ? filter.only_with_flags : filter.not_with_flags) |= known->value;
  }
  return filter.flags_initialized = true;
}

} // namespace

orx_vma elf_link_operations::sizeof_headers(orx_link_info &info) const {
  return orx_elf_sizeof_headers(*info.output_orx, orx_elf_link_layout(info));
}

void elf_link_operations::copy_link_hash_symbol_type(orx_link_hash_entry &to, orx_link_hash_entry &from) const {
  elf_entry(to).st_type = elf_entry(from).st_type;
  // The type is replaced, but the visibility is merged, so what `to` had already still counts.
  elf_entry(to).merge_visibility(elf_entry(from).visibility());
}

bool elf_link_operations::gc_sections(orx_link_info &info) const { return orx_elf_gc_sections(info); }

bool elf_link_operations::merge_sections(orx_link_info &info) const { return orx_elf_merge_sections(info); }

bool elf_link_operations::final_link(orx_link_info &info) const { return orx_elf_final_link(info); }

bool elf_link_operations::link_add_symbols(orx &file, orx_link_info &info) const {
  return orx_elf_link_add_symbols(file, info);
}

bool elf_link_operations::section_already_linked(asection &section, orx_link_info &info) const {
  return orx_elf_section_already_linked(section, info);
}

// A section passes when it has all the wanted bits and none of the unwanted ones; with both masks
// empty, every section passes. The masks stay in `filter`, so only the first call has to look
// names up.
bool elf_link_operations::lookup_section_flags(orx_link_info &info, flag_info &filter, const asection &section) const {
  if (!filter.flags_initialized && !initialize_filter(info, filter)) return false;
  const uint64_t flags = elf_section_data(section).this_hdr.sh_flags;
  return (flags & filter.only_with_flags) == filter.only_with_flags && (flags & filter.not_with_flags) == 0;
}

void generic_elf_link_operations::copy_link_hash_symbol_type(orx_link_hash_entry &to, orx_link_hash_entry &from) const {
  orx_link_operations::copy_link_hash_symbol_type(to, from);
}

bool generic_elf_link_operations::final_link(orx_link_info &info) const {
  return orx_link_operations::final_link(info);
}

bool generic_elf_link_operations::link_add_symbols(orx &file, orx_link_info &info) const {
  bool has_relocations = false;
  // The loop goes on after the first hit so that each section with relocations is reported; no
  // symbols are added from such a file.
  for (const asection &section : file.sections) {
    if (section.flags.none(SEC_RELOC)) continue;
    orx_error_handler("%B: Relocations in generic ELF (EM: %d)", file, elf_elfheader(file).e_machine);
    has_relocations = true;
  }
  return has_relocations ? orx_fail(orx_error_wrong_format) : orx_elf_link_add_symbols(file, info);
}

bool orx_elf_match_sections_by_type(const asection *a, const asection *b) {
  if (!a || !b || !orx_is_elf_section(*a) || !orx_is_elf_section(*b)) return true;
  return elf_section_data(*a).this_hdr.sh_type == elf_section_data(*b).this_hdr.sh_type;
}

// Both callbacks keep a reference to `info`, so the layout must not outlive it. The relro range is
// filled in only if the link asks for relro.
elf_link_layout orx_elf_link_layout(orx_link_info &info) {
  elf_link_layout layout{.relocatable = info.relocatable,
                         .emit_relocations = info.emitrelocations,
                         .position_independent_executable = info.shared && info.executable,
                         .stacksize = info.stacksize};
  if (info.relro) layout.relro = {info.relro_start, info.relro_end};
  layout.override_segment_assignment = [&info](asection &section, asection &previous, bool proposed) {
    return info.callbacks->override_segment_assignment(section, previous, proposed);
  };
  layout.check_kept_section = orx_elf_check_kept_section;
  // The end is taken from the last order alone, which relies on the orders lying in ascending
  // offset: a last one at 0x40 of size 0x10 gives 0x50.
  layout.end_of_link_orders = [&info](const asection &output) {
    const std::vector<orx_link_order> &orders = info.link_orders(output);
    return orders.empty() ? 0 : orders.back().offset + orders.back().size;
  };
  return layout;
}

bool orx_elf_link_map_sections_to_segments(orx_link_info &info) {
  // This has to come before the mapping: a segment map that exists by now was not built by the
  // call below.
  info.user_phdrs = !elf_output(*info.output_orx).seg_map.empty();
  const elf_link_layout layout = orx_elf_link_layout(info);
  return orx_elf_map_sections_to_segments(*info.output_orx, &layout);
}
