#include "vesk/mi/interpreter.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/mi/execution.h"
#include "vesk/mi/output.h"
#include "vesk/mi/stream_file.h"
#include "vesk/readers/program_download.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/section_map.h"
#include "vesk/target/target.h"

#include <chrono>
#include <memory>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

class mi_interp : public interp {
public:
  explicit mi_interp(std::string_view name) : interp(name) {}
  ~mi_interp() override;

  void init_proc(bool top_level) override;
  bool resume_proc() override;
  bool suspend_proc() override;
  std::optional<vesk_exception> exec_proc(const char *command) override;
  bool has_exec_proc() const override { return true; }
  bool prompt_proc_p() override { return false; }
  ui_out *ui_out_proc() override { return uiout.get(); }
  bool set_logging_proc(bool start_log, ui_file *out, ui_file *logfile) override;
  void command_loop_proc() override;

  /// Points the four streams at the raw stream in force.
  void follow_raw();

  std::unique_ptr<mi_console_file> out, err, targ, event_channel;
  /// The log stream is the error stream.
  ui_file *log = nullptr;
  std::unique_ptr<mi_ui_out> uiout;
};

/// What the interpreters share beyond the record of the running command.
struct interpreter_state {
  /// The interpreter that started as the top-level one: its channel carries the notifications.
  mi_interp *top_level = nullptr;
  bool observers_attached = false;
  /// The tee that logging to a file made, owned while logging.
  std::unique_ptr<ui_file> logging_tee;
  /// The download progress: the section announced last, and when the last progress record went out.
  std::string previous_section;
  bool section_announced = false;
  std::chrono::steady_clock::time_point last_update{};
  /// For each call into the program that a command's expression is making now, innermost last: the output that the
  /// command was writing its result into, and the output that takes what the call prints instead. A call that
  /// stops short reports its stop in a record of its own; its fields never join the command's result.
  struct call_output {
    ui_out *command_out;
    std::unique_ptr<mi_ui_out> out;
  };
  std::vector<call_output> calls;
};

interpreter_state &state() {
  static interpreter_state s;
  return s;
}

mi_interp *top_level_mi() { return state().top_level; }

ui_file &raw() { return *mi_state().raw_stdout; }

/// Commands count as typed when they come from the standard input.
bool from_standard_input() { return instream_is_stdin(); }

void write_prompt() {
  raw().write("(vesk) \n");
  raw().flush();
}

void input_handler(int error) {
  top_level_state &t = top_level();
  if (error != 0) {
    delete_file_handler(STDIN_FILENO);
    mi_execute_command(nullptr, 0);
    return;
  }
  std::optional<std::string> line = t.stdin_stream != nullptr ? t.stdin_stream->read_line() : std::nullopt;
  mi_execute_command(line ? line->c_str() : nullptr, from_standard_input());
  write_prompt();
}

// Notifications.

/// Writes the word `what`, then the results that `results` writes through the top-level output redirected into
/// the channel, as one notification.
template <class Results> void notify_with_results(std::string_view what, Results results) {
  mi_interp *mi = top_level_mi();
  if (mi == nullptr) return;
  current_target().terminal_ours();
  mi->event_channel->write(what);
  if (!mi->uiout->redirect(mi->event_channel.get())) return;
  {
    const ui_out_redirect_pop pop(*mi->uiout);
    results(*mi->uiout);
  }
  mi->event_channel->flush();
}

void notify_plain(std::string_view text) {
  current_target().terminal_ours();
  mi_notify(text);
}

int inferior_number_of_pid(int pid) {
  inferior *inf = find_inferior_pid(pid);
  vesk_assert(inf != nullptr);
  return inf->num;
}

/// The thread's number and its process's thread group, the results of the thread notices.
void thread_results(ui_out &out, const thread_info &thread) {
  out.field_int("id", thread.num);
  out.field_fmt("group-id", "i%d", inferior_number_of_pid(thread.ptid.pid));
}

void on_new_thread(thread_info *thread) {
  mi_notify(mi_record("thread-created", [&](ui_out &out) { thread_results(out, *thread); }));
}

void on_thread_exit(thread_info *thread, int silent) {
  if (silent) return;
  notify_plain(mi_record("thread-exited", [&](ui_out &out) { thread_results(out, *thread); }));
}

/// The notice `what` of a thread group, whose only result is its id.
std::string group_notice(std::string_view what, const inferior &inf) {
  return mi_record(what, [&](ui_out &out) { out.field_fmt("id", "i%d", inf.num); });
}

