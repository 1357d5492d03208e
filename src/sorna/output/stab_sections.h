// The record that opens a stabs section and says how large it and its strings are.
#pragma once

#include "sorna/model/segment.h"

namespace sorna {

class assembly;

/// Writes the record into `section`, which is current and is being used for the first time.
void obj_elf_init_stab_section(assembly &as, segment &section);
/// Completes the records, once the sections have their sizes.
void adjust_stab_sections(assembly &as);

} // namespace sorna
