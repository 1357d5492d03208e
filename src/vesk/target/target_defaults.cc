// The defaults of a layer's operations: each passes the call to the layer beneath, and at the bottom of the stack,
// where no layer has the operation, gives its answer.

#include "vesk/target/target.h"

#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/target/target_stack_state.h"

#include <cerrno>
#include <tuple>

namespace vesk {
namespace {

// Supplies the behaviour of target_ops operations for layers that do not override them. A call
// travels down the `beneath` pointers until a layer overrides the operation or the pointer is
// null, and that last layer gives the fallback: a fixed value, a computed default, an error, a
// question to the default run target, or nothing. Reference parameters travel down unchanged, so
// the layer that answers writes straight into the caller's variables. The open operation is the
// exception and is not passed down. The complaint helpers do not return, which is why methods with
// a result may end in them.
[[noreturn]] void tcomplain() { error("You can't do that when your target is `%s'", current_target().shortname()); }
// The complaint of the operations that need a running program: resume, wait, store_registers,
// prepare_to_store and kill.
[[noreturn]] void noprocess() { error("You can't do that without a process to debug."); }

/// Keeps the forwarders to the default run target from asking themselves again, when the layer they found has no
/// answer of its own and passes the question down to the bottom.
template <class Result, class Ask> Result ask_default_run_target(Result none, Ask ask) {
  // Each lambda has its own type, so each question instantiates its own copy of this flag. Asking
  // can_async_p therefore does not block a nested is_async_p.
  static bool asking = false;
  // Reached when the chosen layer forwards the question: the bottom calls this function a second
  // time, finds the flag set, and answers with `none`, which is 0 for the callers below.
  if (asking) return none;
  target_ops *layer = find_default_run_target(nullptr);
  // Leaves before the flag is set, so there is nothing to undo on this path.
  if (!layer) return none;
  asking = true;
  // The destructor clears the flag on every way out, including an exception from `ask`. Without
  // that, one failed question would make all later ones answer `none`. The flag is static, so the
  // local struct can name it without holding a reference.
  struct reset {
    ~reset() { asking = false; }
  } guard;
  return ask(*layer);
}

// The answers of the operations that no layer provides, which their defaults below give at the bottom of the stack.

void find_default_attach(const char *args, int from_tty) { find_default_run_target("attach")->attach(args, from_tty); }
// Relies on getting a layer back when an operation's name is given, whereas ask_default_run_target
// passes null and tests the result. The layer found must have its own create_inferior: one that
// only forwards would end up here again, and no flag stops that round.
void find_default_create_inferior(const char *exec_file, const std::string &args,
                                  const std::vector<std::string> &environment, int from_tty) {
  find_default_run_target("run")->create_inferior(exec_file, args, environment, from_tty);
}
// Gives 0 both when there is no default run target and when that target merely passes the question
// down.
int find_default_can_async_p() {
  return ask_default_run_target(0, [](target_ops &layer) { return layer.can_async_p(); });
}
int find_default_is_async_p() {
  return ask_default_run_target(0, [](target_ops &layer) { return layer.is_async_p(); });
}
int find_default_supports_non_stop() {
  return ask_default_run_target(0, [](target_ops &layer) { return layer.supports_non_stop(); });
}
int find_default_supports_disable_randomization() {
  return ask_default_run_target(0, [](target_ops &layer) { return layer.supports_disable_randomization(); });
}
// The 0 says that no bytes were transferred, and errno carries the reason.
int nomemory(CORE_ADDR, uint8_t *, int, int, const mem_attrib *) {
  errno = EIO;
  return 0;
}
int memory_insert_breakpoint(veskarch &arch, bp_target_info &info) {
  return target_ctx().memory_insert_breakpoint(arch, info);
}
int memory_remove_breakpoint(veskarch &arch, bp_target_info &info) {
  return target_ctx().memory_remove_breakpoint(arch, info);
}
// The range is half open: a start of 0x1000 with length 4 covers 0x1000 to 0x1003 but not 0x1004,
// and a length of 0 covers nothing.
int default_watchpoint_addr_within_range(CORE_ADDR address, CORE_ADDR start, int length) {
  return start <= address && address < start + CORE_ADDR(length);
}
// Accepts regions up to the size of a pointer, so 8 bytes when pointers have 64 bits. The address
// plays no part, so alignment is not considered.
int default_region_ok_for_hw_watchpoint(CORE_ADDR, int length) { return length <= target_ctx().pointer_bits() / 8; }
void default_terminal_info(const char *, int) { printf_unfiltered("No saved terminal information.\n"); }
// No return value is needed, since error does not come back; the same goes for the two functions
// that follow.
int dummy_find_memory_regions(const find_memory_region_ftype &) { error("Command not implemented for this target."); }
std::vector<uint8_t> dummy_make_corefile_notes(::orx &) { error("Command not implemented for this target."); }
CORE_ADDR no_thread_local_address(ptid_t, CORE_ADDR, CORE_ADDR) {
  error("Cannot find thread-local variables on this target");
}
// Only the process number comes from the current inferior; the other two parts are taken as given.
ptid_t default_get_ada_task_ptid(long lwp, long thread) {
  return ptid_build(target_ctx().inferior_ptid().pid, lwp, thread);
}
/// One entry of an auxiliary vector: a type and a value, each a pointer wide. 0 at the end, -1 when cut short.
int default_auxv_parse(const uint8_t *&cursor, const uint8_t *end, CORE_ADDR &type, CORE_ADDR &value) {
  // With 64-bit pointers a field is 8 bytes and a whole entry 16.
  const size_t field = size_t(target_ctx().pointer_bits() / 8);
  // Has to come before the length test, which would report an exhausted vector as cut short. It
  // also ensures that the difference below is positive before it is converted to size_t.
  if (cursor >= end) return 0;
  // A width of 0 would never advance the cursor, and one above 8 would not fit the result. With
  // 8-byte fields, 12 remaining bytes are fewer than 16 and give -1, leaving the cursor and both
  // outputs as they were.
  if (field == 0 || field > 8 || size_t(end - cursor) < 2 * field) return -1;
  const bool big = target_ctx().big_endian();
  // Assembles a field from the most significant byte down. In a 4-byte field 06 00 00 00, a
  // little-endian target takes the 06 last with a shift of 0 and gets 6; a big-endian one takes it
  // first with a shift of 24 and gets 0x06000000.
  auto extract = [&](const uint8_t *bytes) {
    CORE_ADDR result = 0;
    for (size_t i = 0; i < field; ++i) result |= CORE_ADDR(bytes[big ? i : field - 1 - i]) << (8 * (field - 1 - i));
    return result;
  };
  type = extract(cursor);
  value = extract(cursor + field);
  // The cursor is the caller's own, so repeated calls walk the vector entry by entry until 0 or -1
  // comes back.
  cursor += 2 * field;
  return 1;
}
// The search starts from the layer directly beneath current_target(), not from the bottom layer
// that fell back to it, so the whole stack can serve the reads. That layer must exist, as the
// pointer is dereferenced.
int top_simple_search_memory(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length,
                             CORE_ADDR &found) {
  return simple_search_memory(*current_target().beneath, start, length, pattern, pattern_length, found);
}
// Forward is assumed unless the target can both execute in reverse and run asynchronously. A
// target with both abilities must override execution_direction, or it ends in the internal error;
// either ability alone is accepted.
exec_direction_kind default_execution_direction() {
  if (target_can_execute_reverse() && target_can_async_p())
    internal_error(__FILE__, __LINE__, "%s: %s", "default_execution_direction",
                   "to_execution_direction must be implemented for reverse async");
  return EXEC_FORWARD;
}
// The thread is ignored: every thread gets the one target architecture.
veskarch *default_thread_architecture(ptid_t) { return target_ctx().target_architecture(); }
// Looks up by process number, so threads of one process share the answer. A missing space is an
// internal error, not a null result, so callers of this default need not test for null.
address_space *default_thread_address_space(ptid_t ptid) {
  if (address_space *space = target_ctx().inferior_address_space(ptid.pid)) return space;
  internal_error(__FILE__, __LINE__, "Can't determine the current address space of thread %s\n",
                 target_pid_to_str(ptid));
}
/// The file operations that no layer provides: the error number of an unsupported call, the last argument.
template <class... Arguments> int fileio_unsupported(Arguments &...arguments) {
  // std::tie builds a tuple of references, so the assignment reaches the caller's variable. For
  // fileio_close the pack is fd and target_errno, and index 1 is the error number. Callers must
  // therefore pass that variable last.
  std::get<sizeof...(Arguments) - 1>(std::tie(arguments...)) = FILEIO_ENOSYS;
  return -1;
}
// Stands apart from the template above because failure is an empty optional here and not -1.
std::optional<std::string> fileio_readlink_unsupported(const char *, int &target_errno) {
  target_errno = FILEIO_ENOSYS;
  return std::nullopt;
}

} // namespace

// Attaching and detaching.
void target_ops::attach(const char *args, int from_tty) {
  // Returning a void call is valid C++ and leaves the method, so the fallback below runs only when
  // no layer is beneath. The same shape repeats throughout.
  if (beneath) return beneath->attach(args, from_tty);
  // Starts over at the default run target, which needs its own attach; a merely forwarding one
  // would lead back here without end.
  return find_default_attach(args, from_tty);
}
// A notification: with no layer interested, nothing happens and no error is raised.
void target_ops::post_attach(int pid) {
  if (beneath) beneath->post_attach(pid);
}
void target_ops::detach(const char *args, int from_tty) {
  if (beneath) return beneath->detach(args, from_tty);
  // Arriving here is treated as an internal failure, while disconnect below reports an ordinary
  // error to the user.
  internal_error(__FILE__, __LINE__, "%s", "could not find a target to detach");
}
void target_ops::disconnect(const char *args, int from_tty) {
  if (beneath) return beneath->disconnect(args, from_tty);
  tcomplain();
}

// Execution and registers.
void target_ops::resume(ptid_t ptid, int step, vesk_signal signal) {
  if (beneath) return beneath->resume(ptid, step, signal);
  noprocess();
}
ptid_t target_ops::wait(ptid_t ptid, target_waitstatus &status, int options) {
  if (beneath) return beneath->wait(ptid, status, options);
  noprocess();
}
// At the bottom a fetch silently leaves the cache as it was, while storing and preparing to store
// raise an error.
void target_ops::fetch_registers(regcache &cache, int regno) {
  if (beneath) beneath->fetch_registers(cache, regno);
}
void target_ops::store_registers(regcache &cache, int regno) {
  if (beneath) return beneath->store_registers(cache, regno);
  noprocess();
}
void target_ops::prepare_to_store(regcache &cache) {
  if (beneath) return beneath->prepare_to_store(cache);
  noprocess();
}
int target_ops::deprecated_xfer_memory(CORE_ADDR address, uint8_t *buffer, int length, int write,
                                       const mem_attrib *attrib) {
  if (beneath) return beneath->deprecated_xfer_memory(address, buffer, length, write, attrib);
  // Ends as a transfer of 0 bytes with errno set, so a caller that needs the reason must read
  // errno before another call changes it.
  return nomemory(address, buffer, length, write, attrib);
}
void target_ops::files_info() {
  if (beneath) beneath->files_info();
}

// Breakpoints and watchpoints.
int target_ops::insert_breakpoint(veskarch &arch, bp_target_info &info) {
  if (beneath) return beneath->insert_breakpoint(arch, info);
  // Insertion and removal fall back to the matching pair in the context. A layer that overrides
  // only one of the two would have its breakpoints undone by whatever answers for the other, so
  // override both together.
  return memory_insert_breakpoint(arch, info);
}
int target_ops::remove_breakpoint(veskarch &arch, bp_target_info &info) {
  if (beneath) return beneath->remove_breakpoint(arch, info);
  return memory_remove_breakpoint(arch, info);
}
int target_ops::can_use_hw_breakpoint(int type, int count, int other_type) {
  if (beneath) return beneath->can_use_hw_breakpoint(type, count, other_type);
  return 0;
}
// The fallback is -1 and not 0, which keeps a missing answer apart from a count of zero registers.
int target_ops::ranged_break_num_registers() {
  if (beneath) return beneath->ranged_break_num_registers();
  return -1;
}
// Fails with -1 and does not fall back to a memory breakpoint, as insert_breakpoint does.
int target_ops::insert_hw_breakpoint(veskarch &arch, bp_target_info &info) {
  if (beneath) return beneath->insert_hw_breakpoint(arch, info);
  return -1;
}
int target_ops::remove_hw_breakpoint(veskarch &arch, bp_target_info &info) {
  if (beneath) return beneath->remove_hw_breakpoint(arch, info);
  return -1;
}
int target_ops::remove_watchpoint(CORE_ADDR address, int length, int type, expression *condition) {
  if (beneath) return beneath->remove_watchpoint(address, length, type, condition);
  return -1;
}
int target_ops::insert_watchpoint(CORE_ADDR address, int length, int type, expression *condition) {
  if (beneath) return beneath->insert_watchpoint(address, length, type, condition);
  return -1;
}
// The two mask operations fall back to 1, whereas insert_watchpoint and remove_watchpoint fall
// back to -1. Code that tests for one particular value has to keep the pairs apart.
int target_ops::insert_mask_watchpoint(CORE_ADDR address, CORE_ADDR mask, int rw) {
  if (beneath) return beneath->insert_mask_watchpoint(address, mask, rw);
  return 1;
}
int target_ops::remove_mask_watchpoint(CORE_ADDR address, CORE_ADDR mask, int rw) {
  if (beneath) return beneath->remove_mask_watchpoint(address, mask, rw);
  return 1;
}
int target_ops::stopped_by_watchpoint() {
  if (beneath) return beneath->stopped_by_watchpoint();
  return 0;
}
int target_ops::have_steppable_watchpoint() {
  if (beneath) return beneath->have_steppable_watchpoint();
  return 0;
}
int target_ops::have_continuable_watchpoint() {
  if (beneath) return beneath->have_continuable_watchpoint();
  return 0;
}
// With no layer to answer, the result is 0 and `address` is not written, so the address has
// meaning only after a nonzero result.
int target_ops::stopped_data_address(CORE_ADDR &address) {
  if (beneath) return beneath->stopped_data_address(address);
  return 0;
}
// A layer overrides this when its notion of a hit is wider than the plain range test of the
// default.
int target_ops::watchpoint_addr_within_range(CORE_ADDR address, CORE_ADDR start, int length) {
  if (beneath) return beneath->watchpoint_addr_within_range(address, start, length);
  return default_watchpoint_addr_within_range(address, start, length);
}
int target_ops::region_ok_for_hw_watchpoint(CORE_ADDR address, int length) {
  if (beneath) return beneath->region_ok_for_hw_watchpoint(address, length);
  return default_region_ok_for_hw_watchpoint(address, length);
}
int target_ops::can_accel_watchpoint_condition(CORE_ADDR address, int length, int type, expression *condition) {
  if (beneath) return beneath->can_accel_watchpoint_condition(address, length, type, condition);
  return 0;
}
int target_ops::masked_watch_num_registers(CORE_ADDR address, CORE_ADDR mask) {
  if (beneath) return beneath->masked_watch_num_registers(address, mask);
  return -1;
}

// Terminal ownership.
void target_ops::terminal_init() {
  // The terminal operations down to terminal_ours do nothing at the bottom, so they may be called
  // with no program present.
  if (beneath) beneath->terminal_init();
}
void target_ops::terminal_inferior() {
  if (beneath) beneath->terminal_inferior();
}
void target_ops::terminal_ours_for_output() {
  if (beneath) beneath->terminal_ours_for_output();
}
void target_ops::terminal_ours() {
  if (beneath) beneath->terminal_ours();
}
void target_ops::terminal_save_ours() {
  if (beneath) beneath->terminal_save_ours();
}
// Unlike the terminal switches before it, this one prints a message at the bottom, so the user
// still gets a reply.
void target_ops::terminal_info(const char *args, int from_tty) {
  if (beneath) return beneath->terminal_info(args, from_tty);
  return default_terminal_info(args, from_tty);
}

// The program's life.
void target_ops::kill() {
  if (beneath) return beneath->kill();
  noprocess();
}
void target_ops::load(const char *args, int from_tty) {
  if (beneath) return beneath->load(args, from_tty);
  tcomplain();
}
// The bottom turns to the default run target, which lets a program be started while no layer on
// the stack can create one.
void target_ops::create_inferior(const char *exec_file, const std::string &args,
                                 const std::vector<std::string> &environment, int from_tty) {
  if (beneath) return beneath->create_inferior(exec_file, args, environment, from_tty);
  return find_default_create_inferior(exec_file, args, environment, from_tty);
}
void target_ops::post_startup_inferior(ptid_t ptid) {
  if (beneath) beneath->post_startup_inferior(ptid);
}
// The fork, vfork, exec and system call catchpoints all fall back to 1, for insertion and removal
// alike. The hardware breakpoint methods above use -1 in the same situation.
int target_ops::insert_fork_catchpoint(int pid) {
  if (beneath) return beneath->insert_fork_catchpoint(pid);
  return 1;
}
int target_ops::remove_fork_catchpoint(int pid) {
  if (beneath) return beneath->remove_fork_catchpoint(pid);
  return 1;
}
int target_ops::insert_vfork_catchpoint(int pid) {
  if (beneath) return beneath->insert_vfork_catchpoint(pid);
  return 1;
}
int target_ops::remove_vfork_catchpoint(int pid) {
  if (beneath) return beneath->remove_vfork_catchpoint(pid);
  return 1;
}
// There is no neutral answer for a fork that has already happened, so a stack without a handler is
// an internal error.
int target_ops::follow_fork(int follow_child, int detach_fork) {
  if (beneath) return beneath->follow_fork(follow_child, detach_fork);
  internal_error(__FILE__, __LINE__, "%s", "could not find a target to follow fork");
}
int target_ops::insert_exec_catchpoint(int pid) {
  if (beneath) return beneath->insert_exec_catchpoint(pid);
  return 1;
}
int target_ops::remove_exec_catchpoint(int pid) {
  if (beneath) return beneath->remove_exec_catchpoint(pid);
  return 1;
}
// The span is only a view of the caller's table; a layer that needs the numbers after the call has
// to copy them.
int target_ops::set_syscall_catchpoint(int pid, int needed, int any_count, std::span<const int> table) {
  if (beneath) return beneath->set_syscall_catchpoint(pid, needed, any_count, table);
  return 1;
}
// The fallback 0 leaves `exit_status` unwritten, so read it only after a nonzero result.
int target_ops::has_exited(int pid, int wait_status, int &exit_status) {
  if (beneath) return beneath->has_exited(pid, wait_status, exit_status);
  return 0;
}
void target_ops::mourn_inferior() {
  if (beneath) return beneath->mourn_inferior();
  // Some layer has to handle the end of the program; falling through is an internal failure, not a
  // user error.
  internal_error(__FILE__, __LINE__, "%s", "could not find a target to follow mourn inferior");
}
int target_ops::can_run() {
  if (beneath) return beneath->can_run();
  return 0;
}
// With no layer beneath, the table is dropped without notice. As with every span here, the data
// belongs to the caller.
void target_ops::pass_signals(std::span<const unsigned char> signals) {
  if (beneath) beneath->pass_signals(signals);
}
void target_ops::program_signals(std::span<const unsigned char> signals) {
  if (beneath) beneath->program_signals(signals);
}

// Threads.
int target_ops::thread_alive(ptid_t ptid) {
  if (beneath) return beneath->thread_alive(ptid);
  // A thread that no layer knows counts as not alive.
  return 0;
}
void target_ops::find_new_threads() {
  if (beneath) beneath->find_new_threads();
}
// Ends in normal_pid_to_str, so a thread gets a text even on a stack where no layer has its own
// way of naming threads.
std::string target_ops::pid_to_str(ptid_t ptid) {
  if (beneath) return beneath->pid_to_str(ptid);
  return normal_pid_to_str(ptid);
}
// An empty optional says that no layer had anything to tell, which differs from a layer answering
// with an empty text.
std::optional<std::string> target_ops::extra_thread_info(thread_info &thread) {
  if (beneath) return beneath->extra_thread_info(thread);
  return std::nullopt;
}
std::optional<std::string> target_ops::thread_name(thread_info &thread) {
  if (beneath) return beneath->thread_name(thread);
  return std::nullopt;
}
void target_ops::stop(ptid_t ptid) {
  if (beneath) beneath->stop(ptid);
}
// An unanswered command raises an error, so the user learns that it was not carried out; nothing
// is written to `output` then.
void target_ops::rcmd(const char *command, ui_file &output) {
  if (beneath) return beneath->rcmd(command, output);
  tcomplain();
}
std::optional<std::string> target_ops::pid_to_exec_file(int pid) {
  if (beneath) return beneath->pid_to_exec_file(pid);
  return std::nullopt;
}
// The view need not outlive the call, so a layer that keeps the command has to copy it.
void target_ops::log_command(std::string_view command) {
  if (beneath) beneath->log_command(command);
}

// Sections and capabilities.
target_section_table *target_ops::get_section_table() {
  if (beneath) return beneath->get_section_table();
  // Null means that no layer has a table, so callers must test before using the pointer.
  return nullptr;
}
int target_ops::has_thread_control() {
  if (beneath) return beneath->has_thread_control();
  return 0;
}
int target_ops::attach_no_wait() {
  if (beneath) return beneath->attach_no_wait();
  return 0;
}
// The bottom does not settle for 0 but consults the default run target, so the answer can be yes
// before that target is on the stack. is_async_p, supports_non_stop and
// supports_disable_randomization do likewise.
int target_ops::can_async_p() {
  if (beneath) return beneath->can_async_p();
  return find_default_can_async_p();
}
int target_ops::is_async_p() {
  if (beneath) return beneath->is_async_p();
  return find_default_is_async_p();
}
// The complaint comes for switching off as well as on, so ask can_async_p before calling this with
// either value.
void target_ops::async(bool enable) {
  if (beneath) return beneath->async(enable);
  tcomplain();
}
int target_ops::supports_non_stop() {
  if (beneath) return beneath->supports_non_stop();
  return find_default_supports_non_stop();
}
// Raises an error at the bottom instead of returning a value; make_corefile_notes below does the
// same.
int target_ops::find_memory_regions(const find_memory_region_ftype &function) {
  if (beneath) return beneath->find_memory_regions(function);
  return dummy_find_memory_regions(function);
}
std::vector<uint8_t> target_ops::make_corefile_notes(::orx &file) {
  if (beneath) return beneath->make_corefile_notes(file);
  return dummy_make_corefile_notes(file);
}
std::vector<uint8_t> target_ops::get_bookmark(const char *args, int from_tty) {
  if (beneath) return beneath->get_bookmark(args, from_tty);
  tcomplain();
}
void target_ops::goto_bookmark(std::span<const uint8_t> bookmark, int from_tty) {
  if (beneath) return beneath->goto_bookmark(bookmark, from_tty);
  tcomplain();
}
// Also ends in an error, because any returned number could pass for a real address.
CORE_ADDR target_ops::get_thread_local_address(ptid_t ptid, CORE_ADDR load_module, CORE_ADDR offset) {
  if (beneath) return beneath->get_thread_local_address(ptid, load_module, offset);
  return no_thread_local_address(ptid, load_module, offset);
}

// Transfers and documents.
int64_t target_ops::xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                                 ULONGEST offset, ULONGEST length) {
  if (beneath) return beneath->xfer_partial(object, annex, readbuf, writebuf, offset, length);
  // The failure is a returned code and not an exception, so each caller has to check the result
  // before using it as a byte count.
  return TARGET_XFER_E_IO;
}
// An empty list means only that no layer described the memory, not that the target has none.
std::vector<mem_region> target_ops::memory_map() {
  if (beneath) return beneath->memory_map();
  return {};
}
// Both flash operations complain at the bottom, so a stack without flash support stops at the
// erase, before a flash_done is due.
void target_ops::flash_erase(ULONGEST address, LONGEST length) {
  if (beneath) return beneath->flash_erase(address, length);
  tcomplain();
}
void target_ops::flash_done() {
  if (beneath) return beneath->flash_done();
  tcomplain();
}
const target_desc *target_ops::read_description() {
  if (beneath) return beneath->read_description();
  // Null stands for no description from any layer, so test it before use.
  return nullptr;
}
ptid_t target_ops::get_ada_task_ptid(long lwp, long thread) {
  if (beneath) return beneath->get_ada_task_ptid(lwp, thread);
  return default_get_ada_task_ptid(lwp, thread);
}
int target_ops::auxv_parse(const uint8_t *&cursor, const uint8_t *end, CORE_ADDR &type, CORE_ADDR &value) {
  if (beneath) return beneath->auxv_parse(cursor, end, type, value);
  return default_auxv_parse(cursor, end, type, value);
}
int target_ops::search_memory(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length,
                              CORE_ADDR &found) {
  if (beneath) return beneath->search_memory(start, length, pattern, pattern_length, found);
  // `found` is then set, if at all, by simple_search_memory, which this fallback runs on the top
  // of the stack.
  return top_simple_search_memory(start, length, pattern, pattern_length, found);
}
// The 0 given here also satisfies default_execution_direction, which then answers forward.
int target_ops::can_execute_reverse() {
  if (beneath) return beneath->can_execute_reverse();
  return 0;
}
exec_direction_kind target_ops::execution_direction() {
  if (beneath) return beneath->execution_direction();
  return default_execution_direction();
}
int target_ops::supports_multi_process() {
  if (beneath) return beneath->supports_multi_process();
  return 0;
}
int target_ops::supports_enable_disable_tracepoint() {
  if (beneath) return beneath->supports_enable_disable_tracepoint();
  return 0;
}
int target_ops::supports_disable_randomization() {
  if (beneath) return beneath->supports_disable_randomization();
  return find_default_supports_disable_randomization();
}
int target_ops::supports_string_tracing() {
  if (beneath) return beneath->supports_string_tracing();
  return 0;
}
int target_ops::supports_evaluation_of_breakpoint_conditions() {
  if (beneath) return beneath->supports_evaluation_of_breakpoint_conditions();
  return 0;
}
int target_ops::can_run_breakpoint_commands() {
  if (beneath) return beneath->can_run_breakpoint_commands();
  return 0;
}
// The result is a plain pointer; the trace line for this operation allows for null, so an override
// may return it.
veskarch *target_ops::thread_architecture(ptid_t ptid) {
  if (beneath) return beneath->thread_architecture(ptid);
  return default_thread_architecture(ptid);
}
// The default never returns null: it either finds a space for the thread's process or stops with
// an internal error.
address_space *target_ops::thread_address_space(ptid_t ptid) {
  if (beneath) return beneath->thread_address_space(ptid);
  return default_thread_address_space(ptid);
}
int target_ops::fileio_open(const char *filename, int flags, int mode, int &target_errno) {
  if (beneath) return beneath->fileio_open(filename, flags, mode, target_errno);
  // Every argument is handed over as a variable because the helper takes references, and
  // target_errno has to stay last, since the helper writes to the last one.
  return fileio_unsupported(filename, flags, mode, target_errno);
}
int target_ops::fileio_pwrite(int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  if (beneath) return beneath->fileio_pwrite(fd, buffer, length, offset, target_errno);
  return fileio_unsupported(fd, buffer, length, offset, target_errno);
}
// On the unsupported path `buffer` is not filled; the -1 and the error number are all the caller
// gets.
int target_ops::fileio_pread(int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  if (beneath) return beneath->fileio_pread(fd, buffer, length, offset, target_errno);
  return fileio_unsupported(fd, buffer, length, offset, target_errno);
}
int target_ops::fileio_close(int fd, int &target_errno) {
  if (beneath) return beneath->fileio_close(fd, target_errno);
  return fileio_unsupported(fd, target_errno);
}
int target_ops::fileio_unlink(const char *filename, int &target_errno) {
  if (beneath) return beneath->fileio_unlink(filename, target_errno);
  return fileio_unsupported(filename, target_errno);
}
// An empty optional is the failure sign, and target_errno then holds the reason.
std::optional<std::string> target_ops::fileio_readlink(const char *filename, int &target_errno) {
  if (beneath) return beneath->fileio_readlink(filename, target_errno);
  return fileio_readlink_unsupported(filename, target_errno);
}
// True when a layer printed the information.
bool target_ops::info_proc(const char *args, info_proc_what what) {
  if (beneath) return beneath->info_proc(args, what);
  // Lets the caller see that nothing was printed and report that itself; no error is raised here.
  return false;
}

