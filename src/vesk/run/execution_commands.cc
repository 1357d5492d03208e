// The execution commands: starting the program, letting it go on, stepping it, stopping it, and ending the
// debugger's hold on it; with the program's arguments and terminal for its next run.

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/continuations.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/signals.h"
#include "vesk/run/target_description_selection.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_history.h"

#include <algorithm>
#include <cstring>

namespace vesk {

/// Runs to LOCATION, or to the return from the current frame (defined with the breakpoint commands).
void until_break_command(const char *arg, int from_tty, bool anywhere);

namespace {

struct execution_commands_state {
  /// What "set args" and "set inferior-tty" write before the command copies it into the current inferior.
  std::string inferior_args_scratch, inferior_io_terminal_scratch;
};

execution_commands_state &state() {
  static execution_commands_state s;
  return s;
}

// The checks that execution commands make, in this order.

void ensure_valid_thread() {
  if (inferior_ptid() == null_ptid || is_exited(inferior_ptid()))
    error("Cannot execute this command without a live selected thread.");
}

void ensure_not_tfind_mode() {
  if (target_ctx().trace_frame_number() != -1) error("Cannot execute this command while looking at trace frames.");
}

void ensure_not_running() {
  if (is_running(inferior_ptid())) error("Cannot execute this command while the selected thread is running.");
}

void ERROR_NO_INFERIOR() {
  if (!target_has_execution_current()) error("The program is not being run.");
}

void check_execution_preconditions() {
  ERROR_NO_INFERIOR();
  ensure_not_tfind_mode();
  ensure_valid_thread();
  ensure_not_running();
}

} // namespace

/// Cuts a trailing "&" and the blanks before it off ARGS; true when it was there. An argument that was only the
/// marker becomes none.
bool strip_bg_char(std::string &args) {
  const size_t amp = args.find('&');
  if (amp == std::string::npos || amp + 1 != args.size()) return false;
  size_t end = amp;
  while (end > 0 && (args[end - 1] == ' ' || args[end - 1] == '\t')) --end;
  args.erase(end);
  return true;
}

namespace {

/// The argument text with the background marker handled: the marker asks for a target that runs asynchronously;
/// without it, on such a target, command input waits for the stop.
struct command_text {
  std::string text;
  bool given = false;
  bool async_exec = false;
};

command_text take_args(const char *args) {
  command_text result;
  if (args != nullptr) {
    result.text = args;
    result.async_exec = strip_bg_char(result.text);
    result.given = !result.text.empty();
  }
  if (result.async_exec && !current_target().can_async_p())
    error("Asynchronous execution not supported on this target.");
  if (!result.async_exec && current_target().can_async_p()) async_disable_stdin();
  return result;
}

const char *get_exec_file_name() {
  program_space *space = current_program_space();
  if (space == nullptr || space->pspace_exec_filename.empty()) return nullptr;
  return space->pspace_exec_filename.c_str();
}

} // namespace

// The argument string and the terminal of the current inferior.

void set_inferior_args(const char *text) { current_inferior()->args = text ? text : ""; }

const std::string &get_inferior_args() { return current_inferior()->args; }

void set_inferior_io_terminal(const char *name) { current_inferior()->terminal = name ? name : ""; }

const char *get_inferior_io_terminal() {
  const std::string &terminal = current_inferior()->terminal;
  return terminal.empty() ? nullptr : terminal.c_str();
}

// Setting up a new program.

void post_create_inferior(target_ops * /*target*/, int from_tty) {
  current_target().terminal_ours();
  // The program's target description may choose another architecture before the pc is read.
  target_find_description();
  stop_pc() = 0;
  try {
    stop_pc() = regcache_read_pc(get_current_regcache());
  } catch (const vesk_exception &e) {
    // A program without registers, such as a core file that has none.
    if (e.error != NOT_AVAILABLE_ERROR) throw;
  }
  if (get_exec_file_name() != nullptr) {
    program_space *space = current_program_space();
    const unsigned generation = space->solib_add_generation;
    if (const target_so_ops *ops = current_target_so_ops()) ops->solib_create_inferior_hook(from_tty);
    if (space->solib_add_generation == generation) {
      if (common().info_verbose)
        warning("platform-specific solib_create_inferior_hook did not load initial shared libraries.");
      veskarch *arch = target_veskarch();
      if (arch == nullptr || !veskarch_has_global_solist(arch)) solib_add(nullptr, 0, solib_config().auto_solib_add);
    }
    // The program's code registered at run time, once its own image and libraries are known.
    jit_inferior_created_hook();
  }
  // Software watchpoints may become hardware ones now that there is a program.
  breakpoint_re_set();
  observers().inferior_created.notify(&current_target(), from_tty);
}

namespace {

void kill_if_already_running(int from_tty) {
  if (inferior_ptid() != null_ptid && target_has_execution_current()) {
    target_require_runnable();
    if (from_tty && !query("The program being debugged has been started already.\nStart it from the beginning? "))
      error("Program not restarted.");
    target_kill();
  }
}

void run_command_1(const char *args, int from_tty, bool tbreak_at_main) {
  dont_repeat();
  kill_if_already_running(from_tty);

  init_wait_for_inferior();
  clear_breakpoint_hit_counts();
  target_pre_inferior(from_tty);
  if (program_loader().reopen_exec_file) program_loader().reopen_exec_file();
  reread_symbols();

  if (tbreak_at_main) {
    const std::string main(main_name());
    create_breakpoint(get_current_arch(), main.c_str(), nullptr, -1, nullptr, true, true, bp_breakpoint, 0,
                      AUTO_BOOLEAN_FALSE, bkpt_breakpoint_ops, 0, true, false, 0);
  }

  const char *exec_file = get_exec_file_name();

  if (non_stop() && !current_target().supports_non_stop())
    error("The target does not support running in non-stop mode.");

  command_text text = take_args(args);
  if (text.given) set_inferior_args(text.text.c_str());

  if (from_tty) {
    ui_out &out = *current_uiout();
    out.field_string("", "Starting program");
    out.text(": ");
    if (exec_file != nullptr) out.field_string("execfile", exec_file);
    out.spaces(1);
    out.field_string("infargs", get_inferior_args());
    out.text("\n");
    out.flush();
  }

  current_target().create_inferior(exec_file, get_inferior_args(), current_inferior()->environment, from_tty);

  struct finish_on_error {
    ptid_t ptid;
    int exceptions = std::uncaught_exceptions();
    ~finish_on_error() {
      if (std::uncaught_exceptions() > exceptions) finish_thread_state(ptid);
    }
  } guard{non_stop() ? ptid_t{inferior_ptid().pid, 0, 0} : minus_one_ptid};

  post_create_inferior(&current_target(), 0);

  // Start at the pc as it is, so that a breakpoint at the entry point is not stepped over.
  proceed(regcache_read_pc(get_current_regcache()), VESK_SIGNAL_0, 0);
}

void run_command(const char *args, int from_tty) { run_command_1(args, from_tty, false); }

void start_command(const char *args, int from_tty) {
  if (!have_minimal_symbols()) error("No symbol table loaded.  Use the \"file\" command.");
  run_command_1(args, from_tty, true);
}

void run_no_args_command(const char *, int) { set_inferior_args(""); }

} // namespace

// "continue".

void continue_1(bool all_threads) {
  ERROR_NO_INFERIOR();
  ensure_not_tfind_mode();
  if (non_stop() && all_threads) {
    scoped_restore_current_thread restore;
    std::vector<ptid_t> stopped;
    for (const auto &tp : thread_list())
      if (tp->state == THREAD_STOPPED) stopped.push_back(tp->ptid);
    for (ptid_t each : stopped) {
      if (!is_stopped(each)) continue;
      switch_to_thread(each);
      clear_proceed_status();
      proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
    }
    return;
  }
  ensure_valid_thread();
  ensure_not_running();
  clear_proceed_status();
  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
}

namespace {

void continue_command(const char *args, int from_tty) {
  ERROR_NO_INFERIOR();
  command_text text = take_args(args);
  bool all_threads = false;
  std::string count_text;
  if (text.given) {
    if (text.text.compare(0, 2, "-a") == 0) {
      all_threads = true;
      count_text = text.text.substr(2);
    } else {
      count_text = text.text;
    }
  }
  if (!non_stop() && all_threads) error("`-a' is meaningless in all-stop mode.");
  if (!count_text.empty() && all_threads) error("Can't resume all threads and specify proceed count simultaneously.");

  if (!count_text.empty()) {
    thread_info *tp = nullptr;
    if (non_stop()) {
      tp = &inferior_thread();
    } else {
      ptid_t last_ptid;
      target_waitstatus last;
      get_last_target_status(last_ptid, last);
      tp = find_thread_ptid(last_ptid);
    }
    bool stopped_at_breakpoint = false;
    if (tp != nullptr && tp->control.stop_bpstat != nullptr) {
      const int count = int(parse_and_eval_long(count_text));
      size_t cursor = 0;
      int number = 0, found;
      while ((found = bpstat_num(tp->control.stop_bpstat.get(), cursor, number)) != 0) {
        if (found != 1) continue;
        set_ignore_count(number, count - 1, from_tty);
        if (!stopped_at_breakpoint && from_tty) printf_filtered("  ");
        stopped_at_breakpoint = true;
      }
    }
    if (!stopped_at_breakpoint && from_tty) printf_filtered("Not stopped at any breakpoint; argument ignored.\n");
  }
  if (from_tty) printf_filtered("Continuing.\n");
  continue_1(all_threads);
}

// Stepping.

int step_once(bool skip_subroutines, bool single_inst, int count, int thread, bool continues);

/// What a multi-step command still has to do after each step on an asynchronous target.
void add_step_continuation(thread_info &tp, bool skip_subroutines, bool single_inst, int count, int thread) {
  add_intermediate_continuation(tp, [skip_subroutines, single_inst, count, thread](bool error) {
    if (target_has_execution_current()) {
      if (!error && inferior_ptid() != null_ptid) {
        thread_info &current = inferior_thread();
        if (current.step_multi && current.control.stop_step) {
          step_once(skip_subroutines, single_inst, count - 1, thread, true);
          return;
        }
        current.step_multi = false;
      }
    }
    if (!single_inst || skip_subroutines) delete_longjmp_breakpoint(thread);
  });
}

/// A step goes on while the pc is in its range, so the range must hold the pc it starts from: without a line there
/// (code of no line, or a line or function that damaged entries put elsewhere) the range ends after the pc's
/// instruction, and the step ends at the next instruction outside the code before it.
void hold_pc_in_step_range(thread_control_state &control, CORE_ADDR pc) {
  if (control.step_range_start <= pc && pc < control.step_range_end) return;
  control.step_range_start = std::min(control.step_range_start, pc);
  control.step_range_end = pc + 1;
}

} // namespace

/// Where a step from `frame` starts: its pc, or, where the frame is an inlined copy's shown at its caller's transfer
/// into the copy (a copy that is all loop from its entry), the place where that transfer enters the copy. The stop
/// shows the copy at that place's line, and a step goes from there as from a stop at it. Backwards, the step goes
/// from the pc: the transfer has not yet run. Where the stop shows another line of the copy than that place's, a line
/// whose pass begins at the pc in code of no line that runs straight on into the copy (the set-up of a loop that the
/// line heads), the step goes from that line at the pc and ends where the next line begins.
CORE_ADDR step_start_pc(frame_info *frame) {
  const CORE_ADDR pc = get_frame_pc(frame);
  if (executing_reverse() || get_frame_type(frame) != INLINE_FRAME || get_frame_address_in_block(frame) != pc)
    return pc;
  const CORE_ADDR entry = inline_frame_address(pc);
  if (entry == pc) return pc;
  if (const auto unlined = find_pc_unlined_range(pc); unlined && unlined->second == entry) {
    const symtab_and_line shown = find_frame_sal(frame);
    const symtab_and_line there = find_pc_line(entry, false);
    if (shown.symtab != nullptr && (shown.symtab != there.symtab || shown.line != there.line)) return pc;
  }
  return entry;
}

namespace {

/// Lets the program go from the frame's pc to `start`, where the step begins, at full speed: the transfer's code on
/// the way belongs to no line of the step.
void run_to_step_start(frame_info *frame, CORE_ADDR start) {
  if (start == get_frame_pc(frame)) return;
  insert_step_resume_breakpoint_at_pc(get_frame_arch(frame), start, find_pc_overlay(start));
  // The pc is outside the range to step until the program is there.
  inferior_thread().control.may_range_step = false;
}

/// One step of a stepping command; CONTINUES for the further steps of a count, which belong to the command that the
/// first one began. A step into an inlined function moves nothing and goes on with the next step of the count at
/// once; the number of steps made is returned.
int step_once(bool skip_subroutines, bool single_inst, int count, int thread, bool continues) {
  if (count <= 0) return 0;
  frame_info *frame = get_current_frame();
  clear_proceed_status();
  set_step_info(frame, find_frame_sal(frame));
  thread_info &tp = inferior_thread();
  run_control_state &state = run_state();

  if (single_inst) {
    tp.control.step_range_start = tp.control.step_range_end = 1;
    tp.control.may_range_step = false;
    tp.control.step_over_calls = skip_subroutines ? STEP_OVER_ALL : STEP_OVER_NONE;
  } else {
    if (!skip_subroutines && inline_skipped_frames(inferior_ptid()) > 0) {
      // A step into an inlined function moves no instruction: the inlined body becomes visible.
      if (!continues) {
        state.step_start_frame = tp.control.step_frame_id;
        state.step_command_function = find_pc_function(get_frame_pc(frame));
        state.step_left_frame = false;
        state.step_lined_frame = tp.control.step_frame_id;
      }
      set_running(user_visible_resume_ptid(1), true);
      step_into_inline_function(inferior_ptid());
      if (count > 1) return 1 + step_once(skip_subroutines, single_inst, count - 1, thread, true);
      set_running(user_visible_resume_ptid(1), false);
      // The step ended where the inlined body begins, which a front end is told as for any other step.
      print_end_stepping_range_reason();
      normal_stop();
      if (current_target().can_async_p()) inferior_event_handler(INF_EXEC_COMPLETE);
      return 1;
    }
    const CORE_ADDR pc = step_start_pc(frame);
    CORE_ADDR start = 0, end = 0;
    // Code of no single line inside a function with lines (a call that the compiler made of several) is stepped as
    // far as the next line. A function with no line at all, as a thunk is, is code without line information.
    if (!find_pc_line_pc_range(pc, &start, &end))
      if (const auto unlined = find_pc_unlined_range(pc))
        if (std::string_view name; find_pc_partial_function(pc, &name, &start, &end)) {
          const bool function_has_lines = unlined->first > start || unlined->second < end;
          start = function_has_lines ? std::max(start, unlined->first) : 0;
          end = function_has_lines ? std::min(end, unlined->second) : 0;
        }
    tp.control.step_range_start = start;
    tp.control.step_range_end = end;
    tp.control.may_range_step = true;
    if (tp.control.step_range_end == 0) {
      if (run_control_settings().step_stop_if_no_debug) {
        tp.control.step_range_start = tp.control.step_range_end = 1;
        tp.control.may_range_step = false;
      } else {
        std::string_view name;
        if (!find_pc_partial_function(pc, &name, &tp.control.step_range_start, &tp.control.step_range_end))
          error("Cannot find bounds of current function");
        current_target().terminal_ours();
        printf_filtered("Single stepping until exit from function %s,\nwhich has no line number information.\n",
                        std::string(name).c_str());
      }
    }
    if (tp.control.step_range_end != 1) hold_pc_in_step_range(tp.control, pc);
    if (skip_subroutines) tp.control.step_over_calls = STEP_OVER_ALL;
    run_to_step_start(frame, pc);
  }
  tp.step_multi = count > 1;
  state.step_continues_command = continues;
  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);
  if (current_target().can_async_p() && inferior_ptid() != null_ptid && find_thread_ptid(inferior_ptid()))
    add_step_continuation(inferior_thread(), skip_subroutines, single_inst, count, thread);
  return 1;
}

void step_1(bool skip_subroutines, bool single_inst, const char *count_string) {
  check_execution_preconditions();
  command_text text = take_args(count_string);
  const int count = text.given ? int(parse_and_eval_long(text.text)) : 1;

  int thread = -1;
  bool longjmp_set = false;
  if (!single_inst || skip_subroutines) {
    if (in_thread_list(inferior_ptid())) thread = pid_to_thread_id(inferior_ptid());
    set_longjmp_breakpoint(inferior_thread(), get_frame_id(get_current_frame()));
    longjmp_set = true;
  }
  struct delete_longjmp_at_end {
    bool active;
    int thread;
    ~delete_longjmp_at_end() {
      if (!active) return;
      try {
        delete_longjmp_breakpoint(thread);
      } catch (const vesk_exception &) {
      }
    }
  } cleanup{longjmp_set, thread};

  if (!current_target().can_async_p()) {
    for (int i = 0; i < count;) {
      i += step_once(skip_subroutines, single_inst, count - i, thread, i > 0);
      if (!target_has_execution_current()) break;
      thread_info &tp = inferior_thread();
      if (!tp.control.stop_step || !tp.step_multi) {
        // A stop for another reason, such as a breakpoint in between, ends the command.
        tp.step_multi = false;
        break;
      }
    }
    return;
  }
  step_once(skip_subroutines, single_inst, count, thread, false);
  cleanup.active = false;
}

void step_command(const char *args, int) { step_1(false, false, args); }
void next_command(const char *args, int) { step_1(true, false, args); }
void stepi_command(const char *args, int) { step_1(false, true, args); }
void nexti_command(const char *args, int) { step_1(true, true, args); }

// "until" and "advance".

void until_next_command(int) {
  thread_info &tp = inferior_thread();
  const int thread = tp.num;
  clear_proceed_status();
  frame_info *frame = get_current_frame();
  set_step_info(frame, find_frame_sal(frame));

  const CORE_ADDR pc = step_start_pc(frame);
  const symtab_and_line sal = find_pc_line(pc, false);
  if (symbol *function = find_pc_function(pc)) {
    tp.control.step_range_start = function->ginfo.value.block->startaddr;
    tp.control.step_range_end = sal.end;
    // Code of no single line (a call that the compiler made of several) runs on to the next line, as for next;
    // without an end the thread would not be stepping at all, and would run on as for continue.
    if (sal.symtab == nullptr)
      if (const auto unlined = find_pc_unlined_range(pc))
        tp.control.step_range_end = std::min(unlined->second, function->ginfo.value.block->endaddr);
  } else {
    const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(pc);
    if (msymbol.minsym == nullptr) error("Execution is not within a known function.");
    // A line read without its function (entries that put the function elsewhere) still ends where it ends.
    tp.control.step_range_start = msymbol.address();
    tp.control.step_range_end = sal.symtab != nullptr ? sal.end : pc;
  }
  hold_pc_in_step_range(tp.control, pc);
  tp.control.until_range_start = tp.control.step_range_start;
  tp.control.may_range_step = true;
  tp.control.step_over_calls = STEP_OVER_ALL;
  tp.step_multi = false;
  run_to_step_start(frame, pc);
  set_longjmp_breakpoint(tp, get_frame_id(get_current_frame()));

  bool delete_now = true;
  struct delete_longjmp_at_end {
    bool &active;
    int thread;
    ~delete_longjmp_at_end() {
      if (!active) return;
      try {
        delete_longjmp_breakpoint(thread);
      } catch (const vesk_exception &) {
      }
    }
  } cleanup{delete_now, thread};

  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);

