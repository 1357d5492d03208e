// The window commands (focus, winheight, refresh, tabset, info win and the scroll commands), changing window
// heights, and following a change of the terminal's size.
#pragma once

#include "vesk/tui/window_model.h"

namespace vesk {

void tui_set_win_focus_to(tui_win_info *win);
void tui_scroll_forward(tui_win_info *win, int n);
void tui_scroll_backward(tui_win_info *win, int n);
void tui_scroll_left(tui_win_info *win, int n);
void tui_scroll_right(tui_win_info *win, int n);
void tui_scroll(tui_scroll_direction direction, tui_win_info *win, int n);
tui_status tui_adjust_win_heights(tui_win_info *primary, int new_height);
/// Lays the windows out again for the terminal's new size.
void tui_resize_all();
void tui_refresh_all_win();
/// Tells the pager the size of the command window while the windows are up, else the terminal's.
void tui_update_vesk_sizes();

void _initialize_tui_win();

} // namespace vesk
