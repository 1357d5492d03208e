// The breakpoints that the debugger plants for itself: event breakpoints of the symbol services, the masters that mark
// where longjmp, std::terminate and the unwinder hook live, the momentary breakpoints of one run-control operation,
// and the raw breakpoints of software single-stepping.

#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_events.h"
#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/registry.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vesk {
namespace {

// Looks up the runtime's hook symbols and probes in object files, caches the answers per object
// file, and plants disabled master breakpoints where they are found. Run control later copies the
// masters of the current program space into enabled momentary breakpoints through
// momentary_breakpoint_from_master, so the masters have to exist before the set_ functions that
// copy them run. Breakpoints that belong to one inferior call are linked in a ring through
// related_breakpoint and are deleted together. Software single-stepping stands apart: it keeps up
// to two raw breakpoints in slots of breakpoint_state() and never enters them in
// all_breakpoints().
constexpr std::array<const char *, 4> longjmp_names = {"longjmp", "_longjmp", "siglongjmp", "_siglongjmp"};

/// What was looked up in one object file, so that a re-set does not search again. A slot is empty while not looked
/// up, and holds `not_found` once the search failed.
struct cached_symbol {
  // Set with a null symbol, this records a failed search, which is then not repeated.
  bool searched = false;
  minimal_symbol *symbol = nullptr;
};
/// The probes of one provider and name in an object file, looked up once. Probes whose arguments cannot be read
/// are no use to run control, so none are kept then.
struct cached_probes {
  bool searched = false;
  std::vector<probe *> probes;
};
struct breakpoint_objfile_data {
  cached_symbol overlay_msym;
  std::array<cached_symbol, longjmp_names.size()> longjmp_msym;
  cached_probes longjmp_probes;
  cached_symbol terminate_msym, exception_msym;
  cached_probes exception_probes;
};

// Made while the program starts, before any object-file record exists.
registry_key<objfile, breakpoint_objfile_data> breakpoint_objfile_key;

breakpoint_objfile_data &objfile_data(objfile &record) { return record.registry_data.emplace(breakpoint_objfile_key); }

/// The cached symbol, looking it up once with FIND.
template <class Find> minimal_symbol *cached(cached_symbol &slot, Find &&find) {
  if (!slot.searched) {
    slot.symbol = find();
    // Set only after the search has returned, so a search that throws leaves the slot unsearched
    // and the next call tries again.
    slot.searched = true;
  }
  return slot.symbol;
}

// Gives -1 when no thread is selected or the selected one is not in the thread list;
// breakpoint_re_set_thread takes -1 to mean that the breakpoint belongs to no thread.
int current_thread_number() {
  return inferior_ptid() != null_ptid && in_thread_list(inferior_ptid()) ? pid_to_thread_id(inferior_ptid()) : -1;
}

// A breakpoint without locations is in no program space by this test, so remove_event_breakpoints
// leaves it alone. Only the first location counts.
bool first_location_in(const breakpoint &b, const program_space *pspace) {
  return !b.loc.empty() && b.loc.front()->pspace == pspace;
}

/// Deletes every breakpoint that KEEP does not keep; the chain changes under the walk.
template <class Doomed> void delete_breakpoints_if(Doomed &&doomed) {
  // The victims are gathered before the first deletion, because deleting while walking
  // all_breakpoints() would invalidate the loop's iterator.
  std::vector<breakpoint *> victims;
  for (const auto &b : all_breakpoints())
    if (doomed(*b)) victims.push_back(b.get());
  for (breakpoint *b : victims) delete_breakpoint(b);
}

void remove_event_breakpoints(bptype type) {
  delete_breakpoints_if(
      [&](const breakpoint &b) { return b.type == type && first_location_in(b, current_program_space()); });
}

/// An enabled copy of a master breakpoint (or of any breakpoint) of TYPE and KIND, numbered internally.
breakpoint *momentary_breakpoint_from_master(const breakpoint &orig, bptype type, breakpoint_ops kind) {
  // The original must have at least one location, and only its first is copied. The reference
  // taken here stays good after the owner moves into all_breakpoints(), since only the pointer
  // moves and not the object.
  std::unique_ptr<breakpoint> owned = kind();
  breakpoint &b = *owned;
  init_raw_breakpoint_without_location(b, orig.arch, type);
  all_breakpoints().push_back(std::move(owned));
  std::shared_ptr<bp_location> location = b.allocate_location();
  const bp_location &from = *orig.loc.front();
  location->arch = from.arch;
  location->requested_address = from.requested_address;
  location->address = from.address;
  location->section = from.section;
  location->pspace = from.pspace;
  location->probe = from.probe;
  location->line_number = from.line_number;
  location->symtab = from.symtab;
  location->counts_when = from.counts_when;
  b.loc.push_back(std::move(location));
  // Frame and thread come from the original, not from the current thread. Callers that want
  // another thread, such as set_longjmp_breakpoint, overwrite it after this returns.
  b.frame = orig.frame;
  b.thread = orig.thread;
  b.pspace = orig.pspace;
  // Set outright and not copied: the original is usually a disabled master, and its copy has to
  // stop the program.
  b.enable = bp_enabled;
  b.disposition = disp_donttouch;
  set_breakpoint_number(true, b);
  update_global_location_list_nothrow(false);
  return &b;
}

breakpoint *create_internal_event_breakpoint(veskarch *arch, CORE_ADDR address, bptype type) {
  breakpoint *b = create_internal_breakpoint(arch, address, type, internal_breakpoint_ops);
  update_global_location_list_nothrow(true);
  return b;
}

/// The masters of one object file that lie at named symbols.
void create_master_at(objfile &record, minimal_symbol *msym, bptype type, const char *name, bool convert) {
  veskarch *arch = get_objfile_arch(record);
  CORE_ADDR address = msym->address();
  // Turns the address of a function descriptor into that of the code, on architectures where a
  // symbol may name the descriptor. Only the exception master asks for it.
  if (convert) address = veskarch_convert_from_func_ptr_addr(arch, address, &current_target());
  breakpoint *b = create_internal_breakpoint(arch, address, type, internal_breakpoint_ops);
  b->addr_string = name;
  // A master only marks a place and is itself never meant to stop; the enabled copies made from it
  // do.
  b->enable = bp_disabled;
}

const std::vector<probe *> &cached(cached_probes &slot, objfile &record, std::string_view provider,
                                   std::string_view name) {
  if (!slot.searched) {
    slot.probes = find_probes_in_objfile(record, provider, name);
    // Only the first probe is tested, and it answers for all of them. Clearing the list makes the
    // probes look absent, so callers fall back to looking for the function by name.
    if (!slot.probes.empty() && !can_evaluate_probe_arguments(*slot.probes.front())) slot.probes.clear();
    slot.searched = true;
  }
  return slot.probes;
}

/// One disabled master of TYPE at each probe, found again by the location text.
void create_masters_at_probes(objfile &record, const std::vector<probe *> &probes, bptype type, const char *text) {
  // Three probes give three masters that share one location text.
  for (probe *p : probes) {
    breakpoint *b = create_internal_breakpoint(get_objfile_arch(record), p->address, type, internal_breakpoint_ops);
    b->addr_string = text;
    b->enable = bp_disabled;
  }
}

bool text_symbol(const minimal_symbol *msym) {
  return msym != nullptr && (msym->type == mst_text || msym->type == mst_file_text);
}

} // namespace

