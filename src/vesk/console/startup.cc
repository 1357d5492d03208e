#include "vesk/console/startup.h"

#include "vesk/support/orx_handles.h"

#include "libquarn/product.h"
#include "libquarn/relative_prefix.h"
#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/maintenance.h"
#include "vesk/commands/output_settings.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/console/initialisers.h"
#include "vesk/console/terminal.h"
#include "vesk/readers/auto_load.h"
#include "vesk/readers/jit/jit_reader.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/extension.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/target/serial/serial.h"
#include "vesk/target/xml_syscall.h"
#include "vesk/values/command_evaluation.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <getopt.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vesk {

startup_state &startup() {
  static startup_state state;
  return state;
}

std::string_view get_vesk_program_name() { return startup().vesk_program_name; }

namespace {

constexpr std::string_view vesk_version = "7.7";
constexpr std::string_view host_triple = "x86_64-linux-gnu";
constexpr std::string_view documentation_address = "<https://ostrel.example/vesk/documentation/>";
constexpr std::string_view veskinit = ".veskinit";

std::string installation_directory(std::string_view below) {
  return std::string(product::prefix) + "/" + std::string(below);
}

/// The directory the debugger was started in. A name too long for a first guess gets a larger buffer; when there is
/// none at all, "." still names it.
std::string find_current_directory() {
  std::vector<char> buffer(1024);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE || buffer.size() > (size_t{1} << 24)) break;
    buffer.resize(buffer.size() * 2);
  }
  const std::string reason = safe_strerror(errno);
  fprintf_unfiltered(*vesk_stderr(), "%s: warning: error finding working directory: %s\n", get_vesk_program_name(),
                     reason);
  return ".";
}

// The command line.

enum option_code : int {
  OPT_SE = 1000,
  OPT_SYMBOLS,
  OPT_EXEC,
  OPT_CORE,
  OPT_PID,
  OPT_COMMAND,
  OPT_EVAL,
  OPT_INIT_FILE,
  OPT_INIT_COMMAND,
  OPT_INTERPRETER,
  OPT_DIRECTORY,
  OPT_DATA_DIRECTORY,
  OPT_CD,
  OPT_TTY,
  OPT_BAUD,
  OPT_NOWINDOWS,
  OPT_WINDOWS,
  OPT_STATISTICS,
  OPT_TIMEOUT,
  OPT_TUI,
  OPT_BATCH_SILENT,
  OPT_FULLNAME,
  OPT_ANNOTATE,
};

/// The flags that options set, as ints for `getopt_long_only`.
struct option_flags {
  int xdb = 0, dbx = 0, readnow = 0, quiet = 0, nh = 0, nx = 0, batch = 0, help = 0, version = 0, configuration = 0,
      write = 0, args = 0, return_child_result = 0;
};

