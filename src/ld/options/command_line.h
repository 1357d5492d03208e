// Turns the command line into settings and statements, in the order in which it was written.
#pragma once

#include <string>

namespace ld {

class linker;

// These two must be known before the other options can be decoded.

/// Ends the link if a sysroot is asked for.
void check_sysroot(linker &link);
/// The name of the emulation, from the last -m or from the environment.
std::string requested_emulation(linker &link);

/// Decodes all options. Scripts that they name are read on the spot.
void parse_args(linker &link);

} // namespace ld
