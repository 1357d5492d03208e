/*
 * Connects to the agent's socket, checks that both the peer and the socket's name belong to the
 * debugger's own effective user, and only then trades one byte each way. The steps run in that
 * order, and the first to fail ends the attempt. Once the socket is made, a guard closes it on
 * every way out.
 */
#include "vesk/support/agent_socket.h"

#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include "libquarn/format.h"
#include "libquarn/program.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vesk {
namespace {

/// Closes the descriptor when the scope ends.
struct descriptor_guard {
  // Negative when `socket` failed; there is then nothing to close.
  int fd;
  ~descriptor_guard() {
    if (fd >= 0) ::close(fd);
  }
};

void log(bool debug, std::string_view text) {
  if (debug) vesk_stdlog()->puts(text);
}

/// Moves one byte across, again while a signal interrupts it.
bool transfer_byte(int fd, bool writing) {
  // Only the byte's passage counts: a zero is written, and the value read is dropped.
  char byte = '\0';
  for (;;) {
    const ssize_t done = writing ? ::write(fd, &byte, 1) : ::read(fd, &byte, 1);
    if (done == 1) return true;
    if (done < 0 && errno == EINTR) continue;
    // A read of 0 bytes, when the peer has closed, ends here as a failure, as does an error other
    // than EINTR.
    return false;
  }
}

} // namespace

std::string agent_socket_path(int pid) { return ::format("%s/vesk_ust%d", "/tmp", pid); }

bool socket_peer_is_user(int fd, uid_t uid) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  // A shorter result would leave part of the zeroed structure unfilled, and a `uid` left at 0
  // would read as root's.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials) return false;
  return credentials.uid == uid;
}

bool agent_synchronise(int pid, bool debug) {
  const std::string path = agent_socket_path(pid);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating null must fit too, so a path exactly as long as `sun_path` is already refused.
  if (path.size() >= sizeof address.sun_path) {
    warning("string overflow allocating socket name");
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  descriptor_guard socket_fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (socket_fd.fd < 0) {
    warning("error opening sync socket: %s", xstrerror(errno));
    return false;
  }
  if (::connect(socket_fd.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    warning("error connecting sync socket (%s): %s. Make sure the directory exists and that it is writable.", path,
            xstrerror(errno));
    return false;
  }
  struct stat status{};
  // These checks must come before the first byte is sent. `lstat` judges a symbolic link by its
  // own owner, not by that of the file it leads to.
  if (!socket_peer_is_user(socket_fd.fd, geteuid()) || ::lstat(path.c_str(), &status) != 0 ||
      status.st_uid != geteuid()) {
    warning("the sync socket %s belongs to another user; not talking to it", path);
    return false;
  }

  log(debug, "agent: signalling helper thread\n");
  if (!transfer_byte(socket_fd.fd, true)) return false;
  log(debug, "agent: waiting for helper thread's response\n");
  // Blocks until the agent answers or the connection ends; no timeout is set here.
  if (!transfer_byte(socket_fd.fd, false)) return false;
  log(debug, "agent: helper thread's response received\n");
  return true;
}

} // namespace vesk
