#include "corvel/feyl/dwarf/attribute_values.h"

#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

/// An entry of a table whose entries have `size` bytes.
struct table_entry {
  uint64_t position;
  std::optional<uint64_t> value; ///< Nothing when it lies outside the section.

  table_entry(const dwarf_section &table, uint64_t base, uint64_t index, uint8_t size) : position(base + index * size) {
    if (base <= table.size() && index < (table.size() - base) / size) value = table.cursor(position).unsigned_of(size);
  }
};

std::string_view fetch_indexed_string(const value_sources &sources, uint64_t base, uint64_t index, uint8_t size) {
  if (!sources.str_offsets)
    return sources.dwo ? "<no .debug_str_offsets.dwo section>" : "<no .debug_str_offsets section>";
  const table_entry entry(*sources.str_offsets, base, index, size);
  if (!entry.value) {
    warn("DW_FORM_GNU_str_index offset too big: %x\n", entry.position);
    return "<index offset is too big>";
  }
  if (!sources.indexed_str) return sources.dwo ? "<no .debug_str.dwo section>" : "<no .debug_str section>";
  const uint64_t offset = *entry.value - sources.indexed_str->address;
  if (const auto text = string_at(sources.indexed_str->bytes, offset)) return *text;
  warn("DW_FORM_GNU_str_index indirect offset too big: %x\n", offset);
  return "<indirect index offset is too big>";
}

std::string fetch_indexed_value(const dwarf_section *addresses, uint64_t base, uint64_t index, uint8_t size) {
  if (!addresses) return "<no .debug_addr section>";
  const table_entry entry(*addresses, base, index, size);
  if (entry.value) return format("%x", *entry.value);
  warn("Offset into section %s too big: %x\n", addresses->name, entry.position);
  return "<offset too big>";
}

bool is_long_constant(const dwarf_value &value) { return value.form == DW_FORM_data4 || value.form == DW_FORM_data8; }

} // namespace

value_sources value_sources::load(dwarf_object &dwarf, const dwarf_section &section) {
  value_sources sources = {.str = dwarf.load_debug_section(".debug_str"), .dwo = section.is_dwo()};
  sources.indexed_str = sources.dwo ? dwarf.load_debug_section(".debug_str.dwo") : sources.str;
  sources.str_offsets = dwarf.load_debug_section(sources.dwo ? ".debug_str_offsets.dwo" : ".debug_str_offsets");
  sources.addr = dwarf.load_debug_section(".debug_addr");
  return sources;
}

std::optional<dwarf_value> read_attribute_value(dwarf_cursor &in, uint64_t form, output_stream *out) {
  while (form == DW_FORM_indirect && !in.at_end()) {
    form = in.uleb128();
    if (out) out->print(" %s", get_FORM_name(form));
  }
  if (!in.ok() || (in.at_end() && form != DW_FORM_flag_present)) {
    warn("Corrupt attribute\n");
    return std::nullopt;
  }
  dwarf_value value = read_dwarf_value(in, form);
  // Eight bytes are read as a pair of words, which the end of the section leaves as nothing.
  if (!in.ok() && (form == DW_FORM_data8 || form == DW_FORM_ref8 || form == DW_FORM_ref_sig8)) value.number = 0;
  if (value.kind == dwarf_value_kind::unknown) warn("Unrecognized form: %lu\n", form);
  if (value.is_block() && value.number > value.bytes.size())
    warn("Corrupt attribute block length: %lx\n", value.number);
  return value;
}

void print_attribute_value(output_stream &out, const dwarf_value &value, dwarf_encoding encoding,
                           const value_sources &sources, const value_bases &bases) {
  using enum dwarf_value_kind;
  const uint64_t number = value.number;
  switch (value.kind) {
  case unknown: return;
  case constant: return is_long_constant(value) ? out.print(" 0x%x", number) : out.print(" %d", number);
  case signed_constant:
  case flag: return out.print(" %d", number);
  case address:
  case section_offset: return out.print(" 0x%x", number);
  case block:
  case expression: return display_block(out, value.bytes.size(), value.bytes);
  case string: return out.print(" %s", as_text(value.bytes));
  case string_offset:
    return out.print(" (indirect string, offset: 0x%x): %s", number, fetch_indirect_string(sources.str, number));
  case string_index:
    return out.print(" (indexed string: 0x%x): %s", number,
                     fetch_indexed_string(sources, bases.str_offsets, number, encoding.offset_size));
  case alt_string_offset: return out.print(" (alt indirect string, offset: 0x%x)", number);
  case address_index:
    return out.print(" (addr_index: 0x%x): %s", number,
                     fetch_indexed_value(sources.addr, bases.addr, number, encoding.address_size));
  case unit_reference:
    if (value.form == DW_FORM_ref8) return out.print(" 0x%x", bases.cu_offset + number);
    return out.print(" <0x%x>", bases.cu_offset + number);
  case info_reference: return out.print(" <0x%x>", number);
  case alt_reference: return out.print(" <alt 0x%x>", number);
  case type_signature: return out.print(" signature: 0x%x", number);
  }
}

bool is_location_attribute(uint64_t attribute) {
  switch (attribute) {
  case DW_AT_frame_base:
  case DW_AT_location:
  case DW_AT_string_length:
  case DW_AT_return_addr:
  case DW_AT_data_member_location:
  case DW_AT_vtable_elem_location:
  case DW_AT_segment:
  case DW_AT_static_link:
  case DW_AT_use_location:
  case DW_AT_GNU_call_site_value:
  case DW_AT_GNU_call_site_data_value:
  case DW_AT_GNU_call_site_target:
  case DW_AT_GNU_call_site_target_clobbered: return true;
  default: return false;
  }
}

bool takes_expression(uint64_t attribute) {
  switch (attribute) {
  case DW_AT_lower_bound:
  case DW_AT_upper_bound:
  case DW_AT_allocated:
  case DW_AT_associated:
  case DW_AT_data_location:
  case DW_AT_byte_stride: return true;
  default: return is_location_attribute(attribute);
  }
}

bool is_list_reference(const dwarf_value &value, dwarf_encoding encoding) {
  return value.form == DW_FORM_sec_offset || (encoding.version < 4 && is_long_constant(value));
}

} // namespace corvel
