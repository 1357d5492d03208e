// Every location of every breakpoint in one list sorted by address, and planting and lifting them in the program.
// A rebuild after each change decides which of the locations at one place carries the planted instruction, hands it
// on when that one goes, and lifts what is no longer wanted; reads of memory see the program's own bytes under the
// instructions that are planted.

#include "vesk/breakpoints/breakpoint.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/scope_exit.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <cstring>

namespace vesk {
namespace {

// Without a target architecture the answer is false, so callers then compare address spaces
// strictly.
bool has_global_breakpoints() {
  veskarch *arch = target_veskarch();
  return arch && veskarch_has_global_breakpoints(arch);
}

// A location without a section counts as ordinary code, even while overlay debugging is on.
bool overlay_handled(const bp_location &location) {
  return overlays().overlay_debugging != ovly_off && location.section && section_is_overlay(location.section);
}

bool in_unmapped_overlay(const bp_location &location) {
  return overlay_handled(location) && !section_is_mapped(location.section);
}

// Watchpoint and catchpoint locations fall outside this test; callers use it before they compare a
// location with a program counter.
bool is_code_location(const bp_location &location) {
  return location.loc_type == bp_loc_software_breakpoint || location.loc_type == bp_loc_hardware_breakpoint;
}

/// Address, program space, permanent ones first, owner's number (internal ones first), then the record.
bool location_less(const std::shared_ptr<bp_location> &a, const std::shared_ptr<bp_location> &b) {
  // The address must come first: the rebuild walks the old and new lists in step by address, and
  // breakpoint_xfer_memory bisects on it. Putting permanent ones ahead makes them the first at
  // their place, so the duplicate pass never plants another on top of them. The final pointer
  // comparison makes the order total.
  if (a->address != b->address) return a->address < b->address;
  if (a->pspace->num != b->pspace->num) return a->pspace->num < b->pspace->num;
  const bool a_perm = a->owner->enable == bp_permanent, b_perm = b->owner->enable == bp_permanent;
  if (a_perm != b_perm) return a_perm;
  if (a->owner->number != b->owner->number) return a->owner->number < b->owner->number;
  return std::less<const bp_location *>()(a.get(), b.get());
}

// A location planted without saving bytes has a shadow length of 0 and hides nothing from memory
// reads.
bool has_shadow(const bp_location &location) {
  return location.loc_type == bp_loc_software_breakpoint && location.inserted && location.target_info.shadow_len > 0;
}

// Measures how far any shadow reaches to either side of its location's address, so that
// breakpoint_xfer_memory can bound its search. A location at 0x1001 placed at 0x1000 with a 2-byte
// shadow gives 1 before and 1 after. The extents go stale when the list changes or something is
// planted, so both paths call this again.
void update_shadow_extents() {
  breakpoint_globals &state = breakpoint_state();
  state.placed_address_before_address_max = 0;
  state.shadow_len_after_address_max = 0;
  for (const auto &location : state.locations) {
    if (!has_shadow(*location)) continue;
    const CORE_ADDR start = location->target_info.placed_address;
    const CORE_ADDR end = start + CORE_ADDR(location->target_info.shadow_len);
    // The architecture may move the placed address, but the location must stay inside its shadow;
    // otherwise the unsigned subtractions below would wrap to huge extents.
    if (location->address < start) internal_error(__FILE__, __LINE__, "%s", "bl->address >= start");
    if (location->address >= end) internal_error(__FILE__, __LINE__, "%s", "bl->address < end");
    state.placed_address_before_address_max =
        std::max(state.placed_address_before_address_max, location->address - start);
    state.shadow_len_after_address_max = std::max(state.shadow_len_after_address_max, end - location->address);
  }
}

/// Whether the location belongs to a breakpoint of a thread that does not exist, and so is not planted.
bool bound_to_missing_thread(const bp_location &location) {
  // A thread of -1 means the breakpoint is for every thread. A location that is already planted
  // does not count as missing, since its instruction is still in the program.
  return location.owner->thread != -1 && !location.inserted && !valid_thread_id(location.owner->thread);
}

/// Whether the location would be planted if it were not a duplicate.
bool unduplicated_should_be_inserted(bp_location &location) {
  // should_be_inserted refuses duplicates, so the flag is cleared for the question and put back
  // before returning; the caller sees no change in the location.
  const bool duplicate = std::exchange(location.duplicate, false);
  const bool result = should_be_inserted(location);
  location.duplicate = duplicate;
  return result;
}

/// The two locations exchange what is planted, so that the place stays protected while one of them goes.
void swap_insertion(bp_location &left, bp_location &right) {
  // The owner is tested first because a location may have lost it; tracepoints are never marked as
  // duplicates by the rebuild.
  if (left.owner && is_tracepoint(*left.owner) && left.duplicate)
    internal_error(__FILE__, __LINE__, "%s", "!left->duplicate");
  if (right.owner && is_tracepoint(*right.owner) && right.duplicate)
    internal_error(__FILE__, __LINE__, "%s", "!right->duplicate");
  // The inserted flag and the target information must move together: the saved program bytes live
  // in target_info, and whichever location is marked inserted is the one later asked to restore
  // them.
  std::swap(left.inserted, right.inserted);
  std::swap(left.duplicate, right.duplicate);
  std::swap(left.needs_update, right.needs_update);
  std::swap(left.target_info, right.target_info);
}

/// Whether the current thread runs in the program space already: staying with it keeps its frames, so no
/// registers are fetched again.
bool current_thread_runs_in(const program_space *pspace) {
  return pspace == current_program_space() && inferior_ptid() != null_ptid && current_inferior() &&
         current_inferior()->pspace == pspace;
}

/// Makes the program space current, with a live thread of its inferior when it has one.
void switch_to_program_space_and_thread(program_space *pspace) {
  // A null program space, or one whose inferior has no live thread, ends with the null thread
  // selected. The planting loops test for that and skip the location unless breakpoints are
  // global.
  if (current_thread_runs_in(pspace)) return;
  inferior *inf = pspace ? find_inferior_for_program_space(*pspace) : nullptr;
  if (inf && inf->pid != 0)
    if (thread_info *thread = any_live_thread_of_process(inf->pid)) {
      switch_to_thread(thread->ptid);
      return;
    }
  switch_to_thread(null_ptid);
  set_current_program_space(pspace);
}

/// Runs BODY, turning an error into a failure whose message is kept.
template <class Body> int catching(std::optional<std::string> &message, Body &&body) {
  // A nonzero result with no message means the body itself reported failure; with a message it
  // means an error was thrown. Callers use the difference to choose their wording.
  int result = 0;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { result = body(); })) {
    message = caught->message;
    return 1;
  }
  return result;
}

