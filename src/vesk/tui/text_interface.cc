#include "vesk/tui/text_interface.h"

#include "libquarn/program.h"
#include "vesk/arch/disassembly.h"
#include "vesk/commands/command.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/target/target.h"
#include "vesk/tui/key_bindings.h"
#include "vesk/tui/layouts.h"
#include "vesk/tui/register_window.h"
#include "vesk/tui/source_windows.h"
#include "vesk/tui/status_line.h"
#include "vesk/tui/terminal_fitness.h"
#include "vesk/tui/terminal_io.h"
#include "vesk/tui/window_commands.h"
#include "vesk/tui/window_primitives.h"
#include "vesk/values/memory_values.h"

#include <csignal>
#include <curses.h>
#include <readline/readline.h>
#include <unistd.h>

namespace vesk {
namespace {

struct interface_state {
  bool active = false;
  /// Curses has not been started yet.
  bool finish_init = true;
  /// The mode is to be switched on when the interpreter resumes.
  bool start_enabled = false;
  bool is_top_level = false;
  /// Guards the register refresh against itself.
  bool refreshing_registers = false;
  SCREEN *screen = nullptr;
  observable<breakpoint *>::token created, deleted, modified;
  observable<inferior *>::token inferior_exit;
};

interface_state &state() {
  static interface_state s;
  return s;
}

void report(const vesk_exception &caught) { exception_print(*vesk_stderr(), caught); }

void check_registers(frame_info *frame) {
  interface_state &s = state();
  if (s.refreshing_registers) return;
  s.refreshing_registers = true;
  try {
    tui_check_data_values(frame);
  } catch (const vesk_exception &caught) {
    s.refreshing_registers = false;
    report(caught);
    return;
  }
  s.refreshing_registers = false;
}

void selected_frame_level_changed_hook(int level) {
  if (level < 0) return;
  try {
    frame_info *frame = get_selected_frame(nullptr);
    if (const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame))
      if (symtab *s = find_pc_line(*pc, false).symtab) select_source_symtab(s);
    tui_show_frame_info(frame);
    if (tui_is_window_visible(DATA_WIN)) check_registers(frame);
  } catch (const vesk_exception &caught) {
    report(caught);
  }
}

void print_frame_info_listing_hook(symtab *s, int, int, int) {
  select_source_symtab(s);
  tui_show_frame_info(get_selected_frame(nullptr));
}

void register_changed_hook(int) {
  if (!has_stack_frames()) return;
  check_registers(get_selected_frame(nullptr));
}

void install_hooks() {
  interface_state &s = state();
  frame_display().selected_frame_level_changed = selected_frame_level_changed_hook;
  frame_display().print_frame_info_listing = print_frame_info_listing_hook;
  set_query_hook(tui_query_hook);
  deprecated_register_changed_hook = register_changed_hook;
  disassembly_window() = [](veskarch *arch, CORE_ADDR low) {
    if (!tui_is_window_visible(DISASSEM_WIN)) return false;
    tui_show_assembly(arch, low);
    return true;
  };
  const auto breakpoints_changed = [](breakpoint *) { tui_update_all_breakpoint_info(); };
  s.created = observers().breakpoint_created.attach(breakpoints_changed);
  // Told while the breakpoint still exists: its marks go now.
  s.deleted = observers().breakpoint_deleted.attach([](breakpoint *b) { tui_update_all_breakpoint_info(b); });
  s.modified = observers().breakpoint_modified.attach(breakpoints_changed);
  s.inferior_exit = observers().inferior_exit.attach([](inferior *) {
    tui_set_key_mode(TUI_COMMAND_MODE);
    tui_show_frame_info(nullptr);
    tui_display_main();
  });
}

void remove_hooks() {
  interface_state &s = state();
  frame_display() = {};
  set_query_hook(nullptr);
  deprecated_register_changed_hook = nullptr;
  disassembly_window() = nullptr;
  observers().breakpoint_created.detach(s.created);
  observers().breakpoint_deleted.detach(s.deleted);
  observers().breakpoint_modified.detach(s.modified);
  observers().inferior_exit.detach(s.inferior_exit);
}

/// Starts curses, the first time the mode is switched on.
void start_curses() {
  interface_state &s = state();
  // Curses takes on a terminal that cannot place its cursor, and draws on it a screen that shows nothing usable.
  switch (windows_terminal_fitness()) {
  case terminal_fitness::unknown_type: error("Cannot start the TUI: the terminal type is unknown.");
  case terminal_fitness::no_cursor_addressing: error("Cannot start the TUI: the terminal cannot address its cursor.");
  case terminal_fitness::fit: break;
  }
  s.screen = newterm(nullptr, stdout, stdin);
  if (s.screen == nullptr) error("Cannot start the TUI: the terminal type is unknown.");
  set_term(s.screen);
  cbreak();
  noecho();
  nodelay(stdscr, FALSE);
  nl();
  keypad(stdscr, TRUE);
  tui_set_term_height_to(LINES);
  tui_set_term_width_to(COLS);
  def_prog_mode();
  tui_show_frame_info(nullptr);
  tui_set_layout(SRC_COMMAND, TUI_UNDEFINED_REGS);
  tui_set_win_focus_to(TUI_SRC_WIN());
  keypad(TUI_CMD_WIN()->generic.handle, TRUE);
  wrefresh(TUI_CMD_WIN()->generic.handle);
  s.finish_init = false;
}

/// Gives the terminal back as it was found, however the debugger ends: it runs with the clean-up of the run, while
/// standard output is still open for the sequences that leave the windows' screen.
void disable_at_exit() {
  if (!state().active) return;
  if (auto caught = catch_exception(RETURN_MASK_ALL, [] { tui_disable(); })) report(*caught);
  if (state().active) {
    state().active = false;
    endwin();
  }
}

/// Leaves the windows' screen and mode when the debugger ends for a core file without its clean-up, and touches nothing
/// else: the core file is for the state that the debugger was in.
void leave_screen_before_abort() {
  if (state().active && !isendwin()) endwin();
}

void handle_sigwinch(int) { tui_mark_resized(); }

/// The interpreter of the text windows: the console's commands and prompt, with windows when the mode is on.
class tui_interpreter : public interp {
public:
  tui_interpreter() : interp("tui") {}

