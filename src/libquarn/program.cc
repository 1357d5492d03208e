#include "libquarn/program.h"

#include "libquarn/output_stream.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

struct process_state {
  std::string name;
  /// The end of the heap when the program was first named.
  const char *first_break = nullptr;
  std::vector<std::function<void()>> clean_ups;
  void (*failure_handler)(size_t) = nullptr;
};

process_state &process() {
  static process_state state;
  return state;
}

const char *heap_break() { return static_cast<const char *>(sbrk(0)); }

int status_of(const std::function<int()> &body) {
  try {
    return body();
  } catch (const program_exit &exit) {
    return exit.status;
  }
}

} // namespace

void xmalloc_set_program_name(std::string_view name) {
  process().name = name;
  if (!process().first_break) process().first_break = heap_break();
}

std::string_view program_name() { return process().name; }

void xmalloc_set_failure_handler(void (*handler)(size_t size)) { process().failure_handler = handler; }

void xmalloc_failed(size_t size) {
  const process_state &state = process();
  if (state.failure_handler) state.failure_handler(size);
  const char *heap_start = state.first_break ? state.first_break : reinterpret_cast<const char *>(&environ);
  // The C library prints this one, because our own streams would allocate.
  standard_output().flush();
  std::fprintf(stderr, "\n%s%sout of memory allocating %zu bytes after a total of %zu bytes\n", state.name.c_str(),
               state.name.empty() ? "" : ": ", size, static_cast<size_t>(heap_break() - heap_start));
  xexit(1);
}

std::string xstrerror(int error_number) {
  const char *text = std::strerror(error_number);
  return text ? text : format("undocumented error #%d", error_number);
}

void xexit(int status) { throw program_exit{status}; }

void xatexit(std::function<void()> clean_up) { process().clean_ups.push_back(std::move(clean_up)); }

int run_to_exit(const std::function<int()> &body) {
  int status = status_of(body);
  for (auto &pending = process().clean_ups; !pending.empty();) {
    const std::function<void()> clean_up = std::move(pending.back());
    pending.pop_back();
    status = status_of([&] {
      clean_up();
      return status;
    });
  }
  return status;
}

void start_program(std::string_view name) {
  xmalloc_set_program_name(name);
  // A handler, because child processes would inherit an ignored signal.
  struct sigaction carry_on = {};
  carry_on.sa_handler = [](int) {};
  ::sigaction(SIGXFSZ, &carry_on, nullptr);
}

void finish_program(int status) {
  // Some file systems report a failed write only at the close. A standard output that was never open is no failure.
  if (!standard_output().flush() || std::fflush(stdout) != 0 || (::close(STDOUT_FILENO) != 0 && errno != EBADF)) {
    const std::string reason = xstrerror(errno);
    standard_error().print("%s: error writing to standard output: %s\n", program_name(), reason);
    if (status == 0) status = 1;
  }
  std::exit(status);
}
