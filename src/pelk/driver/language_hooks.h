// All in which the three drivers differ: what they make of the decoded command line before it is read.
#pragma once

#include "pelk/options/option_decoder.h"

namespace pelk {

class diagnostic_context;

enum class driver_language { c, cxx, preprocessor };

struct rewritten_options {
  decoded_options options;
  /// How many of the inputs are libraries that the user did not name.
  size_t added_libraries = 0;
};

rewritten_options lang_specific_driver(driver_language language, const decoded_options &options,
                                       diagnostic_context &diagnostics);

} // namespace pelk
