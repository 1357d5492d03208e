#include "vesk/run/inferior.h"

#include "libquarn/format.h"
#include "libquarn/response_file.h"
#include "vesk/arch/regcache.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/frame.h"
#include "vesk/run/continuations.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/malloced.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <readline/tilde.h>

#include <algorithm>

extern char **environ;

namespace vesk {
namespace {

struct inferior_state {
  int highest_inferior_num = 0;
  bool print_inferior_events = false;
  inferior_program_loader loader;
};

inferior_state &state() {
  static inferior_state s;
  return s;
}

void delete_threads_of(int pid, bool silent) {
  std::vector<ptid_t> doomed;
  for (const auto &thread : thread_list())
    if (thread->ptid.pid == pid) doomed.push_back(thread->ptid);
  for (ptid_t ptid : doomed) silent ? delete_thread_silent(ptid) : delete_thread(ptid);
}

void exit_inferior_1(inferior *inf, bool silent) {
  if (!inf) return;
  delete_threads_of(inf->pid, silent);
  observers().inferior_exit.notify(inf);
  inf->pid = 0;
  inf->fake_pid_p = false;
  if (inf->vfork_parent) inf->vfork_parent->vfork_child = nullptr;
  inf->vfork_parent = nullptr;
  if (inf->vfork_child) inf->vfork_child->vfork_parent = nullptr;
  inf->vfork_child = nullptr;
  inf->has_exit_code = false;
  inf->exit_code = 0;
  inf->pending_detach = false;
}

std::string process_text(const inferior &inf) {
  return inf.pid != 0 ? target_pid_to_str(pid_to_ptid(inf.pid)) : std::string("<null>");
}

std::string tilde_expanded(const std::string &name) {
  unique_malloced_ptr<char> expanded(tilde_expand(name.c_str()));
  return expanded ? std::string(expanded.get()) : name;
}

void info_inferiors_command(command_args args, int) {
  ui_out &out = *current_uiout();
  int count = 0;
  for (const auto &inf : inferior_list())
    if (number_is_in_list(args, inf->num)) ++count;
  if (count == 0) {
    out.message("No inferiors.\n");
    return;
  }
  ui_out_emit_table table(out, 4, count, "inferiors");
  out.table_header(1, ui_left, "current", "");
  out.table_header(4, ui_left, "number", "Num");
  out.table_header(17, ui_left, "target-id", "Description");
  out.table_header(17, ui_left, "exec", "Executable");
  out.table_body();
  for (const auto &inf : inferior_list()) {
    if (!number_is_in_list(args, inf->num)) continue;
    ui_out_emit_tuple row(out, {});
    if (inf.get() == current_inferior())
      out.field_string("current", "*");
    else
      out.field_skip("current");
    out.field_int("number", inf->num);
    out.field_string("target-id", process_text(*inf));
    if (inf->pspace && !inf->pspace->pspace_exec_filename.empty())
      out.field_string("exec", inf->pspace->pspace_exec_filename);
    else
      out.field_skip("exec");
    if (inf->vfork_parent) {
      out.text("\n\tis vfork child of inferior ");
      out.field_int("vfork-parent", inf->vfork_parent->num);
    }
    if (inf->vfork_child) {
      out.text("\n\tis vfork parent of inferior ");
      out.field_int("vfork-child", inf->vfork_child->num);
    }
    out.text("\n");
  }
}

void inferior_command(command_args args, int) {
  if (!args || !*args) error("Argument required (%s).", "inferior id");
  const int num = int(evaluator().parse_and_eval_long(args));
  inferior *inf = find_inferior_id(num);
  if (!inf) error("Inferior ID %d not known.", num);
  printf_filtered("[Switching to inferior %d [%s] (%s)]\n", inf->num, process_text(*inf),
                  inf->pspace && !inf->pspace->pspace_exec_filename.empty() ? inf->pspace->pspace_exec_filename
                                                                            : std::string("<noexec>"));
  if (inf->pid != 0) {
    if (inferior_ptid() == null_ptid || inferior_ptid().pid != inf->pid) {
      thread_info *thread = any_thread_of_process(inf->pid);
      if (!thread) error("Inferior has no threads.");
      switch_to_thread(thread->ptid);
    }
    ui_out &out = *current_uiout();
    out.message("[Switching to thread %d (%s)] ", pid_to_thread_id(inferior_ptid()),
                target_pid_to_str(inferior_ptid()));
    if (is_running(inferior_ptid())) {
      out.text("(running)\n");
    } else {
      out.text("\n");
      print_selected_thread_frame(out, false, true);
    }
    return;
  }
  set_current_inferior(inf);
  switch_to_thread(null_ptid);
  set_current_program_space(inf->pspace);
}

/// Reads "-copies N" and the other words of the inferior commands; words not starting with "-" go to `other`.
struct inferior_arguments {
  int copies = 1;
  std::optional<std::string> exec;
  std::vector<std::string> others;
};

inferior_arguments parse_inferior_arguments(command_args args, bool with_exec) {
  inferior_arguments result;
  if (!args) return result;
  const std::vector<std::string> words = buildargv(args);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string &word = words[i];
    if (word == "-copies") {
      if (++i >= words.size()) error("No argument to -copies");
      result.copies = int(evaluator().parse_and_eval_long(words[i]));
    } else if (with_exec && word == "-exec") {
      if (++i >= words.size()) error("No argument to -exec");
      result.exec = tilde_expanded(words[i]);
    } else if (!word.starts_with("-")) {
      if (with_exec) error("Invalid argument");
      result.others.push_back(word);
    }
  }
  return result;
}

void add_inferior_command(command_args args, int from_tty) {
  const inferior_arguments parsed = parse_inferior_arguments(args, true);
  scoped_restore_current_program_space restore_space;
  scoped_restore_current_thread restore_thread;
  for (int i = 0; i < parsed.copies; ++i) {
    inferior *inf = add_inferior_with_spaces();
    printf_unfiltered("Added inferior %d\n", inf->num);
    if (parsed.exec) {
      set_current_program_space(inf->pspace);
      set_current_inferior(inf);
      switch_to_thread(null_ptid);
      inferior_program_loader &loader = state().loader;
      if (loader.exec_file_attach) loader.exec_file_attach(*parsed.exec, from_tty);
      if (loader.symbol_file_add_main) loader.symbol_file_add_main(*parsed.exec, from_tty);
    }
  }
}

void clone_inferior_command(command_args args, int from_tty) {
  const inferior_arguments parsed = parse_inferior_arguments(args, false);
  if (parsed.copies < 0) error("Invalid copies number");
  if (parsed.others.size() > 1) error("Invalid argument");
  inferior *source = current_inferior();
  if (!parsed.others.empty()) {
    const int num = int(evaluator().parse_and_eval_long(parsed.others[0]));
    source = find_inferior_id(num);
    if (!source) error("Inferior ID %d not known.", num);
  }
  scoped_restore_current_program_space restore_space;
  scoped_restore_current_thread restore_thread;
  const std::string exec = source->pspace ? source->pspace->pspace_exec_filename : std::string();
  for (int i = 0; i < parsed.copies; ++i) {
    program_space *space = add_program_space(new_address_space());
    inferior *inf = add_inferior(0);
    inf->pspace = space;
    inf->aspace = space->aspace;
    inf->arch = source->arch;
    printf_unfiltered("Added inferior %d.\n", inf->num);
    set_current_inferior(inf);
    switch_to_thread(null_ptid);
    set_current_program_space(space);
    // The copy loads the same executable and main symbol file.
    inferior_program_loader &loader = state().loader;
    if (!exec.empty()) {
      if (loader.exec_file_attach) loader.exec_file_attach(exec, from_tty);
      if (loader.symbol_file_add_main) loader.symbol_file_add_main(exec, from_tty);
    }
  }
}

/// Runs ACTION on the inferior of each number of ARGS, with the warnings of the number lists.
template <class Action> void for_each_listed(command_args args, Action action) {
  get_number_or_range_state numbers;
  init_number_or_range(numbers, args);
  while (!numbers.finished) {
    const int num = get_number_or_range(numbers);
    inferior *inf = find_inferior_id(num);
    if (!inf) {
      warning("Inferior ID %d not known.", num);
      continue;
    }
    action(*inf);
  }
}

void remove_inferiors_command(command_args args, int) {
  if (!args || !*args) error("Requires an argument (inferior id(s) to remove)");
  for_each_listed(args, [](inferior &inf) {
    if (&inf == current_inferior()) {
      warning("Can not remove current symbol inferior %d.", inf.num);
      return;
    }
    if (inf.pid != 0) {
      warning("Can not remove active inferior %d.", inf.num);
      return;
    }
    delete_inferior_1(inf, true);
  });
}

void kill_inferiors_command(command_args args, int) {
  if (!args || !*args) error("Requires argument (inferior id(s) to kill)");
  for_each_listed(args, [](inferior &inf) {
    thread_info *thread = inf.pid != 0 ? any_thread_of_process(inf.pid) : nullptr;
    if (!thread) {
      warning("Inferior ID %d has no threads.", inf.num);
      return;
    }
    switch_to_thread(thread->ptid);
    target_kill();
  });
}

void detach_inferiors_command(command_args args, int from_tty) {
  if (!args || !*args) error("Requires argument (inferior id(s) to detach)");
  for_each_listed(args, [&](inferior &inf) {
    thread_info *thread = inf.pid != 0 ? any_thread_of_process(inf.pid) : nullptr;
    if (!thread) {
      warning("Inferior ID %d has no threads.", inf.num);
      return;
    }
    switch_to_thread(thread->ptid);
    if (state().loader.detach_command)
      state().loader.detach_command(nullptr, from_tty);
    else
      target_detach(nullptr, from_tty);
  });
}

} // namespace

