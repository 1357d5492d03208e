#include "vesk/tui/terminal_io.h"

#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/scope_exit.h"
#include "vesk/support/ui_out.h"
#include "vesk/tui/key_bindings.h"
#include "vesk/tui/source_windows.h"
#include "vesk/tui/text_interface.h"
#include "vesk/tui/window_commands.h"
#include "vesk/tui/window_model.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <readline/readline.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

struct saved_editor {
  rl_voidfunc_t *redisplay = nullptr;
  rl_vintfunc_t *prep = nullptr;
  rl_voidfunc_t *deprep = nullptr;
  rl_getc_func_t *getc = nullptr;
  FILE *outstream = nullptr;
  int echoing = 0;
};

struct io_state {
  bool initialised = false;
  std::unique_ptr<tui_file> out, err;
  std::unique_ptr<tui_ui_out> builder;
  std::unique_ptr<cli_ui_out> console_builder;
  /// The line editor's own output goes into a pipe whose other end is copied into the command window.
  int pipe_read = -1;
  FILE *editor_out = nullptr;
  saved_editor editor;
  ui_file *old_stdout = nullptr, *old_stderr = nullptr, *old_stdlog = nullptr, *old_stdtarg = nullptr,
          *old_stdtargerr = nullptr;
  ui_out *old_uiout = nullptr;
  std::string saved_prompt;
  /// -1 normally; 0 after one annotation byte; 1 inside an annotation line.
  int skip_line = -1;
  /// A newline was read whose line has not been finished in the window yet.
  bool newline_pending = false;
  /// The edit line as last drawn: its length, and where it ended.
  int drawn_length = 0;
  tui_point drawn_end;
  async_signal_handler *continued = nullptr;
  /// Lays the windows out for a new size as soon as the window-size signal has come, not at the next key.
  async_signal_handler *resized = nullptr;
};

io_state &io() {
  static io_state s;
  return s;
}

WINDOW *command_window() {
  tui_win_info *command = TUI_CMD_WIN();
  return command != nullptr ? command->generic.handle : nullptr;
}

/// Copies what the line editor wrote into the command window.
void tui_readline_output() {
  char buffer[256];
  for (;;) {
    const ssize_t got = ::read(io().pipe_read, buffer, sizeof buffer - 1);
    if (got <= 0) return;
    if (!tui_active()) continue;
    // The editor's bell rings the terminal's, rather than showing as a control character.
    std::string text(buffer, size_t(got));
    const size_t bells = std::erase(text, '\a');
    if (bells > 0) beep();
    tui_puts(text);
  }
}

void tui_prep_terminal(int) {
  if (rl_prompt != nullptr) io().saved_prompt = rl_prompt;
}

void tui_deprep_terminal() {}

/// Lays the windows out again when the window-size signal came; whether the size had changed.
bool take_new_size() {
  if (!tui_win_resized()) return false;
  tui_set_win_resized_to(false);
  try {
    if (!tui_resize_all()) return false;
    tui_refresh_all_win();
  } catch (const vesk_exception &caught) {
    exception_print(*vesk_stderr(), caught);
  }
  return true;
}

bool key_is_command_char(int key) {
  switch (key) {
  case KEY_NPAGE:
  case KEY_PPAGE:
  case KEY_LEFT:
  case KEY_RIGHT:
  case KEY_UP:
  case KEY_DOWN:
  case KEY_SF:
  case KEY_SR:
  case '\f':
  case 27: return true;
  default: return false;
  }
}

/// The key that an xterm's escape sequence stands for, read after its escape and its introducer: the paging keys, which
/// the keypad does not translate, and the arrows as the terminal sends them outside its keypad mode. The whole sequence
/// is read, so that one that is not understood is a key that does nothing rather than characters typed into the command
/// line; nothing is the answer when the input ends within it.
std::optional<int> read_xterm_sequence(WINDOW *window, int introducer) {
  if (introducer == 'O') {
    // One character after the introducer ends the sequence.
    const int final = wgetch(window);
    if (final == ERR) return std::nullopt;
    return final;
  }
  // Parameters and intermediates, then one final character from '@' to '~'.
  std::string parameters;
  for (;;) {
    const int c = wgetch(window);
    if (c == ERR) return std::nullopt;
    if (c >= '@' && c <= '~') {
      if (c != '~') return parameters.empty() ? c : 0;
      if (parameters == "5") return KEY_PPAGE;
      if (parameters == "6") return KEY_NPAGE;
      return 0;
    }
    if (c < ' ' || c > '?') return 0;
    parameters += char(c);
  }
}

