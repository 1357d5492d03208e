// The breakpoint model: the records and their kinds' defaults, the classification of kinds, and the small operations
// on records that the rest of the breakpoints and run control build on.

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/values/parse.h"

#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint_commands.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command_line.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/languages/language.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <cstring>

namespace vesk {
namespace {

/// The operations that every kind must give itself; reaching the base's is a broken kind.
[[noreturn]] void pure_virtual_called(const char *operation) {
  internal_error(__FILE__, __LINE__, "%s: %s", operation, "pure virtual function called");
}

bp_loc_type location_type_of(bptype kind) {
  switch (kind) {
  case bp_none: break;
  case bp_hardware_breakpoint: return bp_loc_hardware_breakpoint;
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint: return bp_loc_hardware_watchpoint;
  case bp_watchpoint:
  case bp_catchpoint:
  case bp_tracepoint:
  case bp_fast_tracepoint:
  case bp_static_tracepoint: return bp_loc_other;
  default:
    if (kind <= bp_gnu_ifunc_resolver_return) return bp_loc_software_breakpoint;
    break;
  }
  internal_error(__FILE__, __LINE__, "unknown breakpoint type");
}

} // namespace

std::shared_ptr<bp_location> breakpoint::allocate_location() {
  auto location = std::make_shared<bp_location>();
  location->owner = this;
  location->loc_type = location_type_of(type);
  // A target that evaluates conditions itself must be sent this location's condition.
  if (location->loc_type == bp_loc_software_breakpoint || location->loc_type == bp_loc_hardware_breakpoint)
    location->condition_changed = condition_modified;
  return location;
}

int breakpoint::insert_location(bp_location &) { pure_virtual_called("base_breakpoint_insert_location"); }
int breakpoint::remove_location(bp_location &) { pure_virtual_called("base_breakpoint_remove_location"); }
bool breakpoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &) {
  pure_virtual_called("base_breakpoint_breakpoint_hit");
}
int breakpoint::resources_needed(const bp_location &) { pure_virtual_called("base_breakpoint_resources_needed"); }
bool breakpoint::works_in_software_mode() const { pure_virtual_called("base_breakpoint_works_in_software_mode"); }
print_stop_action breakpoint::print_it(bpstat_entry &) { pure_virtual_called("base_breakpoint_print_it"); }
bool breakpoint::print_one(bp_location **) { return false; }
void breakpoint::print_mention() { pure_virtual_called("base_breakpoint_print_mention"); }
void breakpoint::print_recreate(ui_file &) { pure_virtual_called("base_breakpoint_print_recreate"); }
void breakpoint::create_sals_from_address(const char **, linespec_result &, bptype, const char *, std::string &) {
  pure_virtual_called("base_breakpoint_create_sals_from_address");
}
void breakpoint::create_breakpoints_sal(veskarch *, linespec_result &, std::string, std::string, bptype, bpdisp, int,
                                        int, int, breakpoint_ops, int, int, int, unsigned) {
  pure_virtual_called("base_breakpoint_create_breakpoints_sal");
}
void breakpoint::decode_linespec(const char **, symtabs_and_lines &) {
  pure_virtual_called("base_breakpoint_decode_linespec");
}

breakpoint_globals &breakpoint_state() {
  static breakpoint_globals state;
  return state;
}

std::vector<std::unique_ptr<breakpoint>> &all_breakpoints() { return breakpoint_state().chain; }

bool is_tracepoint(const breakpoint &b) {
  return b.type == bp_tracepoint || b.type == bp_fast_tracepoint || b.type == bp_static_tracepoint;
}
bool is_hardware_watchpoint(const breakpoint &b) {
  return b.type == bp_hardware_watchpoint || b.type == bp_read_watchpoint || b.type == bp_access_watchpoint;
}
bool is_watchpoint(const breakpoint &b) { return is_hardware_watchpoint(b) || b.type == bp_watchpoint; }
bool is_catchpoint(const breakpoint &b) { return b.type == bp_catchpoint; }
bool user_breakpoint_p(const breakpoint &b) { return b.number > 0; }
bool breakpoint_address_is_meaningful(const breakpoint &b) {
  return b.type != bp_watchpoint && b.type != bp_catchpoint;
}
bool breakpoint_enabled(const breakpoint &b) { return b.enable == bp_enabled; }

