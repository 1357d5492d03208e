/*
 * Reads command lines from the current input stream and executes them. command_loop() takes a line
 * from command_line_input() and gives it to execute_command(), which looks the command up, runs
 * its hooks and calls the matching handler. Most functions share the state in top_level(): the
 * current stream, the saved line for repeating, and the flag of a synchronous execution.
 * read_command_file() runs the same loop over another stream, while two wrappers around
 * execute_command() capture its output or its exception. The terminal is also told to keep typed
 * input across an interrupt while a synchronous command runs.
 */
#include "vesk/commands/top_level.h"

#include "vesk/commands/maintenance.h"
#include "vesk/commands/settings.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <utility>

namespace vesk {

// Built on the first call, so code that runs during static initialization can use it too.
top_level_state &top_level() {
  static top_level_state state;
  return state;
}

history_hooks &history() {
  static history_hooks hooks;
  return hooks;
}

// Reading lines.

int command_stream::next_byte() {
  if (position_ == buffer_.size()) {
    buffer_.clear();
    position_ = 0;
    char block[4096];
    int64_t count;
    for (;;) {
      // Without read-ahead one byte is taken per call, so what follows the newline stays in the
      // descriptor for whoever reads it next.
      count = file_.read(block, read_ahead_ ? sizeof block : 1);
      if (count >= 0 || errno != EINTR) break;
      // An interrupt ends the read as a quit; any other signal only interrupted it.
      quit_if_interrupted();
    }
    // End of file and a failed read look the same to the caller.
    if (count <= 0) return -1;
    buffer_.assign(block, size_t(count));
  }
  // The cast keeps byte 0xFF at 255; as a negative char it would look like the end of input.
  return static_cast<unsigned char>(buffer_[position_++]);
}

// An empty line gives an empty string and the end of input gives nothing. For "a\nb" the calls
// return "a", then "b" with eof_ set, then nothing. A carriage return before the newline is cut.
std::optional<std::string> command_stream::read_line() {
  std::string line;
  bool any = false;
  for (int c; (c = next_byte()) >= 0;) {
    any = true;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    line += char(c);
  }
  eof_ = true;
  if (!any) return std::nullopt;
  return line;
}

const std::string &get_prompt() { return top_level().top_prompt; }
void set_prompt(std::string_view text) { top_level().top_prompt = text; }

namespace {

/// An interrupt typed at the terminal makes it throw away the input not yet read, unless it is told to keep it.
/// Whether it was told so by us, and so is to be told to stop when the wait is over.
bool &keeping_typed_ahead() {
  static bool kept = false;
  return kept;
}

void release_typed_ahead();

// Returns true only to the call that set the mode. It gives false if the mode is already kept, if
// input is no terminal, or if NOFLSH was on beforehand; in that last case the flag stays false and
// release_typed_ahead() will not clear a setting it does not own.
bool keep_typed_ahead() {
  if (keeping_typed_ahead() || ::isatty(STDIN_FILENO) == 0) return false;
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) != 0 || (modes.c_lflag & NOFLSH) != 0) return false;
  modes.c_lflag |= NOFLSH;
  keeping_typed_ahead() = ::tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0;
  // A command such as "quit" ends the debugger while it runs: the terminal is left as it was found.
  [[maybe_unused]] static const int at_exit = std::atexit(release_typed_ahead);
  return keeping_typed_ahead();
}

void release_typed_ahead() {
  // Clearing the flag first makes repeated calls harmless, as a guard, async_enable_stdin() and
  // the exit handler may each get here.
  if (!std::exchange(keeping_typed_ahead(), false)) return;
  // The modes are read afresh, so changes made since then survive and NOFLSH alone is cleared.
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_lflag &= ~tcflag_t(NOFLSH);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

} // namespace

// With nested guards just the one that switched the mode on has kept_ set, so an inner guard does
// not end the outer one's protection.
typed_ahead_guard::typed_ahead_guard() : kept_(keep_typed_ahead()) {}

typed_ahead_guard::~typed_ahead_guard() {
  if (kept_) release_typed_ahead();
}

// The reverse of the guard above: the mode is lifted for this scope and put back at its end,
// provided it was in force at the start.
between_commands_guard::between_commands_guard() : released_(keeping_typed_ahead()) {
  if (released_) release_typed_ahead();
}

between_commands_guard::~between_commands_guard() {
  if (released_) keep_typed_ahead();
}

// Does nothing unless a synchronous execution is under way. The terminal is taken back before its
// modes are changed.
void async_enable_stdin() {
  top_level_state &t = top_level();
  if (t.sync_execution) {
    hooks().terminal_ours();
    t.sync_execution = false;
    release_typed_ahead();
  }
}

void async_disable_stdin() {
  top_level().sync_execution = true;
  keep_typed_ahead();
}

bool instream_is_stdin() {
  const top_level_state &t = top_level();
  // The null test matters when neither stream is set: two null pointers would otherwise compare
  // equal.
  return t.instream != nullptr && t.instream == t.stdin_stream;
}

