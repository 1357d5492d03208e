// The Ravenscar task layer: a program built with the Ada Ravenscar run time for a bare board runs several Ada tasks
// on one processor that the target knows as one thread. The layer shows every live task as a thread, makes the
// running task current after every stop, and reads the registers of the other tasks from the context the run time
// saved for them.

#include "vesk/run/ravenscar_thread.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/ravenscar_arch.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"

#include "libquarn/format.h"

#include <vector>

namespace vesk {
namespace {

struct ravenscar_state {
  /// The target's one thread, kept while a task's id stands in for it; null when no program is debugged.
  ptid_t base_ptid = null_ptid;
  /// The current thread when the layer was pushed: its registers are the target's own.
  ptid_t base_magic_null_ptid = null_ptid;
  bool task_support = true;
  /// The last failure to read the task list that the user was told of; empty once the list reads again.
  std::string damage_told;
  command_table set_list, show_list;
};

ravenscar_state &state() {
  static ravenscar_state s;
  return s;
}

/// The run time's variable that holds the running task's descriptor; null when the program has none.
bound_minimal_symbol running_thread_symbol() {
  if (bound_minimal_symbol msym = lookup_minimal_symbol("__ombrin_running_thread_table")) return msym;
  return lookup_minimal_symbol("running_thread");
}

/// The descriptor of the running task; 0 before the run time started tasking.
CORE_ADDR running_thread() {
  const bound_minimal_symbol msym = running_thread_symbol();
  if (!msym) return 0;
  type *data_ptr = get_builtin_type(target_veskarch()).builtin_data_ptr;
  std::vector<uint8_t> bytes(check_typedef(data_ptr)->length);
  if (!target_read_memory(msym.address(), bytes.data(), bytes.size())) return 0;
  return unpack_pointer(data_ptr, bytes.data());
}

bool runtime_initialized() { return running_thread() != 0; }

ptid_t task_ptid(CORE_ADDR descriptor) { return ptid_build(state().base_ptid.pid, 0, long(descriptor)); }

void ravenscar_update_inferior_ptid() {
  ravenscar_state &s = state();
  s.base_ptid = inferior_ptid();
  const CORE_ADDR running = running_thread();
  if (running == 0) return;
  inferior_ptid() = task_ptid(running);
  // The running task may not be in the run time's list yet.
  if (!in_thread_list(inferior_ptid())) add_thread(inferior_ptid());
}

const ravenscar_arch_ops *arch_ops() { return veskarch_ravenscar_ops(target_veskarch()); }

/// Whether the registers of the current thread are a task's saved context rather than the processor's.
bool use_saved_context() {
  const ravenscar_state &s = state();
  const ptid_t ptid = inferior_ptid();
  return runtime_initialized() && ptid != s.base_magic_null_ptid && ptid != task_ptid(running_thread()) &&
         arch_ops() != nullptr;
}

void add_task_thread(const ada_task_info &task) {
  if (task.ptid != null_ptid && !in_thread_list(task.ptid)) add_thread(task.ptid);
}

/// The threads of the live tasks in the list as it stands, without reading it again.
void add_threads_of_tasks_read() {
  inferior *inf = current_inferior();
  for (int number = 1; const ada_task_info *task = ada_get_task_info_from_number(number, inf); ++number)
    if (ada_task_is_alive(*task)) add_task_thread(*task);
}

class ravenscar_target final : public target_ops {
public:
  std::string_view shortname() const override { return "ravenscar"; }
  std::string_view longname() const override { return "Ravenscar tasks."; }
  std::string_view doc() const override { return "Ravenscar tasks support."; }
  strata stratum() const override { return thread_stratum; }

