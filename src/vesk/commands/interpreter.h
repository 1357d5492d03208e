// Interpreters: a complete user interface of the debugger, which decides how commands arrive, how output is rendered
// and whether a prompt is shown. Exactly one is current; the one chosen at start-up is also the top-level one.
#pragma once

#include "vesk/support/errors.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

class ui_file;
class ui_out;

/// One interpreter. The slots that an interpreter does not override have nothing to do; `command_loop_proc` it must
/// have.
class interp {
public:
  explicit interp(std::string_view name) : name_(name) {}
  interp(const interp &) = delete;
  interp &operator=(const interp &) = delete;
  virtual ~interp() = default;

  /// Called once, the first time the interpreter becomes current.
  virtual void init_proc(bool /*top_level*/) {}
  /// Makes the interpreter active, installing its input and output; false on failure.
  virtual bool resume_proc() { return true; }
  /// Deactivates it before another takes over; false on failure.
  virtual bool suspend_proc() { return true; }
  /// Runs one command in this interpreter's syntax.
  virtual std::optional<vesk_exception> exec_proc(const char * /*command*/) { return std::nullopt; }
  virtual bool has_exec_proc() const { return false; }
  /// Whether the prompt is to be shown.
  virtual bool prompt_proc_p() { return false; }
  virtual ui_out *ui_out_proc() { return nullptr; }
  /// Redirects the output for logging; false when the interpreter cannot.
  virtual bool set_logging_proc(bool /*start_log*/, ui_file * /*out*/, ui_file * /*logfile*/) { return false; }
  virtual void command_loop_proc() = 0;
  /// The command window's width and height while the interpreter shows windows of its own; the pager follows it.
  virtual std::optional<std::pair<int, int>> text_window_size() { return std::nullopt; }
  /// Whether the argument of a `display` command named a layout of this interpreter's windows, which is then shown
  /// in place of a display.
  virtual bool set_layout_for_display(std::string_view /*name*/) { return false; }
  /// Whether its output goes to the user's terminal through the pager, as the console's does.
  virtual bool paged_output() const { return false; }

  const std::string &name() const { return name_; }
  bool inited = false;
  /// Switches to it are not announced, and the console shows no prompt while it is set.
  bool quiet_p = false;

private:
  std::string name_;
};

/// Adds an interpreter; the registry owns it. Two of the same name are an internal error.
void interp_add(std::unique_ptr<interp> interpreter);
/// The interpreter of exactly that name, or null (also for an empty name).
interp *interp_lookup(std::string_view name);
/// Makes `interpreter` current, suspending the one before; false when it could not be resumed.
bool interp_set(interp *interpreter, bool top_level);
/// Makes the named interpreter current without suspending, resuming or initialising anything; returns the previous one.
interp *interp_set_temp(std::string_view name);
/// The builder of `interpreter`, or of the current one when null.
ui_out *interp_ui_out(interp *interpreter);
bool current_interp_set_logging(bool start_log, ui_file *out, ui_file *logfile);
interp *current_interpreter();
interp *top_level_interpreter();
bool current_interp_named_p(std::string_view name);
bool current_interp_display_prompt_p();
void current_interp_command_loop();
bool interp_quiet_p(interp *interpreter);
bool interp_set_quiet(interp *interpreter, bool quiet);
std::optional<vesk_exception> interp_exec(interp *interpreter, const char *command);
/// The names of all interpreters, the most recently added first.
std::vector<std::string> interpreter_names();

/// The name of the chosen interpreter, kept up to date as interpreters switch.
std::string &interpreter_p();

/// The older user-interface hooks, cleared whenever an interpreter becomes current. Each front end that sets one
/// registers how to clear it.
void add_interpreter_hook_clearer(std::function<void()> clear);
void clear_interpreter_hooks();

/// The console's terminal reader and its command loop, for a front end that reads its commands as the console does;
/// the console installs them when it registers.
struct console_reader_services {
  std::function<void()> setup_reader, disable_reader, command_loop;
};
console_reader_services &console_reader();

/// Called when an interpreter switch or a finished command must show the prompt again; the console sets it.
void set_interpreter_prompt_display(std::function<void()> display);
void display_top_level_prompt();

void _initialize_interpreter();

} // namespace vesk
