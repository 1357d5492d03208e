// The target stack: the layers through which the debugger reaches what it debugs (the executable's sections, a core
// file, a live program behind the remote protocol, a recording). Callers reach the stack through `current_target()`,
// the flattened record whose operations go to the topmost layer, or through the `target_NAME` wrappers; a layer
// that does not override an operation passes it to the layer beneath, and at the bottom the operation gives its
// fixed answer (target_defaults.cc). The operations are listed once, in target_operations.def.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/support/signals.h"
#include "vesk/target/memory_region.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class orx;

namespace vesk {

class address_space;
class inferior;
class objfile;
class regcache;
class thread_info;
class ui_file;
class veskarch;
struct bp_location;
struct bp_target_info;
struct breakpoint;
struct expression;
struct btrace_block;
struct btrace_target_info;
struct static_tracepoint_marker;
struct target_desc;
struct target_section_table;
struct trace_state_variable;
struct trace_status;
struct traceframe_info;
struct uploaded_tp;
struct uploaded_tsv;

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
  vesk_signal sig = VESK_SIGNAL_0;
  ptid_t related_pid = null_ptid;
  std::string execd_pathname;
  int syscall_number = 0;
};
/// The status as the debug trace prints it: "status->kind = stopped, signal = VESK_SIGNAL_TRAP" and the like.
std::string target_waitstatus_to_string(const target_waitstatus &status);

/// The options of a wait.
inline constexpr int TARGET_WNOHANG = 1;
/// "TARGET_WNOHANG" for that bit, "unknown???" for any other bits, empty for none.
std::string target_options_to_string(int options);

/// The objects a layer can transfer.
enum target_object : int {
  TARGET_OBJECT_AVR,
  TARGET_OBJECT_SPU,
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
/// "TARGET_XFER_E_IO", "TARGET_XFER_E_UNAVAILABLE" or "<unknown>".
const char *target_xfer_error_to_string(int64_t error);

enum exec_direction_kind : int { EXEC_FORWARD, EXEC_REVERSE };

/// The thread-control capabilities a target answers through has_thread_control.
enum thread_control_capabilities : int { tc_none = 0, tc_schedlock = 1 };

/// What `info proc` shows.
enum info_proc_what : int { IP_MINIMAL, IP_MAPPINGS, IP_STATUS, IP_STAT, IP_CMDLINE, IP_EXE, IP_CWD, IP_ALL };

/// Called for each memory region of a process that a core file should hold: its start, size, whether it can be
/// read, written and executed, and whether it was modified; nonzero stops the walk.
using find_memory_region_ftype =
    std::function<int(CORE_ADDR start, unsigned long size, int read, int write, int exec, int modified)>;

/// The file-input/output error number of a call that the target does not support.
inline constexpr int FILEIO_ENOSYS = 88;

/// One layer of the target stack.
class target_ops {
public:
  target_ops() = default;
  target_ops(const target_ops &) = delete;
  target_ops &operator=(const target_ops &) = delete;
  virtual ~target_ops() = default;

  /// The word after "target" and the name in messages; the line of "info target"; the help of "target NAME".
  virtual std::string_view shortname() const = 0;
  virtual std::string_view longname() const = 0;
  virtual std::string_view doc() const = 0;
  virtual strata stratum() const = 0;

  /// The handler of "target NAME": "You can't do that when your target is `NAME'" unless the layer opens.
  virtual void open(const char *args, int from_tty);
  /// Releases what the layer holds; nothing by default. Called once the layer is off the stack.
  virtual void close() {}

  /// What this layer itself serves; none by default. Asked of each layer in turn: the stack has memory when any
  /// layer has it (see `target_has_memory`). A layer that has all memory (a live process) hides those beneath.
  virtual bool has_all_memory() { return false; }
  virtual bool has_memory() { return false; }
  virtual bool has_stack() { return false; }
  virtual bool has_registers() { return false; }
  virtual bool has_execution(ptid_t /*ptid*/) { return false; }

