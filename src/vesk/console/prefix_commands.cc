// The info, show, unset, set debug, show debug and history prefixes with the listings they print, and the show commands
// of the version and the configuration.
#include "vesk/console/builtin_commands.h"

#include "vesk/commands/completion.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/console/startup.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

namespace vesk {
namespace {

// Handles "info" typed without a subcommand, by listing what the table holds at that moment. The
// "info " here repeats the prefix given at registration, so the two strings must change together.
void info_command(command_args, int) {
  printf_unfiltered("\"info\" must be followed by the name of an info command.\n");
  help_list(tables().infolist, "info ", all_commands, *vesk_stdout());
}

// Prints the settings themselves, where the bare "info" and "unset" print help. "info set" is
// registered with this same function, so a change here alters both commands.
void show_command(command_args, int from_tty) { cmd_show_list(tables().showlist, from_tty, ""); }

void unset_command(command_args, int) {
  printf_filtered("\"unset\" must be followed by the name of an unset subcommand.\n");
  help_list(tables().unsetlist, "unset ", all_commands, *vesk_stdout());
}

void set_debug(command_args, int) {
  printf_unfiltered("\"set debug\" must be followed by the name of a debug subcommand.\n");
  help_list(tables().setdebuglist, "set debug ", all_commands, *vesk_stdout());
}

// Differs from show_command only in its table, which narrows the listing to the debug settings.
void show_debug(command_args, int from_tty) { cmd_show_list(tables().showdebuglist, from_tty, ""); }

void set_history(command_args, int) {
  printf_unfiltered("\"set history\" must be followed by the name of a history subcommand.\n");
  help_list(tables().sethistlist, "set history ", all_commands, *vesk_stdout());
}

void show_history(command_args, int from_tty) { cmd_show_list(tables().showhistlist, from_tty, ""); }

// The line end is added here, after print_vesk_version, whereas show_configuration leaves its
// output as the printing function wrote it.
void show_version(command_args, int) {
  print_vesk_version(*vesk_stdout());
  printf_filtered("\n");
}

void show_configuration(command_args, int) { print_vesk_configuration(*vesk_stdout()); }

} // namespace

// Each prefix is tied to two tables: the one that holds its subcommands and, as the last argument,
// the one it is itself found in. For "info" these are t.infolist and t.cmdlist.
void register_prefix_commands() {
  command_tables &t = tables();
  add_prefix_cmd("info", class_info, info_command,
                 "Generic command for showing things about the program being debugged.", t.infolist, "info ", 0,
                 t.cmdlist);
  // Explicit aliases settle what the short forms mean, even when other commands begin with the
  // same letters.
  add_com_alias("i", "info", class_info, true);
  add_com_alias("inf", "info", class_info, true);
  add_prefix_cmd("show", class_info, show_command, "Generic command for showing things about the debugger.", t.showlist,
                 "show ", 0, t.cmdlist);
  add_info("set", show_command, "Show all VESK settings.");
  add_prefix_cmd("unset", no_class, unset_command, "Complement to certain \"set\" commands.", t.unsetlist, "unset ", 0,
                 t.cmdlist);

  add_cmd("version", no_set_class, show_version, "Show what version of VESK this is.", t.showlist);
  add_cmd("configuration", no_set_class, show_configuration, "Show how VESK was configured at build time.", t.showlist);
  add_cmd("user", no_class, show_user,
          "Show definitions of non-python user defined commands.\n"
          "Argument is the name of the user defined command.\n"
          "With no argument, show definitions of all user defined commands.",
          t.showlist);

  // Registered twice because the set and show halves keep separate tables. A debug setting has to
  // enter both: "remote", for one, goes into setdebuglist and showdebuglist, which makes "set
  // debug remote" and "show debug remote" work.
  add_prefix_cmd("debug", no_class, set_debug, "Generic command for setting vesk debugging flags", t.setdebuglist,
                 "set debug ", 0, t.setlist);
  add_prefix_cmd("debug", no_class, show_debug, "Generic command for showing vesk debugging flags", t.showdebuglist,
                 "show debug ", 0, t.showlist);
  // Follows the same pairing as debug, with sethistlist and showhistlist as the tables that
  // history settings such as "expansion" join.
  add_prefix_cmd("history", class_support, set_history, "Generic command for setting command history parameters.",
                 t.sethistlist, "set history ", 0, t.setlist);
  add_prefix_cmd("history", class_support, show_history, "Generic command for showing command history parameters.",
                 t.showhistlist, "show history ", 0, t.showlist);
}

} // namespace vesk
