// The commands that edit the environment that the program is given when it next runs, and its search path.

#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/top_level.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/source_files.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {
namespace {

/// Whether ENTRY, "NAME=VALUE", is the variable NAME's.
bool is_entry_of(std::string_view entry, std::string_view name) {
  // The "=" must follow the name directly, so "PAT" does not match "PATH=/bin". The size test
  // comes first and keeps the index within the entry; "PATH=" still counts, with an empty value.
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

// The result points into the entry itself, so it must be copied before the environment is changed.
// No value means the variable is not defined, which differs from an empty value.
std::optional<std::string_view> environment_value(const std::vector<std::string> &environment, std::string_view name) {
  for (const std::string &entry : environment)
    if (is_entry_of(entry, name)) return std::string_view(entry).substr(name.size() + 1);
  return std::nullopt;
}

// An existing variable is replaced in its place in the list; a new one goes to the end.
void set_environment_value(std::vector<std::string> &environment, std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  const auto found =
      std::ranges::find_if(environment, [&](const std::string &each) { return is_entry_of(each, name); });
  if (found != environment.end())
    *found = std::move(entry);
  else
    environment.push_back(std::move(entry));
}

void unset_environment_value(std::vector<std::string> &environment, std::string_view name) {
  const auto found =
      std::ranges::find_if(environment, [&](const std::string &each) { return is_entry_of(each, name); });
  if (found != environment.end()) environment.erase(found);
}

// Accepts "VAR=VALUE", "VAR = VALUE" and "VAR VALUE". A name alone sets the variable to an empty
// value and says so.
void set_environment_command(const char *arg, int) {
  if (arg == nullptr) error_no_arg("environment variable and value");
  const std::string_view text(arg);
  // The separator: the first "=", or a blank before it when the "=" lies beyond the next word's start.
  size_t sep = text.find('=');
  const size_t blank = text.find(' ');
  if (blank != std::string_view::npos && (sep == std::string_view::npos || blank < sep)) {
    size_t after = blank;
    while (after < text.size() && text[after] == ' ') ++after;
    // In "FOO = bar" the next word starts at 4, where the "=" is, so the "=" separates. In "FOO
    // bar=baz" the "=" at 7 lies beyond 4, so the blank at 3 separates and the value is "bar=baz".
    // In "FOO bar" there is no "=", and the blank is used.
    if (sep == std::string_view::npos || sep > after) sep = blank;
  }
  // Catches "=x", and also a leading blank: in " FOO=1" the next word starts at 1 and the "=" is
  // at 4, so the blank at 0 became the separator.
  if (sep == 0) error_no_arg("environment variable to set");

  std::string_view name = sep == std::string_view::npos ? text : text.substr(0, sep);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  // No separator, or nothing at all after it, is the null value; blanks after it are skipped.
  const bool null_value = sep == std::string_view::npos || sep + 1 == text.size();
  std::string_view value;
  // "FOO=" followed only by blanks comes here too: the blanks are skipped and the value ends up
  // empty, but without the message about a null value.
  if (!null_value) {
    value = text.substr(sep + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  }
  if (null_value) {
    printf_filtered("Setting environment variable \"%s\" to null value.\n", std::string(name).c_str());
    set_environment_value(current_inferior()->environment, name, "");
  } else {
    set_environment_value(current_inferior()->environment, name, value);
  }
}

// Without a name the whole environment goes, after a question only when the command came from the
// terminal; a script is not asked. Removing a variable that is not there does nothing and gives no
// message.
void unset_environment_command(const char *var, int from_tty) {
  if (var == nullptr) {
    if (!from_tty || query("Delete all environment variables? ")) current_inferior()->environment.clear();
    return;
  }
  unset_environment_value(current_inferior()->environment, var);
}

void environment_info(const char *var, int) {
  const std::vector<std::string> &environment = current_inferior()->environment;
  if (var != nullptr) {
    // A variable set to an empty value is still found here and prints as "VAR = "; only one
    // without an entry is reported as not defined.
    if (std::optional<std::string_view> value = environment_value(environment, var)) {
      puts_filtered(var);
      puts_filtered(" = ");
      puts_filtered(*value);
      puts_filtered("\n");
    } else {
      puts_filtered("Environment variable \"");
      puts_filtered(var);
      puts_filtered("\" not defined.\n");
    }
    return;
  }
  for (const std::string &entry : environment) {
    puts_filtered(entry);
    puts_filtered("\n");
  }
}

void path_info(const char *, int) {
  puts_filtered("Executable and object file path: ");
  puts_filtered(environment_value(current_inferior()->environment, "PATH").value_or(""));
  puts_filtered("\n");
}

void path_command(const char *dirname, int from_tty) {
  // Repeating the command would apply the same directories to the path again.
  dont_repeat();
  // This is a copy, since mod_path edits it and the entry it came from is replaced below. An
  // undefined PATH starts as an empty string.
  std::string path(environment_value(current_inferior()->environment, "PATH").value_or(""));
  if (dirname != nullptr) mod_path(dirname, path);
  // Runs even without an argument, so an undefined PATH becomes defined with an empty value.
  set_environment_value(current_inferior()->environment, "PATH", path);
  if (from_tty) path_info(nullptr, from_tty);
}

} // namespace

// The name "environment" goes into the show, unset and set lists, each with its own function.
// "path" edits the variable PATH of that same environment, so a change made by either command is
// seen by the other.
void _initialize_environment_commands() {
  command_tables &t = tables();
  add_cmd("environment", no_class, environment_info,
          "The environment to give the program, or one variable's value.\n"
          "With an argument VAR, prints the value of environment variable VAR to\n"
          "give the program being debugged.  With no arguments, prints the entire\n"
          "environment to be given to the program.",
          t.showlist);
  add_cmd("environment", class_run, unset_environment_command,
          "Cancel environment variable VAR for the program.\n"
          "This does not affect the program until the next \"run\" command.",
          t.unsetlist);
  add_cmd("environment", class_run, set_environment_command,
          "Set environment variable value to give the program.\n"
          "Arguments are VAR VALUE where VAR is variable name and VALUE is value.\n"
          "VALUES of environment variables are uninterpreted strings.\n"
          "This does not affect the program until the next \"run\" command.",
          t.setlist);

  cmd_list_element *c = add_com("path", class_files, path_command,
                                "Add directory DIR(s) to beginning of search path for object files.\n"
                                "$cwd in the path means the current working directory.\n"
                                "This path is equivalent to the $PATH shell variable.  It is a list of\n"
                                "directories, separated by colons.  These directories are searched to find\n"
                                "fully linked executable files and separately compiled object files as "
                                "needed.");
  set_cmd_completer(c, filename_completer);
  add_cmd("paths", no_class, path_info,
          "Current search path for finding object files.\n"
          "$cwd in the path means the current working directory.\n"
          "This path is equivalent to the $PATH shell variable.  It is a list of\n"
          "directories, separated by colons.  These directories are searched to find\n"
          "fully linked executable files and separately compiled object files as needed.",
          t.showlist);
}

} // namespace vesk