  /// Whether this layer itself starts programs (`create_inferior`), attaches to them (`attach`), sends monitor
  /// commands (`rcmd`) or deletes recordings (`delete_record`); a layer that overrides one of those says so here.
  virtual bool provides_create_inferior() const { return false; }
  virtual bool provides_attach() const { return false; }
  virtual bool provides_rcmd() const { return false; }
  virtual bool provides_delete_record() const { return false; }

#define TARGET_OPERATION(result, name, parameters, arguments, trace) virtual result name parameters;
#include "vesk/target/target_operations.def"
#undef TARGET_OPERATION

  /// The next lower layer; null at the bottom and for layers not on the stack.
  target_ops *beneath = nullptr;
};

/// The flattened record: its operations go to the topmost layer, with the permissions, the data cache's emptying
/// and the debug trace that the stack adds; its names and stratum are the topmost layer's, its `beneath` the top.
target_ops &current_target();

/// Puts a layer on the stack above all lower strata; a layer of the same stratum is taken off and closed first.
/// The stack does not own the layer.
void push_target(target_ops &layer);
/// The same for a layer that the stack owns from now on, freed when it leaves the stack.
void push_target(std::unique_ptr<target_ops> layer);
/// Takes a layer off and closes it; false when it was not on the stack. The dummy layer cannot be taken off.
bool unpush_target(target_ops &layer);
/// Takes off every layer above the stratum, or all but the dummy layer.
void pop_all_targets_above(strata above);
void pop_all_targets();
/// Closes a layer that is not on the stack.
void target_close(target_ops &layer);
bool target_is_pushed(const target_ops &layer);
target_ops *find_target_beneath(const target_ops &layer);
/// The layers from the top down, the dummy layer last.
std::vector<target_ops *> target_stack_layers();

/// Registers a layer as the subcommand "target NAME", with the completer when one is given.
void add_target(target_ops &layer);
void add_target_with_completer(
    target_ops &layer,
    std::function<std::vector<std::string>(struct cmd_list_element *, const char *, const char *)> completer);
/// Adds ALIAS as a deprecated subcommand of "target" for the layer.
void add_deprecated_target_alias(target_ops &layer, const char *alias);
/// The one registered layer that can run programs; with none or several, the error "Don't know how to ACTION.  Try
/// \"help target\"." when `action` is given, else null.
target_ops *find_default_run_target(const char *action);

// The wrappers: each calls the operation of the flattened record.
#define TARGET_OPERATION(result, name, parameters, arguments, trace)                                                   \
  inline result target_##name parameters { return current_target().name arguments; }
#include "vesk/target/target_operations.def"
#undef TARGET_OPERATION

/// Whether any layer of the stack has memory, stack, registers or execution.
bool target_has_all_memory();
bool target_has_memory();
bool target_has_stack();
bool target_has_registers();
bool target_has_execution(ptid_t ptid);
/// For the current thread.
bool target_has_execution_current();
/// Whether any layer deletes recordings.
bool target_supports_delete_record();
/// The first layer from LAYER down that has a section table.
target_section_table *target_get_section_table(target_ops &layer);
/// The first target description from LAYER down.
const target_desc *target_read_description(target_ops &layer);
/// What each open routine does before it pushes its layer: the programs being debugged are killed or detached
/// (asking first when FROM_TTY), every layer above the executable's is taken off, and the program's state forgotten.
void target_preopen(int from_tty);
/// Forgets per-program state before a new program is started or attached.
void target_pre_inferior(int from_tty);
/// Checks that "run" can work on the current stack.
void target_require_runnable();
/// The address of a thread-local variable at OFFSET of OBJFILE's block for the current thread, through the layer
/// that finds it and the architecture's load-module address.
CORE_ADDR target_translate_tls_address(const objfile &file, CORE_ADDR offset);
/// The OS data document of TYPE, or nothing.
std::optional<std::string> target_get_osdata(const char *type);
/// "process PID".
std::string normal_pid_to_str(ptid_t ptid);
/// Ready-made answers for process layers: true while a thread is selected, and for execution, when PTID is one.
bool default_child_has_all_memory();
bool default_child_has_memory();
bool default_child_has_stack();
bool default_child_has_registers();
bool default_child_has_execution(ptid_t ptid);

// Permissions, which the settings "may-write-registers" and the like change; all on at start.
struct target_permissions {
  bool may_write_registers = true;
  bool may_write_memory = true;
  bool may_insert_breakpoints = true;
  bool may_insert_tracepoints = true;
  bool may_insert_fast_tracepoints = true;
  bool may_stop = true;
};
target_permissions &permissions();
/// Copies the real permissions into the settings, as run control does when the observer mode changes them.
void update_target_permissions();
/// "set target-async": whether the program may be controlled asynchronously.
bool &target_async_permitted();

/// Registers "target", "info target", "monitor", "maintenance print target-stack" and the target settings.
void _initialize_targets();

/// The target debug level ("set debug target"): 1 traces each operation, 2 dumps every transferred byte.
unsigned &targetdebug();
/// "set trust-readonly-sections".
bool &trust_readonly();

// Memory transfer.

/// One partial transfer through LAYER, for memory by way of overlays, read-only sections, trace frames, memory
/// regions and the data cache, with inserted breakpoints hidden from readers.
int64_t target_xfer_partial(target_ops &layer, target_object object, const char *annex, uint8_t *readbuf,
                            const uint8_t *writebuf, ULONGEST offset, ULONGEST length);
/// Memory straight from the layers: a positive answer, or a layer that has all memory, ends the walk down.
int64_t raw_memory_xfer_partial(target_ops &layer, uint8_t *readbuf, const uint8_t *writebuf, CORE_ADDR memaddr,
                                LONGEST length);
/// Whole transfers: the bytes moved (fewer when the object ended), or -1.
LONGEST target_read(target_ops &layer, target_object object, const char *annex, uint8_t *buffer, ULONGEST offset,
                    LONGEST length);
LONGEST target_write(target_ops &layer, target_object object, const char *annex, const uint8_t *buffer, ULONGEST offset,
                     LONGEST length);
LONGEST target_write_with_progress(target_ops &layer, target_object object, const char *annex, const uint8_t *buffer,
                                   ULONGEST offset, LONGEST length,
                                   const std::function<void(ULONGEST done_in_step)> &progress);
/// Read or write all `length` bytes from the top layer; false when any could not be moved. Never raise an error.
[[nodiscard]] bool target_read_memory(CORE_ADDR address, uint8_t *buffer, size_t length);
[[nodiscard]] bool target_read_raw_memory(CORE_ADDR address, uint8_t *buffer, size_t length);
[[nodiscard]] bool target_read_stack(CORE_ADDR address, uint8_t *buffer, size_t length);
[[nodiscard]] bool target_read_code(CORE_ADDR address, uint8_t *buffer, size_t length);
[[nodiscard]] bool target_write_memory(CORE_ADDR address, const uint8_t *buffer, size_t length);
[[nodiscard]] bool target_write_raw_memory(CORE_ADDR address, const uint8_t *buffer, size_t length);
/// A whole document of any size, or nothing when the transfer failed; `_stralloc` as text.
std::optional<std::vector<uint8_t>> target_read_alloc(target_ops &layer, target_object object, const char *annex);
std::optional<std::string> target_read_stralloc(target_ops &layer, target_object object, const char *annex);
/// A whole file of the target's file system.
std::optional<std::vector<uint8_t>> target_fileio_read_alloc(const char *filename);
std::optional<std::string> target_fileio_read_stralloc(const char *filename);
/// Reads a NUL-terminated string of at most `max_length` bytes word by word; the bytes read, the text (with its NUL
/// when one was found) and the error of the read that failed (0 when none did).
int target_read_string(CORE_ADDR address, std::string &text, int max_length, int &error);

/// One readable piece found by `read_memory_robust`.
struct memory_read_result {
  ULONGEST begin = 0, end = 0;
  std::vector<uint8_t> data;
};
std::vector<memory_read_result> read_memory_robust(target_ops &layer, ULONGEST offset, LONGEST length);

/// Reads raw memory, or raises the memory error; the unsigned integer there in BYTE_ORDER's order.
void get_target_memory(target_ops &layer, CORE_ADDR address, uint8_t *buffer, LONGEST length);
ULONGEST get_target_memory_unsigned(target_ops &layer, CORE_ADDR address, int length, bool big_endian);

/// Searches [start, start + length) for the pattern by reading memory: 1 and its address, 0 when it is not there,
/// -1 on an error. `target_search_memory` asks the layers first.
int simple_search_memory(target_ops &layer, CORE_ADDR start, ULONGEST length, const uint8_t *pattern,
                         ULONGEST pattern_length, CORE_ADDR &found);

/// "Cannot access memory at address ADDR" or "Memory at address ADDR unavailable.".
std::string memory_error_message(int64_t error, const veskarch *arch, CORE_ADDR address);
/// Raises that message with `MEMORY_ERROR` or `NOT_AVAILABLE_ERROR`.
[[noreturn]] void memory_error(int64_t error, CORE_ADDR address);

/// Reads, or raises the memory error for the first address that failed.
void read_memory(CORE_ADDR address, uint8_t *buffer, size_t length);
void read_stack(CORE_ADDR address, uint8_t *buffer, size_t length);
void read_code(CORE_ADDR address, uint8_t *buffer, size_t length);
LONGEST read_memory_integer(CORE_ADDR address, int length, bool big_endian);
ULONGEST read_memory_unsigned_integer(CORE_ADDR address, int length, bool big_endian);
LONGEST read_code_integer(CORE_ADDR address, int length, bool big_endian);
ULONGEST read_code_unsigned_integer(CORE_ADDR address, int length, bool big_endian);
/// The integer, or nothing when any error was raised.
std::optional<LONGEST> safe_read_memory_integer(CORE_ADDR address, int length, bool big_endian);
/// Reads in pieces of at most 8 bytes until a NUL was copied; the buffer ends in NUL.
void read_memory_string(CORE_ADDR address, char *buffer, int max_length);
/// Writes, or raises the memory error; `_with_notification` also tells the memory-changed observers.
void write_memory(CORE_ADDR address, const uint8_t *buffer, size_t length);
void write_memory_with_notification(CORE_ADDR address, const uint8_t *buffer, size_t length);
void write_memory_unsigned_integer(CORE_ADDR address, int length, bool big_endian, ULONGEST value);
void write_memory_signed_integer(CORE_ADDR address, int length, bool big_endian, LONGEST value);

/// When set, reads show the breakpoint instructions that the debugger inserted, not the program's bytes.
bool &show_memory_breakpoints();

/// What the stack needs from the floors above it: the current thread and its program, the architecture, the
/// breakpoints inserted into memory, overlays and trace frames. Run control derives from it and installs itself;
/// until then the defaults describe a debugger with no program, no breakpoints and no trace frame.
class target_context {
public:
  target_context() = default;
  target_context(const target_context &) = delete;
  target_context &operator=(const target_context &) = delete;
  virtual ~target_context() = default;