// Tracepoints.
void target_ops::trace_init() {
  if (beneath) return beneath->trace_init();
  // Operations that act on tracepoints complain when no layer supports them, while several queries
  // below return a plain value and can be asked first.
  tcomplain();
}
void target_ops::download_tracepoint(bp_location &location) {
  if (beneath) return beneath->download_tracepoint(location);
  tcomplain();
}
// Asking this first avoids the error that download_tracepoint raises when there is no support.
int target_ops::can_download_tracepoint() {
  if (beneath) return beneath->can_download_tracepoint();
  return 0;
}
void target_ops::download_trace_state_variable(trace_state_variable &variable) {
  if (beneath) return beneath->download_trace_state_variable(variable);
  tcomplain();
}
void target_ops::enable_tracepoint(bp_location &location) {
  if (beneath) return beneath->enable_tracepoint(location);
  tcomplain();
}
void target_ops::disable_tracepoint(bp_location &location) {
  if (beneath) return beneath->disable_tracepoint(location);
  tcomplain();
}
void target_ops::trace_set_readonly_regions() {
  if (beneath) return beneath->trace_set_readonly_regions();
  tcomplain();
}
void target_ops::trace_start() {
  if (beneath) return beneath->trace_start();
  tcomplain();
}
// With -1 the `status` object is left as the caller passed it.
int target_ops::get_trace_status(trace_status &status) {
  if (beneath) return beneath->get_trace_status(status);
  return -1;
}
void target_ops::get_tracepoint_status(breakpoint *tracepoint, uploaded_tp *uploaded) {
  if (beneath) return beneath->get_tracepoint_status(tracepoint, uploaded);
  tcomplain();
}
void target_ops::trace_stop() {
  if (beneath) return beneath->trace_stop();
  tcomplain();
}
// The fallback -1 leaves `tracepoint` unwritten.
int target_ops::trace_find(int type, int number, CORE_ADDR address1, CORE_ADDR address2, int &tracepoint) {
  if (beneath) return beneath->trace_find(type, number, address1, address2, tracepoint);
  return -1;
}
// A result of 0 means no value was stored, so `value` must not be read after it.
int target_ops::get_trace_state_variable_value(int number, LONGEST &value) {
  if (beneath) return beneath->get_trace_state_variable_value(number, value);
  return 0;
}
int target_ops::save_trace_data(const char *filename) {
  if (beneath) return beneath->save_trace_data(filename);
  tcomplain();
}
// The list holds unique pointers, so a layer that adds entries hands their ownership to the
// caller. With no layer the list stays as it was and the result is 0; the variable upload below
// follows the same rule.
int target_ops::upload_tracepoints(std::vector<std::unique_ptr<uploaded_tp>> &list) {
  if (beneath) return beneath->upload_tracepoints(list);
  return 0;
}
int target_ops::upload_trace_state_variables(std::vector<std::unique_ptr<uploaded_tsv>> &list) {
  if (beneath) return beneath->upload_trace_state_variables(list);
  return 0;
}
// Complains instead of returning 0, which could be mistaken for the end of the data.
LONGEST target_ops::get_raw_trace_data(uint8_t *buffer, ULONGEST offset, LONGEST length) {
  if (beneath) return beneath->get_raw_trace_data(buffer, offset, length);
  tcomplain();
}
int target_ops::get_min_fast_tracepoint_insn_len() {
  if (beneath) return beneath->get_min_fast_tracepoint_insn_len();
  return -1;
}
// This setting and the two after it are dropped silently when no layer takes them, and the caller
// is not told.
void target_ops::set_disconnected_tracing(int value) {
  if (beneath) beneath->set_disconnected_tracing(value);
}
void target_ops::set_circular_trace_buffer(int value) {
  if (beneath) beneath->set_circular_trace_buffer(value);
}
void target_ops::set_trace_buffer_size(LONGEST size) {
  if (beneath) beneath->set_trace_buffer_size(size);
}
// Unlike the setters above it has a result, so a caller can see from the 0 that no layer took the
// notes.
int target_ops::set_trace_notes(const char *user, const char *notes, const char *stop_notes) {
  if (beneath) return beneath->set_trace_notes(user, notes, stop_notes);
  return 0;
}