  if (current_target().can_async_p() && is_running(inferior_ptid())) {
    delete_now = false;
    add_continuation(inferior_thread(), [thread](bool) { delete_longjmp_breakpoint(thread); });
  }
}

void until_command(const char *args, int from_tty) {
  check_execution_preconditions();
  command_text text = take_args(args);
  if (text.given)
    until_break_command(text.text.c_str(), from_tty, false);
  else
    until_next_command(from_tty);
}

void advance_command(const char *args, int from_tty) {
  check_execution_preconditions();
  if (args == nullptr) error_no_arg("a location");
  command_text text = take_args(args);
  if (!text.given) error_no_arg("a location");
  until_break_command(text.text.c_str(), from_tty, true);
}

// "finish".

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

void finish_command(const char *args, int from_tty) {
  check_execution_preconditions();
  command_text text = take_args(args);
  if (text.given) error("The \"finish\" command does not take any arguments.");

  frame_info *selected = get_selected_frame("No selected frame.");
  frame_info *frame = get_prev_frame(selected);
  if (frame == nullptr) error("\"finish\" not meaningful in the outermost frame.");

  clear_proceed_status();
  thread_info &tp = inferior_thread();

  // The copy of a function that the compiler put inside a thunk returns with the thunk to the frame that made the
  // call: finishing the copy is finishing the thunk. As for any inlined function no value is shown, and here what the
  // thunk returns may not be the function's value: a covariant thunk adjusts it.
  const bool copy_in_thunk = get_frame_type(selected) == INLINE_FRAME && get_frame_type(frame) != INLINE_FRAME &&
                             skip_language_trampoline(frame, get_frame_pc(frame)) != 0;
  if (get_frame_type(selected) == INLINE_FRAME && !copy_in_thunk) {
    // Stepping out of an inlined function: stop once the pc leaves the calls made from the caller's line.
    set_step_info(frame, symtab_and_line{});
    tp.control.step_range_start = get_frame_pc(frame);
    tp.control.step_range_end = tp.control.step_range_start;
    tp.control.step_over_calls = STEP_OVER_ALL;
    // The function's code goes on after code of the caller that the compiler put between its ranges.
    tp.control.finish_inline_frame = get_frame_id(selected);
    if (from_tty) {
      printf_filtered("Run till exit from ");
      print_stack_frame(selected, true, LOCATION);
    }
    // Functions that the inlined one called are still running below it: they return first, at full speed, into its
    // code, where the step out of it goes on. A call through several frames would otherwise end the step at once,
    // the innermost frame's caller not being the frame stepped.
    frame_info *below = get_next_frame(selected);
    while (below != nullptr && get_frame_type(below) == INLINE_FRAME) below = get_next_frame(below);
    if (below != nullptr)
      insert_step_resume_breakpoint_at_caller(below);
    else
      run_to_step_start(selected, step_start_pc(selected));
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 1);
    return;
  }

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

