// Turning the section headers of an input into sections.
#pragma once

#include "orx/elf/file_data.h"

/// Makes `headers` the section headers of `file`, and from them its sections, special tables, relocation counts and
/// groups. A file without section names gets no sections. The file header and the program headers must have been read.
[[nodiscard]] bool orx_elf_make_sections(orx &file, std::vector<elf_internal_shdr> headers);
