// The warnings that other options turn on and off, unless the user has set them.
#pragma once

#include "pelk/options/option_processor.h"

namespace pelk {

/// What an option implies in every language.
bool common_handle_option_auto(option_processor &processor, const cl_decoded_option &decoded, option_origin origin);
/// What it implies in the processor's own language; a front end installs this among its handlers.
bool language_handle_option_auto(option_processor &processor, const cl_decoded_option &decoded, option_origin origin);

} // namespace pelk
