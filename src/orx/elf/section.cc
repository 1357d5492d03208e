#include "orx/elf/section.h"

#include "orx/core/error.h"

uint32_t orx_elf_section_from_orx_section(const orx &file, const asection &section) {
  if (section.owner == &file && elf_section_data(section).this_idx != 0) return elf_section_data(section).this_idx;
  if (orx_is_abs_section(&section)) return SHN_ABS;
  if (orx_is_com_section(&section)) return SHN_COMMON;
  if (orx_is_und_section(&section)) return SHN_UNDEF;
  orx_set_error(orx_error_nonrepresentable_section);
  return SHN_BAD;
}
