// The debugger's start-up: the command line, the configured directories, the modules' initialisers in their fixed
// order, the init files and the command files and commands named on the command line, and then the command loop.
#pragma once

#include "libquarn/configuration.h"
#include "libquarn/program.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

class ui_file;

/// One deferred item of the command line, run in command-line order.
enum cmdarg_type { CMDARG_FILE, CMDARG_COMMAND, CMDARG_INIT_FILE, CMDARG_INIT_COMMAND };
struct cmdarg {
  cmdarg_type type;
  std::string string;
};

/// What the command line and start-up decided.
struct startup_state {
  const target_configuration *configuration = nullptr;
  bool quiet = false, batch_silent = false, inhibit_veskinit = false, inhibit_home_veskinit = false;
  bool print_help = false, print_version = false, print_configuration = false, set_args = false;
  /// The debugger exits with the program's exit code (`run_state().return_child_result_value`).
  bool return_child_result = false;
  bool use_windows = false, xdb_commands = false, dbx_commands = false, readnow_symbol_files = false;
  bool write_files = false;
  std::string vesk_program_name;
  /// That name, and where it was found with its symbolic links resolved, once a directory was relocated from it.
  std::optional<std::pair<std::string, std::string>> resolved_program_path;
  /// Where the debugger started; a valid name even when the directory could not be found.
  std::string current_directory;
  std::string vesk_sysroot, debug_file_directory, vesk_datadir, python_libdir;
  bool vesk_datadir_provided = false;
  std::vector<cmdarg> cmdargs;
  std::vector<std::string> directories;
  std::string symarg, execarg, corearg, pidarg, cdarg, ttyarg;
  /// A second positional argument: a process to attach to when it begins with a digit, else a core file.
  std::string positional_core_or_pid;
  /// With --args, the program's arguments.
  std::vector<std::string> inferior_arguments;
  /// --statistics: time and space after each command.
  bool statistics = false;
};
startup_state &startup();

std::string_view get_vesk_program_name();

/// The three init files; there is never a system-wide one.
struct init_files {
  std::string system, home, local;
};
const init_files &get_init_files();

void print_vesk_version(ui_file &stream);
void print_vesk_configuration(ui_file &stream);

/// The directory that the installation keeps `configured` in: relative to the running program when `relocatable`.
std::string relocate_vesk_directory(std::string_view configured, bool relocatable);

/// Module initialisation, in the fixed order.
void vesk_init(std::string_view argv0);

/// The debugger as a run: `program_main` makes it and calls `run`.
class debugger {
public:
  debugger(const target_configuration &configuration, argument_vector arguments);
  int run();

private:
  argument_vector arguments_;
};

} // namespace vesk
