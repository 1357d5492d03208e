// The working directory: pwd, and cd with the remembered name simplified.
#include "vesk/console/builtin_commands.h"

#include "vesk/commands/completion.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/startup.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/malloced.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/source_files.h"

#include <readline/tilde.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vesk {
namespace {

/// The process's working directory, however long.
std::string real_working_directory() {
  std::vector<char> buffer(1024);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) error("Error finding name of working directory: %s", safe_strerror(errno));
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

void pwd_command(command_args args, int) {
  if (args != nullptr) error("The \"pwd\" command does not take an argument: %s", args);
  const std::string real = real_working_directory();
  const std::string &current = startup().current_directory;
  if (real != current)
    printf_unfiltered("Working directory %s\n (canonically %s).\n", current, real);
  else
    printf_unfiltered("Working directory %s.\n", current);
}

/// Removes "/." and, after a component other than a leading "/..", "/NAME/.." from left to right.
std::string simplify_directory(std::string dir) {
  const auto component_ends = [&](size_t at) { return at >= dir.size() || dir[at] == '/'; };
  bool found_real_path = false;
  for (size_t p = 0; p < dir.size();) {
    if (dir[p] == '/' && p + 1 < dir.size() && dir[p + 1] == '.' && component_ends(p + 2)) {
      dir.erase(p, 2);
    } else if (dir.compare(p, 3, "/..") == 0 && component_ends(p + 3)) {
      if (!found_real_path) {
        // Leading repetitions of "/.." stay.
        p += 3;
        continue;
      }
      size_t q = p;
      while (q > 0 && dir[q - 1] != '/') --q;
      if (q == 0) {
        ++p;
      } else {
        dir.erase(q - 1, p + 3 - (q - 1));
        p = q - 1;
      }
    } else {
      found_real_path = true;
      ++p;
    }
  }
  return dir.empty() ? "/" : dir;
}

void cd_command(command_args args, int from_tty) {
  dont_repeat();
  const char *given = args != nullptr ? args : "~";
  unique_malloced_ptr<char> expanded(tilde_expand(given));
  std::string dir = expanded ? expanded.get() : given;
  if (::chdir(dir.c_str()) < 0) perror_with_name(dir);

  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string &current = startup().current_directory;
  if (dir.starts_with('/'))
    current = dir;
  else if (current.ends_with('/'))
    current += dir;
  else
    current += "/" + dir;
  current = simplify_directory(current);
  // Relative source names now lie elsewhere.
  forget_cached_source_info();
  if (from_tty != 0) pwd_command(nullptr, 1);
}

} // namespace

void register_directory_commands() {
  cmd_list_element *c = add_com("cd", class_files, cd_command,
                                "Set working directory to DIR for debugger and program being debugged.\n"
                                "The change does not take effect for the program being debugged\n"
                                "until the next time it is started.");
  set_cmd_completer(c, filename_completer);
  add_com("pwd", class_files, pwd_command, "Print working directory.  This is used for your program as well.");
}

} // namespace vesk
