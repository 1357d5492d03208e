// The notes of an object.
#pragma once

#include "orx/elf/file_data.h"

/// Takes the build id and the probe descriptions from a note section; false when it is damaged.
[[nodiscard]] bool orx_elf_read_object_notes(orx &file, const elf_shdr &section);