// Collects the text of several failures, so that one pass over the locations can finish before a
// single error is raised. The flags keep headings and hints from being repeated.
struct insertion_errors {
  string_file stream;
  bool disabled_breaks = false;
  bool hw_breakpoint_error = false;
  bool hw_bp_error_explained_already = false;
};

// Plants one location, or sends it again when needs_update is set; the caller must have made its
// program space current. Nonzero reports a failed code location. Watchpoints and catchpoints
// return 0 even on failure and show it by leaving inserted false, which
// insert_breakpoint_locations checks afterwards for watchpoints.
int insert_bp_location(bp_location &bl, insertion_errors &errors) {
  if (!should_be_inserted(bl) || (bl.inserted && !bl.needs_update)) return 0;
  breakpoint &owner = *bl.owner;

  // The shadow is left alone: a location still planted keeps the program's bytes there.
  bl.target_info.placed_address = bl.address;
  bl.target_info.placed_address_space = bl.pspace->aspace;
  bl.target_info.length = bl.length;

  if (is_breakpoint(owner)) {
    // This has to be read before the two lists are rebuilt, because it asks what the target was
    // last given.
    const bool sent_before = !bl.target_info.conditions.empty() || !bl.target_info.tcommands.empty();
    build_target_condition_list(bl);
    build_target_command_list(bl);
    bl.needs_update = false;
    // A planted place is planted again only to hand the target new conditions or commands: a stub may take a
    // second insertion for a second breakpoint, which the one removal then leaves planted.
    const bool sends_now = !bl.target_info.conditions.empty() || !bl.target_info.tcommands.empty();
    // A planted location that had conditions and now has none still goes on, since sent_before is
    // true: the target must receive the empty lists to drop the old conditions. Only when both
    // were empty is there nothing to tell it.
    if (bl.inserted && !sent_before && !sends_now) return 0;
  }

  if (is_code_location(bl)) {
    // A breakpoint explicitly asked for as a hardware one keeps that kind, whatever the memory
    // region says.
    if (owner.type != bp_hardware_breakpoint) {
      const mem_region region = lookup_mem_region(bl.target_info.placed_address);
      breakpoint_globals &state = breakpoint_state();
      if (state.automatic_hardware_breakpoints) {
        // Any mode other than MEM_RW selects hardware. The choice is made anew at each planting,
        // so a location can also go back to software when its region has become writable.
        const bp_loc_type wanted =
            region.attrib.mode != MEM_RW ? bp_loc_hardware_breakpoint : bp_loc_software_breakpoint;
        if (wanted != bl.loc_type) {
          bl.loc_type = wanted;
          if (!state.said_using_hardware_breakpoints) {
            printf_filtered("Note: automatically using hardware breakpoints for read-only addresses.\n");
            state.said_using_hardware_breakpoints = true;
          }
        }
      } else if (bl.loc_type == bp_loc_software_breakpoint && region.attrib.mode != MEM_RW) {
        // This only warns; the insertion is still attempted and its own result decides.
        warning("cannot set software breakpoint at readonly address %s", paddress(bl.arch, bl.address));
      }
    }

    std::optional<std::string> message;
    int val = 0;
    if (!overlay_handled(bl)) {
      val = catching(message, [&] { return owner.insert_location(bl); });
    } else {
      // With overlay events enabled, the copy at the load address is not planted and only the
      // mapped address matters.
      if (!breakpoint_state().overlay_events_enabled) {
        if (bl.loc_type == bp_loc_hardware_breakpoint) {
          warning("hardware breakpoint %d not supported in overlay!", owner.number);
        } else {
          // Also at the load address, where the overlay manager copies the code from.
          bl.overlay_target_info = bl.target_info;
          bl.overlay_target_info.placed_address = overlay_unmapped_address(bl.address, bl.section);
          val = catching(message, [&] { return target_insert_breakpoint(*bl.arch, bl.overlay_target_info); });
          if (val) fprintf_unfiltered(errors.stream, "Overlay breakpoint %d failed: in ROM?\n", owner.number);
        }
      }
      // For an unmapped section the run address may hold another overlay's code, so nothing is
      // written there and the location is not marked inserted.
      if (!section_is_mapped(bl.section)) return 0;
      // The result at the mapped address replaces the one from the load address, so it alone
      // decides whether the location counts as planted.
      val = catching(message, [&] { return owner.insert_location(bl); });
    }

    if (val) {
      if (solib_name_from_address(bl.pspace, bl.address)) {
        // The library may not be mapped yet: try again when it is.
        val = 0;
        // should_be_inserted refuses the location from here on until this flag is cleared, so
        // later passes do not repeat the failure.
        bl.shlib_disabled = true;
        observers().breakpoint_modified.notify(&owner);
        // The heading is printed for the first library breakpoint that fails; the others add only
        // their number beneath it.
        if (!errors.disabled_breaks) {
          fprintf_unfiltered(errors.stream, "Cannot insert breakpoint %d.\n", owner.number);
          fprintf_unfiltered(errors.stream, "Temporarily disabling shared library breakpoints:\n");
        }
        errors.disabled_breaks = true;
        fprintf_unfiltered(errors.stream, "breakpoint #%d\n", owner.number);
      } else if (bl.loc_type == bp_loc_hardware_breakpoint) {
        errors.hw_breakpoint_error = true;
        // When the target gave its own reason, the general hint about too many hardware
        // breakpoints is left out. The last hardware failure decides.
        errors.hw_bp_error_explained_already = message.has_value();
        fprintf_unfiltered(errors.stream, "Cannot insert hardware breakpoint %d%s", owner.number,
                           message ? ": " : ".\n");
        if (message) fprintf_unfiltered(errors.stream, "%s.\n", *message);
      } else {
        fprintf_unfiltered(errors.stream, "Cannot insert breakpoint %d.\n%s\n", owner.number,
                           memory_error_message(TARGET_XFER_E_IO, bl.arch, bl.address));
      }
    } else {
      // The flag is set only on success, because it tells breakpoint_xfer_memory and the removal
      // code that the saved bytes are valid.
      bl.inserted = true;
    }
    return val;
  }

  if (bl.loc_type == bp_loc_hardware_watchpoint && owner.disposition != disp_del_at_next_stop) {
    int val = owner.insert_location(bl);
    // Only the answer 1 leads to the fallback; other failures of a read watchpoint are kept as
    // they are.
    if (val == 1 && bl.watchpoint_type == hw_read) {
      // A target without read watchpoints may still have access watchpoints, which report reads too.
      bool shared = false;
      for (const auto &other : breakpoint_state().locations)
        if (other.get() != &bl && other->watchpoint_type == hw_access && other->inserted &&
            watchpoint_locations_match(bl, *other)) {
          // The hardware resource is already in use for the other watchpoint, so this one rides on
          // it: inserted makes it count as planted, and duplicate keeps later passes from planting
          // it again.
          bl.duplicate = true;
          bl.inserted = true;
          bl.target_info = other->target_info;
          bl.watchpoint_type = hw_access;
          val = 0;
          shared = true;
          break;
        }
      if (!shared) {
        // The type is changed before the second attempt because insertion works from the location.
        // If that fails too, the read type is restored, so a later attempt starts from what the
        // user asked for.
        bl.watchpoint_type = hw_access;
        val = owner.insert_location(bl);
        if (val) bl.watchpoint_type = hw_read;
      }
    }
    bl.inserted = val == 0;
    return 0;
  }

  if (owner.type == bp_catchpoint) {
    const int val = owner.insert_location(bl);
    if (val) {
      // Disabling the catchpoint keeps the next resume from failing on it again; the observers are
      // told so that displays follow.
      owner.enable = bp_disabled;
      observers().breakpoint_modified.notify(&owner);
      if (val == 1)
        warning("Error inserting catchpoint %d: Your system does not support this type\nof catchpoint.", owner.number);
      else
        warning("Error inserting catchpoint %d.", owner.number);
    }
    bl.inserted = val == 0;
    return 0;
  }
  // Other kinds of location have nothing that is planted here.
  return 0;
}

