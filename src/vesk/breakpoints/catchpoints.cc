// The "catch" and "tcatch" commands, what every catchpoint shares, and the event catchpoints: fork, vfork, exec,
// system calls and shared-library loads and unloads.

#include "vesk/breakpoints/catchpoints.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/completion.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/support/registry.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/target/xml_syscall.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

// Lets the user stop the program on an event instead of at an address. A handler registered under
// both prefixes builds a catchpoint object, gives it one location, reads the condition where the
// kind takes one, and then hands it to `install_breakpoint`, so an error on the way leaves nothing
// installed. Later, insertion asks the target to report the event, and `breakpoint_hit` compares
// the reported wait status with the catchpoint. Fork and exec hits also keep the detail that the
// stop report and the listing print. System-call catchpoints share counts per inferior, while
// library catchpoints ask nothing of the target and settle the stop in `check_status`.
struct catch_state {
  command_table catch_list, tcatch_list;
};

// Made on first use and not destroyed, so the command tables stay valid for whatever still refers
// to them while the program exits.
catch_state &state() {
  static auto *s = new catch_state;
  return *s;
}

/// Made before the first inferior, whose slots are counted when it is made.
const registry_key<inferior, catch_syscall_inferior_data> syscall_data_key;

/// The largest system-call number a catchpoint takes: the counts are indexed by number, and no system's calls
/// reach beyond it.
constexpr long max_syscall_number = 65535;

void catch_command(command_args, int) { error("Catch requires an event name."); }

// The cast matters: `std::isspace` is undefined for a negative value, which a plain `char` above
// 127 can be.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

/// "\nCatchpoint " or "\nTemporary catchpoint ", which begins the report of most kinds' stops.
void print_catchpoint_heading(ui_out &out, const breakpoint &b) {
  out.text(b.disposition == disp_del ? "\nTemporary catchpoint " : "\nCatchpoint ");
}

/// The MI reason and disposition, then the number, as the event catchpoints report a stop.
void print_event_heading(ui_out &out, const breakpoint &b, async_reply_reason reason) {
  annotate_catchpoint(b.number);
  print_catchpoint_heading(out, b);
  if (out.is_mi_like_p()) {
    out.field_string("reason", async_reason_lookup(reason));
    out.field_string("disp", bpdisp_text(b.disposition));
  }
  out.field_int("bkptno", b.number);
}

/// The address column is left empty: a catchpoint has no address.
void skip_address_column(ui_out &out) {
  // The field is skipped only when the address column is shown, so the row keeps the same number
  // of fields as the table.
  if (user_print_options().addressprint) out.field_skip("addr");
  annotate_field(5);
}

int current_pid() { return inferior_ptid().pid; }

/// The syscall catchpoints' counts changed: the target learns which calls are caught.
int tell_target_syscalls(const catch_syscall_inferior_data &data) {
  // Must run after the counts are changed, since it sends the current totals and not a difference.
  // The second argument says whether any system-call catchpoint is left at all; the last two
  // separate "any call" from the counts by number.
  return target_set_syscall_catchpoint(current_pid(), data.total_syscalls_count != 0, data.any_syscall_count,
                                       data.syscalls_counts);
}

/// The call's name when the table knows it.
syscall syscall_of(int number) {
  // Callers test `name` for null to learn that the table has no entry, and then fall back to
  // printing a number.
  syscall s;
  get_syscall_by_number(number, s);
  return s;
}