void init_raw_breakpoint_without_location(breakpoint &b, veskarch *arch, bptype type) {
  b.type = type;
  b.arch = arch;
  b.language = current_language() ? current_language()->la_language : language_unknown;
  b.input_radix = int(input_radix());
  b.thread = -1;
  b.task = 0;
  b.enable = bp_enabled;
  b.disposition = disp_del;
  b.number = 0;
  b.frame = null_frame_id;
  b.related_breakpoint = &b;
  b.loc.clear();
  b.silent = b.display_canonical = b.condition_not_parsed = false;
  b.ignore_count = b.enable_count = b.hit_count = 0;
  b.commands.reset();
  b.pspace = nullptr;
  b.addr_string.clear();
  b.filter.clear();
  b.addr_string_range_end.clear();
  b.cond_string.clear();
  b.extra_string.clear();
  b.py_bp_object = nullptr;
}

breakpoint *set_raw_breakpoint(veskarch *arch, const symtab_and_line &sal, bptype type, breakpoint_ops kind) {
  std::unique_ptr<breakpoint> made = kind();
  breakpoint &b = *made;
  init_raw_breakpoint_without_location(b, arch, type);
  add_location_to_breakpoint(b, sal);
  if (type == bp_catchpoint) {
    b.pspace = sal.pspace;
  } else {
    if (!sal.pspace) internal_error(__FILE__, __LINE__, "%s", "sal.pspace != NULL");
    if (type != bp_breakpoint && type != bp_hardware_breakpoint) b.pspace = sal.pspace;
  }
  all_breakpoints().push_back(std::move(made));
  return &b;
}

veskarch *get_sal_arch(const symtab_and_line &sal) {
  if (sal.section && sal.section->owner) return get_objfile_arch(*sal.section->owner);
  if (sal.symtab && sal.symtab->objfile) return get_objfile_arch(*sal.symtab->objfile);
  return nullptr;
}

CORE_ADDR adjust_breakpoint_address(veskarch *arch, CORE_ADDR address, bptype type) {
  // Watchpoints and catchpoints watch data or events, not an instruction.
  if (type == bp_watchpoint || type == bp_hardware_watchpoint || type == bp_read_watchpoint ||
      type == bp_access_watchpoint || type == bp_catchpoint)
    return address;
  if (!arch || !veskarch_adjust_breakpoint_address_p(arch)) return address;
  const CORE_ADDR adjusted = veskarch_adjust_breakpoint_address(arch, address);
  if (adjusted != address)
    warning("Breakpoint address adjusted from %s to %s.", hex_string_custom(LONGEST(address), 8),
            hex_string_custom(LONGEST(adjusted), 8));
  return adjusted;
}

