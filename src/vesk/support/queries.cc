#include "vesk/support/queries.h"

#include "vesk/support/annotations.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <unistd.h>

using namespace vesk;

namespace {
struct query_state {
  bool confirm = true;
  std::function<int(std::string_view, char)> hook;
};
query_state &state() {
  static query_state state;
  return state;
}

/// Waits until FD has input, or until an interrupt or the termination arrives, which is a quit. The two signals are
/// held from the test of their flags until the wait begins, so that one arriving in between still ends the wait
/// instead of leaving it blocked for good.
void wait_for_answer(int fd) {
  sigset_t held, previous;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  for (;;) {
    sigprocmask(SIG_BLOCK, &held, &previous);
    int ready = 0;
    errno = 0;
    if (!quit_flag_pending() && !termination_requested()) {
      pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
      ready = ::ppoll(&input, 1, nullptr, &previous);
    }
    const int error_number = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    quit_if_interrupted();
    // Another signal ends the wait too: wait again. Any other failure is left to the read to report.
    if (ready > 0 || error_number != EINTR) return;
  }
}

/// One byte of the answer, read straight from the input stream so that nothing is left in a buffer behind the line
/// editor's back; nothing at the end of input. An interrupt while waiting is a quit.
std::optional<char> read_answer_byte() {
  for (;;) {
    char c;
    if (const int fd = vesk_stdin()->fd(); fd >= 0) wait_for_answer(fd);
    errno = 0;
    const int64_t count = vesk_stdin()->read(&c, 1);
    if (count == 1) return c;
    if (count < 0 && errno == EINTR) {
      quit_if_interrupted();
      continue;
    }
    if (count < 0 && errno == EAGAIN) {
      usleep(10000);
      continue;
    }
    return std::nullopt;
  }
}

/// The terminal echoed the answer and its newline, which the pager did not see: the line that held the question
/// has ended, and a wrap point on it has no meaning any more.
void answer_line_ended() {
  pager_state &p = pager();
  p.chars_printed = 0;
  p.line_open = false;
  p.wrap_column = 0;
  ++p.lines_printed;
}
} // namespace

bool &vesk::confirm() { return state().confirm; }

void vesk::set_query_hook(std::function<int(std::string_view, char)> hook) { state().hook = std::move(hook); }

int vesk::defaulted_query(std::string_view question, char default_answer) {
  // The answers, the letter that is assumed, and what it gives.
  const char *y_string = default_answer == 'y' ? "[y]" : "y";
  const char *n_string = default_answer == 'n' ? "[n]" : "n";
  const char assumed = default_answer == 'n' ? 'N' : 'Y';
  const char other = assumed == 'Y' ? 'N' : 'Y';
  const int assumed_value = default_answer == 'n' ? 0 : 1;

  // The end that a termination request asks for waits for no answer.
  if (!confirm() || hooks().server_command() || leaving_on_request()) return assumed_value;
  if (!hooks().input_from_terminal()) {
    wrap_here("");
    fputs_filtered(question, *vesk_stdout());
    printf_filtered("(%s or %s) [answered %c; input not from terminal]\n", y_string, n_string, assumed);
    vesk_stdout()->flush();
    return assumed_value;
  }
  if (state().hook) return state().hook(question, default_answer);

  const auto started = std::chrono::steady_clock::now();
  int result;
  for (;;) {
    wrap_here("");
    vesk_stdout()->flush();
    if (annotation_level() > 1) printf_filtered("\n\032\032pre-query\n");
    fputs_filtered(question, *vesk_stdout());
    printf_filtered("(%s or %s) ", y_string, n_string);
    if (annotation_level() > 1) printf_filtered("\n\032\032query\n");
    wrap_here("");
    vesk_stdout()->flush();

    auto answer = read_answer_byte();
    if (!answer) {
      printf_filtered("EOF [assumed %c]\n", assumed);
      result = assumed_value;
      break;
    }
    char c = *answer;
    if (c != '\n')
      for (auto rest = read_answer_byte(); rest && *rest != '\n' && *rest != '\r'; rest = read_answer_byte()) continue;
    answer_line_ended();
    if (c >= 'a') c = char(c - 32);
    if (c == other) {
      result = !assumed_value;
      break;
    }
    if (c == assumed || (default_answer != '\0' && (c == '\n' || c == '\r'))) {
      result = assumed_value;
      break;
    }
    printf_filtered("Please answer %s or %s.\n", y_string, n_string);
  }
  pager().prompt_for_continue_wait_time +=
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  if (annotation_level() > 1) printf_filtered("\n\032\032post-query\n");
  return result;
}