// "jump", "go" and "signal".

void jump_command(const char *arg, int from_tty) {
  check_execution_preconditions();
  command_text text = take_args(arg);
  if (!text.given) error_no_arg("starting address");

  symtabs_and_lines sals = decode_line_with_last_displayed(text.text.c_str(), DECODE_LINE_FUNFIRSTLINE);
  if (sals.size() != 1) error("Unreasonable jump request");
  symtab_and_line sal = sals[0];
  if (sal.symtab == nullptr && sal.pc == 0) error("No source file has been specified.");
  resolve_sal_pc(sal);

  symbol *fn = get_frame_function(get_current_frame());
  symbol *sfn = find_pc_function(sal.pc);
  if (fn != nullptr && sfn != fn) {
    if (!query("Line %d is not in `%s'.  Jump anyway? ", sal.line, std::string(symbol_print_name(*fn)).c_str()))
      error("Not confirmed.");
  }
  if (sfn != nullptr) {
    obj_section *section = find_pc_overlay(sal.pc);
    if (section_is_overlay(section) && !section_is_mapped(section)) {
      if (!query("WARNING!!!  Destination is in unmapped overlay!  Jump anyway? ")) error("Not confirmed.");
    }
  }
  const CORE_ADDR addr = sal.pc;
  if (from_tty) {
    printf_filtered("Continuing at ");
    fputs_filtered(paddress(get_current_arch(), addr), *vesk_stdout());
    printf_filtered(".\n");
  }
  clear_proceed_status();
  proceed(addr, VESK_SIGNAL_0, 0);
}

