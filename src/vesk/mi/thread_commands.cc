// The machine interface's thread and thread-group commands: selecting and listing threads, listing the thread
// groups (an inferior is the group "i" and its number), and adding and removing inferiors.

#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/parse.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/osdata.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace vesk {
namespace {

ui_out &out() { return *current_uiout(); }

void mi_cmd_thread_select(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-thread-select: USAGE: threadnum.");
  // The error is caught and raised again with its message alone, so the front end sees a plain
  // error.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { vesk_thread_select(out(), argv[0].c_str()); }))
    error("%s", caught->message);
}

void mi_cmd_thread_list_ids(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-thread-list-ids: No arguments required.");
  int count = 0;
  // 0 stands for "not found"; the field for the current thread is then left out.
  int current = 0;
  {
    // The inner scope closes this tuple before the totals are written, so they stand beside it:
    // thread-ids={thread-id="1"},current-thread-id="1",number-of-threads="1".
    const ui_out_emit_tuple ids(out(), "thread-ids");
    iterate_over_threads([&](thread_info &thread) {
      // Returning false goes on to the next thread. Exited threads are neither listed nor counted.
      if (thread.state == THREAD_EXITED) return false;
      if (thread.ptid == inferior_ptid()) current = thread.num;
      ++count;
      out().field_int("thread-id", thread.num);
      return false;
    });
  }
  if (current != 0) out().field_int("current-thread-id", current);
  out().field_int("number-of-threads", count);
}

void mi_cmd_thread_info(std::string_view, const mi_arguments &argv) {
  if (argv.size() > 1) error("Invalid MI command");
  print_thread_info(out(), argv.empty() ? nullptr : argv[0].c_str(), -1);
}

/// The number after the "i" of a group id, in any base C accepts; nothing when anything else follows.
std::optional<int> group_number(const std::string &id) {
  // "i2" gives 2, "i0x10" gives 16 and "i010" gives 8, while "i" and "i2x" give nothing.
  if (id.size() < 2 || id[0] != 'i') return std::nullopt;
  char *end = nullptr;
  // `strtol` sets errno on overflow but does not clear it on success, so an older error would
  // otherwise be taken for its own. The range check after it matters where long is wider than int.
  errno = 0;
  const long value = std::strtol(id.c_str() + 1, &end, 0);
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return int(value);
}

/// The processes of the target's OS data, with their threads when `recurse`.
void list_available_thread_groups(const std::set<int> &ids, bool recurse) {
  std::unique_ptr<osdata> processes = get_osdata("processes");
  std::map<std::string, std::vector<const osdata_item *>> threads_of;
  // Declared outside the `if` because `threads_of` holds pointers to its rows, which are read
  // until the end of the function.
  std::unique_ptr<osdata> threads;
  if (recurse) {
    // The threads are fetched once and grouped by the text of their process id. Both tables are
    // read before the list opens, so a failure there leaves no half-written list.
    threads = get_osdata("threads");
    for (const osdata_item &item : threads->items)
      if (const std::string *pid = get_osdata_column(item, "pid")) threads_of[*pid].push_back(&item);
  }
  const ui_out_emit_list groups(out(), "groups");
  for (const osdata_item &item : processes->items) {
    const std::string *pid = get_osdata_column(item, "pid");
    if (pid == nullptr) continue;
    // Here the ids are process numbers, not inferior numbers: "i42" picks the process with pid 42.
    // An empty set picks them all.
    if (!ids.empty() && !ids.contains(std::atoi(pid->c_str()))) continue;
    const ui_out_emit_tuple tuple(out(), "");
    auto column = [&](const char *name) {
      const std::string *value = get_osdata_column(item, name);
      return value != nullptr ? *value : std::string();
    };
    out().field_string("id", *pid);
    out().field_string("type", "process");
    if (get_osdata_column(item, "command") != nullptr) out().field_string("description", column("command"));
    if (get_osdata_column(item, "user") != nullptr) out().field_string("user", column("user"));
    if (const std::string *cores = get_osdata_column(item, "cores")) {
      const ui_out_emit_list list(out(), "cores");
      size_t start = 0;
      // Splits at commas and skips empty pieces: "0,2,,3" gives 0, 2 and 3. With a trailing comma
      // `start` equals the size, and the last round finds nothing and ends.
      while (start <= cores->size()) {
        const size_t comma = cores->find(',', start);
        const size_t end = comma == std::string::npos ? cores->size() : comma;
        if (end > start) out().field_string("", cores->substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    if (recurse) {
      const ui_out_emit_list list(out(), "threads");
      // A process without thread rows gets an empty entry from the map, and so an empty "threads"
      // list.
      for (const osdata_item *thread : threads_of[*pid]) {
        const ui_out_emit_tuple one(out(), "");
        if (const std::string *tid = get_osdata_column(*thread, "tid")) out().field_string("id", *tid);
        if (const std::string *core = get_osdata_column(*thread, "core")) out().field_string("core", *core);
      }
    }
  }
}

void print_one_inferior(inferior &inf, bool recurse) {
  const ui_out_emit_tuple tuple(out(), "");
  out().field_fmt("id", "i%d", inf.num);
  out().field_string("type", "process");
  // A pid of 0 marks an inferior without a process; its pid, cores and threads are all left out.
  if (inf.pid != 0) out().field_int("pid", inf.pid);
  if (inf.pspace != nullptr && !inf.pspace->pspace_exec_filename.empty())
    out().field_string("executable", inf.pspace->pspace_exec_filename);
  // A set gives each core once and in ascending order: threads on cores 3, 1 and 3 are shown as 1,
  // 3.
  std::set<int> cores;
  if (inf.pid != 0) {
    iterate_over_threads([&](thread_info &thread) {
      if (thread.ptid.pid == inf.pid) {
        const int core = current_target().core_of_thread(thread.ptid);
        // -1 means that the target does not know the thread's core.
        if (core != -1) cores.insert(core);
      }
      return false;
    });
  }
  if (!cores.empty()) {
    const ui_out_emit_list list(out(), "cores");
    for (int core : cores) out().field_int("", core);
  }
  if (recurse && inf.pid != 0) print_thread_info(out(), nullptr, inf.pid);
}

// Gives one of three answers: the target's processes with --available, the threads of one group
// when a single id is named, and otherwise the inferiors, limited to the ids if there are any.
void mi_cmd_list_thread_groups(std::string_view, const mi_arguments &argv) {
  enum { AVAILABLE_OPT, RECURSE_OPT };
  static constexpr mi_opt opts[] = {{"-available", AVAILABLE_OPT, false}, {"-recurse", RECURSE_OPT, true}};
  bool available = false, recurse = false;
  int oind = 0;
  const char *oarg = nullptr;
  for (;;) {
    const int opt = mi_getopt("-list-thread-groups", argv, opts, oind, oarg);
    if (opt < 0) break;
    if (opt == AVAILABLE_OPT) {
      available = true;
    } else if (opt == RECURSE_OPT) {
      // Never null here, since this option is declared with a value and the reader fails when it
      // is missing.
      const std::string_view value(oarg);
      if (value == "0")
        recurse = false;
      else if (value == "1")
        recurse = true;
      else
        error("only '0' and '1' are valid values for the '--recurse' option");
    }
  }
  // Repeated ids merge, so "i1 i1" counts as one id and takes the single-group path below.
  std::set<int> ids;
  for (; oind < int(argv.size()); ++oind) {
    const std::optional<int> number = group_number(argv[oind]);
    if (!number) error("invalid syntax of group id '%s'", argv[oind]);
    ids.insert(*number);
  }

  if (available) {
    list_available_thread_groups(ids, recurse);
    return;
  }
  if (ids.size() == 1) {
    const int number = *ids.begin();
    inferior *inf = find_inferior_id(number);
    if (inf == nullptr) error("Non-existent thread group id '%d'", number);
    print_thread_info(out(), nullptr, inf->pid);
    return;
  }
  // Refreshes the thread list before the output begins, so the cores and threads printed below
  // come from the updated list.
  update_thread_list();
  const ui_out_emit_list groups(out(), "groups");
  for (const auto &inf : inferior_list())
    if (ids.empty() || ids.contains(inf->num)) print_one_inferior(*inf, recurse);
}

void mi_cmd_add_inferior(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-add-inferior should be passed no arguments");
  inferior *inf = add_inferior_with_spaces();
  // Reports the new group in the form the other commands accept, for example inferior="i2".
  out().field_fmt("inferior", "i%d", inf->num);
}

void mi_cmd_remove_inferior(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-remove-inferior should be passed a single argument");
  // "i" and a decimal number; what follows the number is ignored, as it always was.
  const std::string &id = argv[0];
  long long number = 0;
  size_t at = 1;
  const bool negative = id.size() > 1 && id[1] == '-';
  if (negative) ++at;
  const size_t digits = at;
  // Stops once the number passes INT32_MAX. The value multiplied is thus never above that limit,
  // and the result stays far inside long long.
  while (at < id.size() && id[at] >= '0' && id[at] <= '9' && number <= INT32_MAX)
    number = number * 10 + (id[at++] - '0');
  // `at == digits` means that no digit followed the "i" or the minus sign, as in "i" or "i-".
  if (id.empty() || id[0] != 'i' || at == digits || number > INT32_MAX)
    error("the thread group id is syntactically invalid");
  inferior *inf = find_inferior_id(int(negative ? -number : number));
  if (inf == nullptr) error("the specified thread group does not exist");
  if (inf->pid != 0) error("cannot remove an active inferior");
  // The current inferior can't be deleted while it is selected, so the first other one in the list
  // takes its place. If there is none, the error comes before anything has changed.
  if (inf == current_inferior()) {
    inferior *other = nullptr;
    for (const auto &each : inferior_list())
      if (each.get() != inf) {
        other = each.get();
        break;
      }
    if (other == nullptr) error("Cannot remove last inferior");
    set_current_inferior(other);
    // A running replacement brings one of its threads along; one without a process leaves no
    // thread selected.
    thread_info *thread = other->pid != 0 ? any_thread_of_process(other->pid) : nullptr;
    switch_to_thread(thread != nullptr ? thread->ptid : null_ptid);
    // The program space has to move as well, or the current one would still be that of the
    // inferior about to be deleted.
    set_current_program_space(other->pspace);
  }
  delete_inferior_1(*inf, true);
}

} // namespace

namespace {

/// -ada-task-info [TASK-ID].
void mi_cmd_ada_task_info(std::string_view, const mi_arguments &argv) {
  if (argv.size() > 1) error("Invalid MI command");
  // The task is looked up in the current inferior; a null id stands for a command given without
  // TASK-ID.
  print_ada_task_info(*current_uiout(), argv.empty() ? nullptr : argv[0].c_str(), current_inferior());
}

} // namespace

// Handlers are reached through this table alone, as they are local to their namespace; a new
// command needs its row here.
void _initialize_mi_cmd_threads() {
  mi_add_command("thread-select", mi_cmd_thread_select);
  mi_add_command("thread-list-ids", mi_cmd_thread_list_ids);
  mi_add_command("thread-info", mi_cmd_thread_info);
  mi_add_command("list-thread-groups", mi_cmd_list_thread_groups);
  mi_add_command("add-inferior", mi_cmd_add_inferior);
  mi_add_command("remove-inferior", mi_cmd_remove_inferior);
  mi_add_command("ada-task-info", mi_cmd_ada_task_info);
}

} // namespace vesk
