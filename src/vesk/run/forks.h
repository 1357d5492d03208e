// Following forks, vforks and execs: after a fork the debugger goes on with the parent or the child and keeps or
// detaches the other, after an exec it debugs the new program in the same inferior or a new one, and a vfork's
// parent waits until its child has left the memory the two share.
#pragma once

#include <string_view>

namespace vesk {

class thread_info;

/// Follows a fork that the current thread reported, at its next resume; whether the caller may resume.
bool follow_fork();
/// Debugs the program PATH that the current process now runs.
void follow_exec(std::string_view path);
/// The current inferior, a vfork child, has left the shared memory: by an exec (EXEC) or by exiting.
void handle_vfork_child_exec_or_exit(bool exec);
/// Puts the breakpoints of a followed child in place.
void follow_inferior_reset_breakpoints();
/// Resumes THREAD when it belongs to PID and waits for nothing: a vfork parent whose child left the shared memory.
bool proceed_after_vfork_done(thread_info &thread, int pid);

} // namespace vesk