void go_command(const char *line, int from_tty) {
  if (line == nullptr || *line == 0) {
    printf_filtered("Usage: go <location>\n");
    return;
  }
  create_breakpoint(get_current_arch(), line, nullptr, -1, nullptr, true, true, bp_breakpoint, 0, AUTO_BOOLEAN_FALSE,
                    bkpt_breakpoint_ops, from_tty, true, false, 0);
  jump_command(line, from_tty);
}

void signal_command(const char *args, int from_tty) {
  dont_repeat();
  check_execution_preconditions();
  command_text text = take_args(args);
  if (!text.given) error_no_arg("signal number");

  vesk_signal oursig = vesk_signal_from_name(text.text);
  if (oursig == VESK_SIGNAL_UNKNOWN) {
    const int num = int(parse_and_eval_long(text.text));
    oursig = num == 0 ? VESK_SIGNAL_0 : vesk_signal_from_command(num);
  }
  if (from_tty) {
    if (oursig == VESK_SIGNAL_0)
      printf_filtered("Continuing with no signal.\n");
    else
      printf_filtered("Continuing with signal %s.\n", std::string(vesk_signal_to_name(oursig)).c_str());
  }
  clear_proceed_status();
  proceed(~CORE_ADDR(0), oursig, 0);
}

} // namespace

