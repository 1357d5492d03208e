/*
 * Turns a form code and the bytes at the cursor into one tagged value. Indirection is resolved
 * first, then a single switch picks the width and the kind. Widths that the form leaves open come
 * from the cursor's encoding, which must already be that of the unit.
 */
#include "formats/dwarf/forms.h"

dwarf_value read_dwarf_value(dwarf_cursor &in, uint64_t form) {
  using enum dwarf_value_kind;
  while (form == DW_FORM_indirect) form = in.uleb128();

  const auto number = [&](dwarf_value_kind kind, uint64_t value) { return dwarf_value{form, kind, value, {}}; };
  const auto counted = [&](dwarf_value_kind kind, uint64_t length) {
    // The length was read as the argument, so this copy stands just behind it and the view holds
    // the contents alone.
    const dwarf_cursor start = in;
    in.skip(length);
    return dwarf_value{form, kind, length, in.since(start)};
  };

  switch (form) {
  case DW_FORM_addr: return number(address, in.address());
  case DW_FORM_GNU_addr_index: return number(address_index, in.uleb128());
  case DW_FORM_data1: return number(constant, in.u8());
  case DW_FORM_data2: return number(constant, in.u16());
  case DW_FORM_data4: return number(constant, in.u32());
  case DW_FORM_data8: return number(constant, in.u64());
  case DW_FORM_udata: return number(constant, in.uleb128());
  case DW_FORM_sdata: return number(signed_constant, static_cast<uint64_t>(in.sleb128()));
  case DW_FORM_flag: return number(flag, in.u8());
  case DW_FORM_flag_present: return number(flag, 1);
  case DW_FORM_block1: return counted(block, in.u8());
  case DW_FORM_block2: return counted(block, in.u16());
  case DW_FORM_block4: return counted(block, in.u32());
  case DW_FORM_block: return counted(block, in.uleb128());
  case DW_FORM_exprloc: return counted(expression, in.uleb128());
  case DW_FORM_string: return {form, string, 0, as_byte_view(in.c_string())};
  case DW_FORM_strp: return number(string_offset, in.section_offset());
  case DW_FORM_GNU_str_index: return number(string_index, in.uleb128());
  case DW_FORM_GNU_strp_alt: return number(alt_string_offset, in.section_offset());
  case DW_FORM_sec_offset: return number(section_offset, in.section_offset());
  case DW_FORM_ref1: return number(unit_reference, in.u8());
  case DW_FORM_ref2: return number(unit_reference, in.u16());
  case DW_FORM_ref4: return number(unit_reference, in.u32());
  case DW_FORM_ref8: return number(unit_reference, in.u64());
  case DW_FORM_ref_udata: return number(unit_reference, in.uleb128());
  // DWARF 2 gives this reference the width of an address, later versions that of an offset: with
  // eight-byte addresses and 32-bit DWARF, 8 bytes against 4.
  case DW_FORM_ref_addr: return number(info_reference, in.encoding.version == 2 ? in.address() : in.section_offset());
  case DW_FORM_GNU_ref_alt: return number(alt_reference, in.section_offset());
  case DW_FORM_ref_sig8: return number(type_signature, in.u64());
  // The cursor stays put, so a caller cannot go on to the next attribute from here.
  default: return number(unknown, 0);
  }
}
