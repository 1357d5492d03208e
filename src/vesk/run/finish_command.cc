// "finish": running until the selected frame returns, forwards or backwards, and printing the value it returned.

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/continuations.h"
#include "vesk/run/execution_commands_internal.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_history.h"

namespace vesk {

namespace {

/// Prints "Value returned is $N = VALUE", or the type when the value cannot be found.
void print_return_value(symbol *function, type *value_type) {
  value_ref_ptr value = get_return_value(function, value_type);
  ui_out &out = *current_uiout();
  if (value) {
    out.text("Value returned is ");
    out.field_fmt("vesk-result-var", "$%d", record_latest_value(value));
    out.text(" = ");
    string_file stream;
    value_print(value.get(), stream, get_no_prettyformat_print_options());
    out.field_stream("return-value", stream);
    out.text("\n");
  } else {
    out.text("Value returned has type: ");
    out.field_string("return-type", value_type->name());
    out.text(".");
    out.text(" Cannot determine contents\n");
  }
}

void finish_command_continuation(int thread, breakpoint *finish_bp, symbol *function, bool error) {
  if (!error) {
    bpstat chain;
    thread_info *tp = nullptr;
    if (inferior_ptid() != null_ptid && target_has_execution_current() && is_stopped(inferior_ptid())) {
      tp = &inferior_thread();
      chain = tp->control.stop_bpstat;
    }
    if (chain != nullptr && bpstat_find_breakpoint(chain.get(), finish_bp) != nullptr && function != nullptr) {
      type *value_type = function->type ? function->type->target() : nullptr;
      if (value_type == nullptr) internal_error(__FILE__, __LINE__, "finish_command: function has no target type");
      if (check_typedef(value_type)->code() != TYPE_CODE_VOID) {
        if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { print_return_value(function, value_type); }))
          exception_print(*vesk_stdout(), *caught);
      }
    }
    // The normal stop left the report to this point, so that it carries the value.
    if (chain != nullptr && tp != nullptr && tp->control.proceed_to_finish)
      observers().normal_stop.notify(chain.get(), 1);
  }
  delete_breakpoint(finish_bp);
  delete_longjmp_breakpoint(thread);
}

void finish_forward(symbol *function, frame_info *frame) {
  frame_id frame_id = get_frame_id(frame);
  veskarch *arch = get_frame_arch(frame);
  thread_info &tp = inferior_thread();
  const int thread = tp.num;

  symtab_and_line sal = find_pc_line(get_frame_pc(frame), false);
  sal.pc = get_frame_pc(frame);
  breakpoint *finish_bp = set_momentary_breakpoint(arch, sal, get_stack_frame_id(frame), bp_finish);

  // The continuation deletes the finish breakpoint once the command ends. When the resume itself fails, the
  // breakpoint goes at once and the continuation, which may run later with the thread's others, finds it done.
  auto ended = std::make_shared<bool>(false);
  struct delete_at_error {
    breakpoint *bp;
    int thread;
    std::shared_ptr<bool> ended;
    int exceptions = std::uncaught_exceptions();
    ~delete_at_error() {
      if (*ended || std::uncaught_exceptions() == exceptions) return;
      *ended = true;
      try {
        delete_breakpoint(bp);
        delete_longjmp_breakpoint(thread);
      } catch (const vesk_exception &) {
      }
    }
  } cleanup{finish_bp, thread, ended};

  set_longjmp_breakpoint(tp, frame_id);
  tp.control.proceed_to_finish = true;
  add_continuation(tp, [thread, finish_bp, function, ended](bool error) {
    if (*ended) return;
    *ended = true;
    finish_command_continuation(thread, finish_bp, function, error);
  });
  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
  if (!current_target().can_async_p() && inferior_ptid() != null_ptid) {
    if (thread_info *current = find_thread_ptid(inferior_ptid())) do_all_continuations_thread(*current, false);
  }
}

void finish_backward() {
  thread_info &tp = inferior_thread();
  const CORE_ADDR pc = get_frame_pc(get_current_frame());
  CORE_ADDR func_addr;
  if (!find_pc_partial_function(pc, nullptr, &func_addr, nullptr))
    internal_error(__FILE__, __LINE__, "Finish: couldn't find function.");
  const symtab_and_line sal = find_pc_line(func_addr, false);
  tp.control.proceed_to_finish = true;
  if (sal.pc != pc) {
    frame_info *frame = get_selected_frame(nullptr);
    symtab_and_line sr_sal;
    sr_sal.pc = sal.pc;
    sr_sal.pspace = get_frame_program_space(frame);
    insert_step_resume_breakpoint_at_sal(get_frame_arch(frame), sr_sal, null_frame_id);
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
  } else {
    tp.control.step_range_start = tp.control.step_range_end = 1;
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);
  }
}

