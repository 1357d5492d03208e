// The text interface as a whole: the "tui" interpreter that stands in for the console, switching the full-screen
// mode on and off, and the hooks by which stops, frame changes and breakpoint changes reach the windows.
#pragma once

#include "vesk/tui/window_model.h"

#include <optional>
#include <utility>

namespace vesk {

/// Whether the full-screen mode is on.
bool tui_active();
/// Whether it may be: the interpreter is the top-level one and standard output is a terminal.
bool tui_allowed_p();
/// Switches the mode on; the error "TUI mode not allowed" where it cannot be.
void tui_enable();
void tui_disable();
bool tui_is_window_visible(tui_win_type type);
/// The command window's width and height while the mode is on.
std::optional<std::pair<int, int>> tui_get_command_dimension();

void _initialize_tui_interp();

} // namespace vesk
