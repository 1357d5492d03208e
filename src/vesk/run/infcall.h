// Calling functions in the program: a dummy frame is built on the thread's stack, the arguments are placed as the
// architecture's convention says, the thread runs the function until it returns to a breakpoint the debugger
// planted, and the caller's registers come back exactly as they were.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/errors.h"
#include "vesk/values/value.h"

#include <optional>
#include <span>
#include <string>

namespace vesk {

class thread_info;
class veskarch;
struct symbol;

/// The settings of calls into the program.
struct infcall_settings {
  bool coerce_float_to_double_p = true;
  bool unwind_on_signal_p = false;
  bool unwind_on_terminating_exception_p = true;
};
infcall_settings &infcall_config();

/// The code address that calling FUNCTION runs, and the type it returns when RETURN_TYPE is given (null when that
/// is not known).
CORE_ADDR find_function_addr(value &function, struct type **return_type);
/// Converts one argument as the function expects it: to its declared parameter type PARAM (null for none) or by
/// the promotions of an unprototyped call. SP is the stack being built, which a nested call may move.
value_ref_ptr value_arg_coerce(veskarch *arch, value &arg, struct type *param, bool is_prototyped, CORE_ADDR &sp);
/// Calls FUNCTION in the program with ARGS and returns what it returned (a void value for nothing).
value_ref_ptr call_function_by_hand(value &function, std::span<value *const> args);
/// Runs the prepared call of CALL_THREAD from REAL_PC to its stop; the exception raised meanwhile, if any.
std::optional<vesk_exception> run_inferior_call(thread_info *call_thread, CORE_ADDR real_pc);
/// The value a just-finished FUNCTION returned as VALUE_TYPE, from the registers saved at the stop (or the current
/// ones); null when the convention does not keep the object's address.
value_ref_ptr get_return_value(symbol *function, struct type *value_type);
/// The name of the function at ADDRESS, as call messages show it.
std::string get_function_name(CORE_ADDR address);
/// Ends every call into the program that a stopped thread of the current process is inside, the innermost first, as
/// an abandoned call is ended: the thread is left as it was before its first call, and the user is told. A program
/// that runs on without the debugger would otherwise come back into a dummy frame, where only the debugger ends the
/// call.
void pop_dummy_frames_of_process();

/// Registers the settings and lets values and the dummy frames reach calls into the program.
void _initialize_infcall();

} // namespace vesk
