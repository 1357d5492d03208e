// Command tables: every command and every half of a setting is an element of a table, found by its name or an
// unambiguous prefix of it. Prefix commands (info, set, show, maintenance, ...) own a table of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class ui_file;
struct command_line;
struct cmd_list_element;

/// The help classes. `all_commands` and `no_class` share a value, as `help` relies on.
enum command_class : int {
  class_deprecated = -3,
  all_classes = -2,
  all_commands = -1,
  no_class = -1,
  class_run = 0,
  class_vars,
  class_stack,
  class_files,
  class_support,
  class_info,
  class_breakpoint,
  class_trace,
  class_alias,
  class_bookmark,
  class_obscure,
  class_maintenance,
  class_pseudo,
  class_tui,
  class_user,
  class_xdb,
  /// A show element that `show` without an argument does not list.
  no_set_class
};

enum cmd_types : int { not_set_cmd = 0, set_cmd = 1, show_cmd = 2 };

/// How the variable of a setting is parsed and shown.
enum var_types : int {
  var_boolean,
  var_auto_boolean,
  var_uinteger,
  var_integer,
  var_string,
  var_string_noescape,
  var_optional_filename,
  var_filename,
  var_zinteger,
  var_zuinteger,
  var_zuinteger_unlimited,
  var_enum
};

enum auto_boolean : int { AUTO_BOOLEAN_TRUE = 0, AUTO_BOOLEAN_FALSE = 1, AUTO_BOOLEAN_AUTO = 2 };

/// The argument text of a command: null when the command was given none. It points into the command line, which
/// lives at least as long as the command runs.
using command_args = const char *;

/// A command's handler, and the form that also receives its own element (settings and dump commands use that).
using cmd_cfunc = std::function<void(command_args args, int from_tty)>;
using cmd_sfunc = std::function<void(command_args args, int from_tty, cmd_list_element *command)>;
/// Prints a setting's value for `show`: the stream, from_tty, the show element and the value as text.
using show_value_func =
    std::function<void(ui_file &stream, int from_tty, cmd_list_element *command, std::string_view value)>;
/// The completions of TEXT, where WORD is the part of it being completed.
using completer_func =
    std::function<std::vector<std::string>(cmd_list_element *command, std::string_view text, std::string_view word)>;

/// One command table: its elements ordered by name as strcmp orders them. The table owns its elements.
class command_table {
public:
  command_table() = default;
  command_table(const command_table &) = delete;
  command_table &operator=(const command_table &) = delete;

  /// The elements in order of their names.
  const std::vector<cmd_list_element *> &elements() const { return order_; }
  bool empty() const { return order_.empty(); }

  /// Puts `element` in its place; an element of the same name is taken out and returned, for the caller to retire.
  std::unique_ptr<cmd_list_element> insert(std::unique_ptr<cmd_list_element> element);
  /// Takes the named element out of the table and hands it back.
  std::unique_ptr<cmd_list_element> remove(std::string_view name);

private:
  std::vector<cmd_list_element *> order_;
  std::vector<std::unique_ptr<cmd_list_element>> owned_;
};

enum cmd_flags : int {
  cmd_flag_deprecated = 1,
  /// A deprecation warning is still to be given.
  cmd_flag_warn_user = 2,
};

/// One command, or one half of a setting.
struct cmd_list_element {
  std::string name;
  command_class klass = no_class;
  /// What running the command calls; empty for help classes and for elements not yet given a handler.
  cmd_sfunc func;
  /// The handler as registered, so that `cmd_cfunc_eq` can tell which one an element has.
  const void *handler_identity = nullptr;
  /// Data of the registering module.
  std::shared_ptr<void> context;
  /// The first line is the summary shown in listings.
  std::string doc;
  show_value_func show_value;
  int flags = 0;
  /// The command to suggest in place of a deprecated one.
  std::string replacement;
  std::function<void(cmd_list_element *)> pre_show_hook;
  /// User-defined commands run before and after this one, and whether one of them is running now.
  cmd_list_element *hook_pre = nullptr, *hook_post = nullptr;
  bool hook_in = false;
  /// For a prefix command: its own table, its words with a trailing blank ("info ", "set print "), and whether words
  /// after it that name no sub-command are its arguments (1) or an error (0).
  command_table *prefixlist = nullptr;
  std::string prefixname;
  signed char allow_unknown = 0;
  /// The prefix command whose table holds this element; null at the top level.
  cmd_list_element *prefix = nullptr;
  /// An abbreviation: left out of help listings and completion.
  bool abbrev_flag = false;
  completer_func completer;
  cmd_types type = not_set_cmd;
  /// A setting's variable, and how it is parsed and shown.
  void *var = nullptr;
  var_types var_type = var_boolean;
  /// The words of an enumeration or boolean setting, ending in a null.
  const char *const *enums = nullptr;
  /// The body of a user-defined command.
  std::shared_ptr<command_line> user_commands;
  /// For a user command that is a hook: the command it hooks.
  cmd_list_element *hookee_pre = nullptr, *hookee_post = nullptr;
  /// For an alias: the command it stands for; for a command: its aliases, newest first.
  cmd_list_element *cmd_pointer = nullptr;
  std::vector<cmd_list_element *> aliases;
};

