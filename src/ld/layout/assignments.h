// Gives the script's symbols and data their values, by a layout that has already been made.
#pragma once

#include "ld/script/evaluator.h"

namespace ld {

class linker;

void lang_do_assignments(linker &link, lang_phase_type phase);

/// Defines ".startof.NAME" and ".sizeof.NAME" for the output sections that are asked about in this way.
void lang_set_startof(linker &link);

} // namespace ld