// Stopping and letting go.

void interrupt_target_1(bool all_threads) {
  const ptid_t ptid = all_threads ? minus_one_ptid : inferior_ptid();
  current_target().stop(ptid);
  if (non_stop()) set_stop_requested(ptid, true);
}

namespace {

void interrupt_command(const char *args, int) {
  if (!current_target().can_async_p()) return;
  dont_repeat();
  bool all_threads = false;
  if (args != nullptr && std::strncmp(args, "-a", 2) == 0) all_threads = true;
  if (!non_stop() && all_threads) error("-a is meaningless in all-stop mode.");
  interrupt_target_1(all_threads);
}

void kill_command(const char *, int) {
  if (inferior_ptid() == null_ptid) error("The program is not being run.");
  if (!query("Kill the program being debugged? ")) error("Not confirmed.");
  target_kill();
  if (!have_live_inferiors()) {
    init_thread_list();
    if (target_has_stack()) {
      printf_filtered("In %s,\n", std::string(current_target().longname()).c_str());
      print_stack_frame(get_selected_frame(nullptr), true, SRC_AND_LOC);
    }
  }
}

void attach_command_post_wait(int from_tty, bool async_exec) {
  inferior *inf = current_inferior();
  inf->stop_soon = NO_STOP_QUIETLY;
  if (get_exec_file_name() != nullptr) {
    if (program_loader().reopen_exec_file) program_loader().reopen_exec_file();
    reread_symbols();
  } else if (std::optional<std::string> exec_file = current_target().pid_to_exec_file(inferior_ptid().pid)) {
    std::string full_path = source_full_path_of(*exec_file).value_or(*exec_file);
    if (program_loader().exec_file_attach) program_loader().exec_file_attach(full_path, from_tty);
    if (program_loader().symbol_file_add_main) program_loader().symbol_file_add_main(full_path, from_tty);
  }
  current_target().post_attach(inferior_ptid().pid);
  post_create_inferior(&current_target(), from_tty);
  current_target().terminal_inferior();

  if (async_exec) {
    if (non_stop()) {
      scoped_restore_current_thread restore;
      std::vector<ptid_t> resumable;
      for (const auto &tp : thread_list())
        if (tp->ptid.pid == inf->pid && tp->state != THREAD_EXITED && !tp->executing && !tp->stop_requested &&
            tp->stop_signal == VESK_SIGNAL_0)
          resumable.push_back(tp->ptid);
      for (ptid_t each : resumable) {
        switch_to_thread(each);
        clear_proceed_status();
        proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
      }
    } else if (inferior_thread().stop_signal == VESK_SIGNAL_0) {
      clear_proceed_status();
      proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
    }
    return;
  }
  if (current_target().can_async_p()) async_enable_stdin();
  if (non_stop()) current_target().stop(ptid_t{inf->pid, 0, 0});
  normal_stop();
}

void attach_command(const char *args, int from_tty) {
  dont_repeat();
  // A target that cannot attach is told before the program being debugged is killed for the attach.
  if (!current_target().provides_attach() && find_default_run_target(nullptr) == nullptr)
    (void)find_default_run_target("attach");
  veskarch *arch = get_current_arch();
  if ((arch == nullptr || !veskarch_has_global_solist(arch)) && target_has_execution_current()) {
    if (!query("A program is being debugged already.  Kill it? ")) error("Not killed.");
    target_kill();
  }
  target_pre_inferior(from_tty);
  if (non_stop() && !current_target().supports_non_stop()) error("Cannot attach to this target in non-stop mode");

  std::string text = args ? args : "";
  const bool async_exec = strip_bg_char(text);
  if (async_exec && !current_target().can_async_p()) error("Asynchronous execution not supported on this target.");
  struct enable_stdin_on_error {
    bool armed;
    int exceptions = std::uncaught_exceptions();
    ~enable_stdin_on_error() {
      if (armed && std::uncaught_exceptions() > exceptions) async_enable_stdin();
    }
  } guard{!async_exec && current_target().can_async_p()};
  if (guard.armed) async_disable_stdin();

  current_target().attach(text.empty() ? nullptr : text.c_str(), from_tty);
  current_target().terminal_init();
  init_wait_for_inferior();
  clear_proceed_status();

  if (non_stop()) {
    if (async_exec)
      current_target().stop(inferior_ptid());
    else
      current_target().stop(ptid_t{inferior_ptid().pid, 0, 0});
  }

  if (!current_target().attach_no_wait()) {
    current_inferior()->stop_soon = STOP_QUIETLY_NO_SIGSTOP;
    if (current_target().can_async_p()) {
      add_inferior_continuation([from_tty, async_exec](bool error) {
        if (!error) attach_command_post_wait(from_tty, async_exec);
      });
      guard.armed = false;
      return;
    }
    wait_for_inferior();
  }
  guard.armed = false;
  attach_command_post_wait(from_tty, async_exec);
}

} // namespace