/// Reads a system call's number or name; a name must be known to the architecture's table.
int syscall_number_of(std::string word) {
  // A longer word is cut, not refused, so the lookup and the error messages below see its first
  // 127 characters.
  if (word.size() > 127) word.resize(127);
  errno = 0;
  char *end = nullptr;
  // Base 0 takes C notation: "10" is 10, "0x10" is 16 and "010" is 8. `errno` is cleared first
  // because `strtol` sets it on overflow but does not reset it on success.
  const long number = std::strtol(word.c_str(), &end, 0);
  // The whole word must be digits to count as a number; "12ab" stops at 'a' and is looked up as a
  // name instead.
  if (end != word.c_str() && *end == '\0') {
    // A number has no slot in the counts below zero, and beyond the largest no system has calls.
    if (errno != 0 || number < 0 || number > max_syscall_number) error("Unknown syscall number '%s'.", word);
    return int(number);
  }
  // The lookup reports failure through a negative `number`, which is tested before the value can
  // get into a catchpoint's list.
  syscall s;
  get_syscall_by_name(word.c_str(), s);
  if (s.number < 0) error("Unknown syscall name '%s'.", word);
  return s.number;
}

// Splits at white space, so "read 0x3" gives two entries. Duplicates are kept: "3 3" gives {3, 3},
// which insertion counts twice and removal takes off twice. One bad word raises an error for the
// whole command, before any catchpoint is made.
std::vector<int> catch_syscall_split_args(const char *arg) {
  std::vector<int> numbers;
  while (arg != nullptr && *arg != '\0') {
    arg = skip_spaces_const(arg);
    if (*arg == '\0') break;
    const char *end = arg;
    while (*end != '\0' && !is_space(*end)) ++end;
    numbers.push_back(syscall_number_of(std::string(arg, end)));
    arg = end;
  }
  return numbers;
}

// The condition is read while the `unique_ptr` still owns the catchpoint, so a condition that
// fails to parse frees it and nothing is installed.
void create_fork_vfork_event_catchpoint(veskarch *arch, bool temporary, const char *cond_string, bool vfork) {
  auto c = std::make_unique<fork_catchpoint>(vfork);
  init_catchpoint(*c, arch, temporary, cond_string);
  parse_catchpoint_condition(*c);
  install_breakpoint(false, std::move(c), true);
}

/// "catch fork" and "catch vfork": CONTEXT is 0 for a temporary fork catchpoint, 1 for a temporary vfork one, 2 and
/// 3 for the permanent ones.
void catch_fork_command_1(const char *arg, int, int context) {
  veskarch *arch = get_current_arch();
  // The numbering differs from `CATCH_PERMANENT` and `CATCH_TEMPORARY`: here 0 is temporary. For
  // example, "tcatch vfork" passes 1, which gives a temporary catchpoint and the vfork case below.
  const bool temporary = context == 0 || context == 1;
  if (arg == nullptr) arg = "";
  arg = skip_spaces_const(arg);
  // The result points into the command's argument text; `init_catchpoint` copies it into the
  // breakpoint's own string, so it need not outlive this call.
  const char *cond_string = parse_optional_condition(&arg);
  switch (context) {
  case 0:
  case 2: create_fork_vfork_event_catchpoint(arch, temporary, cond_string, false); break;
  case 1:
  case 3: create_fork_vfork_event_catchpoint(arch, temporary, cond_string, true); break;
  default: error("unsupported or unknown fork kind; cannot catch it");
  }
}

void catch_exec_command_1(const char *arg, int, int context) {
  veskarch *arch = get_current_arch();
  if (arg == nullptr) arg = "";
  arg = skip_spaces_const(arg);
  const char *cond_string = parse_optional_condition(&arg);
  auto c = std::make_unique<exec_catchpoint>();
  init_catchpoint(*c, arch, context == CATCH_TEMPORARY, cond_string);
  parse_catchpoint_condition(*c);
  install_breakpoint(false, std::move(c), true);
}

// `arg` may be null here; `add_solib_catchpoint` turns that into an empty pattern.
void catch_load_command_1(const char *arg, int, int context) {
  add_solib_catchpoint(arg, true, context == CATCH_TEMPORARY, true);
}
void catch_unload_command_1(const char *arg, int, int context) {
  add_solib_catchpoint(arg, false, context == CATCH_TEMPORARY, true);
}

