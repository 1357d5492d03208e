/*
 * Keeps the list of known threads, which of them is selected, and the commands that show, switch
 * and apply to them. Records enter through the adding functions, which notify observers, and leave
 * through one deletion path that only marks a record as exited while it is selected or held by a
 * reference count. Lookups by ptid go through an index that answers with the newest record, as an
 * exited one may share its ptid with its successor. Switching changes the inferior, program space,
 * frame cache and stop pc together, so code that visits other threads does it under a scoped
 * restore. The user-visible state is kept apart from the executing flag until the two are brought
 * into line.
 */
#include "vesk/run/thread.h"

#include "libquarn/format.h"
#include "vesk/arch/regcache.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/run/continuations.h"
#include "vesk/run/inferior.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>
#include <optional>

namespace vesk {
namespace {

// State shared by the whole thread module. `highest_thread_num` starts again at 0 when the list is
// initialised, but `last_serial` does not, so a serial still tells apart two records that had the
// same number.
struct thread_state_record {
  int highest_thread_num = 0;
  /// The identity given to the last record made; never reused.
  uint64_t last_serial = 0;
  bool print_thread_events = true;
  // All bits set stands for "no stop pc known"; switching threads goes back to this value before
  // it tries to read the pc.
  CORE_ADDR stop_pc = ~CORE_ADDR(0);
  thread_frame_printer default_printer;
  thread_frame_printer *printer = &default_printer;
  command_table thread_cmd_list, thread_apply_list;
};

thread_state_record &state() {
  static thread_state_record s;
  return s;
}

thread_frame_printer &printer() { return *state().printer; }

/// Whether the thread is one of those PTID names: all, a whole process, or itself.
bool matches(ptid_t filter, const thread_info &thread) {
  if (filter == minus_one_ptid) return true;
  if (filter.is_pid()) return thread.ptid.pid == filter.pid;
  return thread.ptid == filter;
}

// For callers that need the thread to be listed: a ptid without a record fails the assertion
// instead of giving null.
thread_info &listed(ptid_t ptid) {
  thread_info *thread = find_thread_ptid(ptid);
  vesk_assert(thread);
  return *thread;
}

// Numbers start at 1, since the counter is raised before use, which leaves 0 free to mean "no such
// thread" in pid_to_thread_id. Observers are not told here; the caller does that once the record
// is in its final form.
thread_info &new_thread(ptid_t ptid) {
  auto record = std::make_unique<thread_info>();
  record->ptid = ptid;
  record->num = ++state().highest_thread_num;
  record->serial = ++state().last_serial;
  record->state = THREAD_STOPPED;
  return thread_list().push_front(std::move(record));
}

// The continuations run last, because one of them may delete the thread's record; nothing may
// touch `thread` after them without checking that it is still listed.
void clear_thread_inferior_resources(thread_info &thread) {
  thread.control.step_resume_breakpoint = nullptr;
  thread.control.exception_resume_breakpoint = nullptr;
  thread.control.stop_bpstat = nullptr;
  do_all_intermediate_continuations_thread(thread, true);
  do_all_continuations_thread(thread, true);
}

// A selected or referenced record is marked as exited but stays in the list, so pointers to it
// remain valid. A later call, once nothing holds it, erases it without a second notification, as
// `was_exited` is then true. An unknown ptid is ignored.
void delete_thread_1(ptid_t ptid, bool silent) {
  thread_records &list = thread_list();
  thread_info *found = list.find(ptid);
  if (!found) return;
  thread_info &thread = *found;
  const bool was_exited = thread.state == THREAD_EXITED;
  if (thread.refcount > 0 || thread.ptid == inferior_ptid()) {
    if (!was_exited) {
      // Observers hear of the exit while the record still has its old state and its continuations
      // have not run.
      observers().thread_exit.notify(&thread, silent);
      thread.state = THREAD_EXITED;
      clear_thread_inferior_resources(thread);
    }
    return;
  }
  if (!was_exited) observers().thread_exit.notify(&thread, silent);
  thread.state = THREAD_EXITED;
  clear_thread_inferior_resources(thread);
  // The continuations that ran may have removed the record already.
  if (list.holds(&thread)) list.erase(thread);
}

/// The thread's line in the listing: its target text, its name and the target's extra information.
std::string target_id_text(thread_info &thread) {
  // A name given by the user wins over the target's. With target text "Thread 5", name "io" and
  // extra "idle" the result is: Thread 5 "io" (idle). A missing name or extra is left out with its
  // quotes or parentheses.
  const std::string target = target_pid_to_str(thread.ptid);
  std::optional<std::string> name;
  if (!thread.name.empty())
    name = thread.name;
  else
    name = target_thread_name(thread);
  const std::optional<std::string> extra = target_extra_thread_info(thread);
  if (name && extra) return ::format("%s \"%s\" (%s)", target, *name, *extra);
  if (name) return ::format("%s \"%s\"", target, *name);
  if (extra) return ::format("%s (%s)", target, *extra);
  return target;
}

/// Selects the frame saved by its identity and level again, or the innermost one when it is gone.
void restore_selected_frame(const frame_id &id, int level) {
  // Level -1 means that no frame was selected at the time of saving, so none is selected now.
  if (level == -1) {
    select_frame(nullptr);
    return;
  }
  vesk_assert(level >= 0);
  frame_info *frame = get_current_frame();
  // Walks outwards from the innermost frame, so level 2 takes two steps. The frame found counts
  // only if its identity matches too, since the stack may have changed and put another frame at
  // that level.
  for (int i = 0; frame && i < level; ++i) frame = get_prev_frame(frame);
  if (frame && frame_id_eq(get_frame_id(frame), id)) {
    select_frame(frame);
    return;
  }
  // The same frame may now sit at another level, for example after a call was pushed or popped, so
  // it is looked up by identity alone.
  if (frame_info *found = frame_find_by_id(id)) {
    select_frame(found);
    return;
  }
  select_frame(get_current_frame());
  // Losing frame 0 goes unmentioned, as the innermost frame is selected either way; a warning
  // follows only when the user had moved outwards, and not in MI output.
  if (level > 0 && !current_uiout()->is_mi_like_p()) {
    warning("Couldn't restore frame #%d in current thread.  Bottom (innermost) frame selected:", level);
    printer().print_selected_frame(*current_uiout(), false, true);
  }
}

void info_threads_command(command_args args, int) { print_thread_info(*current_uiout(), args, -1); }

/// Prints the switch and the new thread's frame.
void print_switch(ui_out &out) {
  out.text("[Switching to thread ");
  out.field_int("new-thread-id", pid_to_thread_id(inferior_ptid()));
  out.text(" (");
  out.text(target_pid_to_str(inferior_ptid()));
  out.text(")]");
  // A running thread has no frame that could be shown, so only its state is printed.
  if (is_running(inferior_ptid())) {
    out.text("(running)\n");
  } else {
    out.text("\n");
    printer().print_selected_frame(out, false, true);
  }
}

void thread_select(ui_out &out, const char *text) {
  // The text is evaluated as an expression, so a convenience variable or a sum works as well as a
  // plain number.
  const int num = int(evaluator().parse_and_eval_long(text));
  thread_info *thread = find_thread_id(num);
  if (!thread) error("Thread ID %d not known.", num);
  if (!thread_alive(*thread)) error("Thread ID %d has terminated.", num);
  switch_to_thread(thread->ptid);
  annotate_thread_changed();
  print_switch(out);
  // Pruning comes after the switch: a dead thread that was selected until now is no longer
  // protected by being current and can be erased.
  prune_threads();
}

void thread_command(command_args args, int) {
  if (!args || !*args) {
    if (inferior_ptid() == null_ptid) error("No thread selected");
    if (!target_has_stack()) error("No stack.");
    if (is_exited(inferior_ptid()))
      printf_filtered("[Current thread is %d (%s) (exited)]\n", pid_to_thread_id(inferior_ptid()),
                      target_pid_to_str(inferior_ptid()));
    else
      printf_filtered("[Current thread is %d (%s)]\n", pid_to_thread_id(inferior_ptid()),
                      target_pid_to_str(inferior_ptid()));
    return;
  }
  // The selection reports its error without failing the command.
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { thread_select(*current_uiout(), args); }))
    exception_print(*vesk_stderr(), *caught);
}