  /// The object file of the current program space's symbols, for "info target"; empty when there is none.
  virtual std::string symbol_file_name() { return {}; }
  /// Whether some program has a process, and whether a process that one has is live; kills or detaches every
  /// program's process, as opening a new process layer does.
  virtual bool have_inferiors() { return false; }
  virtual bool have_live_inferiors() { return false; }
  virtual void dispose_inferiors() {}
  /// Forgets what belongs to the program being debugged before a new one is started or attached: its shared
  /// libraries and target description.
  virtual void pre_inferior() {}
  /// Run control's part of "may-..." settings: the observer mode recomputed from the permissions.
  virtual void permissions_changed() {}

  /// The current thread; `null_ptid` when none.
  virtual ptid_t inferior_ptid() { return null_ptid; }
  /// Whether the current thread's process has a program record (an inferior); the current program record.
  virtual bool have_program_record() { return false; }
  virtual inferior *current_inferior() { return nullptr; }
  /// The current program space's address space, whose data cache transfers use; and the address space of the
  /// program record of PID.
  virtual address_space *current_address_space() { return nullptr; }
  virtual address_space *inferior_address_space(int /*pid*/) { return nullptr; }
  /// The current target architecture; its address and pointer widths in bits and whether it is big-endian.
  virtual veskarch *target_architecture() { return nullptr; }
  virtual int address_bits() { return 32; }
  virtual int pointer_bits() { return 32; }
  virtual bool big_endian() { return true; }
  /// Whether the architecture can find a thread's load module of thread-local storage, and the module's address.
  virtual bool can_find_tls_load_module() { return false; }
  virtual CORE_ADDR tls_load_module_address(const objfile &file);
  /// The name of the object file, and whether it is a shared library.
  virtual std::string objfile_name(const objfile &file);
  virtual bool objfile_is_shared(const objfile & /*file*/) { return false; }
  /// The register's name, or empty; the register's bytes in CACHE, empty when not there.
  virtual std::string register_name(regcache & /*cache*/, int /*regno*/) { return {}; }
  virtual std::vector<uint8_t> raw_register(regcache & /*cache*/, int /*regno*/) { return {}; }
  /// For the trace: an architecture's printable name, an address space's number, a breakpoint's placed address.
  virtual std::string architecture_name(veskarch & /*arch*/) { return {}; }
  virtual int address_space_number(address_space & /*space*/) { return 0; }
  virtual CORE_ADDR placed_address(bp_target_info & /*info*/) { return 0; }

