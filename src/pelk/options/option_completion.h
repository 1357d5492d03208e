// The two steps with which a front end completes its options: defaults before they are read, consistency afterwards.
#pragma once

#include "pelk/options/option_processor.h"

namespace pelk {

/// Finds the optimisation level among `options`, and turns on or off what that level decides.
void default_options_optimization(option_processor &processor, const decoded_options &options,
                                  source_location location = unknown_location);

/// Applies one row of a table of defaults, at the level that the processor's options hold.
void maybe_default_option(option_processor &processor, const default_options &row, source_location location);

/// Settles the variables that depend on others, and reports the options that do not go together.
void finish_options(option_processor &processor, source_location location = unknown_location);

} // namespace pelk