/// The top-level and the common prefix tables.
struct command_tables {
  command_table cmdlist, infolist, enablelist, disablelist, deletelist, detachlist, killlist, stoplist, setlist,
      unsetlist, showlist, sethistlist, showhistlist, unsethistlist, maintenancelist, maintenanceinfolist,
      maintenanceprintlist, setprintlist, showprintlist, setdebuglist, showdebuglist, setchecklist, showchecklist;
};
command_tables &tables();

// Registration. Each returns the new element, which its table owns.
cmd_list_element *add_cmd(std::string_view name, command_class klass, cmd_cfunc handler, std::string_view doc,
                          command_table &table);
cmd_list_element *add_com(std::string_view name, command_class klass, cmd_cfunc handler, std::string_view doc);
cmd_list_element *add_info(std::string_view name, cmd_cfunc handler, std::string_view doc);
cmd_list_element *add_prefix_cmd(std::string_view name, command_class klass, cmd_cfunc handler, std::string_view doc,
                                 command_table &subtable, std::string_view prefixname, int allow_unknown,
                                 command_table &table);
cmd_list_element *add_abbrev_prefix_cmd(std::string_view name, command_class klass, cmd_cfunc handler,
                                        std::string_view doc, command_table &subtable, std::string_view prefixname,
                                        int allow_unknown, command_table &table);
cmd_list_element *add_alias_cmd(std::string_view name, std::string_view old_name, command_class klass, bool abbrev_flag,
                                command_table &table);
cmd_list_element *add_com_alias(std::string_view name, std::string_view old_name, command_class klass,
                                bool abbrev_flag);
cmd_list_element *add_info_alias(std::string_view name, std::string_view old_name, bool abbrev_flag);
cmd_list_element *deprecate_cmd(cmd_list_element *command, std::string_view replacement);
void set_cmd_cfunc(cmd_list_element *command, cmd_cfunc handler);
void set_cmd_sfunc(cmd_list_element *command, cmd_sfunc handler);
void set_cmd_completer(cmd_list_element *command, completer_func completer);
/// Runs the command; "Invalid command" when it has no handler.
void cmd_func(cmd_list_element *command, command_args args, int from_tty);

// Settings. Each registers "set NAME" in `set_table` and "show NAME" in `show_table`; the callbacks may be empty.
using setting_set_func = std::function<void(command_args args, int from_tty, cmd_list_element *command)>;
void add_setshow_boolean_cmd(std::string_view name, command_class klass, bool *var, std::string_view set_doc,
                             std::string_view show_doc, std::string_view help_doc, setting_set_func set_func,
                             show_value_func show_func, command_table &set_table, command_table &show_table);
void add_setshow_auto_boolean_cmd(std::string_view name, command_class klass, auto_boolean *var,
                                  std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                                  setting_set_func set_func, show_value_func show_func, command_table &set_table,
                                  command_table &show_table);
void add_setshow_enum_cmd(std::string_view name, command_class klass, const char *const *enums, const char **var,
                          std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                          setting_set_func set_func, show_value_func show_func, command_table &set_table,
                          command_table &show_table);
/// The string settings: `var_string`, `var_string_noescape`, `var_optional_filename` and `var_filename`.
cmd_list_element *add_setshow_string_cmd(var_types type, std::string_view name, command_class klass, std::string *var,
                                         std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                                         setting_set_func set_func, show_value_func show_func, command_table &set_table,
                                         command_table &show_table);
/// The integer settings: `var_integer`, `var_zinteger` and `var_zuinteger_unlimited` take an int.
void add_setshow_integer_cmd(var_types type, std::string_view name, command_class klass, int *var,
                             std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                             setting_set_func set_func, show_value_func show_func, command_table &set_table,
                             command_table &show_table);
/// `var_uinteger` and `var_zuinteger` take an unsigned int.
void add_setshow_uinteger_cmd(var_types type, std::string_view name, command_class klass, unsigned *var,
                              std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                              setting_set_func set_func, show_value_func show_func, command_table &set_table,
                              command_table &show_table);

} // namespace vesk
