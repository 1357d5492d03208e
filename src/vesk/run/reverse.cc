/*
 * Runs the forward execution commands backward and keeps numbered bookmarks of points in the
 * execution history. Each reverse command sets the direction, executes its forward counterpart as
 * a command line and puts the direction back to forward. Bookmarks live in one shared list: saving
 * appends the target's opaque bytes with a number and pc, the listing and deletion look entries up
 * by number, and going to a bookmark hands the bytes back to the target. The target alone gives
 * those bytes a meaning.
 */
#include "vesk/run/reverse.h"

#include "vesk/arch/regcache.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/run/run_settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <cstring>

namespace vesk {

// The one list that all the bookmark commands share, together with the counter from which numbers
// are drawn.
bookmark_list &bookmarks() {
  static bookmark_list list;
  return list;
}

// COMMAND is the forward command, such as "step"; with ARGS "3" the line executed is "step 3".
// Null ARGS leave only a trailing blank. The two checks come before the guard object exists, so a
// refusal leaves the direction untouched.
void exec_reverse_once(const char *command, const char *args, int from_tty) {
  run_settings &s = run_control_settings();
  if (s.execution_direction == EXEC_REVERSE)
    error("Already in reverse mode.  Use '%s' or 'set exec-dir forward'.", command);
  if (!target_can_execute_reverse()) error("Target %s does not support this command.", current_target().shortname());
  const std::string line = format("%s %s", command, args != nullptr ? args : "");
  // The direction goes back to forward, whatever it was, also when the command fails.
  struct forward_again {
    // A destructor does this because errors leave by exception, past any statement placed after
    // execute_command.
    ~forward_again() { run_control_settings().execution_direction = EXEC_FORWARD; }
  } restore;
  s.execution_direction = EXEC_REVERSE;
  execute_command(line.c_str(), from_tty);
}

namespace {

// The target's data is fetched and checked before the list is touched, so a failure neither uses
// up a number nor leaves a partial entry.
void save_bookmark_command(command_args args, int from_tty) {
  regcache &cache = get_current_regcache();
  veskarch *arch = get_regcache_arch(cache);
  std::vector<uint8_t> data = target_get_bookmark(args, from_tty);
  // Keeps an empty input line from repeating the command and saving a second bookmark.
  dont_repeat();
  if (data.empty()) error("target_get_bookmark failed.");
  bookmark_list &list = bookmarks();
  bookmark b;
  // The counter is raised first, so the first number is one above its starting value. Deleting
  // bookmarks does not lower it: after 1, 2 and 3 are saved and 3 is deleted, the next is 4.
  b.number = ++list.count;
  b.pc = regcache_read_pc(cache);
  b.sal = find_pc_line(b.pc, false);
  // Set after the line lookup, whose result would otherwise overwrite it.
  b.sal.pspace = get_frame_program_space(get_current_frame());
  b.opaque_data = std::move(data);
  // B is moved from here, so the message below reads the entry in the list instead.
  list.chain.push_back(std::move(b));
  printf_filtered("Saved bookmark %d at %s\n", list.count, paddress(arch, list.chain.back().sal.pc));
}

// Copies the bytes one for one, zero bytes included, because the string is built from a range and
// not from a C string.
std::string bookmark_text(const bookmark &b) { return {b.opaque_data.begin(), b.opaque_data.end()}; }

void print_bookmark(veskarch *arch, const bookmark &b) {
  printf_filtered("   %d       %s    '%s'\n", b.number, paddress(arch, b.pc), bookmark_text(b));
}

void bookmarks_info(command_args args, int) {
  bookmark_list &list = bookmarks();
  // An empty list is answered before the registers are asked for.
  if (list.chain.empty()) {
    printf_filtered("No bookmarks.\n");
    return;
  }
  veskarch *arch = get_regcache_arch(get_current_regcache());
  if (args == nullptr || *args == '\0') {
    for (const bookmark &b : list.chain) print_bookmark(arch, b);
    return;
  }
  // If the argument yields 1, 2 and 3 while only 1 and 3 exist, bookmark 1 is printed, then a
  // message for 2, then bookmark 3.
  get_number_or_range_state state;
  init_number_or_range(state, args);
  while (!state.finished) {
    const int number = get_number_or_range(state);
    bool found = false;
    for (const bookmark &b : list.chain) {
      if (b.number != number) continue;
      print_bookmark(arch, b);
      found = true;
    }
    // A number of zero or below that matches nothing is passed over without a message.
    if (!found && number > 0) printf_filtered("No bookmark #%d\n", number);
  }
}

// Without an argument it clears the list, asking first only when the command came from the
// terminal. Otherwise it deletes number by number.
void delete_bookmark_command(command_args args, int from_tty) {
  bookmark_list &list = bookmarks();
  if (list.chain.empty()) {
    warning("No bookmarks.");
    return;
  }
  if (args == nullptr || *args == '\0') {
    if (from_tty && !query("Delete all bookmarks? ")) return;
    list.chain.clear();
    return;
  }
  get_number_or_range_state state;
  init_number_or_range(state, args);
  while (!state.finished) {
    const int number = get_number_or_range(state);
    // The search starts afresh for every number, so no iterator is kept across an erase.
    auto found =
        std::find_if(list.chain.begin(), list.chain.end(), [&](const bookmark &b) { return b.number == number; });
    if (found == list.chain.end()) {
      warning("No bookmark #%d.", number);
      // An unknown number only warns, so the remaining ones are still deleted.
      continue;
    }
    list.chain.erase(found);
  }
}

// Tries three forms in order: text starting with "start", "begin" or "end", a quoted string, and a
// bookmark number. The first two go to the target as typed, without a look at the list.
void goto_bookmark_command(command_args args, int from_tty) {
  if (args == nullptr || *args == '\0') error("Command requires an argument.");
  const std::string_view text(args);
  // The span only borrows the characters, so they must live until the target call returns. The
  // temporary string made for a numbered bookmark does.
  const auto to_target = [&](std::string_view data) {
    target_goto_bookmark(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(data.data()), data.size()),
                         from_tty);
  };
  if (text.starts_with("start") || text.starts_with("begin") || text.starts_with("end")) {
    to_target(text);
    return;
  }
  if (text[0] == '\'' || text[0] == '"') {
    // The size test rejects a lone quote character, which would otherwise count as its own closing
    // quote. The quotes stay in the text that is passed on.
    if (text.size() < 2 || text.back() != text[0]) error("Unbalanced quotes: %s", text);
    to_target(text);
    return;
  }
  const char *p = args;
  const int number = get_number(p);
  for (const bookmark &b : bookmarks().chain) {
    if (b.number != number) continue;
    to_target(bookmark_text(b));
    return;
  }
  error("goto-bookmark: no bookmark found for '%s'.", args);
}

} // namespace