/// The key that has come already, without waiting for one.
std::optional<int> key_at_once(WINDOW *window) {
  wtimeout(window, 0);
  const int key = wgetch(window);
  wtimeout(window, -1);
  if (key == ERR) return std::nullopt;
  return key;
}

/// The key of an arrow's final character, in either of an xterm's modes.
int xterm_arrow(int final) {
  switch (final) {
  case 'A': return KEY_UP;
  case 'B': return KEY_DOWN;
  case 'C': return KEY_RIGHT;
  case 'D': return KEY_LEFT;
  case KEY_PPAGE:
  case KEY_NPAGE: return final;
  default: return 0;
  }
}

int tui_dispatch_ctrl_char(int key) {
  tui_win_info *focus = tui_win_with_focus();
  if (key == '\f') tui_refresh_all_win();
  if (focus == nullptr || focus == TUI_CMD_WIN()) return key;
  int copy = key;
  if (key == 27) {
    // The terminal sends a sequence all at once, and curses has waited for its rest: an escape that no sequence's
    // introducer follows at once is a key of its own, which no window takes, and what follows it is typed.
    WINDOW *window = command_window();
    const std::optional<int> introducer = key_at_once(window);
    if (!introducer) return 0;
    if (*introducer != '[' && *introducer != 'O') {
      ungetch(*introducer);
      return 0;
    }
    const char *term = std::getenv("TERM");
    if (term == nullptr || ::strcasecmp(term, "xterm") != 0) {
      ungetch(*introducer);
      return key;
    }
    const std::optional<int> final = read_xterm_sequence(window, *introducer);
    if (!final) return key;
    copy = xterm_arrow(*final);
    if (copy == 0) return 0;
  }
  switch (copy) {
  case KEY_NPAGE: tui_scroll_forward(focus, 0); break;
  case KEY_PPAGE: tui_scroll_backward(focus, 0); break;
  case KEY_DOWN:
  case KEY_SF: tui_scroll_forward(focus, 1); break;
  case KEY_UP:
  case KEY_SR: tui_scroll_backward(focus, 1); break;
  case KEY_RIGHT: tui_scroll_left(focus, 1); break;
  case KEY_LEFT: tui_scroll_right(focus, 1); break;
  case '\f': break;
  default: return copy;
  }
  return 0;
}

/// A match as the list shows it: its base name when file names are completed, control characters made visible.
std::string printable_match(const char *match) {
  std::string_view text(match);
  if (rl_filename_completion_desired)
    if (const size_t slash = text.rfind('/'); slash != std::string_view::npos && slash + 1 < text.size())
      text.remove_prefix(slash + 1);
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      out += '^';
      out += char(c + 64);
    } else if (c == 0x7f) {
      out += "^?";
    } else {
      out += c;
    }
  }
  return out;
}

void tui_rl_display_match_list(char **matches, int len, int max) {
  if (len >= rl_completion_query_items) {
    tui_puts(::format("\nDisplay all %d possibilities? (y or n)", len));
    for (;;) {
      const int c = tui_getc(stdin);
      if (c == 'y' || c == 'Y' || c == ' ') break;
      if (c == 'n' || c == 'N' || c == 0x7f) {
        tui_puts("\n");
        rl_forced_update_display();
        return;
      }
      if (c == ('G' & 0x1f) || c == EOF) {
        rl_ding();
        tui_puts("\n");
        rl_forced_update_display();
        return;
      }
      rl_ding();
    }
  }
  const int width = max + 2;
  tui_win_info *command = TUI_CMD_WIN();
  const int screen = command != nullptr ? command->generic.width : 80;
  int columns = screen / width;
  if (screen % width == 0 && columns > 0) --columns;
  columns = std::max(columns, 1);
  std::vector<const char *> sorted(matches + 1, matches + 1 + len);
  if (!rl_ignore_completion_duplicates)
    std::sort(sorted.begin(), sorted.end(), [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
  const int rows = (len + columns - 1) / columns;
  const char *horizontal_setting = rl_variable_value("print-completions-horizontally");
  const bool horizontal = horizontal_setting != nullptr && std::strcmp(horizontal_setting, "on") == 0;
  tui_puts("\n");
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      const int index = horizontal ? row * columns + column : column * rows + row;
      if (index >= len) break;
      std::string cell = printable_match(sorted[size_t(index)]);
      cell.resize(std::max(cell.size(), size_t(width)), ' ');
      line += cell;
    }
    tui_puts(line + "\n");
  }
  rl_forced_update_display();
}