  void resume(ptid_t, int step, vesk_signal signal) override {
    inferior_ptid() = state().base_ptid;
    beneath->resume(state().base_ptid, step, signal);
  }
  ptid_t wait(ptid_t, target_waitstatus &status, int) override {
    inferior_ptid() = state().base_ptid;
    beneath->wait(state().base_ptid, status, 0);
    if (status.kind != TARGET_WAITKIND_EXITED && status.kind != TARGET_WAITKIND_SIGNALLED) {
      find_new_threads();
      ravenscar_update_inferior_ptid();
    }
    return inferior_ptid();
  }
  void fetch_registers(regcache &cache, int regnum) override {
    if (use_saved_context())
      arch_ops()->to_fetch_registers(cache, regnum);
    else
      beneath->fetch_registers(cache, regnum);
  }
  void store_registers(regcache &cache, int regnum) override {
    if (use_saved_context())
      arch_ops()->to_store_registers(cache, regnum);
    else
      beneath->store_registers(cache, regnum);
  }
  void prepare_to_store(regcache &cache) override {
    if (use_saved_context())
      arch_ops()->to_prepare_to_store(cache);
    else
      beneath->prepare_to_store(cache);
  }
  int thread_alive(ptid_t) override { return 1; }
  void find_new_threads() override {
    // A task table the program has damaged must not keep a stop from being taken: the tasks read before the
    // damaged block still become threads. The same damage is told once, not at every stop.
    std::string &told = state().damage_told;
    if (const auto failure = catch_exception(RETURN_MASK_ERROR, [] { iterate_over_live_ada_tasks(add_task_thread); })) {
      if (failure->message != told) warning("%s", failure->message);
      told = failure->message;
      add_threads_of_tasks_read();
      return;
    }
    told.clear();
  }
  std::string pid_to_str(ptid_t ptid) override { return format("Thread %#x", unsigned(ptid.tid)); }
  std::optional<std::string> extra_thread_info(thread_info &) override { return std::string("Ravenscar task"); }
  ptid_t get_ada_task_ptid(long, long thread) override { return ptid_build(state().base_ptid.pid, 0, thread); }
  void mourn_inferior() override {
    state().base_ptid = null_ptid;
    target_ops *below = beneath;
    below->mourn_inferior();
    unpush_target(*this);
  }
};

ravenscar_target &layer() {
  static ravenscar_target target;
  return target;
}

void ravenscar_inferior_created(target_ops *, int) {
  ravenscar_state &s = state();
  if (!s.task_support || arch_ops() == nullptr) return;
  if (!lookup_minimal_symbol("system__bb__threads__initialize")) return;
  if (!lookup_minimal_symbol("system__tasking__debug__known_tasks") &&
      !lookup_minimal_symbol("system__tasking__debug__first_task"))
    return;
  if (!running_thread_symbol()) return;
  s.base_magic_null_ptid = inferior_ptid();
  ravenscar_update_inferior_ptid();
  push_target(layer());
}

} // namespace

void _initialize_ravenscar() {
  ravenscar_state &s = state();
  command_tables &t = tables();
  observers().inferior_created.attach(ravenscar_inferior_created);
  add_prefix_cmd(
      "ravenscar", no_class,
      [](command_args, int) {
        printf_unfiltered("\"set ravenscar\" must be followed by the name of a setting.\n");
        help_list(state().set_list, "set ravenscar ", all_commands, *vesk_stdout());
      },
      "Prefix command for changing Ravenscar-specific settings", s.set_list, "set ravenscar ", 0, t.setlist);
  add_prefix_cmd(
      "ravenscar", no_class, [](command_args, int from_tty) { cmd_show_list(state().show_list, from_tty, ""); },
      "Prefix command for showing Ravenscar-specific settings", s.show_list, "show ravenscar ", 0, t.showlist);
  add_setshow_boolean_cmd(
      "task-switching", class_obscure, &s.task_support, "Enable or disable support for OMBRIN Ravenscar tasks",
      "Show whether support for OMBRIN Ravenscar tasks is enabled",
      "Enable or disable support for task/thread switching with the OMBRIN\nRavenscar run-time library for "
      "bareboard configuration.",
      {},
      [](ui_file &stream, int, cmd_list_element *, std::string_view) {
        fprintf_filtered(stream, "Support for Ravenscar task/thread switching is %s\n",
                         state().task_support ? "enabled" : "disabled");
      },
      s.set_list, s.show_list);
}

} // namespace vesk
