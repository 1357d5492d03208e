#include "orx/lines/dwarf/debug_sections.h"

#include "orx/core/handle.h"
#include "orx/core/relocated_contents.h"
#include "orx/lines/section_reading.h"

namespace {

struct dwarf_debug_section {
  std::string_view uncompressed_name;
  std::string_view compressed_name;
};

constexpr dwarf_debug_section dwarf_debug_sections[debug_section_count] = {
    {".debug_abbrev", ".zdebug_abbrev"}, {".debug_info", ".zdebug_info"}, {".debug_line", ".zdebug_line"},
    {".debug_ranges", ".zdebug_ranges"}, {".debug_str", ".zdebug_str"},
};

constexpr unsigned largest_address_size = 8;

asection *find_section(const orx &file, dwarf_debug_section_enum which) {
  asection *section = orx_get_section_by_name(file, dwarf_debug_sections[which].uncompressed_name);
  return section ? section : orx_get_section_by_name(file, dwarf_debug_sections[which].compressed_name);
}

/// The first section of units from `section` on.
asection *next_debug_info(asection *section) {
  const auto [plain, compressed] = dwarf_debug_sections[debug_info];
  for (; section; section = section->next)
    if (section->name == plain || section->name == compressed || section->name.starts_with(linkonce_info_prefix)) break;
  return section;
}

bool check_encoding(const dwarf_encoding &encoding) {
  const unsigned version = encoding.version;
  const unsigned size = encoding.address_size;
  if (!dwarf_version_is_supported(version))
    return dwarf_error("found dwarf version '%u', this reader only handles version 2, 3 and 4 information.", version);
  if (size > largest_address_size)
    return dwarf_error("found address size '%u', this reader can not handle sizes greater than '%u'.", size,
                       largest_address_size);
  if (size != 2 && size != 4 && size != 8)
    return dwarf_error("found address size '%u', this reader can only handle address sizes '2', '4' and '8'.", size);
  return true;
}

} // namespace

asection *find_debug_info(const orx &file) { return next_debug_info(file.sections.first()); }

debug_sections::debug_sections(orx &file, std::span<asymbol *const> symbols, const section_placement *placement)
    : file_(file), placement_(placement) {
  if (file.flags.none(EXEC_P | DYNAMIC)) symbols_.assign(symbols.begin(), symbols.end());
}

std::optional<byte_view> debug_sections::load(asection &section) { return read_debugging_section(section, symbols_); }

/// Several sections of units are read as one.
std::optional<byte_view> debug_sections::load_units(asection &first) {
  if (!next_debug_info(first.next)) return load(first);
  byte_vector all;
  for (asection *section = &first; section; section = next_debug_info(section->next)) {
    const auto bytes = load(*section);
    if (!bytes) return std::nullopt;
    // Relocation has already added the place of the section that a reference leads into.
    reference_bases_[all.size()] = orx_section_needs_relocation(*section) ? 0 : all.size();
    all.insert(all.end(), bytes->begin(), bytes->end());
  }
  return file_.memory.copy_array(byte_view(all));
}

std::optional<dwarf_cursor> debug_sections::read_section(dwarf_debug_section_enum which, uint64_t offset) {
  std::string_view name = dwarf_debug_sections[which].uncompressed_name;
  std::optional<byte_view> &bytes = loaded_[which];
  if (!bytes) {
    asection *section = which == debug_info ? find_debug_info(file_) : find_section(file_, which);
    if (!section) return dwarf_error("Can't find %s section.", name);
    name = section->name;
    std::optional<section_placement::in_force> placed;
    if (placement_) placed.emplace(*placement_);
    bytes = which == debug_info ? load_units(*section) : load(*section);
    if (!bytes) return std::nullopt;
  }
  if (offset != 0 && offset >= bytes->size())
    return dwarf_error("Offset (%lu) greater than or equal to %s size (%lu).", offset, name, bytes->size());
  return dwarf_cursor(*bytes, file_.order(), offset);
}

const dwarf_abbreviation_table *debug_sections::read_abbrevs(uint64_t offset) {
  if (const auto known = abbreviations_.find(offset); known != abbreviations_.end()) return &known->second;
  auto in = read_section(debug_abbrev, offset);
  if (!in) return nullptr;
  return &abbreviations_.try_emplace(offset, *in, dwarf_repeated_code::ends_table).first->second;
}

std::optional<unit_layout> debug_sections::read_unit(dwarf_cursor in, const dwarf_extent &extent) {
  const dwarf_unit_header header = read_dwarf_unit_header(in, extent);
  if (!check_encoding(header.encoding)) return std::nullopt;
  if (extent.end() > in.size())
    return dwarf_error("Offset (%lu) greater than or equal to %s size (%lu).", extent.end() - 1,
                       dwarf_debug_sections[debug_info].uncompressed_name, in.size());
  const dwarf_abbreviation_table *abbrevs = read_abbrevs(header.abbrev_offset);
  if (!abbrevs) return std::nullopt;
  return unit_layout{this, header, in.until(extent.end()), abbrevs};
}

const unit_layout *debug_sections::unit_holding(uint64_t offset) {
  auto in = read_section(debug_info, offset);
  if (!in) return nullptr;
  while (listed_up_to_ <= offset && !in->at_end()) {
    dwarf_cursor header = in->at(listed_up_to_);
    const dwarf_extent extent = read_dwarf_extent(header, dwarf_zero_length::is_upper_half);
    listed_up_to_ = extent.end();
    units_.emplace(extent.end(), listed_unit{extent, std::nullopt});
  }

  const auto holder = units_.upper_bound(offset);
  if (holder == units_.end()) return nullptr;
  listed_unit &unit = holder->second;
  if (!unit.layout) {
    dwarf_cursor header = in->at(unit.extent.offset);
    header.initial_length(dwarf_zero_length::is_upper_half);
    unit.layout = read_unit(header, unit.extent);
  }
  return unit.layout ? &*unit.layout : nullptr;
}

uint64_t debug_sections::reference_base(uint64_t offset) const {
  const auto after = reference_bases_.upper_bound(offset);
  return after == reference_bases_.begin() ? 0 : std::prev(after)->second;
}