// Takes the location's program space from the current one, so a caller that walks several spaces
// has to switch to each first. The global location list is not updated here; each caller does that
// once its breakpoints are complete.
breakpoint *create_internal_breakpoint(veskarch *arch, CORE_ADDR address, bptype type, breakpoint_ops kind) {
  symtab_and_line sal;
  sal.pc = address;
  sal.section = find_pc_overlay(address);
  sal.pspace = current_program_space();
  breakpoint *b = set_raw_breakpoint(arch, sal, type, kind);
  b->disposition = disp_donttouch;
  set_breakpoint_number(true, *b);
  return b;
}

breakpoint *create_solib_event_breakpoint(veskarch *arch, CORE_ADDR address) {
  return create_internal_event_breakpoint(arch, address, bp_shlib_event);
}

breakpoint *create_jit_event_breakpoint(veskarch *arch, CORE_ADDR address) {
  return create_internal_event_breakpoint(arch, address, bp_jit_event);
}

breakpoint *create_thread_event_breakpoint(veskarch *arch, CORE_ADDR address) {
  breakpoint *b = create_internal_breakpoint(arch, address, bp_thread_event, internal_breakpoint_ops);
  b->enable = bp_enabled;
  // A location text, so that the breakpoint survives a re-set.
  b->addr_string = format("*%s", paddress(b->loc.front()->arch, b->loc.front()->address));
  update_global_location_list_nothrow(true);
  return b;
}

