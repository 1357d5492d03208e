/*
 * Takes one input line through parsing, selection of its context, execution and the writing of its
 * result record. mi_execute_command parses the line and catches what is thrown,
 * captured_mi_execute_command resets the shared state and picks the machine interface or console
 * route, and mi_cmd_execute calls the handler. These steps communicate through the single mi_state
 * record, whose running flag decides whether a result record may still be written. Fields that a
 * handler emits collect in the current output until they are put into the record or rewound, so
 * each path has to do one or the other before the next line is run.
 */
#include "vesk/mi/execution.h"

#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/mi/interpreter.h"
#include "vesk/mi/output.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/value.h"

#include <memory>

namespace vesk {
namespace {

/// The current output as the machine interface's; a command always runs with one current.
mi_ui_out &current_mi_out() {
  auto *out = dynamic_cast<mi_ui_out *>(current_uiout());
  vesk_assert(out != nullptr);
  return *out;
}

// The pointer starts out null, so the output stream must be set before the first record is
// written; otherwise this assertion stops the debugger.
ui_file &raw() {
  vesk_assert(mi_state().raw_stdout != nullptr);
  return *mi_state().raw_stdout;
}

/// Makes the thread group, thread, frame and language of the global options current; an error for a bad one.
void select_context(const mi_parse &parse) {
  // Here -1 means that the option was not given. The combinations are checked before anything is
  // switched, so a rejected one leaves the selection untouched.
  if (parse.thread_group != -1 && parse.all) error("Cannot specify --thread-group together with --all");
  if (parse.thread != -1 && parse.all) error("Cannot specify --thread together with --all");
  if (parse.thread_group != -1 && parse.thread != -1) error("Cannot specify --thread together with --thread-group");
  if (parse.frame != -1 && parse.thread == -1) error("Cannot specify --frame without --thread");

  if (parse.thread_group != -1) {
    inferior *inf = find_inferior_id(parse.thread_group);
    if (inf == nullptr) error("Invalid thread group for the --thread-group option");
    set_current_inferior(inf);
    // A pid of 0 means the group has no process. The null thread is then selected, and the program
    // space is set from the group itself so that symbol lookups still use the right program.
    thread_info *thread = inf->pid != 0 ? any_live_thread_of_process(inf->pid) : nullptr;
    switch_to_thread(thread != nullptr ? thread->ptid : null_ptid);
    set_current_program_space(inf->pspace);
  }
  if (parse.thread != -1) {
    thread_info *thread = find_thread_id(parse.thread);
    if (thread == nullptr) error("Invalid thread id: %d", parse.thread);
    // An exited thread can still be found by its number, so finding it is not enough to make it
    // selectable.
    if (thread->state == THREAD_EXITED) error("Thread id: %d has terminated", parse.thread);
    switch_to_thread(thread->ptid);
  }
  if (parse.frame != -1) {
    // find_relative_frame counts this down by the levels it manages to climb. With --frame 5 and
    // an outermost frame at level 2, 3 is left over and the option is refused.
    int remaining = parse.frame;
    frame_info *frame = find_relative_frame(get_current_frame(), remaining);
    if (remaining != 0) error("Invalid frame id: %d", parse.frame);
    select_frame(frame);
  }
}

// The thread and frame chosen by the options stay selected afterwards; the language, the context
// pointer and the suppression flag are put back, also when the handler throws.
void mi_cmd_execute(const mi_parse &parse) {
  const value_mark values;
  select_context(parse);

  std::optional<enum language> saved_language;
  // Holds a reference, so it sees the value that is stored only after it is constructed. If
  // set_language throws or is not called, the optional stays empty and the destructor does
  // nothing.
  struct language_restore {
    std::optional<enum language> &saved;
    ~language_restore() {
      if (saved) set_language(*saved);
    }
  } restore_language{saved_language};
  if (parse.language != language_unknown) saved_language = set_language(parse.language);

  // Handlers receive just the command name and arguments, so this is how they reach options such
  // as --all. Restoring the former pointer keeps an outer command's context intact when commands
  // nest.
  const scoped_restore restore_context(mi_state().current_context, &parse);
  std::optional<scoped_restore<bool>> suppress;
  // The table entry holds a pointer to a member, which picks the one flag to raise while the
  // command runs. The optional lets the guard exist only for commands that name such a flag.
  if (parse.cmd->suppress_notification != nullptr)
    suppress.emplace(mi_suppressed().*(parse.cmd->suppress_notification), true);

  if (parse.cmd->argv_func != nullptr)
    parse.cmd->argv_func(parse.command, parse.argv);
  else if (!parse.cmd->cli.cmd.empty())
    mi_execute_cli_command(parse.cmd->cli.cmd, parse.cmd->cli.args_p, parse.args);
  else
    error("Undefined mi command: \"%s\" (missing implementation)", parse.command);
}

/// What a command printed without ending its line yet still belongs to that command: it goes out before the
/// command's result record, not in the middle of the next command's output.
void flush_console_streams() {
  for (ui_file *stream : {vesk_stdout(), vesk_stderr(), vesk_stdlog(), vesk_stdtarg()})
    if (stream != nullptr) stream->flush();
}

/// Writes the token and `result_class`, what the command buffered, the timing result and the line end.
void print_result_record(std::string_view token, std::string_view result_class) {
  mi_ui_out &out = current_mi_out();
  ui_file &stream = raw();
  // Console text goes out first, and the timing must be added to `out` before out.put, or it would
  // miss this record and stay buffered.
  flush_console_streams();
  mi_print_timing_maybe(out);
  stream.write(token);
  stream.write(result_class);
  out.put(stream);
  stream.write("\n");
  stream.flush();
}

bool current_interp_is_mi() {
  for (const char *name : {"mi", "mi1", "mi2", "mi3"})
    if (current_interp_named_p(name)) return true;
  return false;
}

void captured_mi_execute_command(mi_parse &parse) {
  mi_state_record &s = mi_state();
  if (s.do_timings) s.current_command_ts = parse.cmd_start;
  s.current_token = parse.token;
  // Both flags describe a single command. A value left over from the previous line would suppress
  // this command's result record.
  s.running_result_record_printed = false;
  s.mi_proceeded = false;

  if (parse.op == MI_COMMAND) {
    mi_cmd_execute(parse);
    // The running record already served as the result, so the buffered fields are dropped;
    // otherwise they would turn up in the next record.
    if (s.running_result_record_printed)
      current_mi_out().rewind();
    else
      print_result_record(parse.token, parse.command == "target-select" ? "^connected" : "^done");
    return;
  }

  // A console line: echoed on the log stream, then run by the console interpreter.
  fprintf_unfiltered(*vesk_stdlog(), "%s\n", parse.command);
  mi_cmd_interpreter_exec("interpreter-exec", {"console", parse.command});
  // The console line may itself have switched interpreters. The current output need not be a
  // machine interface one then, and current_mi_out would fail its assertion.
  if (!current_interp_is_mi()) return;
  if (s.running_result_record_printed)
    current_mi_out().rewind();
  else
    print_result_record(parse.token, "^done");
}

/// The thread-selected notification, when the command moved to another thread than the one it began in.
void report_thread_change(const mi_parse &parse, ptid_t previous) {
  if (top_level_mi_out() == nullptr || thread_count() == 0 || parse.command == "thread-select") return;
  bool report = false;
  // Without --thread, the thread before the command is the reference. With it, the requested
  // thread is: --thread 2 issued from thread 1 reports nothing if it ends on thread 2, but does
  // report if it ends on thread 3.
  if (parse.thread == -1)
    report = previous != null_ptid && inferior_ptid() != previous && inferior_ptid() != null_ptid;
  else
    report = inferior_ptid() != null_ptid && pid_to_thread_id(inferior_ptid()) != parse.thread;
  if (!report) return;
  current_target().terminal_ours();
  mi_notify(mi_record("thread-selected", [](ui_out &out) { out.field_int("id", pid_to_thread_id(inferior_ptid())); }));
}

// Timing starts with the next command. The start time is taken before the handler runs, so the
// command that turns timings on has none and its own record carries no timing.
void mi_cmd_enable_timings(std::string_view command, const mi_arguments &argv) {
  if (argv.empty() || (argv.size() == 1 && argv[0] == "yes"))
    mi_state().do_timings = true;
  else if (argv.size() == 1 && argv[0] == "no")
    mi_state().do_timings = false;
  else
    error("-enable-timings: Usage: %s {yes|no}", command);
}

double seconds(std::chrono::microseconds span) { return double(span.count()) / 1e6; }

} // namespace

mi_state_record &mi_state() {
  static mi_state_record s;
  return s;
}

void mi_print_exception(std::string_view token, const vesk_exception &exception) {
  flush_console_streams();
  // The record is built separately and written straight to the stream, so fields that the failed
  // command had buffered do not get into it.
  const std::string record = mi_record(std::string(token) + "^error", [&](ui_out &out) {
    out.field_string("msg", exception.message.empty() ? std::string_view("unknown error") : exception.message);
    if (exception.error == UNDEFINED_COMMAND_ERROR) out.field_string("code", "undefined-command");
  });
  raw().write(record + "\n");
  raw().flush();
}

void mi_print_timing_maybe(ui_out &out) {
  const mi_state_record &s = mi_state();
  // The start time can be missing even with timings on, for the command that has just enabled them
  // and between commands.
  if (!s.do_timings || !s.current_command_ts) return;
  const mi_timestamp now = timestamp_now();
  const mi_timestamp &start = *s.current_command_ts;
  const ui_out_emit_tuple time(out, "time");
  // Spans are counted in microseconds, so 1500000 is printed as 1.50000.
  out.field_fmt("wallclock", "%0.5f", seconds(now.wallclock - start.wallclock));
  out.field_fmt("user", "%0.5f", seconds(now.utime - start.utime));
  out.field_fmt("system", "%0.5f", seconds(now.stime - start.stime));
}

void mi_execute_cli_command(std::string_view cmd, bool args_p, std::string_view args) {
  if (cmd.empty()) return;
  const std::string line = args_p ? ::format("%s %s", cmd, args) : std::string(cmd);
  execute_command(line.c_str(), 0);
}

void mi_execute_command(const char *cmd, int from_tty) {
  if (cmd == nullptr) quit_force(nullptr, from_tty);
  current_target().log_command(cmd);

  // Lives outside the parse so that the token read before a syntax error survives the failed
  // constructor, and the error record can still be matched to its command.
  std::string token;
  std::unique_ptr<mi_parse> parse;
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { parse = std::make_unique<mi_parse>(cmd, token); })) {
    mi_print_exception(token, *caught);
    return;
  }

  // Taken before the command runs, because its options or its handler may switch threads, and
  // report_thread_change needs the starting point.
  const ptid_t previous = inferior_ptid();
  if (mi_state().do_timings) parse->cmd_start = timestamp_now();
  // A command that runs another machine-interface command keeps its own token for its own records.
  const scoped_restore outer_token(mi_state().current_token);

  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { captured_mi_execute_command(*parse); })) {
    // A command has one result record: once "^running" is out, what went wrong afterwards is told as log output,
    // after the stop record, as when the program runs in the background.
    if (mi_state().running_result_record_printed) {
      flush_console_streams();
      exception_print(*vesk_stderr(), *caught);
    } else {
      mi_print_exception(parse->token, *caught);
    }
    // Drops the fields emitted before the failure. The cast may give null, as the command can have
    // changed the current output.
    if (mi_ui_out *out = dynamic_cast<mi_ui_out *>(current_uiout())) out->rewind();
  }
  mi_state().current_command_ts.reset();

  // Runs after a failed command too, but not after a line that could not be parsed, since that
  // path returns earlier.
  if (top_level().after_command) top_level().after_command();
  report_thread_change(*parse, previous);
}

void _initialize_mi_main() { mi_add_command("enable-timings", mi_cmd_enable_timings); }

} // namespace vesk
