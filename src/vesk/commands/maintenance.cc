#include "vesk/commands/maintenance.h"

#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <sys/gmon.h>
#include <sys/resource.h>
#include <unistd.h>

// The bounds of the program's code, which the linker defines.
extern "C" char __executable_start, etext;

namespace vesk {
namespace {

struct maintenance_state {
  maintenance_tables tables;
  maintenance_settings settings;
  std::function<symtab_counts()> counter;
  long lim_at_start = 0;
};

maintenance_state &state() {
  // Never destroyed: its tables live as long as the program, and the profiler's exit handler reads its settings.
  static maintenance_state &s = *new maintenance_state;
  return s;
}

long heap_top() { return long(reinterpret_cast<uintptr_t>(sbrk(0))); }

/// Processor time of the debugger in microseconds.
long run_time() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return long(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
}

symtab_counts count_symtabs() {
  auto &counter = state().counter;
  return counter ? counter() : symtab_counts{};
}

void maintenance_command(command_args, int) {
  printf_unfiltered("\"maintenance\" must be followed by the name of a maintenance command.\n");
  help_list(tables().maintenancelist, "maintenance ", all_commands, *vesk_stdout());
}

void maintenance_info_command(command_args, int) {
  printf_unfiltered("\"maintenance info\" must be followed by the name of an info command.\n");
  help_list(tables().maintenanceinfolist, "maintenance info ", all_commands, *vesk_stdout());
}

void maintenance_print_command(command_args, int) {
  printf_unfiltered("\"maintenance print\" must be followed by the name of a print command.\n");
  help_list(tables().maintenanceprintlist, "maintenance print ", all_commands, *vesk_stdout());
}

void maintenance_set_command(command_args, int) {
  printf_unfiltered("\"maintenance set\" must be followed by the name of a set command.\n");
  help_list(state().tables.maintenance_set_cmdlist, "maintenance set ", all_commands, *vesk_stdout());
}

void maintenance_show_command(command_args, int from_tty) {
  cmd_show_list(state().tables.maintenance_show_cmdlist, from_tty, "");
}

void maintenance_dump_me(command_args, int) {
  if (query("Should VESK dump core? ")) {
    // The signal's default action runs none of the clean-up that gives the terminal back.
    reset_terminal_before_abort();
    std::signal(SIGQUIT, SIG_DFL);
    kill(getpid(), SIGQUIT);
  }
}

void maintenance_internal_error(command_args args, int) { internal_error(__FILE__, __LINE__, "%s", args ? args : ""); }

void maintenance_internal_warning(command_args args, int) {
  internal_warning(__FILE__, __LINE__, "%s", args ? args : "");
}

/// Marks or unmarks the command that TEXT names, with the replacement between the first and last double quotes.
void maintenance_do_deprecate(const char *text, bool deprecate) {
  std::optional<command_composition> found = lookup_cmd_composition(text);
  if (!found) {
    printf_filtered("Can't find command '%s' to deprecate.\n", text);
    return;
  }
  std::string replacement;
  if (deprecate) {
    const std::string_view t(text);
    const size_t first = t.find('"'), last = t.rfind('"');
    if (first != std::string_view::npos && last != first)
      replacement = std::string(t.substr(first + 1, last - first - 1));
  }
  cmd_list_element *target = found->alias ? found->alias : found->command;
  if (deprecate)
    target->flags |= cmd_flag_deprecated | cmd_flag_warn_user;
  else
    target->flags &= ~(cmd_flag_deprecated | cmd_flag_warn_user);
  target->extras_to_change().replacement = replacement;
}

void maintenance_deprecate(command_args args, int) {
  if (!args || !*args) {
    printf_unfiltered("\"maintenance deprecate\" takes an argument,\n"
                      "the command you want to deprecate, and optionally the replacement command\n"
                      "enclosed in quotes.\n");
    return;
  }
  maintenance_do_deprecate(args, true);
}

void maintenance_undeprecate(command_args args, int) {
  if (!args || !*args) {
    printf_unfiltered("\"maintenance undeprecate\" takes an argument, \n"
                      "the command you want to undeprecate.\n");
    return;
  }
  maintenance_do_deprecate(args, false);
}

void maintenance_time_display(command_args args, int) {
  if (!args || !*args)
    printf_unfiltered("\"maintenance time\" takes a numeric argument.\n");
  else
    set_per_command_time(int(std::strtol(args, nullptr, 10)));
}

void maintenance_space_display(command_args args, int) {
  if (!args || !*args)
    printf_unfiltered("\"maintenance space\" takes a numeric argument.\n");
  else
    set_per_command_space(int(std::strtol(args, nullptr, 10)));
}

/// "maintenance set per-command VALUE": the same boolean for every per-command setting.
void set_per_command_cmd(command_args args, int from_tty) {
  const int value = parse_cli_boolean_value(args);
  if (value < 0) error("Bad value for 'mt set per-command no'.");
  for (cmd_list_element *element : state().tables.per_command_setlist.elements()) {
    if (element->var_type != var_boolean) continue;
    if (element->type != set_cmd)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "set_per_command_cmd", "list->type == set_cmd");
    do_set_command(value ? "on" : "off", from_tty, element);
  }
}

void show_per_command_cmd(command_args, int from_tty) {
  cmd_show_list(state().tables.per_command_showlist, from_tty, "");
}

/// Starts or stops the C library's profiler over the debugger's own code, as the setting now says.
void apply_profiling() {
  auto &settings = state().settings;
  if (settings.maintenance_profile_p == settings.profiling_state) return;
  settings.profiling_state = settings.maintenance_profile_p;
  if (settings.profiling_state) {
    static bool exit_handler_registered = false;
    if (!exit_handler_registered) {
      exit_handler_registered = true;
      std::atexit([] {
        if (state().settings.profiling_state) _mcleanup();
      });
    }
    monstartup(reinterpret_cast<uintptr_t>(&__executable_start), reinterpret_cast<uintptr_t>(&etext));
  } else {
    _mcleanup();
  }
}

void print_percent_time(std::string_view label, long cpu, long wall) {
  printf_unfiltered("%s: %ld.%06ld (cpu), %ld.%06ld (wall)\n", label, cpu / 1000000, cpu % 1000000, wall / 1000000,
                    wall % 1000000);
}

} // namespace