/// Curses echoes the Enter of an answer as a return to the line's start: what follows goes on the next line.
void answer_on_its_line() {
  io().newline_pending = false;
  WINDOW *window = command_window();
  if (window == nullptr) return;
  tui_command_info &info = TUI_CMD_WIN()->command();
  int y = 0, x = 0;
  getyx(window, y, x);
  if (x == 0) {
    if (y + 1 < getmaxy(window)) {
      ++y;
    } else {
      scroll(window);
    }
    wmove(window, y, 0);
  }
  info.cur_line = info.start_line = y;
  info.curch = 0;
  wrefresh(window);
}

void handle_sigcont(int) {
  if (io().continued != nullptr) mark_async_signal_handler(io().continued);
}

} // namespace

// Files.

void tui_file::write(std::string_view bytes) {
  if (stream_ != nullptr)
    tui_puts(bytes);
  else
    buffer_ += bytes;
}

void tui_file::flush() {
  if (stream_ != nullptr) std::fflush(stream_);
}

bool tui_file::isatty() { return stream_ != nullptr && ::isatty(::fileno(stream_)) != 0; }

void tui_file::adjust_strbuf(int n) {
  if (stream_ == nullptr && n > 0) buffer_.reserve(buffer_.size() + size_t(n) + 1);
}

std::unique_ptr<tui_file> tui_fileopen(FILE *stream) { return std::make_unique<tui_file>(stream); }
std::unique_ptr<tui_file> tui_sfileopen(int n) { return std::make_unique<tui_file>(n); }

// The structured output.

void tui_ui_out::do_field_int(int field, int width, ui_align alignment, std::string_view name, int value) {
  if (suppress_output) return;
  if (start_of_line_ == 0 && name == "line") {
    // Kept for the file name that follows.
    ++start_of_line_;
    line_ = value;
    return;
  }
  ++start_of_line_;
  cli_ui_out::do_field_int(field, width, alignment, name, value);
}

void tui_ui_out::do_field_string(int field, int width, ui_align alignment, std::string_view name,
                                 std::string_view text) {
  if (suppress_output) return;
  ++start_of_line_;
  if (line_ && name == "fullname") {
    tui_show_source(text, *line_);
    return;
  }
  cli_ui_out::do_field_string(field, width, alignment, name, text);
}

void tui_ui_out::do_field_fmt(int field, int width, ui_align alignment, std::string_view name, std::string_view text) {
  if (suppress_output) return;
  ++start_of_line_;
  cli_ui_out::do_field_fmt(field, width, alignment, name, text);
}

void tui_ui_out::do_text(std::string_view text) {
  if (suppress_output) return;
  ++start_of_line_;
  const bool newline = text.find('\n') != std::string_view::npos;
  if (line_) {
    if (newline) {
      line_.reset();
      start_of_line_ = 0;
    }
    return;
  }
  if (newline) start_of_line_ = 0;
  cli_ui_out::do_text(text);
}

// The command window.

void tui_forget_input_line() {
  io().newline_pending = false;
  io().drawn_length = 0;
  io().drawn_end = {};
}

void tui_finish_input_line() {
  WINDOW *window = command_window();
  if (!io().newline_pending || window == nullptr) return;
  io().newline_pending = false;
  tui_command_info &info = TUI_CMD_WIN()->command();
  if (io().drawn_length == 0) {
    // An empty line repeats the last command: the prompt blinks in place instead of scrolling the window.
    wmove(window, info.start_line, 0);
    wclrtoeol(window);
    wrefresh(window);
    napms(20);
    getyx(window, info.cur_line, info.curch);
    return;
  }
  // The newline goes after the end of the line as last drawn, wherever the point was.
  wmove(window, io().drawn_end.y, io().drawn_end.x);
  waddch(window, '\n');
  getyx(window, info.cur_line, info.curch);
  info.start_line = info.cur_line;
  wrefresh(window);
}