  /// Puts the program's own bytes over the breakpoint instructions in a read of [address, address + length); for
  /// a write, keeps WRITTEN as the program's bytes and puts the instructions back into BUFFER.
  virtual void breakpoint_xfer_memory(uint8_t * /*readbuf*/, uint8_t * /*writebuf*/, const uint8_t * /*written*/,
                                      CORE_ADDR /*address*/, ULONGEST /*length*/) {}
  /// Inserts (removes) a breakpoint by writing the architecture's breakpoint instruction into memory; 0 on success.
  virtual int memory_insert_breakpoint(veskarch &arch, bp_target_info &info);
  virtual int memory_remove_breakpoint(veskarch &arch, bp_target_info &info);
  /// Run control's part of a resume, once the layer resumed PTID: registers changed, threads executing and
  /// running, inline frames forgotten.
  virtual void resumed(ptid_t /*ptid*/) {}
  /// Breakpoints to take out before a detach (of the current process) or a disconnect (all of them).
  virtual void before_detach() {}
  virtual void before_disconnect() {}
  /// Whether the current command is a synchronous execution command, which hands the terminal to the program.
  virtual bool sync_execution() { return false; }

  /// When overlay debugging is on and ADDRESS lies in the load range of an unmapped overlay section: its mapped
  /// address and the section's name.
  virtual std::optional<std::pair<CORE_ADDR, std::string>> unmapped_overlay(CORE_ADDR /*address*/) {
    return std::nullopt;
  }
  /// The selected trace frame, -1 for none; which ranges of [address, address + length) the frame holds, nothing
  /// when the trace layer cannot tell; selects no trace frame until the guard ends.
  virtual int trace_frame_number() { return -1; }
  virtual std::optional<std::vector<std::pair<CORE_ADDR, int>>> traceframe_available_memory(CORE_ADDR /*address*/,
                                                                                            ULONGEST /*length*/) {
    return std::nullopt;
  }
  virtual void set_trace_frame_number(int /*number*/) {}
};

/// The context in force.
target_context &target_ctx();
/// Installs `installed`, or the defaults again when null; returns what was installed before.
target_context *install_target_context(target_context *installed);

} // namespace vesk