void on_inferior_exit(inferior *inf) {
  notify_plain(mi_record("thread-group-exited", [&](ui_out &out) {
    out.field_fmt("id", "i%d", inf->num);
    if (inf->has_exit_code) out.field_fmt("exit-code", "0%lo", static_cast<unsigned long>(inf->exit_code));
  }));
}

/// The names of a library notice, and the group of the current inferior when the libraries are per program.
void library_results(ui_out &out, const so_list &library) {
  out.field_string("id", library.so_original_name);
  out.field_string("target-name", library.so_original_name);
  out.field_string("host-name", library.so_name);
}

void library_group(ui_out &out) {
  veskarch *arch = target_veskarch();
  if (arch != nullptr && veskarch_has_global_solist(arch)) return;
  out.field_fmt("thread-group", "i%d", current_inferior()->num);
}

void on_solib_loaded(so_list *library) {
  notify_plain(mi_record("library-loaded", [&](ui_out &out) {
    library_results(out, *library);
    out.field_int("symbols-loaded", int(library->symbols_loaded));
    library_group(out);
  }));
}

void on_solib_unloaded(so_list *library) {
  notify_plain(mi_record("library-unloaded", [&](ui_out &out) {
    library_results(out, *library);
    library_group(out);
  }));
}

void on_traceframe_changed(int tfnum, int tpnum) {
  if (mi_suppressed().traceframe) return;
  if (tfnum < 0) {
    // The protocol's one notice with a bare word after its class.
    notify_plain("traceframe-changed,end");
    return;
  }
  notify_plain(mi_record("traceframe-changed", [&](ui_out &out) {
    out.field_int("num", tfnum);
    out.field_int("tracepoint", tpnum);
  }));
}

void on_tsv_created(trace_state_variable *tsv) {
  notify_plain(mi_record("tsv-created", [&](ui_out &out) {
    out.field_string("name", tsv->name);
    out.field_fmt("initial", "%lld", static_cast<long long>(tsv->initial_value));
  }));
}

void on_tsv_deleted(trace_state_variable *tsv) {
  // Null: every variable went at once.
  if (tsv == nullptr) {
    notify_plain("tsv-deleted");
    return;
  }
  notify_plain(mi_record("tsv-deleted", [&](ui_out &out) { out.field_string("name", tsv->name); }));
}

void on_tsv_modified(trace_state_variable *tsv) {
  notify_with_results("tsv-modified", [&](ui_out &out) {
    out.field_string("name", tsv->name);
    out.field_fmt("initial", "%lld", static_cast<long long>(tsv->initial_value));
    if (tsv->value_known) out.field_fmt("current", "%lld", static_cast<long long>(tsv->value));
  });
}

void describe_breakpoint(std::string_view what, breakpoint *b) {
  if (mi_suppressed().breakpoint || b->number <= 0) return;
  notify_with_results(what, [&](ui_out &out) {
    // An error while describing it leaves the line as far as it got; the line still ends.
    (void)catch_exception(RETURN_MASK_ALL, [&] { vesk_breakpoint_query(out, b->number, nullptr); });
  });
}

void on_breakpoint_deleted(breakpoint *b) {
  if (mi_suppressed().breakpoint || b->number <= 0) return;
  notify_plain(mi_record("breakpoint-deleted", [&](ui_out &out) { out.field_int("id", b->number); }));
}

void on_param_changed(std::string_view param, std::string_view value) {
  if (mi_suppressed().cmd_param_changed) return;
  notify_with_results("cmd-param-changed", [&](ui_out &out) {
    out.field_string("param", param);
    out.field_string("value", value);
  });
}

void on_memory_changed(inferior *inf, CORE_ADDR address, std::span<const uint8_t> bytes) {
  if (mi_suppressed().memory) return;
  notify_with_results("memory-changed", [&](ui_out &out) {
    out.field_fmt("thread-group", "i%d", inf->num);
    out.field_core_addr("addr", target_veskarch(), address);
    out.field_fmt("len", "0x%zx", bytes.size());
    obj_section *section = find_pc_section(address);
    if (section != nullptr && section->the_orx_section != nullptr && section->the_orx_section->flags.any(SEC_CODE))
      out.field_string("type", "code");
  });
}

void on_about_to_proceed() {
  if (inferior_ptid() != null_ptid) {
    thread_info *thread = find_thread_ptid(inferior_ptid());
    if (thread != nullptr && thread->control.in_infcall) return;
  }
  mi_state().mi_proceeded = true;
}