void tui_puts(std::string_view text) {
  WINDOW *window = command_window();
  if (window == nullptr) return;
  tui_finish_input_line();
  int &skip = io().skip_line;
  for (const char c : text) {
    if (c == '\032') {
      ++skip;
    } else if (skip != 1) {
      skip = -1;
      waddch(window, chtype(static_cast<unsigned char>(c)));
    } else if (c == '\n') {
      skip = -1;
    }
  }
  tui_command_info &info = TUI_CMD_WIN()->command();
  getyx(window, info.cur_line, info.curch);
  info.start_line = info.cur_line;
  wrefresh(window);
  std::fflush(stdout);
}

void tui_redisplay_readline() {
  WINDOW *window = command_window();
  if (window == nullptr) return;
  if (tui_current_key_mode() == TUI_ONE_COMMAND_MODE && rl_end == 0 && immediate_quit() == 0)
    tui_set_key_mode(TUI_SINGLE_KEY_MODE);
  const char *prompt = "";
  if (tui_current_key_mode() != TUI_SINGLE_KEY_MODE)
    prompt = rl_display_prompt != nullptr ? rl_display_prompt : io().saved_prompt.c_str();
  tui_command_info &info = TUI_CMD_WIN()->command();
  int c_line = -1, c_pos = -1, line = 0, column = 0, previous = 0, height = 1;
  wmove(window, info.start_line, 0);
  const auto count_wrap = [&] {
    getyx(window, line, column);
    if (column < previous) ++height;
    previous = column;
  };
  for (const char *p = prompt; *p != '\0'; ++p) {
    waddch(window, chtype(static_cast<unsigned char>(*p)));
    count_wrap();
  }
  for (int i = 0; i < rl_end; ++i) {
    const unsigned char c = static_cast<unsigned char>(rl_line_buffer[i]);
    if (i == rl_point) getyx(window, c_line, c_pos);
    if (c < 0x20 || c == 0x7f) {
      waddch(window, '^');
      waddch(window, c == 0x7f ? '?' : chtype(std::toupper(c + 64)));
    } else {
      waddch(window, c);
    }
    if (c == '\n') getyx(window, info.start_line, info.curch);
    count_wrap();
  }
  wclrtobot(window);
  getyx(window, info.start_line, info.curch);
  io().drawn_length = rl_end;
  io().drawn_end = {info.curch, info.start_line};
  if (c_line >= 0) {
    wmove(window, c_line, c_pos);
    info.cur_line = c_line;
    info.curch = c_pos;
  }
  info.start_line -= height - 1;
  wrefresh(window);
  std::fflush(stdout);
}

namespace {

/// What a key is read for: the line editor, whose reads come only once a key is there and which must not be left by
/// an error, or an answer that the debugger waits for, which an interrupt or the termination request ends.
enum class key_wait : bool { for_the_editor, interruptible };

int read_key(key_wait wait) {
  WINDOW *window = command_window();
  if (window == nullptr) return EOF;
  tui_readline_output();
  // A signal may cut the read short, and curses reports a new size as a key of its own. A new size lays the
  // windows out again and draws the edit line anew; the key that was typed is kept.
  int key = ERR;
  for (int tries = 0; tries < 100; ++tries) {
    if (wait == key_wait::interruptible) quit_if_interrupted();
    key = wgetch(window);
    if (take_new_size()) {
      window = command_window();
      if (window == nullptr) return EOF;
      tui_redisplay_readline();
    }
    if (key != ERR && key != KEY_RESIZE) break;
  }
  tui_command_info &info = TUI_CMD_WIN()->command();
  // The newline is shown once the editor has taken the line, which with keys typed ahead comes after this read.
  if (key == '\n') io().newline_pending = true;
  if (key_is_command_char(key)) key = tui_dispatch_ctrl_char(key);
  if (key == '\n' || key == '\r' || key == '\f') info.curch = 0;
  if (key == KEY_BACKSPACE) return '\b';
  // The line editor reads bytes: a function key that curses read whole and that no window took would be taken as
  // some other character, or as the end of the line.
  if (key > UCHAR_MAX) return 0;
  return key;
}

} // namespace

int tui_getc(FILE *) { return read_key(key_wait::for_the_editor); }

