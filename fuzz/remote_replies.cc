// Any bytes as a remote stub's replies: a stub on the loopback answers each packet of a connection's start and of a
// few commands with the next line of the input, framed (a line that begins "!" goes out with a bad checksum), and
// sends the next line unasked when the debugger waits, until the lines run out and it hangs up.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vesk;

/// The listening socket, made once for the whole run.
struct listener {
  int fd = -1;
  int port = 0;
  listener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      std::abort();
    port = ntohs(address.sin_port);
  }
};

std::string framed(std::string_view reply) {
  const bool damaged = reply.starts_with('!');
  if (damaged) reply.remove_prefix(1);
  unsigned sum = 0;
  for (unsigned char c : reply) sum += c;
  static const char digits[] = "0123456789abcdef";
  std::string packet = "+$" + std::string(reply) + "#";
  packet += digits[(sum >> 4) & 0xF];
  packet += digits[(sum + (damaged ? 1 : 0)) & 0xF];
  return packet;
}

/// Answers every packet the debugger sends with the next reply, then hangs up.
void serve(int listen_fd, std::vector<std::string> replies) {
  const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  size_t next = 0;
  std::string pending;
  char chunk[4096];
  while (next < replies.size()) {
    // A debugger that waits for the program sends nothing: after a moment the next reply comes unasked, as a stop
    // would.
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 20);
    if (polled < 0) break;
    if (polled == 0) {
      const std::string out = framed(replies[next++]);
      if (::write(fd, out.data(), out.size()) < 0) break;
      continue;
    }
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    pending.append(chunk, size_t(got));
    // A packet is complete once its two checksum digits arrived; a refused reply ("-") is answered with the next
    // one at once, as a stub sends its reply again, so that no read waits for its time-out.
    for (;;) {
      const size_t hash = pending.find('#'), refusal = pending.find('-');
      size_t end;
      if (refusal != std::string::npos && (hash == std::string::npos || refusal < hash))
        end = refusal + 1;
      else if (hash != std::string::npos && pending.size() >= hash + 3)
        end = hash + 3;
      else
        break;
      pending.erase(0, end);
      const std::string out = framed(replies[next++]);
      if (::write(fd, out.data(), out.size()) < 0 || next == replies.size()) break;
    }
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  // The program's console output that the stub passes on goes where the rest goes.
  vesk_stdtarg() = vesk_stdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static listener stub;
  std::vector<std::string> replies;
  std::string_view text = as_text(data, size);
  while (!text.empty() && replies.size() < 200) {
    const size_t end = text.find('\n');
    replies.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  std::thread server(serve, stub.fd, std::move(replies));
  static const char *const commands[] = {
      "set remotetimeout 1",
      nullptr, // the connection
      "info registers",
      "p $pc",
      "p *(int *) 0x40000000",
      "set var *(int *) 0x40000000 = 1",
      "set var $l0 = 5",
      "info threads",
      "maintenance packet qC",
      "info target",
  };
  const std::string connect = "target remote 127.0.0.1:" + std::to_string(stub.port);
  for (const char *command : commands)
    (void)catch_exception(RETURN_MASK_ALL, [&] { execute_command(command != nullptr ? command : connect.c_str(), 0); });
  (void)catch_exception(RETURN_MASK_ALL, [] { pop_all_targets_above(file_stratum); });
  server.join();
  return 0;
}
