#include "vesk/support/errors.h"

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "vesk/support/annotations.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <cerrno>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace vesk;

namespace {

struct error_state {
  std::string warning_pre_print = "\nwarning: ";
  std::function<void(std::string_view)> warning_hook;
  /// 0 between internal problems, 1 while one is reported, 2 and 3 when reporting it raised another.
  int internal_problem_depth = 0;
  std::vector<std::function<void()>> final_cleanups;
  std::function<void()> terminal_reset_before_abort;
};
error_state &state() {
  static error_state state;
  return state;
}

/// Our own source file as the messages name it: the path below the source folder, however the build spelt it.
std::string_view source_name(const char *file) {
  std::string_view name(file);
  if (const size_t at = name.rfind("/src/"); at != std::string_view::npos)
    name.remove_prefix(at + 5);
  else if (name.starts_with("src/"))
    name.remove_prefix(4);
  return name;
}

} // namespace

void vesk::throw_exception(vesk_exception exception) {
  clear_quit_flag();
  immediate_quit() = 0;
  throw std::move(exception);
}

void vesk::quit() {
  if (hooks().quit_reaches_program()) fatal("Quit (expect signal SIGINT when the program is resumed)");
  fatal("Quit");
}

void vesk::throw_perror_with_name(errors code, std::string_view text) {
  const std::string message = ::format("%s: %s", text, xstrerror(errno));
  orx_set_error(orx_error_no_error);
  errno = 0;
  throw_error(code, "%s.", message);
}

void vesk::perror_with_name(std::string_view text) { throw_perror_with_name(GENERIC_ERROR, text); }

void vesk::error_stream(ui_file &stream) { error("%s", ui_file_as_string(stream)); }

void vesk::malloc_failure(long size) {
  if (size > 0) internal_error(__FILE__, __LINE__, "virtual memory exhausted: can't allocate %ld bytes.", size);
  internal_error(__FILE__, __LINE__, "virtual memory exhausted.");
}

void vesk::report_exhaustion_as_internal_error() {
  xmalloc_set_failure_handler([](size_t size) { malloc_failure(long(size)); });
}

void vesk::vwarning(std::string_view message) {
  error_state &s = state();
  if (s.warning_hook) {
    s.warning_hook(message);
    return;
  }
  hooks().terminal_ours();
  wrap_here("");
  vesk_stdout()->flush();
  ui_file &err = *vesk_stderr();
  if (!s.warning_pre_print.empty()) fputs_unfiltered(s.warning_pre_print, err);
  fputs_unfiltered(message, err);
  fputs_unfiltered("\n", err);
}

void vesk::perror_warning_with_name(std::string_view text) {
  warning("%s", ::format("%s: %s", text, xstrerror(errno)));
}

void vesk::print_sys_errmsg(std::string_view text, int error_number) {
  vesk_stdout()->flush();
  fprintf_unfiltered(*vesk_stderr(), "%s.\n", ::format("%s: %s", text, xstrerror(error_number)));
}

void vesk::set_warning_pre_print(std::string_view prefix) { state().warning_pre_print = prefix; }
std::string vesk::warning_pre_print() { return state().warning_pre_print; }
void vesk::set_warning_hook(std::function<void(std::string_view)> hook) { state().warning_hook = std::move(hook); }

const char vesk::internal_problem_ask[] = "ask";
const char vesk::internal_problem_yes[] = "yes";
const char vesk::internal_problem_no[] = "no";
const char *const vesk::internal_problem_modes[] = {internal_problem_ask, internal_problem_yes, internal_problem_no,
                                                    nullptr};

internal_problem &vesk::internal_error_problem() {
  static internal_problem problem{"internal-error", internal_problem_ask, internal_problem_ask};
  return problem;
}

internal_problem &vesk::internal_warning_problem() {
  static internal_problem problem{"internal-warning", internal_problem_ask, internal_problem_ask};
  return problem;
}

namespace {

/// Whether a core file can be written: not when the hard limit of its size is 0, which the user is told.
bool can_dump_core(std::string_view reason) {
  rlimit limit{};
  if (getrlimit(RLIMIT_CORE, &limit) != 0) return true;
  if (limit.rlim_max == 0) {
    fprintf_unfiltered(*vesk_stderr(),
                       "%s\nUnable to dump core, use `ulimit -c unlimited' before executing VESK next time.\n", reason);
    return false;
  }
  return true;
}

/// Lets the abort leave a core file, whatever the soft limit said.
void allow_core_file() {
  rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_CORE, &unlimited);
}

[[noreturn]] void dump_core() {
  allow_core_file();
  std::abort();
}

/// Keeps a problem raised while another is reported from going round for ever.
void enter_internal_problem() {
  static const char message[] = "Recursive internal problem.\n";
  int &depth = state().internal_problem_depth;
  switch (depth) {
  case 0: depth = 1; return;
  case 1:
    depth = 2;
    fputs_unfiltered(message, *vesk_stderr());
    vesk_stderr()->flush();
    reset_terminal_before_abort();
    std::abort();
  default:
    depth = 3;
    if (::write(STDERR_FILENO, message, sizeof message - 1) != ssize_t(sizeof message - 1)) std::abort();
    std::_Exit(1);
  }
}