void decode_options(std::vector<char *> &argv, option_flags &flags) {
  startup_state &s = startup();
  const struct option long_options[] = {
      {"tui", no_argument, nullptr, OPT_TUI},
      {"xdb", no_argument, &flags.xdb, 1},
      {"dbx", no_argument, &flags.dbx, 1},
      {"readnow", no_argument, &flags.readnow, 1},
      {"r", no_argument, &flags.readnow, 1},
      {"quiet", no_argument, &flags.quiet, 1},
      {"q", no_argument, &flags.quiet, 1},
      {"silent", no_argument, &flags.quiet, 1},
      {"nh", no_argument, &flags.nh, 1},
      {"nx", no_argument, &flags.nx, 1},
      {"n", no_argument, &flags.nx, 1},
      {"batch-silent", no_argument, nullptr, OPT_BATCH_SILENT},
      {"batch", no_argument, &flags.batch, 1},
      {"fullname", no_argument, nullptr, OPT_FULLNAME},
      {"f", no_argument, nullptr, OPT_FULLNAME},
      {"annotate", required_argument, nullptr, OPT_ANNOTATE},
      {"help", no_argument, &flags.help, 1},
      {"se", required_argument, nullptr, OPT_SE},
      {"symbols", required_argument, nullptr, OPT_SYMBOLS},
      {"s", required_argument, nullptr, OPT_SYMBOLS},
      {"exec", required_argument, nullptr, OPT_EXEC},
      {"e", required_argument, nullptr, OPT_EXEC},
      {"core", required_argument, nullptr, OPT_CORE},
      {"c", required_argument, nullptr, OPT_CORE},
      {"pid", required_argument, nullptr, OPT_PID},
      {"p", required_argument, nullptr, OPT_PID},
      {"command", required_argument, nullptr, OPT_COMMAND},
      {"eval-command", required_argument, nullptr, OPT_EVAL},
      {"version", no_argument, &flags.version, 1},
      {"configuration", no_argument, &flags.configuration, 1},
      {"x", required_argument, nullptr, OPT_COMMAND},
      {"ex", required_argument, nullptr, OPT_EVAL},
      {"init-command", required_argument, nullptr, OPT_INIT_FILE},
      {"init-eval-command", required_argument, nullptr, OPT_INIT_COMMAND},
      {"ix", required_argument, nullptr, OPT_INIT_FILE},
      {"iex", required_argument, nullptr, OPT_INIT_COMMAND},
      {"ui", required_argument, nullptr, OPT_INTERPRETER},
      {"interpreter", required_argument, nullptr, OPT_INTERPRETER},
      {"i", required_argument, nullptr, OPT_INTERPRETER},
      {"directory", required_argument, nullptr, OPT_DIRECTORY},
      {"d", required_argument, nullptr, OPT_DIRECTORY},
      {"data-directory", required_argument, nullptr, OPT_DATA_DIRECTORY},
      {"cd", required_argument, nullptr, OPT_CD},
      {"tty", required_argument, nullptr, OPT_TTY},
      {"baud", required_argument, nullptr, OPT_BAUD},
      {"b", required_argument, nullptr, OPT_BAUD},
      {"nw", no_argument, nullptr, OPT_NOWINDOWS},
      {"nowindows", no_argument, nullptr, OPT_NOWINDOWS},
      {"w", no_argument, nullptr, OPT_WINDOWS},
      {"windows", no_argument, nullptr, OPT_WINDOWS},
      {"statistics", no_argument, nullptr, OPT_STATISTICS},
      {"write", no_argument, &flags.write, 1},
      {"args", no_argument, &flags.args, 1},
      {"l", required_argument, nullptr, OPT_TIMEOUT},
      {"return-child-result", no_argument, &flags.return_child_result, 1},
      {nullptr, 0, nullptr, 0},
  };

  ::optind = 0;
  ::opterr = 1;
  const int argc = int(argv.size()) - 1;
  for (;;) {
    const int option = ::getopt_long_only(argc, argv.data(), "", long_options, nullptr);
    if (option == EOF || flags.args != 0) break;
    const char *arg = ::optarg;
    switch (option) {
    case 0: break;
    case OPT_TUI: interpreter_p() = "tui"; break;
    case OPT_BATCH_SILENT: {
      // From here on, --version and --help included.
      static ui_file discard;
      s.batch_silent = true;
      batch_flag() = true;
      vesk_stdout() = &discard;
      break;
    }
    case OPT_FULLNAME:
      annotation_level() = 1;
      s.use_windows = false;
      break;
    case OPT_ANNOTATE: annotation_level() = std::atoi(arg); break;
    case OPT_SE: s.symarg = s.execarg = arg; break;
    case OPT_SYMBOLS: s.symarg = arg; break;
    case OPT_EXEC: s.execarg = arg; break;
    case OPT_CORE: s.corearg = arg; break;
    case OPT_PID: s.pidarg = arg; break;
    case OPT_COMMAND: s.cmdargs.push_back({CMDARG_FILE, arg}); break;
    case OPT_EVAL: s.cmdargs.push_back({CMDARG_COMMAND, arg}); break;
    case OPT_INIT_FILE: s.cmdargs.push_back({CMDARG_INIT_FILE, arg}); break;
    case OPT_INIT_COMMAND: s.cmdargs.push_back({CMDARG_INIT_COMMAND, arg}); break;
    case OPT_INTERPRETER: interpreter_p() = arg; break;
    case OPT_DIRECTORY: s.directories.emplace_back(arg); break;
    case OPT_DATA_DIRECTORY:
      s.vesk_datadir = arg;
      s.vesk_datadir_provided = true;
      break;
    case OPT_CD: s.cdarg = arg; break;
    case OPT_TTY: s.ttyarg = arg; break;
    case OPT_BAUD:
    case OPT_TIMEOUT: {
      char *end = nullptr;
      const long value = std::strtol(arg, &end, 0);
      // Not `warning`: until the program's files are read, its prefix begins with an empty line.
      if (value == 0 && end == arg && option == OPT_BAUD)
        fprintf_unfiltered(*vesk_stderr(), "warning: could not set baud rate to `%s'.\n", arg);
      else if (value == 0 && end == arg)
        fprintf_unfiltered(*vesk_stderr(), "warning: could not set timeout limit to `%s'.\n", arg);
      else if (option == OPT_BAUD)
        baud_rate() = int(value);
      else
        common().remote_timeout = int(value);
      break;
    }
    case OPT_NOWINDOWS:
      interpreter_p() = "console";
      s.use_windows = false;
      break;
    case OPT_WINDOWS: s.use_windows = true; break;
    case OPT_STATISTICS:
      s.statistics = true;
      set_per_command_time(1);
      set_per_command_space(1);
      break;
    default:
      fprintf_unfiltered(*vesk_stderr(), "Use `%s --help' for a complete list of options.\n", get_vesk_program_name());
      xexit(1);
    }
  }
  s.xdb_commands = flags.xdb != 0;
  s.dbx_commands = flags.dbx != 0;
  // Known before any module registers its commands, some of which these modes add or leave out.
  compatibility().xdb_commands = s.xdb_commands;
  compatibility().dbx_commands = s.dbx_commands;
  s.readnow_symbol_files = flags.readnow != 0;
  s.quiet = s.quiet || flags.quiet != 0;
  s.inhibit_home_veskinit = flags.nh != 0;
  s.inhibit_veskinit = flags.nx != 0;
  if (flags.batch != 0) batch_flag() = true;
  s.print_help = flags.help != 0;
  s.print_version = flags.version != 0;
  s.print_configuration = flags.configuration != 0;
  s.write_files = flags.write != 0;
  s.set_args = flags.args != 0;
  s.return_child_result = flags.return_child_result != 0;
}

