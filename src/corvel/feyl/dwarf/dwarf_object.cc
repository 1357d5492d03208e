/*
 * Loads debugging sections on demand and keeps them, together with the unit records and package
 * indexes derived from them, for the displays of one object. Requests by name end in
 * load_specific_debug_section, which caches by section. Unit records are held in two sets, linked
 * and split, and gathered when a display first asks for them.
 */
#include "corvel/feyl/dwarf/dwarf_object.h"

#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/units.h"
#include "orx/core/relocated_contents.h"
#include "orx/core/section_contents.h"

namespace corvel {
namespace {

/// `storage` keeps the bytes when they cannot be read in place.
std::optional<byte_view> read_section(dumped_object &object, asection &section, bool relocate, byte_vector &storage) {
  // Such a section reads as zeros, and nothing else bounds its size.
  if (section.flags.none(SEC_HAS_CONTENTS) && section.size > object.file.image.size()) return std::nullopt;
  if (!relocate || !orx_section_needs_relocation(section)) return orx_get_full_section_contents(section);
  auto relocated = orx_simple_get_relocated_section_contents(section, object.syms);
  if (!relocated) return std::nullopt;
  // The view returned points into `storage`, which therefore has to stay in place as long as the
  // section is used.
  return storage = std::move(*relocated);
}

} // namespace

dwarf_object::dwarf_object(dumped_object &object, const dwarf_selection &chosen)
    : run(object.run), out(object.out), selection(chosen), eh_addr_size(object.file.bits_per_address() / 8),
      object_(object) {}

const dwarf_section *dwarf_object::load_debug_section(std::string_view name) {
  asection *section = orx_get_section_by_name(object_.file, name);
  // Dropping the leading dot and prefixing ".z" makes ".zdebug_info" of ".debug_info". The plain
  // name wins if both exist.
  if (!section) section = orx_get_section_by_name(object_.file, format(".z%s", name.substr(1)));
  return section && find_debug_display(section->name) ? load_specific_debug_section(*section) : nullptr;
}

// The section must have a row in the display table, since the lookup is dereferenced unchecked;
// both callers test that first. The pointer returned stays valid as the cache grows, because a
// std::map does not move its elements.
const dwarf_section *dwarf_object::load_specific_debug_section(asection &section) {
  if (const auto known = loaded_.find(&section); known != loaded_.end()) return &known->second.section;

  const dwarf_section_display &row = *find_debug_display(section.name);
  // A link-once section thus goes by the row's name, ".debug_info", while a compressed one keeps
  // its own.
  const std::string_view name = section.name.starts_with(compressed_prefix) ? section.name : row.name;
  // Created before the read, so that relocated bytes go straight to their final place.
  loaded_section &loaded = loaded_[&section];
  if (const auto bytes = read_section(object_, section, row.relocate, loaded.relocated))
    return &(loaded.section = {name, *bytes, section.vma, object_.file.order()});

  // Without this, the next request would find the empty entry and take it for a loaded section.
  loaded_.erase(&section);
  out.print("\nCan't get contents for section '%s'.\n", name);
  run.failed = true;
  return nullptr;
}

std::span<const unit_record> dwarf_object::load_debug_info(const dwarf_section &section) {
  const auto units = load_units(section.is_dwo());
  // Units of the section's own half come first: ".debug_line.dwo" tries the split units and falls
  // back on the linked ones.
  return units.empty() ? load_units(!section.is_dwo()) : units;
}

std::span<const unit_record> dwarf_object::load_units(bool split) {
  gathered_units &units = split ? split_units_ : linked_units_;
  if (units) return *units;
  if (const dwarf_section *info = load_debug_section(split ? ".debug_info.dwo" : ".debug_info"))
    gather_unit_records(*this, *info);
  // Storing an empty list marks the attempt as made, so missing or damaged units are not sought
  // again.
  return units ? *units : units.emplace();
}

const package_index &dwarf_object::load_cu_tu_indexes() {
  if (package_) return *package_;
  package_.emplace();
  for (const std::string_view name : {".debug_cu_index", ".debug_tu_index"})
    if (const dwarf_section *section = load_debug_section(name)) package_->add(*section);
  return *package_;
}

bool dwarf_object::reports_empty(const dwarf_section &section) {
  if (section.size() == 0) out.print("\nThe %s section is empty.\n", section.name);
  return section.size() == 0;
}

std::span<const unit_record> dwarf_object::units_for(const dwarf_section &section) {
  // Comes first so that an empty section gets one message and causes no units to be loaded.
  if (reports_empty(section)) return {};
  const auto units = load_debug_info(section);
  if (units.empty())
    warn("Unable to load/parse the .debug_info section, so cannot interpret the %s section.\n", section.name);
  return units;
}

void dwarf_object::check_unit_offset(const dwarf_section &section, uint64_t offset) {
  const auto units = load_debug_info(section);
  // The binary search needs the records in ascending order of cu_offset.
  if (!units.empty() && !std::ranges::binary_search(units, offset, {}, &unit_record::cu_offset))
    warn(".debug_info offset of 0x%lx in %s section does not point to a CU header.\n", offset, section.name);
}

} // namespace corvel