// Offers the names that begin with WORD: "re" matches "read" but not "write", and an empty word
// matches every name. With no name table the list is empty rather than an error.
std::vector<std::string> catch_syscall_completer(cmd_list_element *, const char *text, const char *word) {
  std::vector<std::string> found;
  const auto names = get_syscall_names();
  if (!names) return found;
  const size_t length = std::strlen(word);
  for (std::string_view name : *names)
    if (name.substr(0, length) == word) found.emplace_back(name);
  (void)text;
  return found;
}

/// The inferior's counts go with its process.
void clear_syscall_counts(inferior *inf) {
  // Drops the whole record, so the next use for this inferior starts again from zero counts.
  if (inf != nullptr) inf->registry_data.reset(syscall_data_key);
}

} // namespace

void add_catch_command(std::string_view name, std::string_view help, catch_command_function function,
                       completer_func completer, int catch_context, int tcatch_context) {
  catch_state &s = state();
  // Each of the two commands gets its own closure with its own context, which is the one thing
  // that tells the shared handler whether "catch" or "tcatch" ran.
  const auto add = [&](command_table &table, int context) {
    cmd_list_element *command = add_cmd(
        name, class_breakpoint,
        [function, context](command_args arg, int from_tty) { function(arg, from_tty, context); }, help, table);
    if (completer) set_cmd_completer(command, completer);
  };
  add(s.catch_list, catch_context);
  add(s.tcatch_list, tcatch_context);
}

// The `sal` has only its program space filled in, which gives the breakpoint a location object to
// hang a condition and the insertion on without naming an address. A null condition is stored as
// an empty string, which `parse_catchpoint_condition` takes as "no condition".
void init_catchpoint(breakpoint &b, veskarch *arch, bool temporary, const char *cond_string) {
  symtab_and_line sal;
  sal.pspace = current_program_space();
  init_raw_breakpoint_without_location(b, arch, bp_catchpoint);
  add_location_to_breakpoint(b, sal);
  b.pspace = sal.pspace;
  b.cond_string = cond_string != nullptr ? cond_string : "";
  b.disposition = temporary ? disp_del : disp_donttouch;
}

void parse_catchpoint_condition(breakpoint &b) {
  if (b.cond_string.empty()) return;
  for (const auto &location : b.loc) {
    // `parse_exp_1` moves `arg` past what it read, so each location starts again from the
    // beginning of the text. Whatever is left afterwards is an error: "x > 1 )" would stop at the
    // bracket.
    const char *arg = b.cond_string.c_str();
    location->cond = parse_exp_1(&arg, 0, nullptr, false);
    if (*arg != '\0') error("Junk at end of expression");
  }
}

const char *ep_parse_optional_if_clause(const char **arg) {
  const char *text = *arg;
  // The tests run left to right and stop at the first mismatch, so a short or empty string is not
  // read past its end. White space must follow: "if x" is a clause, but "if(x)" and a bare "if"
  // are not, and `*arg` then stays where it was.
  if (text[0] != 'i' || text[1] != 'f' || !is_space(text[2])) return nullptr;
  text = skip_spaces_const(text + 2);
  const char *cond_string = text;
  *arg = text + std::strlen(text);
  return cond_string;
}

// The callers skip leading blanks first, so any text that is not an "if" clause, such as "foo",
// reaches the check below and is refused. A clause that has only blanks after "if" gives null, the
// same as no condition.
const char *parse_optional_condition(const char **arg) {
  const char *cond_string = ep_parse_optional_if_clause(arg);
  if (**arg != '\0' && !is_space(**arg)) error("Junk at end of arguments.");
  return cond_string != nullptr && *cond_string != '\0' ? cond_string : nullptr;
}

// Fork and vfork.

int fork_catchpoint::insert_location(bp_location &) {
  return vfork ? target_insert_vfork_catchpoint(current_pid()) : target_insert_fork_catchpoint(current_pid());
}

