// The archiver as an MRI librarian: commands from standard input build one archive at a time in memory.
#pragma once

#include "corvel/ar/settings.h"
#include "orx/core/types.h"

namespace corvel {

/// Obeys the script and gives the exit status. An error ends it, unless it is typed at a terminal.
int run_mri_script(orx_library &library, const archiver_settings &settings);

} // namespace corvel