namespace {

/// Where `pc`, in a function's own code, is its transfer into an inlined copy that the function calls
/// (`function_entries::copy_entered_through`), where the copy's call begins: the copy's first code. A stop there is at
/// the start of the copy's call, which is yet to be entered.
std::optional<CORE_ADDR> own_transfer_into_copy(veskarch *arch, CORE_ADDR pc) {
  const std::shared_ptr<const function_entries> entries = arch != nullptr ? function_entries::at(arch, pc) : nullptr;
  const std::optional<CORE_ADDR> into = entries != nullptr ? entries->copy_entered_through(pc) : std::nullopt;
  if (!into) return std::nullopt;
  const block *here = function_block_of(block_for_pc(pc));
  const block *copy = function_block_of(block_for_pc(*into));
  if (here == nullptr || copy == nullptr || here == copy || !block_inlined_p(copy) || block_inlined_p(here) ||
      function_block_of(copy->superblock) != here)
    return std::nullopt;
  // Where the copy's call begins, as its breakpoint stops there: not a line of the call that begins its pass in
  // code of no line outside the copy, later in the call.
  const std::vector<code_entry> entries_of_copy = entries->copy_entries(*copy);
  if (std::ranges::none_of(entries_of_copy, [&](const code_entry &e) { return e.once == pc; })) return std::nullopt;
  return into;
}

/// Whether `line` of `file` is written in the definition of a function whose code holds the statement that begins at
/// `statement` and that `caller` calls it from: the statement's own function (its closing brace too), and each copy
/// around it up to `caller`, and none of a function that the statement runs on into. A copy around it of the function
/// of `entered`, the copy that the statement runs on into, is another call of that function: a line of its definition
/// is the entered call's.
bool written_in_function_of(const symtab_and_line &statement, const block *caller, symtab *file, int line,
                            const block *entered) {
  if (statement.symtab == nullptr || file == nullptr ||
      (statement.symtab != file && statement.symtab->filename != file->filename))
    return false;
  if (statement.line == line) return true;
  const std::optional<std::string> text = source_file_text(*statement.symtab);
  if (!text) return false;
  // A line inside each function: the statement's in its own, and the call of each copy in the one around it.
  int inside = statement.line;
  for (const block *b = function_block_of(block_for_pc(statement.pc)); b != nullptr && b != caller;
       b = function_block_of(b->superblock)) {
    const std::optional<std::pair<int, int>> definition = function_definition_lines(*text, inside);
    if (b->function == entered->function) return false;
    if (definition && definition->first <= line && line <= definition->second) return true;
    if (!block_inlined_p(b) || b->function->symtab == nullptr || b->function->symtab->filename != file->filename)
      return false;
    inside = b->function->line;
  }
  return false;
}

/// An address where inlined functions begin is shown, as the stop there shows it, at the call of the outermost of
/// them in the function it names; so is the function's transfer into a copy that it calls.
void show_call_site(bp_location &location) {
  const symbol *hidden = nullptr;
  const CORE_ADDR code = own_transfer_into_copy(location.arch, location.address).value_or(location.address);
  for (const block *cur = block_for_pc(code); cur != nullptr; cur = cur->superblock) {
    if (cur->function == nullptr) continue;
    if (cur->function == location.named_function) {
      if (hidden != nullptr && hidden->symtab != nullptr && hidden->line != 0) {
        location.symtab = hidden->symtab;
        location.line_number = hidden->line;
      }
      return;
    }
    if (!block_inlined_p(cur)) return;
    hidden = cur->function;
  }
}

/// Whether the address of `sal` begins the pass of the line it names outside that line's code: the caller's
/// transfer into a copy, or code of no line before a line. The address names that line, as `info line` says, in the
/// function whose line it is. Not where the line is the copy's that a transfer of the function's own enters: the
/// stop there is at the call, the copy yet to be entered, as at a copy's first instruction.
bool begins_named_line(const symtab_and_line &sal) {
  if (!sal.explicit_pc || sal.symtab == nullptr) return false;
  const std::optional<symtab_and_line> begun = line_begun_at(sal.pc);
  if (!begun || begun->symtab != sal.symtab || begun->line != sal.line) return false;
  veskarch *arch = get_sal_arch(sal);
  const std::optional<CORE_ADDR> into = own_transfer_into_copy(arch, sal.pc);
  if (!into) return true;
  const symbol *shown = function_shown_at(sal.pc, sal.symtab, sal.line);
  return shown == nullptr || shown->ginfo.value.block == nullptr ||
         !contained_in(block_for_pc(*into), shown->ginfo.value.block);
}

/// Whether the line of `sal` is one of a function around the inlined copy whose code is at its address, as a closing
/// brace after the copy's last statement is: a stop there is at that line, not the copy's.
bool line_of_function_around(const symtab_and_line &sal) {
  const block *body = line_function_body_at(sal.pc, sal.symtab, sal.line);
  const block *here = function_block_of(block_for_pc(sal.pc));
  return body != nullptr && here != nullptr && here != body && contained_in(here, body);
}

} // namespace