bool decide(const char *mode, std::string_view reason, bool ask_quit) {
  if (mode == internal_problem_ask) {
    if (ask_quit) {
      if (!confirm()) {
        fprintf_unfiltered(*vesk_stderr(), "%s\n", reason);
        return true;
      }
      return query("%s\nQuit this debugging session? ", reason) != 0;
    }
    return can_dump_core(reason) && query("%s\nCreate a core file of VESK? ", reason) != 0;
  }
  if (mode == internal_problem_yes) return ask_quit || can_dump_core(reason);
  if (mode == internal_problem_no) return false;
  internal_error(__FILE__, __LINE__, "bad switch");
}

void internal_vproblem(internal_problem &problem, const char *file, int line, std::string_view message) {
  enter_internal_problem();
  // However the report ends, the next problem is a new one; an error thrown by a question must not make it recursive.
  struct leave {
    ~leave() { state().internal_problem_depth = 0; }
  } leave;

  hooks().terminal_ours();
  begin_line();
  const std::string reason =
      ::format("%s:%d: %s: %s\nA problem internal to VESK has been detected,\nfurther debugging may prove unreliable.",
               source_name(file), line, problem.name, message);
  const bool quit_now = decide(problem.should_quit, reason, true);
  const bool dump = decide(problem.should_dump_core, reason, false);
  if (quit_now) {
    if (dump) {
      // The limit first, so that a problem raised while the terminal is given back still leaves the core file.
      allow_core_file();
      reset_terminal_before_abort();
      std::abort();
    }
    xexit(1);
  }
  // The copy leaves the terminal alone: the debugger goes on with it.
  if (dump && fork() == 0) dump_core();
}

} // namespace

void vesk::internal_verror(const char *file, int line, std::string_view message) {
  internal_vproblem(internal_error_problem(), file, line, message);
  fatal("Command aborted.");
}

void vesk::internal_vwarning(const char *file, int line, std::string_view message) {
  internal_vproblem(internal_warning_problem(), file, line, message);
}

void vesk::set_terminal_reset_before_abort(std::function<void()> reset) {
  state().terminal_reset_before_abort = std::move(reset);
}

// The reset is taken out first, so that a problem that it raises itself aborts without it; and whatever it throws, the
// end follows.
void vesk::reset_terminal_before_abort() {
  const std::function<void()> reset = std::exchange(state().terminal_reset_before_abort, nullptr);
  if (!reset) return;
  try {
    reset();
  } catch (...) {
  }
}

void vesk::assertion_failed(const char *file, int line, const char *function, const char *condition) {
  internal_error(file, line, "%s: Assertion `%s' failed.", function, condition);
}

namespace {

/// The message a line at a time: whole lines raw, so that a front end sees them whole, the rest through the pager.
void print_exception(ui_file &file, const vesk_exception &exception) {
  std::string_view text = exception.message;
  for (size_t newline; (newline = text.find('\n')) != std::string_view::npos; text.remove_prefix(newline + 1))
    file.write(text.substr(0, newline + 1));
  fputs_filtered(text, file);
  fputs_filtered("\n", file);
  switch (exception.reason) {
  case RETURN_QUIT: annotate_quit(); break;
  case RETURN_ERROR: annotate_error(); break;
  default: internal_error(__FILE__, __LINE__, "Bad switch.");
  }
}

void print_flush() {
  hooks().terminal_ours();
  wrap_here("");
  vesk_stdout()->flush();
  vesk_stderr()->flush();
  annotate_error_begin();
}

} // namespace

void vesk::exception_print(ui_file &file, const vesk_exception &exception) {
  if (exception.reason >= 0 || exception.message.empty()) return;
  print_flush();
  print_exception(file, exception);
}

void vesk::exception_fprintf(ui_file &file, const vesk_exception &exception, std::string_view prefix) {
  if (exception.reason >= 0 || exception.message.empty()) return;
  print_flush();
  fputs_filtered(prefix, file);
  print_exception(file, exception);
}

void vesk::print_caught_exception(const vesk_exception &exception, std::string_view prefix) {
  if (exception.reason >= 0 || exception.message.empty()) return;
  hooks().terminal_ours();
  wrap_here("");
  vesk_stdout()->flush();
  annotate_error_begin();
  ui_file &err = *vesk_stderr();
  if (!prefix.empty()) fputs_filtered(prefix, err);
  print_exception(err, exception);
}

ui_out *vesk::saved_builder() { return current_uiout(); }
void vesk::restore_saved_builder(ui_out *builder) { current_uiout() = builder; }

void vesk::check_caught_result(int result, int reason) {
  if (result < 0)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "catch_exceptions_with_msg", "val >= 0");
  if (reason > 0)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "catch_exceptions_with_msg",
                   "exception.reason <= 0");
}

void vesk::make_final_cleanup(std::function<void()> clean_up) { state().final_cleanups.push_back(std::move(clean_up)); }

void vesk::do_final_cleanups() {
  auto &pending = state().final_cleanups;
  // Each is taken off before it runs, so that one may register more.
  while (!pending.empty()) {
    auto clean_up = std::move(pending.back());
    pending.pop_back();
    clean_up();
  }
}