// Does not return: the collected text becomes the message of one error. The terminal is taken back
// first so that the message reaches the user.
void raise_insertion_errors(insertion_errors &errors) {
  if (errors.hw_breakpoint_error && !errors.hw_bp_error_explained_already)
    fprintf_unfiltered(errors.stream, "Could not insert hardware breakpoints:\n"
                                      "You may have requested too many hardware breakpoints/watchpoints.\n");
  hooks().terminal_ours();
  error("%s", errors.stream.string());
}

/// Plants again the inserted locations whose target-side conditions changed.
void update_inserted_breakpoint_locations() {
  insertion_errors errors;
  errors.stream.puts("Warning:\n");
  bool error_flag = false;
  scoped_restore_current_thread restore;
  breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < state.locations.size(); ++i) {
    // The copy of the shared pointer keeps the record alive if planting rebuilds the list during
    // this step.
    const std::shared_ptr<bp_location> bl = state.locations[i];
    if (!is_breakpoint(*bl->owner) || !bl->inserted || !bl->needs_update) continue;
    switch_to_program_space_and_thread(bl->pspace);
    // Without a thread there is no process whose memory could be written, unless the
    // architecture's breakpoints hold for all processes.
    if (!has_global_breakpoints() && inferior_ptid() == null_ptid) continue;
    if (insert_bp_location(*bl, errors)) error_flag = true;
  }
  if (error_flag) raise_insertion_errors(errors);
}

// Lifts one location, assuming its program space is already current. STATE is what inserted
// becomes on success: mark_inserted lets detach_breakpoints clean a forked child while the
// parent's record still says planted.
int remove_breakpoint_1(bp_location &bl, insertion_state_t state) {
  if (!bl.owner) internal_error(__FILE__, __LINE__, "%s", "bl->owner != NULL");
  breakpoint &owner = *bl.owner;
  if (owner.type == bp_none) internal_error(__FILE__, __LINE__, "%s", "bl->owner->type != bp_none");
  // The program's own breakpoint instruction is not ours to take away.
  if (owner.enable == bp_permanent) return 0;

  if (is_code_location(bl)) {
    int val = 0;
    if (!overlay_handled(bl)) {
      val = owner.remove_location(bl);
    } else {
      // Mirrors the insertion: the copy at the load address exists only when overlay events are
      // off. Its removal result is ignored, since the code there may be in read-only memory where
      // nothing was planted.
      if (!breakpoint_state().overlay_events_enabled) {
        if (bl.loc_type == bp_loc_hardware_breakpoint)
          (void)target_remove_hw_breakpoint(*bl.arch, bl.overlay_target_info);
        else
          (void)target_remove_breakpoint(*bl.arch, bl.overlay_target_info);
      }
      // Never write saved bytes into a section that is not mapped.
      if (bl.inserted && (bl.loc_type == bp_loc_hardware_breakpoint || section_is_mapped(bl.section)))
        val = owner.remove_location(bl);
    }
    // A library that is gone took the breakpoint with it.
    if (val && solib_name_from_address(bl.pspace, bl.address)) val = 0;
    // On failure the inserted flag is left alone, because the instruction may still be in the
    // program and its saved bytes are still needed.
    if (val) return val;
    bl.inserted = state == mark_inserted;
    return 0;
  }
  if (bl.loc_type == bp_loc_hardware_watchpoint) {
    bl.inserted = state == mark_inserted;
    owner.remove_location(bl);
    if (state == mark_uninserted && bl.inserted) warning("Could not remove hardware watchpoint %d.", owner.number);
    return 0;
  }
  if (owner.type == bp_catchpoint && breakpoint_enabled(owner) && !bl.duplicate) {
    const int val = owner.remove_location(bl);
    if (val) return val;
    bl.inserted = state == mark_inserted;
  }
  return 0;
}

} // namespace

// The single test for whether a location belongs in the program at this moment, used both to plant
// and, in the rebuild, to decide what to lift. It answers false for a duplicate, since another
// location stands for it; unduplicated_should_be_inserted asks the question without that.
bool should_be_inserted(const bp_location &location) {
  const breakpoint *owner = location.owner;
  if (!owner || !breakpoint_enabled(*owner)) return false;
  if (owner->disposition == disp_del_at_next_stop) return false;
  if (!location.enabled || location.shlib_disabled || location.duplicate) return false;
  // While the program is still going through its startup, only user breakpoints are held back;
  // internal ones may be planted.
  if (user_breakpoint_p(*owner) && location.pspace->executing_startup) return false;
  // A vfork parent whose child still runs in its memory.
  if (location.pspace->breakpoints_not_allowed) return false;
  // The place being stepped past is refused for code locations only. Watchpoints and tracepoints
  // stay active during the step.
  const auto &past = breakpoint_state().stepping_past;
  if (past && is_code_location(location) && !is_tracepoint(*owner) &&
      breakpoint_location_address_match(location, past->first, past->second))
    return false;
  return true;
}

