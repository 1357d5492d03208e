#include "orx/lines/dwarf/entry_reader.h"

#include "libquarn/product.h"
#include "orx/core/debug_link.h"
#include "orx/core/open.h"

namespace {

/// Real chains of specifications have two or three links; a longer one is a loop.
constexpr unsigned most_references_followed = 32;

std::string_view fetch_string(debug_sections *sections, uint64_t offset) {
  auto in = sections ? sections->read_section(debug_str, offset) : std::nullopt;
  return in ? in->c_string() : std::string_view();
}

} // namespace

std::unique_ptr<orx> open_linked_file(const orx &from, const std::optional<std::string> &path) {
  auto file = path ? orx_openr(from.library, *path) : nullptr;
  return file && orx_check_format(*file, orx_object) ? std::move(file) : nullptr;
}

orx_failure report_overrun(const unit_layout &unit) {
  return dwarf_error("Info pointer extends beyond the end of the unit at offset %lu.", unit.header.offset);
}

entry_reader::entry_reader(orx &debug_file) : debug_file_(debug_file) {}
entry_reader::~entry_reader() = default;

debug_sections *entry_reader::alternate() {
  if (!std::exchange(alternate_was_sought_, true)) {
    alternate_file_ = open_linked_file(debug_file_, orx_follow_gnu_debugaltlink(debug_file_, product::debug_directory));
    if (alternate_file_) alternate_.emplace(*alternate_file_);
  }
  return alternate_ ? &*alternate_ : nullptr;
}

const dwarf_abbreviation *entry_reader::lookup_abbrev(const unit_layout &unit, uint64_t number) {
  if (const dwarf_abbreviation *abbrev = unit.abbrevs->find(number)) return abbrev;
  return dwarf_error("Could not find abbrev number %u.", static_cast<unsigned>(number));
}

std::optional<entry_attribute> entry_reader::read_attribute(const unit_layout &unit, dwarf_cursor &in,
                                                            const dwarf_attribute_spec &spec) {
  using enum dwarf_value_kind;
  entry_attribute attribute = {read_dwarf_value(in, spec.form), spec.name, false, std::nullopt};
  if (!in.ok()) return report_overrun(unit);

  std::string_view text;
  switch (attribute.kind) {
  case unknown:
  case address_index:
  case string_index: return dwarf_error("Invalid or unhandled FORM value: %#x.", static_cast<unsigned>(attribute.form));
  case string: text = as_text(attribute.bytes); break;
  case string_offset: text = fetch_string(unit.sections, attribute.number); break;
  case alt_string_offset: text = fetch_string(alternate(), attribute.number); break;
  default: return attribute;
  }
  attribute.is_string = true;
  if (!text.empty()) attribute.text = text;
  return attribute;
}

entry_reader::entry_place entry_reader::follow(const unit_layout &unit, const dwarf_value &reference) {
  if (reference.kind == dwarf_value_kind::info_reference) {
    const uint64_t offset = unit.sections->reference_base(unit.header.offset) + reference.number;
    return {unit.sections->unit_holding(offset), offset};
  }
  if (reference.kind == dwarf_value_kind::alt_reference) {
    const unit_layout *holder = alternate() ? alternate()->unit_holding(reference.number) : nullptr;
    if (!holder) dwarf_error("Unable to read alt ref %u.", static_cast<unsigned>(reference.number));
    return {holder, reference.number};
  }
  return {&unit, unit.header.offset + reference.number};
}

std::optional<std::string_view> entry_reader::find_abstract_instance_name(const unit_layout &unit,
                                                                          const dwarf_value &reference) {
  unsigned steps_left = most_references_followed;
  return find_name(unit, reference, steps_left);
}

std::optional<std::string_view> entry_reader::find_name(const unit_layout &from, const dwarf_value &reference,
                                                        unsigned &steps_left) {
  if (steps_left == 0) return std::nullopt;
  --steps_left;
  const auto [unit, offset] = follow(from, reference);
  if (!unit || offset < unit->header.first_entry) return std::nullopt;
  dwarf_cursor in = unit->entries.at(offset);
  const uint64_t number = in.uleb128();
  const dwarf_abbreviation *abbrev = number == 0 ? nullptr : lookup_abbrev(*unit, number);
  if (!abbrev) return std::nullopt;

  std::optional<std::string_view> name;
  for (const dwarf_attribute_spec &spec : abbrev->attributes) {
    const auto attribute = read_attribute(*unit, in, spec);
    if (!attribute) break;
    const bool is_linkage_name = spec.name == DW_AT_linkage_name || spec.name == DW_AT_MIPS_linkage_name;
    if (spec.name == DW_AT_specification)
      name = find_name(*unit, *attribute, steps_left);
    else if (attribute->is_string && (is_linkage_name || (spec.name == DW_AT_name && !name)))
      name = attribute->text;
  }
  return name;
}
