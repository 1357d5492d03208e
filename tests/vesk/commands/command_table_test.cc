/*
 * Exercises command tables: registering, lookup by abbreviated words, completion, help,
 * deprecation, and the life of elements that are replaced or removed. Elements are kept sorted by
 * name; a prefix command points to a table of its own, and lookup_cmd() follows it word by word,
 * moving the caller's text pointer to the first argument. An element taken out by remove() belongs
 * to the caller, who may free it or hand it back with retire(), after which the table keeps it
 * until it is forgotten or reinstated. Only the deprecation test registers commands in the
 * program-wide table; the others build their own.
 */
#include "vesk/commands/command.h"

#include "vesk/commands/captured_output.h"
#include "vesk/support/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vesk {
namespace {

void nothing(command_args, int) {}

/// A table with commands that share prefixes, a prefix command that refuses unknown words, and a set half.
struct sample_tables {
  command_table top, info;
  cmd_list_element *step, *stepi, *stepping, *info_command;

  sample_tables() {
    step = add_cmd("step", class_run, nothing, "Step program until it reaches a different source line.", top);
    stepi = add_cmd("stepi", class_run, nothing, "Step one instruction exactly.", top);
    stepping = add_cmd("stepping", class_run, nothing, "Specify single-stepping behavior at a tracepoint.", top);
    add_cmd("!", class_support, nothing, "Execute the rest of the line as a shell command.", top);
    add_cmd("a$b", class_support, nothing, "A word with a dollar sign.", top);
    info_command =
        add_prefix_cmd("info", class_info, nothing, "Generic command for showing things.", info, "info ", 0, top);
    add_cmd("registers", no_class, nothing, "List of integer registers and their contents.", info);
    add_cmd("frame", no_class, nothing, "All about the selected stack frame.", info);
    cmd_list_element *width = add_cmd("width", no_class, nothing, "Set number of characters per line.", top);
    width->type = set_cmd;
    // A null function makes this a help class and not a command, which lookup, completion and help
    // treat apart.
    add_cmd("running", class_run, nullptr, "Running the program.", top);
  }
};

// Each row fills in either found or error and leaves the other null; rest is compared only when a
// command is found.
struct lookup_case {
  const char *text;
  /// The command found, or the error raised.
  const char *found, *error;
  /// Where the text stands afterwards.
  const char *rest = "";
};

TEST(CommandLookup, FindsCommandsByTheirWordsAndRefusesTheRestWithTheUsualMessages) {
  // A whole word wins over longer names, so step is found although stepi and stepping begin with
  // it. Otherwise an abbreviation must fit one command: stepp does, ste fits three. Case is
  // ignored in STEP, and ! takes the text right after it as its argument.
  const std::vector<lookup_case> cases{
      {"step", "step", nullptr},
      {"stepp", "stepping", nullptr},
      {"STEP 3", "step", nullptr, "3"},
      {"  stepi  2", "stepi", nullptr, "2"},
      {"ste", nullptr, "Ambiguous command \"ste\": step, stepi, stepping."},
      {"ste 5", nullptr, "Ambiguous command \"ste 5\": step, stepi, stepping."},
      {"xyzzy", nullptr, "Undefined command: \"xyzzy\".  Try \"help\"."},
      {"info reg", "registers", nullptr},
      {"info", "info", nullptr},
      {"info xyz abc", nullptr, "Undefined info command: \"xyz abc\".  Try \"help info\"."},
      {"!ls -l", "!", nullptr, "ls -l"},
      {"a$b", "a$b", nullptr},
      {"width=3", nullptr, "Argument must be preceded by space."},
      {"width 3", "width", nullptr, "3"},
      {"", nullptr, "Undefined command: \"\".  Try \"help\"."},
      {"!", "!", nullptr},
      {"a", "a$b", nullptr},
      {"stepz", nullptr, "Undefined command: \"stepz\".  Try \"help\"."},
      {"zzz", nullptr, "Undefined command: \"zzz\".  Try \"help\"."},
  };
  captured_output output;
  sample_tables t;
  for (const auto &c : cases) {
    const char *text = c.text;
    cmd_list_element *found = nullptr;
    const std::string message = error_of([&] { found = lookup_cmd(text, t.top, "", 0, true); });
    if (c.error != nullptr) {
      EXPECT_EQ(message, c.error) << c.text;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.text << ": " << message;
    EXPECT_EQ(found->name, c.found) << c.text;
    EXPECT_STREQ(text, c.rest) << c.text;
  }
}

TEST(CommandLookup, AnUnknownWordIsNullWhenAllowedAndAnAmbiguousOneFollowsItsPrefixsRule) {
  sample_tables t;
  const char *text = "nosuch";
  EXPECT_EQ(lookup_cmd(text, t.top, "", 1, true), nullptr);
  text = "ste";
  // A 1 gives null for an unknown word and -1 gives null for an ambiguous one, where the 0 of the
  // test above raises an error.
  EXPECT_EQ(lookup_cmd(text, t.top, "", -1, true), nullptr);

  add_cmd("rate", no_class, nothing, "", t.info);
  add_cmd("range", no_class, nothing, "", t.info);
  text = "info ra";
  // The -1 given here covers only the first table. For a word below info it is the prefix's own
  // allow_unknown that counts; once that is -1, an ambiguous word gives back info itself.
  EXPECT_EQ(error_of([&] { lookup_cmd(text, t.top, "", -1, true); }), "Ambiguous info command \"ra\": range, rate.");
  t.info_command->allow_unknown = -1;
  text = "info ra";
  EXPECT_EQ(lookup_cmd(text, t.top, "", 0, true), t.info_command);
}

TEST(CommandLookup, HelpClassesCountOnlyWhenNotIgnored) {
  sample_tables t;
  const char *text = "runn";
  // The word begins nothing but running, which has no function, so with help classes ignored it
  // finds nothing.
  EXPECT_EQ(lookup_cmd(text, t.top, "", 1, true), nullptr);
  text = "runn";
  EXPECT_EQ(lookup_cmd(text, t.top, "", 0, false)->name, "running");
  // A help class named by the whole word is passed over for a command that the word begins.
  add_cmd("running-fast", class_run, nothing, "", t.top);
  text = "running";
  EXPECT_EQ(lookup_cmd(text, t.top, "", 0, true)->name, "running-fast");
  text = "running";
  EXPECT_EQ(lookup_cmd(text, t.top, "", 0, false)->name, "running");
}

TEST(CommandLookup, ATooLongListOfCandidatesEndsInDots) {
  command_table top;
  // Eight names of 21 characters all begin with the word. Four of them with their separators take
  // 90 characters, and the list is cut there.
  for (char c = '1'; c <= '8'; ++c) add_cmd(std::string(20, 'a') + c, no_class, nothing, "", top);
  const std::string name = std::string(20, 'a');
  const char *text = "aaaa";
  const std::string message = error_of([&] { lookup_cmd(text, top, "", 0, true); });
  EXPECT_EQ(message, "Ambiguous command \"aaaa\": " + name + "1, " + name + "2, " + name + "3, " + name + "4...");
}

TEST(CommandWords, AreLettersDigitsAndAFewSignsOrALoneExclamationMark) {
  const std::vector<std::pair<const char *, size_t>> cases{
      {"print x", 5}, {"!ls", 1}, {"x/4x", 1}, {"set-x_y+<>$ z", 11}, {" step", 0}, {"", 0}, {"a.b", 1}};
  for (const auto &[text, length] : cases) EXPECT_EQ(find_command_name_length(text), length) << text;
  // A program-wide setting, so it is put back below. With it on, the slash belongs to the word and
  // x/4x counts 4 characters rather than 1.
  compatibility().xdb_commands = true;
  EXPECT_EQ(find_command_name_length("x/4x"), 4U);
  compatibility().xdb_commands = false;
}

TEST(CommandRegistration, KeepsTablesSortedAndARedefinedCommandKeepsItsHooksAndAliases) {
  command_table top;
  add_cmd("zeta", no_class, nothing, "", top);
  cmd_list_element *old = add_cmd("echo", no_class, nothing, "old", top);
  add_cmd("alpha", no_class, nothing, "", top);
  cmd_list_element *hook = add_cmd("hook-echo", class_user, nothing, "", top);
  old->extras_to_change().hook_pre = hook;
  hook->extras_to_change().hookee_pre = old;
  cmd_list_element *alias = add_alias_cmd("ec", "echo", class_alias, false, top);
  ASSERT_NE(alias, nullptr);

  // The new echo takes the old one's place in the links as well as in the table: hook and alias
  // held pointers to the old element and must now point to the new one, or they would lead to an
  // element no longer in use.
  cmd_list_element *replaced = add_cmd("echo", class_user, nothing, "new", top);
  EXPECT_EQ(replaced->extras().hook_pre, hook);
  EXPECT_EQ(hook->extras().hookee_pre, replaced);
  EXPECT_EQ(alias->cmd_pointer, replaced);
  EXPECT_EQ(replaced->extras().aliases, std::vector<cmd_list_element *>{alias});

  std::vector<std::string> names;
  for (auto *e : top.elements()) names.push_back(e->name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "ec", "echo", "hook-echo", "zeta"}));
}