void thread_apply_all_command(command_args args, int from_tty) {
  if (!args || !*args) error("Please specify a command following the thread ID list");
  // Brings the list up to date before the snapshot, so threads the target has just reported are
  // included.
  update_thread_list();
  scoped_restore_current_thread restore;
  const std::string saved = args;
  std::vector<thread_info *> snapshot;
  for (const auto &thread : thread_list()) {
    // The count keeps each record allocated while commands run: a thread that dies meanwhile is
    // only marked as exited, so the state check in the loop below reads a live object.
    ++thread->refcount;
    snapshot.push_back(thread.get());
  }
  // Drops the counts also when a command throws. It erases nothing; records marked as exited
  // meanwhile go at a later pruning.
  struct release {
    std::vector<thread_info *> &threads;
    ~release() {
      for (thread_info *thread : threads) --thread->refcount;
    }
  } guard{snapshot};
  for (thread_info *thread : snapshot) {
    // Checked again for each thread, as the command run for an earlier one may have ended this
    // one.
    if (thread->state == THREAD_EXITED || !thread_alive(*thread)) continue;
    switch_to_thread(thread->ptid);
    printf_filtered("\nThread %d (%s):\n", thread->num, target_pid_to_str(inferior_ptid()));
    std::string command = saved;
    execute_command(command.c_str(), from_tty);
  }
}

