// The three sections that an a.out file has, and how a file is recognised by its header.
#pragma once

#include "orx/core/types.h"

/// Makes those of ".text", ".data" and ".bss" that are missing.
[[nodiscard]] bool aout_32_make_sections(orx &file);

/// The first section of each of those names becomes the file's own.
void aout_32_new_section_hook(asection &section);

bool sparc_aout_sunos_be_object_p(orx &file);
