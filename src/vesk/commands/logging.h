// Logging: copies everything the debugger prints into a file ("vesk.txt" unless set otherwise), or sends it only
// there. The five well-known streams are replaced by the file, or by a tee of the screen and the file, and the
// current structured output is redirected to the same stream.
#pragma once

#include "vesk/commands/command.h"

#include <string>

namespace vesk {

void set_logging_on(command_args args, int from_tty);
void set_logging_off(command_args args, int from_tty);

/// Whether logging is on, and to which file.
bool logging_active();

/// Registers "set logging" and "show logging" with their commands and settings.
void _initialize_cli_logging();

} // namespace vesk
