// What a symbol of an ELF file has beyond the generic symbol.
#pragma once

#include "orx/elf/section.h"

/// Every symbol that an ELF file owns is one of these.
struct elf_symbol_type : asymbol {
  /// The record it was read from. The writer takes from it the size, `st_other` and a common symbol's alignment.
  elf_internal_sym internal_elf_sym;
  uint16_t version = 0; ///< Its entry of `.gnu.version`.
};

/// Null for a symbol that no ELF file owns.
inline elf_symbol_type *elf_symbol_from(asymbol &symbol) {
  return symbol.the_orx && orx_is_elf(*symbol.the_orx) ? &static_cast<elf_symbol_type &>(symbol) : nullptr;
}
inline const elf_symbol_type *elf_symbol_from(const asymbol &symbol) {
  return symbol.the_orx && orx_is_elf(*symbol.the_orx) ? &static_cast<const elf_symbol_type &>(symbol) : nullptr;
}

// In the `st_shndx` of an absolute symbol that is being copied, these stand for the index that one of the special
// tables will have in the output. They never reach a file.
inline constexpr uint32_t MARK_SYMTAB = 0xffffff40;
inline constexpr uint32_t MARK_DYNSYMTAB = 0xffffff41;
inline constexpr uint32_t MARK_STRTAB = 0xffffff42;
inline constexpr uint32_t MARK_SHSTRTAB = 0xffffff43;
inline constexpr uint32_t MARK_SYMTAB_SHNDX = 0xffffff44;

constexpr bool orx_elf_is_function_type(uint8_t type) { return type == STT_FUNC || type == STT_GNU_IFUNC; }

/// The size of the code that `symbol` may begin in `section`, at least 1; 0 when it is no such symbol.
inline orx_size_type orx_elf_maybe_function_sym(const asymbol &symbol, const asection &section) {
  constexpr symbol_flags not_code = BSF_SECTION_SYM | BSF_FILE | BSF_OBJECT | BSF_THREAD_LOCAL | BSF_RELC | BSF_SRELC;
  if (symbol.flags.any(not_code) || symbol.section != &section) return 0;
  const elf_symbol_type *elf = symbol.flags.any(BSF_SYNTHETIC) ? nullptr : elf_symbol_from(symbol);
  return elf && elf->internal_elf_sym.st_size != 0 ? elf->internal_elf_sym.st_size : 1;
}