// Where breakpoints are global, different address spaces do not tell two places apart. Callers
// that want to compare only the spaces pass 0 for both addresses.
bool breakpoint_address_match(address_space *aspace1, CORE_ADDR addr1, address_space *aspace2, CORE_ADDR addr2) {
  return addr1 == addr2 && (aspace1 == aspace2 || has_global_breakpoints());
}

bool breakpoint_location_address_match(const bp_location &location, address_space *aspace, CORE_ADDR address) {
  address_space *own = location.pspace->aspace;
  if (breakpoint_address_match(own, location.address, aspace, address)) return true;
  // A ranged breakpoint covers its start but not its end: one at 0x1000 with length 8 matches
  // 0x1007 and not 0x1008. A length of 0 means a plain breakpoint, already handled by the exact
  // comparison.
  return location.length != 0 && (own == aspace || has_global_breakpoints()) && address >= location.address &&
         address < location.address + CORE_ADDR(location.length);
}

// Tells whether one planted instruction or watch can serve both locations; the rebuild marks
// duplicates and hands over planted state by this answer. Both locations must still have an owner.
bool breakpoint_locations_match(const bp_location &loc1, const bp_location &loc2) {
  if (!loc1.owner || !loc2.owner)
    internal_error(__FILE__, __LINE__, "%s", "loc1->owner != NULL && loc2->owner != NULL");
  const bool hw1 = is_hardware_watchpoint(*loc1.owner), hw2 = is_hardware_watchpoint(*loc2.owner);
  if (hw1 != hw2) return false;
  if (hw1) return watchpoint_locations_match(loc1, loc2);
  // Tracepoints never share a place with another breakpoint's location, so each keeps its own even
  // at an equal address.
  if (is_tracepoint(*loc1.owner) || is_tracepoint(*loc2.owner))
    return is_tracepoint(*loc1.owner) && is_tracepoint(*loc2.owner) && loc1.address == loc2.address &&
           loc1.owner == loc2.owner;
  // The equal length keeps a ranged breakpoint and a plain one at its first address from standing
  // in for each other.
  return breakpoint_address_match(loc1.pspace->aspace, loc1.address, loc2.pspace->aspace, loc2.address) &&
         loc1.length == loc2.length;
}

// Works in four steps that depend on their order: collect and sort the new list, settle each old
// location against it by keeping, handing over or lifting, choose the carrier at each place, then
// plant if the mode asks for it. Choosing carriers earlier would hide from the second step who is
// planted.
void update_global_location_list(bool should_insert) {
  breakpoint_globals &state = breakpoint_state();
  // The old list holds shared ownership, so locations of deleted breakpoints stay alive until what
  // they planted has been dealt with.
  std::vector<std::shared_ptr<bp_location>> old = std::move(state.locations);
  state.locations.clear();
  for (const auto &b : state.chain)
    for (const auto &location : b->loc) {
      state.locations.push_back(location);
      // A location's marks are locations in their own right and take part in sorting, planting and
      // lifting like it.
      state.locations.insert(state.locations.end(), location->marks.begin(), location->marks.end());
    }
  std::sort(state.locations.begin(), state.locations.end(), location_less);
  // This must precede the lifting below, which can read memory through breakpoint_xfer_memory and
  // its bounds.
  update_shadow_extents();

  // Walk the old list, in its order, beside the new one.
  const std::vector<std::shared_ptr<bp_location>> &fresh = state.locations;
  // Both lists are sorted by address, so the cursor only moves forward. It rests on the first new
  // location at the current address, because several old ones may share that address and each must
  // see the whole group.
  size_t cursor = 0;
  // These remember the place last handled, so several old locations there do not force the
  // reinsertion again for each of them.
  std::optional<CORE_ADDR> last_address;
  int last_pspace_num = -1;
  for (const std::shared_ptr<bp_location> &old_loc : old) {
    while (cursor < fresh.size() && fresh[cursor]->address < old_loc->address) ++cursor;
    bool found = false;
    for (size_t i = cursor; i < fresh.size() && fresh[i]->address == old_loc->address; ++i) {
      bp_location &loc2 = *fresh[i];
      if (loc2.condition_changed == condition_modified &&
          !(last_address == old_loc->address && last_pspace_num == old_loc->pspace->num)) {
        force_breakpoint_reinsertion(loc2);
        last_pspace_num = old_loc->pspace->num;
      }
      // The same record counts as surviving; another location at the same address does not.
      if (&loc2 == old_loc.get()) found = true;
    }
    last_address = old_loc->address;
    // The conditions that remain at a place that lost one must be sent again.
    if (!found) force_breakpoint_reinsertion(*old_loc);

    bool removed = false;
    if (old_loc->inserted) {
      // The program's own trap stays where it is: it is never handed to another location, which would then
      // believe it planted something and lift it.
      bool keep_in_target = found && (should_be_inserted(*old_loc) || old_loc->owner->enable == bp_permanent);
      // The place is no longer wanted by this location, so look for another at the address that
      // can take over before anything is written to the program.
      if (!keep_in_target && breakpoint_address_is_meaningful(*old_loc->owner)) {
        for (size_t i = cursor; i < fresh.size() && fresh[i]->address == old_loc->address; ++i) {
          bp_location &loc2 = *fresh[i];
          if (&loc2 == old_loc.get() || !breakpoint_locations_match(loc2, *old_loc)) continue;
          if (is_hardware_watchpoint(*old_loc->owner)) {
            if (!is_hardware_watchpoint(*loc2.owner))
              internal_error(__FILE__, __LINE__, "%s", "is_hardware_watchpoint (loc2->owner)");
            // A read watchpoint may have been planted as an access one. The heir must know the
            // type actually in the target, or it would later ask for the wrong one to be removed.
            loc2.watchpoint_type = old_loc->watchpoint_type;
          }
          // The other one now carries what is planted: nothing is lifted and planted again.
          if (unduplicated_should_be_inserted(loc2)) {
            // Say breakpoints 2 and 5 are at 0x1000, with 2 planted and 5 its duplicate. When 2 is
            // deleted, 5 receives the inserted flag and the saved bytes, 2 is left unplanted, and
            // the memory is not touched.
            swap_insertion(*old_loc, loc2);
            keep_in_target = true;
            break;
          }
        }
      }
      if (!keep_in_target) {
        // A target that fails with an error fails like one that answers so: the rebuild goes on, since the
        // locations after this one must still be handed over or let go.
        int val = 1;
        if (auto caught =
                catch_exception(RETURN_MASK_ERROR, [&] { val = remove_breakpoint(*old_loc, mark_uninserted); }))
          exception_print(*vesk_stderr(), *caught);
        // A failed removal is only reported; the location is still let go below if it is no longer
        // in the new list.
        if (val) printf_filtered("warning: Error removing breakpoint %d\n", old_loc->owner->number);
        removed = true;
      }
    }

    if (!found) {
      // Only a location that was really due for lifting is remembered. One that was handed over
      // still has an instruction in place, whose stops are explained by the heir.
      if (removed && inferior_events().non_stop && breakpoint_address_is_meaningful(*old_loc->owner) &&
          !is_hardware_watchpoint(*old_loc->owner)) {
        // Another thread may have hit it already and not reported it yet.
        old_loc->events_till_retirement = 3 * (thread_count() + 1);
        // The breakpoint itself may be about to be destroyed, so an entry in moribund_locations
        // has no owner and code that uses one must not look for it.
        old_loc->owner = nullptr;
        state.moribund_locations.push_back(old_loc);
      } else {
        old_loc->owner = nullptr;
      }
    }
  }

  // Of the locations at one place, the first carries the planted state and the others are duplicates.
  bp_location *loc_first = nullptr, *wp_first = nullptr, *rwp_first = nullptr, *awp_first = nullptr;
  for (const auto &shared : fresh) {
    bp_location &loc = *shared;
    breakpoint &b = *loc.owner;
    // Locations that are disabled, have no meaningful address or are tracepoints neither carry a
    // place nor become duplicates.
    if (!unduplicated_should_be_inserted(loc) || !breakpoint_address_is_meaningful(b) || is_tracepoint(b)) {
      loc.condition_changed = condition_unchanged;
      continue;
    }
    // A permanent breakpoint is an instruction of the program itself, so it has to count as
    // inserted from the start.
    if (b.enable == bp_permanent && !loc.inserted)
      internal_error(__FILE__, __LINE__, "%s", "allegedly permanent breakpoint is not actually inserted");
    // Each kind of watchpoint has its own carrier, so a read watchpoint is not compared with an
    // access or write one in this pass. Code breakpoints share loc_first.
    bp_location **first = &loc_first;
    if (b.type == bp_hardware_watchpoint)
      first = &wp_first;
    else if (b.type == bp_read_watchpoint)
      first = &rwp_first;
    else if (b.type == bp_access_watchpoint)
      first = &awp_first;
    // With overlay debugging on, two overlays can occupy the same address at different times, so a
    // different section starts a new place even when the addresses match.
    bool carries_place = !*first || (overlays().overlay_debugging != ovly_off && loc.section != (*first)->section) ||
                         !breakpoint_locations_match(loc, **first);
    // A breakpoint bound to a thread that does not exist is not planted: it must not leave another one at its
    // place a duplicate that nothing plants either.
    if (!carries_place && bound_to_missing_thread(**first) && !bound_to_missing_thread(loc)) {
      (*first)->duplicate = true;
      carries_place = true;
    }
    if (carries_place) {
      *first = &loc;
      loc.duplicate = false;
      if (is_breakpoint(b) && loc.condition_changed != condition_unchanged) {
        // A changed condition is turned into needs_update on the carrier alone, because only the
        // carrier is sent to the target.
        loc.needs_update = true;
        loc.condition_changed = condition_unchanged;
      }
      continue;
    }
    // The planted one may not sort first: if 5 is planted and 2 is then enabled at the same
    // address, 2 becomes the carrier and takes over the planted state from 5.
    if (loc.inserted) swap_insertion(loc, **first);
    loc.duplicate = true;
    loc.condition_changed = condition_unchanged;
    // After the swap this location holds the flag the first one had. A permanent first is
    // inserted, so a set flag here means that both were, and something had been planted over the
    // program's own trap.
    if ((*first)->owner->enable == bp_permanent && loc.inserted && b.enable != bp_permanent)
      internal_error(__FILE__, __LINE__, "%s", "another breakpoint was inserted on top of a permanent breakpoint");
  }

  if (breakpoints_always_inserted_mode() && (have_live_inferiors() || has_global_breakpoints())) {
    // With SHOULD_INSERT false only what is already planted is refreshed, so a caller that merely
    // removes something does not cause new insertions.
    if (should_insert)
      insert_breakpoint_locations();
    else
      update_inserted_breakpoint_locations();
  }
}