TEST(CommandRegistration, ManyCommandsInAnyOrderAreKeptSortedAndEachNameOnce) {
  command_table table;
  // 2,000 names in a scrambled order (7 generates the multiplicative group modulo the prime 2,003), each registered
  // twice: the second registration replaces the first and hands it back.
  std::vector<std::string> expected;
  // k runs 1, 7, 49, 343, 398 and so on, since 2401 - 2003 is 398. It stays below 2,003, and the
  // 2,000 steps are fewer than the 2,002 of the whole cycle, so no name comes twice.
  for (unsigned i = 0, k = 1; i < 2000; ++i, k = k * 7 % 2003) {
    const std::string name = "cmd-" + std::to_string(k);
    add_cmd(name, no_class, nothing, "first", table);
    expected.push_back(name);
  }
  for (const auto &name : expected) {
    auto element = std::make_unique<cmd_list_element>();
    element->name = name;
    element->doc = "second";
    // insert() is called directly because it returns the element it displaced, which the caller
    // then owns.
    auto replaced = table.insert(std::move(element));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->doc, "first");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> names;
  for (auto *e : table.elements()) {
    names.push_back(e->name.str());
    EXPECT_EQ(e->doc, "second");
  }
  EXPECT_EQ(names, expected);

  // remove() wants the exact name: neither a prefix of many names nor a near miss may take an
  // element out.
  EXPECT_EQ(table.remove("cmd-"), nullptr);
  EXPECT_EQ(table.remove("cmd-00"), nullptr);
  auto gone = table.remove("cmd-1");
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->name, "cmd-1");
  EXPECT_EQ(table.remove("cmd-1"), nullptr);
  EXPECT_EQ(table.elements().size(), expected.size() - 1);
  // The order is that of text and not of numbers, so cmd-10 follows cmd-1 and comes before cmd-2.
  EXPECT_EQ(table.elements().front()->name, "cmd-10");
}