void tui_initialize_io() {
  io_state &s = io();
  if (s.initialised) return;
  s.initialised = true;
  s.continued = create_async_signal_handler(tui_continue_after_stop);
  s.resized = create_async_signal_handler([] {
    if (tui_active() && take_new_size()) tui_redisplay_readline();
  });
  struct sigaction action = {};
  action.sa_handler = handle_sigcont;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGCONT, &action, nullptr);
  s.out = tui_fileopen(stdout);
  s.err = tui_fileopen(stderr);
  s.builder = std::make_unique<tui_ui_out>(*s.out);
  s.console_builder = std::make_unique<cli_ui_out>(*vesk_stdout());
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    fprintf_unfiltered(*vesk_stderr(), "Cannot create pipe for readline");
    std::exit(1);
  }
  s.editor_out = ::fdopen(ends[1], "w");
  if (s.editor_out == nullptr) {
    fprintf_unfiltered(*vesk_stderr(), "Cannot redirect readline output");
    std::exit(1);
  }
  std::setvbuf(s.editor_out, nullptr, _IOLBF, 0);
  s.pipe_read = ends[0];
  ::fcntl(s.pipe_read, F_SETFL, O_NONBLOCK);
  add_file_handler(s.pipe_read, [](int) { tui_readline_output(); });
}

void tui_setup_io(bool on) {
  io_state &s = io();
  saved_editor &e = s.editor;
  s.newline_pending = false;
  if (on) {
    e.redisplay = rl_redisplay_function;
    e.prep = rl_prep_term_function;
    e.deprep = rl_deprep_term_function;
    e.getc = rl_getc_function;
    e.outstream = rl_outstream;
    rl_redisplay_function = tui_redisplay_readline;
    rl_deprep_term_function = tui_deprep_terminal;
    rl_prep_term_function = tui_prep_terminal;
    rl_getc_function = tui_getc;
    e.echoing = rl_tty_set_echoing(0);
    rl_outstream = s.editor_out;
    rl_completion_display_matches_hook = tui_rl_display_match_list;
    rl_already_prompted = 0;
    vesk_flush(*vesk_stdout());
    s.old_stdout = vesk_stdout();
    s.old_stderr = vesk_stderr();
    s.old_stdlog = vesk_stdlog();
    s.old_stdtarg = vesk_stdtarg();
    s.old_stdtargerr = vesk_stdtargerr();
    s.old_uiout = current_uiout();
    vesk_stdout() = vesk_stdlog() = s.out.get();
    vesk_stderr() = vesk_stdtarg() = vesk_stdtargerr() = s.err.get();
    current_uiout() = s.builder.get();
  } else {
    vesk_stdout() = s.old_stdout;
    vesk_stderr() = s.old_stderr;
    vesk_stdlog() = s.old_stdlog;
    vesk_stdtarg() = s.old_stdtarg;
    vesk_stdtargerr() = s.old_stdtargerr;
    current_uiout() = s.old_uiout;
    rl_redisplay_function = e.redisplay;
    rl_deprep_term_function = e.deprep;
    rl_prep_term_function = e.prep;
    rl_getc_function = e.getc;
    rl_outstream = e.outstream;
    rl_completion_display_matches_hook = nullptr;
    rl_tty_set_echoing(e.echoing);
    rl_already_prompted = 0;
  }
  savetty();
}

ui_out *tui_out() { return io().builder.get(); }
cli_ui_out *tui_console_out() { return io().console_builder.get(); }

int tui_query_hook(std::string_view question, char) {
  echo();
  const scope_exit echo_off([] { noecho(); });
  int result = 1;
  for (;;) {
    wrap_here("");
    fputs_filtered(question, *vesk_stdout());
    printf_filtered("(y or n) ");
    wrap_here("");
    vesk_flush(*vesk_stdout());
    // The wait for the answer ends, as at the console's question, on an interrupt or the termination request.
    int answer = read_key(key_wait::interruptible);
    if (answer == EOF) {
      result = 1;
      break;
    }
    if (answer != '\n')
      for (int rest = answer; rest != EOF && rest != '\n' && rest != '\r';) rest = read_key(key_wait::interruptible);
    answer_on_its_line();
    if (answer >= 'a') answer -= 040;
    if (answer == 'Y') {
      result = 1;
      break;
    }
    if (answer == 'N') {
      result = 0;
      break;
    }
    printf_filtered("Please answer y or n.\n");
  }
  return result;
}

void tui_mark_resized() {
  tui_set_win_resized_to(true);
  if (io().resized != nullptr) mark_async_signal_handler(io().resized);
}

void tui_continue_after_stop() {
  if (!tui_active()) return;
  resetty();
  tui_refresh_all_win();
  if (tui_win_info *command = TUI_CMD_WIN(); command != nullptr && command->generic.handle != nullptr) {
    wmove(command->generic.handle, command->command().start_line, command->command().curch);
    wrefresh(command->generic.handle);
  }
}

} // namespace vesk
