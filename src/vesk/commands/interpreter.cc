/*
 * Keeps the registry of interpreters and moves control from one to another. Everything works on
 * one shared state: the owning list, the current and top-level pointers, the hook clearers and the
 * prompt callback. `interp_set` is the full switch, which suspends the old interpreter,
 * initialises the new one if needed and resumes it; `interp_set_temp` only moves the pointer. The
 * `interpreter-exec` command wraps two full switches around its commands and keeps both
 * interpreters quiet meanwhile.
 */
#include "vesk/commands/interpreter.h"

#include "libquarn/response_file.h"
#include "vesk/commands/command.h"
#include "vesk/support/ui_out.h"

#include <algorithm>

namespace vesk {
namespace {

struct interpreter_state {
  /// The most recently added first.
  std::vector<std::unique_ptr<interp>> interp_list;
  // Both pointers borrow from `interp_list`. Inserting at the front moves the `unique_ptr`s but
  // not the interpreters themselves, so the pointers stay valid as the list grows.
  interp *current = nullptr;
  interp *top_level = nullptr;
  std::string interpreter_p;
  std::vector<std::function<void()>> hook_clearers;
  std::function<void()> display_prompt;
};

interpreter_state &state() {
  static interpreter_state s;
  return s;
}

void interpreter_exec_cmd(const char *args, int /*from_tty*/) {
  if (args == nullptr) error("Argument required (%s).", "interpreter-exec command");
  const std::vector<std::string> words = buildargv(args);
  if (words.size() < 2) error("usage: interpreter-exec <interpreter> [ <command> ... ]");
  interp *old_interp = current_interpreter();
  interp *interp_to_use = interp_lookup(words[0]);
  if (interp_to_use == nullptr) error("Could not find interpreter \"%s\".", words[0]);

  // Both quiet while the commands run, so that neither switch is announced.
  const bool old_quiet = interp_set_quiet(old_interp, true);
  const bool use_quiet = interp_set_quiet(interp_to_use, true);
  // The switch back comes first, while both are still quiet. The flags then go back in reverse
  // order, which matters when both pointers name the same interpreter: with `quiet_p` false at the
  // start, `old_quiet` is false but `use_quiet` is already true, so `old_quiet` must be written
  // last.
  auto restore = [&] {
    interp_set(old_interp, false);
    interp_set_quiet(interp_to_use, use_quiet);
    interp_set_quiet(old_interp, old_quiet);
  };
  // On a false return `interp_set` has already made the old interpreter current again, so only the
  // quiet flags are left to undo.
  if (!interp_set(interp_to_use, false)) {
    interp_set_quiet(interp_to_use, use_quiet);
    interp_set_quiet(old_interp, old_quiet);
    error("Could not switch to interpreter \"%s\".", words[0]);
  }
  for (size_t i = 1; i < words.size(); ++i) {
    std::optional<vesk_exception> caught = interp_exec(interp_to_use, words[i].c_str());
    // Each word after the name is one command. An exception with a negative reason ends the run at
    // that word; any other result lets the next word run.
    if (caught && caught->reason < 0) {
      restore();
      error("error in command: \"%s\".", words[i]);
    }
  }
  restore();
}

} // namespace

std::string &interpreter_p() { return state().interpreter_p; }

void interp_add(std::unique_ptr<interp> interpreter) {
  vesk_assert(interp_lookup(interpreter->name()) == nullptr);
  auto &list = state().interp_list;
  list.insert(list.begin(), std::move(interpreter));
}

interp *interp_lookup(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const auto &interpreter : state().interp_list)
    if (interpreter->name() == name) return interpreter.get();
  return nullptr;
}

std::vector<std::string> interpreter_names() {
  std::vector<std::string> names;
  for (const auto &interpreter : state().interp_list) names.push_back(interpreter->name());
  return names;
}

interp *current_interpreter() { return state().current; }
interp *top_level_interpreter() { return state().top_level; }

void add_interpreter_hook_clearer(std::function<void()> clear) { state().hook_clearers.push_back(std::move(clear)); }

// The clearers stay registered and run again, in the order they were added, at each switch.
void clear_interpreter_hooks() {
  for (const auto &clear : state().hook_clearers) clear();
}

void set_interpreter_prompt_display(std::function<void()> display) { state().display_prompt = std::move(display); }

void display_top_level_prompt() {
  if (state().display_prompt) state().display_prompt();
}