TEST(CommandRegistration, AnAliasOfAPrefixSharesItsTableAndAnAliasOfNothingIsNotMade) {
  sample_tables t;
  cmd_list_element *i = add_alias_cmd("i", "info", class_info, true, t.top);
  ASSERT_NE(i, nullptr);
  // The very same table, not a copy, so that commands added below info later are found through i
  // as well.
  EXPECT_EQ(i->prefixlist, &t.info);
  EXPECT_EQ(add_alias_cmd("ir", "info registers", class_alias, false, t.top)->cmd_pointer->name, "registers");
  EXPECT_EQ(add_alias_cmd("nothing", "no such", class_alias, false, t.top), nullptr);
  const char *text = "i frame";
  EXPECT_EQ(lookup_cmd(text, t.top, "", 0, true)->name, "frame");
}

TEST(CommandRegistration, AnAliasReadsTheDocumentationOfItsCommandAndKeepsItsOwn) {
  command_table top;
  add_cmd("width", no_class, nothing, {}, top)->doc.assign("Set the width.", "Zero means unlimited.");
  // This text is freed before the alias is made, so command and alias can read it later only if it
  // was copied.
  auto typed = std::make_unique<std::string>("User-defined.");
  add_cmd("mine", class_user, nothing, *typed, top);
  typed.reset();
  cmd_list_element *w = add_alias_cmd("w", "width", class_alias, false, top);
  cmd_list_element *m = add_alias_cmd("m", "mine", class_alias, false, top);
  EXPECT_EQ(w->doc, "Set the width.\nZero means unlimited.");
  EXPECT_EQ(w->cmd_pointer->doc, "Set the width.\nZero means unlimited.");
  // A command defined again, as a user's is, leaves its alias the text it was made with.
  add_cmd("mine", class_user, nothing, "Defined again.", top);
  EXPECT_EQ(m->doc, "User-defined.");
}

