// The records of the symbol-version sections; `decode` and `encode` work as in records.h.
#pragma once

#include "formats/elf/records.h"

/// The size of an entry of `.gnu.version`: a version index, perhaps with VERSYM_HIDDEN.
inline constexpr size_t elf_versym_size = 2;

/// A version that the file defines, in `.gnu.version_d`.
struct elf_verdef {
  static constexpr size_t file_size = 20;

  uint16_t vd_version = 0;
  uint16_t vd_flags = 0;
  uint16_t vd_ndx = 0;
  uint16_t vd_cnt = 0;
  uint32_t vd_hash = 0;
  uint32_t vd_aux = 0;  ///< From this record to its first `elf_verdaux`.
  uint32_t vd_next = 0; ///< From this record to the next.

  static constexpr elf_verdef decode(byte_reader &in) {
    return {in.u16(), in.u16(), in.u16(), in.u16(), in.u32(), in.u32(), in.u32()};
  }
  constexpr void encode(byte_span out, byte_order order) const {
    elf_field_writer fields(out, order);
    fields.u16(vd_version).u16(vd_flags).u16(vd_ndx).u16(vd_cnt).u32(vd_hash).u32(vd_aux).u32(vd_next);
  }
};

/// The name of a defined version or, after the first, of one of its parents.
struct elf_verdaux {
  static constexpr size_t file_size = 8;

  uint32_t vda_name = 0;
  uint32_t vda_next = 0;

  static constexpr elf_verdaux decode(byte_reader &in) { return {in.u32(), in.u32()}; }
  constexpr void encode(byte_span out, byte_order order) const {
    elf_field_writer(out, order).u32(vda_name).u32(vda_next);
  }
};

/// A file whose versions are needed, in `.gnu.version_r`.
struct elf_verneed {
  static constexpr size_t file_size = 16;

  uint16_t vn_version = 0;
  uint16_t vn_cnt = 0;
  uint32_t vn_file = 0;
  uint32_t vn_aux = 0;  ///< From this record to its first `elf_vernaux`.
  uint32_t vn_next = 0; ///< From this record to the next.

  static constexpr elf_verneed decode(byte_reader &in) { return {in.u16(), in.u16(), in.u32(), in.u32(), in.u32()}; }
  constexpr void encode(byte_span out, byte_order order) const {
    elf_field_writer(out, order).u16(vn_version).u16(vn_cnt).u32(vn_file).u32(vn_aux).u32(vn_next);
  }
};

/// One needed version.
struct elf_vernaux {
  static constexpr size_t file_size = 16;

  uint32_t vna_hash = 0;
  uint16_t vna_flags = 0;
  uint16_t vna_other = 0; ///< The index by which `.gnu.version` names it.
  uint32_t vna_name = 0;
  uint32_t vna_next = 0;

  static constexpr elf_vernaux decode(byte_reader &in) { return {in.u32(), in.u16(), in.u16(), in.u32(), in.u32()}; }
  constexpr void encode(byte_span out, byte_order order) const {
    elf_field_writer(out, order).u32(vna_hash).u16(vna_flags).u16(vna_other).u32(vna_name).u32(vna_next);
  }
};