void notice_new_inferior(ptid_t ptid, bool leave_running, int from_tty) {
  std::optional<scoped_restore_current_thread> restore;
  if (inferior_ptid() != null_ptid) restore.emplace();
  switch_to_thread(ptid);
  if (is_executing(inferior_ptid())) {
    current_target().stop(inferior_ptid());
    current_inferior()->stop_soon = STOP_QUIETLY_REMOTE;
    if (current_target().can_async_p()) {
      const bool async_exec = non_stop();
      add_inferior_continuation([from_tty, async_exec](bool error) {
        if (!error) attach_command_post_wait(from_tty, async_exec);
      });
      return;
    }
    wait_for_inferior();
  }
  attach_command_post_wait(from_tty, leave_running);
}

void detach_command(const char *args, int from_tty) {
  dont_repeat();
  if (inferior_ptid() == null_ptid) error("The program is not being run.");
  query_if_trace_running(from_tty);
  disconnect_tracing();
  current_target().detach(args, from_tty);
  veskarch *arch = get_current_arch();
  if (arch == nullptr || !veskarch_has_global_solist(arch)) no_shared_libraries(nullptr, from_tty);
  if (!have_inferiors()) init_thread_list();
}

namespace {

void disconnect_command(const char *args, int from_tty) {
  dont_repeat();
  query_if_trace_running(from_tty);
  disconnect_tracing();
  current_target().disconnect(args, from_tty);
  no_shared_libraries(nullptr, from_tty);
  init_thread_list();
}

} // namespace

