// The curses side of the text windows: making, boxing, highlighting, showing, hiding and refreshing them, and the
// three border settings that decide how borders are drawn.
#pragma once

#include "vesk/tui/window_model.h"

#include <span>

namespace vesk {

void tui_make_window(tui_gen_win_info &win, bool box_it);
void tui_make_visible(tui_gen_win_info &win);
void tui_make_invisible(tui_gen_win_info &win);
void tui_make_all_visible();
void tui_make_all_invisible();
void tui_refresh_win(tui_gen_win_info &win);
void tui_refresh_all(std::span<tui_win_info *const> list);
/// Every major window, in kind order, that exists.
std::vector<tui_win_info *> tui_all_windows();
void tui_highlight_win(tui_win_info *win);
void tui_unhighlight_win(tui_win_info *win);
void tui_check_and_display_highlight_if_needed(tui_win_info *win);
/// Draws the border in the active or the normal mode, with the window's title.
void tui_box_win(tui_gen_win_info &win, bool highlight);
/// Translates the settings into the border's attributes and characters; whether the attributes or the lower-right
/// corner changed, so that the caller redraws.
bool tui_update_variables();

void _initialize_tui_win_general();

} // namespace vesk
