// Stops decided past their place: where the line's work has run (past the statement, at the function's returns), or
// where the delay slot of a transfer has run.

#include "vesk/breakpoints/stop_chain_internal.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"

#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <span>

namespace vesk {
namespace {

/// Whether every place where the stop of `location` is decided is one of its function's returns: the line runs once
/// the work before it that the compiler made part of the function's own code is done (a `break;` after a call of the
/// function itself), and a later line's breakpoint at a return (the closing brace) stops after it there.
bool decided_at_returns(const bp_location &location) {
  if (!location.stops_past_statement || location.arch == nullptr) return false;
  const std::shared_ptr<const code_map> code = function_code_map(location.arch, *location.stops_past_statement);
  if (code == nullptr) return false;
  const auto is_return = [&](CORE_ADDR pc) {
    const code_instruction *x = code->instruction_at(pc);
    return x != nullptr && x->flow == code_flow::ret;
  };
  return is_return(*location.stops_past_statement) && std::ranges::all_of(location.also_stops_past, is_return);
}

} // namespace

/// Whether the stop of `location` waits for the thread to run on to `stops_past_statement`. One decided past the last
/// work of the line before does not where a breakpoint of the user's stops there too, at another line's pass that
/// the same code begins: it stops before that work, so that both stops are shown, one after the other. One decided at
/// the function's returns waits all the same: the later line's stop there follows it.
bool waits_past_statement(const bp_location &location) {
  if (!location.stops_past_statement) return false;
  if (!location.decided_past_work || decided_at_returns(location)) return true;
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b) || !user_breakpoint_p(*b) || !is_breakpoint(*b)) continue;
    for (const auto &other : b->loc)
      if (other.get() != &location && other->enabled && !other->shlib_disabled &&
          stop_decided_at(location, other->address) && other->pspace == location.pspace && !other->stops_past_statement)
        return false;
  }
  return true;
}

namespace {

/// The unconditional jump within a function at `location`, with the delay slot that runs before it lands: an
/// instruction that runs on and leaves the register window as it is.
struct jump_with_slot {
  std::shared_ptr<const code_map> code;
  const code_instruction *slot;
  CORE_ADDR to;
};

std::optional<jump_with_slot> jump_with_slot_at(const bp_location &location) {
  const std::shared_ptr<const code_map> code = function_code_map(location.arch, location.address);
  if (code == nullptr) return std::nullopt;
  const code_instruction *jump = code->instruction_at(location.address);
  const code_instruction *slot = code->instruction_at(location.address + code->width());
  if (jump == nullptr || slot == nullptr || jump->flow != code_flow::branch || jump->conditional || jump->annulled ||
      !jump->delayed || !jump->target || slot->flow != code_flow::on || slot->window)
    return std::nullopt;
  return jump_with_slot{code, slot, *jump->target};
}

} // namespace

/// Where `location`, a line of an inlined copy placed at the copy's last place on its way out (a statement after its
/// last code, or its closing brace), is the copy's jump out whose delay slot holds the copy's last work (the store of
/// the line before), to the head of the caller's own loop, in code of no line: where the jump goes.
/// The stop waits for the slot there, the copy just left.
std::optional<CORE_ADDR> leaves_copy_through_slot(const bp_location &location) {
  const block *copy = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  if (copy == nullptr || !block_inlined_p(copy) || location.arch == nullptr || location.at_address ||
      location.stops_past_statement || !names_a_line(location))
    return std::nullopt;
  const std::optional<jump_with_slot> jump = jump_with_slot_at(location);
  if (!jump) return std::nullopt;
  const unsigned width = jump->code->width();
  const CORE_ADDR to = jump->to;
  // The jump and its slot are the copy's own code, not a copy's inlined in it, whose frame the stop would show.
  if (function_block_of(block_for_pc(location.address)) != copy ||
      function_block_of(block_for_pc(location.address + width)) != copy || contained_in(block_for_pc(to), copy) ||
      function_block_of(block_for_pc(to)) != function_block_of(copy->superblock) ||
      jump->code->places_before({to, false}).size() < 2 || jump->code->loops_headed_at(to).empty())
    return std::nullopt;
  // Only code of no line: a stop in a line's code would show that line, and a step from a statement's start would
  // take it as begun.
  if (find_pc_line(to, false).line != 0) return std::nullopt;
  return to;
}