void on_resume(ptid_t ptid) {
  mi_interp *mi = top_level_mi();
  if (mi == nullptr) return;
  thread_info *thread = nullptr;
  if (ptid == minus_one_ptid || ptid.is_pid())
    thread = inferior_ptid() != null_ptid ? find_thread_ptid(inferior_ptid()) : nullptr;
  else
    thread = find_thread_ptid(ptid);
  if (thread != nullptr && thread->control.in_infcall) return;

  mi_state_record &s = mi_state();
  const bool first = !s.running_result_record_printed && s.mi_proceeded;
  if (first) raw().write(::format("%s^running\n", s.current_token));

  auto running = [](std::string_view thread_id) {
    raw().write(mi_record("*running", [&](ui_out &out) { out.field_string("thread-id", thread_id); }) + "\n");
  };
  if (ptid.pid == -1) {
    running("all");
  } else if (ptid.is_pid()) {
    int with_process = 0;
    for (const auto &inf : inferior_list())
      if (inf->pid != 0) ++with_process;
    if (with_process == 1) {
      running("all");
    } else {
      iterate_over_threads([&](thread_info &each) {
        if (each.ptid.pid == ptid.pid) running(std::to_string(each.num));
        return false;
      });
    }
  } else {
    vesk_assert(thread != nullptr);
    running(std::to_string(thread->num));
  }

  if (first) {
    s.running_result_record_printed = true;
    if (!current_target().can_async_p()) raw().write("(vesk) \n");
  }
  raw().flush();
}

void on_inferior_call_pre(ptid_t) {
  auto *command_out = dynamic_cast<mi_ui_out *>(current_uiout());
  if (command_out == nullptr) return;
  auto &call = state().calls.emplace_back(
      interpreter_state::call_output{command_out, std::make_unique<mi_ui_out>(command_out->version())});
  current_uiout() = call.out.get();
}

void on_inferior_call_post(ptid_t) {
  auto &calls = state().calls;
  if (calls.empty() || current_uiout() != calls.back().out.get()) return;
  current_uiout() = calls.back().command_out;
  calls.pop_back();
}

/// The output that the stop's fields went to: that of the call the stop cut short, or the interpreter's own.
mi_ui_out &stop_output(mi_interp &mi) {
  const auto &calls = state().calls;
  if (!calls.empty() && current_uiout() == calls.back().out.get()) return *calls.back().out;
  return *mi.uiout;
}

void on_normal_stop(bpstats *bs, int print_frame) {
  mi_interp *mi = top_level_mi();
  if (mi == nullptr) return;
  mi_ui_out &out = stop_output(*mi);
  if (print_frame) {
    if (current_uiout() != &out && has_stack_frames()) {
      // The stop came from a command of another interpreter, which printed it its own way.
      const scoped_restore use_mi(current_uiout(), &out);
      ptid_t last_ptid;
      target_waitstatus last;
      get_last_target_status(last_ptid, last);
      (void)bpstat_print(bs, last.kind);
      print_stack_frame(get_selected_frame(nullptr), false, SRC_AND_LOC);
    }
    if (inferior_ptid() != null_ptid) {
      const int number = pid_to_thread_id(inferior_ptid());
      out.field_int("thread-id", number);
      if (run_control_settings().non_stop) {
        const ui_out_emit_list list(out, "stopped-threads");
        out.field_int("", number);
      } else {
        out.field_string("stopped-threads", "all");
      }
      const int core = current_target().core_of_thread(inferior_ptid());
      if (core != -1) out.field_int("core", core);
    }
  }
  mi_print_timing_maybe(out);
  raw().write("*stopped");
  out.put(raw());
  raw().write("\n");
  raw().flush();
}

/// `handler`, run only while the top-level interpreter is the machine interface.
template <class Handler> auto for_mi(Handler handler) {
  return [handler](auto... arguments) {
    if (top_level_mi() != nullptr) handler(arguments...);
  };
}

void on_inferior_added(inferior *inf) { notify_plain(group_notice("thread-group-added", *inf)); }

void on_inferior_appeared(inferior *inf) {
  notify_plain(mi_record("thread-group-started", [&](ui_out &out) {
    out.field_fmt("id", "i%d", inf->num);
    out.field_int("pid", inf->pid);
  }));
}

void on_inferior_removed(inferior *inf) { notify_plain(group_notice("thread-group-removed", *inf)); }

void on_record_changed(inferior *inf, int started) {
  mi_notify(mi_record(started ? "record-started" : "record-stopped",
                      [&](ui_out &out) { out.field_fmt("thread-group", "i%d", inf->num); }));
}

void on_breakpoint_created(breakpoint *b) { describe_breakpoint("breakpoint-created", b); }
void on_breakpoint_modified(breakpoint *b) { describe_breakpoint("breakpoint-modified", b); }

