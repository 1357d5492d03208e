// source, and the settings of scripts, verbosity, history expansion and the remote protocol's debugging and timeout.
#include "vesk/console/builtin_commands.h"

#include "vesk/commands/common_settings.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/startup.h"
#include "vesk/support/pager.h"

namespace vesk {
namespace {

/// Gives the verbose setting's two halves the documentation that fits its value.
void set_verbose(command_args, int, cmd_list_element *command) {
  const char *name = "verbose";
  // The callback is handed only the set half, so the show half has to be found by name. That name
  // must stay equal to the one used at registration.
  const command_lookup show = lookup_cmd_1(name, tables().showlist, nullptr, nullptr, true);
  // Holds because register_settings enters "verbose" in the show table as well, before the setting
  // can be changed by a command.
  vesk_assert(show.kind == command_lookup::found);
  // Reads the variable and not an argument, so the new value must already be stored when this
  // callback runs.
  if (common().info_verbose) {
    command->doc = "Set verbose printing of informational messages.";
    show.command->doc = "Show verbose printing of informational messages.";
  } else {
    // The same wording as at registration, so switching verbose on and off again brings back the
    // initial help.
    command->doc = "Set verbosity.";
    show.command->doc = "Show verbosity.";
  }
}

// Each setting is bound to its variable by address, so the objects behind scripts(), common() and
// history() must stay in place for as long as the commands exist. The two tables at the end of
// each call decide the prefix under which the setting is found.
void register_settings() {
  command_tables &t = tables();
  script_state &s = scripts();
  // The accepted words come from script_ext_enums, while the help describes them by hand, so a
  // change to one calls for a change to the other.
  add_setshow_enum_cmd(
      "script-extension", class_support, script_ext_enums, &s.script_ext_mode,
      "Set mode for script filename extension recognition.", "Show mode for script filename extension recognition.",
      "off  == no filename extension recognition (all sourced files are VESK scripts)\n"
      "soft == evaluate script according to filename extension, fallback to VESK script\n"
      "strict == evaluate script according to filename extension, error if not supported",
      nullptr, show_sentence("Script filename extension recognition is \"%s\".\n"), t.setlist, t.showlist);
  add_setshow_boolean_cmd(
      "verbose", class_support, &common().info_verbose, "Set verbosity.", "Show verbosity.", "", set_verbose,
      [](ui_file &stream, int, cmd_list_element *, std::string_view value) {
        // The sentence follows the value: on gives "Verbose printing of informational messages is
        // on." and off gives "Verbosity is off."
        if (common().info_verbose)
          fprintf_filtered(stream, "Verbose printing of informational messages is %s.\n", value);
        else
          fprintf_filtered(stream, "Verbosity is %s.\n", value);
      },
      t.setlist, t.showlist);
  // Goes into the history tables, so it is typed as "set history expansion", not "set expansion".
  add_setshow_boolean_cmd("expansion", no_class, &history().expansion_on, "Set history expansion on command input.",
                          "Show history expansion on command input.",
                          "Without an argument, history expansion is enabled.", nullptr,
                          show_sentence("History expansion on command input is %s.\n"), t.sethistlist, t.showhistlist);
  // Lands in the debug tables and is typed as "set debug remote". The value is a number, not an
  // on/off switch.
  add_setshow_zinteger_cmd("remote", no_class, &common().remote_debug, "Set debugging of remote protocol.",
                           "Show debugging of remote protocol.",
                           "When enabled, each packet sent or received with the remote target\nis displayed.", nullptr,
                           show_sentence("Debugging of remote protocol is %s.\n"), t.setdebuglist, t.showdebuglist);
  // Shares the common() state with verbose and remote debugging, whereas the call depth and
  // command tracing below live in the script state.
  add_setshow_zuinteger_unlimited_cmd(
      "remotetimeout", no_class, &common().remote_timeout, "Set timeout limit to wait for target to respond.",
      "Show timeout limit to wait for target to respond.",
      "This value is used to set the time limit for vesk to wait for a response\nfrom the target.", nullptr,
      show_sentence("Timeout limit to wait for target to respond is %s.\n"), t.setlist, t.showlist);
  add_setshow_uinteger_cmd("max-user-call-depth", no_class, &s.max_user_call_depth,
                           "Set the max call depth for non-python user-defined commands.",
                           "Show the max call depth for non-python user-defined commands.", "", nullptr,
                           show_sentence("The max call depth for user-defined commands is %s.\n"), t.setlist,
                           t.showlist);
  // Has neither a set callback nor a show sentence, so the wording of "show trace-commands" is
  // left to the general settings code.
  add_setshow_boolean_cmd("trace-commands", no_class, &s.trace_commands, "Set tracing of VESK CLI commands.",
                          "Show state of VESK CLI command tracing.",
                          "When 'on', each command is displayed as it is executed.", nullptr, nullptr, t.setlist,
                          t.showlist);
}

} // namespace

// Registers only the source command; the settings are entered separately by
// register_script_commands, so start-up needs both calls.
void init_cli_cmds() {
  cmd_list_element *c = add_com("source", class_support, source_command,
                                "Read commands from a file named FILE.\n\n"
                                "Usage: source [-s] [-v] FILE\n"
                                "-s: search for the script in the source search path,\n"
                                "    even if FILE contains directories.\n"
                                "-v: each command in FILE is echoed as it is executed.\n\n"
                                "Note that the file \".veskinit\" is read automatically in this way\n"
                                "when VESK is started.");
  // Completion is attached to the element that add_com returned, which is why the result is kept.
  set_cmd_completer(c, filename_completer);
}

void register_script_commands() { register_settings(); }

} // namespace vesk
