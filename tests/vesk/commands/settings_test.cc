/*
 * Registers one setting of each type in private tables, sets it from text, and compares what show
 * prints, or the error, with a table of cases. A set goes from name lookup through parsing into
 * the bound variable, and the show that follows reads the same variable back. Later tests look at
 * the stored values themselves, at callbacks and change announcements, and at the listing of a
 * whole show table. One of them works on the global command tables, and so has to put the "set"
 * command back when it ends.
 */
#include "vesk/commands/settings.h"

#include "vesk/commands/captured_output.h"
#include "vesk/support/observers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vesk {
namespace {

// The words are named arrays so that a test can compare the address held by the mode setting with
// the very word it should point to. The null pointer in the table below ends the list.
const char off_word[] = "off", soft_word[] = "soft", strict_word[] = "strict";
const char *const mode_words[] = {off_word, soft_word, strict_word, nullptr};

/// One setting of each type, in tables of their own.
struct sample_settings {
  command_table set, show;
  bool boolean = false;
  auto_boolean automatic = AUTO_BOOLEAN_FALSE;
  unsigned uinteger = 10, zuinteger = 0;
  int integer = 10, zinteger = 0, unlimited = 0;
  std::string string, noescape, filename, optional;
  const char *mode = soft_word;

  // The commands are given the addresses of this object's own members, so the object must stay
  // where it is for as long as its tables are used.
  sample_settings() {
    const auto docs = [](const char *name) {
      return std::pair{::format("Set the %s.", name), ::format("Show the %s.", name)};
    };
// Binds a member under its name with no callbacks, so show falls back to the default sentence.
// That sentence is made from the show text: "Show the boolean." becomes "The boolean is on."
#define REGISTER(function, name, variable)                                                                             \
  function(name, no_class, &variable, docs(name).first, docs(name).second, "", nullptr, nullptr, set, show)
    REGISTER(add_setshow_boolean_cmd, "boolean", boolean);
    REGISTER(add_setshow_auto_boolean_cmd, "auto", automatic);
    REGISTER(add_setshow_uinteger_cmd, "uinteger", uinteger);
    REGISTER(add_setshow_zuinteger_cmd, "zuinteger", zuinteger);
    REGISTER(add_setshow_integer_cmd, "integer", integer);
    REGISTER(add_setshow_zinteger_cmd, "zinteger", zinteger);
    REGISTER(add_setshow_zuinteger_unlimited_cmd, "unlimited", unlimited);
    REGISTER(add_setshow_string_cmd, "string", string);
    REGISTER(add_setshow_string_noescape_cmd, "noescape", noescape);
    REGISTER(add_setshow_filename_cmd, "filename", filename);
    REGISTER(add_setshow_optional_filename_cmd, "optional", optional);
#undef REGISTER
    add_setshow_enum_cmd("mode", no_class, mode_words, &mode, "Set the mode.", "Show the mode.", "", nullptr, nullptr,
                         set, show);
  }