// The texts.

std::string_view target_triple() { return startup().configuration ? startup().configuration->triple : "sparc-qel-elf"; }

void print_vesk_help(ui_file &stream) {
  static constexpr std::string_view sections =
      "This is the Ostrel debugger.  Usage:\n\n"
      "    vesk [options] [executable-file [core-file or process-id]]\n"
      "    vesk [options] --args executable-file [inferior-arguments ...]\n\n"
      "Selection of debuggee and its files:\n\n"
      "  --args             Arguments after executable-file are passed to inferior\n"
      "  --core=COREFILE    Analyze the core dump COREFILE.\n"
      "  --exec=EXECFILE    Use EXECFILE as the executable.\n"
      "  --pid=PID          Attach to running process PID.\n"
      "  --directory=DIR    Search for source files in DIR.\n"
      "  --se=FILE          Use FILE as symbol file and executable file.\n"
      "  --symbols=SYMFILE  Read symbols from SYMFILE.\n"
      "  --readnow          Fully read symbol files on first access.\n"
      "  --write            Set writing into executable and core files.\n\n"
      "Initial commands and command files:\n\n"
      "  --command=FILE, -x Execute VESK commands from FILE.\n"
      "  --init-command=FILE, -ix\n"
      "                     Like -x but execute commands before loading inferior.\n"
      "  --eval-command=COMMAND, -ex\n"
      "                     Execute a single VESK command.\n"
      "                     May be used multiple times and in conjunction\n"
      "                     with --command.\n"
      "  --init-eval-command=COMMAND, -iex\n"
      "                     Like -ex but before loading inferior.\n"
      "  --nh               Do not read ~/.veskinit.\n"
      "  --nx               Do not read any .veskinit files in any directory.\n\n"
      "Output and user interface control:\n\n"
      "  --fullname         Output information used by kelmer-VESK interface.\n"
      "  --interpreter=INTERP\n"
      "                     Select a specific interpreter / user interface\n"
      "  --tty=TTY          Use TTY for input/output by the program being debugged.\n"
      "  -w                 Use the GUI interface.\n"
      "  --nw               Do not use the GUI interface.\n"
      "  --tui              Use a terminal user interface.\n"
      "  --dbx              DBX compatibility mode.\n"
      "  --xdb              XDB compatibility mode.\n"
      "  --quiet            Do not print version number on startup.\n\n"
      "Operating modes:\n\n"
      "  --batch            Exit after processing options.\n"
      "  --batch-silent     Like --batch, but suppress all vesk stdout output.\n"
      "  --return-child-result\n"
      "                     VESK exit code will be the child's exit code.\n"
      "  --configuration    Print details about VESK configuration and then exit.\n"
      "  --help             Print this message and then exit.\n"
      "  --version          Print version information and then exit.\n\n"
      "Remote debugging options:\n\n"
      "  -b BAUDRATE        Set serial port baud rate used for remote debugging.\n"
      "  -l TIMEOUT         Set timeout in seconds for remote debugging.\n\n"
      "Other options:\n\n"
      "  --cd=DIR           Change current directory to DIR.\n";
  fputs_unfiltered(sections, stream);
  // The init files are listed only when there are any: a heading over nothing tells the reader nothing.
  const init_files &files = get_init_files();
  if (!files.system.empty() || !files.home.empty() || !files.local.empty()) {
    fputs_unfiltered("\nAt startup, VESK reads the following init files and executes their commands:\n", stream);
    if (!files.system.empty()) fprintf_unfiltered(stream, "   * system-wide init file: %s\n", files.system);
    if (!files.home.empty()) fprintf_unfiltered(stream, "   * user-specific init file: %s\n", files.home);
    if (!files.local.empty())
      fprintf_unfiltered(stream, "   * local init file (see also 'set auto-load local-veskinit'): ./%s\n", files.local);
  }
  // The manual that ships is the manual page.
  fprintf_unfiltered(stream,
                     "\nFor more information, type \"help\" from within VESK, or see the manual page %s-vesk(1).\n",
                     target_triple());
  if (&stream == vesk_stdout()) fprintf_unfiltered(stream, "Report bugs to \"%s\".\n", product::bug_address);
  fputs_unfiltered("\n", stream);
}

} // namespace

