// The help classes, help, apropos, complete and alias.
#include "vesk/console/builtin_commands.h"

#include "libquarn/response_file.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <regex.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vesk {
namespace {

void help_command(command_args args, int) { help_cmd(args, *vesk_stdout()); }

/// A compiled basic regular expression, ignoring case, freed with it.
class compiled_pattern {
public:
  explicit compiled_pattern(const char *pattern) {
    const int code = regcomp(&regex_, pattern, REG_NOSUB | REG_ICASE);
    if (code != 0) {
      std::array<char, 256> message{};
      regerror(code, &regex_, message.data(), message.size());
      regfree(&regex_);
      error("Error in regular expression: %s", message.data());
    }
  }
  ~compiled_pattern() { regfree(&regex_); }
  compiled_pattern(const compiled_pattern &) = delete;
  compiled_pattern &operator=(const compiled_pattern &) = delete;

  bool search(std::string_view text) const {
    const std::string copy(text);
    return regexec(&regex_, copy.c_str(), 0, nullptr, 0) == 0;
  }

private:
  regex_t regex_;
};

void apropos_command(command_args args, int) {
  if (args == nullptr) error("REGEXP string is empty");
  const compiled_pattern pattern(args);
  apropos_cmd(*vesk_stdout(), tables().cmdlist, [&](std::string_view text) { return pattern.search(text); }, "");
}

void complete_command(command_args args, int) {
  dont_repeat();
  const char *arg = args != nullptr ? args : "";
  const size_t length = std::strlen(arg);
  const char *point = arg + length;
  const char *breaks = current_word_break_characters();
  while (point > arg && std::strchr(breaks, point[-1]) == nullptr) --point;
  const std::string before(arg, size_t(point - arg));

  std::vector<std::string> completions = complete_line(point, arg, int(length));
  std::sort(completions.begin(), completions.end());
  completions.erase(std::unique(completions.begin(), completions.end()), completions.end());
  for (const std::string &completion : completions) printf_unfiltered("%s%s\n", before, completion);
}

[[noreturn]] void alias_usage() { error("Usage: alias [-a] [--] ALIAS = COMMAND"); }

std::string joined(const std::vector<std::string> &words, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += (i == 0 ? "" : " ") + words[i];
  return text;
}

/// The command that WORDS name, every word used and none ambiguous; null otherwise.
cmd_list_element *command_named(const std::string &words) {
  const char *text = words.c_str();
  cmd_list_element *found = nullptr;
  const auto caught =
      catch_exception(RETURN_MASK_ERROR, [&] { found = lookup_cmd(text, tables().cmdlist, "", 1, true); });
  if (caught || found == nullptr || *text != '\0') return nullptr;
  return found;
}

void alias_command(command_args args, int) {
  if (args == nullptr || std::strchr(args, '=') == nullptr) alias_usage();
  const std::string_view whole(args);
  const size_t equals = whole.find('=');
  std::vector<std::string> alias_words = buildargv(whole.substr(0, equals));
  const std::vector<std::string> command_words = buildargv(whole.substr(equals + 1));

  bool abbrev = false;
  size_t first = 0;
  for (; first < alias_words.size(); ++first) {
    if (alias_words[first] == "-a")
      abbrev = true;
    else if (alias_words[first] == "--") {
      ++first;
      break;
    } else
      break;
  }
  alias_words.erase(alias_words.begin(), alias_words.begin() + ptrdiff_t(first));
  if (alias_words.empty() || command_words.empty() || alias_words[0].empty() || command_words[0].empty()) alias_usage();

  for (size_t i = 0; i < alias_words.size(); ++i)
    if (!valid_user_defined_cmd_name_p(alias_words[i])) {
      if (i == 0) error("Invalid command name: %s", alias_words[i]);
      error("Invalid command element name: %s", alias_words[i]);
    }

  const std::string command = joined(command_words, command_words.size());
  const std::string alias = joined(alias_words, alias_words.size());
  if (command_named(command) == nullptr) error("Invalid command to alias to: %s", command);
  if (command_named(alias) != nullptr) error("Alias already exists: %s", alias);

  if (alias_words.size() == 1) {
    add_com_alias(alias_words[0], command, class_alias, abbrev);
    return;
  }
  if (alias_words.size() != command_words.size()) error("Mismatched command length between ALIAS and COMMAND.");
  const std::string command_prefix = joined(command_words, command_words.size() - 1);
  const std::string alias_prefix = joined(alias_words, alias_words.size() - 1);
  cmd_list_element *prefix = command_named(command_prefix);
  if (prefix == nullptr || prefix->prefixlist == nullptr || command_named(alias_prefix) != prefix)
    error("ALIAS and COMMAND prefixes do not match.");
  add_alias_cmd(alias_words.back(), command_words.back(), class_alias, abbrev, *prefix->prefixlist);
}

cmd_list_element *complete_element = nullptr;

} // namespace

