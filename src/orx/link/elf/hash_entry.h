// A global symbol of an ELF link.
#pragma once

#include "orx/elf/symbol.h"
#include "orx/link/generic/hash_entry.h"

struct elf_internal_verdef;
struct orx_elf_version_tree;

/// In `indx`, `dynindx`, `got` and `plt`: there is none.
inline constexpr int32_t elf_no_index = -1;

/// In `indx`: a relocation of the output names the symbol, so it is written even when symbols are stripped.
inline constexpr int32_t elf_index_needed = -2;

/// The size of an address, and so of a GOT slot and of an entry of a constructor table.
inline constexpr unsigned elf_address_size = 4;

/// The visibilities that keep a symbol inside its module.
constexpr bool elf_visibility_is_local(uint8_t visibility) {
  return visibility == STV_INTERNAL || visibility == STV_HIDDEN;
}

/// What ELF adds to a link entry. "Regular" means an object that is linked in; "dynamic" a shared object.
struct elf_link_hash_entry : orx_link_hash_entry {
  uint8_t st_type = STT_NOTYPE;
  uint8_t other = 0; ///< `st_other`, whose low bits are the visibility.

  int32_t indx = elf_no_index;    ///< In the output's symbol table.
  int32_t dynindx = elf_no_index; ///< In `.dynsym`.
  int32_t got = 0;                ///< Until sizing a count of references; then the offset of its slot.
  int32_t plt = 0;                ///< The same for the procedure linkage table.
  uint32_t size = 0;
  uint32_t dynstr_index = 0;   ///< Its name's index in the dynamic string table; once that is final, the offset.
  uint32_t elf_hash_value = 0; ///< Set when `.hash` is sized.

  bool ref_regular : 1 = false;
  bool def_regular : 1 = false;
  bool ref_dynamic : 1 = false; ///< Also set when a regular definition has replaced a shared object's.
  bool def_dynamic : 1 = false;
  bool ref_regular_nonweak : 1 = false;
  bool ref_dynamic_nonweak : 1 = false;
  bool dynamic_def : 1 = false;      ///< Some shared object defines it, whichever definition has won.
  bool dynamic_adjusted : 1 = false; ///< The back end has adjusted it.
  bool needs_copy : 1 = false;
  bool needs_plt : 1 = false;
  bool non_got_ref : 1 = false; ///< Referred to other than through the GOT or the PLT.
  bool pointer_equality_needed : 1 = false;
  bool non_elf : 1 = true; ///< No ELF input has mentioned it yet.
  bool hidden : 1 = false; ///< Its version is not the default one.
  bool forced_local : 1 = false;
  bool dynamic : 1 = false; ///< The dynamic list exports it.
  bool mark : 1 = false;    ///< Garbage collection has reached it.
  bool unique_global : 1 = false;

  elf_link_hash_entry *weakdef = nullptr;  ///< For a shared object's weak definition: the strong one at its address.
  elf_internal_verdef *verdef = nullptr;   ///< The version of a shared object's definition.
  orx_elf_version_tree *vertree = nullptr; ///< The version of a regular definition.

  elf_link_hash_entry &real() { return static_cast<elf_link_hash_entry &>(orx_link_hash_entry::real()); }

  uint8_t visibility() const { return other & STV_MASK; }
  void set_visibility(uint8_t visibility) { other = (other & ~STV_MASK) | visibility; }
  bool has_local_visibility() const { return elf_visibility_is_local(visibility()); }

  /// Gives it hidden visibility, unless it is internal already.
  void make_hidden() {
    if (visibility() != STV_INTERNAL) set_visibility(STV_HIDDEN);
  }

  /// Takes `visibility` if that is stricter: internal before hidden before protected before default.
  void merge_visibility(uint8_t visibility) {
    if (visibility != STV_DEFAULT && (this->visibility() == STV_DEFAULT || visibility < this->visibility()))
      set_visibility(visibility);
  }

  bool is_dynamic() const { return dynindx != elf_no_index; }
  bool is_function() const { return orx_elf_is_function_type(st_type); }

  /// A common symbol of a regular object that has been given its space.
  bool is_common_definition() const { return type == orx_link_hash_defined && !def_regular && !def_dynamic; }

  /// The name without its version.
  std::string_view base_name() const { return string.substr(0, string.find(ELF_VER_CHR)); }

  void clear_version() {
    verdef = nullptr;
    vertree = nullptr;
  }
};

/// An entry of an ELF link's table as what it is.
inline elf_link_hash_entry &elf_entry(orx_link_hash_entry &entry) { return static_cast<elf_link_hash_entry &>(entry); }