void _initialize_infcmd() {
  command_tables &t = tables();
  execution_commands_state &s = state();

  add_setshow_string_noescape_cmd(
      "inferior-tty", class_run, &s.inferior_io_terminal_scratch,
      "Set terminal for future runs of program being debugged.",
      "Show terminal for future runs of program being debugged.", "Usage: set inferior-tty /dev/pts/1",
      [](const char *, int, cmd_list_element *) {
        set_inferior_io_terminal(state().inferior_io_terminal_scratch.c_str());
      },
      [](ui_file &file, int, cmd_list_element *, std::string_view) {
        const char *name = get_inferior_io_terminal();
        fprintf_filtered(file, "Terminal for future runs of program being debugged is \"%s\".\n", name ? name : "");
      },
      t.setlist, t.showlist);
  add_com_alias("tty", "set inferior-tty", class_alias, false);

  add_setshow_string_noescape_cmd(
      "args", class_run, &s.inferior_args_scratch,
      "Set argument list to give program being debugged when it is started.",
      "Show argument list to give program being debugged when it is started.",
      "Follow this command with any number of args, to be passed to the program.",
      [](const char *, int, cmd_list_element *) { set_inferior_args(state().inferior_args_scratch.c_str()); },
      [](ui_file &file, int, cmd_list_element *, std::string_view) {
        fprintf_filtered(file, "Argument list to give program being debugged when it is started is \"%s\".\n",
                         get_inferior_args().c_str());
      },
      t.setlist, t.showlist);

  add_prefix_cmd("kill", class_run, kill_command, "Kill execution of program being debugged.", t.killlist, "kill ",
                 false, t.cmdlist);
  cmd_list_element *c = add_com("attach", class_run, attach_command,
                                "Attach to a process or file outside of VESK.\n"
                                "This command attaches to another target, of the same type as your last\n"
                                "\"target\" command (\"info files\" will show your target stack).\n"
                                "The command may take as argument a process id or a device file.\n"
                                "For a process id, you must have permission to send the process a signal,\n"
                                "and it must have the same effective uid as the debugger.\n"
                                "When using \"attach\" with a process id, the debugger finds the\n"
                                "program running in the process, looking first in the current working\n"
                                "directory, or (if not found there) using the source file search path\n"
                                "(see the \"directory\" command).  You can also use the \"file\" command\n"
                                "to specify the program, and to load its symbol table.");
  set_cmd_completer(c, filename_completer);
  add_prefix_cmd(
      "detach", class_run, [](const char *args, int from_tty) { detach_command(args, from_tty); },
      "Detach a process or file previously attached.\n"
      "If a process, it is no longer traced, and it continues its execution.  If\n"
      "you were debugging a file, the file is closed and the debugger no longer\n"
      "accesses it.",
      t.detachlist, "detach ", false, t.cmdlist);
  add_com("disconnect", class_run, disconnect_command,
          "Disconnect from a target.\n"
          "The target will wait for another debugger to connect.  Not available for\n"
          "all targets.");

  c = add_com("signal", class_run, signal_command,
              "Continue program with the specified signal.\n"
              "Usage: signal SIGNAL\n"
              "The SIGNAL argument is processed the same as the handle command.\n"
              "\n"
              "An argument of \"0\" means continue the program without sending it a signal.\n"
              "This is useful in cases where the program stopped because of a signal,\n"
              "and you want to resume the program while discarding the signal.");
  set_cmd_completer(c, signal_completer);

  add_com("stepi", class_run, stepi_command,
          "Step one instruction exactly.\n"
          "Usage: stepi [N]\n"
          "Argument N means step N times (or till program stops for another reason).");
  add_com_alias("si", "stepi", class_alias, false);
  add_com("nexti", class_run, nexti_command,
          "Step one instruction, but proceed through subroutine calls.\n"
          "Usage: nexti [N]\n"
          "Argument N means step N times (or till program stops for another reason).");
  add_com_alias("ni", "nexti", class_alias, false);
  add_com("finish", class_run, finish_command,
          "Execute until selected stack frame returns.\n"
          "Usage: finish\n"
          "Upon return, the value returned is printed and put in the value history.");
  add_com_alias("fin", "finish", class_run, true);
  add_com("next", class_run, next_command,
          "Step program, proceeding through subroutine calls.\n"
          "Usage: next [N]\n"
          "Unlike \"step\", if the current source line calls a subroutine,\n"
          "this command does not enter the subroutine, but instead steps over\n"
          "the call, in effect treating it as a single source line.");
  add_com_alias("n", "next", class_run, true);
  if (compatibility().xdb_commands) add_com_alias("S", "next", class_run, true);
  add_com("step", class_run, step_command,
          "Step program until it reaches a different source line.\n"
          "Usage: step [N]\n"
          "Argument N means step N times (or till program stops for another reason).");
  add_com_alias("s", "step", class_run, true);

  c = add_com("until", class_run, until_command,
              "Execute until the program reaches a source line greater than the current\n"
              "or a specified location (same args as break command) within the current frame.");
  set_cmd_completer(c, location_completer);
  add_com_alias("u", "until", class_run, true);
  c = add_com("advance", class_run, advance_command,
              "Continue the program up to the given location (same form as args for break command).\n"
              "Execution will also stop upon exit from the current stack frame.");
  set_cmd_completer(c, location_completer);
  c = add_com("jump", class_run, jump_command,
              "Continue program being debugged at specified line or address.\n"
              "Usage: jump <location>\n"
              "Give as argument either LINENUM or *ADDR, where ADDR is an expression\n"
              "for an address to start at.");
  set_cmd_completer(c, location_completer);
  if (compatibility().xdb_commands) {
    c = add_com("go", class_run, go_command,
                "Usage: go <location>\n"
                "Continue program being debugged, stopping at specified line or \n"
                "address.\n"
                "Give as argument either LINENUM or *ADDR, where ADDR is an \n"
                "expression for an address to start at.\n"
                "This command is a combination of tbreak and jump.");
    set_cmd_completer(c, location_completer);
    add_com_alias("g", "go", class_run, true);
  }
  add_com_alias("j", "jump", class_run, true);

  add_com("continue", class_run, continue_command,
          "Continue program being debugged, after signal or breakpoint.\n"
          "Usage: continue [N]\n"
          "If proceeding from breakpoint, a number N may be used as an argument,\n"
          "which means to set the ignore count of that breakpoint to N - 1 (so that\n"
          "the breakpoint won't break until the Nth time it is reached).\n"
          "\n"
          "If non-stop mode is enabled, continue only the current thread,\n"
          "otherwise all the threads in the program are continued.  To \n"
          "continue all stopped threads in non-stop mode, use the -a option.\n"
          "Specifying -a and an ignore count simultaneously is an error.");
  add_com_alias("c", "continue", class_run, true);
  add_com_alias("fg", "continue", class_run, true);

  c = add_com("run", class_run, run_command,
              "Start debugged program.  You may specify arguments to give it.\n"
              "Args may include \"*\", or \"[...]\"; they are expanded using \"sh\".\n"
              "Input and output redirection with \">\", \"<\", or \">>\" are also allowed.\n"
              "\n"
              "With no arguments, uses arguments last specified (with \"run\" or \"set args\").\n"
              "To cancel previous arguments and run with no arguments,\n"
              "use \"set args\" without arguments.");
  set_cmd_completer(c, filename_completer);
  add_com_alias("r", "run", class_run, true);
  if (compatibility().xdb_commands)
    add_com("R", class_run, run_no_args_command, "Start debugged program with no arguments.");

  c = add_com("start", class_run, start_command,
              "Run the debugged program until the beginning of the main procedure.\n"
              "You may specify arguments to give to your program, just as with the\n"
              "\"run\" command.");
  set_cmd_completer(c, filename_completer);

  add_com("interrupt", class_run, interrupt_command,
          "Interrupt the execution of the debugged program.\n"
          "If non-stop mode is enabled, interrupt only the current thread,\n"
          "otherwise all the threads in the program are stopped.  To \n"
          "interrupt all running threads in non-stop mode, use the -a option.");
}

} // namespace vesk
