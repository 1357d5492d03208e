// Entry values from call sites: the call site of the caller that entered a frame's function, and the argument that
// the caller computed there, evaluated in the caller's frame.
#include "vesk/readers/dwarf/entry_values.h"

#include "formats/dwarf/operation_constants.h"
#include "libquarn/format.h"
#include "orx/core/architecture.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace vesk {

namespace {

// Recovers the value an argument had when its function was entered, and finds the tail calls that
// may lie between a caller and a callee. For a value, value_of_dwarf_block_entry turns the
// parameter's location into a lookup key, dwarf_expr_reg_to_entry_parameter finds the matching
// record at the caller's call site, and entry_parameter_to_value evaluates that record in the
// caller's frame. For a chain, call_site_find_chain searches tail call lists and keeps what the
// candidate paths share. Both resolve call targets through call_site_to_target_addr. What cannot
// be determined is raised as NO_ENTRY_VALUE_ERROR, which call_site_find_chain turns into null and
// the value path passes on.
std::string msymbol_name_at(CORE_ADDR pc) {
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(pc);
  return msymbol ? std::string(symbol_print_name(msymbol.minsym->ginfo)) : std::string("???");
}

/// The call sites that tail-call from the function at exactly `addr`.
const call_site *func_addr_to_tail_call_list(veskarch *arch, CORE_ADDR addr) {
  symbol *sym = find_pc_function(addr);
  // The address must be the function's first. With a function starting at 0x1000, looking up
  // 0x1004 can find the same symbol but is refused here, because a call target inside a function
  // is not a call of that function.
  if (sym == nullptr || sym->ginfo.value.block->startaddr != addr)
    throw_error(NO_ENTRY_VALUE_ERROR, "DW_TAG_GNU_call_site resolving failed to find function name for address %s",
                paddress(arch, addr));
  type *t = sym->type;
  if (t == nullptr || t->code() != TYPE_CODE_FUNC)
    internal_error(__FILE__, __LINE__, "%s", "TYPE_CODE (type) == TYPE_CODE_FUNC");
  if (t->main_type->type_specific_field != TYPE_SPECIFIC_FUNC)
    internal_error(__FILE__, __LINE__, "%s", "TYPE_SPECIFIC_FIELD (type) == TYPE_SPECIFIC_FUNC");
  const func_type *stuff = t->main_type->type_specific.func_stuff;
  // Null means that no tail calls are recorded, and both users of the list take it as an empty
  // one. Further sites follow through tail_call_next.
  return stuff != nullptr ? static_cast<const call_site *>(stuff->tail_call_list) : nullptr;
}

/// A function that can reach itself through tail calls cannot tell its entry values.
void func_verify_no_selftailcall(veskarch *arch, CORE_ADDR verify_addr) {
  // Targets already queued. Without this set, two other functions that tail-call each other would
  // keep the loop running. Verifying A with A to B, B to C and C to B queues B and C once each,
  // then stops. The verified address need not be entered, since reaching it throws.
  std::unordered_set<CORE_ADDR> visited;
  std::vector<CORE_ADDR> todo{verify_addr};
  visited.reserve(64);
  while (!todo.empty()) {
    const CORE_ADDR addr = todo.back();
    todo.pop_back();
    for (const call_site *site = func_addr_to_tail_call_list(arch, addr); site != nullptr;
         site = site->tail_call_next) {
      // No frame exists for these hypothetical calls, so the caller is null. A reachable tail call
      // whose target needs a DWARF expression therefore throws, and the entry value is given up:
      // such a call might lead back to the verified function.
      const CORE_ADDR target = call_site_to_target_addr(arch, *site, nullptr);
      if (target == verify_addr)
        throw_error(NO_ENTRY_VALUE_ERROR,
                    "DW_OP_GNU_entry_value resolving has found function \"%s\" at %s can call itself via tail calls",
                    msymbol_name_at(verify_addr), paddress(arch, verify_addr));
      if (visited.insert(target).second) todo.push_back(target);
    }
  }
}

bool parameter_matches(const call_site_parameter &p, call_site_parameter_kind kind, call_site_parameter_u kind_u) {
  // The kind says which union member is meaningful, so it must agree before a member is compared.
  if (p.kind != kind) return false;
  switch (kind) {
  case CALL_SITE_PARAMETER_DWARF_REG: return p.u.dwarf_reg == kind_u.dwarf_reg;
  case CALL_SITE_PARAMETER_FB_OFFSET: return p.u.fb_offset == kind_u.fb_offset;
  case CALL_SITE_PARAMETER_PARAM_OFFSET: return p.u.param_offset == kind_u.param_offset;
  }
  return false;
}

/// The argument's value, computed in the caller: the call site's expression is a value, not a location.
value_ref_ptr entry_parameter_to_value(const entry_parameter &entry, std::span<const uint8_t> expression,
                                       struct type *t) {
  // The recorded bytes are copied because an operator has to be appended. An expression that
  // pushes 5 would otherwise describe the object in memory at address 5; with DW_OP_stack_value at
  // its end the result is 5 itself.
  std::vector<uint8_t> as_value(expression.begin(), expression.end());
  as_value.push_back(DW_OP_stack_value);
  return dwarf2_evaluate_loc_desc(t, entry.caller, as_value, *entry.per_cu);
}

/// The referenced object's entry value, kept with a reference made from a call site.
class entry_data_closure final : public lval_closure {
public:
  explicit entry_data_closure(value_ref_ptr target) : target(std::move(target)) {}
  // The copy holds the same target value, not a duplicate of it.
  std::unique_ptr<lval_closure> copy() const override { return std::make_unique<entry_data_closure>(target); }
  value_ref_ptr target;
};

/// Dereferencing such a reference gives the value at entry, not what memory holds now.
class entry_data_value_operations final : public lval_funcs {
public:
  // Nothing is left to fetch: value_of_dwarf_block_entry fills in the reference's bytes itself and
  // clears its lazy flag.
  void read(value &) const override {}
  void write(value &, const value &) const override { error("Attempt to assign to an unmodifiable value."); }
  value *coerce_ref(const value &reference) const override {
    // The cast is unchecked, so these operations must only be installed on a value together with
    // an entry_data_closure, as value_of_dwarf_block_entry does.
    const auto *closure = static_cast<const entry_data_closure *>(reference.computed_closure.get());
    // The closure keeps it; the caller takes a reference of its own.
    return closure->target.get();
  }
};

const lval_funcs &entry_data_value_funcs() {
  static const entry_data_value_operations operations;
  return operations;
}

} // namespace

