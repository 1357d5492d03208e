#include "vesk/commands/logging.h"

#include "vesk/commands/interpreter.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vesk {
namespace {

/// The five well-known streams as they were when logging started.
struct saved_output_files {
  ui_file *out = nullptr, *err = nullptr, *log = nullptr, *targ = nullptr, *targerr = nullptr;
};

struct logging_state {
  std::string filename = "vesk.txt";
  bool overwrite = false;
  bool redirect = false;
  /// The file being logged to; empty while logging is off, which is what marks it off.
  std::optional<std::string> saved_filename;
  /// A write to the log failed: logging has stopped, though the streams are still those of logging until it is
  /// turned off or on again.
  bool stopped = false;
  saved_output_files saved_output;
  /// The log file, which owns the open file; kept here while output is teed (redirect off).
  std::unique_ptr<ui_file> no_redirect_file;
  /// What the well-known streams point at while logging: the tee, or the log file itself.
  std::unique_ptr<ui_file> output;
  /// The log, which no other command of the debugger's may write over while logging is on.
  held_input hold;
  command_table set_logging_cmdlist, show_logging_cmdlist;
};

logging_state &state() {
  static logging_state s;
  return s;
}

/// The log file. The first write that fails is reported, once, on the streams as they were before logging, and
/// nothing more goes to the file; what was redirected to it goes to the screen again.
class log_file final : public ui_file {
public:
  log_file(std::unique_ptr<stdio_file> file, std::string name) : file_(std::move(file)), name_(std::move(name)) {}

  void write(std::string_view bytes) override {
    if (failed_) return fallback(bytes);
    // What only the file was to show is kept until it is known to be written.
    if (redirected()) unwritten_ += bytes;
    file_->write(bytes);
    check();
  }
  void flush() override {
    if (failed_) {
      if (redirected()) state().saved_output.out->flush();
      return;
    }
    file_->flush();
    check();
    if (!failed_) unwritten_.clear();
  }
  bool isatty() override { return false; }
  int fd() const override { return file_->fd(); }

private:
  static bool redirected() { return state().no_redirect_file == nullptr && state().saved_output.out != nullptr; }
  void fallback(std::string_view bytes) {
    if (redirected()) state().saved_output.out->write(bytes);
  }
  void check() {
    const int error = file_->write_error();
    if (error == 0 || failed_) return;
    failed_ = true;
    state().stopped = true;
    if (ui_file *err = state().saved_output.err) {
      err->flush();
      fprintf_unfiltered(*err, "warning: Logging to %s stopped: %s.\n", name_, std::strerror(error));
      err->flush();
    }
    fallback(std::exchange(unwritten_, {}));
  }

  std::unique_ptr<stdio_file> file_;
  std::string name_;
  std::string unwritten_;
  bool failed_ = false;
};

void point_streams_at(ui_file *stream) {
  vesk_stdout() = stream;
  vesk_stderr() = stream;
  vesk_stdlog() = stream;
  vesk_stdtarg() = stream;
  vesk_stdtargerr() = stream;
}

void restore_streams(const saved_output_files &saved) {
  vesk_stdout() = saved.out;
  vesk_stderr() = saved.err;
  vesk_stdlog() = saved.log;
  vesk_stdtarg() = saved.targ;
  vesk_stdtargerr() = saved.targerr;
}

/// Hands the new stream to the interpreter, or to the five streams when it does not take them itself.
void install_output(ui_file *stream, ui_file *logfile) {
  if (!current_interp_set_logging(true, stream, logfile)) point_streams_at(stream);
}

/// Redirects the structured output; only a warning when it cannot be.
void redirect_uiout(ui_file *stream) {
  if (!current_uiout()->redirect(stream)) warning("Current output protocol does not support redirection");
}

void set_logging_redirect(command_args, int from_tty, cmd_list_element *) {
  auto &s = state();
  // The messages name the file being logged to, which a name given since for the next log does not change.
  if (!s.saved_filename) return;
  const bool teeing = s.no_redirect_file != nullptr;
  if (s.redirect != teeing) return;

  std::unique_ptr<ui_file> retired;
  if (s.redirect) {
    // To the file alone: the tee goes, the log file becomes the output.
    vesk_assert(s.no_redirect_file != nullptr);
    retired = std::move(s.output);
    s.output = std::move(s.no_redirect_file);
    if (from_tty) {
      // The terminal's stream is written no more while the file takes the output: the message goes out now.
      fprintf_unfiltered(*s.saved_output.out, "Redirecting output to %s.\n", *s.saved_filename);
      s.saved_output.out->flush();
    }
  } else {
    vesk_assert(s.no_redirect_file == nullptr);
    s.no_redirect_file = std::move(s.output);
    s.output = std::make_unique<tee_file>(*s.saved_output.out, *s.no_redirect_file);
    if (from_tty) fprintf_unfiltered(*s.saved_output.out, "Copying output to %s.\n", *s.saved_filename);
  }
  install_output(s.output.get(), nullptr);
  const bool redirected = current_uiout()->redirect(nullptr) && current_uiout()->redirect(s.output.get());
  if (!redirected) warning("Current output protocol does not support redirection");
}

/// Whether output goes to a log now.
bool logging_now() { return state().saved_filename && !state().stopped; }

void set_logging_overwrite(command_args, int, cmd_list_element *) {
  auto &s = state();
  if (logging_now())
    warning("Currently logging to %s.  Turn the logging off and on to make the new setting effective.",
            *s.saved_filename);
}

void show_logging_command(command_args, int) {
  auto &s = state();
  const bool logging = logging_now();
  if (logging) printf_unfiltered("Currently logging to \"%s\".\n", *s.saved_filename);
  if (!logging || *s.saved_filename != s.filename)
    printf_unfiltered("Future logs will be written to %s.\n", s.filename);
  if (s.overwrite)
    printf_unfiltered("Logs will overwrite the log file.\n");
  else
    printf_unfiltered("Logs will be appended to the log file.\n");
  if (logging && s.redirect)
    printf_unfiltered("Output is being sent only to the log file.\n");
  else if (logging)
    printf_unfiltered("Output is being logged and displayed.\n");
  else if (s.redirect)
    printf_unfiltered("Output will be sent only to the log file.\n");
  else
    printf_unfiltered("Output will be logged and displayed.\n");
}

void set_logging_command(command_args, int) {
  printf_unfiltered("\"set logging\" lets you log output to a file.\n"
                    "Usage: set logging on [FILENAME]\n"
                    "       set logging off\n"
                    "       set logging file FILENAME\n"
                    "       set logging overwrite [on|off]\n"
                    "       set logging redirect [on|off]\n");
}

} // namespace

