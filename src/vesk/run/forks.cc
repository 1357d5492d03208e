#include "vesk/run/forks.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/languages/language.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/target_description_selection.h"
#include "vesk/run/thread.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

template <class... Args> void infrun_trace(format_string<Args...> format, const Args &...arguments) {
  if (run_control_settings().debug_infrun == 0) return;
  fprintf_unfiltered(*vesk_stdlog(), format, arguments...);
}

/// The stepping state that a followed child takes over from the thread that forked.
struct inherited_stepping {
  breakpoint *step_resume = nullptr, *exception_resume = nullptr;
  CORE_ADDR step_range_start = 0, step_range_end = 0;
  frame_id step_frame_id = null_frame_id;

  /// Takes the state away from THREAD, keeping copies of its breakpoints.
  void take_from(thread_info &thread) {
    thread_control_state &control = thread.control;
    if (control.step_resume_breakpoint != nullptr)
      step_resume = clone_momentary_breakpoint(control.step_resume_breakpoint);
    if (control.exception_resume_breakpoint != nullptr)
      exception_resume = clone_momentary_breakpoint(control.exception_resume_breakpoint);
    step_range_start = control.step_range_start;
    step_range_end = control.step_range_end;
    step_frame_id = control.step_frame_id;
    for (breakpoint **own : {&control.step_resume_breakpoint, &control.exception_resume_breakpoint})
      if (*own != nullptr) delete_breakpoint(std::exchange(*own, nullptr));
    control.step_range_start = control.step_range_end = 0;
    control.step_frame_id = null_frame_id;
  }
  void give_to(thread_info &thread) {
    thread_control_state &control = thread.control;
    control.step_resume_breakpoint = std::exchange(step_resume, nullptr);
    control.exception_resume_breakpoint = std::exchange(exception_resume, nullptr);
    control.step_range_start = step_range_start;
    control.step_range_end = step_range_end;
    control.step_frame_id = step_frame_id;
  }
  void drop() {
    for (breakpoint **copy : {&step_resume, &exception_resume})
      if (*copy != nullptr) delete_breakpoint(std::exchange(*copy, nullptr));
  }
};

/// An address space of its own, unless the architecture's processes all share one.
address_space *maybe_new_address_space() {
  veskarch *arch = target_veskarch();
  if (arch != nullptr && veskarch_has_shared_address_space(arch) && !address_spaces().empty())
    return address_spaces().front().get();
  return new_address_space();
}

/// Loads into the current program space the executable and symbol file of FROM.
void clone_program_space(const program_space &from) {
  if (!from.pspace_exec_filename.empty() && program_loader().exec_file_attach)
    program_loader().exec_file_attach(from.pspace_exec_filename, 0);
  // Read as the current inferior asks: a vfork child's copy reads no symbols.
  if (from.symfile_object_file != nullptr)
    symbol_file_add(objfile_name(*from.symfile_object_file), SYMFILE_MAINLINE | current_inferior()->symfile_flags,
                    nullptr, 0);
}

} // namespace

void follow_inferior_reset_breakpoints() {
  thread_info &thread = inferior_thread();
  // The copies of the parent's breakpoints now belong to this thread.
  if (thread.control.step_resume_breakpoint != nullptr)
    breakpoint_re_set_thread(*thread.control.step_resume_breakpoint);
  if (thread.control.exception_resume_breakpoint != nullptr)
    breakpoint_re_set_thread(*thread.control.exception_resume_breakpoint);
  breakpoint_re_set();
  insert_breakpoints();
}

bool follow_fork() {
  const run_settings &s = run_control_settings();
  const bool follow_child = s.follow_fork_mode_string == follow_fork_mode_child;
  bool should_resume = true;
  if (!s.non_stop) {
    ptid_t wait_ptid;
    target_waitstatus wait_status;
    get_last_target_status(wait_ptid, wait_status);
    if (wait_status.kind != TARGET_WAITKIND_FORKED && wait_status.kind != TARGET_WAITKIND_VFORKED) return true;
    // The user switched threads since the fork was reported: it is followed from the thread that forked, but
    // nothing resumes.
    if (wait_ptid != minus_one_ptid && wait_ptid != inferior_ptid()) {
      switch_to_thread(wait_ptid);
      should_resume = false;
    }
  }

  thread_info &parent_thread = inferior_thread();
  const target_waitkind kind =
      parent_thread.pending_follow ? parent_thread.pending_follow->kind : TARGET_WAITKIND_SPURIOUS;
  switch (kind) {
  case TARGET_WAITKIND_FORKED:
  case TARGET_WAITKIND_VFORKED: {
    const ptid_t parent = inferior_ptid();
    const ptid_t child = parent_thread.pending_follow->related_pid;
    inherited_stepping stepping;
    if (follow_child && should_resume) stepping.take_from(parent_thread);
    if (target_follow_fork(follow_child, s.detach_fork) != 0) {
      // Nothing was followed: the thread that forked keeps stepping as it did.
      stepping.give_to(parent_thread);
      return false;
    }
    // The parent's report is followed; its thread record may be gone with a detached parent.
    if (thread_info *still = find_thread_ptid(parent)) still->pending_follow.reset();
    nullify_last_target_wait_ptid();
    if (follow_child) {
      switch_to_thread(child);
      if (should_resume) {
        stepping.give_to(inferior_thread());
      } else {
        stepping.drop();
        warning("Not resuming: switched threads before following fork child.\n");
      }
      follow_inferior_reset_breakpoints();
    } else {
      switch_to_thread(parent);
    }
    break;
  }
  case TARGET_WAITKIND_SPURIOUS: break;
  default: internal_error(__FILE__, __LINE__, "Unexpected pending_follow.kind %d\n", int(kind));
  }
  return should_resume;
}