// Errors are dropped together with their message. Planting is the last step of the rebuild, so the
// list is already complete when an insertion fails.
void update_global_location_list_nothrow(bool should_insert) {
  (void)catch_exception(RETURN_MASK_ERROR, [&] { update_global_location_list(should_insert); });
}

void insert_breakpoints() {
  // What a hardware watchpoint watches may have moved since it was last planted.
  std::vector<watchpoint *> watched;
  for (const auto &b : all_breakpoints())
    if (is_hardware_watchpoint(*b)) watched.push_back(static_cast<watchpoint *>(b.get()));
  // The pointers are gathered first, so the walk over the breakpoints is over before any update
  // runs.
  for (watchpoint *w : watched) update_watchpoint(*w, false);
  update_global_location_list(true);
  // In always-inserted mode the rebuild has planted everything.
  if (!breakpoints_always_inserted_mode()) insert_breakpoint_locations();
}

void insert_breakpoints_stepping_past(address_space *aspace, CORE_ADDR pc) {
  // Only for this planting: a later one, as a signal's step-resume breakpoint asks, plants the place again.
  breakpoint_globals &state = breakpoint_state();
  // From here should_be_inserted refuses every code location at PC that is not a tracepoint. The
  // rebuild therefore finds no heir for the one planted there and lifts it, while breakpoints
  // elsewhere are planted as usual.
  state.stepping_past.emplace(aspace, pc);
  // The place is forgotten on every way out, including an insertion error, so it cannot block a
  // later planting.
  scope_exit forget([&] { state.stepping_past.reset(); });
  // The rebuild lifts what is planted at the place.
  insert_breakpoints();
}

