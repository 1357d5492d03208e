/*
 * Lets the user name functions and files that stepping should pass over, and registers the
 * commands for it. The handlers here work out a name, from the argument or from the location last
 * displayed, and ask for confirmation when a typed name is not known yet. They then hand it to the
 * skip list through add_skip_function or add_skip_file. Enabling, disabling, deleting and listing
 * entries are only wired up here.
 */
#include "vesk/console/skip_commands.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/frames/stack.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"

#include <string>

namespace vesk {
namespace {

/// Whether the global scope has a symbol of that name; units not read in yet are read as the lookup needs them.
bool global_symbol_exists(std::string_view name) {
  return lookup_symbol(name, nullptr, VAR_DOMAIN, nullptr) != nullptr;
}

/// Whether a symbol table names that file, reading in the unit that holds it when it is only partly read.
bool source_file_exists(std::string_view name) { return lookup_symtab(name) != nullptr; }

// The shared last step of both ways to choose a function. The entry is added before the message is
// printed, so the message tells of something done.
void skip_function(const char *name) {
  add_skip_function(name);
  printf_filtered("Function %s will be skipped when stepping.\n", name);
}

void skip_function_command(command_args args, int) {
  if (!args || !*args) {
    // Must come before the address is fetched, since without a displayed location there is no
    // address to take a default from.
    if (!last_displayed_sal_is_valid()) error("No default function now.");
    const CORE_ADDR pc = get_last_displayed_addr();
    std::string_view name;
    if (!find_pc_partial_function(pc, &name, nullptr, nullptr))
      error("No function found containing current program point %s.", paddress(get_current_arch(), pc));
    // The name is a view, which need not end in a null character, so it is copied into a string
    // first. The temporary lives until the call is over.
    skip_function(std::string(name).c_str());
    return;
  }
  if (!global_symbol_exists(args)) {
    fprintf_filtered(*vesk_stderr(), "No function found named %s.\n", args);
    // An unknown name may belong to a library that is loaded later, so a yes still records it. A
    // no leaves the skip list as it was.
    if (!nquery("Ignore function pending future shared library load? ")) return;
  }
  skip_function(args);
}

// A default file is recorded by its full name, a typed one exactly as typed: "skip file foo.c"
// stores "foo.c". Only the typed name is checked, as the default comes from a symbol table that
// exists.
void skip_file_command(command_args args, int) {
  std::string filename;
  if (!args || !*args) {
    symtab *shown = get_last_displayed_symtab();
    if (shown == nullptr) error("No default file now.");
    filename = symtab_to_fullname(*shown);
  } else {
    filename = args;
    if (!source_file_exists(filename)) {
      fprintf_filtered(*vesk_stderr(), "No source file named %s.\n", filename);
      if (!nquery("Ignore file pending future shared library load? ")) return;
    }
  }
  add_skip_file(filename);
  printf_filtered("File %s will be skipped when stepping.\n", filename);
}

// Keeps the table of skip subcommands private to these commands, apart from the shared ones in
// tables().
struct skip_tables {
  command_table skiplist;
};

} // namespace

void _initialize_step_skip() {
  // Static because the registered prefix goes on using the table after this function has returned.
  static skip_tables s;
  // The 1 lets words that are no subcommand through to the handler, so that "skip foo" reaches
  // skip_function_command with "foo".
  add_prefix_cmd("skip", class_breakpoint, skip_function_command,
                 "Ignore a function while stepping.\n"
                 "Usage: skip [FUNCTION NAME]\n"
                 "If no function name is given, ignore the current function.",
                 s.skiplist, "skip ", 1, tables().cmdlist);
  cmd_list_element *file = add_cmd("file", class_breakpoint, skip_file_command,
                                   "Ignore a file while stepping.\n"
                                   "Usage: skip file [FILENAME]\n"
                                   "If no filename is given, ignore the current file.",
                                   s.skiplist);
  set_cmd_completer(file, filename_completer);
  // Runs the same handler as the bare prefix, but also reaches functions whose names clash with a
  // subcommand: "skip function delete" names a function, while "skip delete" removes entries.
  add_cmd("function", class_breakpoint, skip_function_command,
          "Ignore a function while stepping.\n"
          "Usage: skip function [FUNCTION NAME]\n"
          "If no function name is given, skip the current function.",
          s.skiplist);
  // This and the next two commands take entry numbers, not names: "1 3 4-8" stands for entries 1,
  // 3 and 4 to 8.
  add_cmd("enable", class_breakpoint, skip_enable,
          "Enable skip entries.  You can specify numbers (e.g. \"skip enable 1 3\"), ranges (e.g. \"skip enable "
          "4-8\"), or both (e.g. \"skip enable 1 3 4-8\").\n\n"
          "If you don't specify any numbers or ranges, we'll enable all skip entries.\n\n"
          "Usage: skip enable [NUMBERS AND/OR RANGES]",
          s.skiplist);
  add_cmd("disable", class_breakpoint, skip_disable,
          "Disable skip entries.  You can specify numbers (e.g. \"skip disable 1 3\"), ranges (e.g. \"skip disable "
          "4-8\"), or both (e.g. \"skip disable 1 3 4-8\").\n\n"
          "If you don't specify any numbers or ranges, we'll disable all skip entries.\n\n"
          "Usage: skip disable [NUMBERS AND/OR RANGES]",
          s.skiplist);
  add_cmd("delete", class_breakpoint, skip_delete,
          "Delete skip entries.  You can specify numbers (e.g. \"skip delete 1 3\"), ranges (e.g. \"skip delete "
          "4-8\"), or both (e.g. \"skip delete 1 3 4-8\").\n\n"
          "If you don't specify any numbers or ranges, we'll delete all skip entries.\n\n"
          "Usage: skip delete [NUMBERS AND/OR RANGES]",
          s.skiplist);
  // Entered through add_info and not in s.skiplist, so it sits among the info commands.
  add_info("skip", skip_info,
           "Display the status of skips.  You can specify numbers (e.g. \"skip info 1 3\"), ranges (e.g. \"skip info "
           "4-8\"), or both (e.g. \"skip info 1 3 4-8\").\n\n"
           "If you don't specify any numbers or ranges, we'll show all skips.\n\n"
           "Usage: skip info [NUMBERS AND/OR RANGES]\n"
           "The \"Type\" column indicates one of:\n"
           "\tfile        - ignored file\n"
           "\tfunction    - ignored function");
}

} // namespace vesk
