#include "vesk/run/infcall.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/struct_return.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include "libquarn/format.h"

#include <vector>

namespace vesk {

namespace {

/// Where an architecture wants the return breakpoint of a call.
enum call_dummy_location_kind : int { ON_STACK = 1, AT_ENTRY_POINT = 4 };

bool function_type_p(const type *t) { return t->code() == TYPE_CODE_FUNC || t->code() == TYPE_CODE_METHOD; }

/// Puts back what a call changed when it fails before the program runs.
class saved_call_state {
public:
  saved_call_state() : control_(save_infcall_control_state()), caller_(save_infcall_suspend_state()) {}
  ~saved_call_state() {
    if (caller_) restore_infcall_suspend_state(std::move(caller_));
    if (control_) restore_infcall_control_state(std::move(control_));
  }
  saved_call_state(const saved_call_state &) = delete;
  saved_call_state &operator=(const saved_call_state &) = delete;

  /// The caller's state goes to the dummy frame, which restores it when the call ends.
  infcall_suspend_state_up take_caller() { return std::move(caller_); }
  /// Leaves the thread as it is: where a call made for this one stopped.
  void discard() {
    if (caller_) discard_infcall_suspend_state(std::move(caller_));
    if (control_) discard_infcall_control_state(std::move(control_));
  }
  infcall_control_state_up take_control() { return std::move(control_); }

private:
  infcall_control_state_up control_;
  infcall_suspend_state_up caller_;
};

/// Deletes the breakpoint on std::terminate however the call ends.
struct std_terminate_guard {
  ~std_terminate_guard() {
    [[maybe_unused]] auto ignored = catch_exception(RETURN_MASK_ALL, [] { delete_std_terminate_breakpoint(); });
  }
};

/// The stack pointer a dummy frame starts from: below the red zone, aligned, and never the caller's own, so that
/// two dummy frames in a row get different identities.
CORE_ADDR dummy_frame_stack_start(veskarch *arch, CORE_ADDR old_sp) {
  if (!veskarch_frame_align_p(arch)) return old_sp;
  const bool grows_down = veskarch_inner_than(arch, 1, 2);
  const CORE_ADDR red_zone = CORE_ADDR(veskarch_frame_red_zone_size(arch));
  CORE_ADDR sp = veskarch_frame_align(arch, grows_down ? old_sp - red_zone : old_sp + red_zone);
  if (sp != veskarch_frame_align(arch, sp))
    internal_error(__FILE__, __LINE__, "sp == veskarch_frame_align (veskarch, sp)");
  if (sp == old_sp) sp = veskarch_frame_align(arch, grows_down ? old_sp - 1 : old_sp + 1);
  return sp;
}

/// Where the call starts and where it returns to.
struct call_addresses {
  CORE_ADDR sp, real_pc, bp_addr;
};

call_addresses place_return_breakpoint(veskarch *arch, CORE_ADDR sp, CORE_ADDR funaddr, std::vector<value *> &args,
                                       type *target_values_type) {
  call_addresses where{sp, 0, 0};
  switch (veskarch_call_dummy_location(arch)) {
  case ON_STACK: {
    if (!veskarch_push_dummy_code_p(arch)) internal_error(__FILE__, __LINE__, "veskarch_push_dummy_code_p (veskarch)");
    where.sp = veskarch_push_dummy_code(arch, sp, funaddr, args.data(), int(args.size()), target_values_type,
                                        &where.real_pc, &where.bp_addr, &get_current_regcache());
    // Memory at the return address holds a real instruction, whatever plants the breakpoint there.
    CORE_ADDR bp_place = where.bp_addr;
    int length = 0;
    if (const uint8_t *bytes = veskarch_breakpoint_from_pc(arch, &bp_place, &length))
      write_memory(bp_place, bytes, size_t(length));
    break;
  }
  case AT_ENTRY_POINT:
    where.real_pc = funaddr;
    where.bp_addr = entry_point_address();
    break;
  default: internal_error(__FILE__, __LINE__, "bad switch");
  }
  return where;
}

int parameter_count(type *ftype) { return function_type_p(ftype) ? int(ftype->fields().size()) : 0; }

/// The copy constructor that the class declares, the one the program's source wrote first; null when none is.
const fn_field *declared_copy_constructor(const type *t) {
  const fn_field *found = nullptr;
  for (const fn_fieldlist &list : method_lists(t))
    for (const fn_field &method : list.fn_fields)
      if (cp_copy_constructor_p(method, t) && (found == nullptr || (found->is_artificial && !method.is_artificial)))
        found = &method;
  return found;
}

/// Whether a bitwise copy makes a copy of a T: neither the class nor a base or member declares a copy constructor
/// of its own.
bool copied_bitwise_p(type *t) {
  t = check_typedef(t);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION) return true;
  if (const fn_field *copy = declared_copy_constructor(t); copy != nullptr && !copy->is_artificial) return false;
  for (const field &f : t->fields())
    if (!field_is_static(f) && !copied_bitwise_p(f.type)) return false;
  return true;
}

/// The function of a method with code in the program; null when it has none (it was inlined or never made).
value_ref_ptr method_code(const fn_field &method) {
  if (symbol *sym = lookup_symbol(method.physname, nullptr, VAR_DOMAIN, nullptr))
    return sym->aclass() == LOC_BLOCK && !sym->is_inlined ? value_of_variable(sym, nullptr) : value_ref_ptr();
  if (bound_minimal_symbol msym = lookup_bound_minimal_symbol(method.physname)) {
    value_ref_ptr function = allocate_value_lazy(method.type);
    function->lval = lval_memory;
    function->address = msym.address();
    return function;
  }
  return {};
}

/// The lowest stack address that copies of arguments made for a call keep below the stack pointer, while that call
/// is being made: calls made meanwhile, and the call's own frame, are built below it.
std::optional<CORE_ADDR> &kept_stack_floor() {
  static std::optional<CORE_ADDR> floor;
  return floor;
}

/// Puts back the floor of the calls being made around this one.
class kept_stack_floor_scope {
public:
  kept_stack_floor_scope() : outer_(kept_stack_floor()) {}
  ~kept_stack_floor_scope() { kept_stack_floor() = outer_; }
  kept_stack_floor_scope(const kept_stack_floor_scope &) = delete;
  kept_stack_floor_scope &operator=(const kept_stack_floor_scope &) = delete;

private:
  std::optional<CORE_ADDR> outer_;
};

/// Where a call's frame may start from: below the current frame and below what calls being made keep there.
CORE_ADDR free_stack_top(frame_info *frame) {
  const CORE_ADDR sp = get_frame_sp(frame);
  return kept_stack_floor() ? std::min(sp, *kept_stack_floor()) : sp;
}

/// The copy of a class argument that the C++ ABI passes by invisible reference: the caller makes it in its own
/// frame, with the class's copy constructor, and passes its address. A copy constructor without code in the program
/// cannot be run, and a bitwise copy would be another object than the program passes: that is an error. A value
/// that is no object of the program (what a call returned) is a temporary, which the program makes the parameter of
/// without a copy: it is only placed where the call's own frame leaves it alone.
value_ref_ptr copy_passed_by_reference(veskarch *arch, type *param_type, value &arg) {
  type *t = check_typedef(param_type);
  value_ref_ptr source = value_cast(param_type, *coerce_ref(arg));
  const CORE_ADDR length = t->length;
  const CORE_ADDR copy = veskarch_frame_align(arch, free_stack_top(get_current_frame()) - length);
  CORE_ADDR lowest = copy;
  if (source->lval == not_lval) {
    write_memory(copy, value_contents(*source).data(), size_t(length));
    kept_stack_floor() = lowest;
    return value_from_pointer(lookup_pointer_type(param_type), copy);
  }
  if (source->lval != lval_memory) {
    // The constructor copies from an object in memory: one in registers is copied there first.
    lowest = veskarch_frame_align(arch, lowest - length);
    write_memory(lowest, value_contents(*source).data(), size_t(length));
    source = value_at(param_type, lowest);
  }
  const fn_field *constructor = declared_copy_constructor(t);
  value_ref_ptr function = constructor != nullptr ? method_code(*constructor) : value_ref_ptr();
  kept_stack_floor() = lowest;
  if (function) {
    value_ref_ptr self = value_from_pointer(lookup_pointer_type(param_type), copy);
    value_ref_ptr reference = value_ref(*source);
    value *constructor_args[] = {self.get(), reference.get()};
    call_function_by_hand(*function, constructor_args);
  } else if (copied_bitwise_p(t)) {
    write_memory(copy, value_contents(*source).data(), size_t(length));
  } else {
    const std::optional<std::string> name = type_to_string(param_type);
    error("Cannot pass an argument of type %s by value: its copy constructor has no code in the program.",
          name ? name->c_str() : "<unknown type>");
  }
  return value_from_pointer(lookup_pointer_type(param_type), copy);
}

/// Destroys the copies made for a call once it has returned, as the caller in the program does, with the classes'
/// destructors; a destructor without code in the program is passed over.
void destroy_copies(std::span<const value_ref_ptr> copies) {
  for (const value_ref_ptr &copy : copies) {
    if (!copy) continue;
    type *t = check_typedef(check_typedef(copy->type)->target());
    for (const fn_fieldlist &list : method_lists(t)) {
      if (!list.name.starts_with("~") || list.fn_fields.empty()) continue;
      if (value_ref_ptr destructor = method_code(list.fn_fields.front())) {
        value *self[] = {copy.get()};
        call_function_by_hand(*destructor, self);
      }
      break;
    }
  }
}

/// Makes the copies of the arguments that are passed by invisible reference, from the last to the first, before
/// the call's own frame is built below them; each argument's copy by address, or null.
std::vector<value_ref_ptr> copy_arguments_passed_by_reference(veskarch *arch, type *ftype,
                                                              std::span<value *const> args) {
  std::vector<value_ref_ptr> copies(args.size());
  const int nparams = parameter_count(ftype);
  if (int(args.size()) < nparams || !veskarch_frame_align_p(arch) || !veskarch_inner_than(arch, 1, 2)) return copies;
  for (int i = nparams - 1; i >= 0; --i) {
    type *param_type = ftype->fields()[size_t(i)].type;
    if (param_type != nullptr && language_pass_by_reference(param_type))
      copies[size_t(i)] = copy_passed_by_reference(arch, param_type, *args[size_t(i)]);
  }
  return copies;
}

/// Coerces the arguments, at least as many as the parameters, from the last to the first, as the function's
/// prototype asks; an argument passed by invisible reference is the address of its copy.
void coerce_arguments(veskarch *arch, type *ftype, std::vector<value *> &args, std::vector<value_ref_ptr> &held,
                      std::vector<value_ref_ptr> copies, CORE_ADDR &sp) {
  const int nparams = parameter_count(ftype);
  for (int i = int(args.size()) - 1; i >= 0; --i) {
    type *param_type = i < nparams ? ftype->fields()[size_t(i)].type : nullptr;
    const bool prototyped =
        ftype->code() == TYPE_CODE_METHOD || (param_type != nullptr && ftype->main_type->flag_prototyped);
    value_ref_ptr coerced;
    if (copies[size_t(i)]) {
      coerced = std::move(copies[size_t(i)]);
    } else {
      coerced = value_arg_coerce(arch, *args[size_t(i)], param_type, prototyped, sp);
      if (param_type != nullptr && language_pass_by_reference(param_type)) coerced = value_addr(*coerced);
    }
    args[size_t(i)] = coerced.get();
    held.push_back(std::move(coerced));
  }
}

/// Room for a returned object on the stack; its address.
CORE_ADDR reserve_return_object(veskarch *arch, type *values_type, CORE_ADDR &sp) {
  const bool aligns = veskarch_frame_align_p(arch);
  const CORE_ADDR length = values_type->length;
  if (veskarch_inner_than(arch, 1, 2)) {
    sp -= length;
    if (aligns) sp = veskarch_frame_align(arch, sp);
    return sp;
  }
  if (aligns) sp = veskarch_frame_align(arch, sp);
  const CORE_ADDR address = sp;
  sp += length;
  if (aligns) sp = veskarch_frame_align(arch, sp);
  return address;
}

/// The value the function returned, from the registers saved at the stop or from the object reserved for it.
value_ref_ptr returned_value(veskarch *arch, value &function, type *values_type, type *target_values_type,
                             bool hidden_first_param_p, CORE_ADDR struct_addr) {
  run_control_state &state = run_state();
  if (!state.stop_registers) internal_error(__FILE__, __LINE__, "stop_registers");
  std::unique_ptr<regcache> retcache = regcache_xmalloc(arch, get_regcache_aspace(*state.stop_registers));
  regcache_cpy_no_passthrough(*retcache, *state.stop_registers);
  if (hidden_first_param_p) return value_at(values_type, struct_addr);
  if (check_typedef(target_values_type)->code() == TYPE_CODE_VOID) return allocate_value(values_type);
  switch (veskarch_return_value(arch, &function, target_values_type, nullptr, nullptr, nullptr)) {
  case RETURN_VALUE_REGISTER_CONVENTION:
  case RETURN_VALUE_ABI_RETURNS_ADDRESS:
  case RETURN_VALUE_ABI_PRESERVES_ADDRESS: {
    value_ref_ptr result = allocate_value(values_type);
    veskarch_return_value(arch, &function, values_type, retcache.get(), value_contents_raw(*result).data(), nullptr);
    return result;
  }
  case RETURN_VALUE_STRUCT_CONVENTION: return value_at(values_type, struct_addr);
  }
  internal_error(__FILE__, __LINE__, "missing return value");
}

/// The outcome of a call that did not come back normally: an error that says what happened and where the
/// thread now is.
[[noreturn]] void report_abandoned_call(std::optional<vesk_exception> caught, ptid_t call_thread_ptid,
                                        saved_call_state &saved, const frame_id &dummy_id, CORE_ADDR funaddr) {
  const std::string name = get_function_name(funaddr);
  infcall_control_state_up control = saved.take_control();
  if (caught) {
    discard_infcall_control_state(std::move(control));
    if (caught->reason != RETURN_ERROR) throw_exception(std::move(*caught));
    throw_error(caught->error,
                "%s\nAn error occurred while in a function called from VESK.\nEvaluation of the expression "
                "containing the function\n(%s) will be abandoned.\nWhen the function is done executing, VESK will "
                "silently stop.",
                caught->message, name);
  }
  if (!target_has_execution_current()) {
    discard_infcall_control_state(std::move(control));
    error("The program being debugged exited while in a function called from VESK.\nEvaluation of the "
          "expression containing the function\n(%s) will be abandoned.",
          name);
  }
  run_control_state &state = run_state();
  if (inferior_ptid() != call_thread_ptid) {
    discard_infcall_control_state(std::move(control));
    if (state.stopped_by_random_signal)
      error("The program received a signal in another thread while\nmaking a function call from VESK.\n"
            "Evaluation of the expression containing the function\n(%s) will be abandoned.\nWhen the function "
            "is done executing, VESK will silently stop.",
            name);
    error("The program stopped in another thread while making a function call from VESK.\nEvaluation of the "
          "expression containing the function\n(%s) will be abandoned.\nWhen the function is done executing, "
          "VESK will silently stop.",
          name);
  }
  if (state.stopped_by_random_signal) {
    if (infcall_config().unwind_on_signal_p) {
      dummy_frame_pop(dummy_id);
      restore_infcall_control_state(std::move(control));
      error("The program being debugged was signaled while in a function called from VESK.\nVESK has restored "
            "the context to what it was before the call.\nTo change this behavior use \"set unwindonsignal "
            "off\".\nEvaluation of the expression containing the function\n(%s) will be abandoned.",
            name);
    }
    discard_infcall_control_state(std::move(control));
    error("The program being debugged was signaled while in a function called from VESK.\nVESK remains in the "
          "frame where the signal was received.\nTo change this behavior use \"set unwindonsignal on\".\n"
          "Evaluation of the expression containing the function\n(%s) will be abandoned.\nWhen the function is "
          "done executing, VESK will silently stop.",
          name);
  }
  if (state.stop_stack_dummy == STOP_STD_TERMINATE) {
    dummy_frame_pop(dummy_id);
    restore_infcall_control_state(std::move(control));
    error("The program being debugged entered a std::terminate call, most likely\ncaused by an unhandled C++ "
          "exception.  VESK blocked this call in order\nto prevent the program from being terminated, and has "
          "restored the\ncontext to its original state before the call.\nTo change this behaviour use \"set "
          "unwind-on-terminating-exception off\".\nEvaluation of the expression containing the function (%s)\n"
          "will be abandoned.",
          name);
  }
  if (state.stop_stack_dummy == STOP_NONE) {
    // A breakpoint in the function: the user may look at it there.
    discard_infcall_control_state(std::move(control));
    error("The program being debugged stopped while in a function called from VESK.\nEvaluation of the "
          "expression containing the function\n(%s) will be abandoned.\nWhen the function is done executing, "
          "VESK will silently stop.",
          name);
  }
  internal_error(__FILE__, __LINE__, "... should not be here");
}

/// The dummy-frame stack's needs, answered by run control.
class run_dummy_frame_services final : public dummy_frame_services {
public:
  void restore_infcall_suspend_state(infcall_suspend_state *state) const override {
    vesk::restore_infcall_suspend_state(infcall_suspend_state_up(state));
  }
  void discard_infcall_suspend_state(infcall_suspend_state *state) const override {
    vesk::discard_infcall_suspend_state(infcall_suspend_state_up(state));
  }
  regcache *get_infcall_suspend_state_regcache(infcall_suspend_state &state) const override {
    return &vesk::get_infcall_suspend_state_regcache(state);
  }
  void pop_dummy_frame_breakpoint(const frame_id &dummy_id) const override {
    const ptid_t current = inferior_ptid();
    const int thread = current == null_ptid ? -1 : pid_to_thread_id(current);
    breakpoint *found = iterate_over_breakpoints([&](breakpoint &b) {
      return b.thread == thread && b.disposition == disp_del && frame_id_eq(b.frame, dummy_id);
    });
    if (found == nullptr) return;
    // The breakpoints joined to the return breakpoint (long-jump catchers of the call) go with it.
    while (found->related_breakpoint != found) {
      breakpoint *related = found->related_breakpoint;
      found->related_breakpoint = related->related_breakpoint;
      related->related_breakpoint = related;
      delete_breakpoint(related);
    }
    delete_breakpoint(found);
  }
};

/// Lets a value's evaluation call into the program.
class run_call_services final : public value_call_services {
public:
  bool target_has_execution() override { return target_has_execution_current(); }
  value_ref_ptr call_function_by_hand(value &function, std::span<value *const> args) override {
    return vesk::call_function_by_hand(function, args);
  }
};

/// The resolver of an indirect function, called as a function without arguments that returns a code address.
CORE_ADDR call_ifunc_resolver(veskarch *arch, CORE_ADDR resolver) {
  const builtin_type &types = get_builtin_type(arch);
  type *resolver_type = lookup_function_type(types.builtin_func_ptr);
  value_ref_ptr function = value_from_pointer(lookup_pointer_type(resolver_type), resolver);
  value_ref_ptr address = call_function_by_hand(*function, {});
  return veskarch_convert_from_func_ptr_addr(arch, value_as_address(*address), &current_target());
}

} // namespace

