// The records of an ELF32 file, in the form the host works with.
//
// Each has its `file_size`, a `decode` that takes it from a reader (ask the reader whether it was all there) and an
// `encode` that fills the first `file_size` bytes of a span. Addresses and sizes are held in 64 bits, so that sums of
// them do not wrap; `encode` keeps the low 32.
#pragma once

#include "formats/elf/constants.h"
#include "formats/elf/field_writer.h"
#include "libquarn/byte_reader.h"

/// The alignment of ELF32 tables in a file.
inline constexpr unsigned elf_log_file_align = 2;
inline constexpr uint32_t elf_file_align = 1U << elf_log_file_align;
/// The size of an entry of `.hash`, and of one of an extended section index table.
inline constexpr size_t elf_hash_entry_size = 4, elf_shndx_entry_size = 4;

/// The file header.
struct elf_internal_ehdr {
  static constexpr size_t file_size = 52;

  std::array<uint8_t, EI_NIDENT> e_ident{};
  uint16_t e_type = 0;
  uint16_t e_machine = 0;
  uint32_t e_version = 0;
  uint64_t e_entry = 0;
  uint64_t e_phoff = 0;
  uint64_t e_shoff = 0;
  uint32_t e_flags = 0;
  uint16_t e_ehsize = 0;
  uint16_t e_phentsize = 0;
  uint32_t e_phnum = 0;
  uint16_t e_shentsize = 0;
  uint32_t e_shnum = 0;
  uint32_t e_shstrndx = 0;

  /// Whether `e_ident` says ELF, 32 bits and this byte order.
  bool is_elf32(byte_order order) const;
  /// Makes `e_ident` say so; the OS ABI is kept.
  void identify_as_elf32(byte_order order);

  static elf_internal_ehdr decode(byte_reader &in);
  /// Counts too large for their fields are written as the escapes that refer to section header 0.
  void encode(byte_span out, byte_order order) const;
};

/// A section header.
struct elf_shdr {
  static constexpr size_t file_size = 40;

  uint32_t sh_name = 0;
  uint32_t sh_type = SHT_NULL;
  uint64_t sh_flags = 0;
  uint64_t sh_addr = 0;
  uint64_t sh_offset = 0;
  uint64_t sh_size = 0;
  uint32_t sh_link = 0;
  uint32_t sh_info = 0;
  uint32_t sh_addralign = 0;
  uint32_t sh_entsize = 0;

  constexpr bool has_flag(uint64_t flag) const { return (sh_flags & flag) != 0; }
  constexpr bool is_relocations() const { return sh_type == SHT_REL || sh_type == SHT_RELA; }
  constexpr bool is_symbol_table() const { return sh_type == SHT_SYMTAB || sh_type == SHT_DYNSYM; }
  /// Thread-local zero fill, which takes up no addresses outside the PT_TLS segment.
  constexpr bool is_tbss() const { return sh_type == SHT_NOBITS && has_flag(SHF_TLS); }
  constexpr uint64_t entry_count() const { return sh_entsize == 0 ? 0 : sh_size / sh_entsize; }

  static elf_shdr decode(byte_reader &in);
  void encode(byte_span out, byte_order order) const;
};

/// A program header.
struct elf_internal_phdr {
  static constexpr size_t file_size = 32;

  uint32_t p_type = PT_NULL;
  uint64_t p_offset = 0;
  uint64_t p_vaddr = 0;
  uint64_t p_paddr = 0;
  uint64_t p_filesz = 0;
  uint64_t p_memsz = 0;
  uint32_t p_flags = 0;
  uint64_t p_align = 0;

  /// Whether the section's bytes lie among the segment's; true for a section without any.
  bool holds_file_bytes_of(const elf_shdr &section) const;
  /// Whether the section's addresses lie among the segment's; true for a section that is not allocated.
  bool holds_addresses_of(const elf_shdr &section) const;
  /// The addresses that the section takes up in this segment.
  uint64_t size_of(const elf_shdr &section) const;
  /// Whether the section belongs to the segment, by its kind, its bytes and its addresses.
  bool holds(const elf_shdr &section) const;

  static elf_internal_phdr decode(byte_reader &in);
  void encode(byte_span out, byte_order order) const;
};

