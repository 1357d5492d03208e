// The target stack: the layers through which the debugger reaches what it debugs (the executable's sections, a core
// file, a live program behind the remote protocol, a recording). Each operation goes to the topmost layer that has
// it; a layer that does not override an operation passes it down, or gives the operation's fixed answer.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class regcache;
class thread_info;
class veskarch;
struct bp_target_info;

enum strata : int {
  dummy_stratum,
  file_stratum,
  process_stratum,
  thread_stratum,
  record_stratum,
  arch_stratum,
};

enum target_waitkind : int {
  TARGET_WAITKIND_EXITED,
  TARGET_WAITKIND_STOPPED,
  TARGET_WAITKIND_SIGNALLED,
  TARGET_WAITKIND_LOADED,
  TARGET_WAITKIND_FORKED,
  TARGET_WAITKIND_VFORKED,
  TARGET_WAITKIND_EXECD,
  TARGET_WAITKIND_VFORK_DONE,
  TARGET_WAITKIND_SYSCALL_ENTRY,
  TARGET_WAITKIND_SYSCALL_RETURN,
  TARGET_WAITKIND_SPURIOUS,
  TARGET_WAITKIND_IGNORE,
  TARGET_WAITKIND_NO_HISTORY,
  TARGET_WAITKIND_NO_RESUMED,
};

/// What a wait reports.
struct target_waitstatus {
  target_waitkind kind = TARGET_WAITKIND_IGNORE;
  /// The exit status, the signal, the new process of a fork, the program of an exec or the system call, by kind.
  int integer = 0;
  int sig = 0;
  ptid_t related_pid = null_ptid;
  std::string execd_pathname;
  int syscall_number = 0;
};

/// The objects a layer can transfer.
enum target_object : int {
  TARGET_OBJECT_AVR,
  TARGET_OBJECT_MEMORY,
  TARGET_OBJECT_RAW_MEMORY,
  TARGET_OBJECT_STACK_MEMORY,
  TARGET_OBJECT_CODE_MEMORY,
  TARGET_OBJECT_UNWIND_TABLE,
  TARGET_OBJECT_AUXV,
  TARGET_OBJECT_WCOOKIE,
  TARGET_OBJECT_MEMORY_MAP,
  TARGET_OBJECT_FLASH,
  TARGET_OBJECT_AVAILABLE_FEATURES,
  TARGET_OBJECT_LIBRARIES,
  TARGET_OBJECT_LIBRARIES_SVR4,
  TARGET_OBJECT_LIBRARIES_AIX,
  TARGET_OBJECT_OSDATA,
  TARGET_OBJECT_SIGNAL_INFO,
  TARGET_OBJECT_THREADS,
  TARGET_OBJECT_STATIC_TRACE_DATA,
  TARGET_OBJECT_HPUX_UREGS,
  TARGET_OBJECT_HPUX_SOLIB_GOT,
  TARGET_OBJECT_TRACEFRAME_INFO,
  TARGET_OBJECT_FDPIC,
  TARGET_OBJECT_DARWIN_DYLD_INFO,
  TARGET_OBJECT_OPENVMS_UIB,
  TARGET_OBJECT_BTRACE,
};

/// The result of a partial transfer: a positive byte count, 0 at the end of the object, or one of these.
enum target_xfer_error : int64_t { TARGET_XFER_E_IO = -1, TARGET_XFER_E_UNAVAILABLE = -2 };

/// One layer of the target stack. Every operation has the default that its layer-less behaviour gives: pass down to
/// the layer beneath, a fixed answer, or the error "You can't do that when your target is `NAME'".
class target_ops {
public:
  virtual ~target_ops() = default;

  virtual std::string_view shortname() const = 0;
  virtual std::string_view longname() const = 0;
  virtual std::string_view doc() const = 0;
  virtual strata stratum() const = 0;

  virtual void open(const char *args, int from_tty);
  virtual void close() {}
  virtual void detach(const char *args, int from_tty);
  virtual void disconnect(const char *args, int from_tty);
  virtual void resume(ptid_t ptid, bool step, int signal);
  virtual ptid_t wait(ptid_t ptid, target_waitstatus &status, int options);
  virtual void fetch_registers(regcache &cache, int regno);
  virtual void store_registers(regcache &cache, int regno);
  virtual void files_info() {}
  virtual int insert_breakpoint(veskarch &arch, bp_target_info &info);
  virtual int remove_breakpoint(veskarch &arch, bp_target_info &info);
  virtual void terminal_inferior() {}
  virtual void terminal_ours() {}
  virtual void terminal_ours_for_output() {}
  virtual void kill();
  virtual std::string pid_to_str(ptid_t ptid);
  virtual bool can_async_p() { return false; }
  virtual void async(bool enable);
  virtual void log_command(std::string_view command);
  /// Writes a program into the target's memory, as `load` asks; the remote target's is `generic_load`.
  virtual void load(const char *args, int from_tty);
  /// Transfers at most `length` bytes of `object` at `offset`; the count, 0 at the end, or a `target_xfer_error`.
  virtual int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                               ULONGEST offset, ULONGEST length);
  virtual bool has_all_memory() { return beneath && beneath->has_all_memory(); }
  virtual bool has_memory() { return beneath && beneath->has_memory(); }
  virtual bool has_stack() { return beneath && beneath->has_stack(); }
  virtual bool has_registers() { return beneath && beneath->has_registers(); }
  virtual bool has_execution(ptid_t ptid) { return beneath && beneath->has_execution(ptid); }

  /// The next lower layer; null at the bottom and for layers not on the stack.
  target_ops *beneath = nullptr;
};

/// The topmost layer; the dummy layer at the bottom is always there.
target_ops &current_target();
void push_target(target_ops &layer);
/// False when the layer was not on the stack.
bool unpush_target(target_ops &layer);

/// Reads all `length` bytes; false when any could not be read. Never raises an error.
[[nodiscard]] bool target_read_memory(CORE_ADDR address, uint8_t *buffer, size_t length);
[[nodiscard]] bool target_write_memory(CORE_ADDR address, const uint8_t *buffer, size_t length);
/// Reads, or raises the memory error for the first address that failed.
void read_memory(CORE_ADDR address, uint8_t *buffer, size_t length);

} // namespace vesk