bool proceed_after_vfork_done(thread_info &thread, int pid) {
  if (ptid_get_pid(thread.ptid) == pid && is_running(thread.ptid) && !is_executing(thread.ptid) &&
      !thread.stop_requested && thread.stop_signal == VESK_SIGNAL_0) {
    infrun_trace("infrun: resuming vfork parent thread %s\n", target_pid_to_str(thread.ptid));
    switch_to_thread(thread.ptid);
    clear_proceed_status();
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
  }
  return false;
}

void handle_vfork_child_exec_or_exit(bool exec) {
  inferior *child = current_inferior();
  if (child->vfork_parent == nullptr) return;
  inferior *parent = child->vfork_parent;
  bool resume_parent = false;
  if (parent->pending_detach) {
    // Following the child with detach-on-fork: the parent goes now. The two still share their spaces here, though
    // for the system the child's exec or exit has ended that; while the child is without them, detaching takes the
    // breakpoints out of the parent alone, and the child has them back afterwards.
    parent->pending_detach = false;
    scoped_restore_current_thread restore;
    thread_info *parent_thread = any_live_thread_of_process(parent->pid);
    if (parent_thread != nullptr) switch_to_thread(parent_thread->ptid);
    scoped_restore<program_space *> keep_pspace(child->pspace, nullptr);
    scoped_restore<address_space *> keep_aspace(child->aspace, nullptr);
    if (run_control_settings().debug_infrun || (complaints_verbose() && *complaints_verbose())) {
      if (exec)
        printf_unfiltered("Detaching vfork parent process %d after child exec.\n", parent->pid);
      else
        printf_unfiltered("Detaching vfork parent process %d after child exit.\n", parent->pid);
    }
    target_detach(nullptr, 0);
  } else if (exec) {
    // The child has a program of its own now.
    program_space *space = add_program_space(maybe_new_address_space());
    set_current_program_space(space);
    child->removable = true;
    child->pspace = space;
    child->aspace = space->aspace;
    resume_parent = true;
  } else {
    // The exited child keeps a copy of what it shared, so that it can be run again.
    scoped_restore<ptid_t> no_thread(inferior_ptid(), null_ptid);
    program_space *space = add_program_space(maybe_new_address_space());
    set_current_program_space(space);
    child->removable = true;
    child->symfile_flags = SYMFILE_NO_READ;
    clone_program_space(*parent->pspace);
    child->pspace = space;
    child->aspace = space->aspace;
    resume_parent = true;
  }
  parent->vfork_child = nullptr;
  child->vfork_parent = nullptr;
  if (current_program_space() != child->pspace)
    internal_error(__FILE__, __LINE__, "current_program_space == inf->pspace");
  if (run_control_settings().non_stop && resume_parent) {
    infrun_trace("infrun: resuming vfork parent process %d\n", parent->pid);
    scoped_restore_current_thread restore;
    const int pid = parent->pid;
    iterate_over_threads([pid](thread_info &thread) { return proceed_after_vfork_done(thread, pid); });
  }
}

void follow_exec(std::string_view path) {
  inferior *inf = current_inferior();
  mark_breakpoints_out();
  update_breakpoints_after_exec();
  thread_info &thread = inferior_thread();
  for (breakpoint **own : {&thread.control.step_resume_breakpoint, &thread.control.exception_resume_breakpoint})
    if (*own != nullptr) delete_breakpoint(std::exchange(*own, nullptr));
  thread.control.step_range_start = thread.control.step_range_end = 0;
  thread.stop_requested = false;

  printf_unfiltered("%s is executing new program: %s\n", target_pid_to_str(inferior_ptid()), path);
  vesk_flush(*vesk_stdout());
  breakpoint_init_inferior(inf_execd);

  std::string program(path);
  if (!solib_config().sysroot.empty()) program = solib_config().sysroot + program;
  no_shared_libraries(nullptr, 0);

  if (run_control_settings().follow_exec_mode_string == follow_exec_mode_new) {
    // The old inferior keeps its program; a new one takes over the process.
    program_space *space = add_program_space(maybe_new_address_space());
    inferior *fresh = add_inferior(inf->pid);
    fresh->pspace = space;
    fresh->aspace = space->aspace;
    exit_inferior_num_silent(inf->num);
    set_current_inferior(fresh);
    set_current_program_space(space);
    inf = fresh;
  } else {
    // The new image may not fit the old description; it is read again below. With "new" the old inferior keeps
    // its own, dropped when it is started again.
    target_clear_description();
  }
  if (current_program_space() != inf->pspace)
    internal_error(__FILE__, __LINE__, "current_program_space == inf->pspace");

  if (program_loader().exec_file_attach) program_loader().exec_file_attach(program, 0);
  // Breakpoints are set again once, below, when the program is complete.
  symbol_file_add(program, SYMFILE_MAINLINE | SYMFILE_DEFER_BP_RESET | inf->symfile_flags, nullptr, 0);
  reinit_frame_cache();
  if (!(inf->symfile_flags & SYMFILE_NO_READ) && frame_language_services().set_initial_language)
    frame_language_services().set_initial_language();
  // After the new executable is in place, whose architecture a description must fit, and before anything reads
  // memory or registers.
  target_find_description();
  if (const target_so_ops *ops = current_target_so_ops()) ops->solib_create_inferior_hook(0);
  jit_inferior_created_hook();
  breakpoint_re_set();
  insert_breakpoints();
}

} // namespace vesk
