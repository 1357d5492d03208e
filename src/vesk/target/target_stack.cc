// The target stack. At the bottom lies the dummy layer, which has nothing: no memory, no registers, no execution,
// so that every request fails until a layer that serves it is pushed.

#include "vesk/target/target.h"

#include "libquarn/format.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/target/target_debug.h"
#include "vesk/target/target_stack_state.h"

#include <algorithm>

namespace vesk {
namespace {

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
