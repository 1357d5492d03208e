// The headers of a COFF file, and the records of its relocations and line numbers. All are big-endian.
#pragma once

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"

inline constexpr uint16_t coff_sparc_magic = 0x160;
inline constexpr uint16_t coff_other_sparc_magic = 0x10d; ///< Read, but never written.

// The flags of the file header.
inline constexpr uint16_t F_RELFLG = 0x0001; ///< No relocations.
inline constexpr uint16_t F_EXEC = 0x0002;
inline constexpr uint16_t F_LNNO = 0x0004;  ///< No line numbers.
inline constexpr uint16_t F_LSYMS = 0x0008; ///< No symbols.
inline constexpr uint16_t F_AR32W = 0x0200; ///< Big-endian.

// The types of a section.
inline constexpr uint32_t STYP_NOLOAD = 0x0002;
inline constexpr uint32_t STYP_PAD = 0x0008;
inline constexpr uint32_t STYP_TEXT = 0x0020;
inline constexpr uint32_t STYP_DATA = 0x0040;
inline constexpr uint32_t STYP_BSS = 0x0080;
inline constexpr uint32_t STYP_INFO = 0x0200;
inline constexpr uint32_t STYP_LIB = 0x0800; ///< Lists shared libraries.
inline constexpr uint32_t STYP_LIT = 0x8020; ///< Read-only data; both bits must be set.

struct internal_filehdr {
  static constexpr size_t file_size = 20;

  uint16_t f_magic = 0;
  uint16_t f_nscns = 0;
  uint32_t f_timdat = 0;
  uint32_t f_symptr = 0;
  uint32_t f_nsyms = 0;  ///< Auxiliary entries count too.
  uint16_t f_opthdr = 0; ///< The size of the optional header.
  uint16_t f_flags = 0;

  static internal_filehdr decode(byte_reader &in) {
    return {in.u16(), in.u16(), in.u32(), in.u32(), in.u32(), in.u16(), in.u16()};
  }
  void encode(byte_writer &out) const {
    for (const uint16_t field : {f_magic, f_nscns}) out.u16(field);
    for (const uint32_t field : {f_timdat, f_symptr, f_nsyms}) out.u32(field);
    for (const uint16_t field : {f_opthdr, f_flags}) out.u16(field);
  }
};

/// The optional header, which executables have.
struct internal_aouthdr {
  static constexpr size_t file_size = 28;

  uint16_t magic = 0x10b;
  uint16_t vstamp = 0;
  uint32_t tsize = 0;
  uint32_t dsize = 0;
  uint32_t bsize = 0;
  uint32_t entry = 0;
  uint32_t text_start = 0;
  uint32_t data_start = 0;

  static internal_aouthdr decode(byte_reader &in) {
    return {in.u16(), in.u16(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32()};
  }
  void encode(byte_writer &out) const {
    for (const uint16_t field : {magic, vstamp}) out.u16(field);
    for (const uint32_t field : {tsize, dsize, bsize, entry, text_start, data_start}) out.u32(field);
  }
};

struct internal_scnhdr {
  static constexpr size_t file_size = 40;
  static constexpr size_t name_size = 8;

  std::string_view s_name; ///< A longer one is cut when it is written.
  uint32_t s_paddr = 0;    ///< The load address.
  uint32_t s_vaddr = 0;
  uint32_t s_size = 0;
  uint32_t s_scnptr = 0;
  uint32_t s_relptr = 0;
  uint32_t s_lnnoptr = 0;
  uint16_t s_nreloc = 0;
  uint16_t s_nlnno = 0;
  uint32_t s_flags = 0;

  static internal_scnhdr decode(byte_reader &in) {
    const std::string_view name = string_at(in.bytes(name_size), 0).value_or("");
    return {name, in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u16(), in.u16(), in.u32()};
  }
  void encode(byte_writer &out) const {
    const std::string_view name = s_name.substr(0, name_size);
    out.text(name);
    out.zeros(name_size - name.size());
    for (const uint32_t field : {s_paddr, s_vaddr, s_size, s_scnptr, s_relptr, s_lnnoptr}) out.u32(field);
    for (const uint16_t field : {s_nreloc, s_nlnno}) out.u16(field);
    out.u32(s_flags);
  }
};

struct internal_reloc {
  static constexpr size_t file_size = 16;
  static constexpr int32_t absolute_index = -1;

  uint32_t r_vaddr = 0;
  int32_t r_symndx = absolute_index;
  uint16_t r_type = 0;
  uint16_t r_spare = 0;
  int32_t r_offset = 0; ///< The addend.

  static internal_reloc decode(byte_reader &in) { return {in.u32(), in.s32(), in.u16(), in.u16(), in.s32()}; }
  void encode(byte_writer &out) const {
    out.u32(r_vaddr);
    out.s32(r_symndx);
    for (const uint16_t field : {r_type, r_spare}) out.u16(field);
    out.s32(r_offset);
  }
};

struct internal_lineno {
  static constexpr size_t file_size = 6;

  uint32_t l_addr = 0; ///< An address; in the entry that begins a function, the index of its symbol.
  uint16_t l_lnno = 0; ///< Counted from the function's first line; 0 begins a function.

  static internal_lineno decode(byte_reader &in) { return {in.u32(), in.u16()}; }
  void encode(byte_writer &out) const {
    out.u32(l_addr);
    out.u16(l_lnno);
  }
};
