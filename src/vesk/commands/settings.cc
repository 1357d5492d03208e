// Settings: registering the set and show halves, parsing `set`'s argument by the variable's type, printing it for
// `show`, the listing of a whole show table, and the announcement of a changed setting.
#include "vesk/commands/settings.h"

#include "libquarn/ascii.h"
#include "libquarn/format.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/support/errors.h"
#include "vesk/support/escapes.h"
#include "vesk/support/malloced.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <readline/tilde.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vesk {

// The null at the end is what parse_enum() and the completion walk look for, so it must stay last.
const char *const boolean_enums[] = {"on", "off", nullptr};
// The order is tied to the numbers of auto_boolean: announced_value() and shown_value() use the
// value itself as the index here, so a word moved without its enumerator would print the wrong
// state.
const char *const auto_boolean_enums[] = {"on", "off", "auto", nullptr};
namespace {
const char *const unlimited_enums[] = {"unlimited", nullptr};
} // namespace

// Offers the one word that is not a number; digits get no completion.
std::vector<std::string> integer_unlimited_completer(cmd_list_element *, const char *text, const char *word) {
  return complete_on_enum(unlimited_enums, text, word);
}

namespace {

// Both halves get the same variable pointer, which is how `show` sees what `set` stored. The
// variable must therefore outlive both commands, and so must the word list, since only its address
// is kept.
set_show_commands add_setshow_cmd_full(std::string_view name, command_class klass, var_types type, setting_variable var,
                                       std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                                       setting_set_func set_func, show_value_func show_func, command_table &set_table,
                                       command_table &show_table, const char *const *enums = nullptr,
                                       completer_func completer = {}) {
  cmd_list_element *set = add_cmd(name, klass, nullptr, {}, set_table);
  set->doc.assign(set_doc, help_doc);
  set->type = set_cmd;
  set->var_type = type;
  set->var = var;
  // An empty callback is replaced by empty_sfunc, so that do_set_command() can call the function
  // without a test.
  set_cmd_sfunc(set, set_func ? std::move(set_func) : cmd_sfunc(empty_sfunc));
  set_cmd_prefix(set, set_table);
  set->enums = enums;
  if (completer) set_cmd_completer(set, std::move(completer));

  cmd_list_element *show = add_cmd(name, klass, nullptr, {}, show_table);
  show->doc.assign(show_doc, help_doc);
  show->type = show_cmd;
  show->var_type = type;
  show->var = var;
  set_cmd_sfunc(show, empty_sfunc);
  // This one may stay empty: do_show_command() tests it and falls back to the default sentence.
  show->show_value = std::move(show_func);
  return {set, show};
}

} // namespace

set_show_commands add_setshow_kind_cmd(std::string_view name, command_class klass, var_types kind, setting_variable var,
                                       std::string_view set_doc, std::string_view show_doc, std::string_view help_doc,
                                       setting_set_func set_func, show_value_func show_func, command_table &set_table,
                                       command_table &show_table) {
  const char *const *enums = nullptr;
  completer_func completer;
  // Kinds without a case here get neither words nor completer. var_enum must not come this way:
  // its list would stay null, and parse_enum() walks the list without a test.
  // add_setshow_enum_cmd() is its entry.
  switch (kind) {
  case var_boolean: enums = boolean_enums; break;
  case var_auto_boolean: enums = auto_boolean_enums; break;
  case var_optional_filename:
  case var_filename: completer = filename_completer; break;
  case var_integer:
  case var_uinteger:
  case var_zuinteger_unlimited: completer = integer_unlimited_completer; break;
  default: break;
  }
  return add_setshow_cmd_full(name, klass, kind, var, set_doc, show_doc, help_doc, std::move(set_func),
                              std::move(show_func), set_table, show_table, enums, std::move(completer));
}

// The words are shared, not copied: after a successful `set`, *var is one of the pointers in
// enums, so the strings must live as long as the variable is read.
set_show_commands add_setshow_enum_cmd(std::string_view name, command_class klass, const char *const *enums,
                                       const char **var, std::string_view set_doc, std::string_view show_doc,
                                       std::string_view help_doc, setting_set_func set_func, show_value_func show_func,
                                       command_table &set_table, command_table &show_table) {
  return add_setshow_cmd_full(name, klass, var_enum, var, set_doc, show_doc, help_doc, std::move(set_func),
                              std::move(show_func), set_table, show_table, enums);
}

