// Reading the file header and the header tables, as objects and core files both need.
#pragma once

#include "orx/elf/backend.h"

/// The file header; nothing, with `orx_error_wrong_format`, unless it is that of an ELF32 file which `backend` can
/// read, going by byte order and machine.
std::optional<elf_internal_ehdr> orx_elf_read_file_header(orx &file, const elf_backend_data &backend);

/// Section header 0, which holds the counts that are too large for the file header.
std::optional<elf_shdr> orx_elf_read_first_section_header(orx &file);

/// Reads the `e_phnum` program headers into the ELF data of `file`.
[[nodiscard]] bool orx_elf_read_program_headers(orx &file);
