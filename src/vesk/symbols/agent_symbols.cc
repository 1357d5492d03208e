/*
 * Resolves a fixed table of symbol names to addresses in one state object that the whole program
 * shares. Each table row pairs a name with the member that receives its address, so one loop
 * serves them all. The flag tells whether the last lookup was complete.
 */
#include "vesk/symbols/agent_symbols.h"

#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"

#include <array>

namespace vesk {
namespace {

struct agent_symbol {
  const char *name;
  CORE_ADDR ipa_sym_addresses::*address;
};
constexpr std::array<agent_symbol, 3> symbol_list{{
    {"vesk_agent_helper_thread_id", &ipa_sym_addresses::addr_helper_thread_id},
    {"vesk_agent_cmd_buf", &ipa_sym_addresses::addr_cmd_buf},
    {"vesk_agent_capability", &ipa_sym_addresses::addr_capability},
}};

} // namespace

agent_symbols_state &agent_symbols() {
  static agent_symbols_state state;
  return state;
}

int agent_look_up_symbols(objfile &file) {
  agent_symbols_state &s = agent_symbols();
  // Cleared first, so that a failed lookup does not keep an earlier success; addresses stored
  // before the missing symbol stay changed.
  s.all_agent_symbols_looked_up = false;
  for (const agent_symbol &symbol : symbol_list) {
    const bound_minimal_symbol found = lookup_minimal_symbol(symbol.name, nullptr, &file);
    if (found.minsym == nullptr) {
      if (s.debug_agent) fprintf_unfiltered(*vesk_stdlog(), "symbol `%s' not found\n", symbol.name);
      return -1;
    }
    s.ipa_sym_addrs.*symbol.address = found.address();
  }
  s.all_agent_symbols_looked_up = true;
  return 0;
}

bool agent_loaded_p() { return agent_symbols().all_agent_symbols_looked_up; }

} // namespace vesk
