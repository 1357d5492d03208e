/*
 * Connects keys of the line editor to window actions and keeps the key mode that decides which
 * keymap is in force. In single-key mode a letter submits a whole command, while other printable
 * keys start an ordinary line; either way the mode becomes one-command until `tui_rl_startup_hook`
 * brings single-key mode back for the next line. The keymaps exist only after
 * `tui_initialize_readline`; before that, a mode change is merely recorded and shown.
 */
#include "vesk/tui/key_bindings.h"

#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/tui/layouts.h"
#include "vesk/tui/register_window.h"
#include "vesk/tui/status_line.h"
#include "vesk/tui/terminal_io.h"
#include "vesk/tui/text_interface.h"
#include "vesk/tui/window_commands.h"

#include <cstdio>
#include <curses.h>
#include <readline/readline.h>

namespace vesk {
namespace {

struct single_key_command {
  int key;
  const char *command;
};
// `q` has no entry because it is bound to leaving single-key mode.
constexpr single_key_command tui_commands[] = {
    {'c', "continue"}, {'d', "down"}, {'f', "finish"},      {'n', "next"},  {'r', "run"},
    {'s', "step"},     {'u', "up"},   {'v', "info locals"}, {'w', "where"},
};

struct key_state {
  tui_key_mode mode = TUI_COMMAND_MODE;
  // All null until the editor is set up; a non-null `single_key` marks that as done.
  Keymap single_key = nullptr, single_key_ctlx = nullptr, standard = nullptr;
};

key_state &keys() {
  static key_state s;
  return s;
}

const single_key_command *command_of(int key) {
  for (const single_key_command &command : tui_commands)
    if (command.key == key) return &command;
  return nullptr;
}

/// Runs a step of the windows from inside the line editor, which must not see our errors pass through it.
template <class Step> void guarded(Step step) {
  try {
    step();
  } catch (const vesk_exception &caught) {
    exception_print(*vesk_stderr(), caught);
  }
}

// Only one side may hold the terminal: the editor lets go of it before the windows start and takes
// it back after they have closed.
int tui_rl_switch_mode(int, int) {
  if (tui_active()) {
    guarded([] { tui_disable(); });
    rl_prep_terminal(0);
  } else {
    rl_deprep_terminal();
    try {
      tui_enable();
    } catch (const vesk_exception &caught) {
      // The windows stay off: the editor takes the terminal back and goes on with the line, and the reason shows
      // under it, not after what was typed.
      rl_prep_terminal(0);
      rl_crlf();
      std::fflush(rl_outstream);
      exception_print(*vesk_stderr(), caught);
      rl_on_new_line();
      rl_redisplay();
      return 0;
    }
  }
  // The editor starts again in the new mode with an empty line, which must not repeat the last command.
  if (rl_end != 0) rl_kill_text(0, rl_end);
  rl_newline(1, '\n');
  dont_repeat();
  return 0;
}

int tui_rl_delete_other_windows(int, int key) {
  if (!tui_active()) tui_rl_switch_mode(0, key);
  // Asked again because the switch just above can fail and leave the windows off.
  if (tui_active())
    guarded([] {
      const tui_layout_type layout = tui_current_layout();
      tui_set_layout(layout == DISASSEM_COMMAND || layout == DISASSEM_DATA_COMMAND ? DISASSEM_COMMAND : SRC_COMMAND,
                     TUI_UNDEFINED_REGS);
    });
  return 0;
}

// Steps through the two-window layouts: source with disassembly, disassembly with registers,
// source with registers, and round again. A single window leads to the first of these.
int tui_rl_change_windows(int, int key) {
  if (!tui_active()) tui_rl_switch_mode(0, key);
  if (tui_active())
    guarded([] {
      tui_layout_type layout = SRC_COMMAND;
      switch (tui_current_layout()) {
      case SRC_COMMAND:
      case DISASSEM_COMMAND:
      case SRC_DATA_COMMAND: layout = SRC_DISASSEM_COMMAND; break;
      case SRC_DISASSEM_COMMAND: layout = DISASSEM_DATA_COMMAND; break;
      case DISASSEM_DATA_COMMAND: layout = SRC_DATA_COMMAND; break;
      default: layout = SRC_COMMAND; break;
      }
      tui_set_layout(layout, TUI_UNDEFINED_REGS);
    });
  return 0;
}

int tui_rl_other_window(int, int key) {
  if (!tui_active()) tui_rl_switch_mode(0, key);
  guarded([] {
    tui_win_info *win = tui_next_win(tui_win_with_focus());
    if (win == nullptr) return;
    tui_set_win_focus_to(win);
    if (TUI_DATA_WIN() != nullptr && TUI_DATA_WIN()->generic.is_visible) tui_refresh_data_win();
    // With `keypad` on, curses turns arrow and function keys into single codes. It is off while
    // the command window has the focus, so that the editor gets their raw sequences.
    if (TUI_CMD_WIN() != nullptr) keypad(TUI_CMD_WIN()->generic.handle, win != TUI_CMD_WIN());
  });
  return 0;
}

// In single-key mode `n` puts `next` on the line and submits it as if typed.
int tui_rl_command_key(int, int key) {
  const single_key_command *command = command_of(key);
  if (command == nullptr) return 0;
  reinitialize_more_filter();
  // The command goes through the editor, so that it is in the history and its questions are read normally.
  rl_insert_text(command->command);
  rl_newline(1, '\n');
  tui_set_key_mode(TUI_ONE_COMMAND_MODE);
  return 0;
}

int tui_rl_command_mode(int count, int key) {
  // The mode changes first, which brings back the standard keymap for the rest of the line; then
  // the key itself is inserted, so `b` becomes the line's first letter.
  tui_set_key_mode(TUI_ONE_COMMAND_MODE);
  return rl_insert(count, key);
}

int tui_rl_next_keymap(int, int key) {
  if (!tui_active()) tui_rl_switch_mode(0, key);
  // One-command mode counts as single-key mode here: the toggle ends it in command mode, and the
  // next line does not return to single keys.
  tui_set_key_mode(keys().mode == TUI_COMMAND_MODE ? TUI_SINGLE_KEY_MODE : TUI_COMMAND_MODE);
  return 0;
}

void bind_in_both(int key, rl_command_func_t *function) {
  rl_bind_key_in_map(key, function, emacs_ctlx_keymap);
  rl_bind_key_in_map(key, function, keys().single_key_ctlx);
}

} // namespace

tui_key_mode tui_current_key_mode() { return keys().mode; }

void tui_set_key_mode(tui_key_mode mode) {
  key_state &s = keys();
  s.mode = mode;
  // One-command mode uses the standard keymap, just as command mode does.
  if (s.single_key != nullptr) rl_set_keymap(mode == TUI_SINGLE_KEY_MODE ? s.single_key : s.standard);
  tui_show_locator_content();
}

// Leaves the recorded mode alone, so the startup hook can put the single-key map back later.
void tui_restore_standard_keymap() {
  if (keys().standard != nullptr) rl_set_keymap(keys().standard);
}

int tui_rl_startup_hook() {
  // Tells readline that the prompt is already on the screen, so that it does not print it again.
  rl_already_prompted = 1;
  tui_finish_input_line();
  if (keys().mode != TUI_COMMAND_MODE && immediate_quit() == 0) tui_set_key_mode(TUI_SINGLE_KEY_MODE);
  tui_redisplay_readline();
  return 0;
}

void tui_initialize_readline() {
  key_state &s = keys();
  // The keymaps are made once; a second call must not replace them.
  if (s.single_key != nullptr) return;
  rl_add_defun("tui-switch-mode", tui_rl_switch_mode, -1);
  rl_add_defun("vesk-command", tui_rl_command_key, -1);
  rl_add_defun("next-keymap", tui_rl_next_keymap, -1);
  // A bare keymap has no bindings at all, not even for inserting characters, so each key that is
  // to work has to be bound below.
  s.single_key = rl_make_bare_keymap();
  s.single_key_ctlx = rl_make_bare_keymap();
  s.standard = rl_get_keymap();
  for (const single_key_command &command : tui_commands)
    rl_bind_key_in_map(command.key, tui_rl_command_key, s.single_key);
  // Makes Control-X a prefix in the single-key map that leads into its own second map.
  rl_generic_bind(ISKMAP, "\\C-x", reinterpret_cast<char *>(s.single_key_ctlx), s.single_key);
  // Every other key leaves single-key mode for one command line, which begins with it.
  for (int key = ' '; key < 0x7f; ++key)
    if (command_of(key) == nullptr) rl_bind_key_in_map(key, tui_rl_command_mode, s.single_key);
  // `'A' & 0x1f` is 1, which is Control-A, so the switch works after Control-X with `a`, `A` or
  // Control-A.
  for (const int key : {int('a'), int('A'), 'A' & 0x1f}) bind_in_both(key, tui_rl_switch_mode);
  bind_in_both('1', tui_rl_delete_other_windows);
  bind_in_both('2', tui_rl_change_windows);
  bind_in_both('o', tui_rl_other_window);
  // Has to follow the loop over the printable keys, which has just bound `q` to starting a command
  // line.
  rl_bind_key_in_map('q', tui_rl_next_keymap, s.single_key);
  bind_in_both('s', tui_rl_next_keymap);
}

} // namespace vesk