void remove_solib_event_breakpoints() { remove_event_breakpoints(bp_shlib_event); }
void remove_jit_event_breakpoints() { remove_event_breakpoints(bp_jit_event); }
void remove_thread_event_breakpoints() { remove_event_breakpoints(bp_thread_event); }

void enable_overlay_breakpoints() {
  for (const auto &b : all_breakpoints())
    if (b->type == bp_overlay_event) b->enable = bp_enabled;
  update_global_location_list(true);
  // Recorded after the list update, which is not the nothrow variant here: if it throws, the flag
  // keeps its old value.
  breakpoint_state().overlay_events_enabled = true;
}

void disable_overlay_breakpoints() {
  for (const auto &b : all_breakpoints())
    if (b->type == bp_overlay_event) b->enable = bp_disabled;
  update_global_location_list(false);
  breakpoint_state().overlay_events_enabled = false;
}

// Covers the object files of the current program space only. The breakpoint starts enabled only
// under automatic overlay debugging, and when no object file has the symbol,
// overlay_events_enabled keeps its former value.
void create_overlay_event_breakpoint() {
  for (const auto &record : current_program_space()->objfiles) {
    minimal_symbol *msym = cached(objfile_data(*record).overlay_msym,
                                  [&] { return lookup_minimal_symbol_text("_ovly_debug_event", record.get()); });
    if (msym == nullptr) continue;
    breakpoint *b = create_internal_breakpoint(get_objfile_arch(*record), msym->address(), bp_overlay_event,
                                               internal_breakpoint_ops);
    b->addr_string = "_ovly_debug_event";
    const bool automatic = overlays().overlay_debugging == ovly_auto;
    b->enable = automatic ? bp_enabled : bp_disabled;
    breakpoint_state().overlay_events_enabled = automatic;
  }
  update_global_location_list(true);
}

void create_longjmp_master_breakpoint() {
  scoped_restore_current_program_space restore;
  for (const auto &space : program_spaces()) {
    // Needed because create_internal_breakpoint places its location in the current program space;
    // the restore object above puts the former one back on every way out.
    set_current_program_space(space.get());
    for (const auto &record : space->objfiles) {
      breakpoint_objfile_data &data = objfile_data(*record);
      // Probes win over names: an object file that has usable ones gets no masters at the function
      // symbols, and the architecture test below does not apply to it.
      if (const auto &probes = cached(data.longjmp_probes, *record, "libc", "longjmp"); !probes.empty()) {
        create_masters_at_probes(*record, probes, bp_longjmp_master, "-probe-stap libc:longjmp");
        continue;
      }
      // Without a way to find where longjmp goes, a breakpoint on it would not help stepping.
      veskarch *arch = get_objfile_arch(*record);
      if (arch == nullptr || !veskarch_get_longjmp_target_p(arch)) continue;
      for (size_t i = 0; i < longjmp_names.size(); ++i) {
        minimal_symbol *msym =
            cached(data.longjmp_msym[i], [&] { return lookup_minimal_symbol_text(longjmp_names[i], record.get()); });
        if (msym != nullptr) create_master_at(*record, msym, bp_longjmp_master, longjmp_names[i], false);
      }
    }
  }
  update_global_location_list(true);
}

void create_std_terminate_master_breakpoint() {
  scoped_restore_current_program_space restore;
  const char *name = "std::terminate()";
  for (const auto &space : program_spaces()) {
    set_current_program_space(space.get());
    for (const auto &record : space->objfiles) {
      minimal_symbol *msym = cached(objfile_data(*record).terminate_msym, [&]() -> minimal_symbol * {
        minimal_symbol *found = lookup_minimal_symbol(name, nullptr, record.get()).minsym;
        // A data symbol of this name is cached as null, the same as no symbol, so it is not looked
        // up again either.
        return text_symbol(found) ? found : nullptr;
      });
      if (msym != nullptr) create_master_at(*record, msym, bp_std_terminate_master, name, false);
    }
  }
  update_global_location_list(true);
}