int fork_catchpoint::remove_location(bp_location &) {
  return vfork ? target_remove_vfork_catchpoint(current_pid()) : target_remove_fork_catchpoint(current_pid());
}

// Fork and vfork are distinct events, so a catchpoint for one ignores the other. The child is
// stored only on a hit; `print_it` depends on this having run, and the listing goes on showing
// that process until the next hit replaces it.
bool fork_catchpoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &ws) {
  if (ws.kind != (vfork ? TARGET_WAITKIND_VFORKED : TARGET_WAITKIND_FORKED)) return false;
  forked_inferior_pid = ws.related_pid;
  return true;
}

print_stop_action fork_catchpoint::print_it(bpstat_entry &) {
  ui_out &out = *current_uiout();
  print_event_heading(out, *this, vfork ? EXEC_ASYNC_VFORK : EXEC_ASYNC_FORK);
  out.text(vfork ? " (vforked process " : " (forked process ");
  out.field_int("newpid", forked_inferior_pid.pid);
  // The trailing comma leads into the source location that the return value asks the caller to
  // print, as in "(forked process 4711), ".
  out.text("), ");
  return PRINT_SRC_AND_LOC;
}

bool fork_catchpoint::print_one(bp_location **) {
  ui_out &out = *current_uiout();
  skip_address_column(out);
  out.text(vfork ? "vfork" : "fork");
  // Before the first hit the id is still `null_ptid`, and the row shows just the kind.
  if (forked_inferior_pid != null_ptid) {
    out.text(", process ");
    out.field_int("what", forked_inferior_pid.pid);
    out.spaces(1);
  }
  if (out.is_mi_like_p()) out.field_string("catch-type", vfork ? "vfork" : "fork");
  return true;
}

void fork_catchpoint::print_mention() { printf_filtered("Catchpoint %d (%s)", number, vfork ? "vfork" : "fork"); }

void fork_catchpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "catch %s", vfork ? "vfork" : "fork");
  print_recreate_thread(*this, stream);
}

// Exec.

int exec_catchpoint::insert_location(bp_location &) { return target_insert_exec_catchpoint(current_pid()); }
int exec_catchpoint::remove_location(bp_location &) { return target_remove_exec_catchpoint(current_pid()); }

// The path is kept on a hit because both the stop report and the listing read it later, when this
// status is no longer at hand.
bool exec_catchpoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &ws) {
  if (ws.kind != TARGET_WAITKIND_EXECD) return false;
  exec_pathname = ws.execd_pathname;
  return true;
}

print_stop_action exec_catchpoint::print_it(bpstat_entry &) {
  ui_out &out = *current_uiout();
  print_event_heading(out, *this, EXEC_ASYNC_EXEC);
  out.text(" (exec'd ");
  // An absent path prints as an empty field, so MI consumers still find "new-exec" in the record.
  out.field_string("new-exec", exec_pathname.value_or(""));
  out.text("), ");
  return PRINT_SRC_AND_LOC;
}

bool exec_catchpoint::print_one(bp_location **) {
  ui_out &out = *current_uiout();
  skip_address_column(out);
  out.text("exec");
  if (exec_pathname) {
    out.text(", program \"");
    out.field_string("what", *exec_pathname);
    out.text("\" ");
  }
  if (out.is_mi_like_p()) out.field_string("catch-type", "exec");
  return true;
}

void exec_catchpoint::print_mention() { printf_filtered("Catchpoint %d (exec)", number); }

void exec_catchpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "catch exec");
  print_recreate_thread(*this, stream);
}

// System calls.

catch_syscall_inferior_data &get_catch_syscall_inferior_data(inferior &inf) {
  return inf.registry_data.emplace(syscall_data_key);
}

