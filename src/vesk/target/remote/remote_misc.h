// The small exchanges of the remote protocol: the stub's own monitor commands, the signals passed to the program
// silently and those it may receive, thread-local storage and thread information blocks, the in-process agent, and
// switching branch tracing on and off.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vesk {

struct btrace_block;
class target_ops;
class ui_file;

/// Runs COMMAND (null: empty) in the stub's monitor; its answer goes to OUTPUT.
void remote_rcmd(const char *command, ui_file &output);
/// A flag for each signal number, fewer than 256.
void remote_pass_signals(std::span<const unsigned char> pass_signals);
void remote_program_signals(std::span<const unsigned char> signals);
CORE_ADDR remote_get_thread_local_address(ptid_t ptid, CORE_ADDR load_module, CORE_ADDR offset);
/// True with the address of the thread's information block.
bool remote_get_tib_address(ptid_t ptid, CORE_ADDR *address);
/// Whether the stub took the agent's new state.
bool remote_use_agent(bool use);
bool remote_can_use_agent();

/// The thread whose branches the stub traces.
struct btrace_target_info {
  ptid_t ptid;
};
bool remote_supports_btrace();
std::unique_ptr<btrace_target_info> remote_enable_btrace(ptid_t ptid);
void remote_disable_btrace(std::unique_ptr<btrace_target_info> info);
/// Forgets the thread's tracing without telling the stub.
void remote_teardown_btrace(std::unique_ptr<btrace_target_info> info);
/// The trace of the thread, all of it or what is new since the last read (`btrace_read_type`), read as the "btrace"
/// object through SELF; nothing when the stub sent no document or one that does not parse.
std::optional<std::vector<btrace_block>> remote_read_btrace(target_ops &self, btrace_target_info &info, int type);

} // namespace vesk
