// Catchpoints: breakpoints that stop the program on an event rather than at an address (a fork or vfork, an exec, a
// system call, a library load or unload, a signal, a C++ exception), and the "catch" and "tcatch" commands that make
// them. Each kind is a breakpoint kind of its own; all but the exception catchpoints have one location without an
// address, and the target (or the signal tables) decide when their event happens.
#pragma once

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class compiled_regex;
class inferior;

/// The handler of a "catch" or "tcatch" sub-command: its argument text (or null), from_tty, and the context it was
/// registered with under the prefix that ran.
using catch_command_function = std::function<void(const char *arg, int from_tty, int context)>;

/// Adds NAME to both "catch" and "tcatch", with one help, handler and completer; the handler learns which prefix
/// ran from the context.
void add_catch_command(std::string_view name, std::string_view help, catch_command_function function,
                       completer_func completer, int catch_context, int tcatch_context);
/// The context of most sub-commands: 0 under "catch", 1 (temporary) under "tcatch".
inline constexpr int CATCH_PERMANENT = 0, CATCH_TEMPORARY = 1;

/// Makes B a catchpoint: one location in the current program space and no address, the condition text (not yet
/// read), and a disposition from TEMPORARY.
void init_catchpoint(breakpoint &b, veskarch *arch, bool temporary, const char *cond_string);
/// Reads B's condition for its locations, which have no scope of their own; a condition that does not read is an
/// error, raised before B is installed.
void parse_catchpoint_condition(breakpoint &b);
/// After "catch KIND": "if CONDITION" up to the end of ARG, which is then consumed; null when ARG does not start with
/// "if" and white space.
const char *ep_parse_optional_if_clause(const char **arg);
/// The condition of ARG, or null; anything else left over that does not begin with white space is refused.
const char *parse_optional_condition(const char **arg);

/// A load (IS_LOAD) or unload catchpoint for the libraries whose names match the pattern ARG (any when empty).
void add_solib_catchpoint(const char *arg, bool is_load, bool is_temp, bool enabled);
/// For Ada support: B becomes an ordinary breakpoint at SAL for an Ada exception or assertion catchpoint; with
/// FROM_TTY the other breakpoints there are described first.
void init_ada_exception_breakpoint(breakpoint &b, veskarch *arch, const symtab_and_line &sal, std::string addr_string,
                                   bool temporary, bool enabled, int from_tty);

/// Fork and vfork catchpoints: the target reports the event.
struct fork_catchpoint : breakpoint {
  explicit fork_catchpoint(bool is_vfork = false) : vfork(is_vfork) {}
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;

  bool vfork;
  /// The child of the last fork reported; null until one is seen.
  ptid_t forked_inferior_pid = null_ptid;
};

struct exec_catchpoint : breakpoint {
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;

  /// The program named by the last exec reported.
  std::optional<std::string> exec_pathname;
};

struct syscall_catchpoint : breakpoint {
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;

  /// The numbers to stop at; none catches every system call.
  std::optional<std::vector<int>> syscalls_to_be_caught;
};

struct solib_catchpoint : breakpoint {
  solib_catchpoint();
  ~solib_catchpoint() override;
  int insert_location(bp_location &) override { return 0; }
  int remove_location(bp_location &) override { return 0; }
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  void check_status(bpstat_entry &entry) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;

  bool is_load = true;
  /// The pattern as given, and compiled; none matches every library.
  std::optional<std::string> regex;
  std::unique_ptr<compiled_regex> compiled;
};

/// Counts, for the current inferior, the system-call catchpoints inserted: those for any call, each number's, all.
struct catch_syscall_inferior_data {
  int any_syscall_count = 0;
  std::vector<int> syscalls_counts;
  int total_syscalls_count = 0;
};
catch_syscall_inferior_data &get_catch_syscall_inferior_data(inferior &inf);

/// "catch syscall [NAME|NUMBER]..." with CONTEXT 0 or 1 (temporary).
void catch_syscall_command_1(const char *arg, int from_tty, int context);

// Signal catchpoints.
struct signal_catchpoint : breakpoint {
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;
  bool explains_signal(vesk_signal) override { return true; }

  /// The signals to stop at; none with `catch_all` means every signal, without it every signal but the debugger's.
  std::optional<std::vector<vesk_signal>> signals_to_be_caught;
  bool catch_all = false;
};
/// The signal's name, or its number when it has none ("?").
std::string signal_to_name_or_int(vesk_signal signal);
/// How many inserted signal catchpoints catch each signal below `VESK_SIGNAL_LAST`.
std::span<const unsigned> signal_catch_counts();

// C++ exception catchpoints.
enum exception_event_kind : int { EX_EVENT_THROW, EX_EVENT_RETHROW, EX_EVENT_CATCH };

struct exception_catchpoint : bkpt_breakpoint {
  exception_catchpoint();
  ~exception_catchpoint() override;
  void re_set() override;
  void check_status(bpstat_entry &entry) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_one_detail(ui_out &out) const override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;

  exception_event_kind kind = EX_EVENT_THROW;
  /// The pattern that the exception's type name must match, as given and compiled.
  std::optional<std::string> exception_rx;
  std::unique_ptr<compiled_regex> pattern;
};
/// "catch throw|rethrow|catch [REGEX] [if CONDITION]".
void catch_exception_command_1(exception_event_kind kind, const char *arg, bool temporary, int from_tty);

/// Registers "catch" and "tcatch" with the event sub-commands (fork, vfork, exec, syscall, load, unload).
void _initialize_catchpoints();
/// Registers "catch signal".
void _initialize_signal_catchpoints();
/// Registers "catch catch", "catch throw", "catch rethrow" and the variable "$_exception".
void _initialize_exception_catchpoints();

} // namespace vesk