void _initialize_reverse() {
  command_tables &t = tables();
  // One row per command: its name, the forward command it runs, an optional alias, the
  // abbreviation flag given to that alias, and the help text.
  struct reverse_command {
    const char *name, *forward, *alias;
    bool abbreviation;
    const char *doc;
  };
  static constexpr reverse_command commands[] = {
      {"reverse-step", "step", "rs", true,
       "Step program backward until it reaches the beginning of another source line.\nArgument N means do this N "
       "times (or till program stops for another reason)."},
      {"reverse-next", "next", "rn", true,
       "Step program backward, proceeding through subroutine calls.\nLike the \"reverse-step\" command as long as "
       "subroutine calls do not happen;\nwhen they do, the call is treated as one instruction.\nArgument N means "
       "do this N times (or till program stops for another reason)."},
      {"reverse-stepi", "stepi", "rsi", false,
       "Step backward exactly one instruction.\nArgument N means do this N times (or till program stops for "
       "another reason)."},
      {"reverse-nexti", "nexti", "rni", false,
       "Step backward one instruction, but proceed through called subroutines.\nArgument N means do this N times "
       "(or till program stops for another reason)."},
      {"reverse-continue", "continue", "rc", false,
       "Continue program being debugged but run it in reverse.\nIf proceeding from breakpoint, a number N may be "
       "used as an argument,\nwhich means to set the ignore count of that breakpoint to N - 1 (so that\nthe "
       "breakpoint won't break until the Nth time it is reached)."},
      {"reverse-finish", "finish", nullptr, false,
       "Execute backward until just before selected stack frame is called."},
  };
  for (const reverse_command &c : commands) {
    // The handler captures this string by value and so owns its copy for as long as the command
    // exists.
    const std::string forward = c.forward;
    add_com(
        c.name, class_run,
        [forward](command_args args, int from_tty) { exec_reverse_once(forward.c_str(), args, from_tty); }, c.doc);
    // A null alias, as for reverse-finish, registers none.
    if (c.alias != nullptr) add_com_alias(c.alias, c.name, class_run, c.abbreviation);
  }

  cmd_list_element *c = add_com("bookmark", class_bookmark, save_bookmark_command,
                                "Set a bookmark in the program's execution history.\nA bookmark represents a point "
                                "in the execution history \nthat can be returned to at a later point in the debug "
                                "session.");
  (void)c;
  add_info("bookmarks", bookmarks_info,
           "Status of user-settable bookmarks.\nBookmarks are user-settable markers representing a point in the\n"
           "execution history that can be returned to later by the same\nuser using the \"goto-bookmark\" "
           "command.");
  // Goes into the delete command's table, so it does not clash with the top-level "bookmark"
  // command above.
  add_cmd("bookmark", class_bookmark, delete_bookmark_command,
          "Delete a bookmark from the bookmark list.\nArgument is a bookmark number or numbers,\n or no argument to "
          "delete all bookmarks.",
          t.deletelist);
  add_com("goto-bookmark", class_bookmark, goto_bookmark_command,
          "Go to an earlier-bookmarked point in the program's execution history.\nArgument is the bookmark number "
          "of a bookmark saved earlier by using \nthe \"bookmark\" command, or the special arguments:\n  start "
          "(beginning of recording)\n  end   (end of recording)");
}

} // namespace vesk