bool &print_inferior_events() { return state().print_inferior_events; }
inferior_program_loader &program_loader() { return state().loader; }

std::vector<std::unique_ptr<inferior>> &inferior_list() {
  static std::vector<std::unique_ptr<inferior>> list;
  return list;
}

inferior *&current_inferior() {
  static inferior *current = nullptr;
  return current;
}

inferior *initialize_inferiors(program_space &space) {
  inferior *first = add_inferior(0);
  first->pspace = &space;
  first->aspace = space.aspace;
  return current_inferior() = first;
}

inferior *add_inferior_silent(int pid) {
  auto record = std::make_unique<inferior>();
  record->num = ++state().highest_inferior_num;
  for (char **entry = environ; entry && *entry; ++entry) record->environment.emplace_back(*entry);
  inferior &made = *record;
  // The list is newest first.
  inferior_list().insert(inferior_list().begin(), std::move(record));
  observers().inferior_added.notify(&made);
  if (pid != 0) inferior_appeared(made, pid);
  return &made;
}

inferior *add_inferior(int pid) {
  inferior *inf = add_inferior_silent(pid);
  if (print_inferior_events()) printf_unfiltered("[New inferior %d]\n", pid);
  return inf;
}

inferior *add_inferior_with_spaces() {
  program_space *space = add_program_space(new_address_space());
  inferior *inf = add_inferior(0);
  inf->pspace = space;
  inf->aspace = space->aspace;
  inf->arch = target_ctx().target_architecture();
  return inf;
}