/// Whether the stop at `pc` of `location`, a line of an inlined copy placed at the copy's last work, is decided past
/// that work, outside the copy: the frames stand for the work, the copy just left.
bool decided_past_copy_work(const bp_location &location, CORE_ADDR pc) {
  const block *copy = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  return copy != nullptr && block_inlined_p(copy) && names_a_line(location) && stop_decided_at(location, pc) &&
         location.address != pc && !contained_in(block_for_pc(pc), copy) &&
         contained_in(block_for_pc(location.address), copy);
}

namespace {

/// Whether `slot`, the delay slot of the transfer at `location`, writes a register that one of the parameters or
/// variables of `scope` is said to be in at the transfer: there what the transfer shows is not yet their value. With
/// `moved_there`, only a variable said to be elsewhere, or nowhere, just before the transfer: one that stays in the
/// register (a loop's counter that the slot steps) has its value there.
bool slot_writes_variable_of(const block &scope, const bp_location &location, const code_instruction &slot,
                             bool moved_there = false) {
  if (slot.writes == 0) return false;
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&scope, iterator); sym != nullptr;
       sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
    const std::optional<dwarf_simple_location> at =
        ops != nullptr ? ops->dwarf_location_at(sym, *location.named_function, location.address) : std::nullopt;
    const int regnum = at && !at->in_memory ? veskarch_dwarf2_reg_to_regnum(location.arch, at->dwarf_regnum) : -1;
    if (regnum < 0 || regnum >= 64 || (slot.writes & (register_set(1) << regnum)) == 0) continue;
    if (!moved_there || ops->dwarf_location_at(sym, *location.named_function, location.address - 4) != at) return true;
  }
  return false;
}

/// Whether `location` is the caller's transfer into an inlined copy of its named function, with a delay slot that
/// runs before the copy's code does.
bool enters_copy_through_slot(const bp_location &location) {
  const block *copy = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  if (copy == nullptr || location.arch == nullptr || location.at_address) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(location.arch, location.address);
  if (entries == nullptr) return false;
  const std::optional<CORE_ADDR> into = entries->copy_entered_through(location.address);
  if (!into || entries->transfer_with_slot_at(location.address + 4) != location.address) return false;
  const block *here = block_for_pc(location.address);
  const block *there = block_for_pc(*into);
  if (there == nullptr || !contained_in(there, copy) || (here != nullptr && contained_in(here, copy))) return false;
  // Only where the slot writes a register that one of the copy's parameters or variables is said to be in at the
  // transfer: there what the transfer shows is not yet the copy's value. Elsewhere the transfer shows as much as the
  // copy's code.
  const std::shared_ptr<const code_map> code = function_code_map(location.arch, location.address);
  const code_instruction *slot = code != nullptr ? code->instruction_at(location.address + 4) : nullptr;
  return slot != nullptr && slot_writes_variable_of(*copy, location, *slot);
}

} // namespace

/// Where `location`, a line of a function that is no inlined copy, is an unconditional jump within the function
/// whose delay slot writes a register that one of the variables in scope there is said to be in at the jump (the
/// compiler sank the line before's last store into the slot): where the jump goes. The stop waits for the slot there,
/// where the variables hold what the line left in them.
std::optional<CORE_ADDR> jumps_on_through_slot(const bp_location &location) {
  const block *function = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  if (function == nullptr || block_inlined_p(function) || location.arch == nullptr || location.at_address ||
      location.stops_past_statement || !names_a_line(location) || location.symtab == nullptr)
    return std::nullopt;
  const std::optional<jump_with_slot> jump = jump_with_slot_at(location);
  if (!jump) return std::nullopt;
  const unsigned width = jump->code->width();
  // Only a line that does no work of its own (`} else`, `continue;`, a comment): the slot is then work of the line
  // before, not the line's own, which a stop on it comes before.
  const std::optional<std::string> text = source_file_text(*location.symtab);
  if (!text || (statement_on_line(*text, location.line_number) && !does_no_work_on_line(*text, location.line_number)))
    return std::nullopt;
  // The jump, its slot and where it goes are the function's own code, outside any copy, whose frame the stop would
  // show instead.
  const block *here = block_for_pc(location.address);
  for (const CORE_ADDR at : {location.address, location.address + width, jump->to})
    if (function_block_of(block_for_pc(at)) != function) return std::nullopt;
  for (const block *scope = here; scope != nullptr; scope = scope->superblock) {
    if (slot_writes_variable_of(*scope, location, *jump->slot, true)) return jump->to;
    if (scope == function) break;
  }
  return std::nullopt;
}

