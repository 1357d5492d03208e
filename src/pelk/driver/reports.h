// What the driver says about itself and its installation.
#pragma once

#include "pelk/specs/driver_state.h"

namespace pelk {

/// Answers the first of the "-print-" options that was given; false when there is none.
bool answer_query(driver_state &state);

void print_usage(std::string_view progname, bool verbose);
void print_bug_address(std::string_view ending);
void print_version(std::string_view progname);
/// The lines with which "-v" begins.
void print_configuration(const driver_state &state);

} // namespace pelk