cmd_list_element *add_setshow_string_noescape_cmd(std::string_view name, command_class klass, std::string *var,
                                                  std::string_view set_doc, std::string_view show_doc,
                                                  std::string_view help_doc, setting_set_func set_func,
                                                  show_value_func show_func, command_table &set_table,
                                                  command_table &show_table) {
  return add_setshow_cmd_full(name, klass, var_string_noescape, var, set_doc, show_doc, help_doc, std::move(set_func),
                              std::move(show_func), set_table, show_table)
      .set;
}

namespace {

/// 1 when the first LENGTH characters of ARG begin a word of on, 0 of off, -1 otherwise. Each word is compared over
/// at most its own length and the terminator, as a prefix test, in this order, so that "o" is on.
int boolean_word(const char *arg, size_t length) {
  // A longer argument fails at the word's terminator: "onx" differs from "on" at the third
  // character. "of" misses all the words of on, then begins "off" and gives 0; "n" gives 0 through
  // "no".
  const auto is_prefix_of = [&](const char *word) { return std::strncmp(arg, word, length) == 0; };
  for (const char *word : {"on", "1", "yes", "enable"})
    if (is_prefix_of(word)) return 1;
  for (const char *word : {"off", "0", "no", "disable"})
    if (is_prefix_of(word)) return 0;
  return -1;
}

} // namespace

int parse_cli_boolean_value(const char *arg) {
  if (arg == nullptr || *arg == '\0') return 1;
  // Trailing blanks are left out by shortening the length, without a copy. They do arrive here,
  // because execute_command() does not trim the argument of a set command. Text of nothing but
  // blanks shrinks to length 0, which matches the first word and gives 1, the same as an empty
  // argument.
  size_t length = std::strlen(arg);
  while (length > 0 && ascii::is_blank(arg[length - 1])) --length;
  return boolean_word(arg, length);
}

