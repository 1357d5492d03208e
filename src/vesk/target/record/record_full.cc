/*
 * Logs, for each instruction of a running program, the register and memory contents it is about to
 * change, and replays that log in both directions. Run control calls resume(), which records one
 * instruction before it runs, and then wait(), which either steps the layer beneath and records
 * further or walks the log. The log is a list: a head entry, then per instruction its register and
 * memory entries closed by an end entry. The position marks the program's current state; anything
 * after it means replay. Two layers share this state: one over a live program, one over a core
 * file.
 */
#include "vesk/target/record/record_full.h"

#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/queries.h"
#include "vesk/target/core/core_file.h"
#include "vesk/target/record/record.h"
#include "vesk/target/record/record_full_state.h"

#include <climits>
#include <cstring>

namespace vesk {

// The log is never without its head entry, so the position can point at an entry even when nothing
// is recorded, and std::next(position) can be formed.
record_full_module::record_full_module() {
  log.emplace_back();
  position = log.begin();
}

record_full_module &record_full_state() {
  static record_full_module *module = new record_full_module;
  return *module;
}

record_full_settings &record_full_options() { return record_full_state().settings; }

const record_full_log &record_full_current_log() { return record_full_state().log; }
// The number of the instruction whose end entry the program stands at.
ULONGEST record_full_current_insn() { return record_full_state().position->insn_num; }
// How many instructions the log holds now, as opposed to insn_count, which numbers them. Once ten
// instructions were recorded under a limit of 3, this is 3 and the last number is 10.
unsigned record_full_insn_count() { return record_full_state().insn_num; }
ULONGEST record_full_last_insn_number() { return record_full_state().insn_count; }

namespace {

bool debugging() { return record_state().debug != 0; }
bool debugging_entries() { return record_state().debug > 1; }

exec_direction_kind direction() { return run_control_settings().execution_direction; }

/// Whether the limit is set: 0 and "unlimited" mean none.
bool limited() {
  const unsigned max = record_full_state().settings.insn_max_num;
  return max != 0 && max != UINT_MAX;
}

// Makes an entry with room for LENGTH bytes, still zero; the caller fills in the old contents.
record_full_entry new_reg_entry(int regnum, int length) {
  record_full_entry entry;
  entry.type = record_full_reg;
  entry.num = uint16_t(regnum);
  entry.len = length;
  entry.value.resize(size_t(length));
  return entry;
}

record_full_entry new_mem_entry(CORE_ADDR address, int length) {
  record_full_entry entry;
  entry.type = record_full_mem;
  entry.addr = address;
  entry.len = length;
  entry.value.resize(size_t(length));
  return entry;
}

/// Discards the oldest instruction: the entries after the head up to and including the first end entry. The head
/// stands for the program as it was before the oldest instruction left, so a program replayed back to the start of
/// the log first moves on by that instruction; true when it did.
bool release_first() {
  // Leaves insn_num alone: link_instruction() makes up for the loss with the instruction just
  // added, while set_insn_number_max() lowers the count itself.
  record_full_module &s = record_full_state();
  const auto first = std::next(s.head());
  const auto first_end =
      std::find_if(first, s.log.end(), [](const record_full_entry &e) { return e.type == record_full_end; });
  // No complete instruction is logged, so there is nothing to discard.
  if (first_end == s.log.end()) return false;
  bool moved = false;
  if (s.position == s.head()) {
    // Replaying writes registers and memory through the target stack; without the guard the
    // recording layer would log those writes as new changes.
    record_full_operation_disable disable;
    regcache &cache = get_current_regcache();
    for (auto it = first;; ++it) {
      record_full_exec_insn(cache, *it);
      if (it == first_end) break;
    }
    moved = true;
  }
  // If the program stood at the end of the discarded instruction, that is the very state the head
  // now stands for. The position must leave the entry before it is erased.
  if (s.position == first_end || moved) s.position = s.head();
  s.log.erase(first, std::next(first_end));
  return moved;
}

/// Discards every entry after POSITION; each end entry discarded lowers both counts.
void release_following(record_full_log::iterator position) {
  record_full_module &s = record_full_state();
  // Numbers are given back along with the entries: with 1 to 10 logged and the position at the end
  // of 6, insn_count drops to 6 and the next instruction recorded is 7 again.
  for (auto it = std::next(position); it != s.log.end();) {
    if (it->type == record_full_end) {
      if (s.insn_num > 0) --s.insn_num;
      --s.insn_count;
    }
    it = s.log.erase(it);
  }
}

/// Asks, at the limit and with "stop-at-limit" on, whether old instructions may go.
void check_insn_num() {
  record_full_module &s = record_full_state();
  // The question comes up just when the next instruction would push out the oldest one.
  if (!limited() || s.insn_num < s.settings.insn_max_num || !s.settings.stop_at_limit) return;
  target_terminal_ours();
  if (!yquery("Do you want to auto delete previous execution log entries when record/replay buffer becomes full "
              "(record full stop-at-limit)?"))
    error("Process record: stopped by user.");
  // Agreeing turns the setting off, so later instructions replace old ones without another
  // question.
  s.settings.stop_at_limit = false;
}

/// Links the instruction just built after the position, which moves to its end entry, and counts it.
void link_instruction() {
  record_full_module &s = record_full_state();
  // The architecture's recording code must have closed the instruction with
  // record_full_arch_list_add_end().
  vesk_assert(!s.arch_list.empty() && s.arch_list.back().type == record_full_end);
  // Taken before the splice, which moves the list nodes without copying; the iterator stays valid
  // and then points into the log.
  auto last = std::prev(s.arch_list.end());
  s.log.splice(std::next(s.position), s.arch_list);
  s.position = last;
  // At the limit the oldest instruction makes room and the count stays the same. The position is
  // already on the new end entry, so release_first() has no need to move the program.
  if (limited() && s.insn_num >= s.settings.insn_max_num)
    (void)release_first();
  else
    ++s.insn_num;
}

/// Empties the list of the instruction being built when a recording step fails.
struct arch_list_guard {
  // Also drops leftovers of an earlier attempt, which would otherwise become part of the next
  // instruction. After a successful link_instruction() the list is empty anyway.
  arch_list_guard() { record_full_state().arch_list.clear(); }
  ~arch_list_guard() { record_full_state().arch_list.clear(); }
  arch_list_guard(const arch_list_guard &) = delete;
  arch_list_guard &operator=(const arch_list_guard &) = delete;
};

/// Records the instruction at the pc, which is about to run with SIGNAL.
void record_full_message(regcache &cache, vesk_signal signal) {
  // Must run before the instruction does, because the entries have to capture the contents that it
  // will overwrite. A failure throws before anything is linked into the log.
  record_full_module &s = record_full_state();
  arch_list_guard guard;
  check_insn_num();
  // The signal arrives between the previous instruction and this one, so it is kept at the
  // previous end entry, where a replay will stop and report it. At the head there is no such
  // instruction.
  if (s.position != s.head()) {
    vesk_assert(s.position->type == record_full_end);
    s.position->sigval = signal;
  }
  veskarch *arch = get_regcache_arch(cache);
  // A real signal is recorded by its own hook if the architecture has one, since delivering it
  // changes other state than the instruction would. Either hook fills arch_list.
  const int ret = signal != VESK_SIGNAL_0 && veskarch_process_record_signal_p(arch)
                      ? veskarch_process_record_signal(arch, &cache, signal)
                      : veskarch_process_record(arch, &cache, regcache_read_pc(cache));
  if (ret > 0) error("Process record: inferior program stopped.");
  if (ret < 0) error("Process record: failed to record execution log.");
  link_instruction();
}

/// The same, turning an error into a printed message and false.
bool record_full_message_safely(regcache &cache, vesk_signal signal) {
  // The mask takes in quits as well as errors, so neither escapes from the wait loop.
  auto caught = catch_exception(RETURN_MASK_ALL, [&] { record_full_message(cache, signal); });
  if (!caught) return true;
  exception_print(*vesk_stderr(), *caught);
  return false;
}

/// Whether to step the layer beneath in hardware: with a software single step, its breakpoints are inserted now
/// (or were already), and a failure falls back to a hardware step.
int step_decision(veskarch *arch) {
  // Returns 1 for a hardware step and 0 for a plain resume that the planted single-step
  // breakpoints will stop.
  if (!veskarch_software_single_step_p(arch)) return 1;
  if (single_step_breakpoints_inserted()) return 0;
  auto caught =
      catch_exception(RETURN_MASK_ERROR, [&] { (void)veskarch_software_single_step(arch, get_current_frame()); });
  if (caught || !single_step_breakpoints_inserted()) return 1;
  return 0;
}

void schedule_event() {
  record_full_module &s = record_full_state();
  // Without asynchronous mode the caller waits for the result directly and needs no event.
  if (!target_can_async_p()) return;
  target_async(true);
  // In replay nothing runs beneath that could report a stop, so the layer marks its own event and
  // the event loop comes back to wait for it.
  if (s.event != nullptr) mark_async_event_handler(s.event);
}

/// Moves the program to the end entry TARGET, applying the entries between.
void goto_entry(record_full_log::iterator target, bool forward) {
  record_full_module &s = record_full_state();
  // The entries are swapped into the program, not recorded as changes made by the user.
  record_full_operation_disable disable;
  regcache &cache = get_current_regcache();
  if (forward) {
    // Going forward, the position's own end entry is already applied, so work starts after it and
    // includes TARGET. Going from the end of 2 to the end of 4 applies the entries of 3 and 4.
    for (auto it = std::next(s.position);; ++it) {
      record_full_exec_insn(cache, *it);
      if (it == target) break;
    }
  } else {
    // Going backward, the entries are undone in reverse order and TARGET itself is left alone.
    // From the end of 4 to the end of 2, the entries of 4 and then 3 are undone.
    for (auto it = s.position; it != target; --it) record_full_exec_insn(cache, *it);
  }
  s.position = target;
}

void goto_instruction_entry(record_full_log::iterator target) {
  record_full_module &s = record_full_state();
  // The callers pass the result of their search unchecked, so the end of the log means that the
  // number was not found.
  if (target == s.log.end()) error("Target insn not found.");
  if (target == s.position) error("Already at target insn.");
  // Decided before the move, since goto_entry() changes the position. End entries carry increasing
  // numbers, so comparing them gives the direction.
  const bool forward = target->insn_num > s.position->insn_num;
  if (forward)
    printf_filtered("Go forward to insn number %s\n", pulongest(target->insn_num));
  else
    printf_filtered("Go backward to insn number %s\n", pulongest(target->insn_num));
  goto_entry(target, forward);
  // Cached registers and frames describe the old place and must go before the pc is read and the
  // frame printed.
  registers_changed();
  reinit_frame_cache();
  stop_pc() = regcache_read_pc(get_current_regcache());
  print_stack_frame(get_selected_frame(nullptr), true, SRC_AND_LOC);
}

bool memory_range_watched(regcache &cache, CORE_ADDR address, int length) {
  return hardware_watchpoint_inserted_in_range(get_regcache_aspace(cache), address, ULONGEST(length));
}

/// Puts the pc past a software breakpoint by the architecture's adjustment, as run control expects of a trap.
void adjust_pc_for_breakpoint(regcache &cache, CORE_ADDR pc) {
  // A hardware breakpoint leaves the pc where it is. For a software one, if the architecture
  // reports a trap one byte late, a breakpoint at 0x400 is presented as 0x401, and run control
  // subtracts the byte again.
  if (!software_breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) return;
  const CORE_ADDR decr = veskarch_decr_pc_after_break(get_regcache_arch(cache));
  if (decr != 0) regcache_write_pc(cache, pc + decr);
}

// Runs the program as a series of single steps and records each next instruction in between, until
// a stop that the caller should see.
ptid_t wait_recording(target_ops &self, ptid_t ptid, target_waitstatus &status, int options) {
  record_full_module &s = record_full_state();
  // Run control asked for one step and resume() has recorded that instruction, so the stop beneath
  // is passed on unchanged.
  if (s.resume_step) return self.beneath->wait(ptid, status, options);
  for (;;) {
    const ptid_t ret = self.beneath->wait(ptid, status, options);
    if (status.kind == TARGET_WAITKIND_IGNORE) {
      if (debugging()) record_debug_printf("Process record: record_full_wait target beneath not done yet\n");
      return ret;
    }
    // The planted breakpoints belong to the step just finished. step_decision() plants none while
    // some are inserted, so leaving them would misplace the next step.
    if (single_step_breakpoints_inserted()) remove_single_step_breakpoints();
    // Anything but a trap, such as an exit or another signal, is not the end of an ordinary step
    // and goes to the caller.
    if (status.kind != TARGET_WAITKIND_STOPPED || status.sig != VESK_SIGNAL_TRAP) return ret;
    // The program has moved, and the pc read next must not come from the old cache.
    registers_changed();
    regcache &cache = get_thread_regcache(ret);
    const CORE_ADDR pc = regcache_read_pc(cache);
    if (self.stopped_by_watchpoint()) return ret;
    if (breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) {
      adjust_pc_for_breakpoint(cache, pc);
      return ret;
    }
    // The end of one step. An interrupt stops the program here, as it would have stopped it running freely.
    if (check_quit_flag()) {
      if (debugging()) record_debug_printf("Process record: get a signal\n");
      status.sig = VESK_SIGNAL_INT;
      return ret;
    }
    // Otherwise record the next instruction and step again.
    if (!record_full_message_safely(cache, VESK_SIGNAL_0)) {
      status.kind = TARGET_WAITKIND_STOPPED;
      status.sig = VESK_SIGNAL_0;
      return ret;
    }
    const int step = step_decision(get_regcache_arch(cache));
    if (debugging())
      record_debug_printf("Process record: record_full_wait issuing one more step in the target beneath\n");
    // Resumed with no signal, matching what was just recorded for this instruction.
    self.beneath->resume(ptid, step, VESK_SIGNAL_0);
  }
}

/// Going forward, a breakpoint at the pc where replay resumes stops it before it starts.
bool breakpoint_at_resume(record_full_module &s, regcache &cache) {
  // Called before any entry is replayed; a hit ends the wait at once with the position unchanged.
  const CORE_ADDR pc = regcache_read_pc(cache);
  if (!breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) return false;
  if (debugging()) record_debug_printf("Process record: break at %s.\n", paddress(get_regcache_arch(cache), pc));
  // A single step leaves the pc as it is; the adjustment is made for a continue.
  if (!s.resume_step) adjust_pc_for_breakpoint(cache, pc);
  return true;
}

/// Whether replay stops at the end of an instruction: a step is done, a breakpoint or a watchpoint is hit, a signal
/// was recorded there, or the user interrupts. Every check is made, since each reports or adjusts something.
bool stops_after_instruction(record_full_module &s, regcache &cache, bool reverse) {
  bool stop = false;
  if (s.resume_step) {
    if (debugging_entries()) record_debug_printf("Process record: step.\n");
    stop = true;
  }
  const CORE_ADDR pc = regcache_read_pc(cache);
  if (breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) {
    if (debugging()) record_debug_printf("Process record: break at %s.\n", paddress(get_regcache_arch(cache), pc));
    // The pc is adjusted for forward continues only; backward replay and single steps report the
    // address as it stands.
    if (!reverse && !s.resume_step) adjust_pc_for_breakpoint(cache, pc);
    stop = true;
  }
  // Set by record_full_exec_insn() when an entry wrote into a watched range, possibly several
  // entries before this end entry.
  if (s.hw_watchpoint) {
    if (debugging()) record_debug_printf("Process record: hit hw watchpoint.\n");
    stop = true;
  }
  if (s.position->sigval != VESK_SIGNAL_0) stop = true;
  if (check_quit_flag()) {
    if (debugging()) record_debug_printf("Process record: get a signal\n");
    s.interrupted = true;
    stop = true;
  }
  return stop;
}

/// Replays entries from the current position until a reason to stop, or the end of the history, which STATUS then
/// tells. An error leaves the position on the last entry replayed.
void replay_until_stop(record_full_module &s, regcache &cache, target_waitstatus &status, bool reverse) {
  // Forward replay starts from an end entry whose instruction is already done, so it first moves
  // to the next one's first entry.
  if (!reverse && std::next(s.position) != s.log.end()) ++s.position;
  bool first_end = true;
  try {
    for (bool go_on = true; go_on;) {
      if (reverse && s.position == s.head()) {
        status.kind = TARGET_WAITKIND_NO_HISTORY;
        break;
      }
      // Reaching the last entry ends the history before any stop check is made there; breakpoints
      // and steps do not count at that entry.
      if (!reverse && std::next(s.position) == s.log.end()) {
        status.kind = TARGET_WAITKIND_NO_HISTORY;
        break;
      }
      record_full_exec_insn(cache, *s.position);
      if (s.position->type == record_full_end) {
        if (debugging_entries())
          record_debug_printf("Process record: record_full_end %s to inferior.\n",
                              host_address_to_string(&*s.position));
        // Going backwards, the first end entry met closes the current instruction.
        if (!first_end || !reverse) go_on = !stops_after_instruction(s, cache, reverse);
        first_end = false;
      }
      if (go_on) {
        if (reverse) {
          if (s.position != s.head()) --s.position;
        } else if (std::next(s.position) != s.log.end()) {
          ++s.position;
        }
      }
    }
  } catch (...) {
    if (reverse) {
      if (std::next(s.position) != s.log.end()) ++s.position;
    } else if (s.position != s.head()) {
      --s.position;
    }
    throw;
  }
}

/// The signal that a replay stopped with: an interruption, else the signal recorded at the end entry, else a trap.
vesk_signal replay_stop_signal(const record_full_module &s) {
  if (s.interrupted) return VESK_SIGNAL_INT;
  if (s.position->type == record_full_end && s.position->sigval != VESK_SIGNAL_0) return s.position->sigval;
  return VESK_SIGNAL_TRAP;
}

ptid_t wait_replaying(target_ops &, target_waitstatus &status) {
  record_full_module &s = record_full_state();
  regcache &cache = get_current_regcache();
  const bool reverse = s.execution_dir == EXEC_REVERSE;
  // The flag may still be set from an earlier stop and would end this replay at its first check.
  s.hw_watchpoint = false;
  status.kind = TARGET_WAITKIND_STOPPED;
  // Backward replay skips this check, so it can leave a place that has a breakpoint.
  if (reverse || !breakpoint_at_resume(s, cache)) {
    target_terminal_ours();
    replay_until_stop(s, cache, status, reverse);
  }
  status.sig = replay_stop_signal(s);
  // Cleared after the signal was chosen from it, so one interrupt ends one replay.
  s.interrupted = false;
  return inferior_ptid();
}

} // namespace

// Called by the architecture's recording code for a register that the coming instruction will
// change; keeps the present raw value in the list under construction.
int record_full_arch_list_add_reg(regcache &cache, int regnum) {
  veskarch *arch = get_regcache_arch(cache);
  if (debugging_entries()) record_debug_printf("Process record: add register num = %d to record list.\n", regnum);
  record_full_entry entry = new_reg_entry(regnum, register_size(arch, regnum));
  (void)regcache_raw_read(cache, regnum, entry.value.data());
  record_full_state().arch_list.push_back(std::move(entry));
  return 0;
}

int record_full_arch_list_add_mem(CORE_ADDR address, int length) {
  if (debugging_entries())
    record_debug_printf("Process record: add mem addr = %s len = %d to record list.\n",
                        paddress(target_veskarch(), address), length);
  // Address 0 is accepted without logging anything, so a write there does not fail the recording.
  if (address == 0) return 0;
  if (length < 0) return -1;
  record_full_entry entry = new_mem_entry(address, length);
  // The old bytes have to be readable now, or the instruction could not be undone; -1 makes the
  // whole recording step fail.
  if (record_read_memory(target_veskarch(), address, entry.value.data(), length) != 0) return -1;
  record_full_state().arch_list.push_back(std::move(entry));
  return 0;
}

// Closes the instruction under construction and gives it the next number; link_instruction()
// insists on this entry being last.
int record_full_arch_list_add_end() {
  if (debugging_entries()) record_debug_printf("Process record: add end to arch list.\n");
  record_full_entry entry;
  entry.insn_num = ++record_full_state().insn_count;
  record_full_state().arch_list.push_back(std::move(entry));
  return 0;
}

bool record_full_is_replay() {
  record_full_module &s = record_full_state();
  // Either there are entries ahead of the position, or the user wants to go backward. At the end
  // of the log with the direction forward, the program runs live.
  return std::next(s.position) != s.log.end() || direction() == EXEC_REVERSE;
}

// Applies one entry by swapping: the stored value goes into the program and the program's value
// into the entry. If a register holds 7 and the entry 3, undoing leaves 3 in the register and 7 in
// the entry, so the same call later redoes it.
void record_full_exec_insn(regcache &cache, record_full_entry &entry) {
  veskarch *arch = get_regcache_arch(cache);
  switch (entry.type) {
  case record_full_reg: {
    if (debugging_entries())
      record_debug_printf("Process record: record_full_reg %s to inferior num = %d.\n", host_address_to_string(&entry),
                          int(entry.num));
    std::vector<uint8_t> current(size_t(entry.len));
    (void)regcache_cooked_read(cache, entry.num, current.data());
    regcache_cooked_write(cache, entry.num, entry.value.data());
    std::memcpy(entry.value.data(), current.data(), current.size());
    return;
  }
  case record_full_mem: {
    // Memory that failed once is skipped from then on, in both directions.
    if (entry.mem_entry_not_accessible) return;
    if (debugging_entries())
      record_debug_printf("Process record: record_full_mem %s to inferior addr = %s len = %d.\n",
                          host_address_to_string(&entry), paddress(arch, entry.addr), entry.len);
    std::vector<uint8_t> current(size_t(entry.len));
    if (!target_read_memory(entry.addr, current.data(), current.size())) {
      entry.mem_entry_not_accessible = true;
      return;
    }
    if (!target_write_memory(entry.addr, entry.value.data(), size_t(entry.len))) {
      entry.mem_entry_not_accessible = true;
      if (debugging())
        warning("Process record: error writing memory at addr = %s len = %d.", paddress(arch, entry.addr), entry.len);
      return;
    }
    // The entry takes the old contents only once the write has succeeded; a failed write leaves it
    // as it was.
    std::memcpy(entry.value.data(), current.data(), current.size());
    // Only noted here; the stop follows at the end entry, so an instruction is never left half
    // applied because of a watchpoint.
    if (memory_range_watched(cache, entry.addr, entry.len)) record_full_state().hw_watchpoint = true;
    return;
  }
  case record_full_end: return;
  }
}

namespace {

/// Replay of a saved log over the core file: the core's registers and sections are kept for the replay to read.
void open_over_core(record_full_module &s) {
  // Takes copies because replay changes registers and memory, which a core file cannot take; from
  // then on the core layer answers from them.
  regcache &cache = get_current_regcache();
  veskarch *arch = get_regcache_arch(cache);
  const int regnum = veskarch_num_regs(arch);
  target_fetch_registers(cache, -1);
  // One slot of fixed size per register, so register r starts at r times the slot size whatever
  // its own width.
  s.core_regbuf.assign(size_t(regnum) * RECORD_FULL_CORE_REGISTER_SLOT, 0);
  for (int r = 0; r < regnum; ++r) {
    const size_t size = size_t(register_size(arch, r));
    // A register that does not fit or has no valid value leaves its slot at zero.
    if (size > RECORD_FULL_CORE_REGISTER_SLOT || regcache_register_status(cache, r) != REG_VALID) continue;
    regcache_raw_collect(cache, r,
                         std::span<uint8_t>(s.core_regbuf.data() + size_t(r) * RECORD_FULL_CORE_REGISTER_SLOT, size));
  }
  if (target_section_table *table = core_section_table())
    s.core_sections = *table;
  else
    s.core_sections.sections = build_section_table(*core_orx());
  // The copies are found by the address of their section, so those made for the replaced table
  // must not survive.
  s.core_buf_list.clear();
  push_target(s.core);
  // A log that cannot be read leaves the core file alone, with no recording over it.
  try {
    record_full_restore();
  } catch (...) {
    (void)unpush_target(s.core);
    throw;
  }
}

/// Recording of the running program, from the breakpoints already inserted in it.
void open_over_program(record_full_module &s) {
  if (!target_has_execution_current()) error("Process record: the program is not being run.");
  if (run_control_settings().non_stop) error("Process record target can't debug inferior in non-stop mode (non-stop).");
  if (!veskarch_process_record_p(target_veskarch()))
    error("Process record: the current architecture doesn't support record function.");
  // Pushed after the checks, so a refusal leaves the target stack as it was.
  push_target(s.full);
  // The breakpoints already in the program were inserted beneath.
  iterate_over_bp_locations([&](bp_location &location) {
    if (location.loc_type != bp_loc_software_breakpoint || !location.inserted) return;
    // Marked as inserted beneath, so that remove_breakpoint() later passes the removal down.
    s.breakpoints.push_back({location.target_info.placed_address_space, location.target_info.placed_address, true});
  });
}

} // namespace

// The operations both layers share.

void record_full_base::open(const char *, int) {
  // Starts with an empty log, then a loaded core file decides the mode: with one, a saved log is
  // restored and replayed; without one, the live program is recorded.
  record_full_module &s = record_full_state();
  if (debugging()) record_debug_printf("Process record: record_full_open\n");
  if (current_target().beneath != nullptr && current_target().beneath->stratum() == record_stratum)
    error("Process record target already running.  Use \"record stop\" to stop record target first.");
  s.log.clear();
  s.log.emplace_back();
  s.position = s.head();
  // The counts go back together with the log, so numbering starts at 1 again.
  s.insn_num = 0;
  s.insn_count = 0;
  s.breakpoints.clear();
  if (core_orx() != nullptr)
    open_over_core(s);
  else
    open_over_program(s);
  // Created once the layer is in place; close() deletes it.
  if (s.event == nullptr) s.event = create_async_event_handler([] { inferior_event_handler(INF_REG_EVENT); });
  observers().record_changed.notify(current_inferior(), 1);
}

void record_full_base::close() {
  // Returns the shared state to a lone head entry with the position on it, the same invariant that
  // the constructor sets up.
  record_full_module &s = record_full_state();
  if (debugging()) record_debug_printf("Process record: record_full_close\n");
  s.log.clear();
  s.log.emplace_back();
  s.position = s.head();
  s.insn_num = 0;
  s.arch_list.clear();
  s.breakpoints.clear();
  s.core_regbuf.clear();
  s.core_sections = {};
  s.core_buf_list.clear();
  // A resume still pending ends with the layer; a later wait must not look for its result.
  s.resumed = false;
  if (s.event != nullptr) {
    the_event_loop().delete_async_event_handler(&s.event);
    s.event = nullptr;
  }
}

ptid_t record_full_base::wait(ptid_t ptid, target_waitstatus &status, int options) {
  record_full_module &s = record_full_state();
  // Replay and the pc adjustment write through this very layer, which would otherwise log the
  // writes or ask the user about them.
  record_full_operation_disable disable;
  if (debugging())
    record_debug_printf("Process record: record_full_wait record_full_resume_step = %d, record_full_resumed = %d, "
                        "direction=%s\n",
                        int(s.resume_step), int(s.resumed), s.execution_dir == EXEC_FORWARD ? "forward" : "reverse");
  // Nothing was resumed, so there is nothing to report: a polling wait is told to ignore the call,
  // and one that would block for good is an internal error.
  if (!s.resumed) {
    if (!(options & TARGET_WNOHANG)) internal_error(__FILE__, __LINE__, "%s", "The wait was asked to block");
    status.kind = TARGET_WAITKIND_IGNORE;
    return minus_one_ptid;
  }
  // Over a core file there is no program to run, so that layer replays even at the end of its log
  // and then reports that the history is over.
  const ptid_t ret = !record_full_is_replay() && this != &s.core ? wait_recording(*this, ptid, status, options)
                                                                 : wait_replaying(*this, status);
  // An ignored result means that the step is still under way; the flag stays so that the next wait
  // goes on with it.
  if (status.kind != TARGET_WAITKIND_IGNORE) s.resumed = false;
  return ret;
}

int record_full_base::stopped_by_watchpoint() {
  // In replay the hardware saw nothing; the flag set while entries were applied answers instead.
  if (record_full_is_replay()) return record_full_state().hw_watchpoint ? 1 : 0;
  return beneath->stopped_by_watchpoint();
}

int record_full_base::stopped_data_address(CORE_ADDR &address) {
  // Zero tells the caller that replay knows no address, even after a watchpoint was hit.
  if (record_full_is_replay()) return 0;
  return beneath->stopped_data_address(address);
}

std::vector<uint8_t> record_full_base::get_bookmark(const char *, int) {
  record_full_module &s = record_full_state();
  if (s.position->type != record_full_end) {
    if (debugging()) record_debug_printf("record_full_get_bookmark returns NULL\n");
    return {};
  }
  // A bookmark is the instruction number in decimal digits, which goto_bookmark() hands back to
  // "record goto".
  const std::string text = pulongest(s.position->insn_num);
  if (debugging()) record_debug_printf("record_full_get_bookmark returns %s\n", text);
  return {text.begin(), text.end()};
}

void record_full_base::goto_bookmark(std::span<const uint8_t> bookmark, int from_tty) {
  std::string text(bookmark.begin(), bookmark.end());
  if (debugging()) record_debug_printf("record_full_goto_bookmark receives %s\n", text);
  // Accepts a bookmark in single or double quotes: "12" becomes 12. The two ends must be the same
  // character, and a lone quote is refused.
  if (!text.empty() && (text[0] == '\'' || text[0] == '"')) {
    if (text.size() < 2 || text.back() != text[0]) error("Unbalanced quotes: %s", text);
    text = text.substr(1, text.size() - 2);
  }
  execute_command(("record goto " + text).c_str(), from_tty);
}

void record_full_base::async(bool enable) {
  if (beneath != nullptr && beneath->can_async_p()) beneath->async(enable);
}

// Answers from the setting and not from the layer beneath, since a replay stop is signalled by
// this layer's own event.
int record_full_base::can_async_p() { return target_async_permitted() ? 1 : 0; }
int record_full_base::is_async_p() { return target_async_permitted() ? 1 : 0; }
exec_direction_kind record_full_base::execution_direction() { return record_full_state().execution_dir; }

void record_full_base::info_record() {
  record_full_module &s = record_full_state();
  if (record_full_is_replay())
    printf_filtered("Replay mode:\n");
  else
    printf_filtered("Record mode:\n");
  // The search skips the head, which is an end entry too but stands for no instruction.
  auto first = std::find_if(std::next(s.head()), s.log.end(),
                            [](const record_full_entry &entry) { return entry.type == record_full_end; });
  if (first != s.log.end()) {
    printf_filtered("Lowest recorded instruction number is %s.\n", pulongest(first->insn_num));
    if (record_full_is_replay())
      printf_filtered("Current instruction number is %s.\n", pulongest(s.position->insn_num));
    printf_filtered("Highest recorded instruction number is %s.\n", pulongest(s.insn_count));
    printf_filtered("Log contains %u instructions.\n", s.insn_num);
  } else {
    printf_filtered("No instructions have been logged.\n");
  }
  printf_filtered("Max logged instructions is %u.\n", s.settings.insn_max_num);
}

// Cuts the log at the current position, so with the direction forward the program can run and be
// recorded from here.
void record_full_base::delete_record() { release_following(record_full_state().position); }
int record_full_base::record_is_replaying() { return record_full_is_replay() ? 1 : 0; }

void record_full_base::goto_record_begin() {
  record_full_module &s = record_full_state();
  goto_instruction_entry(s.head());
}

void record_full_base::goto_record_end() {
  record_full_module &s = record_full_state();
  // The head guarantees a match, so LAST is a real entry. With nothing recorded it is the head
  // itself, and the jump fails as already being there.
  auto last = s.log.end();
  for (auto it = s.head(); it != s.log.end(); ++it)
    if (it->type == record_full_end) last = it;
  goto_instruction_entry(last);
}

void record_full_base::goto_record(ULONGEST instruction) {
  record_full_module &s = record_full_state();
  auto found = std::find_if(s.head(), s.log.end(), [&](const record_full_entry &entry) {
    return entry.type == record_full_end && entry.insn_num == instruction;
  });
  goto_instruction_entry(found);
}

void record_full_base::disconnect(const char *args, int from_tty) { record_disconnect(*this, args, from_tty); }
void record_full_base::detach(const char *args, int from_tty) { record_detach(*this, args, from_tty); }
void record_full_base::mourn_inferior() { record_mourn_inferior(*this); }

// Recording a live program.

void record_full_target::resume(ptid_t ptid, int step, vesk_signal signal) {
  // Records the first instruction and starts the layer beneath; in replay it just stores the
  // request, and wait() does the work.
  record_full_module &s = record_full_state();
  s.resume_step = step != 0;
  s.resumed = true;
  // Kept for wait(), which must use the direction in force when the program was resumed.
  s.execution_dir = direction();
  if (!record_full_is_replay()) {
    regcache &cache = get_current_regcache();
    // Comes before the resume beneath, while the old contents can still be read. If it throws, the
    // program has not moved.
    record_full_message(cache, signal);
    if (!step) {
      veskarch *arch = get_regcache_arch(cache);
      if (veskarch_software_single_step_p(arch) && single_step_breakpoints_inserted())
        // Run control planted the step's breakpoints: this is a single step.
        s.resume_step = true;
      else
        step = step_decision(arch);
    }
    // Every signal must come back here, so that each step can be recorded.
    beneath->pass_signals({});
    beneath->resume(ptid, step, signal);
  }
  schedule_event();
}

void record_full_target::kill() { record_kill(*this); }

void record_full_target::store_registers(regcache &cache, int regno) {
  record_full_module &s = record_full_state();
  // While logging is disabled, as during replay, the write goes straight down.
  if (s.operation_disable == 0) {
    veskarch *arch = get_regcache_arch(cache);
    if (record_full_is_replay()) {
      const bool yes = regno < 0
                           ? query("Because VESK is in replay mode, changing the value of a register will make the "
                                   "execution log unusable from this point onward.  Change all registers?")
                           : query("Because VESK is in replay mode, changing the value of a register will make the "
                                   "execution log unusable from this point onward.  Change register %s?",
                                   veskarch_register_name(arch, regno));
      if (!yes) {
        // The cache already holds the refused value; invalidating it makes the next read fetch the
        // real one.
        if (regno < 0) {
          for (int r = 0; r < veskarch_num_regs(arch); ++r) regcache_invalidate(cache, r);
        } else {
          regcache_invalidate(cache, regno);
        }
        error("Process record canceled the operation.");
      }
      // The entries ahead were recorded from the old value and no longer fit, so the log now ends
      // here.
      release_following(s.position);
    }
    // The cache holds the new value already: the old one is read from the layer beneath.
    std::unique_ptr<regcache> old = regcache_xmalloc(arch, get_regcache_aspace(cache));
    old->ptid = cache.ptid;
    beneath->fetch_registers(*old, regno);
    arch_list_guard guard;
    check_insn_num();
    // A negative REGNO stands for all registers.
    const int first = regno < 0 ? 0 : regno, last = regno < 0 ? veskarch_num_regs(arch) : regno + 1;
    for (int r = first; r < last; ++r) {
      record_full_entry entry = new_reg_entry(r, register_size(arch, r));
      // Where the old value cannot be had, the entry takes the new one, so undoing it changes
      // nothing.
      if (regcache_register_status(*old, r) == REG_VALID)
        regcache_raw_collect(*old, r, std::span<uint8_t>(entry.value.data(), entry.value.size()));
      else
        regcache_raw_collect(cache, r, std::span<uint8_t>(entry.value.data(), entry.value.size()));
      s.arch_list.push_back(std::move(entry));
    }
    // The change is logged as an instruction of its own, with its own number, so going backward
    // undoes it like any other.
    record_full_arch_list_add_end();
    link_instruction();
  }
  // Writes the registers after the old values were linked into the log.
  beneath->store_registers(cache, regno);
}

int64_t record_full_target::xfer_partial(target_object object, const char *annex, uint8_t *readbuf,
                                         const uint8_t *writebuf, ULONGEST offset, ULONGEST length) {
  record_full_module &s = record_full_state();
  // Reads, other kinds of object and writes made while logging is disabled pass through untouched.
  if (s.operation_disable == 0 && writebuf != nullptr &&
      (object == TARGET_OBJECT_MEMORY || object == TARGET_OBJECT_RAW_MEMORY)) {
    if (record_full_is_replay()) {
      if (!query("Because VESK is in replay mode, writing to memory will make the execution log unusable from this "
                 "point onward.  Write memory at address %s?",
                 paddress(target_veskarch(), offset)))
        error("Process record canceled the operation.");
      // As with registers, the future recorded before this write no longer applies.
      release_following(s.position);
    }
    arch_list_guard guard;
    check_insn_num();
    // Entry lengths are ints, so a larger write is refused. The old bytes are read here, before
    // the write below replaces them.
    if (length > ULONGEST(INT_MAX) || record_full_arch_list_add_mem(offset, int(length)) != 0) {
      if (debugging()) record_debug_printf("Process record: failed to record execution log.");
      return -1;
    }
    record_full_arch_list_add_end();
    link_instruction();
  }
  return beneath->xfer_partial(object, annex, readbuf, writebuf, offset, length);
}

int record_full_target::insert_breakpoint(veskarch &arch, bp_target_info &info) {
  record_full_module &s = record_full_state();
  bool in_beneath = false;
  // In replay the program beneath does not run, so the breakpoint is merely listed; the flag tells
  // remove_breakpoint() which case it was.
  if (!record_full_is_replay()) {
    record_full_operation_disable disable;
    // A failure beneath returns before the list is touched, so the list names no breakpoint that
    // is not there.
    if (const int ret = beneath->insert_breakpoint(arch, info); ret != 0) return ret;
    in_beneath = true;
  }
  s.breakpoints.push_back({info.placed_address_space, info.placed_address, in_beneath});
  return 0;
}

int record_full_target::remove_breakpoint(veskarch &arch, bp_target_info &info) {
  record_full_module &s = record_full_state();
  // The same address may occur in several address spaces, so both have to match.
  auto found = std::find_if(s.breakpoints.begin(), s.breakpoints.end(), [&](const record_full_breakpoint &bp) {
    return bp.addr == info.placed_address && bp.aspace == info.placed_address_space;
  });
  if (found == s.breakpoints.end()) internal_error(__FILE__, __LINE__, "%s", "removing unknown breakpoint");
  if (found->in_target_beneath) {
    record_full_operation_disable disable;
    // If the removal beneath fails, the entry stays and the removal can be tried again.
    if (const int ret = beneath->remove_breakpoint(arch, info); ret != 0) return ret;
  }
  s.breakpoints.erase(found);
  return 0;
}

// Replaying over a core file.

void record_core_target::resume(ptid_t, int step, vesk_signal) {
  // Nothing is started here, since there is no program: the request is stored and an event
  // scheduled, and wait() replays the log.
  record_full_module &s = record_full_state();
  s.resume_step = step != 0;
  s.resumed = true;
  s.execution_dir = direction();
  schedule_event();
}

void record_core_target::kill() {
  if (debugging()) record_debug_printf("Process record: record_full_core_kill\n");
  (void)unpush_target(*this);
}

void record_core_target::fetch_registers(regcache &cache, int regno) {
  // Serves registers from the slots that open_over_core() filled and that replay keeps up to date.
  record_full_module &s = record_full_state();
  veskarch *arch = get_regcache_arch(cache);
  const int count = int(s.core_regbuf.size() / RECORD_FULL_CORE_REGISTER_SLOT);
  const int first = regno < 0 ? 0 : regno, last = regno < 0 ? count : regno + 1;
  for (int r = first; r < last && r < count; ++r) {
    const size_t size = size_t(register_size(arch, r));
    // Its value was never copied, so the register is left out.
    if (size > RECORD_FULL_CORE_REGISTER_SLOT) continue;
    regcache_raw_supply(
        cache, r, std::span<const uint8_t>(s.core_regbuf.data() + size_t(r) * RECORD_FULL_CORE_REGISTER_SLOT, size));
  }
}

void record_core_target::store_registers(regcache &cache, int regno) {
  record_full_module &s = record_full_state();
  // With logging enabled the write comes from the user and is refused. Replay writes under the
  // disable guard and lands in the register slots, never in the core file.
  if (s.operation_disable == 0) error("You can't do that without a process to debug.");
  veskarch *arch = get_regcache_arch(cache);
  const int count = int(s.core_regbuf.size() / RECORD_FULL_CORE_REGISTER_SLOT);
  const int first = regno < 0 ? 0 : regno, last = regno < 0 ? count : regno + 1;
  for (int r = first; r < last && r < count; ++r) {
    const size_t size = size_t(register_size(arch, r));
    if (size > RECORD_FULL_CORE_REGISTER_SLOT) continue;
    regcache_raw_collect(cache, r,
                         std::span<uint8_t>(s.core_regbuf.data() + size_t(r) * RECORD_FULL_CORE_REGISTER_SLOT, size));
  }
}

int64_t record_core_target::xfer_partial(target_object object, const char *annex, uint8_t *readbuf,
                                         const uint8_t *writebuf, ULONGEST offset, ULONGEST length) {
  // Looks for the section that holds OFFSET. Replay's writes go into a private copy of the
  // section, made on the first write, and later reads see that copy.
  record_full_module &s = record_full_state();
  if (object != TARGET_OBJECT_MEMORY) return beneath->xfer_partial(object, annex, readbuf, writebuf, offset, length);
  if (s.operation_disable == 0 && writebuf != nullptr) error("You can't do that without a process to debug.");
  for (const target_section &p : s.core_sections.sections) {
    if (offset < p.addr || offset >= p.endaddr) continue;
    // Cut at the end of the section: 0x40 bytes at 0x10f0 in a section ending at 0x1100 become
    // 0x10, and the return value tells the caller.
    if (length > p.endaddr - offset) length = p.endaddr - offset;
    const ULONGEST section_offset = offset - p.addr;
    const section_flags flags = p.the_orx_section->flags;
    // Such a section has no contents to read from the file, so a read yields zeros.
    if (flags.any(SEC_CONSTRUCTOR) || !flags.any(SEC_HAS_CONTENTS)) {
      if (readbuf != nullptr) std::memset(readbuf, 0, size_t(length));
      return int64_t(length);
    }
    // Copies are recognized by the address of their table element, so core_sections must not be
    // changed while copies exist.
    auto copy = std::find_if(s.core_buf_list.begin(), s.core_buf_list.end(),
                             [&](const record_full_core_buf_entry &entry) { return entry.p == &p; });
    if (writebuf != nullptr) {
      if (copy == s.core_buf_list.end()) {
        std::optional<byte_vector> contents = orx_malloc_and_get_section(*p.the_orx_section);
        // Contents shorter than the section would let the copy below run past the buffer, so
        // nothing is transferred.
        if (!contents || contents->size() < p.endaddr - p.addr) return 0;
        s.core_buf_list.push_back({&p, std::vector<uint8_t>(contents->begin(), contents->end())});
        copy = std::prev(s.core_buf_list.end());
      }
      std::memcpy(copy->buf.data() + section_offset, writebuf, size_t(length));
    } else {
      // Until its first write a section still equals the core file, and the layer beneath can
      // answer.
      if (copy == s.core_buf_list.end()) return beneath->xfer_partial(object, annex, readbuf, writebuf, offset, length);
      std::memcpy(readbuf, copy->buf.data() + section_offset, size_t(length));
    }
    return int64_t(length);
  }
  return TARGET_XFER_E_IO;
}

namespace {

void set_insn_number_max(command_args, int, cmd_list_element *) {
  // Runs after the setting was changed and trims the log to it. Lowering the limit to 3 with 5
  // instructions logged drops the two oldest.
  record_full_module &s = record_full_state();
  // Without a limit, 0 would compare as smaller than any count and empty the log.
  if (!limited()) return;
  bool moved = false;
  while (s.insn_num > s.settings.insn_max_num) {
    moved |= release_first();
    --s.insn_num;
  }
  // Discarding at the head replays instructions into the program, so cached registers and frames
  // are out of date.
  if (moved) {
    registers_changed();
    reinit_frame_cache();
  }
}

void cmd_record_full_restore(command_args args, int from_tty) {
  // The core file has to be loaded first: open() takes its presence as the sign to restore a log
  // instead of recording.
  core_file_command(args, from_tty);
  record_full_state().full.open(args, from_tty);
}

struct record_full_tables {
  command_table record_full, set_record_full, show_record_full;
};

record_full_tables &full_tables() {
  // Never destroyed, as the other command tables are: taking them apart would only slow the exit.
  static record_full_tables &t = *new record_full_tables;
  return t;
}

} // namespace

void _initialize_record_full() {
  // The settings commands below store addresses inside this object, which is never freed.
  record_full_module &s = record_full_state();
  record_full_tables &t = full_tables();
  add_target(s.full);
  // Plain "record" as a target name still leads to this layer.
  add_deprecated_target_alias(s.full, "record");
  add_target(s.core);

  add_prefix_cmd(
      "full", class_obscure, [](command_args, int from_tty) { execute_command("target record-full", from_tty); },
      "Start full execution recording.", t.record_full, "record full ", 0, record_cmdlist());
  cmd_list_element *c = add_cmd("restore", class_obscure, cmd_record_full_restore,
                                "Restore the execution log from a file.\nArgument is filename.  File must be created "
                                "with 'record save'.",
                                t.record_full);
  set_cmd_completer(c, filename_completer);
  c = add_alias_cmd("restore", "full restore", class_obscure, true, record_cmdlist());
  if (c != nullptr) deprecate_cmd(c, "record full restore");

  add_prefix_cmd(
      "full", class_support,
      [](command_args, int) {
        printf_unfiltered("\"set record full\" must be followed by an apporpriate subcommand.\n");
        help_list(full_tables().set_record_full, "set record full ", all_commands, *vesk_stdout());
      },
      "Set record options", t.set_record_full, "set record full ", 0, set_record_cmdlist());
  add_prefix_cmd(
      "full", class_support,
      [](command_args, int from_tty) { cmd_show_list(full_tables().show_record_full, from_tty, ""); },
      "Show record options", t.show_record_full, "show record full ", 0, show_record_cmdlist());

  add_setshow_boolean_cmd("stop-at-limit", no_class, &s.settings.stop_at_limit,
                          "Set whether record/replay stops when record/replay buffer becomes full.",
                          "Show whether record/replay stops when record/replay buffer becomes full.",
                          "Default is ON.\nWhen ON, if the record/replay buffer becomes full, ask user what to "
                          "do.\nWhen OFF, if the record/replay buffer becomes full,\ndelete the oldest recorded "
                          "instruction to make room for each new one.",
                          {}, {}, t.set_record_full, t.show_record_full);
  add_setshow_uinteger_cmd("insn-number-max", no_class, &s.settings.insn_max_num, "Set record/replay buffer limit.",
                           "Show record/replay buffer limit.",
                           "Set the maximum number of instructions to be stored in the\nrecord/replay buffer.  A "
                           "value of either \"unlimited\" or zero means no\nlimit.  Default is 200000.",
                           set_insn_number_max, {}, t.set_record_full, t.show_record_full);
  add_setshow_boolean_cmd("memory-query", no_class, &s.settings.memory_query,
                          "Set whether query if PREC cannot record memory change of next instruction.",
                          "Show whether query if PREC cannot record memory change of next instruction.",
                          "Default is OFF.\nWhen ON, query if PREC cannot record memory change of next instruction.",
                          {}, {}, t.set_record_full, t.show_record_full);
  // The settings used to be reachable without "full": "set record insn-number-max" still works as
  // an alias of "set record full insn-number-max", and is marked deprecated with the longer name
  // to use.
  for (const char *name : {"stop-at-limit", "insn-number-max", "memory-query"}) {
    const std::string full = std::string("full ") + name;
    if (cmd_list_element *alias = add_alias_cmd(name, full, class_obscure, true, set_record_cmdlist()))
      deprecate_cmd(alias, "set record " + full);
    // "show record" alone lists the settings once, under "full".
    if (cmd_list_element *alias = add_alias_cmd(name, full, no_set_class, true, show_record_cmdlist()))
      deprecate_cmd(alias, "show record " + full);
  }
}

} // namespace vesk
