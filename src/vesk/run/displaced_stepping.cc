/*
 * Steps a thread over a breakpoint by running a copy of the instruction elsewhere, one thread of a
 * process at a time. displaced_step_prepare saves the scratch bytes, has the architecture write
 * the copy and moves the pc there, or queues the thread when the area is taken. The stop event
 * then reaches displaced_step_fixup, which puts the bytes back, corrects the registers, frees the
 * area and starts the next queued thread. These steps share one state per process, in which a
 * step_ptid other than null_ptid marks the area as taken. Observers keep the states and queues in
 * line with exits, stop requests and changed thread ids.
 */
#include "vesk/run/displaced_stepping.h"

#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/overlays.h"
#include "vesk/target/dcache.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vesk {

// A std::list keeps its elements where they are, so a reference to one process's state stays valid
// while states of other processes are added or removed.
std::list<displaced_step_inferior_state> &displaced_step_inferior_states() {
  static std::list<displaced_step_inferior_state> states;
  return states;
}

displaced_step_inferior_state *get_displaced_stepping_state(int pid) {
  for (auto &state : displaced_step_inferior_states())
    if (state.pid == pid) return &state;
  return nullptr;
}

// A closure is still held here only when no displaced_step_clear came after the prepare. It must
// be freed through the architecture that made it, which is why step_veskarch is kept beside it.
displaced_step_inferior_state::~displaced_step_inferior_state() {
  if (step_closure != nullptr) veskarch_displaced_step_free_closure(step_veskarch, step_closure);
}

namespace {

// Only the printing depends on the setting: the arguments, such as target_pid_to_str(ptid), are
// evaluated at the call either way.
template <class... Args> void displaced_debug(format_string<Args...> format, const Args &...arguments) {
  if (debug_displaced()) fprintf_unfiltered(*vesk_stdlog(), format, arguments...);
}

// Finds or creates, so a process has at most one state. The element is built in place because the
// state cannot be copied.
displaced_step_inferior_state &add_displaced_stepping_state(int pid) {
  if (displaced_step_inferior_state *found = get_displaced_stepping_state(pid)) return *found;
  auto &states = displaced_step_inferior_states();
  states.emplace_front();
  states.front().pid = pid;
  return states.front();
}

// Removing the element also runs its destructor, which frees a closure left by an unfinished step,
// and drops the process's queue.
void remove_displaced_stepping_state(int pid) {
  displaced_step_inferior_states().remove_if([pid](const displaced_step_inferior_state &s) { return s.pid == pid; });
}

bool displaced_stepping_active(const displaced_step_inferior_state &state) { return state.step_ptid != null_ptid; }

/// Makes PTID the current thread while the memory and registers of its process are used.
struct scoped_inferior_ptid {
  explicit scoped_inferior_ptid(ptid_t ptid) : restore(inferior_ptid(), ptid) {}
  scoped_restore<ptid_t> restore;
};

/// Starts the first queued thread whose breakpoint is still there; threads whose breakpoint went meanwhile simply
/// resume.
void start_queued_request(displaced_step_inferior_state &state) {
  // The area must be free on entry, or displaced_step_prepare would put the thread back in the
  // queue. The loop ends once one thread steps the copy; a thread that needs no step leaves the
  // area free, so the next one gets its turn.
  while (!state.step_request_queue.empty()) {
    const ptid_t ptid = state.step_request_queue.front();
    state.step_request_queue.pop_front();
    context_switch(ptid);
    thread_info &thread = inferior_thread();
    regcache &cache = get_thread_regcache(ptid);
    veskarch *arch = get_regcache_arch(cache);
    const CORE_ADDR pc = regcache_read_pc(cache);
    if (breakpoint_here_p(get_regcache_aspace(cache), pc) != no_breakpoint_here) {
      displaced_debug("displaced: stepping queued %s now\n", target_pid_to_str(ptid));
      displaced_step_prepare(ptid);
      if (debug_displaced()) {
        // The pc is read again because displaced_step_prepare has moved it to the copy.
        const CORE_ADDR actual_pc = regcache_read_pc(cache);
        uint8_t bytes[4];
        read_memory(actual_pc, bytes, sizeof bytes);
        fprintf_unfiltered(*vesk_stdlog(), "displaced: run %s: ", paddress(arch, actual_pc));
        displaced_step_dump_bytes(*vesk_stdlog(), bytes);
      }
      // The architecture decides from the closure whether the copy is run with a hardware
      // single-step or simply resumed.
      target_resume(ptid, veskarch_displaced_step_hw_singlestep(arch, state.step_closure), VESK_SIGNAL_0);
      return;
    }
    // Nothing to step over any more: the thread goes on as it would have.
    const bool step = currently_stepping(thread);
    thread.control.trap_expected = false;
    displaced_debug("displaced: breakpoint is gone: %s, step(%d)\n", target_pid_to_str(ptid), int(step));
    target_resume(ptid, step, VESK_SIGNAL_0);
    thread.stop_signal = VESK_SIGNAL_0;
  }
}

// PTID may be a pattern that matches several threads. Only waiting requests are dropped: a thread
// already in the scratch area keeps it until its stop event is fixed up.
void drop_queued_requests(ptid_t ptid) {
  for (auto &state : displaced_step_inferior_states())
    std::erase_if(state.step_request_queue, [ptid](ptid_t queued) { return ptid_match(queued, ptid); });
}

// Both places that hold a thread id must follow the change, or the fixup would no longer recognise
// the stepping thread's event and the area would stay taken.
void change_queued_ptids(ptid_t old_ptid, ptid_t new_ptid) {
  for (auto &state : displaced_step_inferior_states()) {
    if (state.step_ptid == old_ptid) state.step_ptid = new_ptid;
    for (ptid_t &queued : state.step_request_queue)
      if (queued == old_ptid) queued = new_ptid;
  }
}

} // namespace

