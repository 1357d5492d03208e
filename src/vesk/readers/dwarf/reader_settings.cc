/*
 * Stores the DWARF reader's tunables and publishes them as commands at start-up. Each tunable is a
 * static inside an accessor that returns it by reference, and start-up passes the address of that
 * same static to the command that sets and shows it, so reader and command share one variable. The
 * start-up function touches the per-file key, creates the dwarf2 prefixes under maintenance set
 * and maintenance show, fills their tables, and adds the remaining switches to the general lists.
 */
#include "vesk/readers/dwarf/reader_settings.h"

#include "vesk/commands/maintenance.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/dwarf/index_writer.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

namespace vesk {

// Defined in reader_state.cc and declared here by hand, so the two signatures must be changed
// together.
void dwarf2_register_objfile_key();

// Starts at 5. Zero turns caching off; it does not mean "no limit".
unsigned &dwarf2_max_cache_age() {
  static unsigned age = 5;
  return age;
}

bool &dwarf2_always_disassemble() {
  static bool value = false;
  return value;
}

unsigned &dwarf2_read_debug() {
  static unsigned level = 0;
  return level;
}

// A depth limit, not a verbosity level like the one above: a larger value dumps more deeply nested
// DIEs, and zero dumps none.
unsigned &dwarf2_die_debug() {
  static unsigned level = 0;
  return level;
}

bool &check_physname() {
  static bool value = false;
  return value;
}

bool &use_deprecated_index_sections() {
  static bool value = false;
  return value;
}

namespace {

// Subcommand tables of the two dwarf2 prefixes. Help and show use them long after start-up has
// returned, so they cannot be locals of the start-up function.
struct dwarf2_tables {
  command_table set_list, show_list;
};

dwarf2_tables &tables_of_dwarf2() {
  static dwarf2_tables t;
  return t;
}

} // namespace

void _initialize_dwarf2_read() {
  dwarf2_register_objfile_key();
  dwarf2_tables &own = tables_of_dwarf2();
  maintenance_tables &maint = maint_tables();
  add_prefix_cmd(
      "dwarf2", class_maintenance,
      [](command_args, int) {
        // A lambda without captures cannot use the local `own`, so the handler fetches the table
        // through the accessor when it runs.
        help_list(tables_of_dwarf2().set_list, "maintenance set dwarf2 ", all_commands, *vesk_stdout());
      },
      "Set DWARF 2 specific variables.\nConfigure DWARF 2 variables such as the cache size", own.set_list,
      "maintenance set dwarf2 ", 0, maint.maintenance_set_cmdlist);
  add_prefix_cmd(
      "dwarf2", class_maintenance,
      [](command_args, int from_tty) { cmd_show_list(tables_of_dwarf2().show_list, from_tty, ""); },
      "Show DWARF 2 specific variables\nShow DWARF 2 variables such as the cache size", own.show_list,
      "maintenance show dwarf2 ", 0, maint.maintenance_show_cmdlist);

  // This setting and the next go into the prefix's own tables, which places them under maintenance
  // set dwarf2 and maintenance show dwarf2.
  add_setshow_zuinteger_cmd("max-cache-age", class_obscure, &dwarf2_max_cache_age(),
                            "Set the upper bound on the age of cached dwarf2 compilation units.",
                            "Show the upper bound on the age of cached dwarf2 compilation units.",
                            "A higher limit means that cached compilation units will be stored\n"
                            "in memory longer, and more total memory will be used.  Zero disables\n"
                            "caching, which can slow down startup.",
                            nullptr,
                            show_sentence("The upper bound on the age of cached dwarf2 compilation units is %s.\n"),
                            own.set_list, own.show_list);
  add_setshow_boolean_cmd("always-disassemble", class_obscure, &dwarf2_always_disassemble(),
                          "Set whether `info address' always disassembles DWARF expressions.",
                          "Show whether `info address' always disassembles DWARF expressions.",
                          "When enabled, DWARF expressions are always printed in an assembly-like\n"
                          "syntax.  When disabled, expressions will be printed in a more\n"
                          "conversational style, when possible.",
                          nullptr, show_sentence("Whether to always disassemble DWARF expressions is %s.\n"),
                          own.set_list, own.show_list);
  // This setting and the next two go to the shared debug tables instead, so it is typed as set
  // debug dwarf2-read, without the dwarf2 prefix.
  add_setshow_zuinteger_cmd("dwarf2-read", no_class, &dwarf2_read_debug(), "Set debugging of the dwarf2 reader.",
                            "Show debugging of the dwarf2 reader.",
                            "When enabled (non-zero), debugging messages are printed during dwarf2\n"
                            "reading and symtab expansion.  A value of 1 (one) provides basic\n"
                            "information.  A value greater than 1 provides more verbose information.",
                            nullptr, nullptr, tables().setdebuglist, tables().showdebuglist);
  add_setshow_zuinteger_cmd("dwarf2-die", no_class, &dwarf2_die_debug(), "Set debugging of the dwarf2 DIE reader.",
                            "Show debugging of the dwarf2 DIE reader.",
                            "When enabled (non-zero), DIEs are dumped after they are read in.\n"
                            "The value is the maximum depth to print.",
                            nullptr, nullptr, tables().setdebuglist, tables().showdebuglist);
  add_setshow_boolean_cmd(
      "check-physname", no_class, &check_physname(), "Set cross-checking of \"physname\" code against demangler.",
      "Show cross-checking of \"physname\" code against demangler.",
      "When enabled, VESK's internal \"physname\" code is checked against\nthe demangler.", nullptr,
      show_sentence("Whether to check \"physname\" is %s.\n"), tables().setdebuglist, tables().showdebuglist);
  // Added to the top-level lists, which makes it an ordinary user setting and neither a debugging
  // nor a maintenance one.
  add_setshow_boolean_cmd("use-deprecated-index-sections", no_class, &use_deprecated_index_sections(),
                          "Set whether to use deprecated vesk_index sections.",
                          "Show whether to use deprecated vesk_index sections.",
                          "When enabled, deprecated .vesk_index sections are used anyway.\n"
                          "Normally they are ignored either because of a missing feature or\n"
                          "performance issue.\n"
                          "Warning: This option must be enabled before vesk reads the file.",
                          nullptr, nullptr, tables().setlist, tables().showlist);
  // The index writer has its own start-up function; calling it from here lets one call set up
  // both.
  _initialize_index_writer();
}

} // namespace vesk