bp_location &add_location_to_breakpoint(breakpoint &b, const symtab_and_line &sal) {
  // Before the location joins the list, which sorts by program space.
  if (!sal.pspace) internal_error(__FILE__, __LINE__, "%s", "loc->pspace != NULL");
  veskarch *arch = get_sal_arch(sal);
  if (!arch) arch = b.arch;
  const CORE_ADDR adjusted = adjust_breakpoint_address(arch, sal.pc, b.type);
  std::shared_ptr<bp_location> made = b.allocate_location();
  bp_location &location = *made;
  // After every location at the same address, before the first at a higher one.
  auto at = std::upper_bound(b.loc.begin(), b.loc.end(), adjusted,
                             [](CORE_ADDR address, const auto &other) { return address < other->address; });
  b.loc.insert(at, std::move(made));
  location.requested_address = sal.pc;
  location.address = adjusted;
  location.pspace = sal.pspace;
  location.probe = sal.probe;
  location.section = sal.section;
  location.arch = arch;
  location.line_number = sal.line;
  location.shown_line = sal.shown_line;
  location.symtab = sal.symtab;
  location.counts_when = sal.counts_when;
  location.continues_from = sal.continues_from;
  location.at_address = sal.explicit_pc;
  // At the caller's statement that falls into a copy that is all loop, a stop for the statement's own line is at
  // that statement, before it has run, and so is one at its address. A stop for the copy, a line of it or the line
  // that calls it waits for the statement to run and is at the copy's first address, in the copy; where the
  // statement is the last of the copy called before, it is at that call instead, in the copy's caller.
  symbol *caller = nullptr;
  location.call_entered_at.reset();
  location.stops_past_statement.reset();
  location.decided_past_work = false;
  location.also_stops_past.clear();
  if (const std::shared_ptr<const function_entries> entries = function_entries::at(arch, sal.pc);
      entries != nullptr && entries->statement_into_copy_at(sal.pc)) {
    const symtab_and_line statement = find_pc_line(sal.pc, false);
    const std::optional<copy_reached> call = sal.explicit_pc ? std::nullopt : entries->copy_entered_past_copy(sal.pc);
    // The function asked for by name, where it is the entered copy's, is that call's: the statement is another's.
    const bool asked_entered = call && sal.function != nullptr && call->copy->function != nullptr &&
                               (sal.function->ginfo.value.block == call->copy ||
                                symbol_natural_name(*sal.function) == symbol_natural_name(*call->copy->function));
    if (call && call->copy->function->symtab != nullptr &&
        (asked_entered || !written_in_function_of(statement, function_block_of(call->copy->superblock), sal.symtab,
                                                  sal.line, call->copy))) {
      location.line_number = call->copy->function->line;
      location.shown_line = 0;
      location.symtab = call->copy->function->symtab;
      location.call_entered_at = call->at;
      caller = function_block_of(call->copy->superblock)->function;
    } else if (!call && !sal.explicit_pc && (is_breakpoint(b) || b.type == bp_until) && statement.symtab != nullptr &&
               sal.symtab != nullptr && (statement.symtab != sal.symtab || statement.line != sal.line)) {
      location.stops_past_statement = entries->statement_falls_into(sal.pc);
    } else if (statement.symtab != nullptr && !line_of_function_around(sal)) {
      location.line_number = statement.line;
      location.shown_line = 0;
      location.symtab = statement.symtab;
    }
  }
  // A line's place at the last work of the line before it, which runs straight on to where the line's pass begins:
  // the stop waits for that work to run and is decided there.
  if (!location.stops_past_statement && sal.decided_at != 0 && !sal.explicit_pc &&
      (is_breakpoint(b) || b.type == bp_until)) {
    location.stops_past_statement = sal.decided_at;
    location.decided_past_work = true;
    location.also_stops_past = sal.also_decided_at;
  }
  set_breakpoint_location_function(location, sal.explicit_pc || sal.explicit_line);
  // A stop decided past the line before's last work is in the line's function: where that work runs on into it (the
  // loop that the line heads), or where it is the last of a copy that the line is of, the copy just left, though the
  // work may run on into another copy of the same function (the next call, begun right there).
  CORE_ADDR shown_at = location.stops_past_statement.value_or(location.address);
  if (location.stops_past_statement && sal.symtab != nullptr)
    if (const block *left = line_function_body_at(location.address, sal.symtab, sal.line);
        left != nullptr && line_function_body_at(shown_at, sal.symtab, sal.line) != left)
      shown_at = location.address;
  location.named_function = caller != nullptr ? caller : position_function(sal, shown_at);
  if (sal.explicit_pc && !begins_named_line(sal)) show_call_site(location);
  // The traps that mark the passes which a stop here counts: plain ones, at the addresses as they stand.
  location.marks.clear();
  location.marked.clear();
  for (const CORE_ADDR at : sal.marked_at) {
    std::shared_ptr<bp_location> mark = b.allocate_location();
    mark->requested_address = at;
    mark->address = adjust_breakpoint_address(arch, at, b.type);
    mark->pspace = location.pspace;
    mark->section = location.section;
    mark->arch = arch;
    mark->line_number = location.line_number;
    mark->symtab = location.symtab;
    mark->named_function = location.named_function;
    location.marks.push_back(std::move(mark));
  }
  return location;
}

