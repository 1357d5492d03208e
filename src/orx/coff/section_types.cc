/*
 * Translates COFF section types into the library's flags and back. Both directions ask
 * `type_of_name`, but at different moments: reading goes by the type first and turns to the name
 * when the type says too little, while writing lets a well-known name win over the flags.
 */
#include "orx/coff/section_types.h"

#include "orx/coff/headers.h"

namespace {

/// The type that a well-known name stands for, or 0.
uint32_t type_of_name(std::string_view name) {
  if (name == ".text") return STYP_TEXT;
  if (name == ".data") return STYP_DATA;
  if (name == ".bss") return STYP_BSS;
  if (name == coff_library_section) return STYP_LIB;
  const bool is_debugging = name.starts_with(".debug") || name.starts_with(".zdebug") || name.starts_with(".stab");
  return is_debugging || name == ".comment" ? STYP_INFO : 0;
}

uint32_t type_of_flags(section_flags flags) {
  // The first match wins, so the order ranks the flags: a section with SEC_DATA and SEC_READONLY
  // becomes STYP_DATA, and STYP_LIT is left for read-only sections that are neither code nor data.
  constexpr std::pair<section_flags, uint32_t> choices[] = {{SEC_CODE, STYP_TEXT},
                                                            {SEC_DATA, STYP_DATA},
                                                            {SEC_READONLY, STYP_LIT},
                                                            {SEC_LOAD, STYP_TEXT},
                                                            {SEC_ALLOC, STYP_BSS}};
  for (const auto &[flag, type] : choices)
    if (flags.any(flag)) return type;
  return 0;
}

} // namespace

section_flags styp_to_sec_flags(std::string_view name, uint32_t type) {
  // The whole mask must match; a type with just some of its bits goes on to the tests below.
  if ((type & STYP_LIT) == STYP_LIT) return SEC_ALLOC | SEC_LOAD | SEC_READONLY;
  const section_flags never_load = type & STYP_NOLOAD ? SEC_NEVER_LOAD : SEC_NO_FLAGS;
  const section_flags loading = never_load ? SEC_NEVER_LOAD | SEC_COFF_SHARED_LIBRARY : SEC_ALLOC | SEC_LOAD;
  const bool says_enough = type & (STYP_TEXT | STYP_DATA | STYP_BSS | STYP_INFO | STYP_PAD);
  const uint32_t kind = says_enough ? type : type_of_name(name);
  if (kind & STYP_TEXT) return loading | SEC_CODE;
  if (kind & STYP_DATA) return loading | SEC_DATA;
  if (kind & STYP_BSS) return never_load | SEC_ALLOC;
  if (kind & STYP_INFO) return never_load | SEC_DEBUGGING;
  if (kind & STYP_PAD) return SEC_NO_FLAGS;
  // By now `kind` came from the name and is either STYP_LIB or 0. The library list takes no memory
  // in the program.
  return kind == STYP_LIB ? never_load : never_load | SEC_ALLOC | SEC_LOAD;
}

uint32_t sec_to_styp_flags(std::string_view name, section_flags flags) {
  const uint32_t named = type_of_name(name);
  return (named ? named : type_of_flags(flags)) |
         (flags.any(SEC_NEVER_LOAD | SEC_COFF_SHARED_LIBRARY) ? STYP_NOLOAD : 0);
}

// The result is a power of two: 0 means 1 byte, 2 means 4 and 3 means 8. `.stabstr` has to be
// tested before its own prefix `.stab`.
unsigned coff_section_alignment(std::string_view name) {
  // The pieces of these tables must follow each other without gaps when they are linked.
  if (name.starts_with(".stabstr")) return 0;
  return name.starts_with(".stab") || name == ".ctors" || name == ".dtors" ? 2 : 3;
}
