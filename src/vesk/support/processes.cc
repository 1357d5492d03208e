#include "vesk/support/processes.h"

#include "vesk/support/errors.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vesk;

namespace {
void wake_up(int) {}
} // namespace

pid_t vesk::wait_to_die_with_timeout(pid_t pid, int *status, int timeout) {
  vesk_assert(pid > 0);
  vesk_assert(timeout >= 0);
  if (timeout == 0) return ::waitpid(pid, status, WNOHANG) == pid ? pid : -1;

  // The alarm must interrupt the wait, so the handler is installed without restarting calls.
  struct sigaction alarm_action{}, previous{};
  alarm_action.sa_handler = wake_up;
  sigemptyset(&alarm_action.sa_mask);
  alarm_action.sa_flags = 0;
  sigaction(SIGALRM, &alarm_action, &previous);
  alarm(unsigned(timeout));
  const pid_t waited = ::waitpid(pid, status, 0);
  alarm(0);
  sigaction(SIGALRM, &previous, nullptr);
  return waited == pid ? pid : -1;
}

ssize_t vesk::myread(int descriptor, char *buffer, size_t length) {
  size_t total = 0;
  while (total < length) {
    const ssize_t count = ::read(descriptor, buffer + total, length - total);
    if (count < 0) return count;
    if (count == 0) break;
    total += size_t(count);
  }
  return ssize_t(total);
}
