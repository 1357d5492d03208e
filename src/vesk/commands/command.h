// Command tables: every command and every half of a setting is an element of a table, found by its name or an
// unambiguous prefix of it. Prefix commands (info, set, show, maintenance, ...) own a table of their own, so the tables
// form a tree under the top-level table.
#pragma once

#include "vesk/commands/command_function.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vesk {

class ui_file;
struct command_line;
using command_lines = std::vector<command_line>;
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
using cmd_cfunc = command_function<void(command_args args, int from_tty)>;
using cmd_sfunc = command_function<void(command_args args, int from_tty, cmd_list_element *command)>;
/// The plain form of a handler, which `cmd_cfunc_eq` can recognise again.
using cmd_cfunc_ftype = void(command_args args, int from_tty);
/// Prints a setting's value for `show`: the stream, from_tty, the show element and the value as text.
using show_value_func =
    command_function<void(ui_file &stream, int from_tty, cmd_list_element *command, std::string_view value)>;
/// The completions of TEXT, where WORD is the part of it being completed (a suffix of TEXT, or reaching before it).
/// Each candidate replaces WORD.
using completer_func =
    command_function<std::vector<std::string>(cmd_list_element *command, const char *text, const char *word)>;

/// Whether TEXT lies in the program's own read-only image (its constants and code), which lives as long as the
/// program does and never changes: such text may be kept as a view.
bool in_program_image(std::string_view text);

/// A command's documentation. Text of the program's own image, as the built-in commands' documentation is, is only
/// pointed at; other text is copied. A setting's half keeps its own line and the help that both halves share apart
/// until its whole text is first asked for, so that registering a setting builds no text.
class command_doc {
public:
  command_doc() = default;
  command_doc(std::string_view text) { *this = text; }
  command_doc(const command_doc &other) { *this = other; }
  command_doc &operator=(const command_doc &other);
  command_doc &operator=(std::string_view text);
  command_doc &operator=(const char *text) { return *this = std::string_view(text); }
  command_doc &operator=(std::string &&text);
  /// LINE, then HELP after a newline when there is some help.
  void assign(std::string_view line, std::string_view help);

  /// The whole text.
  std::string_view view() const;
  operator std::string_view() const { return view(); }
  size_t size() const { return view().size(); }
  bool empty() const { return text_.empty() && help_.empty(); }
  friend bool operator==(const command_doc &doc, std::string_view text) { return doc.view() == text; }

private:
  /// The text when it is not the program's, or once a line and its help were joined.
  mutable std::unique_ptr<std::string> owned_;
  mutable std::string_view text_, help_;
};

/// A command's name. A name that is a whole text of the program's own image, as the built-in commands' names are,
/// is only pointed at; another is copied.
class command_name {
public:
  command_name() = default;
  command_name(std::string_view text) { assign(text); }
  command_name(const char *text) : command_name(std::string_view(text)) {}
  command_name(const command_name &other) { assign(other.view()); }
  command_name &operator=(const command_name &other);
  command_name &operator=(std::string_view text);
  command_name &operator=(const char *text) { return *this = std::string_view(text); }
  ~command_name() { release(); }

  /// Ends in a null.
  const char *c_str() const { return text_; }
  const char *data() const { return text_; }
  size_t size() const { return size_; }
  size_t length() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {text_, size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  char operator[](size_t i) const { return text_[i]; }
  const char *begin() const { return text_; }
  const char *end() const { return text_ + size_; }

  friend bool operator==(const command_name &name, std::string_view text) { return name.view() == text; }
  friend auto operator<=>(const command_name &name, std::string_view text) { return name.view() <=> text; }

private:
  void assign(std::string_view text);
  void release() {
    if (owned_) delete[] text_;
  }

  const char *text_ = "";
  uint32_t size_ = 0;
  bool owned_ = false;
};

/// One command table: its elements ordered by name as strcmp orders them. The table owns its elements; one replaced
/// by a command of the same name is retired, not freed, since the command that replaced it may be running it.
class command_table {
public:
  command_table() = default;
  command_table(const command_table &) = delete;
  command_table &operator=(const command_table &) = delete;
  ~command_table();

  /// The elements in order of their names.
  const std::vector<cmd_list_element *> &elements() const { return order_; }
  bool empty() const { return order_.empty(); }

