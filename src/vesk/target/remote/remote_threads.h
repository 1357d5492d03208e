// The stub's threads: the list (from the "threads" document, "qfThreadInfo" and "qsThreadInfo", or the oldest "qL"
// query), whether a thread is alive ("T"), the extra text of thread listings ("qThreadExtraInfo", or "qP"), each
// thread's processor core, and how remote thread identifiers print.
#pragma once

#include "vesk/support/ptid.h"

#include <optional>
#include <string>

namespace vesk {

class thread_info;

/// What the stub told of a thread beyond its identity, kept with the debugger's thread.
struct private_thread_info {
  std::optional<std::string> extra;
  int core = -1;
};

void remote_threads_info();
bool remote_thread_alive(ptid_t ptid);
std::string remote_pid_to_str(ptid_t ptid);
std::optional<std::string> remote_threads_extra_info(thread_info &thread);
int remote_core_of_thread(ptid_t ptid);
ptid_t remote_get_ada_task_ptid(long lwp, long thread);
/// The thread's record, made when missing; the thread must exist.
private_thread_info &demand_private_info(ptid_t ptid);
void remote_add_thread(ptid_t ptid, bool running);

} // namespace vesk