void thread_apply_command(command_args args, int from_tty) {
  if (!args || !*args) error("Please specify a thread ID list");
  // The command starts at the first letter and everything before it is the thread list: "1-3 bt"
  // splits into "1-3 " and "bt". A list with no letter after it is an error.
  const char *command = args;
  while (*command && !std::isalpha(static_cast<unsigned char>(*command))) ++command;
  if (!*command) error("Please specify a command following the thread ID list");
  const std::string saved = command;
  const std::string list(args, command);
  scoped_restore_current_thread restore;
  get_number_or_range_state numbers;
  init_number_or_range(numbers, list.c_str());
  while (!numbers.finished) {
    const int num = get_number_or_range(numbers);
    // Each number is looked up afresh and the pointer is not used after the command has run, so no
    // reference count is needed here. Unknown or dead threads give a warning and the loop goes on.
    thread_info *thread = find_thread_id(num);
    if (!thread) {
      warning("Unknown thread %d.", num);
      continue;
    }
    if (!thread_alive(*thread)) {
      warning("Thread %d has terminated.", num);
      continue;
    }
    switch_to_thread(thread->ptid);
    printf_filtered("\nThread %d (%s):\n", thread->num, target_pid_to_str(inferior_ptid()));
    std::string copy = saved;
    execute_command(copy.c_str(), from_tty);
  }
}

void thread_name_command(command_args args, int) {
  if (inferior_ptid() == null_ptid) error("No thread selected");
  // Leading blanks are dropped, and no argument leaves an empty name. An empty name counts as
  // none, so the listings fall back on the target's name.
  const char *text = args ? args : "";
  while (*text == ' ' || *text == '\t') ++text;
  inferior_thread().name = text;
}

void thread_find_command(command_args args, int) {
  if (!args || !*args) error("Command requires an argument.");
  // A null result means that the pattern compiled; the matcher then uses this last compiled
  // pattern, so no other may be compiled during the loop.
  if (const char *complaint = bsd_re_comp(args)) error("Invalid regexp (%s): %s", complaint, args);
  update_thread_list();
  int matched = 0;
  // Name, target name, target id and extra info are tested separately, so one thread can print up
  // to four lines and add four to `matched`.
  for (const auto &held : thread_list()) {
    thread_info &thread = *held;
    if (!thread.name.empty() && bsd_re_exec(thread.name.c_str())) {
      printf_filtered("Thread %d has name '%s'\n", thread.num, thread.name);
      ++matched;
    }
    if (auto name = target_thread_name(thread); name && bsd_re_exec(name->c_str())) {
      printf_filtered("Thread %d has target name '%s'\n", thread.num, *name);
      ++matched;
    }
    const std::string id = target_pid_to_str(thread.ptid);
    if (bsd_re_exec(id.c_str())) {
      printf_filtered("Thread %d has target id '%s'\n", thread.num, id);
      ++matched;
    }
    if (auto extra = target_extra_thread_info(thread); extra && bsd_re_exec(extra->c_str())) {
      printf_filtered("Thread %d has extra info '%s'\n", thread.num, *extra);
      ++matched;
    }
  }
  if (matched == 0) printf_filtered("No threads match '%s'\n", args);
}

} // namespace

void thread_records::index(thread_info &record) {
  std::vector<thread_info *> &same = by_ptid_[record.ptid];
  // Kept in the order of making; a record listed as the oldest (serial 0) goes first.
  auto later = std::ranges::find_if(same, [&](const thread_info *other) { return other->serial > record.serial; });
  same.insert(later, &record);
}

// Uses the ptid stored in the record to find its entry, so it must run before that ptid changes.
// An entry left empty is removed, which is why `find` can take the last element without a check.
void thread_records::unindex(const thread_info &record) {
  auto found = by_ptid_.find(record.ptid);
  vesk_assert(found != by_ptid_.end());
  std::erase(found->second, &record);
  if (found->second.empty()) by_ptid_.erase(found);
}

// The reference is taken before the pointer is moved; the record itself stays where it is. The
// newest record goes to the end of its ptid's entry, where `find` looks. `places_` keeps the
// iterator, so the container must keep iterators valid when other records come and go.
thread_info &thread_records::push_front(std::unique_ptr<thread_info> record) {
  thread_info &made = *record;
  records_.push_front(std::move(record));
  places_.emplace(&made, records_.begin());
  by_ptid_[made.ptid].push_back(&made);
  return made;
}

