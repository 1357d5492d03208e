// The entries of one `.eh_frame` input: common information entries (CIEs), and frame description entries (FDEs), each
// of which describes one function with the help of a CIE.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "formats/dwarf/frame_constants.h"
#include "formats/elf/records.h"
#include "orx/core/section.h"

struct elf_reloc_cookie;
struct orx_link_info;

/// The size of an entry's length, and of the id that follows it. The terminator is a length of 0 alone.
inline constexpr uint32_t eh_word_size = 4;

/// Where a CIE has its version and an FDE its initial location.
inline constexpr uint32_t eh_body_offset = 2 * eh_word_size;

/// How a pointer is stored.
struct eh_pointer_encoding {
  uint8_t code = DW_EH_PE_omit;

  bool is_omitted() const { return code == DW_EH_PE_omit; }
  bool is_signed() const { return (code & DW_EH_PE_signed) != 0; }
  uint8_t base() const { return code & dwarf_pointer_base_mask; }
  bool is_absolute() const { return base() == DW_EH_PE_absptr; }
  bool is_pc_relative() const { return base() == DW_EH_PE_pcrel; }
  bool is_aligned() const { return base() == DW_EH_PE_aligned; }

  /// In bytes; 0 when it has no fixed one.
  unsigned width() const;

  /// The PC-relative counterpart of an absolute encoding.
  eh_pointer_encoding made_relative() const;
};

/// What every entry has. Unless something else is said, the offsets of its fields count from its start in the input.
struct eh_entry {
  uint32_t offset = 0;      ///< In the input section.
  uint32_t size = 0;        ///< Without the no-ops that pad its instructions.
  uint32_t new_offset = 0;  ///< In the edited section.
  uint32_t reloc_index = 0; ///< The first relocation at or after it.
  bool removed = true;
};

struct eh_cie : eh_entry {
  /// An encoding, and where its byte lies.
  struct encoding_field : eh_pointer_encoding {
    uint32_t offset = 0;
  };

  const asection *section = nullptr;
  std::string_view bytes; ///< What follows the length, up to `size`.
  std::string_view augmentation;
  uint32_t augmentation_data_offset = 0; ///< With "z", of the data's length.
  encoding_field fde_encoding;
  encoding_field lsda_encoding; ///< For the language-specific data area.
  encoding_field per_encoding;  ///< For the personality routine.
  uint32_t personality_offset = 0;
  uint32_t personality_reloc = 0;

  bool can_merge = false;
  bool gc_mark = false;
  eh_cie *merged_with = nullptr; ///< The equal CIE that is kept in its place.

  // In a shared library, absolute pointers become PC-relative so that they need no relocation at run time.
  bool make_relative = false;         ///< The code addresses of its FDEs do.
  bool add_fde_encoding = false;      ///< To say so, it gains an "R" and a byte of data.
  bool add_augmentation_size = false; ///< For that it gains a "z" too, and it and its FDEs a length byte.
  bool make_lsda_relative = false;
  bool make_per_encoding_relative = false;

  bool has_augmentation_size() const { return augmentation.starts_with('z'); }

  /// What it gains in its augmentation string, and again in its augmentation data.
  uint32_t added_letters() const { return add_fde_encoding + add_augmentation_size; }
};

struct eh_fde : eh_entry {
  eh_cie *cie = nullptr;          ///< Null when it describes no code at all.
  const asection *code = nullptr; ///< The section of that code, where it is known.
  uint32_t location_reloc = 0;    ///< The relocation of its initial location.
  uint32_t lsda_offset = 0;       ///< 0 when it has no such pointer.
  std::vector<uint32_t> set_loc;  ///< The operands of its set-location instructions, in ascending order.

  /// Where the byte at `field` lies within the rewritten entry.
  uint32_t moved(uint32_t field) const {
    return field + (cie->add_augmentation_size && field >= augmentation_offset());
  }

  uint32_t augmentation_offset() const { return eh_body_offset + 2 * cie->fde_encoding.width(); }
};

/// One line of the search table.
struct eh_frame_array_ent {
  orx_vma initial_loc;
  orx_vma range;
  orx_vma fde;
};

/// The entries of a section, each kind in the order of the input. They point at each other, so they never move.
struct eh_frame_sec_info {
  std::vector<eh_cie> cies;
  std::vector<eh_fde> fdes;
  std::optional<eh_entry> terminator;
  std::vector<elf_internal_rela> relocs; ///< Only when garbage is collected.
  bool is_laid_out = false;              ///< Until it is, the section stays as it came.
};

/// The size of an entry in the output.
uint32_t size_of_output_cie_fde(const eh_cie &cie);
uint32_t size_of_output_cie_fde(const eh_fde &fde);

/// Splits the `contents` of `section` into entries, all of them removed for now; nothing when they are not understood.
/// The relocations of `cookie` must be in the order of their offsets.
std::optional<eh_frame_sec_info> parse_frame_table(orx_link_info &info, const asection &section, byte_view contents,
                                                   const elf_reloc_cookie &cookie);

/// The edited form of the relocated `contents` of a section that is laid out. Its FDEs are appended to `search_table`,
/// if that is not null.
byte_vector rewrite_frame_table(orx_link_info &info, const asection &section, const eh_frame_sec_info &frames,
                                byte_view contents, std::vector<eh_frame_array_ent> *search_table);