symbol *position_function(const symtab_and_line &sal, CORE_ADDR address) {
  // A function asked for by name is the one shown, also where a function inlined into it begins with it.
  const block *asked = sal.function != nullptr ? sal.function->ginfo.value.block : nullptr;
  const CORE_ADDR code = inline_code_address(address);
  // A line of a copy that control leaves there, on its way out, such as its closing brace: the stop shows the copy.
  if (!sal.explicit_pc)
    if (const std::optional<copy_left> left = copy_left_for_line_at(code, sal.symtab, sal.line))
      return left->copy->function;
  // A line of the function whose code at the address is a transfer into a copy written outside it (a loop's test
  // that runs on into the next call): the line is the transfer's function's, whose code it is.
  if (!sal.explicit_pc && code != address && line_function_body_at(code, sal.symtab, sal.line) == nullptr)
    if (const block *body = line_function_body_at(address, sal.symtab, sal.line); body != nullptr && body->function)
      return body->function;
  if (asked != nullptr && asked->startaddr <= code && code < asked->endaddr) return sal.function;
  // An address names the code there, whatever line it has: the functions inlined at it are yet to be entered. Where
  // it begins a line's pass outside the line's code, it is in the function of that line, as a stop there is.
  if (sal.explicit_pc && !begins_named_line(sal)) return function_entered_at(address);
  // A line names the function whose definition holds it, where one of the bodies at the address is written around
  // it: the copies inside that one are hidden at the stop, wherever in them the address lies.
  if (!sal.explicit_pc) {
    if (const block *body = line_function_body_at(code, sal.symtab, sal.line); body != nullptr && body->function)
      return body->function;
  }
  return function_shown_at(address, sal.symtab, sal.line);
}