void print_vesk_version(ui_file &stream) {
  fprintf_filtered(stream, "%s vesk %s%s\n", product::maker, "(VESK) ", vesk_version);
  fputs_filtered(product::copyright_line, stream);
  fputs_filtered(product::warranty_notice, stream);
  fputs_filtered(product::fitness_notice, stream);
  fputs_filtered(product::licence_notice, stream);
  fputs_filtered("Type \"show copying\" and \"show warranty\" for the notices in full.\n", stream);
  fputs_filtered("This VESK was configured as \"", stream);
  if (host_triple != target_triple())
    fprintf_filtered(stream, "--host=%s --target=%s", host_triple, target_triple());
  else
    fprintf_filtered(stream, "%s", host_triple);
  fputs_filtered("\".\nType \"show configuration\" for configuration details.", stream);
  fprintf_filtered(stream, "\nFor bug reporting instructions, please see:\n%s.\n", product::bug_address);
  fprintf_filtered(stream, "Find the VESK manual and other documentation resources online at:\n%s.\n",
                   documentation_address);
  fputs_filtered("For help, type \"help\".\n", stream);
  fputs_filtered("Type \"apropos word\" to search for commands related to \"word\".", stream);
}

void print_vesk_configuration(ui_file &stream) {
  fprintf_filtered(stream, "This VESK was configured as follows:\n   configure --host=%s --target=%s\n", host_triple,
                   target_triple());
  const std::string indent(13, ' ');
  auto line = [&](const std::string &text) { fprintf_filtered(stream, "%s%s\n", indent, text); };
  line("--with-auto-load-dir=$debugdir:$datadir/auto-load");
  line("--with-auto-load-safe-path=$debugdir:$datadir/auto-load");
  line("--with-expat");
  line(::format("--with-vesk-datadir=%s%s", installation_directory("share/vesk"), " (relocatable)"));
  line(::format("--with-jit-reader-dir=%s%s", installation_directory("lib/vesk"), " (relocatable)"));
  line("--without-libunwind-ia64");
  line("--without-lzma");
  line(::format("--with-python=%s%s", "/usr", ""));
  line(::format("--with-separate-debug-dir=%s%s", product::debug_directory, " (relocatable)"));
  line("--without-zlib");
  line("--without-babeltrace");
  fputs_filtered("\n(\"Relocatable\" means the directory can be moved with the VESK installation\n"
                 "tree, and VESK will still find it.)\n",
                 stream);
}

