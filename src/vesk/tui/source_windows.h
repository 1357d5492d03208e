// The source and disassembly windows: their contents, how they follow the program and the user's scrolling, the
// execution point and the breakpoint marks of their execution-information columns.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/tui/window_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct breakpoint;
struct symtab;

inline constexpr const char *no_source_string = "[ No Source Available ]";
inline constexpr const char *no_disassembly_string = "[ No Assembly Available ]";

/// One line of a source file as the source window shows it: the line number to the first tab stop, tabs expanded
/// and control characters made visible, at most `width` minus 2 characters after the horizontal `offset`.
std::string tui_format_source_line(std::string_view text, int line_no, int tab_width, int width, int offset);
/// The three marks of a line with breakpoint mode `has_break`, and the execution point's.
tui_exec_info_text tui_exec_info_marks(int has_break, bool is_exec_point);

tui_status tui_set_source_content(symtab *s, int line_no, bool noerror);
tui_status tui_set_disassem_content(veskarch *arch, CORE_ADDR pc);
void tui_update_source_window(tui_win_info *win, veskarch *arch, symtab *s, tui_line_or_address line_or_addr,
                              bool noerror);
void tui_update_source_window_as_is(tui_win_info *win, veskarch *arch, symtab *s, tui_line_or_address line_or_addr,
                                    bool noerror);
void tui_update_source_windows_with_addr(veskarch *arch, CORE_ADDR addr);
void tui_update_source_windows_with_line(symtab *s, int line);
void tui_show_symtab_source(veskarch *arch, symtab *s, tui_line_or_address line, bool noerror);
void tui_show_disassem(veskarch *arch, CORE_ADDR start);
void tui_show_disassem_and_update_source(veskarch *arch, CORE_ADDR start);
void tui_display_main();
void tui_show_source(std::string_view fullname, int line);
void tui_show_assembly(veskarch *arch, CORE_ADDR addr);

/// Whether any line's breakpoint mode changed. `leaving`, a breakpoint being deleted, no longer counts.
bool tui_update_breakpoint_info(tui_win_info *win, bool current_only, const breakpoint *leaving = nullptr);
void tui_update_all_breakpoint_info(const breakpoint *leaving = nullptr);
void tui_set_exec_info_content(tui_win_info *win, const breakpoint *leaving = nullptr);
void tui_show_exec_info_content(tui_win_info *win);
void tui_update_exec_info(tui_win_info *win);
void tui_erase_exec_info_content(tui_win_info *win);
void tui_clear_exec_info_content(tui_win_info *win);
void tui_set_is_exec_point_at(tui_line_or_address line_or_addr, tui_win_info *win);
bool tui_line_is_displayed(int line, tui_win_info *win, bool check_threshold);
bool tui_addr_is_displayed(CORE_ADDR addr, tui_win_info *win, bool check_threshold);
bool tui_source_is_displayed(std::string_view fullname);

void tui_show_source_line(tui_win_info *win, int line_no);
void tui_show_source_content(tui_win_info *win);
/// Empties the window; with `display_prompt` the no-source message is written in it.
void tui_erase_source_content(tui_win_info *win, bool display_prompt);
void tui_clear_source_content(tui_win_info *win, bool display_prompt);
/// Where an empty code window shows its message: the index of the content line that holds it, the middle one, and the
/// blanks before it that centre it between the borders.
struct tui_message_place {
  int line, column;
};
tui_message_place tui_no_content_place(int width, int height, std::string_view message);
/// Fills WIN's content with blank lines that carry `message` in their middle.
void tui_set_source_content_nil(tui_win_info *win, std::string_view message);
/// Makes sure WIN has height lines of content.
void tui_alloc_source_buffer(tui_win_info *win);

// The disassembly window.
struct tui_asm_line {
  CORE_ADDR addr = 0;
  std::string addr_string, insn;
};
/// COUNT instructions from PC; the address after the last.
CORE_ADDR tui_disassemble(veskarch *arch, std::vector<tui_asm_line> &lines, CORE_ADDR pc, int count);
CORE_ADDR tui_find_disassembly_address(veskarch *arch, CORE_ADDR pc, int from);
CORE_ADDR tui_get_low_disassembly_address(veskarch *arch, CORE_ADDR low, CORE_ADDR pc);
void tui_get_begin_asm_address(veskarch **arch, CORE_ADDR *addr);
/// The column where instructions start after addresses of `longest` characters.
int tui_instruction_column(int longest, int tab_width);

void tui_vertical_source_scroll(tui_scroll_direction direction, int n);
void tui_vertical_disassem_scroll(tui_scroll_direction direction, int n);
void tui_horizontal_source_scroll(tui_win_info *win, tui_scroll_direction direction, int n);

} // namespace vesk