// Miscellany.
int target_ops::core_of_thread(ptid_t ptid) {
  if (beneath) return beneath->core_of_thread(ptid);
  // Core numbers start at 0, so -1 is used for an unknown core.
  return -1;
}
// Complains at the bottom, because any number returned could be read as the outcome of a
// comparison that never took place.
int target_ops::verify_memory(const uint8_t *data, CORE_ADDR address, ULONGEST size) {
  if (beneath) return beneath->verify_memory(data, address, size);
  tcomplain();
}
int target_ops::get_tib_address(ptid_t ptid, CORE_ADDR &address) {
  if (beneath) return beneath->get_tib_address(ptid, address);
  tcomplain();
}
void target_ops::set_permissions() {
  if (beneath) beneath->set_permissions();
}
// On 0 the `marker` is untouched, so it has meaning only after a nonzero result.
int target_ops::static_tracepoint_marker_at(CORE_ADDR address, static_tracepoint_marker &marker) {
  if (beneath) return beneath->static_tracepoint_marker_at(address, marker);
  return 0;
}
// Raises an error where static_tracepoint_marker_at returns 0, so an empty list comes only from a
// layer that really looked.
void target_ops::static_tracepoint_markers_by_strid(const char *id, std::vector<static_tracepoint_marker> &markers) {
  if (beneath) return beneath->static_tracepoint_markers_by_strid(id, markers);
  tcomplain();
}
// The word struct makes the name mean the type even where a function of the same name is visible.
// The shared pointer may be null.
std::shared_ptr<struct traceframe_info> target_ops::traceframe_info() {
  if (beneath) return beneath->traceframe_info();
  return nullptr;
}
int target_ops::use_agent(int use) {
  if (beneath) return beneath->use_agent(use);
  tcomplain();
}
// Returns 0 without complaint, so it can be asked before use_agent, which raises an error when no
// layer supports it.
int target_ops::can_use_agent() {
  if (beneath) return beneath->can_use_agent();
  return 0;
}