// Lists the record as the oldest: at the end of the list and at the front of its ptid's entry, so
// `find` prefers any other record with the same ptid.
thread_info &thread_records::push_back(std::unique_ptr<thread_info> record) {
  thread_info &made = *record;
  records_.push_back(std::move(record));
  places_.emplace(&made, std::prev(records_.end()));
  std::vector<thread_info *> &same = by_ptid_[made.ptid];
  same.insert(same.begin(), &made);
  return made;
}

// The record must be in the list. Both indexes are cleaned first, because removing it from
// `records_` destroys it and `record` then refers to nothing.
void thread_records::erase(const thread_info &record) {
  auto found = places_.find(&record);
  vesk_assert(found != places_.end());
  const container::iterator place = found->second;
  unindex(record);
  places_.erase(found);
  records_.erase(place);
}

// Drops everything at once, with no exit notification and no regard for reference counts; pointers
// held elsewhere become invalid.
void thread_records::clear() {
  by_ptid_.clear();
  places_.clear();
  records_.clear();
}

// When several records share a ptid, the last one, made latest, is returned. With serials 3 and 7
// under one ptid the answer is 7, so an exited record that is still held does not hide its
// successor.
thread_info *thread_records::find(ptid_t ptid) const {
  auto found = by_ptid_.find(ptid);
  return found == by_ptid_.end() ? nullptr : found->second.back();
}

// Only compares the address and never reads through it, so the pointer may be to a record already
// deleted.
bool thread_records::holds(const thread_info *record) const { return places_.contains(record); }

// The order matters: the old entry is found through the old ptid, and the new place is chosen by
// serial. A record with serial 5 moved to a ptid that has 3 and 7 goes between them, and `find`
// still gives 7.
void thread_records::change_ptid(thread_info &record, ptid_t ptid) {
  unindex(record);
  record.ptid = ptid;
  index(record);
}

thread_records &thread_list() {
  static thread_records list;
  return list;
}

ptid_t &inferior_ptid() {
  static ptid_t selected = null_ptid;
  return selected;
}

CORE_ADDR &stop_pc() { return state().stop_pc; }
bool &print_thread_events() { return state().print_thread_events; }

void thread_frame_printer::print_selected_frame(ui_out &, bool location_only, bool with_level) {
  print_stack_frame(get_selected_frame(nullptr), with_level, location_only ? LOCATION : SRC_AND_LOC);
}

void vesk_thread_select(ui_out &out, const char *tidstr) { thread_select(out, tidstr); }

void print_selected_thread_frame(ui_out &out, bool location_only, bool with_level) {
  printer().print_selected_frame(out, location_only, with_level);
}

// Null puts the default printer back. The previous printer is returned and is never null, so a
// caller can hand it back later. Only the pointer is kept, so an installed printer must outlive
// its use.
thread_frame_printer *install_thread_frame_printer(thread_frame_printer *installed) {
  return std::exchange(state().printer, installed ? installed : &state().default_printer);
}

// Thread numbers start at 1 again afterwards. Serials go on rising, so a serial remembered from
// before cannot match a new record.
void init_thread_list() {
  thread_list().clear();
  state().highest_thread_num = 0;
}

// A ptid already listed means that the system reused it, so the old record is deleted and a new
// one with a new number is made. Observers are told once the new record can be found under its
// ptid.
thread_info *add_thread_silent(ptid_t ptid) {
  if (thread_info *old = find_thread_ptid(ptid)) {
    if (ptid == inferior_ptid()) {
      // The current thread is reused: a fresh record takes its place and stays current.
      thread_info &placeholder = new_thread(null_ptid);
      // Marked as exited so that the switch to null_ptid, which finds this very record, does not
      // try to read registers through it.
      placeholder.state = THREAD_EXITED;
      // The old record must not be current when it is deleted, or it would stay in the list as the
      // selected thread.
      switch_to_thread(null_ptid);
      delete_thread(ptid);
      // If the old record is still held, both now share the ptid; the placeholder has the higher
      // serial, so lookups find it. It has to carry the ptid before the switch below, which looks
      // the thread up.
      thread_list().change_ptid(placeholder, ptid);
      placeholder.state = THREAD_STOPPED;
      switch_to_thread(ptid);
      observers().new_thread.notify(&placeholder);
      return &placeholder;
    }
    (void)old;
    delete_thread(ptid);
  }
  thread_info &made = new_thread(ptid);
  observers().new_thread.notify(&made);
  return &made;
}

// The new_thread observers have already run when the private data is attached, so they see the
// record without it.
thread_info *add_thread_with_info(ptid_t ptid, std::shared_ptr<void> target_private) {
  thread_info *thread = add_thread_silent(ptid);
  thread->target_private = std::move(target_private);
  if (print_thread_events()) printf_unfiltered("[New %s]\n", target_pid_to_str(ptid));
  annotate_new_thread();
  return thread;
}