bool input_from_terminal_p() {
  const top_level_state &t = top_level();
  if (batch_flag()) return false;
  // The has_a_terminal callback, when present, overrides the plain tty flag.
  const bool has_a_terminal = t.has_a_terminal ? t.has_a_terminal() : t.stdin_is_tty;
  if (has_a_terminal && instream_is_stdin()) return true;
  // No stream at all counts as the terminal, except inside a user-defined command.
  if (t.instream == nullptr) return t.user_call_depth == 0;
  return false;
}

void dont_repeat() {
  top_level_state &t = top_level();
  if (t.suppress_dont_repeat || t.server_command) return;
  // With the saved line empty, a blank line at the prompt repeats nothing. Commands from a file
  // leave the line typed by the user alone.
  if (instream_is_stdin()) t.saved_command_line.clear();
}

// The old value is saved rather than assumed false, so these objects can nest.
prevent_dont_repeat::prevent_dont_repeat() : saved_(top_level().suppress_dont_repeat) {
  top_level().suppress_dont_repeat = true;
}
prevent_dont_repeat::~prevent_dont_repeat() { top_level().suppress_dont_repeat = saved_; }

std::optional<std::string> vesk_readline(std::string_view prompt) {
  if (!prompt.empty()) {
    fputs_unfiltered(prompt, *vesk_stdout());
    // A prompt usually ends without a newline, so it is flushed to be visible before the read
    // blocks.
    vesk_stdout()->flush();
  }
  top_level_state &t = top_level();
  command_stream *stream = t.instream != nullptr ? t.instream : t.stdin_stream;
  if (stream == nullptr) return std::nullopt;
  return stream->read_line();
}

namespace {

bool only_blanks(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

/// Cuts a comment: a line whose first character after blanks is "#" becomes blank.
void cut_comment(std::string &text) {
  // "  # note" is cut to its two blanks, while "print 1 # x" is left whole.
  const size_t first = text.find_first_not_of(" \t");
  if (first != std::string::npos && text[first] == '#') text.resize(first);
}

std::string annotated(std::string_view prefix, std::string_view suffix) {
  return ::format("\n\032\032%s%s\n", prefix, suffix);
}

} // namespace

std::optional<std::string> command_line_input(std::string_view prompt_arg, bool repeat,
                                              std::string_view annotation_suffix) {
  top_level_state &t = top_level();
  const bool annotating = annotation_level() > 1 && instream_is_stdin();
  std::string prompt(prompt_arg);
  if (annotation_level() >= 2 && instream_is_stdin()) prompt += ::format("\n\032\032%s\n", annotation_suffix);

  // An interrupt that came before the read ends it before it begins.
  if (check_quit_flag()) quit();
  std::string text;
  // Each turn reads one physical line. A final backslash is removed and the next line is joined
  // directly, so "ab\" and "cd" give "abcd"; the prompt is empty for the later pieces.
  for (;;) {
    wrap_here("");
    vesk_stdout()->flush();
    vesk_stderr()->flush();
    if (t.sourcing) ++t.source_line_number;
    if (annotating) puts_unfiltered(annotated("pre-", annotation_suffix));
    std::optional<std::string> piece;
    if (t.command_editing_p && input_from_terminal_p())
      piece = hooks().read_line(prompt);
    else
      piece = vesk_readline(prompt);
    if (annotating) puts_unfiltered(annotated("post-", annotation_suffix));
    if (!piece) return std::nullopt;
    text += *piece;
    if (text.empty() || text.back() != '\\') break;
    text.pop_back();
    prompt.clear();
  }

  // "server print 1" returns "print 1" before history and the saved line are touched, so such a
  // command leaves no trace in what the user can recall or repeat.
  if (text.size() > 7 && text.starts_with("server ")) {
    t.server_command = true;
    return text.substr(7);
  }
  t.server_command = false;

  if (history().expansion_on && history().expand && instream_is_stdin() && t.stdin_is_tty) {
    if (auto expanded = history().expand(text)) {
      puts_unfiltered(expanded->first + "\n");
      // A true second member means the expansion is only displayed; another line is read in its
      // place.
      if (expanded->second) return command_line_input(prompt_arg, repeat, annotation_suffix);
      text = std::move(expanded->first);
    }
  }

  // A blank line stands for the last one saved, which is empty after dont_repeat().
  if (repeat && only_blanks(text)) return t.saved_command_line;
  // History gets the line before its comment is cut, so a comment can be recalled; the line saved
  // for repeating is the cut one.
  if (!text.empty() && input_from_terminal_p() && history().add) history().add(text);
  cut_comment(text);
  if (repeat) t.saved_command_line = text;
  return text;
}

void command_loop() {
  top_level_state &t = top_level();
  while (t.instream != nullptr && !t.instream->at_eof()) {
    clear_quit_flag();
    if (t.stdin_is_tty && instream_is_stdin()) reinitialize_more_filter();
    // Taken before the command runs, since the command may change the current stream. It also
    // limits the prompt and repeating to lines from stdin.
    const bool from_stdin = instream_is_stdin();
    std::optional<std::string> line = command_line_input(from_stdin ? get_prompt() : "", from_stdin, "prompt");
    if (!line) return;
    const command_stats statistics(1);
    execute_command(line->c_str(), from_stdin);
    if (t.after_command) t.after_command();
  }
}

void read_command_file(command_stream &stream) {
  top_level_state &t = top_level();
  // The destructor puts the previous stream back even when a command in the file throws and ends
  // the loop early.
  struct restore_instream {
    command_stream *saved;
    ~restore_instream() { top_level().instream = saved; }
  } restore{t.instream};
  t.instream = &stream;
  command_loop();
}

// Executing a line.

namespace {

/// The checks that follow every command, such as whether the current language still matches the selected frame.
std::vector<std::function<void()>> &post_command_checks() {
  static std::vector<std::function<void()>> checks;
  return checks;
}

} // namespace

void add_post_command_check(std::function<void()> check) { post_command_checks().push_back(std::move(check)); }

void check_frame_language_change() {
  for (const auto &check : post_command_checks()) check();
}

void execute_command(const char *line, int from_tty) {
  if (line == nullptr) return;
  // A command that fails takes the breakpoint actions still pending with it.
  struct clear_on_failure {
    // Counting at entry tells a failure of this command from an exception already unwinding when
    // it was called.
    int exceptions = std::uncaught_exceptions();
    ~clear_on_failure() {
      if (std::uncaught_exceptions() > exceptions && top_level().clear_breakpoint_actions)
        top_level().clear_breakpoint_actions();
    }
  } guard;
  hooks().log_command(line);
  // A copy, since the argument's trailing blanks are cut in place.
  std::string buffer(line);
  const char *p = buffer.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0') {
    const char *typed = p;
    print_command_trace(typed);
    // After the lookup p stands at what follows the command's name; if nothing is left, the
    // handler gets a null argument, not an empty string.
    cmd_list_element *c = lookup_cmd(p, tables().cmdlist, "", 0, true);
    char *arg = *p != '\0' ? buffer.data() + (p - buffer.c_str()) : nullptr;
    // Set commands keep their trailing blanks, which may belong to a string value, and "complete"
    // keeps them because they are part of the text to complete. For others "10  " becomes "10".
    if (arg != nullptr && c->type != set_cmd && c->name != "complete") {
      char *end = arg + std::char_traits<char>::length(arg);
      while (end > arg && (end[-1] == ' ' || end[-1] == '\t')) --end;
      *end = '\0';
    }
    execute_cmd_pre_hook(c);
    if ((c->flags & cmd_flag_warn_user) != 0) deprecated_cmd_warning(typed);
    // A user-defined body is tested first, then the set and show halves, which need their value
    // handling around the plain function call.
    if (c->klass == class_user && c->extras().user_commands)
      execute_user_command(c, arg);
    else if (c->type == set_cmd)
      do_set_command(arg, from_tty, c);
    else if (c->type == show_cmd)
      do_show_command(arg, from_tty, c);
    else if (!cmd_func_p(c))
      error("That is not a command, just a help topic.");
    else
      cmd_func(c, arg, from_tty);

    top_level_state &t = top_level();
    if (!t.interpreter_async)
      while (t.sync_execution && vesk_do_one_event() >= 0) {
      }
    execute_cmd_post_hook(c);
  }
  check_frame_language_change();
}

