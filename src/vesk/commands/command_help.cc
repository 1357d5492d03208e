// The help listings of the command tables, and the search through their names and documentation.
#include "vesk/commands/command.h"

#include "libquarn/ascii.h"
#include "libquarn/format.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

namespace vesk {

// Prints help from the command tables to a ui_file. Requests enter through help_cmd, which prints
// one command's documentation or passes a table and a class to help_list; that puts a heading and
// closing hints around help_cmd_list. help_cmd_list and print_help_for_command call each other, so
// a prefix command can be followed by its subcommands, while apropos_cmd walks the tables itself
// and shares only the line printer. A line's summary stops at a newline, or at a period or comma
// that ends the text or precedes white space: "show x.y, then stop" gives "Show x.y".
std::string doc_summary(std::string_view doc) {
  size_t end = 0;
  for (; end < doc.size(); ++end) {
    const char c = doc[end];
    if (c == '\n') break;
    if ((c == '.' || c == ',') && (end + 1 == doc.size() || ascii::is_space(doc[end + 1]))) break;
  }
  std::string summary(doc.substr(0, end));
  if (!summary.empty() && ascii::is_lower(summary[0])) summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
  return summary;
}

void print_doc_line(ui_file &stream, std::string_view doc) { fputs_filtered(doc_summary(doc), stream); }

namespace {

void help_cmd_list(command_table &table, command_class klass, std::string_view prefix, bool recurse, ui_file &stream);

void print_help_for_command(cmd_list_element *command, std::string_view prefix, bool recurse, ui_file &stream) {
  fprintf_filtered(stream, "%s%s -- %s\n", prefix, command->name, doc_summary(command->doc));
  // Below a prefix the class filter is dropped: its whole table is listed with all_commands,
  // whatever class led here. Abbreviations are not descended into, as their table is listed under
  // the full name.
  if (recurse && command->prefixlist != nullptr && !command->abbrev_flag)
    help_cmd_list(*command->prefixlist, all_commands, command->extras().prefixname, true, stream);
}

// all_commands shows every element but abbreviations, all_classes only those without a function
// (the help classes), and another class only its runnable commands. For class_user with recursion,
// a prefix that is not shown itself is still searched for user commands below it; aliases are left
// out there, so that a shared table is not listed twice.
void help_cmd_list(command_table &table, command_class klass, std::string_view prefix, bool recurse, ui_file &stream) {
  for (auto *element : table.elements()) {
    if (element->abbrev_flag) continue;
    const bool shown = klass == all_commands || (klass == all_classes && !cmd_func_p(element)) ||
                       (klass == element->klass && cmd_func_p(element));
    if (shown)
      print_help_for_command(element, prefix, recurse, stream);
    else if (klass == class_user && recurse && element->prefixlist != nullptr && element->cmd_pointer == nullptr)
      help_cmd_list(*element->prefixlist, klass, element->extras().prefixname, recurse, stream);
  }
}

} // namespace

void help_list(command_table &table, std::string_view command_type, command_class klass, ui_file &stream) {
  std::string t1, t2;
  if (!command_type.empty()) {
    // A non-empty command_type ends in a separator, which is cut here. "info " gives t1 " info"
    // and t2 "info sub", so the texts read "List of info subcommands:" and "help info"; an empty
    // type leaves both empty.
    const std::string_view stem = command_type.substr(0, command_type.size() - 1);
    t1 = ::format(" %s", stem);
    t2 = ::format("%s sub", stem);
  }
  if (klass == all_classes)
    fprintf_filtered(stream, "List of classes of %scommands:\n\n", t2);
  else
    fprintf_filtered(stream, "List of %scommands:\n\n", t2);
  // Recursion depends on the sign of the class: a value of zero or more also lists what lies below
  // the prefixes shown, a negative one stays on this level.
  help_cmd_list(table, klass, command_type, klass >= 0, stream);
  if (klass == all_classes) {
    fprintf_filtered(stream, "\nType \"help%s\" followed by a class name for a list of commands in ", t1);
    wrap_here("");
    fputs_filtered("that class.", stream);
    fputs_filtered("\nType \"help all\" for the list of all commands.", stream);
  }
  fprintf_filtered(stream, "\nType \"help%s\" followed by %scommand name ", t1, t2);
  wrap_here("");
  fputs_filtered("for ", stream);
  wrap_here("");
  fputs_filtered("full ", stream);
  wrap_here("");
  fputs_filtered("documentation.\n", stream);
  fputs_filtered("Type \"apropos word\" to search for commands related to \"word\".\n", stream);
  fputs_filtered("Command name abbreviations are allowed if unambiguous.\n", stream);
}

void help_cmd(const char *command, ui_file &stream) {
  command_table &cmdlist = tables().cmdlist;
  if (command == nullptr) {
    help_list(cmdlist, "", all_classes, stream);
    return;
  }
  if (std::string_view(command) == "all") {
    // Elements without a function stand for classes; each heads a listing of the runnable commands
    // that share its klass.
    for (auto *element : cmdlist.elements()) {
      if (element->abbrev_flag || cmd_func_p(element)) continue;
      fprintf_filtered(stream, "\nCommand class: %s\n\n", element->name);
      help_cmd_list(cmdlist, element->klass, "", true, stream);
    }
    bool first = true;
    for (auto *element : cmdlist.elements()) {
      if (element->abbrev_flag || element->klass != no_class) continue;
      if (first) fputs_filtered("\nUnclassified commands\n\n", stream);
      first = false;
      print_help_for_command(element, "", true, stream);
    }
    return;
  }

  // With allow_unknown 0 an unknown or ambiguous top-level word throws, so found is not null
  // below. Help classes are not ignored, which lets a class name be looked up like a command.
  cmd_list_element *found = lookup_cmd(command, cmdlist, "", 0, false);
  fputs_filtered(found->doc, stream);
  fputs_filtered("\n", stream);
  if (found->prefixlist == nullptr && cmd_func_p(found)) return;
  fputs_filtered("\n", stream);
  // A prefix lists its own subcommands; an element without a function lists the top-level commands
  // of its class.
  if (found->prefixlist != nullptr)
    help_list(*found->prefixlist, found->extras().prefixname, all_commands, stream);
  else if (!cmd_func_p(found))
    help_list(cmdlist, "", found->klass, stream);
  if (found->extras().hook_pre != nullptr || found->extras().hook_post != nullptr)
    fputs_filtered("\nThis command has a hook (or hooks) defined:\n", stream);
  if (found->extras().hook_pre != nullptr)
    fprintf_filtered(stream, "\tThis command is run after  : %s (pre hook)\n", found->extras().hook_pre->name);
  if (found->extras().hook_post != nullptr)
    fprintf_filtered(stream, "\tThis command is run before : %s (post hook)\n", found->extras().hook_post->name);
}

void apropos_cmd(ui_file &stream, command_table &table, const std::function<bool(std::string_view)> &matches,
                 std::string_view prefix) {
  for (auto *element : table.elements()) {
    // Printed without recursion, since the walk below visits the subcommands and prints only those
    // that match.
    if (matches(element->name) || matches(element->doc)) print_help_for_command(element, prefix, false, stream);
    // An alias of a prefix shares its table, which the command itself searches.
    if (element->prefixlist != nullptr && !element->abbrev_flag && element->cmd_pointer == nullptr)
      apropos_cmd(stream, *element->prefixlist, matches, element->extras().prefixname);
  }
}

} // namespace vesk