  /// Puts `element` in its place; an element of the same name is taken out and returned, for the caller to retire.
  std::unique_ptr<cmd_list_element> insert(std::unique_ptr<cmd_list_element> element);
  /// Takes the named element out of the table and hands it back.
  std::unique_ptr<cmd_list_element> remove(std::string_view name);
  /// Keeps a removed element alive until the table goes.
  void retire(std::unique_ptr<cmd_list_element> element);
  /// Puts a retired element back in its place; an element of the same name is retired in its stead.
  void reinstate(cmd_list_element *element);
  /// How many elements were retired, and freeing those retired after the first `kept`: for a caller that knows that
  /// none of them is running and that nothing points at them any more.
  size_t retired_count() const { return retired_.size(); }
  void forget_retired_after(size_t kept);

private:
  std::unique_ptr<cmd_list_element> take(const std::string &name);

  /// The elements in order, found by binary search, so that registering many commands stays fast. The table owns
  /// them: one that leaves the order is handed back to its caller's ownership.
  std::vector<cmd_list_element *> order_;
  std::vector<std::unique_ptr<cmd_list_element>> retired_;
};

enum cmd_flags : int {
  cmd_flag_deprecated = 1,
  /// A deprecation warning is still to be given.
  cmd_flag_warn_user = 2,
};

/// The variable of a setting, by its type: `var_boolean` a bool; `var_auto_boolean` an auto_boolean; `var_integer`,
/// `var_zinteger` and `var_zuinteger_unlimited` an int; `var_uinteger` and `var_zuinteger` an unsigned; the text
/// types a string; `var_enum` a pointer to one of the element's `enums` words, compared by identity.
using setting_variable =
    std::variant<std::monostate, bool *, auto_boolean *, int *, unsigned *, std::string *, const char **>;

/// What few commands have: hooks, aliases, deprecation, module data, user-defined bodies and a prefix's words.
/// Kept out of line, so that the records of the built-in commands stay small.
struct command_extras {
  /// Data of the registering module.
  std::shared_ptr<void> context;
  /// The command to suggest in place of a deprecated one; empty when none is known.
  command_name replacement;
  command_function<void(cmd_list_element *)> pre_show_hook;
  /// User-defined commands run before and after this one.
  cmd_list_element *hook_pre = nullptr, *hook_post = nullptr;
  /// For a prefix command: its words with a trailing blank ("info ", "set print ").
  command_name prefixname;
  /// The body of a user-defined command.
  std::shared_ptr<const command_lines> user_commands;
  /// For a user command that is a hook: the command it hooks.
  cmd_list_element *hookee_pre = nullptr, *hookee_post = nullptr;
  /// For a command: its aliases, newest first.
  std::vector<cmd_list_element *> aliases;
  /// Whether one of the hooks is running now.
  bool hook_in = false;

  /// From blocks of their own, as the elements are.
  static void *operator new(size_t size);
  static void operator delete(void *extras, size_t size) noexcept;
};

/// One command, or one half of a setting.
struct cmd_list_element {
  command_name name;
  /// The handler that running the command calls: at most one of the two is set. Neither is set for help-class
  /// entries and for elements not yet given a handler.
  cmd_cfunc cfunc;
  cmd_sfunc sfunc;
  /// The first line is the summary shown in listings.
  command_doc doc;
  show_value_func show_value;
  /// For a prefix command: its own table (its words are the extras' `prefixname`).
  command_table *prefixlist = nullptr;
  /// The prefix command whose table holds this element; null at the top level.
  cmd_list_element *prefix = nullptr;
  /// Completes the arguments: symbol names unless the command says otherwise.
  completer_func completer;
  /// A setting's variable, and how it is parsed and shown.
  setting_variable var;
  /// The words of an enumeration or boolean setting, ending in a null.
  const char *const *enums = nullptr;
  /// For an alias: the command it stands for.
  cmd_list_element *cmd_pointer = nullptr;
  // The small fields share a word.
  command_class klass : 8 = no_class;
  cmd_types type : 8 = not_set_cmd;
  var_types var_type : 8 = var_boolean;
  int flags : 8 = 0;
  /// For a prefix command: whether words after it that name no sub-command are its arguments (1) or an error (0).
  signed char allow_unknown = 0;
  /// An abbreviation: left out of help listings and completion.
  bool abbrev_flag = false;

  /// The element's extras, empty ones when it has none.
  const command_extras &extras() const;
  /// The element's extras, made when it had none.
  command_extras &extras_to_change();