// Handed out by reference so that the setting's command can store straight into it; the static
// keeps that storage alive for the whole run.
unsigned &entry_values_debug() {
  static unsigned level = 0;
  return level;
}

CORE_ADDR call_site_to_target_addr(veskarch *arch, const call_site &site, frame_info *caller) {
  switch (site.target_kind) {
  case FIELD_LOC_KIND_DWARF_BLOCK: {
    // A site's pc is the address the call returns to. Looking up the name at one byte less stays
    // inside the call instruction, which matters when the call is the last instruction of its
    // function and the return address already belongs to the next one.
    if (site.target.block == nullptr)
      throw_error(NO_ENTRY_VALUE_ERROR, "DW_AT_GNU_call_site_target is not specified at %s in %s",
                  paddress(arch, site.pc), msymbol_name_at(site.pc - 1));
    if (caller == nullptr)
      throw_error(NO_ENTRY_VALUE_ERROR,
                  "DW_AT_GNU_call_site_target DWARF block resolving requires known frame which is currently not "
                  "available at %s in %s",
                  paddress(arch, site.pc), msymbol_name_at(site.pc - 1));
    type *func_ptr = get_builtin_type(arch).builtin_func_ptr;
    const dwarf2_locexpr_baton &block = *site.target.block;
    value_ref_ptr v = dwarf2_evaluate_loc_desc(func_ptr, caller, block.data, *block.per_cu);
    // If the expression described a memory location, the address of that location is the target.
    // Otherwise, as when it names a register, the target is the pointer the value contains.
    return v->lval == lval_memory ? value_address(*v) : value_as_address(*v);
  }
  case FIELD_LOC_KIND_PHYSNAME: {
    const char *name = site.target.physname != nullptr ? site.target.physname : "";
    const bound_minimal_symbol msymbol = lookup_minimal_symbol(name);
    if (!msymbol)
      throw_error(NO_ENTRY_VALUE_ERROR, "Cannot find function \"%s\" for a call site target at %s in %s", name,
                  paddress(arch, site.pc), msymbol_name_at(site.pc - 1));
    return msymbol.address();
  }
  case FIELD_LOC_KIND_PHYSADDR: return site.target.physaddr;
  default: internal_error(__FILE__, __LINE__, "%s", "invalid call site target kind");
  }
}

const call_site_parameter *call_site_parameter_for(const call_site &site, call_site_parameter_kind kind,
                                                   call_site_parameter_u kind_u) {
  // Slots past the count were never filled, or hold a parameter whose reading failed half-way.
  for (const call_site_parameter &p : site.parameter.first(site.parameter_count))
    if (parameter_matches(p, kind, kind_u)) return &p;
  return nullptr;
}