// A top-level call is allowed only while nothing is current, and it alone sets `top_level`. If the
// old interpreter refuses to suspend, the error leaves before any state has changed, so it stays
// current.
bool interp_set(interp *interpreter, bool top_level) {
  interpreter_state &s = state();
  interp *old_interp = s.current;
  bool first_time = false;
  if (top_level) {
    vesk_assert(!top_level || !s.current);
    vesk_assert(!top_level || !s.top_level);
    s.top_level = interpreter;
    first_time = true;
  } else if (s.current != nullptr) {
    if (ui_out *builder = current_uiout()) builder->flush();
    if (!s.current->suspend_proc()) error("Could not suspend interpreter \"%s\".", s.current->name());
  } else {
    first_time = true;
  }

  s.current = interpreter;
  // An empty name is left empty here; only a name that was already set follows the switch.
  if (!s.interpreter_p.empty() && s.interpreter_p != interpreter->name()) s.interpreter_p = interpreter->name();
  // Initialisation runs with the interpreter already current, and before its output builder is
  // asked for, so `init_proc` is the place to create that builder.
  if (!interpreter->inited) {
    interpreter->init_proc(top_level);
    interpreter->inited = true;
  }
  current_uiout() = interpreter->ui_out_proc();
  // Clearing must come before `resume_proc`, or hooks that the new interpreter installs there
  // would be wiped at once.
  clear_interpreter_hooks();

  if (!interpreter->resume_proc()) {
    // The nested call suspends the interpreter that failed to resume, then brings back the one
    // before it. With no earlier interpreter there is nothing to fall back on, which is an
    // internal error.
    if (old_interp == nullptr || !interp_set(old_interp, false))
      internal_error(__FILE__, __LINE__, "Failed to initialize new interp \"%s\" %s", interpreter->name(),
                     "and could not restore old interp!\n");
    return false;
  }

  if (!first_time) {
    if (!interpreter->quiet_p && current_uiout() != nullptr)
      current_uiout()->text(::format("Switching to interpreter \"%.24s\".\n", interpreter->name()));
    if (s.display_prompt) s.display_prompt();
  }
  return true;
}

// An unknown name changes nothing, yet the current interpreter is still returned.
// `current_uiout()` keeps its old builder in either case.
interp *interp_set_temp(std::string_view name) {
  interp *found = interp_lookup(name);
  interp *old_interp = state().current;
  if (found != nullptr) state().current = found;
  return old_interp;
}

ui_out *interp_ui_out(interp *interpreter) {
  if (interpreter == nullptr) interpreter = state().current;
  return interpreter != nullptr ? interpreter->ui_out_proc() : nullptr;
}

// False also covers having no current interpreter; logging then redirects or restores the standard
// streams itself.
bool current_interp_set_logging(bool start_log, ui_file *out, ui_file *logfile) {
  interp *current = state().current;
  return current != nullptr && current->set_logging_proc(start_log, out, logfile);
}

bool current_interp_named_p(std::string_view name) {
  return state().current != nullptr && state().current->name() == name;
}

bool current_interp_display_prompt_p() { return state().current != nullptr && state().current->prompt_proc_p(); }

void current_interp_command_loop() {
  vesk_assert(state().current != nullptr);
  state().current->command_loop_proc();
}

bool interp_quiet_p(interp *interpreter) {
  if (interpreter == nullptr) interpreter = state().current;
  return interpreter != nullptr && interpreter->quiet_p;
}

bool interp_set_quiet(interp *interpreter, bool quiet) {
  const bool old = interpreter->quiet_p;
  interpreter->quiet_p = quiet;
  return old;
}

// An interpreter that overrides `exec_proc` must override `has_exec_proc` too, since its default
// of false trips this assertion.
std::optional<vesk_exception> interp_exec(interp *interpreter, const char *command) {
  vesk_assert(interpreter->has_exec_proc());
  return interpreter->exec_proc(command);
}

console_reader_services &console_reader() {
  static console_reader_services services;
  return services;
}

void _initialize_interpreter() {
  cmd_list_element *c = add_cmd("interpreter-exec", class_support, interpreter_exec_cmd,
                                "Execute a command in an interpreter.  It takes two arguments:\n"
                                "The first argument is the name of the interpreter to use.\n"
                                "The second argument is the command to execute.\n",
                                tables().cmdlist);
  set_cmd_completer(c, [](cmd_list_element *, const char *text, const char *word) {
    std::vector<std::string> matches;
    const std::string_view prefix(text);
    // Candidates are matched against the full `text`, then cut to fit `word`, the part being
    // replaced. An empty `text` offers every interpreter, newest first.
    for (const std::string &name : interpreter_names())
      if (std::string_view(name).starts_with(prefix)) matches.push_back(completion_relative_to_word(name, text, word));
    return matches;
  });
}

} // namespace vesk