std::optional<vesk_exception> run_inferior_call(thread_info *call_thread, CORE_ADDR real_pc) {
  const bool saved_in_infcall = call_thread->control.in_infcall;
  const ptid_t call_thread_ptid = call_thread->ptid;
  call_thread->control.in_infcall = true;
  clear_proceed_status();
  disable_watchpoints_before_interactive_call_start();
  // The registers at the stop are kept: the value comes from them.
  call_thread->control.proceed_to_finish = true;
  observers().inferior_call_pre.notify(call_thread_ptid);
  std::optional<vesk_exception> caught = catch_exception(RETURN_MASK_ALL, [&] {
    proceed(real_pc, VESK_SIGNAL_0, 0);
    // Calls are synchronous even where the target could run on in the background.
    if (target_can_async_p() && is_running(inferior_ptid())) {
      wait_for_inferior();
      normal_stop();
    }
  });
  call_thread = find_thread_ptid(call_thread_ptid);
  enable_watchpoints_after_interactive_call_stop();
  if (caught && call_thread != nullptr) breakpoint_auto_delete(call_thread->control.stop_bpstat.get());
  if (call_thread != nullptr) call_thread->control.in_infcall = saved_in_infcall;
  observers().inferior_call_post.notify(call_thread_ptid);
  return caught;
}

