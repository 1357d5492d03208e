// Finding typed command words in the tables, with the undefined and ambiguous errors and the deprecation warning.
#include "vesk/commands/command.h"

#include "libquarn/ascii.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"

#include <algorithm>
#include <cstring>

namespace vesk {
namespace {

// Resolves typed words to command elements. lookup_cmd is the throwing entry: it calls
// lookup_cmd_1, which descends one table per word through lookup_cmd_below, and turns the outcome
// into an element, null or an error. The caller's text pointer is shared by these steps and moves
// past each word recognised, so afterwards it marks the arguments or the word that failed.
// deprecated_cmd_warning resolves the line a second time with lookup_cmd_composition, to learn the
// alias, prefix and command to name in its message.
const char *skip_blanks(const char *text) {
  while (ascii::is_blank(*text)) ++text;
  return text;
}

// With a count above one, found is the last match, not the best one; only a count of one makes it
// a definite answer.
struct table_match {
  cmd_list_element *found = nullptr;
  int count = 0;
};

/// Every element whose name begins with `word` counts; one named exactly `word` ends the walk as the only match.
table_match find_cmd(std::string_view word, command_table &table, bool ignore_help_classes) {
  table_match match;
  // The table is in the order of its names' bytes, so the names that begin with the word follow one another from
  // the first name not before it, and the word itself, when it is a name, comes first among them.
  const auto &elements = table.elements();
  auto at = std::lower_bound(
      elements.begin(), elements.end(), word,
      [](const cmd_list_element *element, std::string_view key) { return std::string_view(element->name) < key; });
  for (; at != elements.end(); ++at) {
    cmd_list_element *element = *at;
    if (!std::string_view(element->name).starts_with(word)) break;
    // A skipped help class does not end the walk even when its name is exactly the word, so longer
    // names after it can still match.
    if (ignore_help_classes && !cmd_func_p(element)) continue;
    match.found = element;
    ++match.count;
    // An exact name wins over longer ones: with "step" and "stepi" in the table, "step" is found
    // and not ambiguous, while "ste" counts two.
    if (element->name == word) {
      match.count = 1;
      break;
    }
  }
  return match;
}

/// Matches the word, and retries it in lower case when nothing matches as typed.
table_match find_cmd_any_case(std::string_view word, command_table &table, bool ignore_help_classes) {
  table_match match = find_cmd(word, table, ignore_help_classes);
  // Only a count of zero leads to the retry; a word that is ambiguous as typed stays ambiguous.
  if (match.count == 0) {
    std::string lower(word);
    for (char &c : lower) c = ascii::to_lower(c);
    if (lower != word) match = find_cmd(lower, table, ignore_help_classes);
  }
  return match;
}

[[noreturn]] void undefined_command(std::string_view command_type, std::string_view word) {
  // The type carries a trailing separator that the hint must not show: "info " with the word "foo"
  // gives: Undefined info command: "foo".  Try "help info".
  const std::string_view hint = command_type.empty() ? command_type : command_type.substr(0, command_type.size() - 1);
  throw_error(UNDEFINED_COMMAND_ERROR, "Undefined %scommand: \"%s\".  Try \"help%s%s\".", command_type, word,
              command_type.empty() ? "" : " ", hint);
}

} // namespace

namespace {

/// `lookup_cmd_1` below the words of LINE already recognised: a deprecated alias is warned about by the whole line,
/// from its first word, which is how the warning finds its prefix.
command_lookup lookup_cmd_below(const char *&text, command_table &table, command_table **result_table,
                                cmd_list_element **result_prefix, bool ignore_help_classes, const char *line) {
  text = skip_blanks(text);
  const size_t length = find_command_name_length(text);
  if (length == 0) return {};

  const table_match match = find_cmd_any_case({text, length}, table, ignore_help_classes);
  if (match.count == 0) return {};
  // The text is left at the ambiguous word, from which lookup_cmd builds its list of candidates.
  if (match.count > 1) {
    if (result_table != nullptr) *result_table = nullptr;
    return {command_lookup::ambiguous, nullptr};
  }
  text += length;

  cmd_list_element *found = match.found;
  if (found->cmd_pointer != nullptr) {
    // Must come before found is replaced by its target, as the flag tested is the alias's own.
    if ((found->flags & cmd_flag_warn_user) != 0) deprecated_cmd_warning(line);
    found = found->cmd_pointer;
  }
  // When nothing matches below, the prefix itself is the result and the text stands at the
  // unmatched word: "info foo" returns "info" with the text at "foo".
  if (found->prefixlist != nullptr) {
    const command_lookup below =
        lookup_cmd_below(text, *found->prefixlist, result_table, result_prefix, ignore_help_classes, line);
    if (below.kind == command_lookup::found) return below;
    if (below.kind == command_lookup::ambiguous) {
      // The innermost call sets this first and the outer ones leave it alone, so it names the
      // prefix whose table held the ambiguous word. This relies on the caller passing a pointer
      // that starts as null.
      if (result_prefix != nullptr && *result_prefix == nullptr) *result_prefix = found;
      return below;
    }
  }
  if (result_table != nullptr) *result_table = &table;
  return {command_lookup::found, found};
}

} // namespace

command_lookup lookup_cmd_1(const char *&text, command_table &table, command_table **result_table,
                            cmd_list_element **result_prefix, bool ignore_help_classes) {
  // The last argument is a copy of the pointer, so it keeps the start of the line while the first,
  // a reference, advances.
  return lookup_cmd_below(text, table, result_table, result_prefix, ignore_help_classes, text);
}

cmd_list_element *lookup_cmd(const char *&text, command_table &table, std::string_view command_type, int allow_unknown,
                             bool ignore_help_classes) {
  if (text == nullptr) error("Lack of needed %scommand", command_type);

  command_table *result_table = nullptr;
  cmd_list_element *result_prefix = nullptr;
  const char *const start = text;
  const command_lookup lookup = lookup_cmd_1(text, table, &result_table, &result_prefix, ignore_help_classes);

  if (lookup.kind == command_lookup::none) {
    // Any nonzero allow_unknown turns an unknown first word into null; zero makes it an error.
    if (allow_unknown != 0) return nullptr;
    const char *word = skip_blanks(start);
    undefined_command(command_type, {word, find_command_name_length(word)});
  }

  if (lookup.kind == command_lookup::ambiguous) {
    // After an ambiguity below a prefix, that prefix's table, name and allow_unknown replace those
    // of the caller.
    command_table &local_table = result_prefix != nullptr ? *result_prefix->prefixlist : table;
    const std::string_view local_type =
        result_prefix != nullptr ? result_prefix->extras().prefixname.view() : command_type;
    const int local_allow = result_prefix != nullptr ? result_prefix->allow_unknown : allow_unknown;
    // Only a negative value suppresses the ambiguity error. The result is then the prefix reached,
    // or null when the first word was the ambiguous one.
    if (local_allow < 0) return result_prefix;

    const std::string_view rest(text);
    const std::string_view word = rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size()));
    std::string candidates;
    for (auto *element : local_table.elements()) {
      if (!std::string_view(element->name).starts_with(word)) continue;
      // Keeps the list short: with 90 characters collected, a name of three is still added (99),
      // while one of four reaches 100 and ends the list with "..".
      if (candidates.size() + element->name.size() + 6 >= 100) {
        candidates += "..";
        break;
      }
      if (!candidates.empty()) candidates += ", ";
      candidates += element->name;
    }
    error("Ambiguous %scommand \"%s\": %s.", local_type, rest, candidates);
  }

  cmd_list_element *found = lookup.command;
  if (found->type == set_cmd && *text != '\0' && !ascii::is_space(*text)) error("Argument must be preceded by space.");
  text = skip_blanks(text);
  // Text left after a prefix that takes no unknown words is a mistyped subcommand. The message
  // quotes all of it, so "info foo bar" reports "foo bar".
  if (found->prefixlist != nullptr && *text != '\0' && found->allow_unknown == 0)
    undefined_command(found->extras().prefixname, text);
  return found;
}

