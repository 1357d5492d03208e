// The expressions and convenience variables that settings, scripts and number lists use.
#pragma once

namespace vesk {

/// Makes the command machinery evaluate through this floor.
void install_command_evaluator();

} // namespace vesk