TEST(CommandRegistration, ACommandMadeFromAPlainFunctionIsRecognisedByIt) {
  command_table top;
  cmd_list_element *c = add_cmd("plain", no_class, nothing, "", top);
  EXPECT_TRUE(cmd_cfunc_eq(c, nothing));
  EXPECT_FALSE(cmd_cfunc_eq(c, not_just_help_class_command));
  cmd_list_element *helpless = add_cmd("class", class_run, nullptr, "", top);
  EXPECT_FALSE(cmd_func_p(helpless));
  EXPECT_EQ(error_of([&] { cmd_func(helpless, nullptr, 0); }), "Invalid command");
}

TEST(CommandDocumentation, TheProgramsOwnTextIsPointedAtAndOtherTextCopied) {
  static const char built_in[] = "Step one instruction exactly.";
  command_doc doc;
  doc = std::string_view(built_in);
  EXPECT_TRUE(in_program_image(built_in));
  // Compares addresses: text built into the program lives as long as the program does and needs no
  // copy.
  EXPECT_EQ(doc.view().data(), built_in);

  // Text that the caller frees afterwards, as a script's or a module's is.
  auto typed = std::make_unique<std::string>("User-defined.");
  EXPECT_FALSE(in_program_image(*typed));
  doc = std::string_view(*typed);
  command_doc copy = doc;
  // Overwritten before it is freed, so a kept pointer would show as # signs even if the freed
  // memory were left alone.
  typed->assign(typed->size(), '#');
  typed.reset();
  EXPECT_EQ(doc, "User-defined.");
  EXPECT_EQ(copy, "User-defined.");
  // Assigning from its own view must not let go of the old text before it has been copied.
  doc = doc.view();
  EXPECT_EQ(doc, "User-defined.");

  std::string stack_text = "Generic command.";
  EXPECT_FALSE(in_program_image(stack_text));
}

TEST(CommandName, TheProgramsOwnWholeNameIsPointedAtAndAnyOtherCopied) {
  static const char built_in[] = "memory-write-packet-size";
  const command_name whole(built_in);
  EXPECT_EQ(whole.c_str(), built_in);

  // Part of the program's text has no null of its own after it; text the caller frees afterwards.
  const command_name part(std::string_view(built_in, 6));
  auto typed = std::make_unique<std::string>("a-user-defined-command-name");
  command_name user(*typed);
  command_name copy = user;
  typed->assign(typed->size(), '#');
  typed.reset();
  user = user.view();
  const struct {
    // References, so the names themselves are checked and not copies made for the table.
    const command_name &name;
    const char *text;
  } cases[] = {{whole, built_in},
               {part, "memory"},
               {user, "a-user-defined-command-name"},
               {copy, "a-user-defined-command-name"}};
  for (const auto &c : cases) {
    EXPECT_EQ(c.name, c.text);
    EXPECT_STREQ(c.name.c_str(), c.text);
    EXPECT_EQ(c.name.size(), std::strlen(c.text));
  }
  // The view covers six characters of a longer name, so a pointer into it would make c_str() read
  // the whole name.
  EXPECT_NE(part.c_str(), built_in);
  EXPECT_STREQ(command_name().c_str(), "");
}

