// The machine interface's environment commands: the working directory, the program's search path, the source path
// and the terminal of programs started later. Version 1 of the protocol ran the console's commands for them.

#include "vesk/commands/top_level.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/output.h"
#include "vesk/mi/parse.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/source_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vesk {
namespace {

ui_out &out() { return *current_uiout(); }

/// The PATH of the debugger's environment when it started; empty when it had none.
std::string &orig_path() {
  // Built on the first call and filled by _initialize_mi_cmd_env, so a "-r" reset works from the
  // PATH seen at registration and not from later changes to the program's environment.
  static std::string path;
  return path;
}

// A null `args` sends the command word alone, while a non-null one is joined after one blank, so
// an empty string still leaves that blank. The console command writes its own output and reports
// its own errors.
void env_execute_cli_command(std::string_view cmd, const std::string *args) {
  if (cmd.empty()) return;
  const std::string line = args != nullptr ? ::format("%s %s", cmd, *args) : std::string(cmd);
  execute_command(line.c_str(), 0);
}

void mi_cmd_env_pwd(std::string_view, const mi_arguments &argv) {
  if (!mi_valid_noargs("-environment-pwd", argv) || !argv.empty()) error("-environment-pwd: No arguments allowed");
  if (mi_version(out()) < 2) {
    env_execute_cli_command("pwd", nullptr);
    return;
  }
  char directory[1024];
  // A directory name that does not fit in the 1024 bytes, terminator included, makes getcwd fail,
  // and the client gets an error and not a shortened path.
  if (getcwd(directory, sizeof directory) == nullptr)
    error("-environment-pwd: error finding name of working directory: %s", std::strerror(errno));
  out().field_string("cwd", directory);
}

// Takes the same route in each protocol version: the console's command does the work, and no field
// is added here.
void mi_cmd_env_cd(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-environment-cd: Usage DIRECTORY");
  env_execute_cli_command("cd", &argv[0]);
}

// The prefix test includes the equals sign, so an entry such as "PATHEXT=x" does not match. For
// "PATH=/bin", dropping five characters leaves "/bin". No value means the variable is absent,
// which differs from a PATH that is set but empty.
std::optional<std::string> inferior_path(const inferior &inf) {
  for (const std::string &entry : inf.environment)
    if (entry.starts_with("PATH=")) return entry.substr(5);
  return std::nullopt;
}

// Changes the first matching entry, the same one inferior_path reads, and appends an entry when
// there is none, so reading after setting gives the new value.
void set_inferior_path(inferior &inf, const std::string &path) {
  for (std::string &entry : inf.environment)
    if (entry.starts_with("PATH=")) {
      entry = "PATH=" + path;
      return;
    }
  inf.environment.push_back("PATH=" + path);
}

/// The options of the path commands: "-r" resets. The first argument after them.
int read_reset_option(std::string_view command, const mi_arguments &argv, bool &reset) {
  enum { RESET_OPT };
  static constexpr mi_opt opts[] = {{"r", RESET_OPT, false}};
  int oind = 0;
  const char *oarg = nullptr;
  for (;;) {
    const int opt = mi_getopt(command, argv, opts, oind, oarg);
    // A negative result ends the options. By then mi_getopt has moved `oind` to the first plain
    // argument, which the callers use as the lower bound of their loops.
    if (opt < 0) break;
    if (opt == RESET_OPT) reset = true;
  }
  return oind;
}

void mi_cmd_env_path(std::string_view, const mi_arguments &argv) {
  dont_repeat();
  if (mi_version(out()) < 2) {
    // The test comes before the decrement, so the unsigned index does not wrap inside the body:
    // two arguments give 1 and then 0, and an empty list runs nothing.
    for (size_t i = argv.size(); i-- > 0;) env_execute_cli_command("path", &argv[i]);
    return;
  }
  bool reset = false;
  const int first = read_reset_option("-environment-path", argv, reset);
  inferior *inf = current_inferior();
  vesk_assert(inf != nullptr);
  // The additions go into a local copy, so an error thrown by add_path leaves the program's
  // environment as it was.
  std::string path = reset ? orig_path() : inferior_path(*inf).value_or("");
  // Goes from the last argument down to the first one after the options. With "-r /a /b", `first`
  // is 1 and the loop handles "/b" and then "/a". The index is signed so that it can fall below a
  // `first` of 0.
  for (int i = int(argv.size()) - 1; i >= first; --i)
    if (!argv[i].empty()) add_path(argv[i], path, false);
  set_inferior_path(*inf, path);
  out().field_string("path", path);
}

void mi_cmd_env_dir(std::string_view, const mi_arguments &argv) {
  dont_repeat();
  if (mi_version(out()) < 2) {
    for (size_t i = argv.size(); i-- > 0;) env_execute_cli_command("dir", &argv[i]);
    return;
  }
  bool reset = false;
  const int first = read_reset_option("-environment-directory", argv, reset);
  // Unlike the search path, the source path is changed in place: an error in the loop below keeps
  // the reset and the entries already added.
  if (reset) init_source_path();
  for (int i = int(argv.size()) - 1; i >= first; --i)
    if (!argv[i].empty()) add_path(argv[i], source_path(), false);
  out().field_string("source-path", source_path());
  // Source information found through the old path may no longer hold once the path has changed, so
  // it has to be looked up again.
  forget_cached_source_info();
}

void mi_cmd_inferior_tty_set(std::string_view, const mi_arguments &argv) {
  // No argument passes null, which leaves no terminal chosen. Arguments after the first are
  // ignored.
  set_inferior_io_terminal(argv.empty() ? nullptr : argv[0].c_str());
}

void mi_cmd_inferior_tty_show(std::string_view, const mi_arguments &argv) {
  bool valid = false;
  // A thrown error and a plain false both end in the same usage message, so the text of the caught
  // error does not reach the client.
  if (catch_exception(RETURN_MASK_ERROR, [&] { valid = mi_valid_noargs("-inferior-tty-show", argv); }) || !valid)
    error("-inferior-tty-show: Usage: No args");
  // Without a terminal set, the result simply lacks the field.
  if (const char *terminal = get_inferior_io_terminal()) out().field_string("inferior_tty_terminal", terminal);
}

} // namespace

void _initialize_mi_cmd_env() {
  // getenv returns null for an unset variable, and assigning null to a string is not allowed,
  // hence the test.
  if (const char *path = std::getenv("PATH")) orig_path() = path;
  mi_add_command("environment-pwd", mi_cmd_env_pwd);
  mi_add_command("environment-cd", mi_cmd_env_cd);
  mi_add_command("environment-path", mi_cmd_env_path);
  mi_add_command("environment-directory", mi_cmd_env_dir);
  mi_add_command("inferior-tty-set", mi_cmd_inferior_tty_set);
  mi_add_command("inferior-tty-show", mi_cmd_inferior_tty_show);
}

} // namespace vesk