// Follows the line until a command without subcommands is reached; a line that ends at a prefix,
// or has an unknown word, yields nullopt. An alias met on the way is kept even when later words
// are not aliases.
std::optional<command_composition> lookup_cmd_composition(const char *text) {
  command_composition parts;
  command_table *table = &tables().cmdlist;
  cmd_list_element *previous = nullptr;
  while (true) {
    text = skip_blanks(text);
    const size_t length = find_command_name_length(text);
    if (length == 0) return std::nullopt;
    // Several matches take the last one: this lookup serves warnings, not errors.
    cmd_list_element *found = find_cmd_any_case({text, length}, *table, true).found;
    if (found == nullptr) return std::nullopt;
    if (found->cmd_pointer != nullptr) {
      parts.alias = found;
      found = found->cmd_pointer;
    }
    parts.prefix = previous;
    parts.command = found;
    if (found->prefixlist == nullptr) return parts;
    previous = found;
    table = found->prefixlist;
    text += length;
  }
}

void deprecated_cmd_warning(const char *text) {
  const auto parts = lookup_cmd_composition(text);
  if (!parts) return;
  cmd_list_element *alias = parts->alias, *command = parts->command;
  // The warning is due when either the alias or its command still carries the warn flag.
  const bool alias_warns = alias != nullptr && (alias->flags & cmd_flag_warn_user) != 0;
  if (!alias_warns && (command->flags & cmd_flag_warn_user) == 0) return;

  const bool command_deprecated = (command->flags & cmd_flag_deprecated) != 0;
  std::string message = "Warning:";
  // If only the alias is deprecated, the message begins: Warning: 'xx', an alias for the command
  // 'yy'. If the command is, it begins: Warning: command 'yy' (xx).
  if (alias != nullptr && !command_deprecated) message += ::format(" '%s', an alias for the", alias->name);
  message += " command '";
  if (parts->prefix != nullptr) message += parts->prefix->extras().prefixname;
  message += command->name;
  if (alias != nullptr && command_deprecated)
    message += ::format("' (%s) is deprecated.\n", alias->name);
  else
    message += "' is deprecated.\n";
  // The replacement comes from whichever of the two the message calls deprecated.
  const command_name &replacement =
      alias != nullptr && !command_deprecated ? alias->extras().replacement : command->extras().replacement;
  if (!replacement.empty())
    message += ::format("Use '%s'.\n\n", replacement);
  else
    message += "No alternative known.\n\n";
  puts_filtered(message);

  // Clearing the warn flags limits the warning to one time; cmd_flag_deprecated is not touched, so
  // the command still counts as deprecated.
  if (alias != nullptr) alias->flags &= ~cmd_flag_warn_user;
  command->flags &= ~cmd_flag_warn_user;
}

} // namespace vesk