bool use_displaced_stepping(veskarch *arch) {
  const run_settings &s = run_control_settings();
  const bool wanted = s.can_use_displaced_stepping == AUTO_BOOLEAN_TRUE ||
                      (s.can_use_displaced_stepping == AUTO_BOOLEAN_AUTO && s.non_stop);
  return wanted && veskarch_displaced_step_copy_insn_p(arch) && current_target().stratum() != record_stratum;
}

// Marks the area as free but leaves the queue alone. The closure pointer is nulled so that neither
// a second clear nor the destructor frees it again.
void displaced_step_clear(displaced_step_inferior_state &state) {
  state.step_ptid = null_ptid;
  if (state.step_closure != nullptr) {
    veskarch_displaced_step_free_closure(state.step_veskarch, state.step_closure);
    state.step_closure = nullptr;
  }
}

int displaced_step_prepare(ptid_t ptid) {
  regcache &cache = get_thread_regcache(ptid);
  veskarch *arch = get_regcache_arch(cache);
  if (!veskarch_displaced_step_copy_insn_p(arch))
    internal_error(__FILE__, __LINE__, "veskarch_displaced_step_copy_insn_p (veskarch)");
  // Stepping out of line moves one instruction at a time.
  if (thread_info *thread = find_thread_ptid(ptid)) thread->control.may_range_step = false;

  // The state belongs to the process, so threads of different processes can step at the same time
  // while those of one process take turns.
  displaced_step_inferior_state &state = add_displaced_stepping_state(ptid_get_pid(ptid));
  if (displaced_stepping_active(state)) {
    displaced_debug("displaced: defering step of %s\n", target_pid_to_str(ptid));
    state.step_request_queue.push_back(ptid);
    return 0;
  }
  displaced_debug("displaced: stepping %s now\n", target_pid_to_str(ptid));
  displaced_step_clear(state);

  scoped_inferior_ptid as_thread(ptid);
  const CORE_ADDR original = regcache_read_pc(cache);
  const CORE_ADDR copy = veskarch_displaced_step_location(arch);
  // The longest instruction of the architecture sets how many bytes are saved, and
  // displaced_step_restore writes back the same number.
  std::vector<uint8_t> saved(veskarch_max_insn_length(arch));
  if (!target_read_memory(copy, saved.data(), saved.size()))
    throw_error(MEMORY_ERROR, "Error accessing memory address %s (%s) for displaced-stepping scratch space.",
                paddress(arch, copy), std::strerror(EIO));
  if (debug_displaced()) {
    fprintf_unfiltered(*vesk_stdlog(), "displaced: saved %s: ", paddress(arch, copy));
    displaced_step_dump_bytes(*vesk_stdlog(), saved);
  }

  displaced_step_closure *closure = nullptr;
  try {
    closure = veskarch_displaced_step_copy_insn(arch, original, copy, &cache);
  } catch (...) {
    displaced_step_clear(state);
    throw;
  }
  if (closure == nullptr) internal_error(__FILE__, __LINE__, "closure");
  // The step is recorded only once the copy exists, so a failure above leaves step_ptid null and
  // the area free for the next request.
  state.step_ptid = ptid;
  state.step_veskarch = arch;
  state.step_closure = closure;
  state.step_original = original;
  state.step_copy = copy;
  state.step_saved_copy = std::move(saved);
  regcache_write_pc(cache, copy);
  displaced_debug("displaced: displaced pc to %s\n", paddress(arch, copy));
  return 1;
}

