// Settings: a variable of some module that `set NAME VALUE` changes and `show NAME` prints. Each is a pair of command
// elements that share the variable, a set half in a set table and a show half in the matching show table.
#pragma once

#include "vesk/commands/command.h"

#include <string>
#include <string_view>
#include <utility>

namespace vesk {

/// A set callback runs after the value is stored, with a null argument; the show callback prints the value.
using setting_set_func = cmd_sfunc;

/// The two halves of one setting.
struct set_show_commands {
  cmd_list_element *set, *show;
};

/// The word lists of the boolean and auto-boolean settings, and the one word of the limit settings' completion.
extern const char *const boolean_enums[];
extern const char *const auto_boolean_enums[];

/// The show callback of a setting whose show text is one sentence: `sentence` with the value in place of its "%s".
show_value_func show_sentence(const char *sentence);

// Registration. The help doc may be empty; the callbacks may be empty.

/// The variable behind each kind of setting that its kind alone describes.
template <var_types Kind> struct setting_type;
template <> struct setting_type<var_boolean> {
  using type = bool;
};
template <> struct setting_type<var_auto_boolean> {
  using type = auto_boolean;
};
template <> struct setting_type<var_string> {
  using type = std::string;
};
template <> struct setting_type<var_string_noescape> {
  using type = std::string;
};
template <> struct setting_type<var_optional_filename> {
  using type = std::string;
};
template <> struct setting_type<var_filename> {
  using type = std::string;
};
template <> struct setting_type<var_integer> {
  using type = int;
};
template <> struct setting_type<var_uinteger> {
  using type = unsigned;
};
template <> struct setting_type<var_zinteger> {
  using type = int;
};
template <> struct setting_type<var_zuinteger> {
  using type = unsigned;
};
template <> struct setting_type<var_zuinteger_unlimited> {
  using type = int;
};

/// Registers a setting of KIND over VAR, with the word list and the completion that KIND takes.
set_show_commands add_setshow_kind_cmd(std::string_view name, command_class klass, var_types kind, setting_variable var,
                                       std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                                       setting_set_func set_func, show_value_func show_func, command_table &set_table,
                                       command_table &show_table);

template <var_types Kind>
set_show_commands add_setshow_typed_cmd(std::string_view name, command_class klass,
                                        typename setting_type<Kind>::type *var, std::string_view set_doc,
                                        std::string_view show_doc, std::string_view help_doc, setting_set_func set_func,
                                        show_value_func show_func, command_table &set_table,
                                        command_table &show_table) {
  return add_setshow_kind_cmd(name, klass, Kind, var, set_doc, show_doc, help_doc, std::move(set_func),
                              std::move(show_func), set_table, show_table);
}

inline constexpr auto &add_setshow_boolean_cmd = add_setshow_typed_cmd<var_boolean>;
inline constexpr auto &add_setshow_auto_boolean_cmd = add_setshow_typed_cmd<var_auto_boolean>;
inline constexpr auto &add_setshow_string_cmd = add_setshow_typed_cmd<var_string>;
inline constexpr auto &add_setshow_optional_filename_cmd = add_setshow_typed_cmd<var_optional_filename>;
inline constexpr auto &add_setshow_filename_cmd = add_setshow_typed_cmd<var_filename>;
/// 0 or "unlimited" store INT_MAX.
inline constexpr auto &add_setshow_integer_cmd = add_setshow_typed_cmd<var_integer>;
/// 0 or "unlimited" store UINT_MAX.
inline constexpr auto &add_setshow_uinteger_cmd = add_setshow_typed_cmd<var_uinteger>;
inline constexpr auto &add_setshow_zinteger_cmd = add_setshow_typed_cmd<var_zinteger>;
inline constexpr auto &add_setshow_zuinteger_cmd = add_setshow_typed_cmd<var_zuinteger>;
/// -1 or "unlimited" mean no limit.
inline constexpr auto &add_setshow_zuinteger_unlimited_cmd = add_setshow_typed_cmd<var_zuinteger_unlimited>;

/// `var` holds one of the pointers of `enums`, which ends in a null.
set_show_commands add_setshow_enum_cmd(std::string_view name, command_class klass, const char *const *enums,
                                       const char **var, std::string_view set_doc, std::string_view show_doc,
                                       std::string_view help_doc, setting_set_func set_func, show_value_func show_func,
                                       command_table &set_table, command_table &show_table);
/// Returns the set half.
cmd_list_element *add_setshow_string_noescape_cmd(std::string_view name, command_class klass, std::string *var,
                                                  std::string_view set_doc, std::string_view show_doc,
                                                  std::string_view help_doc, setting_set_func set_func,
                                                  show_value_func show_func, command_table &set_table,
                                                  command_table &show_table);

/// Parses ARGS into the set half's variable, runs its callback and announces a change.
void do_set_command(command_args args, int from_tty, cmd_list_element *command);
/// Prints the show half's value through its show callback (or the default sentence).
void do_show_command(command_args args, int from_tty, cmd_list_element *command);
/// Every setting of a show table, each line starting with PREFIX.
void cmd_show_list(command_table &table, int from_tty, std::string_view prefix);
/// 1 for the words of on, 0 for those of off, -1 for any other text; a null or empty text is on.
int parse_cli_boolean_value(const char *arg);
/// The default show sentence: the show doc's summary without its first word, then the value.
void deprecated_show_value_hack(ui_file &stream, int from_tty, cmd_list_element *command, std::string_view value);

/// The completer of the limit settings: the word "unlimited".
std::vector<std::string> integer_unlimited_completer(cmd_list_element *command, const char *text, const char *word);

} // namespace vesk