thread_info *add_thread(ptid_t ptid) { return add_thread_with_info(ptid, nullptr); }

void delete_thread(ptid_t ptid) { delete_thread_1(ptid, false); }
void delete_thread_silent(ptid_t ptid) { delete_thread_1(ptid, true); }

// The ptids are gathered first, because deleting changes the list that the loop walks. Selected or
// held threads are only marked as exited and stay listed.
void prune_threads() {
  std::vector<ptid_t> dead;
  for (const auto &thread : thread_list())
    if (thread->state == THREAD_EXITED || !target_thread_alive(thread->ptid)) dead.push_back(thread->ptid);
  for (ptid_t ptid : dead) delete_thread(ptid);
}

// Dead threads go before the target reports new ones, so a reused ptid is less likely to meet its
// old record.
void update_thread_list() {
  prune_threads();
  target_find_new_threads();
}

thread_info *find_thread_id(int num) {
  for (const auto &thread : thread_list())
    if (thread->num == num) return thread.get();
  return nullptr;
}

// Tells whether a thread seen earlier is still the same one: the ptid alone may have passed to a
// new thread, but a serial is not given twice.
bool thread_still_listed(ptid_t ptid, uint64_t serial) {
  const thread_info *thread = find_thread_ptid(ptid);
  return thread != nullptr && thread->serial == serial && thread->state != THREAD_EXITED;
}

thread_info *find_thread_ptid(ptid_t ptid) { return thread_list().find(ptid); }

// Needs a selected thread with a record; with null_ptid selected, for instance, the assertion
// normally fails.
thread_info &inferior_thread() {
  thread_info *thread = find_thread_ptid(inferior_ptid());
  vesk_assert(thread);
  return *thread;
}

// Works on a copy of the pointers, so the callback may delete threads, also the one it was given.
// Stops at the first thread for which it returns true and gives that one, or null when none did.
// Threads added meanwhile are not visited.
thread_info *iterate_over_threads(const std::function<bool(thread_info &)> &each) {
  std::vector<thread_info *> threads;
  for (const auto &thread : thread_list()) threads.push_back(thread.get());
  for (thread_info *thread : threads) {
    // A record deleted by an earlier call is not visited.
    if (!thread_list().holds(thread)) continue;
    if (each(*thread)) return thread;
  }
  return nullptr;
}

int thread_count() { return int(thread_list().size()); }
bool valid_thread_id(int num) { return find_thread_id(num) != nullptr; }
bool in_thread_list(ptid_t ptid) { return find_thread_ptid(ptid) != nullptr; }

int pid_to_thread_id(ptid_t ptid) {
  const thread_info *thread = find_thread_ptid(ptid);
  return thread ? thread->num : 0;
}

ptid_t thread_id_to_pid(int num) {
  const thread_info *thread = find_thread_id(num);
  return thread ? thread->ptid : minus_one_ptid;
}

// "First" is by number and not by place in the list: new records go to the front, so threads 1, 2
// and 3 are listed as 3, 2, 1 and the whole list must be searched. A pid of -1 takes threads of
// any process.
thread_info *first_thread_of_process(int pid) {
  thread_info *found = nullptr;
  for (const auto &thread : thread_list())
    if ((pid == -1 || thread->ptid.pid == pid) && (!found || thread->num < found->num)) found = thread.get();
  return found;
}

thread_info *any_thread_of_process(int pid) {
  for (const auto &thread : thread_list())
    if (thread->ptid.pid == pid) return thread.get();
  return nullptr;
}

// Prefers a thread that is not executing and returns it at once; an executing one is given only
// when there is no other. Exited threads are skipped, so null means that the process has no live
// thread listed.
thread_info *any_live_thread_of_process(int pid) {
  thread_info *executing = nullptr;
  for (const auto &thread : thread_list()) {
    if (thread->ptid.pid != pid || thread->state == THREAD_EXITED) continue;
    if (!thread->executing) return thread.get();
    executing = thread.get();
  }
  return executing;
}

// The process and the thread's record get the new ptid before the observers run, so they can look
// both up under it. An old ptid with no record still produces the notification.
void thread_change_ptid(ptid_t old_ptid, ptid_t new_ptid) {
  for (const auto &inf : inferior_list())
    if (inf->pid == old_ptid.pid) {
      inf->pid = new_ptid.pid;
      break;
    }
  if (thread_info *thread = find_thread_ptid(old_ptid)) thread_list().change_ptid(*thread, new_ptid);
  observers().thread_ptid_changed.notify(old_ptid, new_ptid);
}

