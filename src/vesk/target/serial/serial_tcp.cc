// TCP and UDP connections: "HOST:PORT", "tcp:HOST:PORT" or "udp:HOST:PORT". A refused or pending connection is tried
// again, five times a second in the first second and once a second after, until "set tcp connect-timeout" passes.

#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/serial/serial.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vesk {
namespace {

struct tcp_settings {
  bool auto_retry = true;
  /// Seconds; UINT_MAX for no limit.
  unsigned connect_timeout = 15;
  command_table set_tcp, show_tcp;
};

tcp_settings &settings() {
  static tcp_settings state;
  return state;
}

/// One wait while connecting: positive when the socket is ready, 0 when nothing happened yet, -1 on a failure or
/// when the time allowed is spent (errno ETIMEDOUT).
int wait_for_connect(int sock, unsigned &polls) {
  unsigned limit = settings().connect_timeout;
  if (limit != UINT_MAX && polls > static_cast<unsigned long>(limit) * 5) {
    errno = ETIMEDOUT;
    return -1;
  }
  timeval wait = polls < 5 ? timeval{0, 200000} : timeval{1, 0};
  int ready;
  if (sock >= 0) {
    fd_set readable, writable, exceptional;
    FD_ZERO(&readable);
    FD_SET(sock, &readable);
    writable = exceptional = readable;
    ready = vesk_select(sock + 1, &readable, &writable, &exceptional, &wait);
  } else {
    ready = vesk_select(0, nullptr, nullptr, nullptr, &wait);
  }
  polls += ready > 0 || polls < 5 ? 1 : 5;
  return ready;
}

class tcp_ops : public serial_ops {
public:
  std::string_view name() const override { return "tcp"; }

  int open(serial &scb, const char *name) override {
    std::string_view text = name;
    bool datagram = false;
    if (text.starts_with("udp:")) {
      datagram = true;
      text.remove_prefix(4);
    } else if (text.starts_with("tcp:")) {
      text.remove_prefix(4);
    }
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) error("net_open: No colon in host name!");
    std::string host(text.substr(0, std::min<size_t>(colon, 99)));
    if (host.empty()) host = "localhost";
    unsigned port = 0;
    for (char c : text.substr(colon + 1)) {
      if (c < '0' || c > '9') break;
      port = (port * 10 + static_cast<unsigned>(c - '0')) & 0xFFFF;
    }

    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_INET;
    hints.ai_socktype = datagram ? SOCK_DGRAM : SOCK_STREAM;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
      fprintf_unfiltered(*vesk_stderr(), "%s: unknown host\n", host);
      errno = ENOENT;
      return -1;
    }
    sockaddr_in address = *reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    ::freeaddrinfo(found);
    address.sin_port = htons(static_cast<uint16_t>(port));

    unsigned polls = 0;
    for (;;) {
      int sock = vesk_socket_cloexec(AF_INET, datagram ? SOCK_DGRAM : SOCK_STREAM, 0);
      if (sock < 0) return -1;
      ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
      if (::connect(sock, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0) {
        int failure = errno;
        if (failure != EINPROGRESS) {
          ::close(sock);
          if (retry(failure, polls)) continue;
          errno = failure;
          return -1;
        }
        int ready;
        while ((ready = wait_for_connect(sock, polls)) == 0) {
        }
        if (ready < 0) {
          int saved = errno;
          ::close(sock);
          errno = saved;
          return -1;
        }
      }
      int pending = 0;
      socklen_t length = sizeof pending;
      if (::getsockopt(sock, SOL_SOCKET, SO_ERROR, &pending, &length) < 0 || pending != 0) {
        int failure = pending != 0 ? pending : errno;
        ::close(sock);
        if (retry(failure, polls)) continue;
        errno = failure;
        return -1;
      }
      ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) & ~O_NONBLOCK);
      if (!datagram) {
        int yes = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      }
      std::signal(SIGPIPE, SIG_IGN);
      scb.fd = sock;
      return 0;
    }
  }

  void close(serial &scb) override {
    if (scb.fd >= 0) ::close(scb.fd);
    scb.fd = -1;
  }

  /// Telnet's break: IAC BRK.
  int send_break(serial &scb) override { return serial_write(scb, "\377\363", 2); }

  ssize_t read_prim(serial &scb, size_t count) override { return ::recv(scb.fd, scb.buffer(), count, 0); }

  ssize_t write_prim(serial &scb, const void *buffer, size_t count) override {
    return ::send(scb.fd, buffer, count, MSG_DONTWAIT);
  }
  bool writes_without_waiting() const override { return true; }

private:
  /// Whether a refused connection is tried again after a wait; when the time allowed is spent, FAILURE becomes
  /// ETIMEDOUT.
  static bool retry(int &failure, unsigned &polls) {
    if (failure != ECONNREFUSED || !settings().auto_retry) return false;
    if (wait_for_connect(-1, polls) >= 0) return true;
    failure = errno;
    return false;
  }
};

void set_tcp_cmd(command_args, int) { help_list(settings().set_tcp, "set tcp ", all_commands, *vesk_stdout()); }
void show_tcp_cmd(command_args, int) { help_list(settings().show_tcp, "show tcp ", all_commands, *vesk_stdout()); }

} // namespace

bool &tcp_auto_retry() { return settings().auto_retry; }
unsigned &tcp_connect_timeout() { return settings().connect_timeout; }

void _initialize_ser_tcp() {
  static tcp_ops ops;
  serial_add_interface(ops);
  tcp_settings &s = settings();
  command_tables &t = tables();
  add_prefix_cmd("tcp", class_maintenance, set_tcp_cmd,
                 "TCP protocol specific variables\nConfigure variables specific to remote TCP connections", s.set_tcp,
                 "set tcp ", 0, t.setlist);
  add_prefix_cmd("tcp", class_maintenance, show_tcp_cmd,
                 "TCP protocol specific variables\nConfigure variables specific to remote TCP connections", s.show_tcp,
                 "show tcp ", 0, t.showlist);
  add_setshow_boolean_cmd("auto-retry", class_obscure, &s.auto_retry, "Set auto-retry on socket connect",
                          "Show auto-retry on socket connect", {}, {}, {}, s.set_tcp, s.show_tcp);
  add_setshow_uinteger_cmd("connect-timeout", class_obscure, &s.connect_timeout,
                           "Set timeout limit in seconds for socket connection",
                           "Show timeout limit in seconds for socket connection",
                           "If set to \"unlimited\", VESK will keep attempting to establish a\nconnection forever, "
                           "unless interrupted with Ctrl-c.\nThe default is 15 seconds.",
                           {}, {}, s.set_tcp, s.show_tcp);
}

} // namespace vesk