entry_parameter dwarf_expr_reg_to_entry_parameter(frame_info *frame, call_site_parameter_kind kind,
                                                  call_site_parameter_u kind_u) {
  // An inlined function was not entered by a call instruction, so the search moves out to the
  // frame of the function whose code really was called.
  while (get_frame_type(frame) == INLINE_FRAME) {
    frame = get_prev_frame(frame);
    if (frame == nullptr) internal_error(__FILE__, __LINE__, "%s", "frame != NULL");
  }
  const CORE_ADDR func_addr = get_frame_func(frame);
  veskarch *arch = get_frame_arch(frame);
  frame_info *caller = get_prev_frame(frame);
  // A missing caller is let through here so that it gets its own message below.
  if (caller != nullptr && frame_unwind_arch(frame) != arch) {
    auto name = [](veskarch *a) {
      const orx_arch_info *info = veskarch_orx_arch_info(a);
      return info != nullptr ? std::string(info->printable_name) : std::string("?");
    };
    throw_error(NO_ENTRY_VALUE_ERROR,
                "DW_OP_GNU_entry_value resolving callee veskarch %s (of %s (%s)) does not match caller veskarch %s",
                name(arch), paddress(arch, func_addr), msymbol_name_at(func_addr), name(frame_unwind_arch(frame)));
  }
  if (caller == nullptr)
    throw_error(NO_ENTRY_VALUE_ERROR, "DW_OP_GNU_entry_value resolving requires caller of %s (%s)",
                paddress(arch, func_addr), msymbol_name_at(func_addr));
  const CORE_ADDR caller_pc = get_frame_pc(caller);
  // The site is used without a null test, so this relies on call_site_for_pc reporting a missing
  // site as an error. find_call_site_for_pc is the form whose result dwarf_block_entry_missing
  // tests for null.
  const call_site *site = call_site_for_pc(arch, caller_pc);
  const CORE_ADDR target = call_site_to_target_addr(arch, *site, caller);
  // The frame may have been reached by a tail call. If the caller calls g and g jumps to f, the
  // site's target is g while the frame belongs to f, and the arguments recorded there are those of
  // g.
  if (target != func_addr)
    throw_error(NO_ENTRY_VALUE_ERROR,
                "DW_OP_GNU_entry_value resolving expects callee %s at %s but the called frame is for %s at %s",
                msymbol_name_at(target), paddress(arch, target), msymbol_name_at(func_addr), paddress(arch, func_addr));
  // A matching target is not enough: if the function can reach itself by tail calls, the running
  // activation may be a later one, with arguments other than those of this call site.
  func_verify_no_selftailcall(arch, func_addr);
  if (const call_site_parameter *p = call_site_parameter_for(*site, kind, kind_u)) return {p, site->per_cu, caller};
  throw_error(NO_ENTRY_VALUE_ERROR, "Cannot find matching parameter at DW_TAG_GNU_call_site %s at %s",
              paddress(arch, caller_pc), msymbol_name_at(caller_pc));
}

bool dwarf_block_entry_missing(frame_info *frame, std::span<const uint8_t> block) {
  // The same two decodings that value_of_dwarf_block_entry tries; when both fail, it throws before
  // looking at a frame.
  if (dwarf_block_to_dwarf_reg(block) == -1 && !dwarf_block_to_fb_offset(block)) return true;
  bool missing = false;
  // The steps of `dwarf_expr_reg_to_entry_parameter` up to its call site, in its order, so that an error on the way
  // is left for it to give.
  (void)catch_exception(RETURN_MASK_ERROR, [&] {
    while (get_frame_type(frame) == INLINE_FRAME) {
      frame = get_prev_frame(frame);
      // Leaves the answer false, so that the later reading meets the same missing frame and
      // reports it itself.
      if (frame == nullptr) return;
    }
    (void)get_frame_func(frame);
    veskarch *arch = get_frame_arch(frame);
    frame_info *caller = get_prev_frame(frame);
    // The null test must come first, since the last term reads the caller's pc. An error thrown by
    // a term leaves `missing` false. A wrong callee or an unrecorded parameter is not looked for
    // here, so false does not promise a value.
    missing =
        caller == nullptr || frame_unwind_arch(frame) != arch || find_call_site_for_pc(get_frame_pc(caller)) == nullptr;
  });
  return missing;
}

