// The text interface's keys: the control-X bindings that switch the windows and the focus, and single-key mode, in
// which one key runs one command.
#pragma once

namespace vesk {

enum tui_key_mode : int {
  /// Normal line editing.
  TUI_COMMAND_MODE = 0,
  /// Single keys run commands.
  TUI_SINGLE_KEY_MODE = 1,
  /// One command line typed while in single-key mode.
  TUI_ONE_COMMAND_MODE = 2,
};

tui_key_mode tui_current_key_mode();
/// The single-key map in single-key mode, the standard map otherwise; the status line is redrawn.
void tui_set_key_mode(tui_key_mode mode);
/// Adds the editor functions and the key maps.
void tui_initialize_readline();
/// Puts the standard key map back, as the windows go.
void tui_restore_standard_keymap();
/// The editor's start-up hook while the windows are up.
int tui_rl_startup_hook();

} // namespace vesk