// Unlike the longjmp and terminate masters, these are made for the current program space only, so
// no space is switched or restored.
void create_exception_master_breakpoint() {
  const char *name = "_Unwind_DebugHook";
  for (const auto &record : current_program_space()->objfiles) {
    if (const auto &probes = cached(objfile_data(*record).exception_probes, *record, "libpelk", "unwind");
        !probes.empty()) {
      create_masters_at_probes(*record, probes, bp_exception_master, "-probe-stap libpelk:unwind");
      continue;
    }
    minimal_symbol *msym = cached(objfile_data(*record).exception_msym,
                                  [&] { return lookup_minimal_symbol(name, nullptr, record.get()).minsym; });
    if (msym != nullptr) create_master_at(*record, msym, bp_exception_master, name, true);
  }
  update_global_location_list(true);
}

// Shared library, JIT and thread event breakpoints take the default branch and stay as they are.
// In the other cases the object may be destroyed by the call, so nothing after it may touch a
// member.
void internal_breakpoint::re_set() {
  switch (type) {
  // The re-set makes these again afterwards.
  case bp_overlay_event:
  case bp_longjmp_master:
  case bp_std_terminate_master:
  case bp_exception_master: delete_breakpoint(this); break;
  default: break;
  }
}

// Ties the breakpoint to the frame given and to the thread selected now, or to none if that thread
// is unknown. An artificial frame id is refused as an internal error. The caller's sal is copied,
// so filling in its program space does not show outside.
breakpoint *set_momentary_breakpoint(veskarch *arch, const symtab_and_line &sal, frame_id frame, bptype type) {
  if (frame_id_artificial_p(frame)) internal_error(__FILE__, __LINE__, "%s", "!frame_id_artificial_p (frame_id)");
  symtab_and_line where = sal;
  if (where.pspace == nullptr) where.pspace = current_program_space();
  breakpoint *b = set_raw_breakpoint(arch, where, type, momentary_breakpoint_ops);
  b->enable = bp_enabled;
  b->disposition = disp_donttouch;
  b->frame = frame;
  b->thread = current_thread_number();
  update_global_location_list_nothrow(true);
  return b;
}

breakpoint *set_momentary_breakpoint_at_pc(veskarch *arch, CORE_ADDR pc, bptype type) {
  symtab_and_line sal = find_pc_line(pc, false);
  // The lookup describes the whole line, whose code may begin before pc. Putting pc back keeps the
  // breakpoint at the exact address asked for, and explicit_pc marks it as an address and not a
  // line.
  sal.pc = pc;
  sal.section = find_pc_overlay(pc);
  sal.explicit_pc = true;
  return set_momentary_breakpoint(arch, sal, null_frame_id, type);
}

breakpoint *clone_momentary_breakpoint(breakpoint *orig) {
  if (orig == nullptr) return nullptr;
  // The kind has to follow the original, because only a longjmp_breakpoint clears its thread's
  // initiating_frame when it is destroyed. A null original gives a null clone.
  const breakpoint_ops kind =
      dynamic_cast<longjmp_breakpoint *>(orig) != nullptr ? longjmp_breakpoint_ops : momentary_breakpoint_ops;
  return momentary_breakpoint_from_master(*orig, orig->type, kind);
}

void set_longjmp_breakpoint(thread_info &thread, frame_id frame) {
  std::vector<breakpoint *> masters;
  for (const auto &b : all_breakpoints())
    if ((b->type == bp_longjmp_master || b->type == bp_exception_master) && b->pspace == current_program_space())
      masters.push_back(b.get());
  // Masters were collected first because each copy appends to all_breakpoints(), which must not
  // grow under a walk.
  for (breakpoint *master : masters) {
    const bptype type = master->type == bp_longjmp_master ? bp_longjmp : bp_exception;
    breakpoint *clone = momentary_breakpoint_from_master(*master, type, longjmp_breakpoint_ops);
    clone->thread = thread.num;
  }
  // Recorded even when there were no masters to copy. It belongs to the thread, and the destructor
  // of the thread's longjmp breakpoints resets it.
  thread.initiating_frame = frame;
}

