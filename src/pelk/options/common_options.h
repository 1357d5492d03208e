// The options that mean the same in every language.
#pragma once

#include "pelk/options/option_processor.h"

namespace pelk {

/// The handler for `CLF_COMMON`.
bool common_handle_option(option_processor &processor, const cl_decoded_option &decoded, option_origin origin);

/// Whether all that -ffast-math allows is allowed.
bool fast_math_flags_set_p(const pelk_options &opts);

/// Adds the items of a list in which "\," stands for a comma.
void add_comma_separated_to_vector(std::vector<std::string> &items, std::string_view list);

/// `name` without an ending of one to four characters behind a dot.
std::string_view strip_off_ending(std::string_view name);
/// The last component of `path`, up to its last dot.
std::string_view base_of_path(std::string_view path);

} // namespace pelk