value_ref_ptr call_function_by_hand(value &function, std::span<value *const> args_in) {
  type *ftype = check_typedef(function.type);
  if (ftype->code() == TYPE_CODE_PTR) ftype = check_typedef(ftype->target());
  if (!target_has_execution_current()) error("You can't do that without a process to debug.");
  if (stack_services().trace_frame_selected()) error("May not call functions while looking at trace frames.");
  if (run_control_settings().execution_direction == EXEC_REVERSE) error("Cannot call functions in reverse mode.");
  // A copy that the compiler made for its own callers alone takes its arguments and returns its value where it
  // chose, which the symbols do not tell: called by the standard convention, it would work on whatever the
  // registers hold.
  if (!called_by_standard_convention(ftype))
    error("Cannot call \"%s\": the compiler made this copy for its own callers, not for the standard calling "
          "convention.",
          get_function_name(find_function_addr(function, nullptr)).c_str());

  veskarch *arch = get_frame_arch(get_current_frame());
  if (!veskarch_push_dummy_call_p(arch)) error("This target does not support function calls.");

  std::vector<value *> args(args_in.begin(), args_in.end());
  std::vector<value_ref_ptr> held;
  // Until the dummy frame owns the caller's state, a failure puts everything back.
  saved_call_state saved;
  if (int(args.size()) < parameter_count(ftype)) error("Too few arguments in function call.");
  kept_stack_floor_scope floor_scope;
  std::vector<value_ref_ptr> copies;
  const CORE_ADDR caller_pc = regcache_read_pc(get_current_regcache());
  try {
    copies = copy_arguments_passed_by_reference(arch, ftype, args);
  } catch (const vesk_exception &) {
    // A copy constructor that stopped (at a breakpoint, by a signal) leaves the thread there, as the function
    // called would; its own dummy frame puts back the registers from before.
    if (!target_has_execution_current() || regcache_read_pc(get_current_regcache()) != caller_pc) saved.discard();
    throw;
  }
  const std::vector<value_ref_ptr> made_copies = copies;
  CORE_ADDR sp = dummy_frame_stack_start(arch, free_stack_top(get_current_frame()));

  type *values_type = nullptr;
  const CORE_ADDR funaddr = find_function_addr(function, &values_type);
  values_type = check_typedef(values_type ? values_type : get_builtin_type(arch).builtin_int);

  bool hidden_first_param_p = false, struct_return = false;
  type *target_values_type = values_type;
  if (veskarch_return_in_first_hidden_param_p(arch, values_type)) {
    hidden_first_param_p = true;
    target_values_type = get_builtin_type(arch).builtin_void;
  } else {
    struct_return = using_struct_return(arch, &function, values_type);
  }

  call_addresses where = place_return_breakpoint(arch, sp, funaddr, args, target_values_type);
  sp = where.sp;
  coerce_arguments(arch, ftype, args, held, std::move(copies), sp);

  CORE_ADDR struct_addr = 0;
  if (struct_return || hidden_first_param_p) struct_addr = reserve_return_object(arch, values_type, sp);
  if (hidden_first_param_p) {
    value_ref_ptr pointer = value_from_pointer(lookup_pointer_type(values_type), struct_addr);
    args.insert(args.begin(), pointer.get());
    held.push_back(std::move(pointer));
  }
  sp = veskarch_push_dummy_call(arch, &function, &get_current_regcache(), where.bp_addr, int(args.size()), args.data(),
                                sp, struct_return, struct_addr);
  const frame_id dummy_id = frame_id_build(sp, where.bp_addr);

  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = where.bp_addr;
  sal.section = find_pc_overlay(sal.pc);
  breakpoint *bpt = set_momentary_breakpoint(arch, sal, dummy_id, bp_call_dummy);
  bpt->disposition = disp_del;
  if (bpt->related_breakpoint != bpt) internal_error(__FILE__, __LINE__, "bpt->related_breakpoint == bpt");
  if (breakpoint *longjmp_b = set_longjmp_breakpoint_for_call_dummy()) {
    // The return breakpoint joins the ring of the long-jump catchers, so that they go together.
    breakpoint *last = longjmp_b;
    while (last->related_breakpoint != longjmp_b) last = last->related_breakpoint;
    last->related_breakpoint = bpt;
    bpt->related_breakpoint = longjmp_b;
  }
  if (infcall_config().unwind_on_terminating_exception_p) set_std_terminate_breakpoint();

  dummy_frame_push(saved.take_caller(), dummy_id);
  std_terminate_guard terminate_guard;

  const ptid_t call_thread_ptid = inferior_ptid();
  std::optional<vesk_exception> caught = run_inferior_call(&inferior_thread(), where.real_pc);
  if (caught || !target_has_execution_current() || inferior_ptid() != call_thread_ptid ||
      run_state().stopped_by_random_signal || run_state().stop_stack_dummy != STOP_STACK_DUMMY)
    report_abandoned_call(std::move(caught), call_thread_ptid, saved, dummy_id, funaddr);

  // Back at the return breakpoint: the normal stop has popped the dummy frame.
  delete_std_terminate_breakpoint();
  value_ref_ptr result =
      returned_value(arch, function, values_type, target_values_type, hidden_first_param_p, struct_addr);
  restore_infcall_control_state(saved.take_control());
  // The copies are destroyed below the stack pointer, where calls made meanwhile start below them.
  if (result->lazy) value_fetch_lazy(*result);
  destroy_copies(made_copies);
  return result;
}