// Counts are kept because several catchpoints may want the same call, and one's removal must not
// end the others' interest. With empty counts, inserting one for {1, 3} grows the vector to two
// and then four slots, giving {0, 1, 0, 1} and a total of 1. One for any call then raises only
// `any_syscall_count` and the total, to 2.
int syscall_catchpoint::insert_location(bp_location &) {
  catch_syscall_inferior_data &data = get_catch_syscall_inferior_data(*current_inferior());
  ++data.total_syscalls_count;
  if (!syscalls_to_be_caught) {
    ++data.any_syscall_count;
  } else {
    for (int number : *syscalls_to_be_caught) {
      // A number below zero has no slot; the command refuses one, and one made otherwise is not counted.
      if (number < 0) continue;
      // The vector grows only as far as the highest number seen, and new slots start at zero, so a
      // missing slot means the same as a count of zero.
      if (size_t(number) >= data.syscalls_counts.size()) data.syscalls_counts.resize(size_t(number) + 1, 0);
      ++data.syscalls_counts[size_t(number)];
    }
  }
  return tell_target_syscalls(data);
}

// Mirrors `insert_location` and must walk the same list, so `syscalls_to_be_caught` must not
// change while the catchpoint is inserted. The bounds test skips numbers without a slot; the
// vector is not shrunk.
int syscall_catchpoint::remove_location(bp_location &) {
  catch_syscall_inferior_data &data = get_catch_syscall_inferior_data(*current_inferior());
  --data.total_syscalls_count;
  if (!syscalls_to_be_caught) {
    --data.any_syscall_count;
  } else {
    for (int number : *syscalls_to_be_caught)
      if (number >= 0 && size_t(number) < data.syscalls_counts.size()) --data.syscalls_counts[size_t(number)];
  }
  return tell_target_syscalls(data);
}

bool syscall_catchpoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &ws) {
  // Both the entry to a call and the return from it are hits, so a single call can stop the
  // program twice.
  if (ws.kind != TARGET_WAITKIND_SYSCALL_ENTRY && ws.kind != TARGET_WAITKIND_SYSCALL_RETURN) return false;
  // An absent list means any call, whereas a present but empty list would match none. The command
  // does not make an empty list.
  if (!syscalls_to_be_caught) return true;
  return std::find(syscalls_to_be_caught->begin(), syscalls_to_be_caught->end(), ws.syscall_number) !=
         syscalls_to_be_caught->end();
}

print_stop_action syscall_catchpoint::print_it(bpstat_entry &) {
  ptid_t ptid;
  target_waitstatus last;
  // `breakpoint_hit` keeps no number, so the call and its direction are taken from the last status
  // the target reported.
  get_last_target_status(ptid, last);
  const syscall s = syscall_of(last.syscall_number);
  const bool entry = last.kind == TARGET_WAITKIND_SYSCALL_ENTRY;
  ui_out &out = *current_uiout();
  print_event_heading(out, *this, entry ? EXEC_ASYNC_SYSCALL_ENTRY : EXEC_ASYNC_SYSCALL_RETURN);
  out.text(entry ? " (call to syscall " : " (returned from syscall ");
  // The number stands in for a missing name on the console, while MI gets it in either case,
  // together with the name when there is one.
  if (s.name == nullptr || out.is_mi_like_p()) out.field_int("syscall-number", last.syscall_number);
  if (s.name != nullptr) out.field_string("syscall-name", s.name);
  out.text("), ");
  return PRINT_SRC_AND_LOC;
}

bool syscall_catchpoint::print_one(bp_location **) {
  ui_out &out = *current_uiout();
  skip_address_column(out);
  // The opening quote is part of this text and the closing one is printed after the field, so that
  // "what" holds only the names: `syscalls "read, write"` has the value `read, write`. An unknown
  // call is listed by its number.
  out.text(syscalls_to_be_caught && syscalls_to_be_caught->size() > 1 ? "syscalls \"" : "syscall \"");
  if (syscalls_to_be_caught) {
    std::string text;
    for (int number : *syscalls_to_be_caught) {
      if (!text.empty()) text += ", ";
      const syscall s = syscall_of(number);
      text += s.name != nullptr ? std::string(s.name) : std::to_string(number);
    }
    out.field_string("what", text);
  } else {
    out.field_string("what", "<any syscall>");
  }
  out.text("\" ");
  if (out.is_mi_like_p()) out.field_string("catch-type", "syscall");
  return true;
}