/// The short name of a segment type, such as "LOAD"; empty when it has none.
std::string_view get_segment_type(uint32_t p_type);

constexpr uint8_t elf_st_info(uint8_t binding, uint8_t type) { return binding << 4 | (type & 0xf); }

/// A symbol.
struct elf_internal_sym {
  static constexpr size_t file_size = 16;

  uint64_t st_value = 0;
  uint64_t st_size = 0;
  uint32_t st_name = 0;
  uint32_t st_shndx = SHN_UNDEF; ///< In the host's form: reserved indices are SHN_LORESERVE and above.
  uint8_t st_info = 0;
  uint8_t st_other = 0;

  constexpr uint8_t binding() const { return st_info >> 4; }
  constexpr uint8_t type() const { return st_info & 0xf; }
  constexpr uint8_t visibility() const { return st_other & STV_MASK; }

  /// Where `st_shndx` comes out as SHN_XINDEX, the true index is in the extended section index table.
  static constexpr elf_internal_sym decode(byte_reader &in) {
    elf_internal_sym symbol;
    symbol.st_name = in.u32();
    symbol.st_value = in.u32();
    symbol.st_size = in.u32();
    symbol.st_info = in.u8();
    symbol.st_other = in.u8();
    symbol.st_shndx = in.u16();
    if (symbol.st_shndx >= SHN_FILE_LORESERVE) symbol.st_shndx += SHN_LORESERVE - SHN_FILE_LORESERVE;
    return symbol;
  }

  /// The symbol's entry in the extended section index table: its index if the record cannot hold that, else 0.
  constexpr uint32_t extended_index() const {
    return st_shndx >= SHN_FILE_LORESERVE && st_shndx < SHN_LORESERVE ? st_shndx : 0;
  }

  constexpr void encode(byte_span out, byte_order order) const {
    const uint32_t index = extended_index() != 0 ? SHN_FILE_XINDEX : st_shndx;
    elf_field_writer(out, order).u32(st_name).u32(st_value).u32(st_size).u8(st_info).u8(st_other).u16(index);
  }
};

constexpr uint32_t elf32_r_sym(uint32_t r_info) { return r_info >> 8; }
constexpr uint32_t elf32_r_type(uint32_t r_info) { return r_info & 0xff; }
constexpr uint32_t elf32_r_info(uint32_t symbol, uint32_t type) { return symbol << 8 | (type & 0xff); }
/// The largest symbol index that a relocation can name.
inline constexpr uint32_t elf32_r_sym_max = elf32_r_sym(UINT32_MAX);

/// A relocation. The REL form has no addend, and is read with one of 0.
struct elf_internal_rela {
  static constexpr size_t file_size = 12, rel_file_size = 8;

  uint64_t r_offset = 0;
  uint32_t r_info = 0;
  int64_t r_addend = 0;

  constexpr uint32_t symbol() const { return elf32_r_sym(r_info); }
  constexpr uint32_t type() const { return elf32_r_type(r_info); }

  static constexpr elf_internal_rela decode(byte_reader &in) { return {in.u32(), in.u32(), in.s32()}; }
  static constexpr elf_internal_rela decode_rel(byte_reader &in) { return {in.u32(), in.u32(), 0}; }
  constexpr void encode(byte_span out, byte_order order) const {
    elf_field_writer(out, order).u32(r_offset).u32(r_info).u32(r_addend);
  }
  constexpr void encode_rel(byte_span out, byte_order order) const {
    elf_field_writer(out, order).u32(r_offset).u32(r_info);
  }
};

/// An entry of the dynamic section.
struct elf_internal_dyn {
  static constexpr size_t file_size = 8;

  uint32_t d_tag = DT_NULL;
  uint64_t d_un = 0; ///< A number or an address.

  static constexpr elf_internal_dyn decode(byte_reader &in) { return {in.u32(), in.u32()}; }
  constexpr void encode(byte_span out, byte_order order) const { elf_field_writer(out, order).u32(d_tag).u32(d_un); }
};

/// Any record in its file form.
template <class Record> std::array<uint8_t, Record::file_size> elf_encoded(const Record &record, byte_order order) {
  std::array<uint8_t, Record::file_size> bytes{};
  record.encode(bytes, order);
  return bytes;
}