// Tries every location before raising an error, so one failure does not keep the rest from being
// planted.
void insert_breakpoint_locations() {
  insertion_errors errors;
  errors.stream.puts("Warning:\n");
  bool error_flag = false;
  {
    // The inner block ends before the error is raised, so the user's thread is selected again by
    // then.
    scoped_restore_current_thread restore;
    breakpoint_globals &state = breakpoint_state();
    // Planting may rebuild the list: read it afresh each time.
    for (size_t i = 0; i < state.locations.size(); ++i) {
      const std::shared_ptr<bp_location> bl = state.locations[i];
      if (!should_be_inserted(*bl) || (bl->inserted && !bl->needs_update)) continue;
      // A breakpoint for a thread that has gone is passed over without an error.
      if (bl->owner->thread != -1 && !valid_thread_id(bl->owner->thread)) continue;
      switch_to_program_space_and_thread(bl->pspace);
      if (!has_global_breakpoints() && inferior_ptid() == null_ptid) continue;
      if (insert_bp_location(*bl, errors)) error_flag = true;
    }

    // A watchpoint planted in part watches nothing: take it out whole.
    for (const auto &b : state.chain) {
      if (!is_hardware_watchpoint(*b) || !breakpoint_enabled(*b) || b->disposition == disp_del_at_next_stop) continue;
      bool some_failed = false;
      // Locations that are disabled or duplicates do not count as failures, since
      // should_be_inserted is false for them.
      for (const auto &location : b->loc)
        if (should_be_inserted(*location) && !location->inserted) some_failed = true;
      if (!some_failed) continue;
      for (const auto &location : b->loc)
        if (location->inserted) (void)remove_breakpoint(*location, mark_uninserted);
      // This brings the hint about too many hardware breakpoints, unless a hardware breakpoint's
      // failure was already explained by the target.
      errors.hw_breakpoint_error = true;
      fprintf_unfiltered(errors.stream, "Could not insert hardware watchpoint %d.\n", b->number);
      error_flag = true;
    }
    // Planting has just given locations their shadows, so the bounds computed during the rebuild
    // no longer cover them.
    update_shadow_extents();
  }
  if (error_flag) raise_insertion_errors(errors);
}

int remove_breakpoint(bp_location &location, insertion_state_t state) {
  // The short way avoids saving and restoring the thread when the right program space is already
  // in use.
  if (current_thread_runs_in(location.pspace)) return remove_breakpoint_1(location, state);
  scoped_restore_current_thread restore;
  switch_to_program_space_and_thread(location.pspace);
  return remove_breakpoint_1(location, state);
}

// Goes on after a failure and returns nonzero if any removal failed. The locations stay in the
// list, ready to be planted again.
int remove_breakpoints() {
  int val = 0;
  breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < state.locations.size(); ++i) {
    const std::shared_ptr<bp_location> bl = state.locations[i];
    if (bl->inserted && !is_tracepoint(*bl->owner)) val |= remove_breakpoint(*bl, mark_uninserted);
  }
  return val;
}

// Unlike remove_breakpoints, this stops at the first failure and returns it, leaving later
// locations planted. An unknown process counts as success.
int remove_breakpoints_pid(int pid) {
  inferior *inf = find_inferior_pid(pid);
  if (!inf) return 0;
  breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < state.locations.size(); ++i) {
    const std::shared_ptr<bp_location> bl = state.locations[i];
    if (bl->pspace != inf->pspace) continue;
    // A dynamic printf goes on printing on the target after the debugger left.
    if (bl->owner->type == bp_dprintf) continue;
    if (bl->inserted)
      if (const int val = remove_breakpoint(*bl, mark_uninserted)) return val;
  }
  return 0;
}

// Changes only the records and writes nothing to the program, so it fits when the instructions are
// already gone from memory. Clearing the flag also stops breakpoint_xfer_memory from laying stale
// saved bytes over what is read.
void mark_breakpoints_out() {
  for (const auto &bl : breakpoint_state().locations)
    if (bl->pspace == current_program_space()) bl->inserted = false;
}

int detach_breakpoints(ptid_t ptid) {
  if (ptid.pid == inferior_ptid().pid) error("Cannot detach breakpoints of inferior_ptid");
  // Only the thread identifier is replaced; the current program space is still the parent's, and
  // it is that one whose locations are walked below.
  scoped_restore_current_thread restore;
  // The child shares the parent's breakpoints for now: lift them from its memory, and keep them for the parent.
  inferior_ptid() = ptid;
  int val = 0;
  breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < state.locations.size(); ++i) {
    const std::shared_ptr<bp_location> bl = state.locations[i];
    if (bl->pspace != current_program_space()) continue;
    // remove_breakpoint_1 is called directly because remove_breakpoint may switch to a live thread
    // of the program space, and so away from the child.
    if (bl->loc_type != bp_loc_other && bl->inserted) val |= remove_breakpoint_1(*bl, mark_inserted);
  }
  // Single-step breakpoints are not in the location list and need their own removal. Their records
  // are kept, as the parent still has them planted.
  for (int slot = 0; slot < 2; ++slot)
    if (bp_target_info *info = state.single_step_breakpoints[size_t(slot)].get())
      val |= target_remove_breakpoint(*state.single_step_veskarch[size_t(slot)], *info);
  return val;
}

// Returns 1 when the process has no live thread, otherwise the first failing insertion's result.
// The collected text is not raised as an error here.
int reattach_breakpoints(int pid) {
  thread_info *thread = any_live_thread_of_process(pid);
  if (!thread) return 1;
  scoped_restore_current_thread restore;
  switch_to_thread(thread->ptid);
  inferior *inf = find_inferior_pid(pid);
  insertion_errors errors;
  breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < state.locations.size(); ++i) {
    const std::shared_ptr<bp_location> bl = state.locations[i];
    if (!inf || bl->pspace != inf->pspace || !bl->inserted) continue;
    // The flag is cleared first because insert_bp_location would skip a location that is marked
    // planted and needs no update.
    bl->inserted = false;
    if (const int val = insert_bp_location(*bl, errors)) return val;
  }
  return 0;
}

// Asks whether a breakpoint is set here, planted or not. A permanent one settles the answer at
// once; an ordinary one is only noted, since a permanent one may still follow at the same place.
breakpoint_here breakpoint_here_p(address_space *aspace, CORE_ADDR pc) {
  bool any = false;
  for (const auto &bl : breakpoint_state().locations) {
    if (!is_code_location(*bl)) continue;
    if (!breakpoint_enabled(*bl->owner) && bl->owner->enable != bp_permanent) continue;
    if (!breakpoint_location_address_match(*bl, aspace, pc) || in_unmapped_overlay(*bl)) continue;
    if (bl->owner->enable == bp_permanent) return permanent_breakpoint_here;
    any = true;
  }
  return any ? ordinary_breakpoint_here : no_breakpoint_here;
}

// Asks what is in the program now, so a disabled breakpoint that has not been lifted yet still
// counts.
bool regular_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const auto &bl : breakpoint_state().locations)
    if (is_code_location(*bl) && bl->inserted && breakpoint_location_address_match(*bl, aspace, pc) &&
        !in_unmapped_overlay(*bl))
      return true;
  return false;
}