bool thread_alive(thread_info &thread) {
  return thread.state != THREAD_EXITED && target_thread_alive(thread.ptid) != 0;
}

// The range is half open: with 0x1000 to 0x1010, 0x100c is inside and 0x1010 is not. Equal ends
// hold no address.
bool pc_in_thread_step_range(CORE_ADDR pc, const thread_info &thread) {
  return thread.control.step_range_start <= pc && pc < thread.control.step_range_end;
}

// Sets the state shown to the user, for all threads, one process or one thread. Exited threads are
// skipped in a group, but naming one directly fails an assertion.
void set_running(ptid_t ptid, bool running) {
  const thread_state wanted = running ? THREAD_RUNNING : THREAD_STOPPED;
  bool started = false;
  if (ptid == minus_one_ptid || ptid.is_pid()) {
    for (const auto &thread : thread_list()) {
      if (!matches(ptid, *thread) || thread->state == THREAD_EXITED) continue;
      // Only a change from stopped to running counts, so threads already running cause no
      // notification; however many start, observers hear once, with the ptid that was passed in.
      if (running && thread->state == THREAD_STOPPED) started = true;
      thread->state = wanted;
    }
  } else {
    thread_info &thread = listed(ptid);
    vesk_assert(thread.state != THREAD_EXITED);
    started = running && thread.state == THREAD_STOPPED;
    thread.state = wanted;
  }
  if (started) observers().target_resumed.notify(ptid);
}

bool is_running(ptid_t ptid) { return listed(ptid).state == THREAD_RUNNING; }
bool is_stopped(ptid_t ptid) { return listed(ptid).state == THREAD_STOPPED; }
bool is_exited(ptid_t ptid) { return listed(ptid).state == THREAD_EXITED; }

bool any_running() {
  return std::ranges::any_of(thread_list(), [](const auto &t) { return t->state == THREAD_RUNNING; });
}

// Sets whether the thread really executes, apart from the state the user sees; finish_thread_state
// later carries it over. Observers are not told.
void set_executing(ptid_t ptid, bool executing) {
  if (ptid == minus_one_ptid || ptid.is_pid()) {
    for (const auto &thread : thread_list())
      if (matches(ptid, *thread)) thread->executing = executing;
    return;
  }
  listed(ptid).executing = executing;
}

bool is_executing(ptid_t ptid) { return listed(ptid).executing; }

// The flags are set before the observers run, and only a request notifies them; withdrawing one is
// silent.
void set_stop_requested(ptid_t ptid, bool stop) {
  if (ptid == minus_one_ptid || ptid.is_pid()) {
    for (const auto &thread : thread_list())
      if (matches(ptid, *thread)) thread->stop_requested = stop;
  } else {
    listed(ptid).stop_requested = stop;
  }
  if (stop) observers().thread_stop_requested.notify(ptid);
}

// Brings the state shown to the user into line with `executing`: a thread that is stopped but
// executing becomes running, and the reverse. Exited threads keep their state, and one resume
// notification covers all that started.
void finish_thread_state(ptid_t ptid) {
  bool started = false;
  auto finish = [&](thread_info &thread) {
    if (thread.state == THREAD_EXITED) return;
    const thread_state now = thread.executing ? THREAD_RUNNING : THREAD_STOPPED;
    if (now == THREAD_RUNNING && thread.state == THREAD_STOPPED) started = true;
    thread.state = now;
  };
  if (ptid == minus_one_ptid || ptid.is_pid()) {
    for (const auto &thread : thread_list())
      if (matches(ptid, *thread)) finish(*thread);
  } else {
    finish(listed(ptid));
  }
  if (started) observers().target_resumed.notify(ptid);
}

// A ptid other than null_ptid must belong to a known inferior, which becomes current with its
// program space even when the thread is already selected. With null_ptid the current inferior
// stays as it is.
void switch_to_thread(ptid_t ptid) {
  if (ptid != null_ptid) {
    inferior *inf = nullptr;
    for (const auto &candidate : inferior_list())
      if (candidate->pid == ptid.pid) inf = candidate.get();
    vesk_assert(inf != nullptr);
    current_inferior() = inf;
    set_current_program_space(inf->pspace);
  }
  if (ptid == inferior_ptid()) return;
  // Selected before the frame cache is reset and the pc is read, as both concern the new thread.
  // The cached frames belong to the old one and must not survive the switch.
  inferior_ptid() = ptid;
  reinit_frame_cache();
  stop_pc() = ~CORE_ADDR(0);
  // The pc is read only from a listed thread that is neither exited nor executing; for others the
  // stop pc keeps its "unknown" value.
  if (thread_info *thread = find_thread_ptid(ptid);
      thread && thread->state != THREAD_EXITED && !thread->executing && target_has_registers())
    stop_pc() = regcache_read_pc(get_thread_regcache(ptid));
}