/// Ends the finish of a copy that the stop shows just left: nothing runs, and the stop is shown in the caller, as a
/// step out of the copy that has come to its end.
void finish_left_copy(frame_info *copy, int from_tty) {
  if (from_tty) {
    printf_filtered("Run till exit from ");
    print_stack_frame(copy, true, LOCATION);
  }
  const frame_id id = get_frame_id(copy);
  symbol *function = get_frame_function(copy);
  const ptid_t ptid = inferior_ptid();
  // A breakpoint on the copy's last lines that the stop held back (its closing brace) is met on the way out, as
  // unoptimised code meets it before the copy returns: the finish ends there.
  if (bpstat held = take_held_stop(ptid, regcache_read_pc(get_current_regcache()), nullptr, function)) {
    stop_at_held_breakpoints(std::move(held));
    return;
  }
  set_running(user_visible_resume_ptid(1), true);
  return_from_left_copy(ptid);
  set_running(user_visible_resume_ptid(1), false);
  run_control_state &state = run_state();
  state.step_start_frame = id;
  state.step_command_function = function;
  state.step_left_frame = false;
  state.step_entered_call = nullptr;
  state.step_lined_frame = id;
  inferior_thread().control.stop_step = true;
  print_end_stepping_range_reason();
  normal_stop();
  if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
}

} // namespace

bool step_out_of_inlined_frame(frame_info *selected) {
  frame_info *frame = get_prev_frame(selected);
  // The copy of a function that the compiler put inside a thunk returns with the thunk to the frame that made the
  // call: finishing the copy is finishing the thunk.
  if (get_frame_type(selected) != INLINE_FRAME || frame == nullptr ||
      (get_frame_type(frame) != INLINE_FRAME && skip_language_trampoline(frame, get_frame_pc(frame)) != 0))
    return false;
  thread_control_state &control = inferior_thread().control;
  // Stepping out of an inlined function: stop once the pc leaves the calls made from the caller's line.
  set_step_info(frame, symtab_and_line{});
  control.step_range_start = get_frame_pc(frame);
  control.step_range_end = control.step_range_start;
  control.step_over_calls = STEP_OVER_ALL;
  // The function's code goes on after code of the caller that the compiler put between its ranges.
  control.finish_inline_frame = get_frame_id(selected);
  // Functions that the inlined one called are still running below it: they return first, at full speed, into its
  // code, where the step out of it goes on. A call through several frames would otherwise end the step at once, the
  // innermost frame's caller not being the frame stepped.
  frame_info *below = get_next_frame(selected);
  while (below != nullptr && get_frame_type(below) == INLINE_FRAME) below = get_next_frame(below);
  if (below != nullptr)
    insert_step_resume_breakpoint_at_caller(below);
  else
    run_to_step_start(selected, step_start_pc(selected));
  return true;
}

void finish_command(const char *args, int from_tty) {
  check_execution_preconditions();
  command_text text = take_args(args);
  if (text.given) error("The \"finish\" command does not take any arguments.");

  frame_info *selected = get_selected_frame("No selected frame.");
  frame_info *frame = get_prev_frame(selected);
  if (frame == nullptr) error("\"finish\" not meaningful in the outermost frame.");

  clear_proceed_status();

  // At a stop that shows a copy just left, the copy has already returned: finishing it ends at once in its caller,
  // where the thread is. Finishing a frame above it goes on from the caller's code there.
  if (get_frame_type(selected) == INLINE_FRAME && get_next_frame(selected) == nullptr &&
      inline_left_copy_shown(inferior_ptid())) {
    finish_left_copy(selected, from_tty);
    return;
  }
  if (const frame_id id = get_frame_id(selected); leave_left_copy()) {
    selected = frame_find_by_id(id);
    if (selected == nullptr) error("\"finish\" not meaningful in the outermost frame.");
    select_frame(selected);
    frame = get_prev_frame(selected);
    if (frame == nullptr) error("\"finish\" not meaningful in the outermost frame.");
  }

  if (step_out_of_inlined_frame(selected)) {
    if (from_tty) {
      printf_filtered("Run till exit from ");
      print_stack_frame(selected, true, LOCATION);
    }
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);
    return;
  }

  // An inlined copy not stepped out of is one inside a thunk, finished with the thunk. As for any inlined function no
  // value is shown, and here what the thunk returns may not be the function's value: a covariant thunk adjusts it.
  const bool copy_in_thunk = get_frame_type(selected) == INLINE_FRAME;
  if (copy_in_thunk) frame = get_prev_frame(frame);
  while (frame != nullptr && get_frame_type(frame) == TAILCALL_FRAME) frame = get_prev_frame(frame);
  if (frame == nullptr) error("\"finish\" not meaningful in the outermost frame.");
  symbol *function = copy_in_thunk ? nullptr : find_pc_function(get_frame_pc(selected));
  if (from_tty) {
    printf_filtered("%s", executing_reverse() ? "Run back to call of " : "Run till exit from ");
    print_stack_frame(selected, true, LOCATION);
  }
  if (executing_reverse())
    finish_backward();
  else
    finish_forward(function, frame);
}

} // namespace vesk