value_ref_ptr value_of_dwarf_block_entry(struct type *t, frame_info *frame, std::span<const uint8_t> block) {
  call_site_parameter_u kind_u{};
  call_site_parameter_kind kind;
  if (const int reg = dwarf_block_to_dwarf_reg(block); reg != -1) {
    kind = CALL_SITE_PARAMETER_DWARF_REG;
    kind_u.dwarf_reg = reg;
  } else if (const std::optional<int64_t> offset = dwarf_block_to_fb_offset(block)) {
    kind = CALL_SITE_PARAMETER_FB_OFFSET;
    kind_u.fb_offset = CORE_ADDR(*offset);
  } else {
    throw_error(NO_ENTRY_VALUE_ERROR, "DWARF-2 expression error: DW_OP_GNU_entry_value is supported only for single "
                                      "DW_OP_reg* or for DW_OP_fbreg(*)");
  }
  const entry_parameter entry = dwarf_expr_reg_to_entry_parameter(frame, kind, kind_u);
  value_ref_ptr v = entry_parameter_to_value(entry, entry.parameter->value, t);
  type *checked = check_typedef(t);
  // The typedef is stripped only for this test; the results keep the type that was asked for.
  if (checked->code() != TYPE_CODE_REF || checked->target() == nullptr) return v;
  // A reference: what it refers to is the value the call site recorded for the pointed-to object, at the address
  // the reference holds.
  if (entry.parameter->data_value.empty())
    throw_error(NO_ENTRY_VALUE_ERROR, "Cannot resolve DW_AT_GNU_call_site_data_value");
  value_ref_ptr target = entry_parameter_to_value(entry, entry.parameter->data_value, checked->target());
  // Must happen before the value is relabelled as memory. A value still lazy at that point would
  // later be fetched from the new address and show what memory holds now.
  if (target->lazy) value_fetch_lazy(*target);
  // If the reference holds 0x7f00 and the call site recorded 5 for the object, the target becomes
  // a 5 that claims address 0x7f00, so taking its address agrees with the reference.
  target->lval = lval_memory;
  set_value_address(*target, value_as_address(*v));
  value_ref_ptr reference =
      allocate_computed_value(t, &entry_data_value_funcs(), std::make_unique<entry_data_closure>(target));
  std::span<uint8_t> bytes = value_contents_raw(*reference);
  const std::span<const uint8_t> from = value_contents(*v);
  // The shorter length limits the copy, so a size difference between the two values cannot run
  // past either buffer.
  std::copy_n(from.begin(), std::min(bytes.size(), from.size()), bytes.begin());
  reference->lazy = false;
  return reference;
}