// With both lists empty the target has nothing to evaluate before it reports the stop.
bool unconditional_breakpoint_planted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const auto &bl : breakpoint_state().locations)
    if (is_code_location(*bl) && bl->inserted && breakpoint_location_address_match(*bl, aspace, pc) &&
        !in_unmapped_overlay(*bl) && bl->target_info.conditions.empty() && bl->target_info.tcommands.empty())
      return true;
  return false;
}

// Single-step breakpoints live outside the location list and are asked about separately.
bool breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  return regular_breakpoint_inserted_here_p(aspace, pc) || single_step_breakpoint_inserted_here_p(aspace, pc);
}

// Compares the location's own address only, without the range that the other queries accept.
bool software_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const auto &bl : breakpoint_state().locations)
    if (bl->loc_type == bp_loc_software_breakpoint && bl->inserted &&
        breakpoint_address_match(bl->pspace->aspace, bl->address, aspace, pc) && !in_unmapped_overlay(*bl))
      return true;
  return single_step_breakpoint_inserted_here_p(aspace, pc);
}

// Read watchpoints are passed over, so only those that react to writes count. The test is for
// overlap: a watch on 0x2000 of 4 bytes meets a range starting at 0x2003, but not one starting at
// 0x2004.
bool hardware_watchpoint_inserted_in_range(address_space *aspace, CORE_ADDR address, ULONGEST length) {
  for (const auto &b : all_breakpoints()) {
    if (b->type != bp_hardware_watchpoint && b->type != bp_access_watchpoint) continue;
    if (!breakpoint_enabled(*b)) continue;
    for (const auto &bl : b->loc) {
      if (!bl->inserted || bl->pspace->aspace != aspace) continue;
      const CORE_ADDR start = std::max(bl->address, address);
      const CORE_ADDR end = std::min(bl->address + CORE_ADDR(bl->length), address + length);
      if (start < end) return true;
    }
  }
  return false;
}

// True as soon as one enabled or permanent breakpoint at PC applies to the thread. A breakpoint
// with both a thread and a task must match on both.
bool breakpoint_thread_match(address_space *aspace, CORE_ADDR pc, ptid_t ptid) {
  std::optional<int> thread_number, task_number;
  for (const auto &bl : breakpoint_state().locations) {
    if (!is_code_location(*bl)) continue;
    const breakpoint &owner = *bl->owner;
    if (!breakpoint_enabled(owner) && owner.enable != bp_permanent) continue;
    if (!breakpoint_location_address_match(*bl, aspace, pc) || in_unmapped_overlay(*bl)) continue;
    if (owner.thread != -1) {
      // The lookups wait until a breakpoint needs them and are then reused for the remaining
      // locations.
      if (!thread_number) thread_number = pid_to_thread_id(ptid);
      if (owner.thread != *thread_number) continue;
    }
    if (owner.task != 0) {
      if (!task_number) task_number = ada_get_task_number(ptid);
      if (owner.task != *task_number) continue;
    }
    return true;
  }
  return false;
}

// Walks by index and holds a shared pointer, so the callback may rebuild the list without
// invalidating the walk or the location it was given.
void iterate_over_bp_locations(const std::function<void(bp_location &)> &callback) {
  breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < state.locations.size(); ++i) {
    const std::shared_ptr<bp_location> bl = state.locations[i];
    callback(*bl);
  }
}

// The location's type decides, not the breakpoint's, because insert_bp_location may have switched
// between software and hardware for the memory region. remove_location must choose in the same
// way.
int bkpt_base_breakpoint::insert_location(bp_location &location) {
  if (location.loc_type == bp_loc_hardware_breakpoint)
    return target_insert_hw_breakpoint(*location.arch, location.target_info);
  return target_insert_breakpoint(*location.arch, location.target_info);
}

int bkpt_base_breakpoint::remove_location(bp_location &location) {
  if (location.loc_type == bp_loc_hardware_breakpoint)
    return target_remove_hw_breakpoint(*location.arch, location.target_info);
  return target_remove_breakpoint(*location.arch, location.target_info);
}

// Each location of a hardware breakpoint counts as one unit; asking for any other breakpoint is an
// internal error.
int bkpt_breakpoint::resources_needed(const bp_location &location) {
  if (!location.owner || location.owner->type != bp_hardware_breakpoint)
    internal_error(__FILE__, __LINE__, "%s", "bl->owner->type == bp_hardware_breakpoint");
  return 1;
}

// Plants a breakpoint that is in no list, so breakpoint_xfer_memory does not hide it. The caller
// owns the record and must hand it back for removal; null means nothing was planted.
std::unique_ptr<bp_target_info> deprecated_insert_raw_breakpoint(veskarch *arch, address_space *aspace, CORE_ADDR pc) {
  auto info = std::make_unique<bp_target_info>();
  info->placed_address_space = aspace;
  info->placed_address = pc;
  if (target_insert_breakpoint(*arch, *info) != 0) return nullptr;
  return info;
}

// Takes over the record, which must not be null, and frees it whatever the target answers.
int deprecated_remove_raw_breakpoint(veskarch *arch, std::unique_ptr<bp_target_info> info) {
  return target_remove_breakpoint(*arch, *info);
}

