// The record of every kind of event that the debugger announces. A module that wants to hear of one attaches to its
// member, usually from its initialiser at start-up; the module where the event happens notifies it. Caches flush
// themselves this way, and the machine interface, the scripts and the annotations report most events this way.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/observable.h"
#include "vesk/support/ptid.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <sys/types.h>

namespace vesk {

struct bpstats;
class target_ops;
class inferior;
struct so_list;
class objfile;
class thread_info;
struct breakpoint;
class veskarch;
struct trace_state_variable;

struct observer_kinds {
  /// At the end of stop processing; `bs` is the current thread's stop-status chain (null without a thread).
  observable<bpstats *, int> normal_stop{"normal_stop"};
  /// After an assignment wrote program memory, a register or a computed location.
  observable<target_ops *> target_changed{"target_changed"};
  /// After the executable was attached, replaced or detached, or found changed when symbols were re-read.
  observable<> executable_changed{"executable_changed"};
  /// After run, attach or a core file set up a new inferior; the current target and from_tty.
  observable<target_ops *, int> inferior_created{"inferior_created"};
  /// When recording starts (1) or stops (0).
  observable<inferior *, int> record_changed{"record_changed"};
  observable<so_list *> solib_loaded{"solib_loaded"};
  /// Before the library's sections are removed.
  observable<so_list *> solib_unloaded{"solib_unloaded"};
  /// After an object file's symbols were read or re-read; null when the symbol state as a whole was reset.
  observable<objfile *> new_objfile{"new_objfile"};
  /// At the start of freeing an object-file record, while it is still whole.
  observable<objfile *> free_objfile{"free_objfile"};
  observable<thread_info *> new_thread{"new_thread"};
  /// A thread is deleted; the flag says whether silently.
  observable<thread_info *, int> thread_exit{"thread_exit"};
  observable<ptid_t> thread_stop_requested{"thread_stop_requested"};
  /// At least one thread covered by the identifier went from stopped to running.
  observable<ptid_t> target_resumed{"target_resumed"};
  observable<> about_to_proceed{"about_to_proceed"};
  /// Around a call into the program that an expression makes: before the thread resumes for it, and after it came
  /// back or was abandoned; the calling thread.
  observable<ptid_t> inferior_call_pre{"inferior_call_pre"};
  observable<ptid_t> inferior_call_post{"inferior_call_post"};
  observable<breakpoint *> breakpoint_created{"breakpoint_created"};
  /// While the breakpoint still exists.
  observable<breakpoint *> breakpoint_deleted{"breakpoint_deleted"};
  observable<breakpoint *> breakpoint_modified{"breakpoint_modified"};
  /// The trace frame number (-1 for none) and the tracepoint that recorded it.
  observable<int, int> traceframe_changed{"traceframe_changed"};
  observable<veskarch *> architecture_changed{"architecture_changed"};
  /// The old identifier and the new.
  observable<ptid_t, ptid_t> thread_ptid_changed{"thread_ptid_changed"};
  observable<inferior *> inferior_added{"inferior_added"};
  observable<inferior *> inferior_appeared{"inferior_appeared"};
  /// After its threads were deleted, before its process id and state are cleared.
  observable<inferior *> inferior_exit{"inferior_exit"};
  observable<inferior *> inferior_removed{"inferior_removed"};
  /// After the debugger wrote program memory for the user: the inferior, the address and the bytes written.
  observable<inferior *, CORE_ADDR, std::span<const uint8_t>> memory_changed{"memory_changed"};
  /// Each time the top-level prompt is built, before it is decorated.
  observable<std::string_view> before_prompt{"before_prompt"};
  observable<> vesk_datadir_changed{"vesk_datadir_changed"};
  /// A setting of the top-level set list changed: its words after "set", and the new value as text.
  observable<std::string_view, std::string_view> command_param_changed{"command_param_changed"};
  observable<trace_state_variable *> tsv_created{"tsv_created"};
  /// Null: all of them were deleted.
  observable<trace_state_variable *> tsv_deleted{"tsv_deleted"};
  observable<trace_state_variable *> tsv_modified{"tsv_modified"};
  /// Never notified by the debugger itself; it lets tests watch the machinery.
  observable<int> test_notification{"test_notification"};
};

/// The one record, for the debugger's whole run.
observer_kinds &observers();

} // namespace vesk
