// The relocations of SPARC a.out: the extended form, which carries its addend.
//
// An entry names a symbol or a section. Against a section, its addend is an address in the file's own layout, and, for
// a relative type, has the address of the section that holds the entry taken off.
#pragma once

#include <vector>

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"
#include "orx/core/relocation.h"

enum reloc_type : uint8_t {
  RELOC_8,
  RELOC_16,
  RELOC_32,
  RELOC_DISP8,
  RELOC_DISP16,
  RELOC_DISP32,
  RELOC_WDISP30,
  RELOC_WDISP22,
  RELOC_HI22,
  RELOC_22,
  RELOC_13,
  RELOC_LO10,
  RELOC_SFA_BASE,
  RELOC_SFA_OFF13,
  RELOC_BASE10,
  RELOC_BASE13,
  RELOC_BASE22,
  RELOC_PC10,
  RELOC_PC22,
  RELOC_JMP_TBL,
  RELOC_SEGOFF16,
  RELOC_GLOB_DAT,
  RELOC_JMP_SLOT,
  RELOC_RELATIVE,
  RELOC_SPARC_REV32 = 26, ///< A word that is stored little-endian.
};

struct reloc_ext_external {
  static constexpr size_t file_size = 12;
  static constexpr uint32_t largest_index = 0xffffff;

  uint32_t r_address = 0;
  uint32_t r_index = 0; ///< Of a symbol, or the code of a section.
  bool r_extern = false;
  uint8_t r_type = RELOC_8;
  int32_t r_addend = 0;

  /// These stand for a slot of the global offset table.
  bool is_base_relative() const { return r_type >= RELOC_BASE10 && r_type <= RELOC_BASE22; }
  bool names_symbol() const { return r_extern || is_base_relative(); }

  /// Null for an unknown type.
  const reloc_howto_type *howto() const;

  static reloc_ext_external decode(byte_reader &in);
  void encode(byte_writer &out) const;
};

/// The howtos, by type.
std::span<const reloc_howto_type> aout_32_ext_howto_table();

/// Null when the format has no relocation for `code`.
const reloc_howto_type *aout_32_reloc_type_lookup(orx_reloc_code_real_type code);

/// `count` entries at `position`; nothing when the file does not hold them.
std::optional<std::vector<reloc_ext_external>> aout_read_relocations(orx &file, ufile_ptr position, size_t count);

/// An entry of `file` whose address counts from `base`. An index beyond `symbols` stands for the absolute section.
arelent aout_32_swap_ext_reloc_in(const orx &file, const reloc_ext_external &record, orx_vma base,
                                  std::span<asymbol *const> symbols);

std::optional<std::span<arelent>> aout_32_canonicalize_reloc(asection &section, std::span<asymbol *const> symbols);

/// The entries for the output relocations of `section`, once the symbols have their indexes.
std::optional<byte_vector> aout_32_squirt_out_relocs(const asection &section);