  void init_proc(bool top_level) override {
    state().is_top_level = top_level;
    xatexit(disable_at_exit);
    set_leaving_windows_before_quit(disable_at_exit);
    set_terminal_reset_before_abort(leave_screen_before_abort);
    tui_initialize_static_data();
    tui_initialize_io();
    struct sigaction action = {};
    action.sa_handler = handle_sigwinch;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGWINCH, &action, nullptr);
    if (::isatty(STDOUT_FILENO) != 0) tui_initialize_readline();
  }

  bool resume_proc() override {
    cli_ui_out &console = *tui_console_out();
    ui_file *before = console.set_stream(vesk_stdout());
    ui_file *old_stdout = vesk_stdout();
    if (console_reader().setup_reader) console_reader().setup_reader();
    // A logging redirection survives: only a builder that wrote to the old standard output follows the new one.
    console.set_stream(before == old_stdout ? vesk_stdout() : before);
    if (state().start_enabled) {
      if (auto caught = catch_exception(RETURN_MASK_ERROR, [] { tui_enable(); })) report(*caught);
    }
    return true;
  }

  bool suspend_proc() override {
    state().start_enabled = state().active;
    tui_disable();
    if (console_reader().disable_reader) console_reader().disable_reader();
    return true;
  }

  std::optional<vesk_exception> exec_proc(const char *command) override {
    const std::string copy(command);
    return safe_execute_command(ui_out_proc(), copy.c_str(), 1);
  }
  bool has_exec_proc() const override { return true; }
  bool prompt_proc_p() override { return !interp_quiet_p(this); }
  ui_out *ui_out_proc() override { return state().active ? tui_out() : tui_console_out(); }
  void command_loop_proc() override {
    if (console_reader().command_loop) console_reader().command_loop();
  }
  std::optional<std::pair<int, int>> text_window_size() override { return tui_get_command_dimension(); }
  bool set_layout_for_display(std::string_view name) override {
    return state().active && tui_set_layout_for_display_command(name) == TUI_SUCCESS;
  }
  bool paged_output() const override { return true; }
};

} // namespace

bool tui_active() { return state().active; }

bool tui_allowed_p() { return state().is_top_level && ::isatty(STDOUT_FILENO) != 0; }

void tui_enable() {
  interface_state &s = state();
  if (!tui_allowed_p()) error("TUI mode not allowed");
  if (s.active) return;
  {
    // Curses keeps the terminal's mode here as the shell's, which it gives back when the windows go and the debugger
    // ends; a command that switches them on runs in a mode of its own.
    const between_commands_guard between_commands;
    if (s.finish_init) {
      // Laid out for the size it has now.
      tui_set_win_resized_to(false);
      start_curses();
    } else {
      def_shell_mode();
      clearok(stdscr, TRUE);
    }
  }
  install_hooks();
  rl_startup_hook = tui_rl_startup_hook;
  tui_update_variables();
  tui_setup_io(true);
  s.active = true;
  if (frame_info *frame = deprecated_safe_get_selected_frame()) tui_show_frame_info(frame);
  tui_set_key_mode(tui_current_key_mode());
  // A size that changed while the windows were down is taken now, not at the next key.
  if (tui_win_resized()) {
    tui_set_win_resized_to(false);
    tui_resize_all();
  }
  tui_refresh_all_win();
  // Leaving the windows took the terminal out of its keypad mode, which curses would set again only at the next key
  // read: the key that comes first would arrive as the plain terminal sends it.
  if (tui_win_info *command = TUI_CMD_WIN()) keypad(command->generic.handle, tui_win_with_focus() != command);
  target_terminal_save_ours();
  tui_update_vesk_sizes();
}

void tui_disable() {
  interface_state &s = state();
  if (!s.active) return;
  tui_restore_standard_keymap();
  remove_hooks();
  rl_startup_hook = nullptr;
  rl_already_prompted = 0;
  // The line that switched the windows off stays in the command window for when they come back.
  tui_finish_input_line();
  endwin();
  tui_setup_io(false);
  target_terminal_save_ours();
  s.active = false;
  tui_update_vesk_sizes();
}

bool tui_is_window_visible(tui_win_type type) {
  if (!tui_active()) return false;
  tui_win_info *win = tui_win_list(type);
  return win != nullptr && win->generic.is_visible;
}

std::optional<std::pair<int, int>> tui_get_command_dimension() {
  tui_win_info *command = TUI_CMD_WIN();
  if (!tui_active() || command == nullptr) return std::nullopt;
  return std::pair{command->generic.width, command->generic.height};
}

void _initialize_tui_interp() {
  interface_state &s = state();
  // The text interface stands in for the console; its windows appear only when asked for.
  if (interpreter_p() == "tui") s.start_enabled = true;
  if (interpreter_p() == "console") interpreter_p() = "tui";
  interp_add(std::make_unique<tui_interpreter>());
  observers().new_objfile.attach([](objfile *) {
    if (tui_active()) tui_display_main();
  });
  add_cmd("enable", class_tui, [](command_args, int) { tui_enable(); }, "Enable TUI display mode.", tui_command_list());
  add_cmd(
      "disable", class_tui, [](command_args, int) { tui_disable(); }, "Disable TUI display mode.", tui_command_list());
}

} // namespace vesk