namespace {

// Takes the full word only, after leading blanks: "unlimited" and "unlimited " match, while
// "unlim" and "unlimitedx" do not and go on to the evaluator. The argument must not be null;
// callers test that first.
bool is_unlimited_literal(const char *arg) {
  while (ascii::is_space(*arg)) ++arg;
  return std::strncmp(arg, "unlimited", 9) == 0 && (arg[9] == '\0' || ascii::is_space(arg[9]));
}

// Copies plain characters and hands each backslash sequence to parse_escape(), which starts at the
// character after the backslash.
std::string decode_escaped_string(const char *arg) {
  std::string value;
  for (const char *p = arg; *p != '\0';) {
    const char c = *p++;
    if (c != '\\') {
      value += c;
      continue;
    }
    if (*p == '\0') break;
    const int decoded = parse_escape(nullptr, p);
    // A result of 0 ends the string there, and a negative result adds no character but lets the
    // loop go on.
    if (decoded == 0) break;
    if (decoded > 0) value += static_cast<char>(decoded);
  }
  return value;
}

// Blanks are cut before the tilde is expanded, so "~/log  " is expanded as "~/log". The trimmed
// view has no terminator of its own, hence the copy for the C function. Readline returns memory
// from malloc, which the pointer type frees.
std::string trimmed_file_name(const char *arg) {
  std::string_view name(arg);
  while (!name.empty() && ascii::is_blank(name.back())) name.remove_suffix(1);
  const std::string copy(name);
  unique_malloced_ptr<char> expanded(tilde_expand(copy.c_str()));
  return expanded ? std::string(expanded.get()) : copy;
}

// Unlike a plain boolean, a missing argument is an error here, since there are three states to
// choose from.
auto_boolean parse_auto_boolean(const char *arg) {
  if (arg == nullptr || *arg == '\0') error("\"on\", \"off\" or \"auto\" expected.");
  size_t length = std::strlen(arg);
  while (length > 0 && ascii::is_space(arg[length - 1])) --length;
  const int boolean = boolean_word(arg, length);
  if (boolean >= 0) return boolean != 0 ? AUTO_BOOLEAN_TRUE : AUTO_BOOLEAN_FALSE;
  // Tried after the words of on and off, so these win. Any beginning of "auto" will do, such as
  // "a", but "-1" needs both characters: a lone "-" is refused.
  if (std::strncmp(arg, "auto", length) == 0 || (length >= 2 && std::strncmp(arg, "-1", length) == 0))
    return AUTO_BOOLEAN_AUTO;
  error("\"on\", \"off\" or \"auto\" expected.");
}

/// The value of an integer setting's argument: "unlimited" is 0 where the type allows it.
int64_t parse_integer_argument(const char *arg, var_types type) {
  // Just these two types read "unlimited" as a word. For var_zuinteger and var_zinteger it goes to
  // the evaluator like any other text, because 0 is an ordinary value there and could not stand
  // for no limit.
  const bool limited = type == var_uinteger || type == var_integer;
  if (arg == nullptr) error_no_arg(limited ? "integer to set it to, or \"unlimited\"." : "integer to set it to.");
  // The 0 is not what gets stored: parse_and_store() turns it into UINT_MAX or INT_MAX, exactly as
  // it does for a typed 0.
  if (limited && is_unlimited_literal(arg)) return 0;
  return evaluator().parse_and_eval_long(arg);
}

// Finds the one word that the argument names in full or by a unique beginning, and returns the
// list's own pointer. That identity matters, as store() compares enum values by address.
const char *parse_enum(const char *arg, const char *const *enums) {
  if (arg == nullptr) {
    std::string words;
    for (auto *e = enums; *e != nullptr; ++e) words += (e == enums ? "" : ", ") + std::string(*e);
    error("Requires an argument. Valid arguments are %s.", words);
  }
  const std::string_view whole(arg);
  // Without a space, find() gives npos, and the minimum turns that into the whole length.
  const std::string_view word = whole.substr(0, std::min(whole.find(' '), whole.size()));
  const char *match = nullptr;
  int count = 0;
  for (auto *e = enums; *e != nullptr; ++e) {
    // A full match returns at once, even when longer words begin the same way. With "auto" and
    // "auto-load" in the list, "auto" picks the first, while "au" counts 2 and is ambiguous.
    if (word == *e) return *e;
    if (std::string_view(*e).starts_with(word)) {
      match = *e;
      ++count;
    }
  }
  if (count == 0) error("Undefined item: \"%s\".", arg);
  if (count > 1) error("Ambiguous item \"%s\".", arg);
  return match;
}

// The comparison must come before the assignment, as its result decides whether do_set_command()
// announces a change. Setting a variable to the value it already has returns false.
template <class T> bool store(T *variable, T value) {
  if (*variable == value) return false;
  *variable = std::move(value);
  return true;
}

/// Parses ARG by the element's type and stores it; whether the value changed.
bool parse_and_store(const char *arg, cmd_list_element *c) {
  // Each case finishes parsing before store() touches the variable, so an argument that raises an
  // error leaves the old value in place. The type given to std::get must be the one the setting
  // was registered with.
  switch (c->var_type) {
  case var_string: return store(std::get<std::string *>(c->var), decode_escaped_string(arg != nullptr ? arg : ""));
  case var_string_noescape: return store(std::get<std::string *>(c->var), std::string(arg != nullptr ? arg : ""));
  case var_filename:
    if (arg == nullptr) error_no_arg("filename to set it to.");
    [[fallthrough]];
  case var_optional_filename:
    // Without an argument an optional filename becomes empty; var_filename has already raised its
    // error above.
    return store(std::get<std::string *>(c->var), arg != nullptr ? trimmed_file_name(arg) : std::string());
  case var_boolean: {
    const int value = parse_cli_boolean_value(arg);
    if (value < 0) error("\"on\" or \"off\" expected.");
    return store(std::get<bool *>(c->var), value != 0);
  }
  case var_auto_boolean: return store(std::get<auto_boolean *>(c->var), parse_auto_boolean(arg));
  case var_uinteger:
  case var_zuinteger: {
    // The value stays in 64 bits until the range is checked, so the cast below cannot wrap. For
    // var_uinteger, 0 becomes UINT_MAX and a typed UINT_MAX is refused, leaving UINT_MAX - 1 as
    // the largest real limit. var_zuinteger keeps 0 as 0 and accepts UINT_MAX. A negative number
    // is refused for both.
    int64_t value = parse_integer_argument(arg, c->var_type);
    if (c->var_type == var_uinteger && value == 0)
      value = UINT_MAX;
    else if (value < 0 || (c->var_type == var_uinteger && value >= UINT_MAX) ||
             (c->var_type == var_zuinteger && value > UINT_MAX))
      error("integer %s out of range", std::to_string(value));
    return store(std::get<unsigned *>(c->var), static_cast<unsigned>(value));
  }
  case var_integer:
  case var_zinteger: {
    // The signed pair works likewise: var_integer turns 0 into INT_MAX and refuses a typed
    // INT_MAX, so with 32-bit int 2147483646 is the largest limit; var_zinteger takes the full
    // range of int. Negative values down to INT_MIN pass for both.
    int64_t value = parse_integer_argument(arg, c->var_type);
    if (c->var_type == var_integer && value == 0)
      value = INT_MAX;
    else if (value < INT_MIN || (c->var_type == var_integer && value >= INT_MAX) ||
             (c->var_type == var_zinteger && value > INT_MAX))
      error("integer %s out of range", std::to_string(value));
    return store(std::get<int *>(c->var), static_cast<int>(value));
  }
  case var_zuinteger_unlimited: {
    if (arg == nullptr) error_no_arg("integer to set it to, or \"unlimited\".");
    // Here no limit is -1, which leaves 0 free as a real value. A typed -1 means the same as the
    // word, and -2 or less is refused.
    const int64_t value = is_unlimited_literal(arg) ? -1 : evaluator().parse_and_eval_long(arg);
    if (value > INT_MAX) error("integer %s out of range", std::to_string(value));
    if (value < -1) error("only -1 is allowed to set as unlimited");
    return store(std::get<int *>(c->var), static_cast<int>(value));
  }
  case var_enum: return store(std::get<const char **>(c->var), parse_enum(arg, c->enums));
  }
  error("vesk internal error: bad var_type in do_setshow_command");
}

/// The value as the announcement of a change gives it.
std::string announced_value(const cmd_list_element *c) {
  // This differs from shown_value() on purpose of form: numbers go out raw, so an unlimited
  // var_uinteger is announced as the digits of UINT_MAX where `show` prints "unlimited", and a
  // var_string is given without escaping.
  switch (c->var_type) {
  case var_boolean: return *std::get<bool *>(c->var) ? "on" : "off";
  case var_auto_boolean: return auto_boolean_enums[*std::get<auto_boolean *>(c->var)];
  case var_uinteger:
  case var_zuinteger: return ::format("%u", *std::get<unsigned *>(c->var));
  case var_integer:
  case var_zinteger:
  case var_zuinteger_unlimited: return ::format("%d", *std::get<int *>(c->var));
  case var_enum: return *std::get<const char **>(c->var);
  default: return *std::get<std::string *>(c->var);
  }
}

/// Tells the observers, when the setting hangs below the set command, its full name and new value.
void announce_change(cmd_list_element *c) {
  // Collects the element and its prefixes from the inside out. For `set print pretty` the chain is
  // pretty, print, set.
  std::vector<cmd_list_element *> chain{c};
  while (chain.back()->prefix != nullptr) chain.push_back(chain.back()->prefix);
  cmd_list_element *root = chain.back();
  // Settings whose outermost prefix is not the set command itself are not announced.
  if (root->prefixlist != &tables().setlist) return;
  // The root is dropped and the rest is read backwards, so the example above is announced as
  // "print pretty".
  chain.pop_back();
  std::string name;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) name += (name.empty() ? "" : " ") + (*it)->name.str();
  observers().command_param_changed.notify(name, announced_value(c));
}

} // namespace