void inferior_appeared(inferior &inf, int pid) {
  inf.pid = pid;
  observers().inferior_appeared.notify(&inf);
}

void exit_inferior(int pid) {
  exit_inferior_1(find_inferior_pid(pid), false);
  if (print_inferior_events()) printf_unfiltered("[Inferior %d exited]\n", pid);
}

void exit_inferior_silent(int pid) { exit_inferior_1(find_inferior_pid(pid), true); }

void exit_inferior_num_silent(int num) { exit_inferior_1(find_inferior_id(num), true); }

void detach_inferior(int pid) {
  exit_inferior_1(find_inferior_pid(pid), true);
  if (print_inferior_events()) printf_unfiltered("[Inferior %d detached]\n", pid);
}

void discard_all_inferiors() {
  for (const auto &inf : inferior_list())
    if (inf->pid != 0) exit_inferior_silent(inf->pid);
}

void delete_inferior_1(inferior &inf, bool silent) {
  auto &list = inferior_list();
  auto found = std::ranges::find_if(list, [&](const auto &held) { return held.get() == &inf; });
  if (found == list.end()) return;
  delete_threads_of(inf.pid, silent);
  std::unique_ptr<inferior> record = std::move(*found);
  list.erase(found);
  observers().inferior_removed.notify(record.get());
  // Its continuations are discarded without running.
  record->continuations.clear();
}

void delete_inferior(int pid) {
  if (inferior *inf = find_inferior_pid(pid)) delete_inferior_1(*inf, false);
  if (print_inferior_events()) printf_unfiltered("[Inferior %d exited]\n", pid);
}

void delete_inferior_silent(int pid) {
  if (inferior *inf = find_inferior_pid(pid)) delete_inferior_1(*inf, true);
}

void prune_inferiors() {
  std::vector<inferior *> doomed;
  for (const auto &inf : inferior_list())
    if (inf.get() != current_inferior() && inf->removable && inf->pid == 0) doomed.push_back(inf.get());
  for (inferior *inf : doomed) delete_inferior_1(*inf, true);
  prune_program_spaces([](const program_space &space) { return find_inferior_for_program_space(space) != nullptr; });
}

void init_inferior_list() {
  inferior_list().clear();
  state().highest_inferior_num = 0;
}

int &highest_inferior_number() { return state().highest_inferior_num; }

void set_current_inferior(inferior *inf) {
  vesk_assert(inf != nullptr);
  current_inferior() = inf;
}

inferior *find_inferior_id(int num) {
  for (const auto &inf : inferior_list())
    if (inf->num == num) return inf.get();
  return nullptr;
}

inferior *find_inferior_pid(int pid) {
  vesk_assert(pid != 0);
  for (const auto &inf : inferior_list())
    if (inf->pid == pid) return inf.get();
  return nullptr;
}

