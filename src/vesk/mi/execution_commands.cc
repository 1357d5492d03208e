// The machine interface's execution commands: running, stepping, continuing, interrupting, returning from and
// detaching the program. Most run the console's command of the same job; the records that follow the resumption
// and the stop come from the interpreter's observers.

#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/execution.h"
#include "vesk/mi/output.h"
#include "vesk/mi/parse.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include "libquarn/ascii.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vesk {

namespace {

// Valid only while mi_cmd_execute runs a handler, since the pointer is null between commands. The
// handlers below use it to read --all and --thread-group.
const mi_parse &context() {
  vesk_assert(mi_state().current_context != nullptr);
  return *mi_state().current_context;
}

/// Runs `cli_command` with the first argument (only that one), in the background when the target can.
void mi_execute_async_cli_command(std::string_view cli_command, std::span<const std::string> argv) {
  // With the argument "3" and the command "next", the line is "next 3&" on a target that can run
  // asynchronously and "next 3" otherwise. Without an argument the blank remains, as in "next &".
  const std::string argument = argv.empty() ? std::string() : argv[0];
  const std::string line = current_target().can_async_p() ? ::format("%s %s&", cli_command, argument)
                                                          : ::format("%s %s", cli_command, argument);
  execute_command(line.c_str(), 0);
}

/// A stepping command, or its reverse form when the first argument is exactly "--reverse".
void step_like(std::string_view forward, std::string_view reverse, const mi_arguments &argv) {
  // The flag is cut off before the rest is passed on: "--reverse 3" for next becomes "reverse-next
  // 3". In a later position it is not recognized, and as only the first argument is used, it has
  // no effect there.
  if (!argv.empty() && argv[0] == "--reverse")
    mi_execute_async_cli_command(reverse, std::span(argv).subspan(1));
  else
    mi_execute_async_cli_command(forward, argv);
}

void mi_cmd_exec_next(std::string_view, const mi_arguments &argv) { step_like("next", "reverse-next", argv); }
void mi_cmd_exec_next_instruction(std::string_view, const mi_arguments &argv) {
  step_like("nexti", "reverse-nexti", argv);
}
void mi_cmd_exec_step(std::string_view, const mi_arguments &argv) { step_like("step", "reverse-step", argv); }
void mi_cmd_exec_step_instruction(std::string_view, const mi_arguments &argv) {
  step_like("stepi", "reverse-stepi", argv);
}
void mi_cmd_exec_finish(std::string_view, const mi_arguments &argv) { step_like("finish", "reverse-finish", argv); }
// There is no reverse form here, so the first argument goes to the console command as it stands.
void mi_cmd_exec_jump(std::string_view, const mi_arguments &argv) { mi_execute_async_cli_command("jump", argv); }

void mi_cmd_exec_return(std::string_view, const mi_arguments &argv) {
  if (argv.empty())
    execute_command("return", 0);
  else
    execute_command(::format("return %s", argv[0]).c_str(), 0);
  // The frame is fetched after the console command has run, so the client sees the one selected
  // once the return is done.
  print_stack_frame(get_selected_frame(nullptr), true, LOC_AND_ADDRESS);
}

/// Resumes every stopped thread of `pid` (-1: of every process), each from where it stopped.
void proceed_stopped_threads(int pid) {
  std::vector<ptid_t> stopped;
  // The threads are gathered first and resumed afterwards, because resuming can change thread
  // states and the list itself during the walk. Returning false keeps the walk going.
  iterate_over_threads([&](thread_info &thread) {
    if ((pid == -1 || thread.ptid.pid == pid) && thread.state == THREAD_STOPPED) stopped.push_back(thread.ptid);
    return false;
  });
  // The loop switches threads as it goes, and this brings back the user's selection at the end,
  // also when proceed throws.
  const scoped_restore_current_thread restore;
  for (ptid_t ptid : stopped) {
    // Resuming an earlier thread may have set this one running or ended it, so the state noted
    // during the walk is checked again.
    if (!is_stopped(ptid)) continue;
    switch_to_thread(ptid);
    // Clears what the thread's previous resumption left behind, such as stepping state, before it
    // is started again.
    clear_proceed_status_thread(inferior_thread());
    proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
  }
}

// In non-stop mode the options choose which threads to resume: neither option leaves it to
// continue_1 with false, --thread-group resumes that process's stopped threads, and --all those of
// each process. In all-stop mode only --all is looked at.
void exec_continue(const mi_parse &parse) {
  run_settings &settings = run_control_settings();
  if (settings.non_stop) {
    if (!parse.all && parse.thread_group == -1) {
      continue_1(false);
      return;
    }
    int pid = -1;
    if (!parse.all) {
      inferior *inf = find_inferior_id(parse.thread_group);
      // select_context has already refused an unknown group with a proper error, so a null here
      // would mean a broken internal rule and not bad input.
      vesk_assert(inf != nullptr);
      pid = inf->pid;
    }
    proceed_stopped_threads(pid);
    return;
  }
  // Saved in both branches, though only --all changes it, so the user's setting is back once
  // continue_1 returns or throws.
  const scoped_restore restore_multi(settings.sched_multi);
  if (parse.all) {
    settings.sched_multi = true;
    continue_1(false);
  } else {
    continue_1(true);
  }
}

void mi_cmd_exec_continue(std::string_view, const mi_arguments &argv) {
  // The flag counts only as the first argument; anything else is ignored and the program continues
  // in the current direction.
  if (argv.empty() || argv[0] != "--reverse") {
    exec_continue(context());
    return;
  }
  run_settings &settings = run_control_settings();
  if (settings.execution_direction == EXEC_REVERSE) error("Already in reverse mode.");
  if (!current_target().can_execute_reverse())
    error("Target %s does not support this command.", current_target().shortname());
  // Both checks come before this change of direction, and the guard undoes it when exec_continue
  // returns or throws, so the next command does not run backwards by accident.
  const scoped_restore direction(settings.execution_direction, EXEC_REVERSE);
  exec_continue(context());
}

void mi_cmd_exec_interrupt(std::string_view, const mi_arguments &) {
  const mi_parse &parse = context();
  // In all-stop mode a single request serves for the whole program, so --all and --thread-group
  // are not consulted.
  if (!run_control_settings().non_stop) {
    interrupt_target_1(false);
    return;
  }
  if (parse.all) {
    interrupt_target_1(true);
  } else if (parse.thread_group != -1) {
    inferior *inf = find_inferior_id(parse.thread_group);
    vesk_assert(inf != nullptr);
    iterate_over_threads([&](thread_info &thread) {
      // Only running threads of the group's process get a stop request; those already stopped are
      // passed over.
      if (thread.ptid.pid == inf->pid && thread.state == THREAD_RUNNING) current_target().stop(thread.ptid);
      return false;
    });
  } else {
    interrupt_target_1(false);
  }
}

void mi_cmd_exec_run(std::string_view command, const mi_arguments &argv) {
  enum { START_OPT };
  // The name in the table includes a dash of its own, so the client writes the option as
  // "--start".
  static constexpr mi_opt opts[] = {{"-start", START_OPT, false}};
  bool start = false;
  int oind = 0;
  const char *oarg = nullptr;
  for (;;) {
    const int opt = mi_getopt(command, argv, opts, oind, oarg);
    if (opt < 0) break;
    if (opt == START_OPT) start = true;
  }
  // Anything left after the options is refused, as program arguments are not taken from this
  // command.
  if (oind != int(argv.size())) error("Invalid argument: %s", argv[oind]);

  const std::string run_cmd = std::string(start ? "start" : "run") + (current_target().can_async_p() ? "&" : "");
  if (!context().all) {
    mi_execute_cli_command(run_cmd, false, {});
    return;
  }
  // The loop moves through program spaces and threads; these two guards bring the former ones back
  // even if one program fails to start.
  const scoped_restore_current_program_space restore_space;
  const scoped_restore_current_thread restore_thread;
  // Running a program may add or remove entries of the inferior list, so the numbers are copied
  // first and each is looked up again. One that has vanished in the meantime is skipped.
  std::vector<int> numbers;
  for (const auto &inf : inferior_list()) numbers.push_back(inf->num);
  for (int number : numbers) {
    inferior *inf = find_inferior_id(number);
    if (inf == nullptr) continue;
    // The run command acts on whatever is current. For a live process one of its threads must be
    // selected, unless the current thread already belongs to it.
    if (inf->pid != 0) {
      if (inf->pid != inferior_ptid().pid) {
        thread_info *thread = any_thread_of_process(inf->pid);
        if (thread == nullptr) error("Inferior has no threads.");
        switch_to_thread(thread->ptid);
      }
    } else {
      // With no process there is no thread to switch to, so the inferior, the null thread and the
      // program space are set one by one.
      set_current_inferior(inf);
      switch_to_thread(null_ptid);
      set_current_program_space(inf->pspace);
    }
    mi_execute_cli_command(run_cmd, false, {});
  }
}

/// The number at `text` in any base C accepts, and whether nothing followed it.
std::optional<long> parse_number(const std::string &text, int base) {
  if (text.empty()) return std::nullopt;
  char *end = nullptr;
  // strtol reports overflow only through errno and does not clear it on success, so an old value
  // would make a good number look bad. Trailing text is caught by `end`: "12x" stops at the "x"
  // and gives no value.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, base);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return value;
}

void mi_cmd_target_detach(std::string_view, const mi_arguments &argv) {
  if (argv.size() > 1) error("Usage: -target-detach [pid | thread-group]");
  if (argv.size() == 1) {
    int pid = 0;
    const std::string &arg = argv[0];
    // A leading "i" marks a thread-group id, so "i2" means inferior 2, while "4242" is taken as a
    // process id. Base 0 also accepts "i0x10" as 16; process ids are decimal only. An empty
    // argument fails in parse_number.
    if (arg[0] == 'i') {
      const std::optional<long> number = parse_number(arg.substr(1), 0);
      if (!number) error("Invalid syntax of thread-group id '%s'", arg);
      inferior *inf = find_inferior_id(int(*number));
      if (inf == nullptr) error("Non-existent thread-group id '%d'", int(*number));
      pid = inf->pid;
    } else {
      const std::optional<long> number = parse_number(arg, 10);
      if (!number) error("Invalid identifier '%s'", arg);
      pid = int(*number);
    }
    // Detaching works on the current thread's process, so a thread that has not exited must be
    // found and selected first. A group without a process fails here, as no thread matches it.
    thread_info *found = nullptr;
    iterate_over_threads([&](thread_info &thread) {
      if (thread.ptid.pid == pid && thread.state != THREAD_EXITED) {
        found = &thread;
        return true;
      }
      return false;
    });
    if (found == nullptr) error("Thread group is empty");
    switch_to_thread(found->ptid);
  }
  // With no argument given, nothing was switched above and the current process is the one
  // detached.
  detach_command(nullptr, 0);
}

void mi_cmd_vesk_exit(std::string_view, const mi_arguments &) {
  mi_state_record &s = mi_state();
  ui_file &raw = *s.raw_stdout;
  raw.write(s.current_token);
  raw.write("^exit\n");
  if (auto *out = dynamic_cast<mi_ui_out *>(current_uiout())) out->put(raw);
  // quit_force ends the debugger, so the record has to leave the buffer before that call.
  raw.flush();
  quit_force(nullptr, 0);
}

} // namespace

// The handlers have internal linkage, so other source files reach them only through the names
// registered here.
void _initialize_mi_cmd_exec() {
  mi_add_command("exec-continue", mi_cmd_exec_continue);
  mi_add_command("exec-finish", mi_cmd_exec_finish);
  mi_add_command("exec-jump", mi_cmd_exec_jump);
  mi_add_command("exec-interrupt", mi_cmd_exec_interrupt);
  mi_add_command("exec-next", mi_cmd_exec_next);
  mi_add_command("exec-next-instruction", mi_cmd_exec_next_instruction);
  mi_add_command("exec-return", mi_cmd_exec_return);
  mi_add_command("exec-run", mi_cmd_exec_run);
  mi_add_command("exec-step", mi_cmd_exec_step);
  mi_add_command("exec-step-instruction", mi_cmd_exec_step_instruction);
  mi_add_command("target-detach", mi_cmd_target_detach);
  mi_add_command("vesk-exit", mi_cmd_vesk_exit);
}

} // namespace vesk