TEST(CommandDocumentation, ASettingsLineAndItsHelpReadAsOneText) {
  command_doc doc;
  doc.assign("Set the width.", "Zero means unlimited.");
  EXPECT_FALSE(doc.empty());
  // 14 characters, a line break and 21 more.
  EXPECT_EQ(doc.size(), 36u);
  EXPECT_EQ(doc, "Set the width.\nZero means unlimited.");
  command_doc alone;
  alone.assign("Show the width.", "");
  EXPECT_EQ(alone, "Show the width.");

  // Help made at run time is joined while it lives.
  auto help = std::make_unique<std::string>("Languages: c, ada.");
  command_doc made;
  made.assign("Set the language.", *help);
  help.reset();
  EXPECT_EQ(made, "Set the language.\nLanguages: c, ada.");
  EXPECT_TRUE(command_doc().empty());
}

TEST(CommandDeprecation, AnAliasWarnsOnceAndNamesTheReplacement) {
  captured_output output;
  cmd_list_element *command = add_com("zzfresh", class_support, nothing, "A command.");
  cmd_list_element *alias = add_com_alias("zzstale", "zzfresh", class_alias, false);
  deprecate_cmd(alias, "zzfresh");
  const char *text = "zzstale";
  EXPECT_EQ(lookup_cmd(text, tables().cmdlist, "", 0, true), command);
  EXPECT_EQ(output.take(), "Warning: 'zzstale', an alias for the command 'zzfresh' is deprecated.\nUse 'zzfresh'.\n\n");
  // The lookup moved the pointer, so it is set again. The warning was spent on the first use.
  text = "zzstale";
  lookup_cmd(text, tables().cmdlist, "", 0, true);
  EXPECT_EQ(output.take(), "");

  // An alias below a prefix is warned about with the prefix's words.
  static command_table sub;
  // sub is static because this command, put in the program-wide table, goes on pointing at it
  // after the test ends.
  add_prefix_cmd("zzprefix", class_support, nothing, "A prefix.", sub, "zzprefix ", 0, tables().cmdlist);
  add_cmd("inner", class_support, nothing, "A sub-command.", sub);
  deprecate_cmd(add_alias_cmd("old", "inner", class_alias, false, sub), "");
  text = "zzprefix old";
  lookup_cmd(text, tables().cmdlist, "", 0, true);
  EXPECT_EQ(output.take(),
            "Warning: 'old', an alias for the command 'zzprefix inner' is deprecated.\nNo alternative known.\n\n");

  deprecate_cmd(command, "");
  deprecated_cmd_warning("zzfresh");
  EXPECT_EQ(output.take(), "Warning: command 'zzfresh' is deprecated.\nNo alternative known.\n\n");
}

TEST(CommandCompletion, OffersDeprecatedCommandsOnlyWhenNothingElseMatches) {
  command_table top;
  deprecate_cmd(add_cmd("sold", no_class, nothing, "", top), "");
  const char *text = "s";
  // sold is deprecated but the only match; once step exists it is left out.
  EXPECT_EQ(complete_on_cmdlist(top, text, text, true), std::vector<std::string>{"sold"});
  add_cmd("step", no_class, nothing, "", top);
  add_cmd("class", class_run, nullptr, "", top);
  EXPECT_EQ(complete_on_cmdlist(top, text, text, true), std::vector<std::string>{"step"});
  const char *line = "c";
  EXPECT_TRUE(complete_on_cmdlist(top, line, line, true).empty());
  EXPECT_EQ(complete_on_cmdlist(top, line, line, false), std::vector<std::string>{"class"});
}

