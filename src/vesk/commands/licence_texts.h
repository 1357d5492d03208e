// The commands that print the conditions of redistribution and the disclaimer of warranty.
#pragma once

#include "vesk/commands/command.h"

namespace vesk {

void show_copying_command(command_args args, int from_tty);
void show_warranty_command(command_args args, int from_tty);

/// Registers show and info copying and warranty.
void _initialize_copying();

} // namespace vesk
