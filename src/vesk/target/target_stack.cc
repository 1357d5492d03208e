// The target stack. At the bottom lies the dummy layer, which has nothing: no memory, no registers, no execution,
// so that every request fails until a layer that serves it is pushed. Each operation's default, written once from
// the table of operations, passes the call to the layer beneath; at the bottom it gives the operation's answer.

#include "vesk/target/target.h"

#include "libquarn/format.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/target/target_debug.h"
#include "vesk/target/target_stack_state.h"

#include <algorithm>
#include <cerrno>
#include <tuple>

namespace vesk {
namespace {

[[noreturn]] void tcomplain() { error("You can't do that when your target is `%s'", current_target().shortname()); }
[[noreturn]] void noprocess() { error("You can't do that without a process to debug."); }

/// Keeps the forwarders to the default run target from asking themselves again, when the layer they found has no
/// answer of its own and passes the question down to the bottom.
template <class Result, class Ask> Result ask_default_run_target(Result none, Ask ask) {
  static bool asking = false;
  if (asking) return none;
  target_ops *layer = find_default_run_target(nullptr);
  if (!layer) return none;
  asking = true;
  struct reset {
    ~reset() { asking = false; }
  } guard;
  return ask(*layer);
}

// The answers of the operations that no layer provides, named in the table.

void find_default_attach(const char *args, int from_tty) { find_default_run_target("attach")->attach(args, from_tty); }
void find_default_create_inferior(const char *exec_file, const std::string &args,
                                  const std::vector<std::string> &environment, int from_tty) {
  find_default_run_target("run")->create_inferior(exec_file, args, environment, from_tty);
}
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
int default_watchpoint_addr_within_range(CORE_ADDR address, CORE_ADDR start, int length) {
  return start <= address && address < start + CORE_ADDR(length);
}
int default_region_ok_for_hw_watchpoint(CORE_ADDR, int length) { return length <= target_ctx().pointer_bits() / 8; }
void default_terminal_info(const char *, int) { printf_unfiltered("No saved terminal information.\n"); }
int dummy_find_memory_regions(const find_memory_region_ftype &) { error("Command not implemented for this target."); }
std::vector<uint8_t> dummy_make_corefile_notes(::orx &) { error("Command not implemented for this target."); }
CORE_ADDR no_thread_local_address(ptid_t, CORE_ADDR, CORE_ADDR) {
  error("Cannot find thread-local variables on this target");
}
ptid_t default_get_ada_task_ptid(long lwp, long thread) {
  return ptid_build(target_ctx().inferior_ptid().pid, lwp, thread);
}
/// One entry of an auxiliary vector: a type and a value, each a pointer wide. 0 at the end, -1 when cut short.
int default_auxv_parse(const uint8_t *&cursor, const uint8_t *end, CORE_ADDR &type, CORE_ADDR &value) {
  const size_t field = size_t(target_ctx().pointer_bits() / 8);
  if (cursor >= end) return 0;
  if (field == 0 || field > 8 || size_t(end - cursor) < 2 * field) return -1;
  const bool big = target_ctx().big_endian();
  auto extract = [&](const uint8_t *bytes) {
    CORE_ADDR result = 0;
    for (size_t i = 0; i < field; ++i) result |= CORE_ADDR(bytes[big ? i : field - 1 - i]) << (8 * (field - 1 - i));
    return result;
  };
  type = extract(cursor);
  value = extract(cursor + field);
  cursor += 2 * field;
  return 1;
}
int top_simple_search_memory(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length,
                             CORE_ADDR &found) {
  return simple_search_memory(*current_target().beneath, start, length, pattern, pattern_length, found);
}
exec_direction_kind default_execution_direction() {
  if (target_can_execute_reverse() && target_can_async_p())
    internal_error(__FILE__, __LINE__, "%s: %s", "default_execution_direction",
                   "to_execution_direction must be implemented for reverse async");
  return EXEC_FORWARD;
}
veskarch *default_thread_architecture(ptid_t) { return target_ctx().target_architecture(); }
address_space *default_thread_address_space(ptid_t ptid) {
  if (address_space *space = target_ctx().inferior_address_space(ptid.pid)) return space;
  internal_error(__FILE__, __LINE__, "Can't determine the current address space of thread %s\n",
                 target_pid_to_str(ptid));
}
/// The file operations that no layer provides: the error number of an unsupported call, the last argument.
template <class... Arguments> int fileio_unsupported(Arguments &...arguments) {
  std::get<sizeof...(Arguments) - 1>(std::tie(arguments...)) = FILEIO_ENOSYS;
  return -1;
}
std::optional<std::string> fileio_readlink_unsupported(const char *, int &target_errno) {
  target_errno = FILEIO_ENOSYS;
  return std::nullopt;
}

class dummy_target final : public target_ops {
public:
  std::string_view shortname() const override { return "None"; }
  std::string_view longname() const override { return "None"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return dummy_stratum; }
  void detach(const char *, int) override {}
  bool provides_create_inferior() const override { return true; }
};

} // namespace

// The defaults: pass the call down, or give the answer at the bottom. Each answer swallows the arguments that
// follow it, except CALL, which hands them to its function.
#define TARGET_SWALLOW(...)
#define TARGET_ANSWER_NOTHING                                                                                          \
  return;                                                                                                              \
  TARGET_SWALLOW
#define TARGET_ANSWER_TCOMPLAIN                                                                                        \
  tcomplain();                                                                                                         \
  TARGET_SWALLOW
#define TARGET_ANSWER_NOPROCESS                                                                                        \
  noprocess();                                                                                                         \
  TARGET_SWALLOW
#define TARGET_ANSWER_ANSWER(value)                                                                                    \
  return value;                                                                                                        \
  TARGET_SWALLOW
#define TARGET_ANSWER_CALL(function) return function
#define TARGET_ANSWER_INTERNAL(text)                                                                                   \
  internal_error(__FILE__, __LINE__, "%s", text);                                                                      \
  TARGET_SWALLOW
#define TARGET_OPERATION(result, name, parameters, arguments, answer, trace)                                           \
  result target_ops::name parameters {                                                                                 \
    if (beneath) return beneath->name arguments;                                                                       \
    TARGET_ANSWER_##answer arguments;                                                                                  \
  }
#include "vesk/target/target_operations.def"
#undef TARGET_OPERATION

void target_ops::open(const char *, int) { tcomplain(); }

target_stack_state::target_stack_state() : top(&dummy_layer()) { flattened.beneath = top; }

target_stack_state &stack_state() {
  static target_stack_state state;
  return state;
}

target_ops &current_target() { return stack_state().flattened; }

target_ops &dummy_layer() {
  static dummy_target layer;
  return layer;
}

std::vector<target_ops *> target_stack_layers() {
  std::vector<target_ops *> layers;
  for (target_ops *layer = stack_state().top; layer; layer = layer->beneath) layers.push_back(layer);
  return layers;
}

namespace {

/// Rebuilds what the flattened record holds after every change of the stack.
void update_current_target() {
  target_stack_state &state = stack_state();
  state.flattened.beneath = state.top;
  state.traced_level = targetdebug();
}

} // namespace

void push_target(target_ops &layer) {
  target_stack_state &state = stack_state();
  // Find where the layer goes: beneath every layer of a higher stratum.
  target_ops **place = &state.top;
  while (*place && (*place)->stratum() > layer.stratum()) place = &(*place)->beneath;
  // A layer of the same stratum is replaced, and closed before the new one is linked.
  while (*place && (*place)->stratum() == layer.stratum()) {
    target_ops *old = *place;
    *place = old->beneath;
    old->beneath = nullptr;
    target_close(*old);
  }
  layer.beneath = *place;
  *place = &layer;
  update_current_target();
}

void push_target(std::unique_ptr<target_ops> layer) {
  target_ops &pushed = *layer;
  stack_state().owned.push_back(std::move(layer));
  push_target(pushed);
}

bool unpush_target(target_ops &layer) {
  if (layer.stratum() == dummy_stratum) internal_error(__FILE__, __LINE__, "Attempt to unpush the dummy target");
  target_stack_state &state = stack_state();
  target_ops **place = &state.top;
  while (*place && *place != &layer) place = &(*place)->beneath;
  if (!*place) return false;
  *place = layer.beneath;
  layer.beneath = nullptr;
  update_current_target();
  // The stack is whole again before the layer's close runs.
  target_close(layer);
  return true;
}

void target_close(target_ops &layer) {
  vesk_assert(!target_is_pushed(layer));
  if (targetdebug()) fprintf_unfiltered(*vesk_stdlog(), "target_close ()\n");
  layer.close();
  auto &owned = stack_state().owned;
  auto found = std::ranges::find_if(owned, [&](const auto &held) { return held.get() == &layer; });
  if (found != owned.end()) owned.erase(found);
}

void pop_all_targets_above(strata above) {
  while (current_target().stratum() > above) {
    target_ops &top = *stack_state().top;
    if (!unpush_target(top)) {
      fprintf_unfiltered(*vesk_stderr(), "pop_all_targets couldn't find target %s\n", top.shortname());
      internal_error(__FILE__, __LINE__, "failed internal consistency check");
    }
  }
}

void pop_all_targets() { pop_all_targets_above(dummy_stratum); }

bool target_is_pushed(const target_ops &layer) {
  for (target_ops *t = stack_state().top; t; t = t->beneath)
    if (t == &layer) return true;
  return false;
}

target_ops *find_target_beneath(const target_ops &layer) { return layer.beneath; }

namespace {

template <class Ask> bool any_layer(Ask ask) {
  for (target_ops *layer = current_target().beneath; layer; layer = layer->beneath)
    if (ask(*layer)) return true;
  return false;
}

} // namespace

bool target_has_all_memory() {
  return any_layer([](target_ops &t) { return t.has_all_memory(); });
}
bool target_has_memory() {
  return any_layer([](target_ops &t) { return t.has_memory(); });
}
bool target_has_stack() {
  return any_layer([](target_ops &t) { return t.has_stack(); });
}
bool target_has_registers() {
  return any_layer([](target_ops &t) { return t.has_registers(); });
}
bool target_has_execution(ptid_t ptid) {
  return any_layer([&](target_ops &t) { return t.has_execution(ptid); });
}
bool target_has_execution_current() { return target_has_execution(target_ctx().inferior_ptid()); }
bool target_supports_delete_record() {
  return any_layer([](target_ops &t) { return t.provides_delete_record(); });
}

target_section_table *target_get_section_table(target_ops &layer) {
  if (targetdebug()) fprintf_unfiltered(*vesk_stdlog(), "target_get_section_table ()\n");
  target_ops *start = &layer == &current_target() ? layer.beneath : &layer;
  return start ? start->get_section_table() : nullptr;
}

const target_desc *target_read_description(target_ops &layer) {
  target_ops *start = &layer == &current_target() ? layer.beneath : &layer;
  return start ? start->read_description() : nullptr;
}

void target_require_runnable() {
  for (target_ops *layer = current_target().beneath; layer; layer = layer->beneath) {
    if (layer->provides_create_inferior()) return;
    if (layer->stratum() == thread_stratum || layer->stratum() == arch_stratum) continue;
    error("The \"%s\" target does not support \"run\".  Try \"help target\" or \"continue\".", layer->shortname());
  }
  internal_error(__FILE__, __LINE__, "No targets found");
}

CORE_ADDR target_translate_tls_address(const objfile &file, CORE_ADDR offset) {
  target_context &context = target_ctx();
  if (!context.can_find_tls_load_module()) error("Cannot find thread-local variables on this target");
  const ptid_t ptid = context.inferior_ptid();
  const bool shared = context.objfile_is_shared(file);
  try {
    const CORE_ADDR load_module = context.tls_load_module_address(file);
    return target_get_thread_local_address(ptid, load_module, offset);
  } catch (const vesk_exception &caught) {
    const std::string name = context.objfile_name(file);
    switch (caught.error) {
    case TLS_NO_LIBRARY_SUPPORT_ERROR: error("Cannot find thread-local variables in this thread library.");
    case TLS_LOAD_MODULE_NOT_FOUND_ERROR:
      if (shared) error("Cannot find shared library `%s' in dynamic linker's load module list", name);
      error("Cannot find executable file `%s' in dynamic linker's load module list", name);
    case TLS_NOT_ALLOCATED_YET_ERROR:
      if (shared)
        error("The inferior has not yet allocated storage for thread-local variables in\nthe shared library "
              "`%s'\nfor %s",
              name, target_pid_to_str(ptid));
      error("The inferior has not yet allocated storage for thread-local variables in\nthe executable `%s'\nfor %s",
            name, target_pid_to_str(ptid));
    case TLS_GENERIC_ERROR:
      if (shared)
        error("Cannot find thread-local storage for %s, shared library %s:\n%s", target_pid_to_str(ptid), name,
              caught.message);
      error("Cannot find thread-local storage for %s, executable file %s:\n%s", target_pid_to_str(ptid), name,
            caught.message);
    default: throw;
    }
  }
}

std::optional<std::string> target_get_osdata(const char *type) {
  target_ops *layer =
      current_target().stratum() >= process_stratum ? current_target().beneath : find_default_run_target("get OS data");
  if (!layer) return std::nullopt;
  return target_read_stralloc(*layer, TARGET_OBJECT_OSDATA, type);
}

std::string normal_pid_to_str(ptid_t ptid) { return ::format("process %d", ptid.pid); }

bool default_child_has_all_memory() { return target_ctx().inferior_ptid() != null_ptid; }
bool default_child_has_memory() { return target_ctx().inferior_ptid() != null_ptid; }
bool default_child_has_stack() { return target_ctx().inferior_ptid() != null_ptid; }
bool default_child_has_registers() { return target_ctx().inferior_ptid() != null_ptid; }
bool default_child_has_execution(ptid_t ptid) { return ptid != null_ptid; }

void add_target(target_ops &layer) { add_target_with_completer(layer, nullptr); }

target_ops *find_default_run_target(const char *action) {
  target_ops *found = nullptr;
  int count = 0;
  for (target_ops *layer : stack_state().registered)
    if (layer->can_run()) {
      found = layer;
      ++count;
    }
  if (count == 1) return found;
  if (action) error("Don't know how to %s.  Try \"help target\".", action);
  return nullptr;
}

target_permissions &permissions() {
  static target_permissions flags;
  return flags;
}

unsigned &targetdebug() {
  static unsigned level = 0;
  return level;
}

bool &trust_readonly() {
  static bool on = false;
  return on;
}

bool &show_memory_breakpoints() {
  static bool on = false;
  return on;
}

std::string target_waitstatus_to_string(const target_waitstatus &status) {
  const char *kind = "status->kind = ";
  switch (status.kind) {
  case TARGET_WAITKIND_EXITED: return ::format("%sexited, status = %d", kind, status.integer);
  // Traces name the signal by its enumerator, as the debugger's own sources do.
  case TARGET_WAITKIND_STOPPED:
    return ::format("%sstopped, signal = %s", kind, vesk_signal_to_symbol_string(status.sig));
  case TARGET_WAITKIND_SIGNALLED:
    return ::format("%ssignalled, signal = %s", kind, vesk_signal_to_symbol_string(status.sig));
  case TARGET_WAITKIND_LOADED: return ::format("%sloaded", kind);
  case TARGET_WAITKIND_FORKED: return ::format("%sforked", kind);
  case TARGET_WAITKIND_VFORKED: return ::format("%svforked", kind);
  case TARGET_WAITKIND_EXECD: return ::format("%sexecd", kind);
  case TARGET_WAITKIND_VFORK_DONE: return ::format("%svfork-done", kind);
  case TARGET_WAITKIND_SYSCALL_ENTRY: return ::format("%sentered syscall", kind);
  case TARGET_WAITKIND_SYSCALL_RETURN: return ::format("%sexited syscall", kind);
  case TARGET_WAITKIND_SPURIOUS: return ::format("%sspurious", kind);
  case TARGET_WAITKIND_IGNORE: return ::format("%signore", kind);
  case TARGET_WAITKIND_NO_HISTORY: return ::format("%sno-history", kind);
  case TARGET_WAITKIND_NO_RESUMED: return ::format("%sno-resumed", kind);
  }
  return ::format("%sunknown???", kind);
}

std::string target_options_to_string(int options) {
  std::string text;
  if (options & TARGET_WNOHANG) text = "TARGET_WNOHANG";
  if (options & ~TARGET_WNOHANG) text += text.empty() ? "unknown???" : ", unknown???";
  return text;
}

const char *target_xfer_error_to_string(int64_t error) {
  switch (error) {
  case TARGET_XFER_E_IO: return "TARGET_XFER_E_IO";
  case TARGET_XFER_E_UNAVAILABLE: return "TARGET_XFER_E_UNAVAILABLE";
  default: return "<unknown>";
  }
}

CORE_ADDR target_context::tls_load_module_address(const objfile &) {
  throw_error(TLS_LOAD_MODULE_NOT_FOUND_ERROR, "TLS load module not found");
}
std::string target_context::objfile_name(const objfile &) { return {}; }
int target_context::memory_insert_breakpoint(veskarch &, bp_target_info &) {
  error("Cannot insert breakpoints: no architecture knows the breakpoint instruction.");
}
int target_context::memory_remove_breakpoint(veskarch &, bp_target_info &) {
  error("Cannot remove breakpoints: no architecture knows the breakpoint instruction.");
}

target_context &target_ctx() {
  static target_context defaults;
  target_context *installed = stack_state().context;
  return installed ? *installed : defaults;
}

target_context *install_target_context(target_context *installed) {
  return std::exchange(stack_state().context, installed);
}

} // namespace vesk