// With read as 0 and write as 1, catchpoint 2 for both is announced as "Catchpoint 2 (syscalls
// 'read' [0] 'write' [1])".
void syscall_catchpoint::print_mention() {
  if (!syscalls_to_be_caught) {
    printf_filtered("Catchpoint %d (any syscall)", number);
    return;
  }
  printf_filtered("Catchpoint %d (%s", number, syscalls_to_be_caught->size() > 1 ? "syscalls" : "syscall");
  for (int n : *syscalls_to_be_caught) {
    const syscall s = syscall_of(n);
    if (s.name != nullptr)
      printf_filtered(" '%s' [%d]", s.name, s.number);
    else
      printf_filtered(" %d", s.number);
  }
  printf_filtered(")");
}

// Names are preferred to numbers, and a catchpoint for any call writes no argument, which
// `catch_syscall_command_1` reads back as any call.
void syscall_catchpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "catch syscall");
  if (syscalls_to_be_caught)
    for (int n : *syscalls_to_be_caught) {
      const syscall s = syscall_of(n);
      if (s.name != nullptr)
        fprintf_unfiltered(stream, " %s", s.name);
      else
        fprintf_unfiltered(stream, " %d", s.number);
    }
  print_recreate_thread(*this, stream);
}

void catch_syscall_command_1(const char *arg, int, int context) {
  veskarch *arch = get_current_arch();
  if (arch == nullptr || !veskarch_get_syscall_number_p(arch))
    error("The feature 'catch syscall' is not supported on this architecture yet.");
  // The name table is read now, so that its absence is told before any word is looked up.
  (void)syscall_of(0);
  // Stays empty when there is no argument or only blanks, which means every call. Otherwise the
  // text has at least one word, so the list has at least one number.
  std::optional<std::vector<int>> numbers;
  if (arg != nullptr && *skip_spaces_const(arg) != '\0') numbers = catch_syscall_split_args(arg);
  auto c = std::make_unique<syscall_catchpoint>();
  // This kind takes no "if" clause: the condition is null, and an "if" in the argument would be
  // looked up as a system-call name.
  init_catchpoint(*c, arch, context == CATCH_TEMPORARY, nullptr);
  c->syscalls_to_be_caught = std::move(numbers);
  install_breakpoint(false, std::move(c), true);
}

// Reads the counts of the current inferior without creating them, so asking has no side effect; no
// record means nothing is inserted.
bool catch_syscall_enabled() {
  inferior *inf = current_inferior();
  if (inf == nullptr) return false;
  const catch_syscall_inferior_data *data = inf->registry_data.get(syscall_data_key);
  return data != nullptr && data->total_syscalls_count != 0;
}

// Goes by the breakpoint list, not by the inserted counts, so an enabled catchpoint answers even
// if it is not inserted at the moment. The first one that catches any call settles the answer.
bool catching_syscall_number(int syscall_number) {
  for (const auto &b : all_breakpoints()) {
    const auto *c = dynamic_cast<const syscall_catchpoint *>(b.get());
    if (c == nullptr || b->enable == bp_disabled || b->enable == bp_call_disabled) continue;
    if (!c->syscalls_to_be_caught) return true;
    if (std::find(c->syscalls_to_be_caught->begin(), c->syscalls_to_be_caught->end(), syscall_number) !=
        c->syscalls_to_be_caught->end())
      return true;
  }
  return false;
}

// Shared-library loads and unloads.

solib_catchpoint::solib_catchpoint() = default;
// Defined here rather than in the header, where `compiled_regex` is only declared: destroying the
// `unique_ptr` needs the complete type.
solib_catchpoint::~solib_catchpoint() = default;