TEST(CommandCompletion, MakesEachCandidateReplaceTheWordBeingCompleted) {
  const std::string line = "set print pre";
  const char *text = line.c_str() + 4;
  // text stands at "print pre". A word starting there is replaced by the whole candidate; one
  // starting six characters on loses "print " from it, and one starting four earlier gets "set "
  // in front.
  EXPECT_EQ(completion_relative_to_word("print", text, text), "print");
  EXPECT_EQ(completion_relative_to_word("print pretty", text, text + 6), "pretty");
  EXPECT_EQ(completion_relative_to_word("print", text, text - 4), "set print");
}

TEST(CommandHelp, SummariesEndAtTheFirstLineOrSentenceAndStartWithACapital) {
  // A summary stops at a line break, a comma or a full stop that ends a sentence. The dot in
  // .veskinit starts a word and so ends nothing.
  const std::vector<std::pair<const char *, const char *>> cases{
      {"Print working directory.  This is used for your program as well.", "Print working directory"},
      {"read .veskinit at start, then go on", "Read .veskinit at start"},
      {"Two lines\nof text", "Two lines"},
      {"\nNothing on the first line", ""},
      {"", ""},
      {"Ends in a stop.", "Ends in a stop"},
  };
  for (const auto &[doc, summary] : cases) EXPECT_EQ(doc_summary(doc), summary) << doc;
}

TEST(CommandHelp, ListsATableWithItsPrefixOrOnlyTheClassEntriesAndTheClosingLines) {
  struct listing {
    // A pointer to member, as the tables are built afresh for each row and have no address yet.
    command_table sample_tables::*table;
    const char *prefix;
    command_class kind;
    const char *expected;
  };
  const listing cases[] = {
      {&sample_tables::info, "info ", all_commands,
       "List of info subcommands:\n\n"
       "info frame -- All about the selected stack frame\n"
       "info registers -- List of integer registers and their contents\n"
       "\nType \"help info\" followed by info subcommand name for full documentation.\n"
       "Type \"apropos word\" to search for commands related to \"word\".\n"
       "Command name abbreviations are allowed if unambiguous.\n"},
      {&sample_tables::top, "", all_classes,
       "List of classes of commands:\n\n"
       "running -- Running the program\n"
       "\nType \"help\" followed by a class name for a list of commands in that class."
       "\nType \"help all\" for the list of all commands."
       "\nType \"help\" followed by command name for full documentation.\n"
       "Type \"apropos word\" to search for commands related to \"word\".\n"
       "Command name abbreviations are allowed if unambiguous.\n"},
  };
  for (const listing &c : cases) {
    captured_output output;
    sample_tables t;
    string_file out;
    help_list(t.*c.table, c.prefix, c.kind, out);
    EXPECT_EQ(out.string(), c.expected) << c.prefix;
  }
}

TEST(CommandHelp, AproposSearchesNamesDocumentationAndSubTables) {
  captured_output output;
  sample_tables t;
  string_file out;
  // The name and the text of registers both match, yet it is listed once, and with its prefix
  // because it was found in the table of info.
  apropos_cmd(out, t.top, [](std::string_view text) { return text.find("register") != std::string_view::npos; }, "");
  EXPECT_EQ(out.string(), "info registers -- List of integer registers and their contents\n");
}

