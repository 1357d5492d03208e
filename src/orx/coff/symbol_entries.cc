/*
 * Converts symbol table entries between their 20-byte stored form and structures. Each decoder
 * takes a whole entry from the input before reading its fields, and each encoder fills up with
 * zeros to the same size, so the position moves by 20 bytes whichever fields are used. The layout
 * of an auxiliary entry depends on its symbol, so the symbol must be decoded first, and the
 * branches of `decode` and `encode` must stay in step.
 */
#include "orx/coff/symbol_entries.h"

namespace {

coff_name decode_name(byte_reader field) {
  // An empty text means that the first four bytes give way to an offset in the next four.
  const std::string_view text = string_at(field.rest(), 0).value_or("");
  field.skip(sizeof(uint32_t));
  return {.text = text, .offset = text.empty() ? field.u32() : 0};
}

void encode_name(byte_writer &out, const coff_name &name, size_t size) {
  const size_t end = out.offset() + size;
  // Written as 64 bits, high half first, the offset yields the four zero bytes that `decode_name`
  // skips: 20 becomes seven zero bytes and 0x14. A longer text is cut to `size`.
  if (name.text.empty())
    out.u64(name.offset);
  else
    out.text(name.text.substr(0, size));
  out.zeros(end - out.offset());
}

} // namespace

internal_syment internal_syment::decode(byte_reader &in) {
  byte_reader entry = in.sub_reader(coff_entry_size);
  // Braces evaluate from left to right, so the order of the structure's members is the order in
  // the file.
  return {decode_name(entry.sub_reader(name_size)), entry.u32(), entry.s16(), entry.u16(), entry.u8(), entry.u8()};
}

void internal_syment::encode(byte_writer &out) const {
  const size_t end = out.offset() + coff_entry_size;
  encode_name(out, n_name, name_size);
  out.u32(n_value);
  // A negative number keeps its bit pattern: COFF_N_ABS, -1, is stored as 0xffff.
  out.u16(n_scnum);
  out.u16(n_type);
  out.u8(n_sclass);
  out.u8(n_numaux);
  out.zeros(end - out.offset());
}

internal_auxent internal_auxent::decode(byte_reader &in, const internal_syment &symbol) {
  byte_reader entry = in.sub_reader(coff_entry_size);
  if (symbol.n_sclass == C_FILE) return {.x_fname = decode_name(entry.sub_reader(file_name_size))};
  if (symbol.is_section()) return {.x_scnlen = entry.u32(), .x_nreloc = entry.u16(), .x_nlinno = entry.u16()};

  internal_auxent aux{.x_tagndx = entry.u32()};
  if (symbol.is_function()) {
    aux.x_fsize = entry.u32();
  } else {
    aux.x_lnno = entry.u16();
    aux.x_size = entry.u16();
  }
  if (symbol.opens_scope()) {
    aux.x_lnnoptr = entry.u32();
    aux.x_endndx = entry.u32();
  } else {
    for (uint16_t &dimension : aux.x_dimen) dimension = entry.u16();
  }
  aux.x_tvndx = entry.u16();
  return aux;
}

void internal_auxent::encode(byte_writer &out, const internal_syment &symbol) const {
  const size_t end = out.offset() + coff_entry_size;
  if (symbol.n_sclass == C_FILE) {
    encode_name(out, x_fname, file_name_size);
  } else if (symbol.is_section()) {
    out.u32(x_scnlen);
    out.u16(x_nreloc);
    out.u16(x_nlinno);
  } else {
    out.u32(x_tagndx);
    if (symbol.is_function()) {
      out.u32(x_fsize);
    } else {
      out.u16(x_lnno);
      out.u16(x_size);
    }
    if (symbol.opens_scope()) {
      out.u32(x_lnnoptr);
      out.u32(x_endndx);
    } else {
      for (const uint16_t dimension : x_dimen) out.u16(dimension);
    }
    out.u16(x_tvndx);
  }
  out.zeros(end - out.offset());
}