void delete_longjmp_breakpoint(int thread) {
  delete_breakpoints_if(
      [&](const breakpoint &b) { return (b.type == bp_longjmp || b.type == bp_exception) && b.thread == thread; });
}

// Only marks the breakpoints, so the list can be walked directly. The thread's initiating_frame
// stays set until one of them is really destroyed.
void delete_longjmp_breakpoint_at_next_stop(int thread) {
  for (const auto &b : all_breakpoints())
    if ((b->type == bp_longjmp || b->type == bp_exception) && b->thread == thread)
      b->disposition = disp_del_at_next_stop;
}

longjmp_breakpoint::~longjmp_breakpoint() {
  // The thread may have exited before its breakpoint goes, in which case there is no frame to
  // clear.
  if (thread_info *owner = find_thread_id(thread)) owner->initiating_frame = null_frame_id;
}

breakpoint *set_longjmp_breakpoint_for_call_dummy() {
  breakpoint *ring = nullptr;
  std::vector<breakpoint *> masters;
  for (const auto &b : all_breakpoints())
    if (b->type == bp_longjmp_master && b->pspace == current_program_space()) masters.push_back(b.get());
  for (breakpoint *master : masters) {
    // Copied with the plain momentary kind, so that deleting these leaves the initiating_frame of
    // a step in progress untouched.
    breakpoint *clone = momentary_breakpoint_from_master(*master, bp_longjmp_call_dummy, momentary_breakpoint_ops);
    clone->thread = current_thread_number();
    if (clone->related_breakpoint != clone)
      internal_error(__FILE__, __LINE__, "%s", "new_b->related_breakpoint == new_b");
    if (ring == nullptr) {
      ring = clone;
    } else {
      // Links the clone in right after the first one. With clones A, B and C made in that order,
      // the ring runs A, C, B and back to A. With no masters the function returns null.
      clone->related_breakpoint = ring->related_breakpoint;
      ring->related_breakpoint = clone;
    }
  }
  return ring;
}

void check_longjmp_breakpoint_for_call_dummy(int thread) {
  // Collected first: deleting a ring changes the chain under the walk.
  std::vector<breakpoint *> clones;
  for (const auto &b : all_breakpoints())
    if (b->type == bp_longjmp_call_dummy && b->thread == thread) clones.push_back(b.get());
  for (breakpoint *clone : clones) {
    // An earlier round may have deleted this clone with its ring. If X, Y and the dummy's
    // breakpoint share one ring, the round for X deletes all three, and Y must then be skipped
    // without being read.
    if (!breakpoint_in_chain(clone)) continue;
    breakpoint *dummy = nullptr;
    for (breakpoint *b = clone->related_breakpoint; b != clone; b = b->related_breakpoint)
      if (b->type == bp_call_dummy) dummy = b;
    // A ring without a call dummy breakpoint is left alone, and so is one whose dummy frame is
    // still on the stack, since that call has not been abandoned.
    if (dummy == nullptr || frame_find_by_id(dummy->frame) != nullptr) continue;
    // The longjmp went past the dummy frame: the call is over.
    dummy_frame_discard(dummy->frame);
    // The ring is copied out before anything is deleted, because following related_breakpoint from
    // a deleted member would read freed memory.
    std::vector<breakpoint *> ring;
    for (breakpoint *b = clone->related_breakpoint; b != clone; b = b->related_breakpoint) ring.push_back(b);
    for (breakpoint *b : ring) delete_breakpoint(b);
    delete_breakpoint(clone);
  }
}

void set_std_terminate_breakpoint() {
  std::vector<breakpoint *> masters;
  for (const auto &b : all_breakpoints())
    if (b->type == bp_std_terminate_master && b->pspace == current_program_space()) masters.push_back(b.get());
  for (breakpoint *master : masters)
    momentary_breakpoint_from_master(*master, bp_std_terminate, momentary_breakpoint_ops);
}

// Deletes them for every thread and program space, while setting them looks only at masters of the
// current space.
void delete_std_terminate_breakpoint() {
  delete_breakpoints_if([](const breakpoint &b) { return b.type == bp_std_terminate; });
}

void breakpoint_re_set_thread(breakpoint &b) {
  if (b.thread == -1) return;
  if (in_thread_list(inferior_ptid())) b.thread = pid_to_thread_id(inferior_ptid());
  // Runs even when the current thread is not in the list, in which case the breakpoint keeps its
  // old thread number but its locations still move to the current program space.
  for (const auto &location : b.loc) location->pspace = current_program_space();
}