// Retired elements stay until they are forgotten, the earliest kept: one of those can still be put back, and one
// retired after them is freed (the address sanitizer sees a use of it).
TEST(CommandTable, ElementsFreedAndMadeAgainAreFreshAndNeverShared) {
  // More than a block of elements, a third of them freed and as many made again: every live element is its own.
  command_table top;
  std::vector<cmd_list_element *> live;
  for (int i = 0; i < 400; ++i) live.push_back(add_cmd("c" + std::to_string(i), class_user, nothing, "Made.", top));
  for (int i = 0; i < 400; i += 3) top.remove("c" + std::to_string(i)).reset();
  // Goes from the highest index down, so that an erase does not shift the ones still to come. They
  // are 0, 3 and so on up to 399: 134 elements.
  for (int i = 399 / 3 * 3; i >= 0; i -= 3) live.erase(live.begin() + i);
  for (int i = 0; i < 400; i += 3) {
    cmd_list_element *made = add_cmd("d" + std::to_string(i), class_run, nullptr, {}, top);
    // A new element may take the place in memory of a freed one, so nothing of the old may show:
    // no text, flags, table or function.
    EXPECT_TRUE(made->doc.empty() && made->flags == 0 && made->prefixlist == nullptr && !cmd_func_p(made));
    live.push_back(made);
  }
  // Two commands sharing an element would give equal pointers, which sorting brings side by side.
  std::vector<cmd_list_element *> sorted = live;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (cmd_list_element *c : live) {
    const char *text = c->name.c_str();
    // The d commands have no function, so help classes must not be ignored here. A whole name
    // wins, so c1 is not confused with c10.
    EXPECT_EQ(lookup_cmd(text, top, "", 0, false), c);
  }
}

TEST(CommandTable, ForgetsWhatItRetiredAfterAMark) {
  sample_tables tables;
  // remove() gives the element to the caller and retire() gives it back to the table, which then
  // keeps it alive but out of its list.
  tables.top.retire(tables.top.remove("stepi"));
  const size_t kept = tables.top.retired_count();
  tables.top.retire(tables.top.remove("stepping"));
  tables.top.retire(tables.top.remove("step"));
  EXPECT_EQ(tables.top.retired_count(), kept + 2);
  tables.top.forget_retired_after(kept);
  EXPECT_EQ(tables.top.retired_count(), kept);
  // A mark beyond the present count forgets nothing.
  tables.top.forget_retired_after(kept + 5);
  EXPECT_EQ(tables.top.retired_count(), kept);
  // The pointer is still good because stepi was retired before the mark and so was kept.
  tables.top.reinstate(tables.stepi);
  EXPECT_TRUE(std::ranges::find(tables.top.elements(), tables.stepi) != tables.top.elements().end());
  EXPECT_EQ(tables.top.retired_count(), kept - 1);
  for (const cmd_list_element *element : tables.top.elements()) EXPECT_NE(element->name, "step");
}

// Freeing an element can run a script's code that its command holds, and that code can retire another element into
// the same table: that one comes after the mark too, and is forgotten and freed with the first.
TEST(CommandTable, ForgetsWhatAForgottenElementRetiresAsItIsFreed) {
  sample_tables tables;
  const size_t kept = tables.top.retired_count();
  bool stepi_freed = false;
  // Makes a context whose deleter calls run when the last reference goes, which here is when its
  // element is freed.
  const auto on_free = [](std::function<void()> run) {
    return std::shared_ptr<void>(new int(0), [run = std::move(run)](void *p) {
      delete static_cast<int *>(p);
      run();
    });
  };
  tables.stepi->extras_to_change().context = on_free([&] { stepi_freed = true; });
  std::unique_ptr<cmd_list_element> step = tables.top.remove("step");
  // Freeing step takes stepi out of the table and retires it while forget_retired_after() is at
  // work. The forgetting has to go on until the count is back at the mark, not just over the
  // elements it found at the start.
  step->extras_to_change().context = on_free([&] { tables.top.retire(tables.top.remove("stepi")); });
  tables.top.retire(std::move(step));
  tables.top.forget_retired_after(kept);
  EXPECT_EQ(tables.top.retired_count(), kept);
  EXPECT_TRUE(stepi_freed);
}

} // namespace
} // namespace vesk