bool is_complete_command(const cmd_list_element *command) { return command != nullptr && command == complete_element; }

void register_help_commands() {
  add_cmd("internals", class_maintenance, nullptr,
          "Maintenance commands.\n"
          "Some vesk commands are provided just for use by vesk maintainers.\n"
          "These commands are subject to frequent change, and may not be as\n"
          "well documented as user commands.",
          tables().cmdlist);
  add_cmd("obscure", class_obscure, nullptr, "Obscure features.", tables().cmdlist);
  add_cmd("aliases", class_alias, nullptr, "Aliases of other commands.", tables().cmdlist);
  add_cmd("user-defined", class_user, nullptr,
          "User-defined commands.\n"
          "The commands in this class are those defined by the user.\n"
          "Use the \"define\" command to define a command.",
          tables().cmdlist);
  add_cmd("support", class_support, nullptr, "Support facilities.", tables().cmdlist);
  if (!compatibility().dbx_commands) add_cmd("status", class_info, nullptr, "Status inquiries.", tables().cmdlist);
  add_cmd("files", class_files, nullptr, "Specifying and examining files.", tables().cmdlist);
  add_cmd("breakpoints", class_breakpoint, nullptr, "Making program stop at certain points.", tables().cmdlist);
  add_cmd("data", class_vars, nullptr, "Examining data.", tables().cmdlist);
  add_cmd("stack", class_stack, nullptr,
          "Examining the stack.\n"
          "The stack is made up of stack frames.  Vesk assigns numbers to stack frames\n"
          "counting from zero for the innermost (currently executing) frame.\n\n"
          "At any time vesk identifies one frame as the \"selected\" frame.\n"
          "Variable lookups are done with respect to the selected frame.\n"
          "When the program being debugged stops, vesk selects the innermost frame.\n"
          "The commands below can be used to select other frames by number or address.",
          tables().cmdlist);
  add_cmd("running", class_run, nullptr, "Running the program.", tables().cmdlist);

  cmd_list_element *help = add_com("help", class_support, help_command,
                                   "Print list of commands.\n"
                                   "Type \"help\" followed by a class name for a list of commands in that class.\n"
                                   "Type \"help all\" for the list of all commands.\n"
                                   "Type \"help\" followed by command name for full documentation.");
  set_cmd_completer(help, command_completer);
  add_com_alias("h", "help", class_support, true);

  complete_element = add_com("complete", class_obscure, complete_command,
                             "List the completions for the rest of the line as a command.");
  add_com("apropos", class_support, apropos_command,
          "Search for commands matching a REGEXP\n"
          "Usage: apropos REGEXP\n"
          "The search is made in the names and the documentation of every command,\n"
          "and ignores case.");
  add_com("alias", class_support, alias_command,
          "Define a new command that is an alias of an existing command.\n"
          "Usage: alias [-a] [--] ALIAS = COMMAND\n"
          "ALIAS is the name of the alias command to create.\n"
          "COMMAND is the command being aliased to.\n"
          "If \"-a\" is specified, the command is an abbreviation,\n"
          "and will not appear in help command list output.\n\n"
          "Examples:\n"
          "Make \"spe\" an alias of \"set print elements\":\n"
          "  alias spe = set print elements\n"
          "Make \"elms\" an alias of \"elements\" in the \"set print\" command:\n"
          "  alias -a set print elms = set print elements");
}

} // namespace vesk