const block *function_scope_at(CORE_ADDR address, const symbol *function) {
  const block *innermost = block_for_pc(address);
  if (function == nullptr) return innermost;
  // The blocks below a function's own belong to the functions inlined into it. Where the address is the caller's
  // transfer into a copy, the function is named from the code it leads to (`inline_code_address`), and so is its
  // scope: the copy entered, not one that the transfer lies in.
  // Where a stop at the address waits for the caller's statement there, which falls into a copy, the scope is the
  // copy's, where the stop is decided.
  const symtab *file = function != nullptr ? function->symtab : nullptr;
  veskarch *arch = file != nullptr && file->objfile != nullptr ? get_objfile_arch(*file->objfile) : nullptr;
  const std::shared_ptr<const function_entries> entries =
      arch != nullptr ? function_entries::at(arch, address) : nullptr;
  const CORE_ADDR past = entries != nullptr ? entries->statement_falls_into(address).value_or(address) : address;
  for (const CORE_ADDR from : {inline_code_address(address), address, past}) {
    const block *candidate = nullptr;
    for (const block *cur = block_for_pc(from); cur != nullptr; cur = cur->superblock) {
      if (candidate == nullptr) candidate = cur;
      if (cur->function == function) return candidate;
      if (cur->function != nullptr) candidate = nullptr;
    }
  }
  return innermost;
}

const block *position_scope(const symtab_and_line &sal) {
  const symbol *function = position_function(sal, sal.pc);
  // A line of a copy that control leaves at the address is read where the stop's frames stand, in the copy's code.
  if (!sal.explicit_pc && function != nullptr)
    if (const std::optional<copy_left> left = copy_left_for_line_at(inline_code_address(sal.pc), sal.symtab, sal.line);
        left && left->copy == function->ginfo.value.block)
      return function_scope_at(left->from, function);
  return function_scope_at(sal.pc, function);
}

const block *location_scope(const bp_location &location) {
  // A line of a copy that the stop has just left is read where the stop's frames stand, in the copy's code.
  for (const CORE_ADDR stop : {location.address, location.stops_past_statement.value_or(location.address)})
    if (const std::optional<CORE_ADDR> from = left_copy_stood_for(location, stop))
      return function_scope_at(*from, location.named_function);
  return function_scope_at(location.address, location.named_function);
}

void set_breakpoint_location_function(bp_location &location, bool explicit_loc) {
  breakpoint &owner = *location.owner;
  if (owner.type != bp_breakpoint && owner.type != bp_hardware_breakpoint && !is_tracepoint(owner)) return;
  std::string_view name;
  CORE_ADDR start = 0;
  bool is_gnu_ifunc = false;
  if (!find_pc_partial_function_gnu_ifunc(location.address, &name, &start, nullptr, &is_gnu_ifunc)) return;
  if (is_gnu_ifunc && !explicit_loc) {
    if (location.pspace != current_program_space())
      internal_error(__FILE__, __LINE__, "%s", "loc->pspace == current_program_space");
    const gnu_ifunc_fns *ifunc = gnu_ifunc();
    std::optional<CORE_ADDR> target = ifunc ? ifunc->gnu_ifunc_resolve_name(name) : std::nullopt;
    if (target) {
      // Break at the function the resolver would pick, not at the resolver, and name that function's line.
      location.requested_address = *target;
      location.address = adjust_breakpoint_address(location.arch, *target, owner.type);
      const symtab_and_line chosen = find_pc_line(*target, false);
      location.symtab = chosen.symtab;
      location.line_number = chosen.line;
    } else if (owner.type == bp_breakpoint && owner.loc.size() == 1 && owner.related_breakpoint == &owner) {
      owner.type = bp_gnu_ifunc_resolver;
      location.related_address = start;
    }
  }
  if (!name.empty()) location.function_name = std::string(name);
}

breakpoint *get_breakpoint(int number) {
  for (const auto &b : all_breakpoints())
    if (b->number == number) return b.get();
  return nullptr;
}

breakpoint *iterate_over_breakpoints(const std::function<bool(breakpoint &)> &callback) {
  // The callback may delete the breakpoint it is given, and only that one.
  std::vector<breakpoint *> order;
  order.reserve(all_breakpoints().size());
  for (const auto &b : all_breakpoints()) order.push_back(b.get());
  for (breakpoint *b : order)
    if (callback(*b)) return b;
  return nullptr;
}

const command_lines *breakpoint_commands(const breakpoint &b) { return b.commands.get(); }

