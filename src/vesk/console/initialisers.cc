#include "vesk/console/initialisers.h"

#include "vesk/breakpoints/breakpoint_annotations.h"
#include "vesk/commands/charset_settings.h"
#include "vesk/commands/filesystem.h"
#include "vesk/commands/ground_settings.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/licence_texts.h"
#include "vesk/commands/logging.h"
#include "vesk/commands/maintenance.h"
#include "vesk/commands/output_settings.h"
#include "vesk/commands/script.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/console/console_interpreter.h"
#include "vesk/console/dump_commands.h"
#include "vesk/console/listing_commands.h"
#include "vesk/console/maintenance_commands.h"
#include "vesk/console/skip_commands.h"
#include "vesk/console/startup.h"
#include "vesk/readers/elf/elf_reader.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/readers/symbol_file_commands.h"
#include "vesk/run/program_space_listing.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_dumps.h"
#include "vesk/symbols/symbol_search.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/assignment_commands.h"

namespace vesk {
namespace {

/// The symbol readers take --readnow from the command line, which is decoded before the initialisers run.
void initialize_symbol_reading() {
  _initialize_symfile();
  readnow_symbol_files() = startup().readnow_symbol_files;
}

struct initialiser {
  const char *module;
  void (*initialise)();
};

/// In this order: per-object data keys exist before the program space is made, and a module may use the commands,
/// settings and prefix tables of the modules before it.
constexpr initialiser initialisers[] = {
    {"cmd_lists", init_cmd_lists},
    {"cli_cmds", _initialize_cli_cmds},
    {"assignment", _initialize_assignment_commands},
    {"charset", _initialize_charset},
    {"filesystem", _initialize_filesystem},
    {"interpreter", _initialize_interpreter},
    {"cli_script", _initialize_cli_script},
    {"cli_interp", _initialize_cli_interp},
    {"cli_source", init_cli_cmds},
    {"annotate", _initialize_annotate},
    {"observer", _initialize_observer},
    {"complaints", _initialize_complaints},
    {"maint_cmds", _initialize_maint_cmds},
    {"maint_info_cmds", _initialize_maint_info_cmds},
    {"utils", _initialize_utils},
    {"demangler", _initialize_demangler},
    {"copying", _initialize_copying},
    {"cli_logging", _initialize_cli_logging},
    {"cli_dump", _initialize_cli_dump},
    {"step_skip", _initialize_step_skip},
    {"listing_commands", _initialize_listing_commands},
    {"symtab", _initialize_symbol_search},
    {"vesktypes", _initialize_vesktypes},
    {"symmisc", _initialize_symmisc},
    {"symfile", initialize_symbol_reading},
    {"filename_languages", _initialize_filename_languages},
    {"elfread", _initialize_elfread},
    {"exec", _initialize_exec},
    {"progspace", _initialize_program_space_listing},
};

} // namespace

void initialize_all_files() {
  for (const initialiser &i : initialisers) i.initialise();
}

} // namespace vesk