// Remembers the thread, the inferior and, for a stopped thread, the selected frame. The count
// keeps the thread's record from being erased, and clearing `removable` marks the inferior as not
// to be removed, until the destructor runs. A selected ptid must be listed.
scoped_restore_current_thread::scoped_restore_current_thread() : inferior_ptid_(inferior_ptid()) {
  inferior *inf = current_inferior();
  // The inferior is kept by number, not by pointer, so the destructor can look for it again even
  // if it has gone; 0 stands for none.
  inf_id_ = inf ? inf->num : 0;
  was_removable_ = inf && inf->removable;
  if (inferior_ptid_ != null_ptid) {
    thread_info &thread = listed(inferior_ptid_);
    was_stopped_ = thread.state == THREAD_STOPPED;
    // Only a frame already selected is saved: none is computed here.
    if (was_stopped_ && target_has_registers() && target_has_stack() && target_has_memory())
      if (frame_info *selected = get_selected_frame_if_set()) {
        selected_frame_id_ = get_frame_id(selected);
        selected_frame_level_ = frame_relative_level(selected);
      }
    ++thread.refcount;
  }
  if (inf) inf->removable = false;
}

scoped_restore_current_thread::~scoped_restore_current_thread() {
  auto process_of = [](int pid) {
    return std::ranges::any_of(inferior_list(), [&](const auto &inf) { return inf->pid == pid; });
  };
  // A thread whose pc cannot be read (a core file without it) fails to be switched to; that is reported, since an
  // error must not leave a destructor. Nor may a quit: the reads on the way check for one, and a termination request
  // stays raised. A quit is heard at the next check all the same: one that the destructor met with no other
  // exception on its way is raised again; a termination request is still raised.
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
        // Both the record and its process must still exist, since switching asserts that the
        // process is known. Otherwise no thread is selected, and the saved inferior is made
        // current again if its number is still listed.
        if (find_thread_ptid(inferior_ptid_) && process_of(inferior_ptid_.pid)) {
          switch_to_thread(inferior_ptid_);
        } else {
          switch_to_thread(null_ptid);
          for (const auto &inf : inferior_list())
            if (inf->num == inf_id_) {
              current_inferior() = inf.get();
              set_current_program_space(inf->pspace);
            }
        }
        // The frame is restored only if the thread was stopped at the start and is stopped now;
        // after a resume there is no stack to walk.
        if (inferior_ptid() != null_ptid && was_stopped_ && is_stopped(inferior_ptid()) && target_has_registers() &&
            target_has_stack() && target_has_memory())
          restore_selected_frame(selected_frame_id_, selected_frame_level_);
      })) {
    if (caught->reason == RETURN_ERROR)
      exception_print(*vesk_stderr(), *caught);
    else if (std::uncaught_exceptions() == 0 && !termination_requested())
      set_quit_flag();
  }
  if (thread_info *thread = find_thread_ptid(inferior_ptid_); thread && thread->refcount > 0) --thread->refcount;
  for (const auto &inf : inferior_list())
    if (inf->num == inf_id_) inf->removable = was_removable_;
}