inferior *find_inferior_for_program_space(const program_space &space) {
  for (const auto &inf : inferior_list())
    if (inf->pspace == &space) return inf.get();
  return nullptr;
}

inferior *iterate_over_inferiors(const std::function<bool(inferior &)> &each) {
  std::vector<inferior *> all;
  for (const auto &inf : inferior_list()) all.push_back(inf.get());
  for (inferior *inf : all) {
    if (std::ranges::none_of(inferior_list(), [&](const auto &held) { return held.get() == inf; })) continue;
    if (each(*inf)) return inf;
  }
  return nullptr;
}

bool valid_vesk_inferior_id(int num) { return find_inferior_id(num) != nullptr; }

int pid_to_vesk_inferior_id(int pid) {
  for (const auto &inf : inferior_list())
    if (inf->pid == pid) return inf->num;
  return 0;
}

int vesk_inferior_id_to_pid(int num) {
  const inferior *inf = find_inferior_id(num);
  return inf ? inf->pid : -1;
}

bool in_inferior_list(int pid) {
  return std::ranges::any_of(inferior_list(), [&](const auto &inf) { return inf->pid == pid; });
}

bool have_inferiors() {
  return std::ranges::any_of(inferior_list(), [](const auto &inf) { return inf->pid != 0; });
}

bool have_live_inferiors() {
  for (const auto &inf : inferior_list()) {
    if (inf->pid == 0) continue;
    if (thread_info *thread = any_thread_of_process(inf->pid); thread && target_has_execution(thread->ptid))
      return true;
  }
  return false;
}

int number_of_inferiors() { return int(inferior_list().size()); }

void generic_mourn_inferior() {
  const ptid_t ptid = inferior_ptid();
  inferior_ptid() = null_ptid;
  inferior_program_loader &loader = state().loader;
  if (loader.mark_breakpoints_out) loader.mark_breakpoints_out();
  if (ptid != null_ptid) exit_inferior(ptid.pid);
  if (loader.breakpoint_init_inferior_exit) loader.breakpoint_init_inferior_exit();
  registers_changed();
  if (loader.reopen_exec_file) loader.reopen_exec_file();
  reinit_frame_cache();
  if (loader.detach_hook) loader.detach_hook();
}

void _initialize_inferiors() {
  install_run_target_context();
  command_tables &t = tables();
  add_info("inferiors", info_inferiors_command, "IDs of specified inferiors (all inferiors if no argument).");
  cmd_list_element *c = add_com("add-inferior", no_class, add_inferior_command,
                                "Add a new inferior.\nUsage: add-inferior [-copies <N>] [-exec <FILENAME>]\nN is the "
                                "optional number of inferiors to add, default is 1.\nFILENAME is the file name of the "
                                "executable to use\nas main program.");
  set_cmd_completer(c, filename_completer);
  add_com("remove-inferiors", no_class, remove_inferiors_command,
          "Remove inferior ID (or list of IDs).\nUsage: remove-inferiors ID...");
  add_com("clone-inferior", no_class, clone_inferior_command,
          "Clone inferior ID.\nUsage: clone-inferior [-copies <N>] [ID]\nAdd N copies of inferior ID.  The new "
          "inferior has the same\nexecutable loaded as the copied inferior.  If -copies is not specified,\nadds 1 "
          "copy.  If ID is not specified, it is the current inferior\nthat is cloned.");
  add_cmd("inferiors", class_run, detach_inferiors_command, "Detach from inferior ID (or list of IDS).", t.detachlist);
  add_cmd("inferiors", class_run, kill_inferiors_command, "Kill inferior ID (or list of IDs).", t.killlist);
  add_com("inferior", class_run, inferior_command,
          "Use this command to switch between inferiors.\nThe new inferior ID must be currently known.");
  add_setshow_boolean_cmd("inferior-events", no_class, &state().print_inferior_events,
                          "Set printing of inferior events (e.g., inferior start and exit).",
                          "Show printing of inferior events (e.g., inferior start and exit).", {}, {},
                          show_sentence("Printing of inferior events is %s.\n"), t.setprintlist, t.showprintlist);
}

std::string construct_inferior_arguments(std::span<const std::string> words) {
  static constexpr std::string_view special = "\"!#$&*()\\|[]{}<>?'`~^; \t";
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string &word = words[i];
    if (i > 0) text += ' ';
    if (word.empty()) text += "''";
    for (const char c : word) {
      if (c == '\n') {
        text += "'\n'";
        continue;
      }
      if (special.find(c) != std::string_view::npos) text += '\\';
      text += c;
    }
  }
  return text;
}

void set_inferior_args_vector(std::span<const std::string> words) {
  if (current_inferior() != nullptr) current_inferior()->args = construct_inferior_arguments(words);
}

} // namespace vesk
