// The options that ask for debugging information, or for debugging the compiler itself.
#pragma once

#include "pelk/options/option_processor.h"

namespace pelk {

/// Acts on "-d" and the "-g" options; false for any other.
bool handle_debug_option(option_processor &processor, const cl_decoded_option &decoded, source_location location);

/// `NO_DEBUG` asks for the format already chosen, or the target's own. `level` may be empty.
void set_debug_level(option_processor &processor, debug_info_type type, bool extended, std::string_view level,
                     source_location location);

/// Acts on the argument of "-femit-struct-debug-detailed=".
void set_struct_debug_option(option_processor &processor, std::string_view items, source_location location);

} // namespace pelk
