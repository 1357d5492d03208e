#include "libquarn/process_backend.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int cannot_execute_status = 255;
constexpr int cannot_report_status = 254;
constexpr int fork_attempts = 4;

std::vector<char *> c_strings(std::span<const std::string> strings) {
  std::vector<char *> pointers;
  for (const std::string &each : strings) pointers.push_back(const_cast<char *>(each.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// The next three functions run in the child while it still shares our memory, so they must not allocate.

[[noreturn]] void give_up(const child_request &request, std::string_view call) {
  const std::string_view message[] = {request.parent_name,
                                      ": error trying to exec '",
                                      request.executable,
                                      "': ",
                                      call,
                                      ": ",
                                      std::strerror(errno),
                                      "\n"};
  bool written = true;
  for (const std::string_view piece : message) written &= write_all(STDERR_FILENO, piece);
  ::_exit(written ? cannot_execute_status : cannot_report_status);
}

void redirect(const child_request &request, int from, int to) {
  if (from == to)
    ::fcntl(to, F_SETFD, 0); // One of our files may have taken the number of a closed standard descriptor.
  else if (::dup2(from, to) < 0)
    give_up(request, "dup2");
}

[[noreturn]] void become_child(const child_request &request, char **arguments, char **environment) {
  redirect(request, request.input, STDIN_FILENO);
  redirect(request, request.output, STDOUT_FILENO);
  redirect(request, request.error_to_output ? STDOUT_FILENO : request.error, STDERR_FILENO);
  environ = environment; // The search uses the child's PATH.
  (request.search ? ::execvp : ::execv)(request.executable.c_str(), arguments);
  give_up(request, request.search ? "execvp" : "execv");
}

[[gnu::noinline]] pid_t start(const child_request &request, char **arguments, char **environment) {
  const pid_t child = ::vfork();
  if (child == 0) become_child(request, arguments, environment);
  return child;
}

} // namespace

std::optional<pipe_ends> unix_pex_funcs::pipe() const {
  int ends[2] = {};
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  return pipe_ends{file_descriptor(ends[0]), file_descriptor(ends[1])};
}

std::optional<pid_t> unix_pex_funcs::exec_child(const child_request &request) const {
  std::vector<char *> arguments = c_strings(request.arguments);
  std::vector<char *> environment = c_strings(request.environment.value_or(std::span<const std::string>()));
  char **const our_environment = environ;
  for (int attempt = 0;; ++attempt) {
    const pid_t child = start(request, arguments.data(), request.environment ? environment.data() : our_environment);
    environ = our_environment;
    if (child > 0) return child;
    if (attempt + 1 == fork_attempts) return std::nullopt;
    ::sleep(1U << attempt);
  }
}

std::optional<child_outcome> unix_pex_funcs::wait(pid_t child, bool terminate) const {
  if (terminate) ::kill(child, SIGTERM);
  int status = 0;
  rusage usage = {};
  while (::wait4(child, &status, 0, &usage) < 0)
    if (errno != EINTR) return std::nullopt;
  const auto field = [](long value) { return static_cast<unsigned long>(value); };
  return child_outcome{status,
                       {field(usage.ru_utime.tv_sec), field(usage.ru_utime.tv_usec), field(usage.ru_stime.tv_sec),
                        field(usage.ru_stime.tv_usec)}};
}
