// The debugger's side of the in-process agent's synchronisation: a local stream socket named from "/tmp" and the
// process id, on which the agent answers one byte for each byte the debugger writes.
#pragma once

#include <string>
#include <sys/types.h>

namespace vesk {

/// "/tmp/vesk_ust" and the process id.
std::string agent_socket_path(int pid);

/// Whether the process at the other end of the connected local socket `fd` runs as `uid`. The socket's name lies in
/// a directory where anyone may make one, so another user could otherwise answer in the agent's place.
bool socket_peer_is_user(int fd, uid_t uid);

/// Signals the agent in process `pid` and waits for its answer. False, after a warning, when the socket cannot be
/// reached or is not the agent's (its peer runs as another user); `debug` logs each step.
bool agent_synchronise(int pid, bool debug);

} // namespace vesk