maintenance_tables &maint_tables() { return state().tables; }
maintenance_settings &maint_settings() { return state().settings; }
void set_per_command_time(int value) {
  state().settings.per_command_time = value;
  state().settings.time_setting = value != 0;
}
void set_per_command_space(int value) {
  state().settings.per_command_space = value;
  state().settings.space_setting = value != 0;
}
std::function<symtab_counts()> &symtab_counter() { return state().counter; }
void record_heap_at_start() { state().lim_at_start = heap_top(); }

command_stats::command_stats(int msg_type) : msg_type_(msg_type) {
  const maintenance_settings &s = state().settings;
  if (s.per_command_space) {
    space_enabled_ = true;
    start_space_ = heap_top() - state().lim_at_start;
  }
  if (s.per_command_time) {
    time_enabled_ = true;
    start_cpu_time_ = run_time();
    gettimeofday(&start_wall_time_, nullptr);
  }
  if (s.per_command_symtab) {
    symtab_enabled_ = true;
    start_ = count_symtabs();
  }
  if (time_enabled_ || space_enabled_ || symtab_enabled_) reset_prompt_for_continue_wait_time();
}

command_stats::~command_stats() { report(); }

void command_stats::report() const {
  if (time_enabled_) {
    const long cpu = run_time() - start_cpu_time_;
    timeval now{};
    gettimeofday(&now, nullptr);
    long wall = long(now.tv_sec - start_wall_time_.tv_sec) * 1000000 + (now.tv_usec - start_wall_time_.tv_usec);
    wall -= long(get_prompt_for_continue_wait_time().count());
    print_percent_time(msg_type_ == 0 ? "Startup time" : "Command execution time", cpu, wall);
  }
  if (space_enabled_) {
    const long space_now = heap_top() - state().lim_at_start;
    const long difference = space_now - start_space_;
    printf_unfiltered(msg_type_ == 0 ? runtime_format{"Space used: %ld (%s%ld during startup)\n"}
                                     : runtime_format{"Space used: %ld (%s%ld for this command)\n"},
                      space_now, difference >= 0 ? "+" : "", difference);
  }
  if (symtab_enabled_) {
    const symtab_counts now = count_symtabs();
    printf_unfiltered("#symtabs: %d (+%d), #primary symtabs: %d (+%d), #blocks: %d (+%d)\n", now.nr_symtabs,
                      now.nr_symtabs - start_.nr_symtabs, now.nr_primary_symtabs,
                      now.nr_primary_symtabs - start_.nr_primary_symtabs, now.nr_blocks,
                      now.nr_blocks - start_.nr_blocks);
  }
  if (time_enabled_ || space_enabled_ || symtab_enabled_) vesk_flush(*vesk_stdout());
}

bool match_substring(std::string_view text, std::string_view word) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || blank(text[at - 1])) && (end == text.size() || blank(text[end]))) return true;
  }
  return false;
}

