// The debugger's calls into the in-process agent, a helper library that a program may load: its capabilities, and
// commands run by its helper thread through the agent's command buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vesk {

/// The capability bits of the agent's capability word.
enum agent_capa : unsigned {
  AGENT_CAPA_FAST_TRACE = 1,
  AGENT_CAPA_STATIC_TRACE = 2,
};

/// The bits of CAPABILITY that the agent offers. Its capability word is read once, in the program's byte order; a
/// word that cannot be read is read again at the next call.
unsigned agent_capability_check(unsigned capability);
/// Forgets the capabilities read, as the target stack does before a new program.
void agent_capability_invalidate();

/// The agent's command buffer, which its response overwrites.
constexpr size_t agent_command_buffer_size = 1024;
using agent_command_buffer = std::array<uint8_t, agent_command_buffer_size>;

/// Runs the first LENGTH bytes of COMMAND in the agent of process PID and reads the agent's response back into
/// COMMAND; false after a warning when the command could not be written, the helper not reached or the response not
/// read.
[[nodiscard]] bool agent_run_command(int pid, agent_command_buffer &command, size_t length);

} // namespace vesk
