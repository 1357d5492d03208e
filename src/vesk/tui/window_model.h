// The text windows' records: the kinds of window, their generic part and their contents, the detail that each major
// window keeps, and the one registry of the text interface (the major windows, the status line, the focus, the
// layout, the terminal's size).
#pragma once

#include "vesk/support/core_addr.h"

#include <array>
#include <csignal>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The curses window, which the text interface alone knows.
typedef struct _win_st WINDOW;

namespace vesk {

class veskarch;
struct reggroup;

enum tui_win_type : int {
  SRC_WIN = 0,
  DISASSEM_WIN = 1,
  DATA_WIN = 2,
  CMD_WIN = 3,
  MAX_MAJOR_WINDOWS = 4,
  LOCATOR_WIN = 5,
  EXEC_INFO_WIN = 6,
  DATA_ITEM_WIN = 7,
  MAX_WINDOWS = 8,
  UNDEFINED_WIN = 9,
};

enum tui_layout_type : int {
  SRC_COMMAND = 0,
  DISASSEM_COMMAND = 1,
  SRC_DISASSEM_COMMAND = 2,
  SRC_DATA_COMMAND = 3,
  DISASSEM_DATA_COMMAND = 4,
  UNDEFINED_LAYOUT = 5,
};

enum tui_register_display_type : int {
  TUI_UNDEFINED_REGS = 0,
  TUI_GENERAL_REGS = 1,
  TUI_SFLOAT_REGS = 2,
  TUI_DFLOAT_REGS = 3,
  TUI_SPECIAL_REGS = 4,
  TUI_GENERAL_AND_SPECIAL_REGS = 5,
};

enum tui_data_type : int { TUI_REGISTER = 0, TUI_SCALAR = 1, TUI_COMPLEX = 2, TUI_STRUCT = 3 };
enum tui_scroll_direction : int { FORWARD_SCROLL = 0, BACKWARD_SCROLL = 1, LEFT_SCROLL = 2, RIGHT_SCROLL = 3 };
enum tui_status : int { TUI_SUCCESS = 0, TUI_FAILURE = 1 };

struct tui_point {
  int x = 0, y = 0;
};

enum tui_line_or_address_kind : int { LOA_LINE = 0, LOA_ADDRESS = 1 };
/// A line of a source file or an address of code: which one `loa` says.
struct tui_line_or_address {
  tui_line_or_address_kind loa = LOA_ADDRESS;
  int line_no = 0;
  CORE_ADDR addr = 0;
};

/// Breakpoint mode bits of one line of a code window.
enum tui_breakpoint_mode : int {
  TUI_BP_ENABLED = 0x01,
  TUI_BP_DISABLED = 0x02,
  TUI_BP_HIT = 0x04,
  TUI_BP_CONDITIONAL = 0x08,
  TUI_BP_HARDWARE = 0x10,
};

struct tui_gen_win_info;

/// One line of a code window.
struct tui_source_element {
  /// The text shown, from the horizontal offset on.
  std::string line;
  tui_line_or_address line_or_addr{LOA_LINE, 0, 0};
  bool is_exec_point = false;
  int has_break = 0;
};

/// One item of the register window.
struct tui_data_element {
  std::string name;
  /// The register number.
  int item_no = -1;
  tui_data_type type = TUI_REGISTER;
  /// Changed since the last stop.
  bool highlight = false;
  /// The formatted text.
  std::string content;
};

struct tui_command_element {
  std::string line;
};

/// The position that the status line shows.
struct tui_locator_element {
  std::string full_name, proc_name;
  int line_no = 0;
  CORE_ADDR addr = 0;
  veskarch *arch = nullptr;
};

/// The three marks of a line in the execution-information column.
using tui_exec_info_text = std::array<char, 4>;

/// One content element; what it holds depends on the window.
struct tui_win_element {
  bool highlight = false;
  std::variant<tui_source_element, std::unique_ptr<tui_gen_win_info>, tui_data_element, tui_command_element,
               tui_locator_element, tui_exec_info_text>
      which_element;

  tui_source_element &source() { return std::get<tui_source_element>(which_element); }
  tui_gen_win_info &data_window() { return *std::get<std::unique_ptr<tui_gen_win_info>>(which_element); }
  tui_data_element &data() { return std::get<tui_data_element>(which_element); }
  tui_locator_element &locator() { return std::get<tui_locator_element>(which_element); }
  tui_exec_info_text &simple_string() { return std::get<tui_exec_info_text>(which_element); }
};

using tui_win_content = std::vector<std::unique_ptr<tui_win_element>>;

/// What every window has.
struct tui_gen_win_info {
  /// Null while the window is not visible.
  WINDOW *handle = nullptr;
  tui_win_type type = UNDEFINED_WIN;
  /// Borders included.
  int width = 0, height = 0;
  tui_point origin;
  tui_win_content content;
  int content_size = 0;
  bool content_in_use = false;
  int viewport_height = 0;
  int last_visible_line = 0;
  bool is_visible = false;
  std::string title;
};

struct tui_source_info {
  /// The status line sits below this window.
  bool has_locator = false;
  tui_gen_win_info *execution_info = nullptr;
  int horizontal_offset = 0;
  tui_line_or_address start_line_or_addr;
  std::string fullname;
  veskarch *arch = nullptr;
};

struct tui_data_info {
  tui_win_content data_content;
  int data_content_count = 0;
  tui_win_content regs_content;
  int regs_content_count = 0;
  tui_register_display_type regs_display_type = TUI_UNDEFINED_REGS;
  int regs_column_count = 1;
  bool display_regs = false;
  const reggroup *current_group = nullptr;
};

struct tui_command_info {
  int cur_line = 0, curch = 0;
  /// The line where the prompt is drawn.
  int start_line = 0;
};

/// A major window.
struct tui_win_info {
  tui_gen_win_info generic;
  std::variant<std::monostate, tui_source_info, tui_data_info, tui_command_info> detail;
  bool can_highlight = false;
  bool is_highlighted = false;