void print_thread_info(ui_out &out, const char *requested, int pid) {
  update_thread_list();
  // Saved before the loop switches threads, so the mark and the closing messages refer to the
  // user's selection.
  const ptid_t current = inferior_ptid();
  int current_num = -1;
  {
    scoped_restore_current_thread restore;
    auto wanted = [&](const thread_info &thread) {
      return number_is_in_list(requested, thread.num) && (pid == -1 || thread.ptid.pid == pid);
    };
    // Closed however the listing ends: an error from the target must not leave the table open for the next one.
    std::optional<ui_out_emit<ui_out_type_list>> list;
    std::optional<ui_out_emit_table> table;
    if (out.is_mi_like_p()) {
      list.emplace(out, "threads");
    } else {
      // The table needs its row count in advance. Exited threads are left out, as in the loop
      // below; with nothing to show, a message takes the table's place.
      int rows = 0;
      for (const auto &thread : thread_list())
        if (wanted(*thread) && thread->state != THREAD_EXITED) ++rows;
      if (rows == 0) {
        if (requested && *requested)
          out.message("No threads match '%s'.\n", requested);
        else
          out.message("No threads.\n");
        return;
      }
      table.emplace(out, 4, rows, "threads");
      out.table_header(1, ui_left, "current", "");
      out.table_header(4, ui_left, "id", "Id");
      out.table_header(17, ui_left, "target-id", "Target Id");
      out.table_header(1, ui_left, "frame", "Frame");
      out.table_body();
    }
    std::vector<thread_info *> threads;
    for (const auto &thread : thread_list()) threads.push_back(thread.get());
    // Walks a copy of the list, as switching and printing call into the target and the frame code.
    for (thread_info *thread : threads) {
      if (!number_is_in_list(requested, thread->num)) continue;
      if (pid != -1 && thread->ptid.pid != pid) {
        if (requested && *requested) error("Requested thread not found in requested process");
        continue;
      }
      // Noted before exited threads are skipped, so the message at the end can still name a
      // current thread that has terminated.
      if (thread->ptid == current) current_num = thread->num;
      if (thread->state == THREAD_EXITED) continue;
      ui_out_emit_tuple row(out, {});
      if (out.is_mi_like_p()) {
        out.text(thread->ptid == current ? "* " : "  ");
      } else if (thread->ptid == current) {
        out.field_string("current", "*");
      } else {
        out.field_skip("current");
      }
      out.field_int("id", thread->num);
      if (out.is_mi_like_p()) {
        out.field_string("target-id", target_pid_to_str(thread->ptid));
        if (auto extra = target_extra_thread_info(*thread)) out.field_string("details", *extra);
        if (!thread->name.empty())
          out.field_string("name", thread->name);
        else if (auto name = target_thread_name(*thread))
          out.field_string("name", *name);
      } else {
        out.field_string("target-id", target_id_text(*thread));
      }
      if (thread->state == THREAD_RUNNING) {
        out.text("(running)\n");
      } else {
        // Frames can be printed only for the selected thread, so each stopped one is selected in
        // turn; the scoped restore undoes this at the end of the block.
        switch_to_thread(thread->ptid);
        printer().print_selected_frame(out, true, out.is_mi_like_p());
      }
      if (out.is_mi_like_p()) {
        out.field_string("state", thread->state == THREAD_RUNNING ? "running" : "stopped");
        const int core = target_core_of_thread(thread->ptid);
        if (core != -1) out.field_int("core", core);
      }
    }
  }
  // The closing remarks about the current thread belong to a full listing only. The user's
  // selection has been restored by now.
  if (requested || pid != -1) return;
  if (current_num != -1) {
    if (out.is_mi_like_p()) out.field_int("current-thread-id", current_num);
    if (is_exited(current))
      out.message("\nThe current thread <Thread ID %d> has terminated.  See `help thread'.\n", current_num);
  } else if (!thread_list().empty() && current == null_ptid) {
    out.message("\nNo selected thread.  See `help thread'.\n");
  }
}

// Registers the commands and settings. The command tables and the thread-events flag live in the
// static state record, so the addresses given here stay valid while commands can run.
void _initialize_thread() {
  thread_state_record &s = state();
  command_tables &t = tables();
  add_info("threads", info_threads_command,
           "Display currently known threads.\nUsage: info threads [ID]...\nOptional arguments are thread IDs with "
           "spaces between.\nIf no arguments, all threads are displayed.");
  cmd_list_element *thread = add_prefix_cmd("thread", class_run, thread_command,
                                            "Use this command to switch between threads.\nThe new thread ID must be "
                                            "currently known.",
                                            s.thread_cmd_list, "thread ", 1, t.cmdlist);
  (void)thread;
  add_prefix_cmd("apply", class_run, thread_apply_command, "Apply a command to a list of threads.", s.thread_apply_list,
                 "thread apply ", 1, s.thread_cmd_list);
  add_cmd("all", class_run, thread_apply_all_command, "Apply a command to all threads.", s.thread_apply_list);
  add_cmd("name", class_run, thread_name_command,
          "Set the current thread's name.\nUsage: thread name [NAME]\nIf NAME is not given, then any existing name is "
          "removed.",
          s.thread_cmd_list);
  add_cmd("find", class_run, thread_find_command,
          "Find threads that match a regular expression.\nUsage: thread find REGEXP\nWill display thread ids whose "
          "name, target ID, or extra info matches REGEXP.",
          s.thread_cmd_list);
  if (!compatibility().xdb_commands) add_com_alias("t", "thread", class_run, true);
  add_setshow_boolean_cmd("thread-events", no_class, &s.print_thread_events,
                          "Set printing of thread events (such as thread start and exit).",
                          "Show printing of thread events (such as thread start and exit).", {}, {},
                          show_sentence("Printing of thread events is %s.\n"), t.setprintlist, t.showprintlist);
  // "$_thread": the current thread's number, read afresh each time, 0 when no listed thread is current.
  create_internalvar_type_lazy("_thread", [](veskarch *arch, const internalvar_types &) {
    return value_from_longest(get_builtin_type(arch).builtin_int, pid_to_thread_id(inferior_ptid()));
  });
}

} // namespace vesk
