// The options and target names for PE images. The library has no such format, and its one COFF format has no long
// section names, so these are only checked: a command line that is shared with other processors keeps its meaning.
#pragma once

#include "corvel/trasker/option_tables.h"

namespace corvel {

/// Reports a bad argument of one of these options; any other option is let pass.
void check_pe_option(copy_option option, std::string_view argument);

/// The PE format that an EFI target name stands for; any other name as it is. `side` is "input" or "output".
std::string_view convert_efi_target(std::string_view name, std::string_view side);

} // namespace corvel