void attach_observers() {
  observer_kinds &o = observers();
  o.new_thread.attach(for_mi(on_new_thread));
  o.thread_exit.attach(for_mi(on_thread_exit));
  o.inferior_added.attach(for_mi(on_inferior_added));
  o.inferior_appeared.attach(for_mi(on_inferior_appeared));
  o.inferior_exit.attach(for_mi(on_inferior_exit));
  o.inferior_removed.attach(for_mi(on_inferior_removed));
  o.record_changed.attach(for_mi(on_record_changed));
  o.normal_stop.attach(for_mi(on_normal_stop));
  o.target_resumed.attach(for_mi(on_resume));
  o.solib_loaded.attach(for_mi(on_solib_loaded));
  o.solib_unloaded.attach(for_mi(on_solib_unloaded));
  o.about_to_proceed.attach(for_mi(on_about_to_proceed));
  o.inferior_call_pre.attach(for_mi(on_inferior_call_pre));
  o.inferior_call_post.attach(for_mi(on_inferior_call_post));
  o.traceframe_changed.attach(for_mi(on_traceframe_changed));
  o.tsv_created.attach(for_mi(on_tsv_created));
  o.tsv_deleted.attach(for_mi(on_tsv_deleted));
  o.tsv_modified.attach(for_mi(on_tsv_modified));
  o.breakpoint_created.attach(for_mi(on_breakpoint_created));
  o.breakpoint_deleted.attach(for_mi(on_breakpoint_deleted));
  o.breakpoint_modified.attach(for_mi(on_breakpoint_modified));
  o.command_param_changed.attach(for_mi(on_param_changed));
  o.memory_changed.attach(for_mi(on_memory_changed));
}

/// The download progress hook: a record when a section begins, and one at most every half second in between.
void mi_load_progress(std::string_view section_name, uint64_t sent_so_far, uint64_t total_section, uint64_t total_sent,
                      uint64_t grand_total) {
  interp *current = current_interpreter();
  if (current == nullptr) return;
  const int version = mi_version_of_name(current->name());
  if (version == 0) return;
  interpreter_state &s = state();
  mi_ui_out out(version);
  const scoped_restore use_out(current_uiout(), &out);
  const std::string &token = mi_state().current_token;

  if (!s.section_announced || section_name != s.previous_section) {
    s.previous_section = section_name;
    s.section_announced = true;
    raw().write(token);
    raw().write("+download");
    {
      const ui_out_emit_tuple tuple(out, "");
      out.field_string("section", section_name);
      out.field_int("section-size", int(total_section));
      out.field_int("total-size", int(grand_total));
    }
    out.put(raw());
    raw().write("\n");
    raw().flush();
  }

  const auto now = std::chrono::steady_clock::now();
  if (mi_progress_due(std::chrono::duration_cast<std::chrono::microseconds>(now - s.last_update))) {
    s.last_update = now;
    raw().write(token);
    raw().write("+download");
    {
      const ui_out_emit_tuple tuple(out, "");
      out.field_string("section", section_name);
      out.field_int("section-sent", int(sent_so_far));
      out.field_int("section-size", int(total_section));
      out.field_int("total-sent", int(total_sent));
      out.field_int("total-size", int(grand_total));
    }
    out.put(raw());
    raw().write("\n");
    raw().flush();
  }
}

void mi_interp::init_proc(bool top_level) {
  mi_state_record &m = mi_state();
  // The first interpreter takes the standard output; one started later from another finds the records' stream set.
  if (m.raw_stdout == nullptr) m.raw_stdout = vesk_stdout();
  out = std::make_unique<mi_console_file>(m.raw_stdout, "~", '"');
  err = std::make_unique<mi_console_file>(m.raw_stdout, "&", '"');
  log = err.get();
  targ = std::make_unique<mi_console_file>(m.raw_stdout, "@", '"');
  event_channel = std::make_unique<mi_console_file>(m.raw_stdout, "=", 0);
  const int version = mi_version_of_name(name());
  if (version == 0) internal_error(__FILE__, __LINE__, "%s: %s", "mi_interpreter_init", "unhandled MI version");
  uiout = std::make_unique<mi_ui_out>(version);
  if (!top_level) return;
  state().top_level = this;
  if (!std::exchange(state().observers_attached, true)) attach_observers();
  for (const auto &inf : inferior_list()) mi_notify(group_notice("thread-group-added", *inf));
}

mi_interp::~mi_interp() {
  if (state().top_level == this) state().top_level = nullptr;
}

