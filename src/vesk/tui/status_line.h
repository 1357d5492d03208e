// The status line (the locator): target, process, single-key mode, function, line and program counter; and how the
// code windows follow the selected frame.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/tui/window_model.h"

#include <string>
#include <string_view>

namespace vesk {

class frame_info;

/// What the status line is made from.
struct tui_status_fields {
  std::string target, process, proc_name, line, pc;
  bool single_key = false;
};
/// The status line of `width` columns, as its fields fit.
std::string tui_make_status_line(const tui_status_fields &fields, int width);
/// The function field's name for a symbol's name: without its parameter list, at most 255 characters.
std::string tui_function_name(std::string_view symbol);

/// The position the status line shows; empty until one is set.
tui_locator_element &tui_locator_position();
void tui_set_locator_info(veskarch *arch, std::string_view fullname, std::string_view procname, int lineno,
                          CORE_ADDR addr);
void tui_set_locator_fullname(std::string_view fullname);
void tui_update_locator_fullname(std::string_view fullname);
void tui_show_locator_content();
/// Moves the code windows to FRAME, or empties them without one.
void tui_show_frame_info(frame_info *frame);

void _initialize_tui_stack();

} // namespace vesk