const init_files &get_init_files() {
  static const init_files files = [] {
    init_files found;
    struct stat home_status = {}, local_status = {};
    bool have_home = false;
    if (const char *home = std::getenv("HOME")) {
      std::string name = ::format("%s/%s", home, veskinit);
      if (::stat(name.c_str(), &home_status) == 0) {
        found.home = std::move(name);
        have_home = true;
      }
    }
    // The same file reached both ways is read once, as the home file.
    if (::stat(std::string(veskinit).c_str(), &local_status) == 0 &&
        !(have_home && local_status.st_dev == home_status.st_dev && local_status.st_ino == home_status.st_ino))
      found.local = veskinit;
    return found;
  }();
  return files;
}

std::string relocate_vesk_directory(std::string_view configured, bool relocatable) {
  std::string result;
  if (relocatable) {
    // The program's own path is looked for and resolved once, for all the directories of the start.
    startup_state &s = startup();
    if (!s.resolved_program_path || s.resolved_program_path->first != s.vesk_program_name)
      s.resolved_program_path.emplace(s.vesk_program_name, resolved_program_path(s.vesk_program_name));
    result = relative_prefix_of(s.resolved_program_path->second, product::bin_directory, configured).value_or("");
    struct stat status;
    if (result.empty() || ::stat(result.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) result = configured;
  } else {
    result = configured;
  }
  if (!result.empty()) result = vesk_realpath(result);
  return result;
}

// Module initialisation.

namespace {

void init_main() {
  command_tables &t = tables();
  set_prompt("(vesk) ");
  add_setshow_string_cmd("prompt", class_support, &top_level().top_prompt, "Set vesk's prompt", "Show vesk's prompt",
                         "", {}, show_sentence("Vesk's prompt is \"%s\".\n"), t.setlist, t.showlist);
  add_com(
      "dont-repeat", class_support, [](const char *, int) { top_level().saved_command_line.clear(); },
      "Don't repeat this command.\nPrimarily used inside of user-defined commands that should not be repeated "
      "when\nhitting return.");
  register_terminal_settings();
  add_setshow_boolean_cmd(
      "confirm", class_support, &confirm(), "Set whether to confirm potentially dangerous operations.",
      "Show whether to confirm potentially dangerous operations.", "", {},
      show_sentence("Whether to confirm potentially dangerous operations is %s.\n"), t.setlist, t.showlist);
  add_setshow_zinteger_cmd("annotate", class_obscure, &annotation_level(), "Set annotation_level.",
                           "Show annotation_level.",
                           "0 == normal;     1 == fullname (for use when running under emacs)\n"
                           "2 == output annotated suitably for use by programs that control VESK.",
                           {}, show_sentence("Annotation_level is %s.\n"), t.setlist, t.showlist);
  add_setshow_boolean_cmd("exec-done-display", class_support, &run_state().exec_done_display,
                          "Set notification of completion for asynchronous execution commands.",
                          "Show notification of completion for asynchronous execution commands.",
                          "Use \"on\" to enable the notification, and \"off\" to disable it.", {},
                          show_sentence("Notification of completion for asynchronous execution commands is %s.\n"),
                          t.setlist, t.showlist);
  add_setshow_filename_cmd(
      "data-directory", class_maintenance, &startup().vesk_datadir, "Set VESK's data directory.",
      "Show VESK's data directory.", "When set, VESK uses the specified path to search for data files.",
      [](const char *, int, cmd_list_element *) { observers().vesk_datadir_changed.notify(); },
      show_sentence("VESK's data directory is \"%s\".\n"), t.setlist, t.showlist);
}

} // namespace

void vesk_init(std::string_view /*argv0*/) {
  install_console_hooks();
  init_cmd_lists();
  initialize_utils();
  initialize_all_files();
  // After the initialisers, whose per-object data keys the program space and the inferior carry.
  initialize_inferiors(*initialize_progspace());
  initialize_architecture();
  init_cli_cmds();
  install_command_evaluator();
  init_main();
  async_init_signals();
  extension().finish_initialization();
}

// Start-up.

namespace {

/// Runs one step of start-up, so that its failure is printed and start-up goes on, unless the termination signal
/// stopped it.
template <class Step> bool catch_command_errors(Step &&step) {
  auto caught = catch_exception(RETURN_MASK_ALL, std::forward<Step>(step));
  if (caught) print_caught_exception(*caught, "");
  quit_if_terminated();
  return !caught;
}

void source_file(const std::string &name, int from_tty) {
  catch_command_errors([&] { source_script(name.c_str(), from_tty); });
}

void run_deferred(bool init_items) {
  const int from_tty = !batch_flag();
  for (const cmdarg &item : startup().cmdargs) {
    if (item.type == (init_items ? CMDARG_INIT_FILE : CMDARG_FILE))
      source_file(item.string, from_tty);
    else if (item.type == (init_items ? CMDARG_INIT_COMMAND : CMDARG_COMMAND))
      catch_command_errors([&] {
        execute_command(item.string.c_str(), from_tty);
        // The command lists of the breakpoints it stopped at run now, as after a command typed at the prompt.
        if (top_level().after_command) top_level().after_command();
      });
  }
}

void take_positional_arguments(const std::vector<char *> &argv) {
  startup_state &s = startup();
  const int argc = int(argv.size()) - 1;
  int next = ::optind;
  if (s.set_args) {
    if (next >= argc) {
      fprintf_unfiltered(*vesk_stderr(), "%s: `--args' specified but no program specified\n", get_vesk_program_name());
      xexit(1);
    }
    s.symarg = s.execarg = argv[next++];
    s.inferior_arguments.assign(argv.begin() + next, argv.begin() + argc);
    return;
  }
  if (next < argc) s.symarg = s.execarg = argv[next++];
  if (next < argc && s.corearg.empty() && s.pidarg.empty()) s.positional_core_or_pid = argv[next++];
  if (next < argc)
    fprintf_unfiltered(*vesk_stdout(), "Excess command line arguments ignored. (%s%s)\n", argv[next],
                       next + 1 == argc ? "" : " ...");
}

/// The executable and the symbol file named on the command line, each step in its own catcher. When both are the
/// same file, its symbols are read only when it could be taken as the executable.
void load_named_program(int from_tty) {
  const startup_state &s = startup();
  auto attach_executable = [&] { return catch_command_errors([&] { exec_file_attach(s.execarg, from_tty); }); };
  auto read_symbols = [&] { return catch_command_errors([&] { symbol_file_add_main(s.symarg, from_tty); }); };
  if (s.symarg.empty()) {
    if (!s.execarg.empty()) attach_executable();
  } else if (s.execarg.empty()) {
    read_symbols();
  } else if (s.execarg != s.symarg) {
    attach_executable();
    read_symbols();
  } else if (attach_executable()) {
    read_symbols();
  }
}

void print_banner() {
  // Nobody asked for the banner, so nobody is made to page through it: in the text windows' small command window
  // it would otherwise stop the start at a page prompt. What follows is paged from a fresh page.
  const bool paging = std::exchange(pager().pagination_enabled, false);
  print_vesk_version(*vesk_stdout());
  if (!startup().symarg.empty()) printf_filtered("..");
  wrap_here("");
  printf_filtered("\n");
  vesk_flush(*vesk_stdout());
  pager().pagination_enabled = paging;
  reinitialize_more_filter();
}

/// The init file of the current directory runs only where the auto-load safe path allows it, since it comes with the
/// directory and not from the user.
void load_local_init_file(const std::string &local) {
  if (local.empty()) return;
  auto_load_state &a = auto_load();
  a.auto_load_local_veskinit_pathname = relocate_vesk_directory(local, false);
  if (startup().inhibit_veskinit || !a.auto_load_local_veskinit) return;
  const std::string message =
      ::format("auto-load: Loading .veskinit file \"%s\".\n", a.auto_load_local_veskinit_pathname);
  if (!file_is_auto_load_safe(local, message)) return;
  a.auto_load_local_veskinit_loaded = true;
  source_file(local, 0);
}

/// The start, and then the command loop, which only a quit leaves; a batch run's end comes back with its status.
int captured_main(argument_vector &arguments) {
  startup_state &s = startup();
  record_heap_at_start();
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  notice_open_fds();
  clear_quit_flag();

  setup_standard_streams();
  s.vesk_program_name = arguments[0];
  s.current_directory = find_current_directory();
  s.vesk_sysroot = "";
  s.debug_file_directory = relocate_vesk_directory(product::debug_directory, true);
  s.vesk_datadir = relocate_vesk_directory(installation_directory("share/vesk"), true);
  s.python_libdir = "/usr/lib";
  auto_load().data_directory = [] { return startup().vesk_datadir; };
  extension_facts() = {.version = std::string(vesk_version),
                       .host_config = std::string(host_triple),
                       .target_config = std::string(target_triple()),
                       .python_libdir = s.python_libdir,
                       .data_directory = [] { return startup().vesk_datadir; }};
  syscall_data_directory() = [] { return startup().vesk_datadir; };
  debug_file_directory() = s.debug_file_directory;
  jit_reader_dir() = relocate_vesk_directory(installation_directory("lib/vesk"), true);
  solib_config().sysroot = s.vesk_sysroot;
  solib_program_attached() = [] {
    const inferior *program = current_inferior();
    return program != nullptr && program->attach_flag;
  };
  solib_program_environment() = [](std::string_view name) -> std::optional<std::string> {
    const inferior *program = current_inferior();
    if (program == nullptr) return std::nullopt;
    for (const std::string &entry : program->environment)
      if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
        return entry.substr(name.size() + 1);
    return std::nullopt;
  };
  auto_load().debug_file_directory = [] { return debug_file_directory(); };
  interpreter_p() = "console";

  std::vector<char *> argv;
  for (std::string &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  option_flags flags;
  decode_options(argv, flags);
  // Made once the options have said whether to report, and reported as the command loop begins.
  std::optional<command_stats> startup_statistics;
  startup_statistics.emplace(0);
  if (s.print_help || s.print_version || s.print_configuration) s.use_windows = false;
  if (batch_flag()) s.quiet = true;

  vesk_init(s.vesk_program_name);
  take_positional_arguments(argv);
  get_init_files();

  if (s.print_version) {
    print_vesk_version(*vesk_stdout());
    printf_filtered("\n");
    xexit(0);
  }
  if (s.print_help) {
    print_vesk_help(*vesk_stdout());
    xexit(0);
  }
  if (s.print_configuration) {
    print_vesk_configuration(*vesk_stdout());
    printf_filtered("\n");
    xexit(0);
  }
  if (!s.quiet && interpreter_p() == "mi1") print_banner();

  interp *interpreter = interp_lookup(interpreter_p());
  if (interpreter == nullptr) error("Interpreter `%s' unrecognized", interpreter_p());
  if (!interp_set(interpreter, true)) {
    fprintf_unfiltered(*vesk_stderr(), "Interpreter `%s' failed to initialize.\n", interpreter_p());
    xexit(1);
  }
  if (!s.quiet && !current_interp_named_p("mi1")) print_banner();

  set_warning_pre_print("\nwarning: ");
  const init_files &files = get_init_files();
  if (!files.home.empty() && !s.inhibit_veskinit && !s.inhibit_home_veskinit) source_file(files.home, 0);
  run_deferred(true);
  if (!s.cdarg.empty()) catch_command_errors([&] { execute_command(("cd " + s.cdarg).c_str(), 0); });
  for (const std::string &directory : s.directories) catch_command_errors([&] { directory_switch(directory); });
  s.directories.clear();
  const int from_tty = !batch_flag();
  // No script comes with the program named here until the local init file has had its say.
  const bool auto_load_was = std::exchange(auto_load().global_auto_load, false);
  load_named_program(from_tty);
  if (!s.pidarg.empty() && !s.corearg.empty())
    error("Can't attach to process and specify a core file at the same time.");
  if (!s.pidarg.empty()) catch_command_errors([&] { execute_command(("attach " + s.pidarg).c_str(), from_tty); });
  if (!s.corearg.empty()) catch_command_errors([&] { execute_command(("core-file " + s.corearg).c_str(), from_tty); });
  if (!s.positional_core_or_pid.empty()) {
    const std::string &arg = s.positional_core_or_pid;
    bool attached = false;
    if (arg[0] >= '0' && arg[0] <= '9') {
      auto caught = catch_exception(RETURN_MASK_ALL, [&] { execute_command(("attach " + arg).c_str(), from_tty); });
      if (caught) print_caught_exception(*caught, "");
      attached = !caught;
    }
    if (!attached) catch_command_errors([&] { execute_command(("core-file " + arg).c_str(), from_tty); });
  }

  if (!s.ttyarg.empty() && current_inferior() != nullptr) current_inferior()->terminal = s.ttyarg;
  if (s.set_args) set_inferior_args_vector(s.inferior_arguments);

  set_warning_pre_print("warning: ");
  load_local_init_file(files.local);
  auto_load().global_auto_load = auto_load_was;
  // Now that the local init file could change the auto-load settings, the program's own scripts run.
  if (program_space *space = current_program_space())
    for (const auto &record : space->objfiles) load_auto_scripts_for_objfile(record.get());
  run_deferred(false);
  init_history();
  // Returned rather than thrown to the program's end, which it reaches the same way: the unwinding would page in the
  // unwind tables, at every batch run.
  if (batch_flag()) return quit_session(nullptr, 0);

  startup_statistics.reset();
  for (;;) {
    if (auto caught = catch_exception(RETURN_MASK_ALL, [] { captured_command_loop(); }))
      print_caught_exception(*caught, "");
  }
}

} // namespace

debugger::debugger(const target_configuration &configuration, argument_vector arguments)
    : arguments_(std::move(arguments)) {
  startup().configuration = &configuration;
  set_vesk_orx_configuration(configuration);
  report_exhaustion_as_internal_error();
}

int debugger::run() {
  // Normal termination leaves through `quit_force`, or with a batch run's status; an error that escaped start-up
  // ends it with 1.
  int status = 1;
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { status = captured_main(arguments_); })) {
    print_caught_exception(*caught, "");
    status = 1;
  }
  return status;
}

} // namespace vesk