void pop_dummy_frames_of_process() {
  if (!dummy_frames_p() || inferior_ptid() == null_ptid) return;
  const ptid_t current = inferior_ptid();
  std::vector<ptid_t> threads;
  for (const auto &tp : thread_list())
    if (tp->ptid.pid == current.pid && !is_exited(tp->ptid) && !is_executing(tp->ptid)) threads.push_back(tp->ptid);
  // The thread that was current stays so, also when a pop fails; its frames are those after the pops.
  struct switch_back {
    ptid_t ptid;
    ~switch_back() {
      [[maybe_unused]] auto ignored = catch_exception(RETURN_MASK_ALL, [this] { switch_to_thread(ptid); });
    }
  } back{current};
  bool popped = false;
  for (const ptid_t ptid : threads) {
    switch_to_thread(ptid);
    std::vector<frame_id> calls;
    for (frame_info *frame = get_current_frame(); frame != nullptr; frame = get_prev_frame_1(frame))
      if (get_frame_type(frame) == DUMMY_FRAME) calls.push_back(get_frame_id(frame));
    // Each restores the registers its call found, so the outermost leaves those from before the first call.
    for (const frame_id &id : calls) dummy_frame_pop(id);
    popped = popped || !calls.empty();
  }
  if (popped)
    printf_filtered("The program being debugged is stopped in a function called from VESK.\nVESK has restored the "
                    "context to what it was before the call.\n");
}

