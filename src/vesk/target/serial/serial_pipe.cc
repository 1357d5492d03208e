// A pipe to a local command, run by the shell in a session of its own: its standard input and output are the
// connection, and its standard error comes back on a second channel that the debugger shows as it arrives.

#include "vesk/support/file_descriptors.h"
#include "vesk/support/interrupt.h"
#include "vesk/target/serial/serial.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

class pipe_state : public serial_driver_state {
public:
  explicit pipe_state(pid_t child) : pid(child) {}
  pid_t pid;
};

void close_pair(int fds[2]) {
  for (int i = 0; i < 2; ++i)
    if (fds[i] >= 0) ::close(fds[i]);
  fds[0] = fds[1] = -1;
}

/// The child's side: the data channel on standard input and output, the error channel on standard error.
[[noreturn]] void run_command(const char *command, int data[2], int errors[2]) {
  // Without a session of its own, the command at least ignores the interrupts typed at the debugger.
  if (::setsid() < 0) std::signal(SIGINT, SIG_IGN);
  ::close(data[0]);
  if (data[1] != STDOUT_FILENO) {
    ::dup2(data[1], STDOUT_FILENO);
    ::close(data[1]);
  }
  ::dup2(STDOUT_FILENO, STDIN_FILENO);
  if (errors[0] >= 0) {
    ::close(errors[0]);
    ::dup2(errors[1], STDERR_FILENO);
    ::close(errors[1]);
  }
  ::close_range(STDERR_FILENO + 1, ~0U, 0);
  ::execl("/bin/sh", "sh", "-c", command, static_cast<char *>(nullptr));
  ::_exit(127);
}

/// Sends SIGNAL to the command. The shell may still be the parent of the command it runs: the command's whole
/// process group (its own, when it has its own session) is signalled, else the command would be left behind.
void signal_command(pid_t pid, int signal) {
  if (::kill(-pid, signal) < 0) ::kill(pid, signal);
}

/// What a wait for the command does besides waiting.
enum class meanwhile : bool { wait_only, show_errors };

/// Waits for the end of the child that runs the command. A descriptor of the process, where the system has them,
/// wakes the wait the moment the child ends; without one the wait looks again every few milliseconds.
class child_watch {
public:
  explicit child_watch(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
    fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
  }
  ~child_watch() {
    if (fd_ >= 0) ::close(fd_);
  }
  child_watch(const child_watch &) = delete;
  child_watch &operator=(const child_watch &) = delete;

  /// Whether the child ended, and was reaped, within LIMIT. With `meanwhile::show_errors`, what the command writes on
  /// the connection's error channel is shown as it comes, and an interrupt or a termination request ends the wait at
  /// once; either stays pending, for the debugger to act on after the close.
  bool wait(serial &scb, std::chrono::milliseconds limit, meanwhile also) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const bool quit_already_pending = quit_flag_pending();
    bool errors_readable = also == meanwhile::show_errors;
    for (;;) {
      int status;
      const pid_t waited = ::waitpid(pid_, &status, WNOHANG);
      // A child that is no longer ours to wait for has been reaped already; its number may be another's by now.
      if (waited == pid_ || (waited < 0 && errno == ECHILD)) return true;
      if (also == meanwhile::show_errors && (termination_requested() || (quit_flag_pending() && !quit_already_pending)))
        return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fds[2];
      nfds_t count = 0;
      if (fd_ >= 0) fds[count++] = {fd_, POLLIN, 0};
      const bool errors_watched = errors_readable && scb.error_fd >= 0;
      if (errors_watched) fds[count++] = {scb.error_fd, POLLIN, 0};
      const int timeout = static_cast<int>(fd_ >= 0 ? left.count() : std::min<long long>(left.count(), 10));
      if (::poll(fds, count, timeout) <= 0 || !errors_watched) continue;
      const short events = fds[count - 1].revents;
      // A channel in error would wake every wait; the child's end is still waited for.
      if (events & (POLLERR | POLLNVAL)) errors_readable = false;
      if (events & (POLLIN | POLLHUP)) serial_base::copy_error_output(scb, true);
    }
  }

private:
  pid_t pid_;
  int fd_ = -1;
};

class pipe_ops : public serial_ops {
public:
  std::string_view name() const override { return "pipe"; }

  int open(serial &scb, const char *command) override {
    int data[2] = {-1, -1}, errors[2] = {-1, -1};
    if (vesk_socketpair_cloexec(AF_UNIX, SOCK_STREAM, 0, data) < 0) return -1;
    if (vesk_socketpair_cloexec(AF_UNIX, SOCK_STREAM, 0, errors) < 0) {
      int saved = errno;
      close_pair(data);
      errno = saved;
      return -1;
    }
    if (::fcntl(errors[0], F_SETFL, O_NONBLOCK) < 0) close_pair(errors);
    pid_t child = ::fork();
    if (child < 0) {
      int saved = errno;
      close_pair(data);
      close_pair(errors);
      errno = saved;
      return -1;
    }
    if (child == 0) run_command(command, data, errors);
    ::close(data[1]);
    if (errors[1] >= 0) ::close(errors[1]);
    scb.state = std::make_unique<pipe_state>(child);
    scb.fd = data[0];
    scb.error_fd = errors[0];
    std::signal(SIGPIPE, SIG_IGN);
    return 0;
  }

  void close(serial &scb) override {
    if (scb.fd >= 0) ::close(scb.fd);
    scb.fd = -1;
    bool ended_by_itself = true;
    if (auto *state = dynamic_cast<pipe_state *>(scb.state.get())) {
      const child_watch watch(state->pid);
      // A command that does not end at the end of its input is ended after five seconds; until then what it writes
      // on its error channel is shown, so that a command that has more to say than the channel holds is not
      // blocked in its writing. Neither an interrupt nor a request that the debugger end waits for it.
      if (!watch.wait(scb, std::chrono::seconds(5), meanwhile::show_errors)) {
        ended_by_itself = false;
        signal_command(state->pid, SIGTERM);
        // One that goes on after the termination signal is killed, so that closing always ends.
        if (!watch.wait(scb, std::chrono::seconds(3), meanwhile::wait_only)) {
          signal_command(state->pid, SIGKILL);
          int status;
          while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
          }
        }
      }
    }
    // What a command that ended by itself wrote on its way out, such as a detached program's last output, is still
    // shown; one that had to be ended has nothing more to say.
    if (ended_by_itself && scb.error_fd >= 0) serial_base::copy_error_output(scb, true);
    if (scb.error_fd >= 0) ::close(scb.error_fd);
    scb.error_fd = -1;
    scb.state.reset();
  }

  ssize_t read_prim(serial &scb, size_t count) override {
    ssize_t got;
    do got = ::read(scb.fd, scb.buffer(), count);
    while (got < 0 && errno == EINTR);
    return got;
  }

  // The program's end of the connection is one of a pair of sockets.
  ssize_t write_prim(serial &scb, const void *buffer, size_t count) override {
    return ::send(scb.fd, buffer, count, MSG_DONTWAIT);
  }
  bool writes_without_waiting() const override { return true; }
};

} // namespace

void _initialize_ser_pipe() {
  static pipe_ops ops;
  serial_add_interface(ops);
}

} // namespace vesk
