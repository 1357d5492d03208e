#include "vesk/console/terminal.h"

#include "libquarn/program.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/maintenance.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/startup.h"
#include "vesk/run/continuations.h"
#include "vesk/run/thread.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/malloced.h"
#include "vesk/support/observers.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>
#include <utility>

namespace vesk {
namespace {

using line_handler = std::function<void(std::optional<std::string> line)>;

struct terminal_state {
  std::unique_ptr<ui_file> standard_out, standard_err, standard_in;
  std::unique_ptr<command_stream> stdin_stream;
  /// Line editing for asynchronous reading: the "editing" setting.
  bool async_command_editing_p = false;
  /// Whether the line editor has been set up: only a terminal needs it.
  bool editor_ready = false;
  bool editor_installed = false;
  line_handler input_handler;
  /// Runs after each character the line editor processed; "operate-and-get-next" uses it.
  std::function<void()> after_char_processing_hook;
  /// A line continued with a trailing backslash.
  bool more_to_come = false;
  std::string line_buffer;
  // The history settings.
  bool write_history_p = false;
  unsigned history_size_setshow_var = 0;
  std::string history_filename;
  int operate_saved_history = -1;
  /// The current prompt while the line editor shows it, which it keeps a pointer to.
  std::string shown_prompt;
  async_signal_handler *sigint_token = nullptr, *sigterm_token = nullptr, *sigquit_token = nullptr,
                       *sighup_token = nullptr, *sigfpe_token = nullptr, *sigtstp_token = nullptr;
  bool hangup_ignored = false;
  /// A prompt is on the screen, and a line is being typed after it.
  bool awaiting_line = false;
  /// The terminal went away: the termination request it raised ends the debugger as a hangup does.
  volatile sig_atomic_t hung_up = 0;
};

terminal_state &state() {
  static terminal_state s;
  return s;
}

// The line editor.

void editor_line(char *line) {
  state().awaiting_line = false;
  const unique_malloced_ptr<char> owned(line);
  std::optional<std::string> text;
  if (owned) text = owned.get();
  // A copy: the handler may replace itself.
  const line_handler handler = state().input_handler;
  handler(std::move(text));
}

void remove_editor_handler() {
  if (state().editor_installed) rl_callback_handler_remove();
  state().editor_installed = false;
}

void install_editor_handler(std::string prompt) {
  remove_editor_handler();
  state().shown_prompt = std::move(prompt);
  rl_callback_handler_install(state().shown_prompt.c_str(), editor_line);
  state().editor_installed = true;
}

void operate_and_get_next_done() {
  terminal_state &s = state();
  const int delta = where_history() - s.operate_saved_history;
  for (int i = delta; i > 0; --i) rl_get_previous_history(1, 0);
  s.operate_saved_history = -1;
  rl_redisplay();
  s.after_char_processing_hook = nullptr;
}

int operate_and_get_next(int count, int key) {
  terminal_state &s = state();
  const int where = where_history();
  if (where == history_length - 1 || (history_is_stifled() && history_length >= history_max_entries))
    s.operate_saved_history = where;
  else
    s.operate_saved_history = where + 1;
  s.after_char_processing_hook = operate_and_get_next_done;
  return rl_newline(count, key);
}

/// Readies the terminal for the line editor, which would also write into a file that standard output is the codes that
/// ask the terminal to mark pasted text.
void prepare_terminal(int meta_flag) {
  if (rl_outstream == nullptr || ::isatty(::fileno(rl_outstream)) == 0)
    rl_variable_bind("enable-bracketed-paste", "off");
  rl_prep_terminal(meta_flag);
}

void setup_line_editor() {
  terminal_state &s = state();
  if (s.editor_ready) return;
  s.editor_ready = true;
  // Our own handlers see every signal; the line editor is only told to tidy the terminal.
  rl_catch_signals = 0;
  rl_readline_name = "vesk";
  if (const char *term = std::getenv("TERM")) rl_terminal_name = term;
  rl_instream = stdin;
  rl_outstream = stdout;
  rl_prep_term_function = prepare_terminal;
  rl_add_defun("operate-and-get-next", operate_and_get_next, 15);
  rl_completion_word_break_hook = vesk_completion_word_break_characters;
  rl_completion_entry_function = readline_line_completion_function;
  rl_completer_word_break_characters = const_cast<char *>(default_word_break_characters);
  rl_completer_quote_characters = "'\"";
  // A line that was read gave the terminal back already; an end that comes while the editor waits for one, such as
  // the termination signal's, gives it back here, in its line mode and with the typed keys echoed. The session's end
  // gives it back too, as the hangup's end raises the signal again and runs no clean-up of the process after it.
  xatexit(remove_editor_handler);
  make_final_cleanup(remove_editor_handler);
}

void rl_callback_read_char_wrapper() {
  rl_callback_read_char();
  if (state().after_char_processing_hook) state().after_char_processing_hook();
}

/// The plain reader of the event loop, without line editing.
void vesk_readline2() {
  state().awaiting_line = false;
  top_level_state &t = top_level();
  command_stream *stream = t.instream != nullptr ? t.instream : t.stdin_stream;
  std::optional<std::string> line = stream != nullptr ? stream->read_line() : std::nullopt;
  const line_handler handler = state().input_handler;
  handler(std::move(line));
}

void call_readline() {
  if (state().async_command_editing_p)
    rl_callback_read_char_wrapper();
  else
    vesk_readline2();
}

// Command lines.

void catch_stop_signal(bool catching);

void command_handler(const char *command) {
  top_level_state &t = top_level();
  clear_quit_flag();
  if (t.stdin_is_tty && instream_is_stdin()) reinitialize_more_filter();
  if (command == nullptr) {
    printf_unfiltered("quit\n");
    execute_command("quit", instream_is_stdin());
    return;
  }
  {
    const command_stats stats(1);
    // What the user types while the command runs (a program's run, a long step) is the next command.
    const typed_ahead_guard typed_ahead;
    execute_command(command, instream_is_stdin());
  }
  if (t.after_command) t.after_command();
}

void command_line_handler(std::optional<std::string> line) {
  terminal_state &s = state();
  top_level_state &t = top_level();
  // A line is in: until the next prompt, the stop key stops the debugger and what it runs at once.
  catch_stop_signal(false);
  const bool repeat = instream_is_stdin();
  if (annotation_level() > 1 && repeat) printf_unfiltered("\n\032\032post-%s\n", "prompt");
  std::string &buffer = s.line_buffer;
  size_t append_at = 0;
  const bool continued = s.more_to_come;
  if (s.more_to_come) {
    append_at = buffer.size();
    s.more_to_come = false;
  } else {
    buffer.clear();
  }
  wrap_here("");
  vesk_flush(*vesk_stdout());
  vesk_flush(*vesk_stderr());
  if (t.sourcing) ++t.source_line_number;
  if (!line) {
    command_handler(nullptr);
    return;
  }
  buffer.resize(append_at);
  buffer += *line;

  if (!buffer.empty() && buffer.back() == '\\') {
    // The backslash goes when the next piece is appended.
    buffer.pop_back();
    s.more_to_come = true;
    display_vesk_prompt("");
    return;
  }

  if (buffer.size() > 7 && buffer.starts_with("server ")) {
    t.server_command = true;
    command_handler(buffer.c_str() + 7);
    display_vesk_prompt(nullptr);
    return;
  }
  t.server_command = false;

  if (history().expansion_on && history().expand && repeat && t.stdin_is_tty) {
    if (auto expanded = history().expand(buffer)) {
      printf_unfiltered("%s\n", expanded->first);
      if (expanded->second) {
        display_vesk_prompt(nullptr);
        return;
      }
      buffer = std::move(expanded->first);
    }
  }

  // An empty piece after a backslash is not an empty line: nothing repeats, and the remembered line becomes empty.
  const bool backslash_remains = continued && line->empty();
  const bool blank = buffer.find_first_not_of(" \t") == std::string::npos;
  if (repeat && blank && !backslash_remains) {
    const std::string saved = t.saved_command_line;
    command_handler(saved.c_str());
    display_vesk_prompt(nullptr);
    return;
  }
  if (!buffer.empty() && input_from_terminal_p() && history().add) history().add(buffer);
  if (const size_t first = buffer.find_first_not_of(" \t"); first != std::string::npos && buffer[first] == '#')
    buffer.resize(first);
  if (repeat) {
    t.saved_command_line = buffer;
    const std::string saved = t.saved_command_line;
    command_handler(saved.c_str());
  } else {
    const std::string command = buffer;
    command_handler(command.c_str());
  }
  display_vesk_prompt(nullptr);
}

void stdin_event_handler(int error) {
  if (error != 0) {
    printf_unfiltered("error detected on stdin\n");
    delete_file_handler(STDIN_FILENO);
    // No command that waits for the target can complete any more.
    discard_all_continuations();
    discard_all_intermediate_continuations();
    execute_command("quit", instream_is_stdin());
    return;
  }
  call_readline();
}

// Signals: each real handler only raises a flag or marks its asynchronous handler.

void handle_sigint(int) {
  set_quit_flag();
  mark_async_signal_handler(state().sigint_token);
}
void handle_sigterm(int) {
  // The flag stops a busy command at its next interrupt check; the handler ends the debugger from the loop.
  set_termination_flag();
  mark_async_signal_handler(state().sigterm_token);
}
void handle_sigquit(int) { mark_async_signal_handler(state().sigquit_token); }
void handle_sighup(int) {
  // A wait that never comes back to the loop (a program that runs on, a stub that falls silent) ends as it does for a
  // termination request; the hangup's own ending follows.
  if (!state().hangup_ignored) {
    state().hung_up = 1;
    set_termination_flag();
  }
  mark_async_signal_handler(state().sighup_token);
}
void handle_sigfpe(int) { mark_async_signal_handler(state().sigfpe_token); }
void handle_sigtstp(int) { mark_async_signal_handler(state().sigtstp_token); }

void install_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

/// The terminal's stop key is caught only while a line is read, so that the line editor can give the terminal back
/// in order first. While a command runs the key keeps its default action: the debugger stops together with a shell
/// or a program it waits for, and the user's shell gets the terminal back.
void catch_stop_signal(bool catching) {
  if (!top_level().stdin_is_tty) return;
  if (catching)
    install_handler(SIGTSTP, handle_sigtstp);
  else
    ::signal(SIGTSTP, SIG_DFL);
}

/// The status of a debugger ended by the termination signal: that of a process that the signal killed.
constexpr int terminated_status = 128 + SIGTERM;

/// What the end prints begins on a line of its own, not after the prompt and what was typed there.
void end_prompt_line() {
  terminal_state &s = state();
  if (!std::exchange(s.awaiting_line, false)) return;
  if (s.editor_installed) {
    // The cursor may stand inside the line: the new line goes after all of it.
    rl_point = rl_end;
    rl_redisplay();
  }
  fputs_unfiltered("\n", *vesk_stdout());
  vesk_stdout()->flush();
}

/// Whether the target still runs a thread of the program: the stop it was asked for has not come.
bool program_executing() {
  for (const auto &thread : thread_list())
    if (thread->executing && thread->state != THREAD_EXITED) return true;
  return false;
}

void async_request_quit() {
  if (check_quit_flag()) quit();
}

void async_disconnect() {
  // A stopped program's stub is there to answer: the quit runs its own waits, which must not see the request that the
  // hangup raised. While the program still runs, the stub may never answer, and the end comes at once, as for a
  // termination request.
  if (program_executing())
    keep_termination_for_the_end();
  else
    leave_on_termination_request();
  clear_quit_flag();
  // The session ends as quit ends it, unasked, with the user's hook on quit; the debugger then ends by the hangup
  // itself, not with the status of a quit that succeeded.
  if (auto caught = catch_exception(RETURN_MASK_ALL, [] {
        const char *name = "quit";
        execute_cmd_pre_hook(lookup_cmd(name, tables().cmdlist, "", 0, true));
      }))
    exception_print(*vesk_stderr(), *caught);
  quit_force_by_signal(SIGHUP, 0);
}

void async_stop_sig() {
  if (state().editor_installed) rl_cleanup_after_signal();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t all;
  sigemptyset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  ::raise(SIGTSTP);
  // Continued, still at the prompt.
  catch_stop_signal(true);
  if (state().editor_installed) rl_reset_after_signal();
  fputs_unfiltered(get_prompt(), *vesk_stdout());
  vesk_stdout()->flush();
  dont_repeat();
}

// The history.

void set_history_size_command(const char *, int, cmd_list_element *) {
  terminal_state &s = state();
  if (s.history_size_setshow_var != UINT_MAX && s.history_size_setshow_var > unsigned(INT_MAX)) {
    const unsigned refused = s.history_size_setshow_var;
    s.history_size_setshow_var = history_is_stifled() ? unsigned(history_max_entries) : UINT_MAX;
    error("integer %u out of range", refused);
  }
  if (s.history_size_setshow_var == UINT_MAX)
    unstifle_history();
  else
    stifle_history(int(s.history_size_setshow_var));
}

void show_commands(const char *args, int from_tty) {
  static int num = 0;
  constexpr int lines_to_list = 10;
  if (args != nullptr) {
    if (args[0] == '+' && args[1] == '\0') {
      // Goes on after the lines shown last.
    } else {
      num = int(evaluator().parse_and_eval_long(args)) - history_base - lines_to_list / 2;
    }
  } else {
    num = history_length - lines_to_list;
  }
  if (num < 0) num = 0;
  if (history_length - num < lines_to_list) num = std::max(0, history_length - lines_to_list);
  for (int offset = num; offset < num + lines_to_list && offset < history_length; ++offset)
    if (HIST_ENTRY *entry = history_get(history_base + offset))
      printf_filtered("%5d  %s\n", history_base + offset, entry->line);
  num += lines_to_list;
  if (args != nullptr && from_tty) top_level().saved_command_line = "show commands +";
}

} // namespace

void setup_standard_streams() {
  terminal_state &s = state();
  top_level_state &t = top_level();
  s.standard_out = stdout_fileopen();
  s.standard_err = stderr_fileopen();
  s.standard_in = stdin_fileopen();
  vesk_stdout() = s.standard_out.get();
  vesk_stderr() = vesk_stdlog() = vesk_stdtarg() = vesk_stdtargerr() = s.standard_err.get();
  vesk_stdin() = vesk_stdtargin() = s.standard_in.get();
  s.stdin_stream = std::make_unique<command_stream>(*s.standard_in, false);
  t.stdin_stream = t.instream = s.stdin_stream.get();
  t.stdin_is_tty = ::isatty(STDIN_FILENO) != 0;
}

void vesk_setup_readline() {
  terminal_state &s = state();
  top_level_state &t = top_level();
  static std::unique_ptr<ui_file> discard = std::make_unique<ui_file>();
  if (!startup().batch_silent)
    vesk_stdout() = s.standard_out.get();
  else
    vesk_stdout() = discard.get();
  vesk_stderr() = vesk_stdlog() = vesk_stdtarg() = vesk_stdtargerr() = s.standard_err.get();
  if (t.instream != nullptr && t.instream == t.stdin_stream && t.stdin_is_tty) {
    setup_line_editor();
    s.async_command_editing_p = true;
  } else {
    s.async_command_editing_p = false;
  }
  s.input_handler = command_line_handler;
  add_file_handler(STDIN_FILENO, stdin_event_handler);
}

void vesk_disable_readline() {
  remove_editor_handler();
  delete_file_handler(STDIN_FILENO);
}

std::string top_level_prompt() {
  observers().before_prompt.notify(get_prompt());
  const std::string &prompt = get_prompt();
  if (annotation_level() >= 2) return ::format("\n\032\032pre-%s\n%s\n\032\032%s\n", "prompt", prompt, "prompt");
  return prompt;
}

void display_vesk_prompt(const char *new_prompt) {
  // What the last command printed is still buffered; the line editor writes the prompt straight to the terminal.
  vesk_flush(*vesk_stdout());
  annotate_display_prompt();
  scripts().command_nest_depth = 1;
  if (!current_interp_display_prompt_p()) return;
  if (new_prompt == nullptr && top_level().sync_execution) {
    remove_editor_handler();
    return;
  }
  std::string prompt = new_prompt != nullptr ? std::string(new_prompt) : top_level_prompt();
  // The line editor writes the prompt itself, after whatever the command left in our buffers.
  vesk_flush(*vesk_stdout());
  vesk_flush(*vesk_stderr());
  if (state().async_command_editing_p) {
    // What the command printed must reach the screen before the line editor draws the prompt.
    vesk_stdout()->flush();
    install_editor_handler(std::move(prompt));
  } else {
    fputs_unfiltered(prompt, *vesk_stdout());
    vesk_stdout()->flush();
  }
  state().awaiting_line = true;
  catch_stop_signal(true);
}

std::optional<std::string> vesk_readline_wrapper(std::string_view prompt) {
  terminal_state &s = state();
  struct saved_reader {
    line_handler input_handler;
    std::function<void()> after_char;
    ~saved_reader() {
      state().input_handler = std::move(input_handler);
      state().after_char_processing_hook = std::move(after_char);
    }
  } saved{s.input_handler, nullptr};
  std::optional<std::string> result;
  bool done = false;
  s.input_handler = [&](std::optional<std::string> line) {
    vesk_assert(!done);
    result = std::move(line);
    done = true;
    // So that "operate-and-get-next" does not act on the inner line.
    saved.after_char = std::move(state().after_char_processing_hook);
    state().after_char_processing_hook = nullptr;
    if (state().async_command_editing_p) remove_editor_handler();
  };
  saved.after_char = std::exchange(s.after_char_processing_hook, nullptr);
  display_vesk_prompt(std::string(prompt).c_str());
  while (!done && vesk_do_one_event() >= 0) {
  }
  // Back in the command that asked.
  catch_stop_signal(false);
  return result;
}

void cli_command_loop() {
  display_vesk_prompt(nullptr);
  start_event_loop([](const vesk_exception &caught) {
    exception_print(*vesk_stderr(), caught);
    // A command that the termination signal stopped: no prompt, the end.
    quit_if_terminated();
    if (state().editor_installed) {
      // The line being typed is dropped with the command it interrupted. Dropping it redraws the line where the editor
      // last left the cursor, which is no longer where the cursor is after the command's output (after an empty line
      // that repeated a command, a second prompt or the cursor moved along one); the prompt below draws it anew.
      const scoped_restore no_redraw(rl_redisplay_function, +[] {});
      rl_free_line_state();
      rl_callback_sigcleanup();
    }
    async_enable_stdin();
    display_vesk_prompt(nullptr);
    if (state().after_char_processing_hook) state().after_char_processing_hook();
  });
}

void captured_command_loop() {
  top_level().interpreter_async = true;
  current_interp_command_loop();
  execute_command("quit", instream_is_stdin());
}

void quit_if_terminated() {
  if (!termination_requested()) return;
  end_prompt_line();
  if (state().hung_up) async_disconnect();
  // A stopped program's stub is there to answer: the request ends the debugger as quit does, so that a program on a
  // board is detached from and runs on, its stub's answers are waited for as quit waits for them, and the pager and
  // the questions wait for no one. While the target still runs the program, the stub may never answer: the end comes
  // at once, and every wait on the way out ends on the request.
  if (program_executing())
    keep_termination_for_the_end();
  else
    leave_on_termination_request();
  clear_quit_flag();
  // Ended by the signal, the debugger says so as a process killed by it would: its run did not succeed.
  quit_force_with_status(terminated_status, instream_is_stdin());
}

void async_init_signals() {
  terminal_state &s = state();
  s.sigint_token = create_async_signal_handler(async_request_quit);
  s.sigterm_token = create_async_signal_handler(quit_if_terminated);
  s.sigquit_token = create_async_signal_handler([] {});
  s.sighup_token = create_async_signal_handler([] {
    if (!state().hangup_ignored) async_disconnect();
  });
  s.sigfpe_token = create_async_signal_handler([] { error("Erroneous arithmetic operation."); });
  s.sigtstp_token = create_async_signal_handler(async_stop_sig);
  install_handler(SIGINT, handle_sigint);
  install_handler(SIGTERM, handle_sigterm);
  ::signal(SIGTRAP, SIG_DFL);
  install_handler(SIGQUIT, handle_sigquit);
  struct sigaction old_hup = {};
  ::sigaction(SIGHUP, nullptr, &old_hup);
  s.hangup_ignored = old_hup.sa_handler == SIG_IGN;
  install_handler(SIGHUP, handle_sighup);
  install_handler(SIGFPE, handle_sigfpe);
}

void init_history() {
  terminal_state &s = state();
  using_history();
  if (const char *size = std::getenv("HISTSIZE")) {
    const long value = std::strtol(size, nullptr, 10);
    s.history_size_setshow_var = value < 0 ? 0 : unsigned(std::min<long>(value, INT_MAX));
  } else if (s.history_size_setshow_var == 0) {
    s.history_size_setshow_var = 256;
  }
  if (s.history_size_setshow_var == UINT_MAX)
    unstifle_history();
  else
    stifle_history(int(s.history_size_setshow_var));
  if (const char *file = std::getenv("VESKHISTFILE"))
    s.history_filename = file;
  else if (s.history_filename.empty())
    s.history_filename = startup().current_directory + "/.vesk_history";
  read_history(s.history_filename.c_str());
  history().add = [](const std::string &line) { add_history(line.c_str()); };
  history().expand = [](const std::string &line) -> std::optional<std::pair<std::string, bool>> {
    char *expansion = nullptr;
    const int result = history_expand(const_cast<char *>(line.c_str()), &expansion);
    const unique_malloced_ptr<char> owned(expansion);
    std::string text = owned ? owned.get() : "";
    if (result == 0) return std::nullopt;
    return std::pair{std::move(text), result < 0 || result == 2};
  };
}

void write_history_if_wanted() {
  terminal_state &s = state();
  if (!s.write_history_p || s.history_filename.empty() || !input_from_terminal_p()) return;
  // The history file may have been named after a file the debugger reads: the program or a script.
  if (is_open_input(s.history_filename)) {
    warning("Refusing to write over \"%s\", which the debugger is reading.", s.history_filename);
    return;
  }
  if (const int error_number = write_history(s.history_filename.c_str()); error_number != 0)
    warning("Could not write history file \"%s\": %s", s.history_filename, safe_strerror(error_number));
}

void register_terminal_settings() {
  terminal_state &s = state();
  command_tables &t = tables();
  s.async_command_editing_p = top_level().stdin_is_tty;
  add_setshow_boolean_cmd(
      "editing", class_support, &s.async_command_editing_p, "Set editing of command lines as they are typed.",
      "Show editing of command lines as they are typed.",
      "Use \"on\" to enable the editing, and \"off\" to disable it.\n"
      "Without an argument, command line editing is enabled.  To edit, use\n"
      "EMACS-like or VI-like commands like control-P or ESC.",
      [](const char *, int, cmd_list_element *) {
        terminal_state &s = state();
        if (s.async_command_editing_p) {
          setup_line_editor();
        } else {
          remove_editor_handler();
        }
        s.input_handler = command_line_handler;
      },
      show_sentence("Editing of command lines as they are typed is %s.\n"), t.setlist, t.showlist);
  add_setshow_boolean_cmd("save", no_class, &s.write_history_p, "Set saving of the history record on exit.",
                          "Show saving of the history record on exit.",
                          "Use \"on\" to enable the saving, and \"off\" to disable it.\n"
                          "Without an argument, saving is enabled.",
                          {}, show_sentence("Saving of the history record on exit is %s.\n"), t.sethistlist,
                          t.showhistlist);
  add_setshow_uinteger_cmd("size", no_class, &s.history_size_setshow_var, "Set the size of the command history,",
                           "Show the size of the command history,",
                           "ie. the number of previous commands to keep a record of.\n"
                           "If set to \"unlimited\", the number of commands kept in the history\n"
                           "list is unlimited.  This defaults to the value of the environment\n"
                           "variable \"HISTSIZE\", or to 256 if this variable is not set.",
                           set_history_size_command, show_sentence("The size of the command history is %s.\n"),
                           t.sethistlist, t.showhistlist);
  add_setshow_filename_cmd(
      "filename", no_class, &s.history_filename, "Set the filename in which to record the command history",
      "Show the filename in which to record the command history",
      "(the list of previous commands of which a record is kept).",
      [](const char *, int, cmd_list_element *) {
        std::string &name = state().history_filename;
        if (!name.empty() && name[0] != '/') name = startup().current_directory + "/" + name;
      },
      show_sentence("The filename in which to record the command history is \"%s\".\n"), t.sethistlist, t.showhistlist);
  add_cmd("commands", no_set_class, show_commands,
          "Show the history of commands you typed.\n"
          "You can supply a command number to start with, or a `+' to start after\n"
          "the previous command number shown.",
          t.showlist);
}

} // namespace vesk
