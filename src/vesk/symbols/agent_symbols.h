// Where the in-process agent, a helper library that a program may load, keeps what the debugger talks to it
// through: its helper thread's id, its command buffer and its capabilities, found by their symbols.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

class objfile;

struct ipa_sym_addresses {
  CORE_ADDR addr_helper_thread_id = 0, addr_cmd_buf = 0, addr_capability = 0;
};

struct agent_symbols_state {
  ipa_sym_addresses ipa_sym_addrs;
  bool all_agent_symbols_looked_up = false;
  /// "set debug agent": each symbol not found is logged.
  bool debug_agent = false;
};
agent_symbols_state &agent_symbols();

/// Looks the agent's symbols up in FILE's minimal symbols: 0 when all were found, -1 at the first missing one.
int agent_look_up_symbols(objfile &file);
/// Whether all the agent's symbols were found (not whether the library is loaded).
bool agent_loaded_p();

} // namespace vesk
