// The register window: the registers of one register group in columns, with the values that changed since the last
// stop highlighted; and the "tui" and "tui reg" commands.
#pragma once

#include "vesk/tui/window_model.h"

#include <string>
#include <string_view>

namespace vesk {

class command_table;
class frame_info;

/// Shows GROUP (the general group when null).
void tui_show_registers(const reggroup *group);
/// Formats the registers again after a stop or a register change, and redraws those that changed.
void tui_check_register_values(frame_info *frame);
void tui_check_data_values(frame_info *frame);
void tui_display_all_data();
void tui_refresh_data_win();
/// Empties the window; with a message it is written in the middle.
void tui_erase_data_content(const char *prompt);
void tui_vertical_data_scroll(tui_scroll_direction direction, int n);
void tui_display_data_from_line(int line);
void tui_display_registers_from(int first);
/// The text of one register as "info registers" writes it, without its final newline.
std::string tui_register_format(frame_info *frame, int regnum);

/// Register lines: the number of lines for `count` items in `columns`, the line of an item and its first item.
int tui_last_regs_line_no(int count, int columns);
int tui_line_from_reg_element_no(int element_no, int columns, int count);
int tui_first_reg_element_no_inline(int line_no, int columns, int count);
/// The display width of TEXT, a tab counting up to the next multiple of 8.
int tui_register_text_width(std::string_view text);

/// The "tui" prefix; the text interface's own subcommands go under it.
command_table &tui_command_list();

void _initialize_tui_regs();

} // namespace vesk
