/*
 * Holds the border settings in one shared object, translates their words into curses attributes
 * and characters, and draws, shows, hides and refreshes windows with the result. Changing a
 * setting leads through set_border_setting to tui_update_variables, and what that stores is read
 * by tui_box_win at each drawing. Windows get their curses handle from tui_make_window; hiding one
 * drops the handle and showing it makes another, so drawing and refreshing must cope with a null
 * handle. The command window is left out of showing, hiding and refreshing.
 */
#include "vesk/tui/window_primitives.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/pager.h"
#include "vesk/tui/register_window.h"
#include "vesk/tui/text_interface.h"
#include "vesk/tui/window_commands.h"

#include <algorithm>
#include <cstring>
#include <curses.h>

namespace vesk {
namespace {

// border_settings picks its defaults from these arrays by index, so inserting or reordering words
// changes the defaults. A new word also needs a row in the matching translation table, or it draws
// as the fallback, and a line in the help text.
const char *const tui_border_kind_enums[] = {"space", "ascii", "acs", nullptr};
const char *const tui_border_mode_enums[] = {"normal",        "standout", "reverse",       "half",
                                             "half-standout", "bold",     "bold-standout", nullptr};

struct border_settings {
  // By index the defaults are "acs", "normal" and "bold-standout"; the translated values below
  // must agree with the two modes, or the first translation reports a change.
  const char *kind = tui_border_kind_enums[2];
  const char *mode = tui_border_mode_enums[0];
  const char *active_mode = tui_border_mode_enums[6];
  // What the settings translate to.
  int attrs = A_NORMAL, active_attrs = A_BOLD | A_STANDOUT;
  // Plain ASCII stands in until the first translation. With the default kind "acs", that call
  // compares '+' with ACS_LRCORNER and so asks for a redraw.
  chtype vline = '|', hline = '-', ulcorner = '+', urcorner = '+', llcorner = '+', lrcorner = '+';
  // Registration hands out references to these tables, so they live in the object that is never
  // destroyed.
  command_table set_tui_list, show_tui_list;
};

border_settings &borders() {
  // Never destroyed, as the other command tables are: taking them apart would only slow the exit.
  static border_settings &s = *new border_settings;
  return s;
}

/// One row of a translation table; the fallback follows the end marker.
struct translate_row {
  const char *name;
  int value;
};

// The search stops at the first null name and takes the row after it when nothing matched, so both
// closing rows must stay, in this order.
constexpr translate_row border_mode_translate[] = {
    {"normal", A_NORMAL},
    {"standout", A_STANDOUT},
    {"reverse", A_REVERSE},
    {"half", A_DIM},
    {"half-standout", A_DIM | A_STANDOUT},
    {"bold", A_BOLD},
    {"bold-standout", A_BOLD | A_STANDOUT},
    {nullptr, 0},
    {nullptr, A_NORMAL},
};

/// The characters of one border kind: vertical, horizontal and the four corners; -1 for the alternate set's own.
struct border_kind_row {
  const char *name;
  int vline, hline, ul, ur, ll, lr;
};
constexpr border_kind_row border_kind_translate[] = {
    {"space", ' ', ' ', ' ', ' ', ' ', ' '}, {"ascii", '|', '-', '+', '+', '+', '+'},
    {"acs", -1, -1, -1, -1, -1, -1},         {nullptr, 0, 0, 0, 0, 0, 0},
    {nullptr, '|', '-', '+', '+', '+', '+'},
};

// Compares text, not pointers, so the name must not be null. "bold" stops at row 5 and gives
// A_BOLD; an unknown word runs to the end marker at row 7 and gives row 8, A_NORMAL.
int translate_mode(const char *name) {
  size_t i = 0;
  for (; border_mode_translate[i].name != nullptr; ++i)
    if (std::strcmp(name, border_mode_translate[i].name) == 0) return border_mode_translate[i].value;
  return border_mode_translate[i + 1].value;
}

// Works as translate_mode does, but returns the whole row; an unknown kind gets the last row,
// which draws like "ascii". The reference is to a constant table and stays valid.
const border_kind_row &translate_kind(const char *name) {
  size_t i = 0;
  for (; border_kind_translate[i].name != nullptr; ++i)
    if (std::strcmp(name, border_kind_translate[i].name) == 0) return border_kind_translate[i];
  return border_kind_translate[i + 1];
}

// Runs after any of the three settings is changed. The translation comes first in the condition,
// so it is done even while the text interface is inactive; only the repaint depends on that.
void set_border_setting(const char *, int, cmd_list_element *) {
  if (tui_update_variables() && tui_active()) tui_refresh_all_win();
}

} // namespace

// Starts from the words the commands store and compares each result with the one kept from the
// last call, so a second call with nothing changed returns false.
bool tui_update_variables() {
  border_settings &s = borders();
  bool need_redraw = false;
  const int attrs = translate_mode(s.mode);
  if (attrs != s.attrs) {
    s.attrs = attrs;
    need_redraw = true;
  }
  const int active = translate_mode(s.active_mode);
  if (active != s.active_attrs) {
    s.active_attrs = active;
    need_redraw = true;
  }
  const border_kind_row &kind = translate_kind(s.kind);
  // The alternate character set's line drawing is only known once curses runs.
  const bool acs = kind.vline < 0;
  const chtype lr = acs ? ACS_LRCORNER : chtype(kind.lr);
  // One corner is enough to tell the kinds apart: it is ' ' for "space", '+' for "ascii" and the
  // alternate set's own for "acs". A new kind that shares its lower-right corner with another
  // would not be noticed here.
  if (lr != s.lrcorner) need_redraw = true;
  s.lrcorner = lr;
  s.llcorner = acs ? ACS_LLCORNER : chtype(kind.ll);
  s.ulcorner = acs ? ACS_ULCORNER : chtype(kind.ul);
  s.urcorner = acs ? ACS_URCORNER : chtype(kind.ur);
  s.hline = acs ? ACS_HLINE : chtype(kind.hline);
  s.vline = acs ? ACS_VLINE : chtype(kind.vline);
  return need_redraw;
}

// Only changes the curses window in memory; nothing reaches the screen until the caller refreshes
// it, as the two highlight functions do.
void tui_box_win(tui_gen_win_info &win, bool highlight) {
  WINDOW *window = win.handle;
  if (window == nullptr) return;
  const border_settings &s = borders();
  const int attrs = highlight ? s.active_attrs : s.attrs;
  // The attributes stay on for both border and title and are switched off at the end, so that text
  // written later does not inherit them.
  wattron(window, attrs);
  wborder(window, s.vline, s.vline, s.hline, s.hline, s.ulcorner, s.urcorner, s.llcorner, s.lrcorner);
  // Must follow wborder, because the title is written over the top border, from column 3 of row 0.
  if (!win.title.empty()) mvwaddstr(window, 0, 3, win.title.c_str());
  wattroff(window, attrs);
}

// Overwrites the handle without deleting an earlier one, so the window must not already own a
// curses window. If curses cannot make one, the handle is left null and is_visible is not touched
// here.
void tui_make_window(tui_gen_win_info &win, bool box_it) {
  // The status line is drawn on the first of its two lines; a curses window over the second would blank the command
  // window's first line at each refresh.
  const int lines = win.type == LOCATOR_WIN ? std::min(win.height, 1) : win.height;
  WINDOW *window = newwin(lines, win.width, win.origin.y, win.origin.x);
  // Stored before boxing, since tui_box_win finds the curses window through it.
  win.handle = window;
  if (window == nullptr) return;
  if (box_it) tui_box_win(win, false);
  win.is_visible = true;
  // A status line filled to its last column must not scroll itself away.
  scrollok(window, win.type == LOCATOR_WIN ? FALSE : TRUE);
}

namespace {

// Does nothing when the window is already in the wanted state, which keeps a handle from being
// made or deleted twice. A window shown again is a fresh curses window with at most its border and
// title, so its text has to be drawn anew. Auxiliary windows get no border.
void make_visible(tui_gen_win_info &win, bool visible) {
  // The command window is curses' own standard screen's neighbour and is never hidden.
  if (win.type == CMD_WIN) return;
  if (visible) {
    if (win.is_visible) return;
    tui_make_window(win, !tui_win_is_auxillary(win.type));
    win.is_visible = true;
  } else {
    if (!win.is_visible) return;
    tui_delete_win(win.handle);
    // Cleared at once, because boxing and refreshing take a non-null handle as usable.
    win.handle = nullptr;
    win.is_visible = false;
  }
}

// A source or disassembly window has its execution column in a separate window, which is switched
// along with it so that the two never differ.
void make_all(bool visible) {
  for (tui_win_info *win : tui_all_windows()) {
    if (win->generic.type == CMD_WIN) continue;
    if (tui_win_is_source_type(win->generic.type) && win->source().execution_info != nullptr)
      make_visible(*win->source().execution_info, visible);
    make_visible(win->generic, visible);
  }
}

} // namespace

void tui_make_visible(tui_gen_win_info &win) { make_visible(win, true); }
void tui_make_invisible(tui_gen_win_info &win) { make_visible(win, false); }
void tui_make_all_visible() { make_all(true); }
void tui_make_all_invisible() { make_all(false); }

// Kinds that have no window are skipped, so callers get no null entries. The pointers are borrowed
// from the window list.
std::vector<tui_win_info *> tui_all_windows() {
  std::vector<tui_win_info *> all;
  for (int type = 0; type < MAX_MAJOR_WINDOWS; ++type)
    if (tui_win_info *win = tui_win_list(tui_win_type(type))) all.push_back(win);
  return all;
}

void tui_refresh_win(tui_gen_win_info &win) {
  if (win.type == CMD_WIN) return;
  // With registers on show, each item has its own curses window. They are queued with wnoutrefresh
  // and sent by one doupdate, so the screen is updated once and not per item. An empty register
  // list falls through to the plain case below.
  if (win.type == DATA_WIN && TUI_DATA_WIN() != nullptr && !TUI_DATA_WIN()->data().regs_content.empty()) {
    // The register window is drawn by its items.
    for (auto &element : TUI_DATA_WIN()->data().regs_content) {
      tui_gen_win_info &item = element->data_window();
      if (item.handle != nullptr) {
        touchwin(item.handle);
        wnoutrefresh(item.handle);
      }
    }
    doupdate();
    return;
  }
  if (win.handle != nullptr) {
    // touchwin marks every line as changed; without it curses would send only what it believes
    // differs and leave places overwritten by another window.
    touchwin(win.handle);
    wrefresh(win.handle);
  }
}

// Null and invisible entries are allowed and skipped.
void tui_refresh_all(std::span<tui_win_info *const> list) {
  for (tui_win_info *win : list) {
    if (win == nullptr || !win->generic.is_visible) continue;
    if (win->generic.type == SRC_WIN || win->generic.type == DISASSEM_WIN) {
      if (tui_gen_win_info *column = win->source().execution_info; column && column->handle) {
        touchwin(column->handle);
        tui_refresh_win(*column);
      }
    }
    if (win->generic.handle != nullptr) touchwin(win->generic.handle);
    tui_refresh_win(win->generic);
  }
  // Refreshed whatever the list holds, even an empty one.
  tui_gen_win_info *locator = tui_locator_win_info_ptr();
  if (locator->is_visible && locator->handle != nullptr) {
    touchwin(locator->handle);
    tui_refresh_win(*locator);
  }
}

// Draws the border in the active mode, sends it to the screen and then records the state. Windows
// that cannot be highlighted are left as they are.
void tui_highlight_win(tui_win_info *win) {
  if (win == nullptr || !win->can_highlight || win->generic.handle == nullptr) return;
  tui_box_win(win->generic, true);
  wrefresh(win->generic.handle);
  tui_set_win_highlight(win, true);
}

void tui_unhighlight_win(tui_win_info *win) {
  if (win == nullptr || win->generic.handle == nullptr) return;
  tui_box_win(win->generic, false);
  wrefresh(win->generic.handle);
  tui_set_win_highlight(win, false);
}

// Redraws the border from the recorded state, for use after something has drawn over it or the
// window was remade.
void tui_check_and_display_highlight_if_needed(tui_win_info *win) {
  if (win == nullptr || win->generic.type == CMD_WIN) return;
  if (win->is_highlighted)
    tui_highlight_win(win);
  else
    tui_unhighlight_win(win);
}

void _initialize_tui_win_general() {
  // The commands keep the addresses of the words in this object, so a set command writes straight
  // into what tui_update_variables reads.
  border_settings &s = borders();
  command_tables &t = tables();
  add_prefix_cmd(
      "tui", class_tui,
      [](command_args, int) { help_list(borders().set_tui_list, "set tui ", all_commands, *vesk_stdout()); },
      "TUI configuration variables", s.set_tui_list, "set tui ", 0, t.setlist);
  add_prefix_cmd(
      "tui", class_tui, [](command_args, int from_tty) { cmd_show_list(borders().show_tui_list, from_tty, ""); },
      "TUI configuration variables", s.show_tui_list, "show tui ", 0, t.showlist);
  add_setshow_enum_cmd("border-kind", no_class, tui_border_kind_enums, &s.kind,
                       "Set the kind of border for TUI windows.", "Show the kind of border for TUI windows.",
                       "This variable controls the border of TUI windows:\n"
                       "space           use a white space\n"
                       "ascii           use ascii characters + - | for the border\n"
                       "acs             use the Alternate Character Set",
                       set_border_setting, show_sentence("The kind of border for TUI windows is \"%s\".\n"),
                       s.set_tui_list, s.show_tui_list);
  // Shared by both mode settings, which take the same words; each puts its own first line before
  // it.
  static constexpr const char *mode_help = "normal          normal display\n"
                                           "standout        use highlight mode of terminal\n"
                                           "reverse         use reverse video mode\n"
                                           "half            use half bright\n"
                                           "half-standout   use half bright and standout mode\n"
                                           "bold            use extra bright or bold\n"
                                           "bold-standout   use extra bright or bold with standout mode";
  add_setshow_enum_cmd(
      "border-mode", no_class, tui_border_mode_enums, &s.mode,
      "Set the attribute mode to use for the TUI window borders.",
      "Show the attribute mode to use for the TUI window borders.",
      std::string("This variable controls the attributes to use for the window borders:\n") + mode_help,
      set_border_setting, show_sentence("The attribute mode to use for the TUI window borders is \"%s\".\n"),
      s.set_tui_list, s.show_tui_list);
  add_setshow_enum_cmd(
      "active-border-mode", no_class, tui_border_mode_enums, &s.active_mode,
      "Set the attribute mode to use for the active TUI window border.",
      "Show the attribute mode to use for the active TUI window border.",
      std::string("This variable controls the attributes to use for the active window border:\n") + mode_help,
      set_border_setting, show_sentence("The attribute mode to use for the active TUI window border is \"%s\".\n"),
      s.set_tui_list, s.show_tui_list);
}

} // namespace vesk
