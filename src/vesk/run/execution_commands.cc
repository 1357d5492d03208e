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
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/execution_commands_internal.h"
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
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value.h"
#include "vesk/values/value_history.h"

namespace vesk {

namespace {

// Registers the commands that run and resume the program, and carries out run, start, continue,
// jump, go and signal. A handler checks that the program is in a state to be resumed, reads its
// argument through take_args, which also settles background execution, then clears the old proceed
// status and hands control to proceed. Starting goes a longer way: an old process is killed, the
// symbols are read again, the target creates the process, and post_create_inferior sets up
// architecture, libraries and breakpoints before the first proceed. Arguments and terminal live in
// the current inferior; the strings below are only a landing place for the set commands, whose
// handlers must copy them on.
struct execution_commands_state {
  /// What "set args" and "set inferior-tty" write before the command copies it into the current inferior.
  std::string inferior_args_scratch, inferior_io_terminal_scratch;
};

// Built on the first call and alive until the debugger exits, so the addresses of its strings that
// _initialize_infcmd gives to the settings stay valid.
execution_commands_state &state() {
  static execution_commands_state s;
  return s;
}

} // namespace

// The checks that execution commands make, in this order.

void ensure_valid_thread() {
  // The null test comes first, so is_exited is asked only about a real thread.
  if (inferior_ptid() == null_ptid || is_exited(inferior_ptid()))
    error("Cannot execute this command without a live selected thread.");
}

void ensure_not_tfind_mode() {
  // A trace frame number of -1 means that no trace frame is selected. With one selected, what the
  // user sees is recorded data, not the live state that a resume would start from.
  if (target_ctx().trace_frame_number() != -1) error("Cannot execute this command while looking at trace frames.");
}

void ensure_not_running() {
  if (is_running(inferior_ptid())) error("Cannot execute this command while the selected thread is running.");
}

void ERROR_NO_INFERIOR() {
  if (!target_has_execution_current()) error("The program is not being run.");
}

// The order matters. Without a process the user gets the plainest message first, and
// ensure_not_running asks about the selected thread only after ensure_valid_thread has shown that
// there is one. Commands that resume just the selected thread can call this; continue_1 makes the
// checks one by one because its all-threads form does not need the last two.
void check_execution_preconditions() {
  ERROR_NO_INFERIOR();
  ensure_not_tfind_mode();
  ensure_valid_thread();
  ensure_not_running();
}

/// Cuts a trailing "&" and the blanks before it off ARGS; true when it was there. An argument that was only the
/// marker becomes none.
bool strip_bg_char(std::string &args) {
  // Only an '&' that is both the first in the text and its last character counts as the marker. "5
  // &" has it at index 2 of 3 characters and becomes "5"; "a&b &" is left whole, because the
  // search finds the '&' at index 1.
  const size_t amp = args.find('&');
  if (amp == std::string::npos || amp + 1 != args.size()) return false;
  // Walks back over the blanks before the marker. For "&" alone the loop does not run, end stays 0
  // and the erase leaves an empty string.
  size_t end = amp;
  while (end > 0 && (args[end - 1] == ' ' || args[end - 1] == '\t')) --end;
  args.erase(end);
  return true;
}

// More than a parser: it can throw, and it can turn off command input, so a handler calls it once
// and works from the result. Null and "" both give an argument that is not given.
command_text take_args(const char *args) {
  command_text result;
  if (args != nullptr) {
    result.text = args;
    result.async_exec = strip_bg_char(result.text);
    // Tested after the marker is cut, so a lone "&" sets async_exec but not given. That is how
    // "run &" starts in the background with the arguments stored earlier.
    result.given = !result.text.empty();
  }
  if (result.async_exec && !current_target().can_async_p())
    error("Asynchronous execution not supported on this target.");
  // A foreground command on an asynchronous target would return to the prompt while the program
  // runs, so input is turned off here. On a target that cannot run asynchronously the command
  // itself waits, and nothing needs doing.
  if (!result.async_exec && current_target().can_async_p()) async_disable_stdin();
  return result;
}

// The pointer leads into the program space's own string, so it is good only until that name
// changes. An empty name is given as null, which callers take as "no executable".
const char *get_exec_file_name() {
  program_space *space = current_program_space();
  if (space == nullptr || space->pspace_exec_filename.empty()) return nullptr;
  return space->pspace_exec_filename.c_str();
}

// The argument string and the terminal of the current inferior.

void set_inferior_args(const char *text) { current_inferior()->args = text ? text : ""; }

// A reference into the current inferior, not a copy: it shows later changes to that inferior's
// arguments, and must not be kept past the inferior's life.
const std::string &get_inferior_args() { return current_inferior()->args; }

void set_inferior_io_terminal(const char *name) { current_inferior()->terminal = name ? name : ""; }

// An empty string and "no terminal set" are the same state; both come back as null. The setter
// turns null into the empty string, so the two agree.
const char *get_inferior_io_terminal() {
  const std::string &terminal = current_inferior()->terminal;
  return terminal.empty() ? nullptr : terminal.c_str();
}

// Setting up a new program.

void post_create_inferior(target_ops * /*target*/, int from_tty) {
  // Takes the terminal back first, since the steps below may print warnings.
  current_target().terminal_ours();
  // The program's target description may choose another architecture before the pc is read.
  target_find_description();
  // Cleared before the read, so that when the registers are not available the swallowed error
  // leaves 0 here, not the pc of an earlier program.
  stop_pc() = 0;
  try {
    stop_pc() = regcache_read_pc(get_current_regcache());
  } catch (const vesk_exception &e) {
    // A program without registers, such as a core file that has none.
    if (e.error != NOT_AVAILABLE_ERROR) throw;
  }
  // Without an executable the library and run-time code steps are all skipped; breakpoints are
  // still set again and observers still told.
  if (get_exec_file_name() != nullptr) {
    program_space *space = current_program_space();
    // The counter tells whether the hook loaded the libraries itself. If it goes from 4 to 5
    // during the hook, nothing more is loaded; if it is still 4, or there is no hook to call,
    // solib_add runs below, unless the architecture keeps one global library list.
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
  // Comes last, so observers find the pc, the libraries and the breakpoints already settled for
  // the new program.
  observers().inferior_created.notify(&current_target(), from_tty);
}

namespace {

// Ends the old process, if there is one, before a new run. The question is put only to a user at
// the terminal; a call with from_tty 0 kills without asking. Refusing throws, which ends the whole
// run command with the old process untouched.
void kill_if_already_running(int from_tty) {
  if (inferior_ptid() != null_ptid && target_has_execution_current()) {
    // Ahead of the question and the kill, so an error here leaves the old process alive.
    target_require_runnable();
    if (from_tty && !query("The program being debugged has been started already.\nStart it from the beginning? "))
      error("Program not restarted.");
    target_kill();
  }
}

// The common body of "run" and "start". Its order is binding: leftovers of the last run are
// cleared and symbols refreshed before the breakpoint at main is placed, and arguments are stored
// before the process that receives them is created.
void run_command_1(const char *args, int from_tty, bool tbreak_at_main) {
  // An empty line after this command must not start the program over again.
  dont_repeat();
  kill_if_already_running(from_tty);

  init_wait_for_inferior();
  clear_breakpoint_hit_counts();
  target_pre_inferior(from_tty);
  // The hook is optional, hence the test. It runs before reread_symbols, and the executable's name
  // is fetched only after both.
  if (program_loader().reopen_exec_file) program_loader().reopen_exec_file();
  reread_symbols();

  if (tbreak_at_main) {
    const std::string main(main_name());
    // A temporary breakpoint, placed while no process exists yet, so that it is in place before
    // the program first runs.
    create_breakpoint(get_current_arch(), main.c_str(), nullptr, -1, nullptr, true, true, bp_breakpoint, 0,
                      AUTO_BOOLEAN_FALSE, bkpt_breakpoint_ops, 0, true, false, 0);
  }

  const char *exec_file = get_exec_file_name();

  if (non_stop() && !current_target().supports_non_stop())
    error("The target does not support running in non-stop mode.");

  command_text text = take_args(args);
  // Replaces the stored arguments only when some were typed. After "run a b" the inferior holds "a
  // b", and a plain "run" uses "a b" again.
  if (text.given) set_inferior_args(text.text.c_str());

  if (from_tty) {
    ui_out &out = *current_uiout();
    out.field_string("", "Starting program");
    out.text(": ");
    if (exec_file != nullptr) out.field_string("execfile", exec_file);
    out.spaces(1);
    // Read back from the inferior and not from the typed text, so a plain "run" also shows the
    // arguments that will really be used.
    out.field_string("infargs", get_inferior_args());
    out.text("\n");
    out.flush();
  }

  current_target().create_inferior(exec_file, get_inferior_args(), current_inferior()->environment, from_tty);

  // While post_create_inferior or proceed unwinds with an exception, this brings the thread states
  // the user sees back in line with the real ones. It compares the count of exceptions in flight
  // with the count at construction, so a normal exit does nothing, even if the command was itself
  // called during an unwind. It is built after create_inferior because in non-stop mode it needs
  // the new process's pid, which it uses to cover all of that process's threads; otherwise it
  // covers every thread.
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
  // Checked before run_command_1, which would kill a running program before it looked for main.
  if (!have_minimal_symbols()) error("No symbol table loaded.  Use the \"file\" command.");
  run_command_1(args, from_tty, true);
}

void run_no_args_command(const char *, int) { set_inferior_args(""); }

} // namespace

// "continue".

void continue_1(bool all_threads) {
  ERROR_NO_INFERIOR();
  ensure_not_tfind_mode();
  // In non-stop mode "all" means each stopped thread on its own. The selected thread may be
  // running or gone, so the two checks further down are not made on this path.
  if (non_stop() && all_threads) {
    scoped_restore_current_thread restore;
    // The ids are gathered first because resuming a thread may change the thread list, which must
    // not happen while it is being walked.
    std::vector<ptid_t> stopped;
    for (const auto &tp : thread_list())
      if (tp->state == THREAD_STOPPED) stopped.push_back(tp->ptid);
    for (ptid_t each : stopped) {
      // Resuming an earlier thread may have changed this one since the list was made.
      if (!is_stopped(each)) continue;
      // clear_proceed_status and proceed take no thread; they work on the current one. The
      // restorer above puts the user's selection back at the end, or on an error.
      switch_to_thread(each);
      clear_proceed_status();
      proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
    }
    return;
  }
  ensure_valid_thread();
  ensure_not_running();
  clear_proceed_status();
  // The all-ones address stands for "none given": the thread goes on from where it is.
  // jump_command passes a real address in its place.
  proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
}

namespace {

void continue_command(const char *args, int from_tty) {
  ERROR_NO_INFERIOR();
  command_text text = take_args(args);
  bool all_threads = false;
  std::string count_text;
  if (text.given) {
    // "-a" leaves an empty count, while "-a 3" leaves " 3", which is refused below because a count
    // belongs to one stop, not to many threads.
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
      // In all-stop mode the count concerns the thread that reported the last stop, which need not
      // be the one the user has selected since.
      ptid_t last_ptid;
      target_waitstatus last;
      get_last_target_status(last_ptid, last);
      tp = find_thread_ptid(last_ptid);
    }
    bool stopped_at_breakpoint = false;
    if (tp != nullptr && tp->control.stop_bpstat != nullptr) {
      // Evaluated only when the thread has a breakpoint stop to apply it to, and once, so an
      // expression with side effects acts a single time.
      const int count = int(parse_and_eval_long(count_text));
      size_t cursor = 0;
      int number = 0, found;
      // One stop can involve several breakpoints, and each that yields a number gets the count.
      // "continue 3" sets an ignore count of 2, so the third arrival stops. Zero ends the walk;
      // any other result but 1 has no usable number and is passed over.
      while ((found = bpstat_num(tp->control.stop_bpstat.get(), cursor, number)) != 0) {
        if (found != 1) continue;
        set_ignore_count(number, count - 1, from_tty);
        if (!stopped_at_breakpoint && from_tty) printf_filtered("  ");
        stopped_at_breakpoint = true;
      }
    }
    // Only a notice: the program is continued all the same.
    if (!stopped_at_breakpoint && from_tty) printf_filtered("Not stopped at any breakpoint; argument ignored.\n");
  }
  if (from_tty) printf_filtered("Continuing.\n");
  continue_1(all_threads);
}

// "jump", "go" and "signal".

void jump_command(const char *arg, int from_tty) {
  check_execution_preconditions();
  command_text text = take_args(arg);
  if (!text.given) error_no_arg("starting address");

  symtabs_and_lines sals = decode_line_with_last_displayed(text.text.c_str(), DECODE_LINE_FUNFIRSTLINE);
  // A location that matches several places, or none, gives no single address to go to.
  if (sals.size() != 1) error("Unreasonable jump request");
  symtab_and_line sal = sals[0];
  if (sal.symtab == nullptr && sal.pc == 0) error("No source file has been specified.");
  resolve_sal_pc(sal);

  symbol *fn = get_frame_function(get_current_frame());
  symbol *sfn = find_pc_function(sal.pc);
  // The question is skipped when the current frame has no known function, since there is nothing
  // to compare. A destination outside any known function differs from fn and so does ask.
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
  // Left until both questions are answered, so a refused jump leaves the thread's stepping state
  // as it was. The resume then passes no signal, whatever stopped the program.
  clear_proceed_status();
  proceed(addr, VESK_SIGNAL_0, 0);
}

void go_command(const char *line, int from_tty) {
  if (line == nullptr || *line == 0) {
    printf_filtered("Usage: go <location>\n");
    return;
  }
  // Must come before the jump, since jump_command sets the program running and the breakpoint has
  // to be waiting for it.
  create_breakpoint(get_current_arch(), line, nullptr, -1, nullptr, true, true, bp_breakpoint, 0, AUTO_BOOLEAN_FALSE,
                    bkpt_breakpoint_ops, from_tty, true, false, 0);
  jump_command(line, from_tty);
}

void signal_command(const char *args, int from_tty) {
  // Repeating on an empty line would deliver the signal a second time.
  dont_repeat();
  check_execution_preconditions();
  command_text text = take_args(args);
  if (!text.given) error_no_arg("signal number");

  // Names are tried first; only an unknown one is evaluated as an expression. A result of 0 is
  // picked out by hand, as it means "no signal" and is not a number to translate.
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

// Fills the command tables. Each alias is added after the command it names, and c is reused, so a
// completer must be set before the next assignment to c.
void _initialize_infcmd() {
  command_tables &t = tables();
  execution_commands_state &s = state();

  add_setshow_string_noescape_cmd(
      "inferior-tty", class_run, &s.inferior_io_terminal_scratch,
      "Set terminal for future runs of program being debugged.",
      "Show terminal for future runs of program being debugged.", "Usage: set inferior-tty /dev/pts/1",
      [](const char *, int, cmd_list_element *) {
        // The setting writes only the scratch string; this copy is what reaches the inferior. The
        // show handler reads the inferior, so after a switch to another inferior it reports that
        // one's terminal and not the last text typed.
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
        // Reads the inferior, not the scratch string, because "run" with arguments changes the
        // former without touching the latter.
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
  // The compatibility setting is read once, as this function runs; a later change adds or removes
  // no command.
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
