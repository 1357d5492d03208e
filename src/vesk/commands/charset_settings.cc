#include "vesk/commands/charset_settings.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/charset.h"
#include "vesk/support/pager.h"

namespace vesk {
namespace {

/// Every target of this debugger is SPARC, whose architectures are all big-endian.
constexpr bool target_big_endian = true;

/// The set halves, whose word lists follow the names once the platform has been asked for them.
std::vector<cmd_list_element *> &set_elements() {
  static std::vector<cmd_list_element *> elements;
  return elements;
}

const char *const *current_names() {
  learn_charset_names();
  for (cmd_list_element *c : set_elements()) c->enums = charsets().charset_enum.data();
  return charsets().charset_enum.data();
}

std::vector<std::string> complete_charset(cmd_list_element *, const char *text, const char *word) {
  return complete_on_enum(current_names(), text, word);
}

void validate(const char *, int, cmd_list_element *) { check_host_charset_conversions(target_big_endian); }

void show_host_charset_name(ui_file &stream, int, cmd_list_element *, std::string_view value) {
  if (value == auto_charset_name)
    fprintf_filtered(stream, "The host character set is \"auto; currently %s\".\n", charsets().auto_host_charset_name);
  else
    fprintf_filtered(stream, "The host character set is \"%s\".\n", value);
}

void show_target_charset_name(ui_file &stream, int, cmd_list_element *, std::string_view value) {
  if (value == auto_charset_name)
    fprintf_filtered(stream, "The target character set is \"auto; currently %s\".\n", default_auto_charset());
  else
    fprintf_filtered(stream, "The target character set is \"%s\".\n", value);
}

void show_target_wide_charset_name(ui_file &stream, int, cmd_list_element *, std::string_view value) {
  if (value == auto_charset_name)
    fprintf_filtered(stream, "The target wide character set is \"auto; currently %s\".\n", default_auto_wide_charset());
  else
    fprintf_filtered(stream, "The target wide character set is \"%s\".\n", value);
}

void add(const char *name, const char **var, std::string_view set_doc, std::string_view show_doc, std::string_view help,
         setting_set_func set_func, show_value_func show_func) {
  command_tables &t = tables();
  const set_show_commands commands =
      add_setshow_enum_cmd(name, class_support, charsets().charset_enum.data(), var, set_doc, show_doc, help,
                           std::move(set_func), std::move(show_func), t.setlist, t.showlist);
  set_cmd_completer(commands.set, complete_charset);
  commands.show->extras_to_change().pre_show_hook = [](cmd_list_element *) { current_names(); };
  set_elements().push_back(commands.set);
}

} // namespace

void _initialize_charset() {
  initialize_charsets();
  charset_state &s = charsets();
  add(
      "charset", &s.host_charset_name, "Set the host and target character sets.",
      "Show the host and target character sets.",
      "The `host character set' is the one used by the system VESK is running on.\n"
      "The `target character set' is the one used by the program being debugged.\n"
      "You may only use supersets of ASCII for your host character set; VESK does\n"
      "not support any others.\n"
      "To see a list of the character sets VESK supports, type `set charset <TAB>'.",
      [](const char *args, int from_tty, cmd_list_element *c) {
        charsets().target_charset_name = charsets().host_charset_name;
        validate(args, from_tty, c);
      },
      [](ui_file &stream, int from_tty, cmd_list_element *c, std::string_view) {
        const charset_state &s = charsets();
        show_host_charset_name(stream, from_tty, c, s.host_charset_name);
        show_target_charset_name(stream, from_tty, c, s.target_charset_name);
        show_target_wide_charset_name(stream, from_tty, c, s.target_wide_charset_name);
      });
  add("host-charset", &s.host_charset_name, "Set the host character set.", "Show the host character set.",
      "The `host character set' is the one used by the system VESK is running on.\n"
      "You may only use supersets of ASCII for your host character set; VESK does\n"
      "not support any others.\n"
      "To see a list of the character sets VESK supports, type `set host-charset <TAB>'.",
      validate, show_host_charset_name);
  add("target-charset", &s.target_charset_name, "Set the target character set.", "Show the target character set.",
      "The `target character set' is the one used by the program being debugged.\n"
      "VESK translates characters and strings between the host and target\n"
      "character sets as needed.\n"
      "To see a list of the character sets VESK supports, type `set target-charset'<TAB>",
      validate, show_target_charset_name);
  add("target-wide-charset", &s.target_wide_charset_name, "Set the target wide character set.",
      "Show the target wide character set.",
      "The `target wide character set' is the one used by the program being debugged.\n"
      "In particular it is the encoding used by `wchar_t'.\n"
      "VESK translates characters and strings between the host and target\n"
      "character sets as needed.\n"
      "To see a list of the character sets VESK supports, type\n"
      "`set target-wide-charset'<TAB>",
      validate, show_target_wide_charset_name);
}

} // namespace vesk