void displaced_step_restore(displaced_step_inferior_state &state, ptid_t ptid) {
  scoped_inferior_ptid as_thread(ptid);
  write_memory(state.step_copy, state.step_saved_copy.data(), state.step_saved_copy.size());
  displaced_debug("displaced: restored %s %s\n", target_pid_to_str(ptid),
                  paddress(state.step_veskarch, state.step_copy));
}

// The order matters. The architecture's fixup needs the closure, so the clear comes after it, and
// the clear must come before start_queued_request, which needs a free area.
void displaced_step_fixup(ptid_t event_ptid, vesk_signal signal) {
  displaced_step_inferior_state *state = get_displaced_stepping_state(ptid_get_pid(event_ptid));
  // An event of another thread in the same process must not touch the area, as the stepping thread
  // may still be running the copy.
  if (state == nullptr || state->step_ptid != event_ptid) return;
  displaced_step_restore(*state, state->step_ptid);
  regcache &cache = get_thread_regcache(event_ptid);
  if (signal == VESK_SIGNAL_TRAP) {
    // The copy ran: the architecture makes the registers what they would be had it run in its place.
    veskarch_displaced_step_fixup(state->step_veskarch, state->step_closure, state->step_original, state->step_copy,
                                  &cache);
  } else {
    // It did not run: the thread goes back to the instruction itself.
    const CORE_ADDR pc = regcache_read_pc(cache);
    // Keeps the pc's offset from the start of the copy. With the copy at 0x1000 and the original
    // at 0x4010, a pc of 0x1000 becomes 0x4010 and one of 0x1002 becomes 0x4012.
    regcache_write_pc(cache, pc + (state->step_original - state->step_copy));
  }
  displaced_step_clear(*state);
  start_queued_request(*state);
}

displaced_step_closure *get_displaced_step_closure_by_addr(CORE_ADDR addr) {
  displaced_step_inferior_state *state = get_displaced_stepping_state(ptid_get_pid(inferior_ptid()));
  if (state != nullptr && displaced_stepping_active(*state) && state->step_copy == addr) return state->step_closure;
  return nullptr;
}

void prepare_for_detach() {
  inferior *inf = current_inferior();
  const ptid_t pid_ptid = pid_to_ptid(inf->pid);
  // Looks the state up afresh at each call, since handling an event can remove it when the process
  // exits; a missing state counts as not stepping.
  const auto stepping = [&] {
    const displaced_step_inferior_state *state = get_displaced_stepping_state(inf->pid);
    return state != nullptr && displaced_stepping_active(*state);
  };
  if (!stepping()) return;
  displaced_debug("displaced-stepping in-process while detaching");
  scoped_restore<bool> detaching(inf->detaching, true);
  while (stepping()) {
    execution_control_state ecs;
    // The program runs between two events, so what was cached about overlays and its memory is
    // dropped before each wait.
    overlays().overlay_cache_invalid = true;
    target_dcache_invalidate();
    ecs.ptid = current_target().wait(pid_ptid, ecs.ws, 0);
    if (run_control_settings().debug_infrun)
      fprintf_unfiltered(*vesk_stdlog(), "infrun: target_wait (%d, status) =\ninfrun:   %d [%s],\ninfrun:   %s\n",
                         pid_ptid.pid, ecs.ptid.pid, target_pid_to_str(ecs.ptid), target_waitstatus_to_string(ecs.ws));
    try {
      handle_inferior_event(ecs);
    } catch (...) {
      finish_thread_state(minus_one_ptid);
      throw;
    }
    if (!ecs.wait_some_more) error("Program exited while detaching");
  }
}

void _initialize_displaced_stepping() {
  observer_kinds &o = observers();
  o.inferior_exit.attach([](inferior *inf) { remove_displaced_stepping_state(inf->pid); });
  o.thread_stop_requested.attach(drop_queued_requests);
  o.thread_ptid_changed.attach(change_queued_ptids);
}

} // namespace vesk
