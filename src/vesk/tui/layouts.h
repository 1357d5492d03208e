// Layouts: which windows share the screen and where, switching between them, and the "layout" command.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/tui/window_model.h"

#include <optional>
#include <string_view>

namespace vesk {

/// One window's place on the screen.
struct tui_window_place {
  int height = 0, width = 0, x = 0, y = 0;
};

/// Where a layout puts its windows on a screen of `height` by `width` whose command window is `cmd_height` lines.
struct tui_layout_geometry {
  tui_window_place source, disassembly, data, locator, command;
};
tui_layout_geometry tui_layout_geometry_of(tui_layout_type layout, int height, int width, int cmd_height);

/// The one way to change layouts; a failure only when both arguments are undefined.
tui_status tui_set_layout(tui_layout_type layout_type, tui_register_display_type regs_display_type);
/// Makes sure a window of TYPE is shown.
void tui_add_win_to_layout(tui_win_type type);
int tui_default_win_height(tui_win_type type, tui_layout_type layout);
int tui_default_win_viewport_height(tui_win_type type, tui_layout_type layout);
/// The address of "main" as the code windows start from it: the status line's address when one is set.
CORE_ADDR tui_main_address(veskarch **arch);
/// The layout that `layout NAME` chooses, with the register kind; nothing for a name that chooses none, with
/// `ambiguous` set for the one-letter names that begin two.
struct tui_layout_choice {
  tui_layout_type layout = UNDEFINED_LAYOUT;
  tui_register_display_type regs = TUI_UNDEFINED_REGS;
};
std::optional<tui_layout_choice> tui_parse_layout_name(std::string_view name, tui_layout_type current,
                                                       const tui_win_info *data_window, bool &ambiguous);
/// Sets the layout that `name`, the argument of a `display` command, chooses: TUI_SUCCESS when it names one
/// (`display $fregs` shows the floating-point registers), TUI_FAILURE when it names none and is to be displayed.
tui_status tui_set_layout_for_display_command(std::string_view name);

void _initialize_tui_layout();

} // namespace vesk