// With READBUF, puts the program's bytes back over planted instructions in what was read. Without
// it, the call is for a write: WRITEBUF_ORG holds the new program bytes, which go into the
// shadows, and WRITEBUF is altered so that the instructions survive the write.
void breakpoint_xfer_memory(uint8_t *readbuf, uint8_t *writebuf, const uint8_t *writebuf_org, CORE_ADDR memaddr,
                            ULONGEST len) {
  const breakpoint_globals &state = breakpoint_state();
  const auto &locations = state.locations;
  if (locations.empty() || len == 0) return;

  // The leftmost location whose shadow may reach into the range.
  size_t l = 0, r = locations.size();
  // Everything before l ends at or below the range. If shadows reach at most 4 bytes past their
  // address, a location at 0x1000 cannot touch a read from 0x1010, as 0x1004 is not above it. The
  // bisection may land inside a run of equal addresses, hence the step back that follows.
  while (l + 1 < r) {
    const size_t m = (l + r) / 2;
    const CORE_ADDR address = locations[m]->address;
    // The first comparison catches an addition that wraps at the top of the address space; such a
    // location is treated as possibly reaching the range.
    if (address + state.shadow_len_after_address_max >= address &&
        address + state.shadow_len_after_address_max <= memaddr)
      l = m;
    else
      r = m;
  }
  while (l > 0 && locations[l - 1]->address == locations[l]->address) --l;

  address_space *current = current_program_space() ? current_program_space()->aspace : nullptr;
  const CORE_ADDR end_of_range = memaddr + len;
  for (size_t i = l; i < locations.size(); ++i) {
    const bp_location &bl = *locations[i];
    if (!bl.owner || bl.owner->type == bp_none)
      warning("reading through apparently deleted breakpoint #%d?", bl.owner ? bl.owner->number : 0);
    // Sorted order allows stopping here: if no shadow starts more than 1 byte below its address, a
    // location at 0x2001 cannot reach a range ending at 0x2000, nor can later ones. The first half
    // keeps the subtraction from wrapping below zero.
    if (bl.address >= state.placed_address_before_address_max &&
        bl.address - state.placed_address_before_address_max >= end_of_range)
      break;
    if (!has_shadow(bl)) continue;
    if (!breakpoint_address_match(bl.target_info.placed_address_space, 0, current, 0)) continue;

    CORE_ADDR start = bl.target_info.placed_address;
    CORE_ADDR stop = start + CORE_ADDR(bl.target_info.shadow_len);
    // Offset counts the shadow bytes that lie before the range. For a 4-byte shadow at 0x1000 and
    // a range from 0x1002 of 8 bytes, offset is 2, count is 2 and the copy goes to position 0 of
    // the buffer.
    size_t offset = 0;
    if (start < memaddr) {
      offset = size_t(memaddr - start);
      start = memaddr;
    }
    stop = std::min(stop, end_of_range);
    if (start >= stop) continue;
    const size_t count = size_t(stop - start), at = size_t(start - memaddr);
    if (readbuf) {
      const uint8_t *shadow = bl.target_info.shadow_contents.data();
      // Reading straight into a shadow would overwrite the very bytes being copied from, which is
      // why the insertion code saves into a local buffer first.
      if (readbuf < shadow + bl.target_info.shadow_len && shadow < readbuf + len)
        internal_error(__FILE__, __LINE__, "%s", "readbuf and shadow overlap");
      std::memcpy(readbuf + at, shadow + offset, count);
    } else {
      // The program's new bytes go into the shadow; the instruction stays in memory.
      bp_location &planted = *locations[i];
      // Lifting the breakpoint later will then restore the newly written bytes and not the ones
      // from before the write.
      std::memcpy(planted.target_info.shadow_contents.data() + offset, writebuf_org + at, count);
      CORE_ADDR placed = bl.target_info.placed_address;
      int size = 0;
      const uint8_t *instruction = veskarch_breakpoint_from_pc(bl.arch, &placed, &size);
      // Only the part of the instruction inside the range is laid into the buffer, and only if the
      // instruction is long enough to cover it.
      if (instruction && size >= int(offset + count)) std::memcpy(writebuf + at, instruction + offset, count);
    }
  }
}

// Compares the program's bytes with the architecture's breakpoint instruction. Memory that cannot
// be read, or an architecture without such an instruction, gives false.
bool bp_loc_is_permanent(bp_location &location) {
  if (!is_code_location(location) || !location.arch) return false;
  CORE_ADDR address = location.address;
  int size = 0;
  // The architecture may adjust the address, and the adjusted one is what gets read.
  const uint8_t *instruction = veskarch_breakpoint_from_pc(location.arch, &address, &size);
  if (!instruction || size <= 0) return false;
  scoped_restore_current_thread restore;
  switch_to_program_space_and_thread(location.pspace);
  // The program's own bytes: where one of our breakpoints is planted, the bytes it replaced.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // If planted breakpoints were shown, one of our own at this address would be taken for a trap in
  // the program.
  const bool saved = std::exchange(show_memory_breakpoints(), false);
  const bool read = target_read_memory(address, bytes.data(), bytes.size());
  show_memory_breakpoints() = saved;
  return read && std::memcmp(bytes.data(), instruction, bytes.size()) == 0;
}

namespace {

/// Plants a software breakpoint by writing the architecture's instruction, keeping the bytes it replaces.
int insert_breakpoint_in_memory(veskarch *arch, bp_target_info &info) {
  CORE_ADDR address = info.placed_address;
  int size = 0;
  const uint8_t *instruction = veskarch_breakpoint_from_pc(arch, &address, &size);
  if (!instruction) error("Software breakpoints not implemented for this target.");
  // The saved bytes have to fit in the fixed shadow array, so a longer instruction is refused
  // before anything is written.
  if (size <= 0 || size_t(size) > info.shadow_contents.size())
    internal_error(__FILE__, __LINE__, "breakpoint instruction of %d bytes", size);
  info.placed_address = address;
  info.placed_size = size;
  // A local copy is used because reading into the shadow is refused by breakpoint_xfer_memory, and
  // because the old shadow must survive if the read or write fails.
  std::array<uint8_t, 16> saved{};
  // Through the ordinary path: another breakpoint planted here shows the program's bytes. A single-step breakpoint
  // is no location of the list, so its own shadow holds them.
  const bp_target_info *stepping = nullptr;
  const breakpoint_globals &state = breakpoint_state();
  for (size_t i = 0; i < state.single_step_breakpoints.size(); ++i)
    if (const bp_target_info *each = state.single_step_breakpoints[i].get();
        each && &info != each && !state.single_step_shared[i] && each->placed_address == address &&
        each->shadow_len == size &&
        breakpoint_address_match(each->placed_address_space, 0, info.placed_address_space, 0))
      stepping = each;
  // Otherwise the read would return the single-step instruction, and lifting this breakpoint would
  // write that into the program for good.
  if (stepping)
    saved = stepping->shadow_contents;
  else if (!target_read_memory(address, saved.data(), size_t(size)))
    return 1;
  if (!target_write_raw_memory(address, instruction, size_t(size))) return 1;
  // Recorded only after the write succeeded; until then the shadow still describes the earlier
  // state.
  info.shadow_contents = saved;
  info.shadow_len = size;
  return 0;
}

// Relies on the adjusted address, size and saved bytes left by a successful insertion. Returns 0
// when the bytes are back and 1 when the write failed.
int remove_breakpoint_from_memory(veskarch *, bp_target_info &info) {
  return target_write_raw_memory(info.placed_address, info.shadow_contents.data(), size_t(info.placed_size)) ? 0 : 1;
}

} // namespace

// The two methods are installed as a pair, since the removal depends on what the insertion stores
// in the record.
void install_memory_breakpoints() {
  arch_hooks().memory_insert_breakpoint = insert_breakpoint_in_memory;
  arch_hooks().memory_remove_breakpoint = remove_breakpoint_from_memory;
}

} // namespace vesk