void _initialize_infcall() {
  command_tables &t = tables();
  infcall_settings &s = infcall_config();
  add_setshow_boolean_cmd(
      "coerce-float-to-double", class_obscure, &s.coerce_float_to_double_p,
      "Set coercion of floats to doubles when calling functions.",
      "Show coercion of floats to doubles when calling functions",
      "Variables of type float should generally be converted to doubles before\ncalling an unprototyped function, "
      "and left alone when calling a prototyped\nfunction.  However, some older debug info formats do not provide "
      "enough\ninformation to determine that a function is prototyped.  If this flag is\nset, VESK will perform "
      "the conversion for a function it considers\nunprototyped.\nThe default is to perform the conversion.\n",
      {}, show_sentence("Coercion of floats to doubles when calling functions is %s.\n"), t.setlist, t.showlist);
  add_setshow_boolean_cmd(
      "unwindonsignal", no_class, &s.unwind_on_signal_p,
      "Set unwinding of stack if a signal is received while in a call dummy.",
      "Show unwinding of stack if a signal is received while in a call dummy.",
      "The unwindonsignal lets the user determine what vesk should do if a signal\nis received while in a "
      "function called from vesk (call dummy).  If set, vesk\nunwinds the stack and restore the context to what "
      "as it was before the call.\nThe default is to stop in the frame where the signal was received.",
      {}, show_sentence("Unwinding of stack if a signal is received while in a call dummy is %s.\n"), t.setlist,
      t.showlist);
  add_setshow_boolean_cmd(
      "unwind-on-terminating-exception", no_class, &s.unwind_on_terminating_exception_p,
      "Set unwinding of stack if std::terminate is called while in call dummy.",
      "Show unwinding of stack if std::terminate() is called while in a call dummy.",
      "The unwind on terminating exception flag lets the user determine\nwhat vesk should do if a std::terminate() "
      "call is made from the\ndefault exception handler.  If set, vesk unwinds the stack and restores\nthe "
      "context to what it was before the call.  If unset, vesk allows the\nstd::terminate call to proceed.\nThe "
      "default is to unwind the frame.",
      {}, show_sentence("Unwind stack if a C++ exception is unhandled while in a call dummy is %s.\n"), t.setlist,
      t.showlist);

  static run_dummy_frame_services dummy_services;
  install_dummy_frame_services(&dummy_services);
  static run_call_services call_services;
  set_call_services(call_services);
  gnu_ifunc_resolver_call() = call_ifunc_resolver;
}

} // namespace vesk