std::string execute_command_to_string(const char *line, int from_tty) {
  scoped_batch_flag_and_page_info batch;
  top_level_state &t = top_level();
  struct restore_async {
    bool saved;
    ~restore_async() { top_level().interpreter_async = saved; }
  } restore_async{t.interpreter_async};
  // With async off, execute_command() waits for a synchronous command to finish, so its output
  // arrives before the capture is taken.
  t.interpreter_async = false;

  string_file captured;
  scoped_restore_ui_file out(vesk_stdout(), &captured), err(vesk_stderr(), &captured), log(vesk_stdlog(), &captured),
      targ(vesk_stdtarg(), &captured), targerr(vesk_stdtargerr(), &captured);
  ui_out *builder = current_uiout();
  const bool redirected = builder != nullptr && builder->redirect(&captured);
  if (!redirected) warning("Current output protocol does not support redirection");
  // Declared after the captured buffer and so destroyed before it, which keeps the builder from
  // writing to a dead stream, also when the command throws.
  struct restore_builder {
    ui_out *builder;
    bool redirected;
    ~restore_builder() {
      if (redirected) (void)builder->redirect(nullptr);
    }
  } restore_builder{builder, redirected};
  execute_command(line, from_tty);
  return captured.release();
}

std::optional<vesk_exception> safe_execute_command(ui_out *builder, const char *command, int from_tty) {
  ui_out *&current = current_uiout();
  ui_out *const saved = current;
  current = builder;
  std::optional<vesk_exception> caught = catch_exception(RETURN_MASK_ALL, [&] { execute_command(command, from_tty); });
  // The old builder is back before the exception is printed, so the message goes out under the
  // caller's interpreter. The exception is returned as well, for the caller to judge success.
  current = saved;
  if (caught) exception_print(*vesk_stderr(), *caught);
  return caught;
}

} // namespace vesk
