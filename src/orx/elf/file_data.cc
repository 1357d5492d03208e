/*
 * Hands out the program headers as a view into the file's own vector, not a copy.
 */
#include "orx/elf/file_data.h"

#include "orx/core/error.h"

std::optional<std::span<const elf_internal_phdr>> orx_get_elf_phdrs(const orx &file) {
  if (orx_is_elf(file) && (file.format == orx_object || file.format == orx_core)) return elf_tdata(file).phdr;
  orx_set_error(orx_error_wrong_format);
  return std::nullopt;
}