bool mi_interp::resume_proc() {
  top_level_state &t = top_level();
  add_file_handler(STDIN_FILENO, input_handler);
  t.command_editing_p = false;
  t.sync_execution = false;
  vesk_stdout() = out.get();
  vesk_stderr() = err.get();
  vesk_stdlog() = log;
  vesk_stdtarg() = targ.get();
  vesk_stdtargerr() = targ.get();
  clear_interpreter_hooks();
  load_progress_hook() = mi_load_progress;
  return true;
}

bool mi_interp::suspend_proc() {
  delete_file_handler(STDIN_FILENO);
  return true;
}

std::optional<vesk_exception> mi_interp::exec_proc(const char *command) {
  mi_execute_command(command, from_standard_input());
  return std::nullopt;
}

void mi_interp::follow_raw() {
  ui_file *raw_stream = mi_state().raw_stdout;
  for (mi_console_file *stream : {out.get(), err.get(), targ.get(), event_channel.get()}) stream->set_raw(raw_stream);
}

bool mi_interp::set_logging_proc(bool start_log, ui_file *out_file, ui_file *logfile) {
  mi_state_record &m = mi_state();
  interpreter_state &s = state();
  if (start_log) {
    m.saved_raw_stdout = m.raw_stdout;
    if (logfile != nullptr) {
      s.logging_tee = std::make_unique<tee_file>(*m.raw_stdout, *logfile);
      m.raw_stdout = s.logging_tee.get();
    } else {
      m.raw_stdout = out_file;
    }
  } else {
    m.raw_stdout = m.saved_raw_stdout;
    m.saved_raw_stdout = nullptr;
  }
  for (const auto &candidate : {"mi1", "mi2", "mi3", "mi"})
    if (auto *mi = dynamic_cast<mi_interp *>(interp_lookup(candidate)); mi != nullptr && mi->inited) mi->follow_raw();
  if (!start_log) s.logging_tee.reset();
  return true;
}

void mi_interp::command_loop_proc() {
  pager().sevenbit_strings = true;
  write_prompt();
  start_event_loop([](const vesk_exception &caught) {
    // A handler's error outside any command: the protocol reports it on the log stream.
    exception_print(*vesk_stderr(), caught);
  });
}

} // namespace

bool mi_progress_due(std::chrono::microseconds since_last) {
  // The whole time counts: the protocol once looked only at the part below a second, and so sent nothing 1.2
  // seconds after a record but a record 0.6 seconds after one.
  return since_last >= std::chrono::milliseconds(500);
}

int mi_version_of_name(std::string_view name) {
  if (name == "mi1") return 1;
  if (name == "mi" || name == "mi2") return 2;
  if (name == "mi3") return 3;
  return 0;
}

void mi_notify(std::string_view text) {
  mi_interp *mi = top_level_mi();
  if (mi == nullptr) return;
  mi->event_channel->write(text);
  mi->event_channel->flush();
}

void mi_cmd_interpreter_exec(std::string_view /*command*/, const mi_arguments &argv) {
  if (argv.size() < 2) error("-interpreter-exec: Usage: -interpreter-exec interp command");
  interp *interp_to_use = interp_lookup(argv[0]);
  if (interp_to_use == nullptr) error("-interpreter-exec: could not find interpreter \"%s\"", argv[0]);
  if (!interp_to_use->has_exec_proc())
    error("-interpreter-exec: interpreter \"%s\" does not support command execution", argv[0]);

  // The streams stay the machine interface's: the other interpreter's output becomes stream records. Its questions
  // are answered yes.
  set_query_hook([](std::string_view, char) { return 1; });
  struct remove_hook {
    ~remove_hook() { set_query_hook(nullptr); }
  } remove;
  for (size_t i = 1; i < argv.size(); ++i) {
    std::optional<vesk_exception> caught = interp_exec(interp_to_use, argv[i].c_str());
    if (caught && caught->reason < 0) error("%s", caught->message);
  }
}

mi_ui_out *top_level_mi_out() {
  mi_interp *mi = top_level_mi();
  return mi != nullptr ? mi->uiout.get() : nullptr;
}

std::unique_ptr<interp> mi_interpreter_new(std::string_view name) { return std::make_unique<mi_interp>(name); }

void _initialize_mi_interp() {
  for (const char *name : {"mi1", "mi2", "mi3", "mi"}) interp_add(mi_interpreter_new(name));
  add_interpreter_hook_clearer([] { load_progress_hook() = nullptr; });
  mi_add_command("interpreter-exec", mi_cmd_interpreter_exec);
}

} // namespace vesk