bool stop_waits_for_slot(address_space *aspace, CORE_ADDR pc, ptid_t ptid, const target_waitstatus &ws) {
  regcache &cache = get_thread_regcache(ptid);
  for (const auto &b : all_breakpoints()) {
    if (!shows_named_function(*b) || b->enable != bp_enabled) continue;
    for (const auto &location : b->loc)
      if (location->enabled && !location->shlib_disabled &&
          (location->loc_type == bp_loc_software_breakpoint || location->loc_type == bp_loc_hardware_breakpoint) &&
          b->breakpoint_hit(*location, aspace, pc, ws) &&
          std::ranges::find(location->continuing, ptid) == location->continuing.end() &&
          !transfer_goes_other_way(cache, location->address, location->counts_when) &&
          (enters_copy_through_slot(*location) || leaves_copy_through_slot(*location) ||
           jumps_on_through_slot(*location)))
        return true;
  }
  return false;
}

bool stop_decided_at(const bp_location &location, CORE_ADDR pc) {
  return location.stops_past_statement == pc ||
         std::ranges::find(location.also_stops_past, pc) != location.also_stops_past.end();
}

bool stops_past_statement(address_space *aspace, CORE_ADDR from, CORE_ADDR to, ptid_t, const target_waitstatus &ws) {
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b)) continue;
    for (const auto &location : b->loc)
      if (location->enabled && !location->shlib_disabled && stop_decided_at(*location, to) &&
          waits_past_statement(*location) &&
          (location->loc_type == bp_loc_software_breakpoint || location->loc_type == bp_loc_hardware_breakpoint) &&
          b->breakpoint_hit(*location, aspace, from, ws))
        return true;
  }
  return false;
}

const bp_location *decided_line_at(const bpstats *chain, CORE_ADDR pc) {
  if (chain == nullptr) return nullptr;
  for (const bpstat_entry &entry : chain->entries)
    if (entry.stop && entry.breakpoint_at != nullptr && is_breakpoint(*entry.breakpoint_at) &&
        user_breakpoint_p(*entry.breakpoint_at) && entry.bp_location_at && names_a_line(*entry.bp_location_at) &&
        entry.bp_location_at->named_function != nullptr && stop_decided_at(*entry.bp_location_at, pc))
      return entry.bp_location_at.get();
  return nullptr;
}

bool runs_on_to_decided_stop(address_space *aspace, CORE_ADDR from, CORE_ADDR pc, const target_waitstatus &ws) {
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b)) continue;
    for (const auto &location : b->loc) {
      if (!location->enabled || location->shlib_disabled || !location->stops_past_statement ||
          stop_decided_at(*location, pc) || !waits_past_statement(*location) ||
          (location->loc_type != bp_loc_software_breakpoint && location->loc_type != bp_loc_hardware_breakpoint) ||
          !b->breakpoint_hit(*location, aspace, from, ws))
        continue;
      const CORE_ADDR to = *location->stops_past_statement;
      const std::shared_ptr<const function_entries> entries = function_entries::at(location->arch, from);
      const block *within = function_block_of(block_for_pc(to));
      if (entries == nullptr || within == nullptr) continue;
      const auto at_pc = [pc](const code_place &p) { return p.pc == pc; };
      // A stop decided at the returns that a call made a jump into the function's code comes to, on either way.
      if (!location->also_stops_past.empty()) {
        const block *named =
            location->named_function != nullptr ? location->named_function->ginfo.value.block : nullptr;
        if (named == nullptr) continue;
        const std::optional<run_to_returns> run = entries->ways_to_returns(from, *named);
        if (run && std::ranges::find(run->ends, to) != run->ends.end() && std::ranges::any_of(run->way, at_pc))
          return true;
        continue;
      }
      const std::optional<std::vector<code_place>> run =
          entries->run_past_shared_tail(from, location->counts_when, *within);
      if (run && run->back().pc == to && std::ranges::any_of(*run, at_pc)) return true;
    }
  }
  return false;
}

} // namespace vesk