void clear_breakpoint_hit_counts() {
  for (const auto &b : all_breakpoints()) b->hit_count = 0;
}

bool compare_breakpoints(const breakpoint *a, const breakpoint *b) {
  if (a->number != b->number) return a->number < b->number;
  return std::less<const breakpoint *>()(a, b);
}

void breakpoint_set_silent(breakpoint &b, bool silent) {
  if (b.silent == silent) return;
  b.silent = silent;
  observers().breakpoint_modified.notify(&b);
}
void breakpoint_set_thread(breakpoint &b, int thread) {
  if (b.thread == thread) return;
  b.thread = thread;
  observers().breakpoint_modified.notify(&b);
}
void breakpoint_set_task(breakpoint &b, int task) {
  if (b.task == task) return;
  b.task = task;
  observers().breakpoint_modified.notify(&b);
}

void breakpoint_set_commands(breakpoint &b, command_lines commands) {
  validate_commands_for_breakpoint(b, commands);
  b.commands = std::make_shared<const command_lines>(std::move(commands));
  if (is_tracepoint(b)) tracepoint_commands_replaced(static_cast<tracepoint &>(b));
  observers().breakpoint_modified.notify(&b);
}

void set_breakpoint_condition(breakpoint &b, const char *text, int from_tty) {
  watchpoint *w = is_watchpoint(b) ? static_cast<watchpoint *>(&b) : nullptr;
  if (!text || !*text) {
    b.cond_string.clear();
    if (w) {
      w->cond_exp.reset();
      w->cond_exp_valid_block = nullptr;
    }
    for (const auto &location : b.loc) location->cond.reset();
    if (from_tty) printf_filtered("Breakpoint %d now unconditional.\n", b.number);
  } else if (w) {
    // Parsed once, without a scope: the innermost block it needs is where it is evaluated.
    const char *arg = text;
    pstate().innermost_block = nullptr;
    expression_up parsed = parse_exp_1(&arg, 0, nullptr, false);
    if (*arg) error("Junk at end of expression");
    w->cond_exp = std::move(parsed);
    w->cond_exp_valid_block = pstate().innermost_block;
    b.cond_string = text;
    b.condition_not_parsed = false;
  } else {
    // Each location reads the condition in its own scope; all are read before anything changes, so that a
    // condition that does not read leaves the breakpoint as it was.
    std::vector<decltype(bp_location::cond)> parsed;
    for (const auto &location : b.loc) {
      const char *arg = text;
      parsed.push_back(parse_exp_1(&arg, location->address, location_scope(*location), false));
      if (*arg) error("Junk at end of expression");
    }
    b.cond_string = text;
    b.condition_not_parsed = false;
    for (size_t i = 0; i < b.loc.size(); ++i) b.loc[i]->cond = std::move(parsed[i]);
  }
  mark_breakpoint_modified(b);
  observers().breakpoint_modified.notify(&b);
}

bp_location &find_location_by_number(const char *text) {
  const char *dot = std::strchr(text, '.');
  if (!dot || dot == text) error("Bad breakpoint number '%s'", text);
  const std::string number_text(text, dot);
  const char *cursor = number_text.c_str();
  const int number = get_number(cursor);
  breakpoint *b = number == 0 ? nullptr : get_breakpoint(number);
  if (!b) error("Bad breakpoint number '%s'", number_text);
  const char *location_text = dot + 1;
  const char *at = location_text;
  const int index = get_number(at);
  if (index <= 0 || size_t(index) > b->loc.size()) error("Bad breakpoint location number '%s'", location_text);
  return *b->loc[size_t(index) - 1];
}

int hw_breakpoint_used_count() {
  int count = 0;
  for (const auto &b : all_breakpoints())
    if (b->type == bp_hardware_breakpoint && breakpoint_enabled(*b))
      for (const auto &location : b->loc) count += b->resources_needed(*location);
  return count;
}

} // namespace vesk