void do_set_command(command_args args, int from_tty, cmd_list_element *c) {
  vesk_assert(c->type == set_cmd);
  const bool changed = parse_and_store(args, c);
  // The callback finds the new value already stored and runs even when nothing changed. It comes
  // before the announcement, which reads the variable again and so reports any adjustment the
  // callback made. If it throws, no announcement is sent.
  cmd_func(c, nullptr, from_tty);
  if (changed && c->klass != class_maintenance && c->klass != class_obscure && c->klass != class_deprecated)
    announce_change(c);
}

namespace {

std::string shown_value(const cmd_list_element *c) {
  switch (c->var_type) {
  case var_boolean: return *std::get<bool *>(c->var) ? "on" : "off";
  case var_auto_boolean: {
    const auto value = *std::get<auto_boolean *>(c->var);
    // The range is checked before the value is used as an index into the word list.
    if (value < AUTO_BOOLEAN_TRUE || value > AUTO_BOOLEAN_AUTO)
      internal_error(__FILE__, __LINE__, "do_show_command: invalid var_auto_boolean");
    return auto_boolean_enums[value];
  }
  case var_uinteger: {
    const unsigned value = *std::get<unsigned *>(c->var);
    // The largest value is the stored form of no limit, so it is turned back into the word;
    // var_zuinteger below prints the same number as digits.
    return value == UINT_MAX ? "unlimited" : ::format("%u", value);
  }
  case var_zuinteger: return ::format("%u", *std::get<unsigned *>(c->var));
  case var_integer: {
    const int value = *std::get<int *>(c->var);
    return value == INT_MAX ? "unlimited" : ::format("%d", value);
  }
  case var_zinteger: return ::format("%d", *std::get<int *>(c->var));
  case var_zuinteger_unlimited: {
    const int value = *std::get<int *>(c->var);
    return value == -1 ? "unlimited" : ::format("%d", value);
  }
  case var_string: {
    // The text is written through a string_file so that fputstr_filtered() can treat it with the
    // double quote as its quoting character. The other string kinds are shown as stored.
    string_file quoted;
    fputstr_filtered(*std::get<std::string *>(c->var), '"', quoted);
    return quoted.release();
  }
  case var_string_noescape:
  case var_optional_filename:
  case var_filename: return *std::get<std::string *>(c->var);
  case var_enum: {
    const char *value = *std::get<const char **>(c->var);
    // An enum variable may still be null if it was never given a value; it then shows as empty
    // text.
    return value != nullptr ? value : "";
  }
  }
  error("vesk internal error: bad var_type in do_show_command");
}

} // namespace