// Decides only that the set of libraries may have changed. It does not look at `is_load` or the
// pattern, so load and unload catchpoints both hit here and `check_status` sorts them out.
bool solib_catchpoint::breakpoint_hit(const bp_location &, address_space *aspace, CORE_ADDR stop_address,
                                      const target_waitstatus &ws) {
  if (ws.kind == TARGET_WAITKIND_LOADED) return true;
  // Otherwise the stop must be at the debugger's own library-event breakpoint.
  for (const auto &other : all_breakpoints()) {
    // Skips itself, and then looks only at library-event breakpoints of its own program space; a
    // catchpoint without a program space accepts those of any.
    if (other.get() == this || other->type != bp_shlib_event) continue;
    if (pspace != nullptr && other->pspace != pspace) continue;
    for (const auto &location : other->loc)
      if (other->breakpoint_hit(*location, aspace, stop_address, ws)) return true;
  }
  return false;
}

// Runs after a hit and cancels the stop unless a library that was added (or deleted, for unload)
// matches. Without a pattern any name matches, but an empty list still cancels it. For example,
// with the pattern "libm", adding only "libz.so" gives no stop and prints nothing.
void solib_catchpoint::check_status(bpstat_entry &entry) {
  program_space &space = *current_program_space();
  const auto matches = [&](const std::string &name) { return !compiled || compiled->matches(name.c_str()); };
  if (is_load) {
    for (const so_list *so : space.added_solibs)
      if (matches(so->so_name)) return;
  } else {
    // Unloaded libraries are kept as plain names, unlike the added ones, which are still `so_list`
    // objects.
    for (const std::string &name : space.deleted_solibs)
      if (matches(name)) return;
  }
  entry.stop = false;
  entry.print_it = print_it_noop;
}

print_stop_action solib_catchpoint::print_it(bpstat_entry &) {
  ui_out &out = *current_uiout();
  annotate_catchpoint(number);
  print_catchpoint_heading(out, *this);
  out.field_int("bkptno", number);
  out.text("\n");
  if (out.is_mi_like_p()) out.field_string("disp", bpdisp_text(disposition));
  print_solib_event(true);
  return PRINT_SRC_AND_LOC;
}

bool solib_catchpoint::print_one(bp_location **) {
  ui_out &out = *current_uiout();
  if (user_print_options().addressprint) {
    annotate_field(4);
    out.field_skip("addr");
  }
  annotate_field(5);
  if (regex)
    out.field_string("what", is_load ? format("load of library matching %s", *regex)
                                     : format("unload of library matching %s", *regex));
  else
    out.field_string("what", is_load ? "load of library" : "unload of library");
  if (out.is_mi_like_p()) out.field_string("catch-type", is_load ? "load" : "unload");
  return true;
}

void solib_catchpoint::print_mention() { printf_filtered("Catchpoint %d (%s)", number, is_load ? "load" : "unload"); }

// Writes the prefix that matches the disposition, for example "tcatch load libm", and ends the
// line itself.
void solib_catchpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "%s %s", disposition == disp_del ? "tcatch" : "catch", is_load ? "load" : "unload");
  if (regex) fprintf_unfiltered(stream, " %s", *regex);
  fprintf_unfiltered(stream, "\n");
}

// The whole rest of the line is the pattern, including any "if" in it, since no condition is read
// for this kind.
void add_solib_catchpoint(const char *arg, bool is_load, bool is_temp, bool enabled) {
  if (arg == nullptr) arg = "";
  arg = skip_spaces_const(arg);
  auto c = std::make_unique<solib_catchpoint>();
  if (*arg != '\0') {
    // A trial compilation, so that a bad pattern is reported together with its text. The message
    // is fetched into a string before the probe is freed, because it is made from the probe.
    regex_t probe;
    if (const int code = regcomp(&probe, arg, REG_NOSUB); code != 0) {
      const std::string why = get_regcomp_error(code, &probe);
      regfree(&probe);
      error("Invalid regexp (%s): %s", why, arg);
    }
    regfree(&probe);
    // The two fields are set together and must stay in step: `check_status` matches with
    // `compiled`, while the listing and the recreated command print `regex`.
    c->compiled = std::make_unique<compiled_regex>(arg, REG_NOSUB, "Invalid regexp");
    c->regex = arg;
  }
  c->is_load = is_load;
  init_catchpoint(*c, get_current_arch(), is_temp, nullptr);
  c->enable = enabled ? bp_enabled : bp_disabled;
  install_breakpoint(false, std::move(c), true);
}