  tui_source_info &source() { return std::get<tui_source_info>(detail); }
  tui_data_info &data() { return std::get<tui_data_info>(detail); }
  const tui_data_info &data() const { return std::get<tui_data_info>(detail); }
  tui_command_info &command() { return std::get<tui_command_info>(detail); }
};

/// The state the compatibility commands toggle.
struct tui_layout_def {
  tui_win_type display_mode = SRC_WIN;
  bool split = false;
  tui_register_display_type regs_display_type = TUI_UNDEFINED_REGS;
  tui_register_display_type float_regs_display_type = TUI_SFLOAT_REGS;
};

/// The source windows shown: at most two, source before disassembly.
struct tui_list {
  std::vector<tui_win_info *> list;
  int count() const { return int(list.size()); }
};

/// The registry of the text interface.
struct tui_registry {
  /// The major windows by kind; null until made.
  std::array<std::unique_ptr<tui_win_info>, MAX_MAJOR_WINDOWS> windows;
  tui_gen_win_info source_exec_info, disassem_exec_info, locator;
  tui_list source_windows;
  tui_win_info *win_with_focus = nullptr;
  tui_layout_def layout_def;
  int default_tab_len = 8;
  int term_height = 0, term_width = 0;
  tui_layout_type current_layout = UNDEFINED_LAYOUT;
  /// Set by the window-size signal, taken when the next key is read.
  volatile std::sig_atomic_t win_resized = 0;
};
tui_registry &tui_windows();

/// The major window of that kind, or null.
inline tui_win_info *tui_win_list(tui_win_type type) { return tui_windows().windows[type].get(); }
inline tui_win_info *TUI_SRC_WIN() { return tui_win_list(SRC_WIN); }
inline tui_win_info *TUI_DISASM_WIN() { return tui_win_list(DISASSEM_WIN); }
inline tui_win_info *TUI_DATA_WIN() { return tui_win_list(DATA_WIN); }
inline tui_win_info *TUI_CMD_WIN() { return tui_win_list(CMD_WIN); }

tui_win_info *tui_win_with_focus();
void tui_set_win_with_focus(tui_win_info *win);
int tui_default_tab_len();
void tui_set_default_tab_len(int len);
tui_list &tui_source_windows();
void tui_clear_source_windows();
/// Ignored beyond two windows.
void tui_add_to_source_windows(tui_win_info *win);
void tui_clear_source_windows_detail();
void tui_clear_win_detail(tui_win_info *win);
tui_gen_win_info *tui_source_exec_info_win_ptr();
tui_gen_win_info *tui_disassem_exec_info_win_ptr();
tui_gen_win_info *tui_locator_win_info_ptr();
int tui_term_height();
void tui_set_term_height_to(int height);
int tui_term_width();
void tui_set_term_width_to(int width);
tui_layout_type tui_current_layout();
void tui_set_current_layout_to(tui_layout_type layout);
bool tui_win_resized();
void tui_set_win_resized_to(bool resized);
tui_layout_def &tui_layout_def_ref();
bool tui_win_is_source_type(tui_win_type type);
bool tui_win_is_auxillary(tui_win_type type);
bool tui_win_has_locator(tui_win_info *win);
void tui_set_win_highlight(tui_win_info *win, bool highlight);

/// The next (previous) visible major window in kind order, wrapping around; null when no other qualifies.
tui_win_info *tui_next_win(tui_win_info *cur);
tui_win_info *tui_prev_win(tui_win_info *cur);
/// The first major window whose name begins with NAME (upper case); null for no match.
tui_win_info *tui_partial_win_by_name(const char *name);
/// "SRC", "ASM", "REGS", "CMD", or empty.
std::string_view tui_win_name(const tui_gen_win_info &win);

void tui_initialize_static_data();
void tui_init_generic_part(tui_gen_win_info &win);
/// A new major window of TYPE, everything zero and its detail at its start values.
std::unique_ptr<tui_win_info> tui_alloc_win_info(tui_win_type type);
/// N elements initialised for TYPE; for the register window, none (its items are made one by one).
tui_win_content tui_alloc_content(int n, tui_win_type type);
/// Appends N elements; returns the previous size.
int tui_add_content_elements(tui_gen_win_info &win, int n);
void tui_free_win_content(tui_gen_win_info &win);
void tui_free_data_content(tui_win_content &content);
void tui_free_all_source_wins_content();
void tui_del_data_windows(tui_win_content &content);
void tui_del_window(tui_win_info *win);
void tui_delete_win(WINDOW *window);

} // namespace vesk