void do_show_command(command_args, int from_tty, cmd_list_element *c) {
  vesk_assert(c->type == show_cmd);
  // The hook runs before the value is read, so whatever it does to the variable shows up in this
  // output.
  if (c->extras().pre_show_hook) c->extras().pre_show_hook(c);
  const std::string value = shown_value(c);
  ui_out &out = *current_uiout();
  // An MI-like interpreter gets the bare value as a field. Sentences, from the callback or the
  // default, are for the other interpreters.
  if (out.is_mi_like_p())
    out.field_string("value", value);
  else if (c->show_value)
    c->show_value(*vesk_stdout(), from_tty, c, value);
  else
    deprecated_show_value_hack(*vesk_stdout(), from_tty, c, value);
  cmd_func(c, nullptr, from_tty);
}

void deprecated_show_value_hack(ui_file &stream, int, cmd_list_element *c, std::string_view value) {
  if (c == nullptr) return;
  // The summary of the show doc without its first word, "Show"; blanks before it are no part of the sentence.
  std::string_view sentence(c->doc);
  // For a doc that is empty or all blanks the search gives npos, and the minimum keeps the cut
  // within the text.
  sentence.remove_prefix(std::min(sentence.find_first_not_of(" \t"), sentence.size()));
  if (sentence.starts_with("Show ")) sentence.remove_prefix(5);
  fputs_filtered(doc_summary(sentence), stream);
  // Text values are put in quotes and the rest are not: an enum ends in ` is "auto".` and a number
  // in ` is 80.`
  switch (c->var_type) {
  case var_string:
  case var_string_noescape:
  case var_optional_filename:
  case var_filename:
  case var_enum: fprintf_filtered(stream, " is \"%s\".\n", value); break;
  default: fprintf_filtered(stream, " is %s.\n", value);
  }
}

// Walks the table depth first: a prefix command opens a nested tuple and calls this function on
// its own table, and other elements print one line. The tuple objects close their groups when they
// leave scope.
void cmd_show_list(command_table &table, int from_tty, std::string_view prefix) {
  ui_out &out = *current_uiout();
  ui_out_emit_tuple showlist(out, "showlist");
  for (auto *element : table.elements()) {
    // An abbreviation of a prefix is not descended into, which keeps its table from being listed
    // again through the second name.
    if (element->prefixlist != nullptr && !element->abbrev_flag) {
      ui_out_emit_tuple optionlist(out, "optionlist");
      const std::string_view name(element->extras().prefixname);
      const size_t show = name.find("show ");
      // "show print " becomes "print ", the text that starts each line of the nested table. The
      // view points into the element's own prefix name, so nothing is copied.
      const std::string_view new_prefix = show == std::string_view::npos ? name : name.substr(show + 5);
      if (out.is_mi_like_p()) out.field_string("prefix", new_prefix);
      cmd_show_list(*element->prefixlist, from_tty, new_prefix);
    } else if (element->klass != no_set_class) {
      ui_out_emit_tuple option(out, "option");
      out.text(prefix);
      out.field_string("name", element->name);
      out.text(":  ");
      // Elements that are not show halves have no variable to print, so their own function is run
      // instead.
      if (element->type == show_cmd)
        do_show_command(nullptr, from_tty, element);
      else
        cmd_func(element, nullptr, from_tty);
    }
  }
}

// The returned callback keeps only the pointer, so the sentence must outlive the command, as a
// string literal does. It must contain a single "%s", since one value is passed.
show_value_func show_sentence(const char *sentence) {
  return [sentence](ui_file &file, int, cmd_list_element *, std::string_view value) {
    fprintf_filtered(file, runtime_format{sentence}, value);
  };
}

} // namespace vesk