  cmd_list_element *find(command_table &table, const char *name) {
    // The lookup moves the pointer it is given past the name, so it works on a local copy.
    const char *text = name;
    return lookup_cmd(text, table, "", 0, true);
  }
  /// Sets the setting, and returns the error or what show then prints.
  std::string set_then_show(captured_output &output, const char *name, const char *argument) {
    // An empty message means the set went through. After a failure show is not run, so an error
    // case checks the message alone.
    const std::string message = error_of([&] { do_set_command(argument, 0, find(set, name)); });
    if (!message.empty()) return "error: " + message;
    do_show_command(nullptr, 0, find(show, name));
    return output.take();
  }
};

struct setting_case {
  const char *name, *argument, *shown;
};

TEST(Settings, ParseEachTypesArgumentAndShowTheValueInTheDefaultSentence) {
  // Words may be shortened: "o" already counts as on, while "of" is off. Numbers are expressions,
  // so "3 * 4" stores 12, and a word such as "unlimited" is looked up as a symbol where the type
  // does not know it. For uinteger and integer the largest value stands for unlimited, so typing
  // 4294967295 or 2147483647 is refused, while zuinteger and zinteger accept them as plain
  // numbers.
  const std::vector<setting_case> cases{
      {"boolean", "y", "The boolean is on.\n"},
      {"boolean", "n", "The boolean is off.\n"},
      {"boolean", "e", "The boolean is on.\n"},
      {"boolean", "d", "The boolean is off.\n"},
      {"boolean", "o", "The boolean is on.\n"},
      {"boolean", "of", "The boolean is off.\n"},
      {"boolean", "1", "The boolean is on.\n"},
      {"boolean", "0  ", "The boolean is off.\n"},
      {"boolean", nullptr, "The boolean is on.\n"},
      {"boolean", "x", "error: \"on\" or \"off\" expected."},
      {"auto", "a", "The auto is auto.\n"},
      {"auto", "-1", "The auto is auto.\n"},
      {"auto", "yes", "The auto is on.\n"},
      {"auto", "disable", "The auto is off.\n"},
      {"auto", "-", "error: \"on\", \"off\" or \"auto\" expected."},
      {"auto", nullptr, "error: \"on\", \"off\" or \"auto\" expected."},
      {"uinteger", "0", "The uinteger is unlimited.\n"},
      {"uinteger", "unlimited", "The uinteger is unlimited.\n"},
      {"uinteger", "3 * 4", "The uinteger is 12.\n"},
      {"uinteger", "4294967295", "error: integer 4294967295 out of range"},
      {"uinteger", "-1", "error: integer -1 out of range"},
      {"uinteger", nullptr, "error: Argument required (integer to set it to, or \"unlimited\".)."},
      {"zuinteger", "0", "The zuinteger is 0.\n"},
      {"zuinteger", "4294967295", "The zuinteger is 4294967295.\n"},
      {"zuinteger", "4294967296", "error: integer 4294967296 out of range"},
      {"zuinteger", "unlimited", "error: No symbol table is loaded.  Use the \"file\" command."},
      {"zuinteger", nullptr, "error: Argument required (integer to set it to.)."},
      {"integer", "0", "The integer is unlimited.\n"},
      {"integer", "-5", "The integer is -5.\n"},
      {"integer", "2147483647", "error: integer 2147483647 out of range"},
      // 2147483649 is an unsigned int, as C reads it, and so is its negation.
      {"integer", "-2147483649", "error: integer 2147483647 out of range"},
      {"zinteger", "-2147483648", "error: integer 2147483648 out of range"},
      {"zinteger", "-2147483647 - 1", "The zinteger is -2147483648.\n"},
      {"zinteger", "2147483647", "The zinteger is 2147483647.\n"},
      {"zinteger", "2147483648", "error: integer 2147483648 out of range"},
      {"unlimited", "-1", "The unlimited is unlimited.\n"},
      {"unlimited", "unlimited", "The unlimited is unlimited.\n"},
      {"unlimited", "7", "The unlimited is 7.\n"},
      {"unlimited", "-2", "error: only -1 is allowed to set as unlimited"},
      {"unlimited", "2147483648", "error: integer 2147483648 out of range"},
      {"string", "a\\nb", "The string is \"a\\nb\".\n"},
      {"string", "trailing\\", "The string is \"trailing\".\n"},
      {"string", "say \\\"hi\\\"", "The string is \"say \\\"hi\\\"\".\n"},
      {"string", nullptr, "The string is \"\".\n"},
      {"noescape", "a\\nb", "The noescape is \"a\\nb\".\n"},
      {"filename", "/tmp/x  ", "The filename is \"/tmp/x\".\n"},
      {"filename", nullptr, "error: Argument required (filename to set it to.)."},
      {"optional", nullptr, "The optional is \"\".\n"},
      {"mode", "st", "The mode is \"strict\".\n"},
      {"mode", "so", "The mode is \"soft\".\n"},
      {"mode", "soft and more", "The mode is \"soft\".\n"},
      {"mode", "s", "error: Ambiguous item \"s\"."},
      {"mode", "x y", "error: Undefined item: \"x y\"."},
      {"mode", nullptr, "error: Requires an argument. Valid arguments are off, soft, strict."},
  };
  captured_output output;
  // All cases share one object, so a value set by one case is still there for the next ones.
  sample_settings s;
  for (const auto &c : cases)
    EXPECT_EQ(s.set_then_show(output, c.name, c.argument), c.shown)
        << "set " << c.name << " " << (c.argument ? c.argument : "(none)");
}

TEST(Settings, AFailedSetLeavesTheValueAndTheStoredValuesAreThoseOfTheLimits) {
  captured_output output;
  sample_settings s;
  // Zero is stored as the largest value of the type, so code that reads the variable can use it as
  // a limit without testing for zero.
  s.set_then_show(output, "uinteger", "0");
  EXPECT_EQ(s.uinteger, UINT_MAX);
  s.set_then_show(output, "integer", "0");
  EXPECT_EQ(s.integer, INT_MAX);
  s.set_then_show(output, "uinteger", "5");
  // The range error comes before the variable is written, so the 5 from the line above survives.
  s.set_then_show(output, "uinteger", "-1");
  EXPECT_EQ(s.uinteger, 5U);
  s.set_then_show(output, "mode", "strict");
  // Both sides are character pointers, so this compares addresses: the setting points at the entry
  // of the word table, not at a copy of the text.
  EXPECT_EQ(s.mode, strict_word);
}

TEST(Settings, TheFileNameIsExpandedFromTheHomeDirectory) {
  captured_output output;
  sample_settings s;
  const char *home = std::getenv("HOME");
  // Building a std::string from a null pointer is undefined, so the test stops here if HOME is not
  // set.
  ASSERT_NE(home, nullptr);
  s.set_then_show(output, "filename", "~/notes");
  EXPECT_EQ(s.filename, std::string(home) + "/notes");
}

TEST(Settings, TheSetCallbackRunsEveryTimeButOnlyAChangeIsAnnounced) {
  captured_output output;
  command_table &setlist = tables().setlist, &showlist = tables().showlist;
  // The elements go into the global tables and are not removed at the end, so the variables they
  // point to are static and outlast the test.
  static bool early = false, late = false;
  add_setshow_boolean_cmd("zzearly", no_class, &early, "Set early.", "Show early.", "", nullptr, nullptr, setlist,
                          showlist);
  // The test's own `set` stands in for the debugger's while it runs, and the debugger's is put back after it.
  cmd_list_element *debuggers_set = nullptr;
  // Stays null if no "set" command has been registered in this run, a case that the restoring
  // object handles separately.
  for (cmd_list_element *element : tables().cmdlist.elements())
    if (element->name == "set") debuggers_set = element;
  // With no earlier "set", the test's own is removed and retired. Otherwise the earlier one is
  // reinstated, and each element of the set list gets it back as its prefix, since the list is
  // shared and would still refer to the test's command. Being a destructor, this also happens when
  // the test is left early. The object is created before the replacement is registered.
  struct put_back_set {
    cmd_list_element *original;
    ~put_back_set() {
      command_table &top = tables().cmdlist;
      if (original == nullptr) {
        top.retire(top.remove("set"));
        return;
      }
      top.reinstate(original);
      for (cmd_list_element *sub : tables().setlist.elements()) sub->prefix = original;
    }
  } restore{debuggers_set};
  add_prefix_cmd("set", class_vars, nullptr, "Set things.", setlist, "set ", 1, tables().cmdlist);
  int calls = 0;
  // The first function counts the sets. The second takes the place of the default show sentence,
  // hence "Late is on." at the end.
  add_setshow_boolean_cmd(
      "zzlate", no_class, &late, "Set late.", "Show late.", "", [&](const char *, int, cmd_list_element *) { ++calls; },
      [](ui_file &stream, int, cmd_list_element *, std::string_view value) {
        stream.puts(::format("Late is %s.\n", value));
      },
      setlist, showlist);
  std::vector<std::string> told;
  auto token = observers().command_param_changed.attach(
      [&](std::string_view name, std::string_view value) { told.push_back(::format("%s=%s", name, value)); });

  const char *text = "zzlate on";
  // After the lookup the text points at "on", which is then the argument of both sets.
  cmd_list_element *set = lookup_cmd(text, setlist, "set ", 0, true);
  do_set_command(text, 0, set);
  // The value is already on, so this second set raises the count to 2 but adds nothing to the
  // announcements.
  do_set_command(text, 0, set);
  text = "zzearly";
  cmd_list_element *early_set = lookup_cmd(text, setlist, "set ", 0, true);
  // This setting has no callback, so the count stays at 2, yet its change from off to on is
  // announced.
  do_set_command("on", 0, early_set);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(told, (std::vector<std::string>{"zzlate=on", "zzearly=on"}));
  // The observer refers to locals of this test, so it must be detached before they go.
  EXPECT_TRUE(observers().command_param_changed.detach(token));

  text = "zzlate";
  do_show_command(nullptr, 0, lookup_cmd(text, showlist, "show ", 0, true));
  EXPECT_EQ(output.take(), "Late is on.\n");
}

TEST(Settings, TheListingOfAShowTableGivesEachNameAndSentence) {
  captured_output output;
  command_table set, show, subset, subshow;
  bool first = true;
  int second = 3;
  add_setshow_boolean_cmd("first", no_class, &first, "Set first.", "Show first thing.", "", nullptr, nullptr, set,
                          show);
  // The listing goes down into this prefix and puts its name before the inner setting, which gives
  // "sub second:".
  add_prefix_cmd("sub", no_class, nullptr, "Sub things.", subshow, "show sub ", 0, show);
  add_setshow_zinteger_cmd("second", no_class, &second, "Set second.", "Show second thing.", "", nullptr, nullptr,
                           subset, subshow);
  bool hidden = false;
  // An element of this class is left out of the listing, so the expected text has no line for it.
  add_setshow_boolean_cmd("hidden", no_set_class, &hidden, "Set it.", "Show it.", "", nullptr, nullptr, set, show);
  cmd_show_list(show, 0, "");
  EXPECT_EQ(output.take(), "first:  First thing is on.\nsub second:  Second thing is 3.\n");
}

TEST(Settings, TheDefaultSentenceCutsShowOffTheFirstWordOnly) {
  captured_output output;
  command_table set, show;
  bool indented = false, worded = false;
  // Leading tabs are skipped before "Show " is cut, and the next letter is made a capital. The
  // other text does not begin with "Show", so it keeps its first word.
  add_setshow_boolean_cmd("indented", no_class, &indented, "Set it.", "\t\tShow whether it is sent.", "", nullptr,
                          nullptr, set, show);
  add_setshow_boolean_cmd("worded", no_class, &worded, "Set it.", "Whether it is kept.", "", nullptr, nullptr, set,
                          show);
  cmd_show_list(show, 0, "");
  EXPECT_EQ(output.take(), "indented:  Whether it is sent is off.\nworded:  Whether it is kept is off.\n");
}

} // namespace
} // namespace vesk