namespace {

std::string chain_site_text(veskarch *arch, const call_site *site) {
  return format(" %s(%s)", paddress(arch, site->pc), msymbol_name_at(site->pc - 1));
}

void trace_chain(veskarch *arch, const char *what, const std::vector<const call_site *> &chain) {
  if (entry_values_debug() == 0) return;
  std::string line = format("tailcall: %s:", what);
  for (const call_site *site : chain) line += chain_site_text(arch, site);
  vesk_stdlog()->puts(line + "\n");
}

/// Narrows the result to what it shares with another candidate chain; false when nothing certain is left.
bool chain_candidate(veskarch *arch, std::unique_ptr<call_site_chain> &result,
                     const std::vector<const call_site *> &chain) {
  // The first candidate is certain from both ends, so both counts cover the whole chain. A direct
  // call gives an empty chain with both counts zero, which is still a valid result.
  if (!result) {
    trace_chain(arch, "initial", chain);
    result = std::make_unique<call_site_chain>();
    result->call_site = chain;
    result->callers = result->callees = int(chain.size());
    return true;
  }
  trace_chain(arch, "compare", chain);
  const int length = result->length(), other = int(chain.size());
  int prefix = 0;
  // The old count is one of the limits, so certainty only shrinks from one candidate to the next.
  // Comparing A B D with A C D leaves one certain caller, A, and one certain callee, D, with B
  // ambiguous.
  while (prefix < std::min({result->callers, length, other}) &&
         result->call_site[size_t(prefix)] == chain[size_t(prefix)])
    ++prefix;
  int suffix = 0;
  // Sites are matched from the two ends backwards, so chains of different lengths can still share
  // a tail: A B D against A D also keeps D.
  while (suffix < std::min({result->callees, length, other}) &&
         result->call_site[size_t(length - 1 - suffix)] == chain[size_t(other - 1 - suffix)])
    ++suffix;
  result->callers = prefix;
  result->callees = suffix;
  if (entry_values_debug() != 0) {
    std::string line = "tailcall: reduced:";
    for (int i = 0; i < result->callers; ++i) line += chain_site_text(arch, result->call_site[size_t(i)]);
    line += " |";
    for (int i = 0; i < result->callees; ++i)
      line += chain_site_text(arch, result->call_site[size_t(length - result->callees + i)]);
    vesk_stdlog()->puts(line + "\n");
  }
  if (result->callers == 0 && result->callees == 0) {
    result.reset();
    return false;
  }
  if (result->callers + result->callees >= result->length() && result->length() != result->callers)
    internal_error(__FILE__, __LINE__, "%s", "result->callers + result->callees < result->length");
  return true;
}

std::unique_ptr<call_site_chain> find_chain(veskarch *arch, CORE_ADDR caller_pc, CORE_ADDR callee_pc) {
  // The given pc may lie anywhere in the callee, while call targets are function starts, so the
  // start is what the search compares with.
  const CORE_ADDR callee = get_pc_function_start(callee_pc);
  if (callee == 0) throw_error(NO_ENTRY_VALUE_ERROR, "Unable to find function for PC %s", paddress(arch, callee_pc));
  std::unique_ptr<call_site_chain> result;
  std::vector<const call_site *> chain;
  // Pcs of sites on the current path. They are taken out again on the way back, so a function
  // reached by two paths is walked for both: if f tail-calls g and h, and each tail-calls k, both
  // routes through k become candidates.
  std::unordered_set<CORE_ADDR> visited;
  visited.reserve(64);
  // This ordinary call starts the search but is not entered in the chain, which holds only the
  // tail calls after it.
  const call_site *site = call_site_for_pc(arch, caller_pc);
  // Depth first through the tail calls of each callee, with the intermediate sites in `chain`.
  for (;;) {
    // One site on the way whose target needs a frame throws and ends the whole search, even if
    // candidates were already found, because the unknown target might add another path.
    const CORE_ADDR target = call_site_to_target_addr(arch, *site, nullptr);
    const call_site *descend = nullptr;
    if (target == callee) {
      // The search has to stop on false: the result has been reset, and a further candidate would
      // be taken for the first one and look certain.
      if (!chain_candidate(arch, result, chain)) break;
    } else if (const call_site *first = func_addr_to_tail_call_list(arch, target);
               first != nullptr && !visited.contains(first->pc)) {
      descend = first;
    }
    if (descend != nullptr) {
      visited.insert(descend->pc);
      chain.push_back(descend);
      site = descend;
      continue;
    }
    // Back up to the nearest site with a sibling.
    while (!chain.empty() && chain.back()->tail_call_next == nullptr) {
      visited.erase(chain.back()->pc);
      chain.pop_back();
    }
    // No site on the path has an untried sibling, so the search is complete.
    if (chain.empty()) break;
    visited.erase(chain.back()->pc);
    // The sibling is another tail call in the same intermediate function, so it takes the last
    // place in the chain and the depth stays the same.
    chain.back() = chain.back()->tail_call_next;
    visited.insert(chain.back()->pc);
    site = chain.back();
  }
  // Either no path reached the callee, or the paths found had neither a first nor a last site in
  // common.
  if (!result) {
    const std::string caller_name = msymbol_name_at(caller_pc), callee_name = msymbol_name_at(callee);
    throw_error(NO_ENTRY_VALUE_ERROR,
                "There are no unambiguously determinable intermediate callers or callees between caller function "
                "\"%s\" at %s and callee function \"%s\" at %s",
                caller_name, paddress(arch, caller_pc), callee_name, paddress(arch, callee));
  }
  return result;
}

} // namespace

std::unique_ptr<call_site_chain> call_site_find_chain(veskarch *arch, CORE_ADDR caller_pc, CORE_ADDR callee_pc) {
  std::unique_ptr<call_site_chain> chain;
  // Only the error for an undeterminable chain becomes a null result; another caught error is
  // thrown again. Callers must therefore tell null from a chain of length zero, which means a
  // direct call.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { chain = find_chain(arch, caller_pc, callee_pc); })) {
    if (caught->error != NO_ENTRY_VALUE_ERROR) throw_exception(*caught);
    if (entry_values_debug() != 0) exception_print(*vesk_stdout(), *caught);
    return nullptr;
  }
  return chain;
}

void _initialize_entry_values() {
  command_tables &t = tables();
  add_setshow_zuinteger_cmd(
      "entry-values", class_maintenance, &entry_values_debug(), "Set entry values and tail call frames debugging.",
      "Show entry values and tail call frames debugging.",
      "When non-zero, the process of determining parameter values from function entry point and "
      "tail call frames will be printed.",
      {}, show_sentence("Entry values and tail call frames debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
}

} // namespace vesk