// Branch tracing and recording.
int target_ops::supports_btrace() {
  if (beneath) return beneath->supports_btrace();
  return 0;
}
// The returned pointer is the handle that disable_btrace, teardown_btrace and read_btrace take
// back. Ask supports_btrace first, since this complains at the bottom.
btrace_target_info *target_ops::enable_btrace(ptid_t ptid) {
  if (beneath) return beneath->enable_btrace(ptid);
  tcomplain();
}
void target_ops::disable_btrace(btrace_target_info *info) {
  if (beneath) return beneath->disable_btrace(info);
  tcomplain();
}
void target_ops::teardown_btrace(btrace_target_info *info) {
  if (beneath) return beneath->teardown_btrace(info);
  tcomplain();
}
int target_ops::read_btrace(std::vector<btrace_block> &blocks, btrace_target_info *info, int type) {
  if (beneath) return beneath->read_btrace(blocks, info, type);
  tcomplain();
}
// Silent at the bottom, unlike the recording commands after it, so it may be called whether or not
// a layer records.
void target_ops::stop_recording() {
  if (beneath) beneath->stop_recording();
}
void target_ops::info_record() {
  if (beneath) return beneath->info_record();
  tcomplain();
}
void target_ops::save_record(const char *filename) {
  if (beneath) return beneath->save_record(filename);
  tcomplain();
}
void target_ops::delete_record() {
  if (beneath) return beneath->delete_record();
  tcomplain();
}
// A stack without a recording layer counts as not replaying, so this can be asked at any time
// without an error.
int target_ops::record_is_replaying() {
  if (beneath) return beneath->record_is_replaying();
  return 0;
}
void target_ops::goto_record_begin() {
  if (beneath) return beneath->goto_record_begin();
  tcomplain();
}
void target_ops::goto_record_end() {
  if (beneath) return beneath->goto_record_end();
  tcomplain();
}
void target_ops::goto_record(ULONGEST instruction) {
  if (beneath) return beneath->goto_record(instruction);
  tcomplain();
}
// The history comes in three forms: by size alone, from a given instruction with a size, and
// between two instructions. Each form is forwarded separately, so a layer must override all three
// to support them all; the call history follows the same scheme.
void target_ops::insn_history(int size, int flags) {
  if (beneath) return beneath->insn_history(size, flags);
  tcomplain();
}
void target_ops::insn_history_from(ULONGEST from, int size, int flags) {
  if (beneath) return beneath->insn_history_from(from, size, flags);
  tcomplain();
}
void target_ops::insn_history_range(ULONGEST begin, ULONGEST end, int flags) {
  if (beneath) return beneath->insn_history_range(begin, end, flags);
  tcomplain();
}
void target_ops::call_history(int size, int flags) {
  if (beneath) return beneath->call_history(size, flags);
  tcomplain();
}
void target_ops::call_history_from(ULONGEST begin, int size, int flags) {
  if (beneath) return beneath->call_history_from(begin, size, flags);
  tcomplain();
}
void target_ops::call_history_range(ULONGEST begin, ULONGEST end, int flags) {
  if (beneath) return beneath->call_history_range(begin, end, flags);
  tcomplain();
}
// The fallback 0 reports no such reading ability, with no error raised.
int target_ops::augmented_libraries_svr4_read() {
  if (beneath) return beneath->augmented_libraries_svr4_read();
  return 0;
}

// Does not look beneath: opening concerns one particular layer, and passing it down would open a
// different one. A layer without its own open complains even when the layers under it have one.
void target_ops::open(const char *, int) { tcomplain(); }

} // namespace vesk
