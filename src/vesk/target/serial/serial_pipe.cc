// A pipe to a local command, run by the shell in a session of its own: its standard input and output are the
// connection, and its standard error comes back on a second channel that the debugger shows as it arrives.

#include "vesk/support/file_descriptors.h"
#include "vesk/support/processes.h"
#include "vesk/target/serial/serial.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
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
      int status;
      // A command that does not end at the end of its input is ended after five seconds.
      if (wait_to_die_with_timeout(state->pid, &status, 5) == -1) {
        ended_by_itself = false;
        // The shell may still be the parent of the command it runs: the command's whole process group (its own,
        // when it has its own session) is ended with it, else the command would be left behind.
        if (::kill(-state->pid, SIGTERM) < 0) ::kill(state->pid, SIGTERM);
        while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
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
    do got = ::read(scb.fd, scb.buf, count);
    while (got < 0 && errno == EINTR);
    return got;
  }

  ssize_t write_prim(serial &scb, const void *buffer, size_t count) override { return ::write(scb.fd, buffer, count); }
};

} // namespace

void _initialize_ser_pipe() {
  static pipe_ops ops;
  serial_add_interface(ops);
}

} // namespace vesk
