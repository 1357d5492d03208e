/*
 * Exchanges commands and answers with a helper thread in the debugged process through a buffer in
 * that process's memory. A command is written there, the helper is resumed, the debugger
 * synchronises with it and stops it again, and the buffer is read back over the caller's array.
 * The helper's id and the capability word are kept between calls in one shared state, where zero
 * means not read yet.
 */
#include "vesk/run/in_process_agent.h"

#include "vesk/run/inferior_events.h"
#include "vesk/run/run_settings.h"
#include "vesk/support/agent_socket.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/agent_symbols.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

struct agent_calls_state {
  /// The helper thread's id and the capability word; 0 until read.
  unsigned helper_thread_id = 0, capability = 0;
};

agent_calls_state &state() {
  static agent_calls_state s;
  return s;
}

/// The 4-byte unsigned word at ADDRESS in the program's byte order, or nothing when it cannot be read.
std::optional<unsigned> read_word(CORE_ADDR address) {
  std::array<uint8_t, 4> bytes;
  if (!target_read_memory(address, bytes.data(), bytes.size())) return std::nullopt;
  const bool big = target_ctx().big_endian();
  unsigned word = 0;
  // Folds in the most significant byte first: the bytes 01 00 00 00 give 1 on a little-endian
  // program, 0x01000000 on a big-endian one.
  for (size_t i = 0; i < bytes.size(); ++i) word = word << 8 | bytes[big ? i : bytes.size() - 1 - i];
  return word;
}

void log(std::string_view text) {
  if (agent_symbols().debug_agent) fputs_unfiltered(text, *vesk_stdlog());
}

} // namespace

unsigned agent_capability_check(unsigned capability) {
  agent_calls_state &s = state();
  // A word that really is 0 looks unread, so it is fetched again at each call.
  if (s.capability == 0) {
    if (std::optional<unsigned> word = read_word(agent_symbols().ipa_sym_addrs.addr_capability))
      s.capability = *word;
    else
      warning("Error reading capability of agent");
  }
  return s.capability & capability;
}

void agent_capability_invalidate() { state().capability = 0; }

bool agent_run_command(int pid, agent_command_buffer &command, size_t length) {
  vesk_assert(length <= command.size());
  agent_calls_state &s = state();
  const ipa_sym_addresses &addresses = agent_symbols().ipa_sym_addrs;
  if (s.helper_thread_id == 0) {
    if (std::optional<unsigned> id = read_word(addresses.addr_helper_thread_id))
      s.helper_thread_id = *id;
    else
      warning("Error reading helper thread's id in lib");
  }
  const ptid_t helper{pid, long(s.helper_thread_id), 0};

  // The command must be in place before the helper resumes, and only its first LENGTH bytes are
  // sent.
  if (!target_write_memory(addresses.addr_cmd_buf, command.data(), length)) {
    warning("unable to write");
    return false;
  }
  log("agent: resumed helper thread\n");
  target_resume(helper, 0, VESK_SIGNAL_0);
  if (!agent_synchronise(pid, agent_symbols().debug_agent)) return false;

  if (helper != null_ptid) {
    log("agent: stop helper thread\n");
    // The helper alone is stopped, whatever mode the other threads run in.
    scoped_restore<bool> non_stop(run_control_settings().non_stop, true);
    // Both flags return to their former values when this block ends, also by an exception.
    scoped_restore<bool> events_non_stop(inferior_events().non_stop, true);
    target_stop(helper);
    target_waitstatus status;
    (void)target_wait(helper, status, 0);
  }

  // Reads the whole buffer whatever LENGTH was, since the response may be longer than the command.
  if (!target_read_memory(addresses.addr_cmd_buf, command.data(), command.size())) {
    warning("Error reading command response");
    return false;
  }
  return true;
}

} // namespace vesk