bool logging_active() { return logging_now(); }

void set_logging_on(command_args args, int from_tty) {
  auto &s = state();
  if (args && *args) s.filename = args;
  // Logging that a failed write stopped is put away first, as logging off does, but quietly.
  if (s.stopped) set_logging_off(nullptr, 0);
  if (s.saved_filename) {
    printf_unfiltered("Already logging to %s.\n", *s.saved_filename);
    return;
  }

  std::unique_ptr<ui_file> opened = vesk_fopen(s.filename, s.overwrite ? "w" : "a");
  if (!opened) perror_with_name("set logging");
  held_input hold = held_input::of_descriptor(opened->fd(), hold_purpose::logging);
  std::unique_ptr<ui_file> file =
      std::make_unique<log_file>(std::unique_ptr<stdio_file>(static_cast<stdio_file *>(opened.release())), s.filename);
  std::unique_ptr<ui_file> output;
  ui_file *logfile = nullptr;
  if (!s.redirect) {
    output = std::make_unique<tee_file>(*vesk_stdout(), *file);
    if (from_tty) fprintf_unfiltered(*vesk_stdout(), "Copying output to %s.\n", s.filename);
    logfile = file.get();
  } else {
    vesk_assert(s.no_redirect_file == nullptr);
    if (from_tty) {
      // The terminal's stream is written no more while the file takes the output: the message goes out now.
      fprintf_unfiltered(*vesk_stdout(), "Redirecting output to %s.\n", s.filename);
      vesk_stdout()->flush();
    }
    output = std::move(file);
  }

  s.saved_filename = s.filename;
  s.saved_output = {vesk_stdout(), vesk_stderr(), vesk_stdlog(), vesk_stdtarg(), vesk_stdtargerr()};
  s.no_redirect_file = std::move(file);
  s.output = std::move(output);
  s.hold = std::move(hold);
  install_output(s.output.get(), logfile);
  if (!current_uiout()->is_mi_like_p()) redirect_uiout(s.output.get());
}

void set_logging_off(command_args, int from_tty) {
  auto &s = state();
  if (!s.saved_filename) return;
  std::unique_ptr<ui_file> log_file = std::move(s.no_redirect_file);
  std::unique_ptr<ui_file> output = std::move(s.output);
  if (!current_interp_set_logging(false, nullptr, nullptr)) restore_streams(s.saved_output);
  s.saved_output = {};
  (void)current_uiout()->redirect(nullptr);
  // The tee goes before the file it writes to.
  output.reset();
  log_file.reset();
  s.hold = held_input();
  if (from_tty) fprintf_unfiltered(*vesk_stdout(), "Done logging to %s.\n", *s.saved_filename);
  s.saved_filename.reset();
  s.stopped = false;
}

void _initialize_cli_logging() {
  auto &s = state();
  auto &t = tables();
  add_prefix_cmd("logging", class_support, set_logging_command, "Set logging options", s.set_logging_cmdlist,
                 "set logging ", 0, t.setlist);
  add_prefix_cmd("logging", class_support, show_logging_command, "Show logging options", s.show_logging_cmdlist,
                 "show logging ", 0, t.showlist);
  add_setshow_boolean_cmd(
      "overwrite", class_support, &s.overwrite, "Set whether logging overwrites or appends to the log file.",
      "Show whether logging overwrites or appends to the log file.", "If set, logging overrides the log file.",
      set_logging_overwrite, show_sentence("Whether logging overwrites or appends to the log file is %s.\n"),
      s.set_logging_cmdlist, s.show_logging_cmdlist);
  add_setshow_boolean_cmd("redirect", class_support, &s.redirect, "Set the logging output mode.",
                          "Show the logging output mode.",
                          "If redirect is off, output will go to both the screen and the log file.\n"
                          "If redirect is on, output will go only to the log file.",
                          set_logging_redirect, show_sentence("The logging output mode is %s.\n"),
                          s.set_logging_cmdlist, s.show_logging_cmdlist);
  add_setshow_filename_cmd("file", class_support, &s.filename, "Set the current logfile.", "Show the current logfile.",
                           "The logfile is used when directing VESK's output.", {},
                           show_sentence("The current logfile is \"%s\".\n"), s.set_logging_cmdlist,
                           s.show_logging_cmdlist);
  add_cmd("on", class_support, set_logging_on, "Enable logging.", s.set_logging_cmdlist);
  add_cmd("off", class_support, set_logging_off, "Disable logging.", s.set_logging_cmdlist);
}

} // namespace vesk