bp_target_info &insert_single_step_breakpoint(veskarch *arch, address_space *aspace, CORE_ADDR pc) {
  breakpoint_globals &state = breakpoint_state();
  // Slot 0 is filled before slot 1, which lets remove_single_step_breakpoints test slot 0 alone to
  // know whether there is anything to remove. A third breakpoint is an internal error.
  size_t slot = 0;
  if (state.single_step_breakpoints[0]) {
    if (state.single_step_breakpoints[1])
      internal_error(__FILE__, __LINE__, "%s", "single_step_breakpoints[1] == NULL");
    slot = 1;
  }
  state.single_step_veskarch[slot] = arch;
  if (unconditional_breakpoint_planted_here_p(aspace, pc)) {
    // The instruction planted here stops the step already. A second one over it would keep that instruction for
    // the program's bytes, or be one too many for a stub, and taking it out would take out the other breakpoint.
    auto shared = std::make_unique<bp_target_info>();
    shared->placed_address_space = aspace;
    shared->placed_address = pc;
    // The record holds just the address, enough for single_step_breakpoint_inserted_here_p to
    // match it. The flag tells removal that nothing was written for this slot.
    state.single_step_shared[slot] = true;
    state.single_step_breakpoints[slot] = std::move(shared);
    return *state.single_step_breakpoints[slot];
  }
  state.single_step_breakpoints[slot] = deprecated_insert_raw_breakpoint(arch, aspace, pc);
  if (!state.single_step_breakpoints[slot]) {
    // Undoes the architecture stored above, so a failed insertion leaves the slot as empty as
    // before.
    state.single_step_veskarch[slot] = nullptr;
    error("Could not insert single-step breakpoint at %s", paddress(arch, pc));
  }
  return *state.single_step_breakpoints[slot];
}

bool single_step_breakpoints_inserted() {
  const breakpoint_globals &state = breakpoint_state();
  return state.single_step_breakpoints[0] || state.single_step_breakpoints[1];
}

void remove_single_step_breakpoints() {
  breakpoint_globals &state = breakpoint_state();
  if (!state.single_step_breakpoints[0]) internal_error(__FILE__, __LINE__, "%s", "single_step_breakpoints[0] != NULL");
  // Both slots are free before either is lifted: a lift that fails (the target gone, an interrupt) leaves no record
  // of a breakpoint that the next step would take for its own.
  std::array<std::unique_ptr<bp_target_info>, 2> placed;
  std::array<veskarch *, 2> arches{};
  std::array<bool, 2> shared{};
  for (size_t i = 0; i < 2; ++i) {
    placed[i] = std::move(state.single_step_breakpoints[i]);
    arches[i] = std::exchange(state.single_step_veskarch[i], nullptr);
    shared[i] = std::exchange(state.single_step_shared[i], false);
  }
  std::optional<vesk_exception> failure;
  // Both slots are tried even if the first throws, so one failure does not leave the other
  // breakpoint in the program. When both throw, the exception from slot 0 is the one passed on and
  // the second is dropped.
  for (size_t i = 0; i < 2; ++i)
    if (placed[i] && !shared[i])
      if (auto caught = catch_exception(
              RETURN_MASK_ALL, [&] { (void)deprecated_remove_raw_breakpoint(arches[i], std::move(placed[i])); });
          caught && !failure)
        failure = std::move(*caught);
  if (failure) throw_exception(std::move(*failure));
}

// Forgets the records without asking the target to take anything out, and does nothing when both
// slots are empty, unlike remove_single_step_breakpoints.
void cancel_single_step_breakpoints() {
  breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < 2; ++i) {
    state.single_step_breakpoints[i].reset();
    state.single_step_veskarch[i] = nullptr;
    state.single_step_shared[i] = false;
  }
}

// Shared slots match too, so a step that relies on another breakpoint's instruction is still
// recognised as a step.
bool single_step_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const auto &info : breakpoint_state().single_step_breakpoints)
    if (info && breakpoint_address_match(info->placed_address_space, info->placed_address, aspace, pc)) return true;
  return false;
}

} // namespace vesk