// Only fills in B; installing it is left to the caller. Unlike the catchpoints above it has a real
// address and the type `bp_breakpoint`.
void init_ada_exception_breakpoint(breakpoint &b, veskarch *arch, const symtab_and_line &sal, std::string addr_string,
                                   bool temporary, bool enabled, int from_tty) {
  if (from_tty) {
    // The location's own architecture is preferred for the description, with the caller's as the
    // fallback when the `sal` gives none.
    veskarch *loc_arch = get_sal_arch(sal);
    if (loc_arch == nullptr) loc_arch = arch;
    describe_other_breakpoints(loc_arch, sal.pspace, sal.pc, sal.section, -1);
  }
  init_raw_breakpoint_without_location(b, arch, bp_breakpoint);
  // A location without a program space is a caller's error and is stopped here, before it is
  // attached to B.
  if (sal.pspace == nullptr) internal_error(__FILE__, __LINE__, "%s", "sal.pspace != NULL");
  add_location_to_breakpoint(b, sal);
  b.enable = enabled ? bp_enabled : bp_disabled;
  b.disposition = temporary ? disp_del : disp_donttouch;
  b.addr_string = std::move(addr_string);
  b.language = language_ada;
}

void _initialize_catchpoints() {
  // The prefix commands are bound to the same two tables that `add_catch_command` fills, which is
  // how a sub-command added later by another module also appears under both prefixes.
  catch_state &s = state();
  command_tables &t = tables();
  add_prefix_cmd("catch", class_breakpoint, catch_command, "Set catchpoints to catch events.", s.catch_list, "catch ",
                 0, t.cmdlist);
  add_prefix_cmd("tcatch", class_breakpoint, catch_command, "Set temporary catchpoints to catch events.", s.tcatch_list,
                 "tcatch ", 0, t.cmdlist);

  // The last two arguments are the contexts for "catch" and "tcatch". Fork and vfork share one
  // handler, so they use four values (2 and 0, 3 and 1) to carry the kind as well as the
  // disposition.
  add_catch_command("fork", "Catch calls to fork.", catch_fork_command_1, nullptr, 2, 0);
  add_catch_command("vfork", "Catch calls to vfork.", catch_fork_command_1, nullptr, 3, 1);
  add_catch_command("exec", "Catch calls to exec.", catch_exec_command_1, nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
  add_catch_command("load",
                    "Catch loads of shared libraries.\nUsage: catch load [REGEX]\nIf REGEX is given, only stop for "
                    "libraries matching the regular expression.",
                    catch_load_command_1, nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
  add_catch_command("unload",
                    "Catch unloads of shared libraries.\nUsage: catch unload [REGEX]\nIf REGEX is given, only stop "
                    "for libraries matching the regular expression.",
                    catch_unload_command_1, nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
  add_catch_command("syscall",
                    "Catch system calls by their names and/or numbers.\nArguments say which system calls to catch.  "
                    "If no arguments\nare given, every system call will be caught.\nArguments, if given, should be "
                    "one or more system call names\n(if your system supports that), or system call numbers.",
                    catch_syscall_command_1, catch_syscall_completer, CATCH_PERMANENT, CATCH_TEMPORARY);

  observers().inferior_exit.attach(clear_syscall_counts);
}

} // namespace vesk