void _initialize_maint_cmds() {
  auto &t = tables();
  auto &m = state().tables;
  auto &s = state().settings;
  add_prefix_cmd("maintenance", class_maintenance, maintenance_command,
                 "Commands for use by VESK maintainers.\n"
                 "Includes commands to dump specific internal VESK structures in\n"
                 "a human readable form, to cause VESK to deliberately dump core,\n"
                 "to test internal functions such as the C++/ObjC demangler, etc.",
                 t.maintenancelist, "maintenance ", 0, t.cmdlist);
  add_com_alias("mt", "maintenance", class_maintenance, true);
  add_prefix_cmd("info", class_maintenance, maintenance_info_command,
                 "Commands for showing internal info about the program being debugged.", t.maintenanceinfolist,
                 "maintenance info ", 0, t.maintenancelist);
  add_alias_cmd("i", "info", class_maintenance, true, t.maintenancelist);
  add_prefix_cmd("print", class_maintenance, maintenance_print_command,
                 "Maintenance command for printing VESK internal state.", t.maintenanceprintlist, "maintenance print ",
                 0, t.maintenancelist);
  add_prefix_cmd("set", class_maintenance, maintenance_set_command,
                 "Set VESK internal variables used by the VESK maintainer.\n"
                 "Configure variables internal to VESK that aid in VESK's maintenance",
                 m.maintenance_set_cmdlist, "maintenance set ", 0, t.maintenancelist);
  add_prefix_cmd("show", class_maintenance, maintenance_show_command,
                 "Show VESK internal variables used by the VESK maintainer.\n"
                 "Configure variables internal to VESK that aid in VESK's maintenance",
                 m.maintenance_show_cmdlist, "maintenance show ", 0, t.maintenancelist);

  add_cmd("dump-me", class_maintenance, maintenance_dump_me,
          "Get fatal error; make debugger dump its core.\n"
          "VESK sets its handling of SIGQUIT back to SIG_DFL and then sends\n"
          "itself a SIGQUIT signal.",
          t.maintenancelist);
  add_cmd("internal-error", class_maintenance, maintenance_internal_error,
          "Give VESK an internal error.\n"
          "Cause VESK to behave as if an internal error was detected.",
          t.maintenancelist);
  add_cmd("internal-warning", class_maintenance, maintenance_internal_warning,
          "Give VESK an internal warning.\n"
          "Cause VESK to behave as if an internal warning was reported.",
          t.maintenancelist);
  add_cmd("deprecate", class_maintenance, maintenance_deprecate,
          "Deprecate a command.  Note that this is just in here so the \n"
          "testsuite can check the command deprecator. You probably shouldn't use this,\n"
          "rather you should use the C function deprecate_cmd().  If you decide you \n"
          "want to use it: maintenance deprecate 'commandname' \"replacement\". The \n"
          "replacement is optional.",
          t.maintenancelist);
  add_cmd("undeprecate", class_maintenance, maintenance_undeprecate,
          "Undeprecate a command.  Note that this is just in here so the \n"
          "testsuite can check the command deprecator. You probably shouldn't use this,\n"
          "If you decide you want to use it: maintenance undeprecate 'commandname'",
          t.maintenancelist);
  add_cmd("time", class_maintenance, maintenance_time_display,
          "Set the display of time usage.\n"
          "If nonzero, will cause the execution time for each command to be\n"
          "displayed, following the command's output.",
          t.maintenancelist);
  add_cmd("space", class_maintenance, maintenance_space_display,
          "Set the display of space usage.\n"
          "If nonzero, will cause the execution space for each command to be\n"
          "displayed, following the command's output.",
          t.maintenancelist);

  add_prefix_cmd("per-command", class_maintenance, set_per_command_cmd, "Per-command statistics settings.",
                 m.per_command_setlist, "maintenance set per-command ", 1, m.maintenance_set_cmdlist);
  add_prefix_cmd("per-command", class_maintenance, show_per_command_cmd, "Show per-command statistics settings.",
                 m.per_command_showlist, "maintenance show per-command ", 0, m.maintenance_show_cmdlist);
  add_setshow_boolean_cmd(
      "time", class_maintenance, &s.time_setting, "Set whether to display per-command execution time.",
      "Show whether to display per-command execution time.",
      "If enabled, the execution time for each command will be\ndisplayed following the command's output.",
      [](command_args, int, cmd_list_element *) { set_per_command_time(state().settings.time_setting ? 1 : 0); }, {},
      m.per_command_setlist, m.per_command_showlist);
  add_setshow_boolean_cmd(
      "space", class_maintenance, &s.space_setting, "Set whether to display per-command space usage.",
      "Show whether to display per-command space usage.",
      "If enabled, the space usage for each command will be\ndisplayed following the command's output.",
      [](command_args, int, cmd_list_element *) { set_per_command_space(state().settings.space_setting ? 1 : 0); }, {},
      m.per_command_setlist, m.per_command_showlist);
  add_setshow_boolean_cmd("symtab", class_maintenance, &s.per_command_symtab,
                          "Set whether to display per-command symtab statistics.",
                          "Show whether to display per-command symtab statistics.",
                          "If enabled, the basic symtab statistics for each command will be\n"
                          "displayed following the command's output.",
                          {}, {}, m.per_command_setlist, m.per_command_showlist);

  add_setshow_boolean_cmd(
      "profile", class_maintenance, &s.maintenance_profile_p, "Set internal profiling.", "Show internal profiling.",
      "When enabled VESK is profiled.", [](command_args, int, cmd_list_element *) { apply_profiling(); },
      show_sentence("Internal profiling is %s.\n"), m.maintenance_set_cmdlist, m.maintenance_show_cmdlist);

  add_setshow_zinteger_cmd("watchdog", class_maintenance, &s.watchdog, "Set watchdog timer.", "Show watchdog timer.",
                           "When non-zero, this timeout is used instead of waiting forever for a target\n"
                           "to finish a low-level step or continue operation.  If the specified amount\n"
                           "of time passes without a response from the target, an error occurs.",
                           {}, show_sentence("Watchdog timer is %s.\n"), t.setlist, t.showlist);
}

} // namespace vesk
