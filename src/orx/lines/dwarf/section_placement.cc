/*
 * Gives provisional addresses to the sections of a relocatable object and notices when they no
 * longer fit. The constructor lists the sections that lack an address, then notes every section's
 * address before and during a trial application of that list. Lookups read those notes, while
 * `in_force` writes the listed addresses into the sections and takes them back when destroyed. For
 * an executable or dynamic file both list and notes stay empty, so current addresses are answered.
 */
#include "orx/lines/dwarf/section_placement.h"

#include "orx/core/handle.h"
#include "orx/core/section_contents.h"

#include <algorithm>

namespace {

constexpr unsigned largest_alignment_power = 31;

bool is_relocatable(const orx &file) { return file.flags.none(EXEC_P | DYNAMIC); }

orx_vma current_address(const asection &section) {
  return section.output_section ? section.output_address() : section.vma;
}

// A section assigned to another output section counts as placed even at address 0, unless it holds
// debugging information.
bool has_an_address(const asection &section) {
  const bool is_linked = section.output_section && section.output_section != &section;
  return section.vma != 0 || (is_linked && section.flags.none(SEC_DEBUGGING));
}

bool is_debug_info(const asection &section) {
  return section.name == ".debug_info" || section.name.starts_with(linkonce_info_prefix);
}

} // namespace

section_placement::section_placement(orx &file, orx &debug_file) : file_(file) {
  if (!is_relocatable(file)) return;
  place_sections(debug_file);
  // Actual addresses must be noted before `placed` exists and provisional ones while it does,
  // since both are read through `current_address`. A lone section moved to 0x30 is noted as 0 and
  // 0x30.
  for (const asection &section : file.sections) addresses_[&section].actual = current_address(section);
  const in_force placed(*this);
  for (const asection &section : file.sections) addresses_[&section].provisional = current_address(section);
  if (&debug_file != &file) set_debug_vma(debug_file);
}

void section_placement::place_sections(orx &debug_file) {
  orx_vma next_address = 0;
  orx_vma next_info_offset = 0;
  const auto place_all = [&](const orx &owner) {
    for (asection &section : owner.sections) {
      if (has_an_address(section)) continue;
      if (is_debug_info(section)) {
        adjusted_sections_.push_back({&section, next_info_offset});
        // Pieces follow without padding and count on into the debug file: after a first piece of
        // 0x40 bytes, the next gets 0x40.
        next_info_offset += section.size;
      } else if (section.flags.any(SEC_ALLOC) && &owner == &file_) {
        // With 0x25 reached so far and an alignment power of 4, the section goes to 0x30. The cap
        // keeps the shift within range.
        next_address = align_up(next_address, orx_vma{1} << std::min(section.alignment_power, largest_alignment_power));
        adjusted_sections_.push_back({&section, next_address});
        next_address += orx_get_section_limit(section);
      }
    }
  };
  place_all(file_);
  if (&debug_file != &file_) place_all(debug_file);
}

/// A separate debug file lists the sections of its object, without contents, before its own.
void section_placement::set_debug_vma(orx &debug_file) {
  asection *twin = debug_file.sections.first();
  for (const asection &section : file_.sections) {
    if (!twin || twin->flags.any(SEC_DEBUGGING)) break;
    if (twin->name == section.name) {
      twin->output_section = section.output_section == &section ? twin : section.output_section;
      twin->output_offset = section.output_offset;
      twin->vma = section.vma;
    }
    twin = twin->next;
  }
}

orx_vma section_placement::address_of(const asection &section) const {
  const auto known = addresses_.find(&section);
  return known == addresses_.end() ? current_address(section) : known->second.provisional;
}

bool section_placement::has_moved(const asection &section) const {
  const auto known = addresses_.find(&section);
  return known == addresses_.end() || known->second.actual != current_address(section);
}

bool section_placement::is_stale(const asection &section) const {
  if (!is_relocatable(file_) || section.owner != &file_) return false;
  if (file_.sections.size() != addresses_.size()) return true;
  // Only a link moves some sections and not others; outside one, a query need not look at them all.
  if (!section.output_section) return has_moved(section);
  return std::ranges::any_of(file_.sections, [this](const asection &other) { return has_moved(other); });
}

section_placement::in_force::in_force(const section_placement &placement) : placement_(placement) {
  for (const auto &[section, address] : placement_.adjusted_sections_) section->vma = address;
}

section_placement::in_force::~in_force() {
  // Only sections whose `vma` was 0 are listed, so 0 is the value to restore.
  for (const adjusted_section &adjusted : placement_.adjusted_sections_) adjusted.section->vma = 0;
}
