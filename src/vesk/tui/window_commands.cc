/*
 * Lets the user scroll, focus, resize and refresh the text windows, and lays them out again when
 * the terminal changes size. The command handlers switch the windows on first through tui_enable,
 * whose error ends the command where the mode is not allowed. A height change is checked as a
 * whole before a window is touched, then carried out in two passes: windows are hidden and given
 * new heights from the top of the screen down, then shown and filled again. The passes share the
 * windows' stored origins and heights, and the status line's position, from which the command
 * window takes its place. A terminal resize uses the same two passes with heights computed from
 * the size difference.
 */
#include "vesk/tui/window_commands.h"

#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/tui/register_window.h"
#include "vesk/tui/source_windows.h"
#include "vesk/tui/status_line.h"
#include "vesk/tui/terminal_io.h"
#include "vesk/tui/text_interface.h"
#include "vesk/tui/window_primitives.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vesk {
namespace {

// A code window of 3 lines has one line of text, since two go to its frame. The command window's
// minimum holds when that window is itself resized; when a window above it grows, it may be
// squeezed down to one line.
constexpr int min_win_height = 3, min_cmd_win_height = 3;
constexpr const char *win_height_usage = "Usage: winheight <win_name> [+ | -] <#lines>\n";
constexpr const char *xdb_win_height_usage = "Usage: w <#lines>\n";
constexpr const char *focus_usage = "Usage: focus {<win> | next | prev}\n";
constexpr const char *invalid_window =
    "Invalid window specified. \nThe window name specified must be valid and visible.\n";

std::string upper(std::string_view text) {
  std::string out(text);
  // The cast matters: toupper is undefined for a negative char, which a byte above 127 is where
  // char is signed.
  for (char &c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

/// A count as the commands read it: the leading digits, saturated.
int leading_number(const char *text) {
  // Text without digits gives 0, and strtol also takes leading blanks and a sign, so callers must
  // expect zero and negative results. "99999999999" comes out as INT_MAX, not as a wrapped number.
  const long value = std::strtol(text, nullptr, 10);
  return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// These layouts hold one code window over the command window; otherwise two windows share the
// space above it, and the height arithmetic differs.
bool one_code_window_layout() {
  return tui_current_layout() == SRC_COMMAND || tui_current_layout() == DISASSEM_COMMAND;
}

// First pass of a height change. The window's origin must already be right, because the execution
// column and the status line are placed from it here. The window stays hidden until
// make_visible_with_new_height is called for it.
void make_invisible_and_set_new_height(tui_win_info *win, int height) {
  tui_gen_win_info &generic = win->generic;
  tui_make_invisible(generic);
  generic.height = height;
  // The command window gives up one line and a framed window two: at height 15 the command window
  // shows 14 lines, a source window 13. At height 1 the command window still keeps its one line.
  generic.viewport_height = height > 1 ? height - 1 : height;
  if (generic.type != CMD_WIN) --generic.viewport_height;
  switch (generic.type) {
  case SRC_WIN:
  case DISASSEM_WIN: {
    if (tui_gen_win_info *column = win->source().execution_info) {
      tui_make_invisible(*column);
      column->height = height;
      column->origin.y = generic.origin.y;
      column->viewport_height = generic.viewport_height;
    }
    if (win->source().has_locator) {
      tui_gen_win_info &locator = *tui_locator_win_info_ptr();
      tui_make_invisible(locator);
      // The status line sits directly under the code window that carries it. Callers read this
      // position to place the command window, so that code window must get its height before they
      // do.
      locator.origin.y = generic.origin.y + height;
    }
    break;
  }
  // The register windows inside are dropped rather than resized; tui_display_all_data draws the
  // data again in the second pass.
  case DATA_WIN: tui_del_data_windows(win->data().regs_content); break;
  default: break;
  }
}

// Second pass of a height change: it expects the final origin and height in the window. A code
// window with neither content nor a selected frame is left empty, which is why the callers finish
// by erasing code windows whose content size is still 0.
void make_visible_with_new_height(tui_win_info *win) {
  tui_make_visible(win->generic);
  tui_check_and_display_highlight_if_needed(win);
  switch (win->generic.type) {
  case SRC_WIN:
  case DISASSEM_WIN: {
    if (tui_gen_win_info *column = win->source().execution_info) {
      tui_free_win_content(*column);
      tui_make_visible(*column);
    }
    tui_line_or_address where;
    symtab *s = get_current_source_symtab_and_line().symtab;
    // A window that had content keeps its top line or address. That position is copied out before
    // the content is freed, and the refill starts from it, so resizing does not jump back to the
    // selected frame.
    if (win->generic.content_size > 0) {
      where = win->source().start_line_or_addr;
      tui_free_win_content(win->generic);
      tui_update_source_window(win, win->source().arch, s, where, true);
    } else if (frame_info *frame = deprecated_safe_get_selected_frame()) {
      const symtab_and_line sal = find_frame_sal(frame);
      if (win->generic.type == SRC_WIN) {
        where = {LOA_LINE, sal.line, 0};
      } else {
        CORE_ADDR pc = 0;
        // The disassembly starts at the address found for the frame's source line, not at the
        // frame's own pc. The address stays 0 if the lookup sets nothing.
        find_line_pc(sal.symtab, sal.line, &pc);
        where = {LOA_ADDRESS, 0, pc};
      }
      tui_free_win_content(win->generic);
      tui_update_source_window(win, get_frame_arch(frame), sal.symtab, where, true);
    }
    if (tui_win_has_locator(win)) {
      tui_make_visible(*tui_locator_win_info_ptr());
      tui_show_locator_content();
    }
    break;
  }
  case DATA_WIN: tui_display_all_data(); break;
  case CMD_WIN: {
    win->command() = {};
    if (WINDOW *window = win->generic.handle) {
      // The size is set before the move because curses refuses to move a window to where it would
      // not fit. On a 24-line screen, a command window shrinking from 8 lines to 5 moves to row
      // 19, where its old 8 lines would run off the bottom.
      wresize(window, win->generic.height, win->generic.width);
      mvwin(window, win->generic.origin.y, win->generic.origin.x);
      // What it showed moved with it: it starts afresh at its new place.
      werase(window);
      tui_forget_input_line();
      wmove(window, 0, 0);
      wrefresh(window);
    }
    break;
  }
  default: break;
  }
}

/// The two windows above the command window in the two-window layouts.
std::pair<tui_win_info *, tui_win_info *> first_and_second() {
  // The first of the pair is the upper window. The second may be null when no source window is
  // listed, so new_height_ok and resize_two_windows test both; adjust_two_windows relies on the
  // former having done so.
  if (tui_current_layout() == SRC_DISASSEM_COMMAND) return {TUI_SRC_WIN(), TUI_DISASM_WIN()};
  tui_list &sources = tui_source_windows();
  return {TUI_DATA_WIN(), sources.count() > 0 ? sources.list[0] : nullptr};
}

// Answers whether the change can be made without altering anything, so a refused height leaves the
// screen as it was. The limits assured here are what the adjusting functions count on.
bool new_height_ok(tui_win_info *primary, int new_height) {
  if (new_height >= tui_term_height()) return false;
  // The lines the other windows must absorb: positive when this one shrinks, negative when it
  // grows. Going from 8 to 12 gives -4.
  const int diff = -(new_height - primary->generic.height);
  tui_win_info *command = TUI_CMD_WIN();
  if (command == nullptr) return false;
  if (one_code_window_layout()) {
    const bool is_command = primary == command;
    // On a 24-line terminal the command window may take 3 to 20 lines, which leaves 3 for the code
    // window and 1 for the status line. The code window may take 3 to 22, which leaves one line
    // each for the status line and the command window.
    if (is_command ? !(new_height <= tui_term_height() - 4 && new_height >= min_cmd_win_height)
                   : !(new_height <= tui_term_height() - 2 && new_height >= min_win_height))
      return false;
    tui_win_info *other =
        is_command ? (tui_source_windows().count() > 0 ? tui_source_windows().list[0] : nullptr) : command;
    return other != nullptr && new_height + other->generic.height + diff <= tui_term_height();
  }
  auto [first, second] = first_and_second();
  if (first == nullptr || second == nullptr) return false;
  // The two upper windows overlap by one row, hence the -1, and the status line adds one. Heights
  // 8, 9 and 7 thus fill 24 rows: the second window starts on row 7, the status line is row 16 and
  // the command window starts on row 17.
  const int current_total = first->generic.height + second->generic.height - 1 + command->generic.height + 1;
  int total = current_total, min_height = 0;
  bool ok;
  if (primary == command) {
    // Both upper windows together must keep 6 lines. Without that the loops in adjust_two_windows
    // that raise each to 3 would take lines from one another without end.
    ok =
        first->generic.height + second->generic.height + diff >= min_win_height * 2 && new_height >= min_cmd_win_height;
    if (ok) {
      total = new_height + first->generic.height + second->generic.height + diff;
      min_height = min_cmd_win_height;
    }
  } else {
    min_height = min_win_height;
    // Growth is paid for by the command window first, which may go down to one line. If it is too
    // short, the growth is still allowed when the other upper window could bear all of it and keep
    // 3 lines: with a command window of 7 and a difference of -8, the other needs at least 11.
    ok = command->generic.height + diff > 0;
    if (!ok) ok = (primary == first ? second->generic.height : first->generic.height) + diff >= min_height;
    if (ok)
      total = new_height + (primary == first ? second->generic.height : first->generic.height) +
              command->generic.height + diff;
  }
  return ok && new_height >= min_height && total <= current_total;
}

void adjust_one_code_window(tui_win_info *primary, int new_height, int diff) {
  tui_win_info *command = TUI_CMD_WIN();
  tui_win_info *code = tui_source_windows().list[0];
  make_invisible_and_set_new_height(primary, new_height);
  tui_win_info *other = primary == command ? code : command;
  make_invisible_and_set_new_height(other, other->generic.height + diff);
  // The status line was moved when the code window got its height, and the code window is always
  // one of the two handled above. Read any earlier, its position would be the old one.
  command->generic.origin.y = tui_locator_win_info_ptr()->origin.y + 1;
  make_visible_with_new_height(other);
  make_visible_with_new_height(primary);
  if (code->generic.content_size <= 0) tui_erase_source_content(code, true);
}

void adjust_two_windows(tui_win_info *primary, int new_height, int diff) {
  tui_win_info *command = TUI_CMD_WIN();
  auto [first, second] = first_and_second();
  tui_gen_win_info &locator = *tui_locator_win_info_ptr();
  if (primary == command) {
    // Each upper window takes half, and the odd line goes to the taller, or to the second when
    // they are equal. Heights 10 and 8 with a difference of -5 get -3 and -2, ending at 7 and 6.
    int first_split = diff / 2, second_split = first_split;
    if (diff % 2 != 0) {
      int &odd = first->generic.height > second->generic.height ? first_split : second_split;
      odd += diff < 0 ? -1 : 1;
    }
    // A window that would fall below 3 lines passes the shortage to its neighbour, keeping the sum
    // of the shares. Heights 4 and 9 with a difference of -5 start with shares -2 and -3; the
    // first would be 2, so the shares become -1 and -4, and the heights 3 and 5.
    while (first->generic.height + first_split < 3) {
      ++first_split;
      --second_split;
    }
    while (second->generic.height + second_split < 3) {
      ++second_split;
      --first_split;
    }
    make_invisible_and_set_new_height(first, first->generic.height + first_split);
    // The second window's origin is set before its height, since setting the height places its
    // execution column and possibly the status line from that origin. The one-row overlap lets the
    // two frames share a line.
    second->generic.origin.y = first->generic.height - 1;
    make_invisible_and_set_new_height(second, second->generic.height + second_split);
    command->generic.origin.y = locator.origin.y + 1;
    make_invisible_and_set_new_height(command, new_height);
  } else {
    // Takes from the other upper window the lines that the command window cannot supply while
    // keeping one. With a command window of 5 and a difference of -7, the loop runs three times:
    // the other window loses 3 lines and the command window 4.
    for (int i = command->generic.height + diff; i < 1; ++i) {
      if (primary == first)
        --second->generic.height;
      else
        --first->generic.height;
    }
    make_invisible_and_set_new_height(first, primary == first ? new_height : first->generic.height);
    second->generic.origin.y = first->generic.height - 1;
    make_invisible_and_set_new_height(second, primary == second ? new_height : second->generic.height);
    command->generic.origin.y = locator.origin.y + 1;
    make_invisible_and_set_new_height(command, std::max(command->generic.height + diff, 1));
  }
  make_visible_with_new_height(command);
  make_visible_with_new_height(second);
  make_visible_with_new_height(first);
  for (tui_win_info *win : {first, second})
    if (win->generic.content_size <= 0 && tui_win_is_source_type(win->generic.type))
      tui_erase_source_content(win, true);
}

/// The count and window of a scroll command's argument.
void parse_scrolling_args(const char *arg, tui_win_info **win, int *count) {
  // An argument that gives only a window leaves 0, which the vertical scrolls read as a page and
  // the horizontal ones as a single column.
  if (count != nullptr) *count = 0;
  *win = tui_win_with_focus();
  if (arg == nullptr) return;
  std::string_view rest(arg);
  if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
    const size_t blank = rest.find(' ');
    // The count is recognised only at the start of the argument, before the window's name. With
    // nothing after it, as in "5", the window with the focus is kept.
    if (count != nullptr) *count = leading_number(std::string(rest.substr(0, blank)).c_str());
    if (blank == std::string_view::npos) return;
    rest.remove_prefix(blank + 1);
  }
  while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  const std::string name = rest.empty() ? std::string("?") : upper(rest);
  tui_win_info *named = tui_partial_win_by_name(name.c_str());
  if (named == nullptr || !named->generic.is_visible) error("%s", invalid_window);
  // The command window does not scroll, so naming it means the first code window. A command window
  // that merely has the focus is not replaced, and then nothing scrolls.
  if (named == TUI_CMD_WIN()) named = tui_source_windows().count() > 0 ? tui_source_windows().list[0] : nullptr;
  *win = named;
}

void scroll_command(tui_scroll_direction direction, const char *arg) {
  tui_enable();
  // This 1 survives only when there is no argument, because the parser is then given no count to
  // clear. So "+" alone moves one line, while "+ src" moves a page.
  int count = 1;
  tui_win_info *win = nullptr;
  if (arg == nullptr)
    parse_scrolling_args(arg, &win, nullptr);
  else
    parse_scrolling_args(arg, &win, &count);
  tui_scroll(direction, win, count);
}

void refresh_command(command_args, int) {
  tui_enable();
  tui_refresh_all_win();
}

void tabset_command(command_args arg, int) {
  tui_enable();
  if (arg == nullptr) return;
  const int width = leading_number(arg);
  if (width > 0)
    tui_set_default_tab_len(width);
  else
    warning("Tab widths greater than 0 must be specified.");
}

void info_win_command(command_args, int) {
  tui_enable();
  for (tui_win_info *win : tui_all_windows()) {
    if (!win->generic.is_visible) continue;
    if (win == tui_win_with_focus())
      printf_filtered("        %s\t(%d lines)  <has focus>\n", tui_win_name(win->generic), win->generic.height);
    else
      printf_filtered("        %s\t(%d lines)\n", tui_win_name(win->generic), win->generic.height);
  }
}

void focus_command(command_args arg, int) {
  tui_enable();
  if (arg == nullptr) {
    warning("Incorrect Number of Arguments.\n%s", focus_usage);
    return;
  }
  const std::string name = upper(arg);
  tui_win_info *win;
  // The words for next and previous are tried before the window names, so an abbreviation that
  // matches both moves the focus along.
  if (subset_compare(name, "NEXT"))
    win = tui_next_win(tui_win_with_focus());
  else if (subset_compare(name, "PREV"))
    win = tui_prev_win(tui_win_with_focus());
  else
    win = tui_partial_win_by_name(name.c_str());
  if (win == nullptr || !win->generic.is_visible) {
    warning("%s", invalid_window);
  } else {
    tui_set_win_focus_to(win);
    // With another window in focus, curses decodes the arrow and paging keys into single key
    // codes. With the focus in the command window the decoding is off, and the keys' raw sequences
    // reach the line editor.
    if (TUI_CMD_WIN() != nullptr && TUI_CMD_WIN()->generic.handle != nullptr)
      keypad(TUI_CMD_WIN()->generic.handle, win != TUI_CMD_WIN());
  }
  if (TUI_DATA_WIN() != nullptr && TUI_DATA_WIN()->generic.is_visible) tui_refresh_data_win();
  if (tui_win_with_focus() != nullptr)
    printf_filtered("Focus set to %s window.\n", tui_win_name(tui_win_with_focus()->generic));
}

void winheight_command(command_args arg, int) {
  tui_enable();
  if (arg == nullptr) {
    printf_unfiltered("%s", win_height_usage);
    return;
  }
  std::string_view text(arg);
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) {
    printf_unfiltered("%s", win_height_usage);
    return;
  }
  const std::string name = upper(text.substr(0, blank));
  tui_win_info *win = tui_partial_win_by_name(name.c_str());
  if (win == nullptr || !win->generic.is_visible) {
    warning("%s", invalid_window);
    return;
  }
  std::string_view size = text.substr(blank);
  while (!size.empty() && size[0] == ' ') size.remove_prefix(1);
  if (size.empty()) return;
  bool negate = false, fixed = true;
  // A sign makes the number relative to the present height: with the source window at 15,
  // "winheight src -5" asks for 10 and "winheight src 5" for 5. The sign is stripped first, so the
  // number itself must be positive.
  if (size[0] == '+' || size[0] == '-') {
    negate = size[0] == '-';
    fixed = false;
    size.remove_prefix(1);
  }
  const int number = leading_number(std::string(size).c_str());
  if (number <= 0) {
    warning("Invalid window height specified.\n%s", win_height_usage);
    return;
  }
  const long change = negate ? -long(number) : long(number);
  // The sum is formed as a long and checked against the range of int before it is narrowed, since
  // a saturated count added to a height would overflow an int.
  const long height = fixed ? change : long(win->generic.height) + change;
  if (height < INT_MIN || height > INT_MAX || tui_adjust_win_heights(win, int(height)) == TUI_FAILURE)
    warning("Invalid window height specified.\n%s", win_height_usage);
  else
    tui_update_vesk_sizes();
}

void xdb_window_command(command_args arg, int) {
  tui_enable();
  // The argument counts the lines above the command window, not the window's own: "w 15" on a
  // 24-line terminal asks for a command window of 24 - 15 - 1 = 8 lines.
  const int lines = arg != nullptr ? leading_number(arg) : 0;
  if (lines > 0 && TUI_CMD_WIN() != nullptr &&
      tui_adjust_win_heights(TUI_CMD_WIN(), tui_term_height() - lines - 1) == TUI_SUCCESS)
    return;
  warning("Invalid window height specified.\n%s", xdb_win_height_usage);
}

} // namespace

void tui_set_win_focus_to(tui_win_info *win) {
  if (win == nullptr) return;
  tui_win_info *focus = tui_win_with_focus();
  // The command window has no highlight to take away or give, so moving the focus to or from it
  // redraws only the other window's.
  if (focus != nullptr && focus->generic.type != CMD_WIN) tui_unhighlight_win(focus);
  tui_set_win_with_focus(win);
  if (win->generic.type != CMD_WIN) tui_highlight_win(win);
}

void tui_scroll_forward(tui_win_info *win, int n) {
  if (win == nullptr || win == TUI_CMD_WIN()) return;
  // A page is one line less than the window shows, so that a line of the old view remains: a
  // window of 15 lines shows 13 and scrolls by 12.
  const int count = n == 0 ? win->generic.height - 3 : n;
  if (win == TUI_SRC_WIN())
    tui_vertical_source_scroll(FORWARD_SCROLL, count);
  else if (win == TUI_DISASM_WIN())
    tui_vertical_disassem_scroll(FORWARD_SCROLL, count);
  else if (win == TUI_DATA_WIN())
    tui_vertical_data_scroll(FORWARD_SCROLL, count);
}

void tui_scroll_backward(tui_win_info *win, int n) {
  if (win == nullptr || win == TUI_CMD_WIN()) return;
  const int count = n == 0 ? win->generic.height - 3 : n;
  if (win == TUI_SRC_WIN())
    tui_vertical_source_scroll(BACKWARD_SCROLL, count);
  else if (win == TUI_DISASM_WIN())
    tui_vertical_disassem_scroll(BACKWARD_SCROLL, count);
  else if (win == TUI_DATA_WIN())
    tui_vertical_data_scroll(BACKWARD_SCROLL, count);
}

void tui_scroll_left(tui_win_info *win, int n) {
  if (win == nullptr || win == TUI_CMD_WIN() || !tui_win_is_source_type(win->generic.type)) return;
  tui_horizontal_source_scroll(win, LEFT_SCROLL, n == 0 ? 1 : n);
}

void tui_scroll_right(tui_win_info *win, int n) {
  if (win == nullptr || win == TUI_CMD_WIN() || !tui_win_is_source_type(win->generic.type)) return;
  tui_horizontal_source_scroll(win, RIGHT_SCROLL, n == 0 ? 1 : n);
}

void tui_scroll(tui_scroll_direction direction, tui_win_info *win, int n) {
  switch (direction) {
  case FORWARD_SCROLL: tui_scroll_forward(win, n); break;
  case BACKWARD_SCROLL: tui_scroll_backward(win, n); break;
  case LEFT_SCROLL: tui_scroll_left(win, n); break;
  case RIGHT_SCROLL: tui_scroll_right(win, n); break;
  }
}

// Success also covers a height that is already in place, and then nothing is redrawn. Otherwise
// the command window may have changed too, so a caller that wants the pager to follow must call
// tui_update_vesk_sizes itself.
tui_status tui_adjust_win_heights(tui_win_info *primary, int new_height) {
  if (primary == nullptr || TUI_CMD_WIN() == nullptr || tui_source_windows().count() == 0) return TUI_FAILURE;
  if (!new_height_ok(primary, new_height)) return TUI_FAILURE;
  if (new_height == primary->generic.height) return TUI_SUCCESS;
  const int diff = -(new_height - primary->generic.height);
  if (one_code_window_layout())
    adjust_one_code_window(primary, new_height, diff);
  else
    adjust_two_windows(primary, new_height, diff);
  return TUI_SUCCESS;
}

void tui_refresh_all_win() {
  // Makes curses repaint the whole screen at the next refresh instead of sending only what it
  // believes has changed, which clears away whatever another program wrote there.
  clearok(curscr, TRUE);
  const std::vector<tui_win_info *> all = tui_all_windows();
  tui_refresh_all(all);
  for (tui_win_info *win : all) {
    if (!win->generic.is_visible) continue;
    switch (win->generic.type) {
    case SRC_WIN:
    case DISASSEM_WIN:
      tui_show_source_content(win);
      tui_check_and_display_highlight_if_needed(win);
      tui_erase_exec_info_content(win);
      tui_update_exec_info(win);
      break;
    case DATA_WIN: tui_refresh_data_win(); break;
    default: break;
    }
  }
  tui_show_locator_content();
}

// Sets the pager's width and height through the ordinary set commands. tui_enable calls it after
// marking the mode on and tui_disable after marking it off, so that the test here picks the
// command window's size in the one case and the terminal's in the other.
void tui_update_vesk_sizes() {
  const bool active = tui_active() && TUI_CMD_WIN() != nullptr;
  const int width = active ? TUI_CMD_WIN()->generic.width : tui_term_width();
  const int height = active ? TUI_CMD_WIN()->generic.height : tui_term_height();
  execute_command(::format("set width %d", width).c_str(), 0);
  execute_command(::format("set height %d", height).c_str(), 0);
}

namespace {

/// How the terminal's size changed, and each window's share of the height.
struct size_change {
  int width_diff, height_diff, split_diff, screen_height;
  /// The most lines the code windows may take together.
  int most() const { return screen_height - min_cmd_win_height - 1; }
};

/// A window's new height: its own when the height did not change, else its share, within the bounds.
int grown_height(const size_change &change, int height, bool too_tall, int too_tall_height) {
  if (change.height_diff == 0) return height;
  if (too_tall) return too_tall_height;
  // A share that would use up the whole window leaves it the minimum instead: height 5 with a
  // share of -5 becomes 3.
  if (height + change.split_diff <= 0) return min_win_height;
  return height + change.split_diff;
}

void resize_one_code_window(const size_change &change) {
  tui_win_info *command = TUI_CMD_WIN();
  tui_gen_win_info &locator = *tui_locator_win_info_ptr();
  tui_win_info *first = tui_source_windows().list[0];
  first->generic.width += change.width_diff;
  locator.width += change.width_diff;
  const bool too_tall = first->generic.height + change.split_diff >= change.most();
  make_invisible_and_set_new_height(first, grown_height(change, first->generic.height, too_tall, change.most()));
  command->generic.origin.y = locator.origin.y + 1;
  command->generic.width += change.width_diff;
  // The command window gets whatever remains below the status line, including the lines lost in
  // rounding the shares. From 24 to 29 lines the share is 5 / 2 = 2, so a code window of 15
  // becomes 17 and a command window of 8 becomes 11.
  make_invisible_and_set_new_height(command, change.screen_height - command->generic.origin.y);
  make_visible_with_new_height(first);
  make_visible_with_new_height(command);
  if (first->generic.content_size <= 0) tui_erase_source_content(first, true);
}

void resize_two_windows(const size_change &change) {
  tui_win_info *command = TUI_CMD_WIN();
  tui_gen_win_info &locator = *tui_locator_win_info_ptr();
  auto [first, second] = first_and_second();
  if (first == nullptr || second == nullptr) return;
  first->generic.width += change.width_diff;
  second->generic.width += change.width_diff;
  const int most = change.most();
  const auto too_tall = [&] { return first->generic.height + second->generic.height + change.split_diff * 2 >= most; };
  // When the pair would be too tall it splits the available lines, and the second window gets the
  // odd one. A 31-line screen allows 27, giving 13 and 14.
  make_invisible_and_set_new_height(first, grown_height(change, first->generic.height, too_tall(), most / 2));
  locator.width += change.width_diff;
  // The second window's test counts the first window at its new height.
  const int second_height = grown_height(change, second->generic.height, too_tall(), most / 2 + most % 2);
  second->generic.origin.y = first->generic.height - 1;
  make_invisible_and_set_new_height(second, second_height);
  command->generic.origin.y = locator.origin.y + 1;
  command->generic.width += change.width_diff;
  // The rest of the screen: the windows above may have been held to their bounds, and the command window's own
  // share of the change would then leave it too short, or with no line at all.
  make_invisible_and_set_new_height(command, std::max(change.screen_height - command->generic.origin.y, 1));
  make_visible_with_new_height(first);
  make_visible_with_new_height(second);
  make_visible_with_new_height(command);
  for (tui_win_info *win : {first, second})
    if (win->generic.content_size <= 0 && tui_win_is_source_type(win->generic.type))
      tui_erase_source_content(win, true);
}

/// Windows that the layout does not show are made again, for the new size, when they are next asked for.
void forget_hidden_windows() {
  for (int type = SRC_WIN; type < MAX_MAJOR_WINDOWS; ++type) {
    std::unique_ptr<tui_win_info> &slot = tui_windows().windows[type];
    if (type == CMD_WIN || !slot || slot->generic.is_visible) continue;
    // Only its own curses windows: the status line belongs to the windows that are shown.
    if (type == DATA_WIN) tui_free_data_content(slot->data().regs_content);
    tui_delete_win(slot->generic.handle);
    // The focus moves to the command window before the slot is reset, because the reset destroys
    // the window and the focus would otherwise point at freed memory.
    if (tui_win_with_focus() == slot.get()) tui_set_win_with_focus(TUI_CMD_WIN());
    slot.reset();
  }
}

} // namespace

// Returns true only after laying the windows out again. Each early false leaves the recorded
// terminal size alone, so a change that could not be handled for want of windows is still seen by
// a later call.
bool tui_resize_all() {
  struct winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  const int screen_height = size.ws_row, screen_width = size.ws_col;
  const int width_diff = screen_width - tui_term_width();
  const int height_diff = screen_height - tui_term_height();
  if (width_diff == 0 && height_diff == 0) return false;
  tui_win_info *command = TUI_CMD_WIN();
  if (command == nullptr || tui_source_windows().count() == 0) return false;
  tui_win_info *focus = tui_win_with_focus();
  resizeterm(screen_height, screen_width);
  if (focus != command) keypad(command->generic.handle, FALSE);
  tui_set_term_height_to(screen_height);
  tui_set_term_width_to(screen_width);
  const int windows = one_code_window_layout() ? 2 : 3;
  // The difference is divided among all the windows, the command window included, and rounds
  // toward zero. The command window does not use its share but takes the rest of the screen.
  const size_change change{width_diff, height_diff, height_diff / windows, screen_height};
  erase();
  clearok(curscr, TRUE);
  refresh();
  if (one_code_window_layout())
    resize_one_code_window(change);
  else
    resize_two_windows(change);
  forget_hidden_windows();
  tui_update_vesk_sizes();
  if (focus != command) keypad(command->generic.handle, TRUE);
  return true;
}

// The compatibility setting is read once, here, so the names "U" and "w" exist only if it was on
// by the time the commands were registered.
void _initialize_tui_win() {
  add_com("refresh", class_tui, refresh_command, "Refresh the terminal display.\n");
  if (compatibility().xdb_commands) add_com_alias("U", "refresh", class_tui, false);
  add_com("tabset", class_tui, tabset_command,
          "Set the width (in characters) of tab stops.\n"
          "Usage: tabset <n>\n");
  add_com("winheight", class_tui, winheight_command,
          "Set the height of a specified window.\n"
          "Usage: winheight <win_name> [+ | -] <#lines>\n"
          "Window names are:\n"
          "src  : the source window\n"
          "cmd  : the command window\n"
          "asm  : the disassembly window\n"
          "regs : the register display\n");
  add_com_alias("wh", "winheight", class_tui, false);
  add_info("win", info_win_command, "List of all displayed windows.\n");
  add_com("focus", class_tui, focus_command,
          "Set focus to named window or next/prev window.\n"
          "Usage: focus {<win> | next | prev}\n"
          "Valid Window names are:\n"
          "src  : the source window\n"
          "asm  : the disassembly window\n"
          "regs : the register display\n"
          "cmd  : the command window\n");
  add_com_alias("fs", "focus", class_tui, false);
  add_com(
      "+", class_tui, [](command_args arg, int) { scroll_command(FORWARD_SCROLL, arg); },
      "Scroll window forward.\nUsage: + [win] [n]\n");
  add_com(
      "-", class_tui, [](command_args arg, int) { scroll_command(BACKWARD_SCROLL, arg); },
      "Scroll window backward.\nUsage: - [win] [n]\n");
  add_com(
      "<", class_tui, [](command_args arg, int) { scroll_command(LEFT_SCROLL, arg); },
      "Scroll window forward.\nUsage: < [win] [n]\n");
  add_com(
      ">", class_tui, [](command_args arg, int) { scroll_command(RIGHT_SCROLL, arg); },
      "Scroll window backward.\nUsage: > [win] [n]\n");
  if (compatibility().xdb_commands)
    add_com("w", class_xdb, xdb_window_command,
            "XDB compatibility command for setting the height of a command window.\n"
            "Usage: w <#lines>\n");
}

} // namespace vesk