  /// The elements come from blocks of their own, and a freed one is kept for the next: a start makes a thousand of
  /// them, and the heap's allocator took longer over them one by one than the rest of their making.
  static void *operator new(size_t size);
  static void operator delete(void *element, size_t size) noexcept;

private:
  std::unique_ptr<command_extras> extras_;
};

/// The top-level and the common prefix tables.
struct command_tables {
  command_table cmdlist, infolist, enablelist, disablelist, deletelist, detachlist, killlist, stoplist, setlist,
      unsetlist, showlist, sethistlist, showhistlist, unsethistlist, maintenancelist, maintenanceinfolist,
      maintenanceprintlist, setprintlist, showprintlist, setdebuglist, showdebuglist, setchecklist, showchecklist,
      savelist;
};
command_tables &tables();

/// The compatibility flags of the command line, which change how command words are scanned and a few registrations.
struct command_compatibility {
  bool xdb_commands = false, dbx_commands = false;
};
command_compatibility &compatibility();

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
/// An alias of OLD_NAME (one or more words) in TABLE; null, and any element NAME removed, when OLD_NAME names nothing.
cmd_list_element *add_alias_cmd(std::string_view name, std::string_view old_name, command_class klass, bool abbrev_flag,
                                command_table &table);
cmd_list_element *add_com_alias(std::string_view name, std::string_view old_name, command_class klass,
                                bool abbrev_flag);
cmd_list_element *add_info_alias(std::string_view name, std::string_view old_name, bool abbrev_flag);
cmd_list_element *deprecate_cmd(cmd_list_element *command, std::string_view replacement);
void set_cmd_cfunc(cmd_list_element *command, cmd_cfunc handler);
void set_cmd_sfunc(cmd_list_element *command, cmd_sfunc handler);
void set_cmd_completer(cmd_list_element *command, completer_func completer);
/// Whether the element's handler is the plain function `handler`.
bool cmd_cfunc_eq(const cmd_list_element *command, cmd_cfunc_ftype *handler);
/// Sets the element's `prefix` from the others of its table, or from the tree under `setlist`.
void set_cmd_prefix(cmd_list_element *command, command_table &table);
inline cmd_types cmd_type(const cmd_list_element *command) { return command->type; }
/// Whether the element has a handler: help classes do not.
inline bool cmd_func_p(const cmd_list_element *command) { return command->cfunc || command->sfunc; }
/// Runs the command; "Invalid command" when it has no handler.
void cmd_func(cmd_list_element *command, command_args args, int from_tty);
/// The handler of elements that must not count as help classes, and of set and show halves without a callback.
void not_just_help_class_command(command_args args, int from_tty);
void empty_sfunc(command_args args, int from_tty, cmd_list_element *command);
/// Letters, digits, '-' and '_', at least one.
bool valid_user_defined_cmd_name_p(std::string_view name);
/// The length of the command word at the front of TEXT, possibly 0.
size_t find_command_name_length(std::string_view text);

// Lookup.

/// What `lookup_cmd_1` found: nothing, one element, or several.
struct command_lookup {
  enum kind_t { none, found, ambiguous } kind = none;
  cmd_list_element *command = nullptr;
};

/// Finds the command named at `text`, advancing it over the words recognised. `result_table`, when given, receives
/// the table the last word was looked up in (or, when the word is ambiguous below a prefix, is left for the prefix
/// in `result_prefix`).
command_lookup lookup_cmd_1(const char *&text, command_table &table, command_table **result_table,
                            cmd_list_element **result_prefix, bool ignore_help_classes);
/// The form used to run commands, which raises the undefined and ambiguous errors. `command_type` is empty at the
/// top level and a prefix command's `prefixname` below it. With allow_unknown non-zero, nothing found is null; with
/// it negative, an ambiguous word gives its prefix command (or null).
cmd_list_element *lookup_cmd(const char *&text, command_table &table, std::string_view command_type, int allow_unknown,
                             bool ignore_help_classes);

/// The three parts of a command text, when it names a command.
struct command_composition {
  cmd_list_element *alias = nullptr, *prefix = nullptr, *command = nullptr;
};
std::optional<command_composition> lookup_cmd_composition(const char *text);
/// Prints the deprecation warning for the command that TEXT names, once.
void deprecated_cmd_warning(const char *text);

// Help and search.
void help_cmd(const char *command, ui_file &stream);
void help_list(command_table &table, std::string_view command_type, command_class klass, ui_file &stream);
/// The one-line summary of a doc text.
std::string doc_summary(std::string_view doc);
void print_doc_line(ui_file &stream, std::string_view doc);
/// Every command whose name or documentation matches.
void apropos_cmd(ui_file &stream, command_table &table, const std::function<bool(std::string_view)> &matches,
                 std::string_view prefix);

// Completion over a table.
std::vector<std::string> complete_on_cmdlist(command_table &table, const char *text, const char *word,
                                             bool ignore_help_classes);
std::vector<std::string> complete_on_enum(const char *const *enums, const char *text, const char *word);
/// CANDIDATE made to replace WORD, for completing TEXT.
std::string completion_relative_to_word(std::string_view candidate, const char *text, const char *word);

/// "Argument required (%s)."
[[noreturn]] void error_no_arg(std::string_view why);

} // namespace vesk
