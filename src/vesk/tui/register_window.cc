/*
 * Fills, draws and scrolls the register window and adds the "tui reg" commands. tui_show_registers
 * gets the window on the screen, show_register_group builds one item for each register of a group,
 * and tui_display_registers_from lays the items out in columns, each in a one-line curses window
 * of its own. Later tui_check_register_values formats the registers again and redraws those that
 * changed. The items live in the data window's regs_content, where a null handle means not on the
 * screen. Each drawing sets regs_column_count, on which the line arithmetic of scrolling rests.
 */
#include "vesk/tui/register_window.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/reggroups.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/tui/layouts.h"
#include "vesk/tui/text_interface.h"
#include "vesk/tui/window_primitives.h"

#include <algorithm>
#include <climits>
#include <curses.h>

namespace vesk {
namespace {

constexpr const char *unavailable_message = "[ Register Values Unavailable ]";
constexpr const char *no_data_message = "[ No Data Values Displayed ]";

struct register_commands {
  command_table tui_list, tui_reg_list;
};
// A function's static exists from the first call on, so the lists are ready whichever code asks
// first, and the help lambdas reach the same ones.
register_commands &commands() {
  static register_commands c;
  return c;
}

// Relies on the item's window having one content entry, which show_register_group allocates for
// each register.
tui_data_element &item_of(tui_win_element &element) { return element.data_window().content[0]->data(); }

// The first item with a curses window is the top of what is shown; -1 means no register window or
// nothing drawn. Ask before tui_del_data_windows, which takes the windows away.
int index_of_first_shown() {
  tui_win_info *data = TUI_DATA_WIN();
  if (data == nullptr) return -1;
  tui_win_content &items = data->data().regs_content;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->data_window().handle != nullptr) return int(i);
  return -1;
}

void display_register(tui_gen_win_info &item_window) {
  WINDOW *window = item_window.handle;
  if (window == nullptr) return;
  const tui_data_element &item = item_window.content[0]->data();
  werase(window);
  if (item.highlight) wstandout(window);
  wmove(window, 0, 0);
  // Writes one blank fewer than the width, 19 in a window of 20, so that a highlighted item stands
  // out over its column and not just under its text. The last cell is left alone because writing
  // it would push the cursor out of a one-line window.
  for (int i = 1; i < item_window.width; ++i) waddch(window, ' ');
  wmove(window, 0, 0);
  waddnstr(window, item.content.c_str(), int(item.content.size()));
  if (item.highlight) wstandend(window);
  wrefresh(window);
}

/// The items of GROUP in FRAME: made anew when the group changed, else only formatted again.
void show_register_group(const reggroup *group, frame_info *frame, bool refresh_values_only) {
  tui_win_info *data_window = TUI_DATA_WIN();
  tui_data_info &data = data_window->data();
  veskarch *arch = get_frame_arch(frame);
  data_window->generic.title = ::format("Register group: %s", reggroup_name(group)).substr(0, 79);
  // Pseudo registers are numbered after the raw ones, so one loop covers both. A register without
  // a name is dropped even if it belongs to the group.
  const int total = veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch);
  std::vector<int> numbers;
  for (int regnum = 0; regnum < total; ++regnum) {
    if (!veskarch_register_reggroup_p(arch, regnum, group)) continue;
    const char *name = veskarch_register_name(arch, regnum);
    if (name == nullptr || *name == '\0') continue;
    numbers.push_back(regnum);
  }
  // Another number of registers, as when the frame has a different architecture, forces new items
  // even if only the values were to be renewed. Otherwise the items keep their windows and only
  // the text below is replaced.
  if (!refresh_values_only || data.regs_content.size() != numbers.size()) {
    tui_free_data_content(data.regs_content);
    for (const int regnum : numbers) {
      auto element = std::make_unique<tui_win_element>();
      auto item = std::make_unique<tui_gen_win_info>();
      item->type = DATA_ITEM_WIN;
      item->content = tui_alloc_content(1, DATA_ITEM_WIN);
      item->content_size = 1;
      tui_data_element &register_item = item->content[0]->data();
      register_item.item_no = regnum;
      register_item.name = veskarch_register_name(arch, regnum);
      element->which_element = std::move(item);
      data.regs_content.push_back(std::move(element));
    }
  }
  for (auto &element : data.regs_content) {
    tui_data_element &item = item_of(*element);
    item.content = tui_register_format(frame, item.item_no);
  }
  // The count is kept in two places that must agree: scrolling uses regs_content_count, while
  // tui_display_all_data and tui_refresh_data_win test content_size to see whether there is
  // anything to draw.
  data.regs_content_count = int(data.regs_content.size());
  data_window->generic.content_size = data.regs_content_count;
}

void display_reg_element_at_line(int start_element) {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr || data_window->data().regs_content.empty()) return;
  int element_no = start_element;
  if (start_element != 0) {
    const tui_data_info &data = data_window->data();
    const int last_line = tui_last_regs_line_no(data.regs_content_count, data.regs_column_count);
    const int start_line = tui_line_from_reg_element_no(start_element, data.regs_column_count, data.regs_content_count);
    int first_line_on_last_page = last_line - (data_window->generic.height - 2);
    if (first_line_on_last_page < 0) first_line_on_last_page = 0;
    if (start_line > first_line_on_last_page)
      element_no =
          tui_first_reg_element_no_inline(first_line_on_last_page, data.regs_column_count, data.regs_content_count);
  }
  tui_display_registers_from(std::max(element_no, 0));
}

/// Draws the registers from LINE; with FORCE a line past the last draws the last one.
int display_registers_from_line(int line_no, bool force) {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr || data_window->data().regs_content.empty()) return -1;
  const tui_data_info &data = data_window->data();
  int line = std::max(line_no, 0);
  if (force) {
    const int last = tui_last_regs_line_no(data.regs_content_count, data.regs_column_count);
    if (line >= last)
      line = tui_line_from_reg_element_no(data.regs_content_count - 1, data.regs_column_count, data.regs_content_count);
  }
  // Without FORCE a line past the end yields -1 and nothing is drawn. The value returned is the
  // element that starts the line, even where display_reg_element_at_line begins earlier to fill
  // the page.
  const int element_no = tui_first_reg_element_no_inline(line, data.regs_column_count, data.regs_content_count);
  if (element_no < 0) return -1;
  display_reg_element_at_line(element_no);
  return element_no;
}

const reggroup *group_or_general(const reggroup *group) { return group != nullptr ? group : general_reggroup; }

} // namespace

// The number of lines, rounded up, and so one more than the last line counted from 0: 7 registers
// in 3 columns give 3. Before the first drawing the column count may be 0, which gives 0 instead
// of a division by zero.
int tui_last_regs_line_no(int count, int columns) {
  if (columns <= 0) return 0;
  return (count + columns - 1) / columns;
}

int tui_line_from_reg_element_no(int element_no, int columns, int count) {
  if (element_no >= count || columns <= 0) return -1;
  return element_no / columns;
}

int tui_first_reg_element_no_inline(int line_no, int columns, int count) {
  const int first = line_no * columns;
  return first < count ? first : -1;
}

// Counts screen columns, not characters: a tab moves on to the next multiple of 8, so "ab", a tab
// and "c" take 9.
int tui_register_text_width(std::string_view text) {
  int width = 0;
  for (const char c : text) width = c == '\t' ? (width / 8 + 1) * 8 : width + 1;
  return width;
}

std::string tui_register_format(frame_info *frame, int regnum) {
  veskarch *arch = get_frame_arch(frame);
  string_file text;
  // Paging is off while the text goes to a string, since nobody could answer a prompt for it. Both
  // the normal path and the catch block put the old setting back.
  const bool paging = std::exchange(pager().pagination_enabled, false);
  try {
    // Output sent to vesk_stdout() during the printing is collected as well; the redirection ends
    // with the try block, before the text is taken.
    const scoped_restore_ui_file out(vesk_stdout(), &text);
    veskarch_print_registers_info(arch, text, frame, regnum, 1);
  } catch (const vesk_exception &) {
    pager().pagination_enabled = paging;
    throw;
  }
  pager().pagination_enabled = paging;
  std::string result = text.release();
  // An item has one line, so the line break that ends the printed register is cut off.
  if (!result.empty() && result.back() == '\n') result.pop_back();
  return result;
}

void tui_erase_data_content(const char *prompt) {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr || data_window->generic.handle == nullptr) return;
  WINDOW *window = data_window->generic.handle;
  werase(window);
  // Erasing has wiped the border too, so it is drawn again before the message goes in.
  tui_check_and_display_highlight_if_needed(data_window);
  if (prompt != nullptr) {
    // The message is set to end at the middle. In a window 80 wide half is 39, and 31 characters
    // start in column 8; a message that does not fit in the left half starts in column 1, inside
    // the border.
    const int half = (data_window->generic.width - 2) / 2;
    const int length = int(std::string_view(prompt).size());
    const int column = length >= half ? 1 : half - length;
    mvwaddstr(window, data_window->generic.height / 2, column, prompt);
  }
  wrefresh(window);
}

// FIRST is the element for the top left corner. Items before it and those that do not fit lose
// their windows, so index_of_first_shown can find the top again.
void tui_display_registers_from(int first) {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr || data_window->generic.handle == nullptr) return;
  tui_data_info &data = data_window->data();
  if (data.regs_content.empty()) {
    tui_erase_data_content(no_data_message);
    return;
  }
  // The widest text decides the columns. A window 80 wide has 78 usable cells; with a widest text
  // of 25 each item needs 26, which gives 3 columns of 26. A text wider than the window still gets
  // one column.
  int widest = 0;
  for (auto &element : data.regs_content) widest = std::max(widest, tui_register_text_width(item_of(*element).content));
  const int usable = data_window->generic.width - 2;
  data.regs_column_count = std::max(usable / (widest + 1), 1);
  const int item_width = usable / data.regs_column_count;
  int line = 1;
  size_t i = size_t(std::max(first, 0));
  for (size_t k = 0; k < size_t(first) && k < data.regs_content.size(); ++k) {
    tui_gen_win_info &hidden = data.regs_content[k]->data_window();
    tui_delete_win(hidden.handle);
    hidden.handle = nullptr;
    hidden.is_visible = false;
  }
  while (i < data.regs_content.size() && line <= data_window->generic.viewport_height) {
    for (int column = 0; column < data.regs_column_count && i < data.regs_content.size(); ++column, ++i) {
      tui_gen_win_info &item = data.regs_content[i]->data_window();
      const int x = 1 + column * item_width, y = data_window->generic.origin.y + line;
      const int x_on_screen = data_window->generic.origin.x + x;
      // An item that already has a window of the right width in the right place keeps it and is
      // only drawn again; otherwise the window is replaced.
      if (item.handle == nullptr || item.width != item_width || item.origin.x != x_on_screen || item.origin.y != y) {
        tui_delete_win(item.handle);
        item.height = 1;
        item.width = item_width;
        item.origin = {x_on_screen, y};
        item.handle = newwin(1, item_width, y, x_on_screen);
        // If curses could not make the window the handle is null, and display_register then skips
        // the item.
        item.is_visible = item.handle != nullptr;
      }
      display_register(item);
    }
    ++line;
  }
  // What did not fit is not shown.
  for (; i < data.regs_content.size(); ++i) {
    tui_gen_win_info &item = data.regs_content[i]->data_window();
    tui_delete_win(item.handle);
    item.handle = nullptr;
    item.is_visible = false;
  }
}

void tui_display_all_data() {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr) return;
  // An empty group gets a message; otherwise the items' windows are dropped, but not the items,
  // and drawing starts over from the first register.
  if (data_window->generic.content_size <= 0) {
    tui_erase_data_content(no_data_message);
    return;
  }
  tui_erase_data_content(nullptr);
  tui_del_data_windows(data_window->data().regs_content);
  tui_check_and_display_highlight_if_needed(data_window);
  tui_display_registers_from(0);
}

void tui_display_data_from_line(int line) { display_registers_from_line(line, false); }

void tui_refresh_data_win() {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr || data_window->generic.handle == nullptr) return;
  tui_erase_data_content(nullptr);
  // Taken while the items still have their windows, so that the refresh comes back to the same top
  // element. If none was shown, drawing starts at the beginning.
  const int first = index_of_first_shown();
  if (data_window->generic.content_size > 0 && first >= 0) {
    tui_del_data_windows(data_window->data().regs_content);
    tui_display_registers_from(first);
  } else if (data_window->generic.content_size > 0) {
    tui_display_all_data();
  } else {
    // tui_show_registers clears current_group when the target cannot supply registers, and that
    // tells the two messages apart.
    tui_erase_data_content(data_window->data().current_group == nullptr ? unavailable_message : no_data_message);
  }
}

void tui_show_registers(const reggroup *group) {
  tui_enable();
  tui_win_info *data_window = TUI_DATA_WIN();
  // Chooses the layout that `layout regs` would. tui_set_layout calls back into this function for
  // the window's own group, and then this call goes on with GROUP. The pointer is fetched again
  // because the window may have just been made.
  if (data_window == nullptr || !data_window->generic.is_visible) {
    bool ambiguous = false;
    if (auto choice = tui_parse_layout_name("REGS", tui_current_layout(), data_window, ambiguous))
      tui_set_layout(choice->layout, choice->regs);
    data_window = TUI_DATA_WIN();
    if (data_window == nullptr) return;
  }
  group = group_or_general(group);
  tui_data_info &data = data_window->data();
  data.display_regs = true;
  if (target_has_registers() && target_has_stack() && target_has_memory()) {
    // The comparison has to use the old current_group, which is replaced only below: the same
    // group keeps its items, another one gets new ones.
    show_register_group(group, get_selected_frame(nullptr), group == data.current_group);
    // Values shown on request are the starting point for later comparisons, so none counts as
    // changed yet.
    for (auto &element : data.regs_content) item_of(*element).highlight = false;
    data.current_group = group;
    tui_display_all_data();
  } else {
    // display_regs stays set, which lets tui_check_register_values fill the window once there is a
    // frame to read.
    data.current_group = nullptr;
    tui_free_data_content(data.regs_content);
    data.regs_content_count = 0;
    data_window->generic.content_size = 0;
    tui_erase_data_content(unavailable_message);
  }
}

// Needs a visible window and a frame. The comparison is between formatted texts, the new one
// against the one stored at the last look.
void tui_check_register_values(frame_info *frame) {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr || !data_window->generic.is_visible || frame == nullptr) return;
  tui_data_info &data = data_window->data();
  // The window was asked for while no values could be read, so the whole group is built now, with
  // no highlights.
  if (data.regs_content.empty() && data.display_regs) {
    show_register_group(group_or_general(data.current_group), frame, false);
    tui_display_all_data();
    return;
  }
  for (auto &element : data.regs_content) {
    tui_gen_win_info &item_window = element->data_window();
    tui_data_element &item = item_of(*element);
    const bool was_highlighted = item.highlight;
    std::string text = tui_register_format(frame, item.item_no);
    item.highlight = text != item.content;
    item.content = std::move(text);
    // An item is drawn again when it changes and once more when it stops changing, to take the
    // highlight off. A register going from 1 to 2 and then staying at 2 is highlighted, then
    // plain, then left alone. Items off the screen have no window but still get their new text.
    if (item.highlight || was_highlighted) display_register(item_window);
  }
}

void tui_check_data_values(frame_info *frame) { tui_check_register_values(frame); }

void tui_vertical_data_scroll(tui_scroll_direction direction, int n) {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr) return;
  const tui_data_info &data = data_window->data();
  // The top line has to be worked out before the items' windows are deleted below.
  const int first = index_of_first_shown();
  const int64_t from =
      first < 0 ? 0 : tui_line_from_reg_element_no(first, data.regs_column_count, data.regs_content_count);
  const int64_t to = direction == FORWARD_SCROLL ? from + n : from - n;
  const int line = int(std::clamp<int64_t>(to, 0, INT_MAX));
  tui_erase_data_content(nullptr);
  tui_del_data_windows(data_window->data().regs_content);
  display_registers_from_line(line, true);
}

command_table &tui_command_list() { return commands().tui_list; }

namespace {

void show_group_command(const reggroup *group) {
  tui_enable();
  tui_show_registers(group);
}

void next_group_command() {
  tui_win_info *data_window = TUI_DATA_WIN();
  if (data_window == nullptr) return;
  // Without a process the window says the values are unavailable, and the groups are still the architecture's.
  veskarch *arch = has_stack_frames() ? get_frame_arch(get_selected_frame(nullptr)) : get_current_arch();
  // A null group asks for the first one, so after the last group the second call starts over. An
  // architecture without groups leaves the window as it is.
  const reggroup *group = reggroup_next(arch, data_window->data().current_group);
  if (group == nullptr) group = reggroup_next(arch, nullptr);
  if (group != nullptr) tui_show_registers(group);
}

} // namespace

void _initialize_tui_regs() {
  register_commands &c = commands();
  command_tables &t = tables();
  // The "tui" list is the one that "reg" is added to below, and the single groups go into the list
  // of "reg".
  add_prefix_cmd(
      "tui", class_tui,
      [](command_args, int) {
        printf_unfiltered("\"tui\" must be followed by the name of a tui command.\n");
        help_list(commands().tui_list, "tui ", all_commands, *vesk_stdout());
      },
      "Text User Interface commands.", c.tui_list, "tui ", 0, t.cmdlist);
  add_prefix_cmd(
      "reg", class_tui,
      [](command_args, int) {
        printf_unfiltered("\"tui reg\" must be followed by the name of a tui reg command.\n");
        help_list(commands().tui_reg_list, "tui reg ", all_commands, *vesk_stdout());
      },
      "TUI commands to control the register window.", c.tui_reg_list, "tui reg ", 0, c.tui_list);
  add_cmd(
      "float", class_tui, [](command_args, int) { show_group_command(float_reggroup); },
      "Display only floating point registers.", c.tui_reg_list);
  add_cmd(
      "general", class_tui, [](command_args, int) { show_group_command(general_reggroup); },
      "Display only general registers.", c.tui_reg_list);
  add_cmd(
      "system", class_tui, [](command_args, int) { show_group_command(system_reggroup); },
      "Display only system registers.", c.tui_reg_list);
  add_cmd(
      "next", class_tui, [](command_args, int) { next_group_command(); }, "Display next register group.",
      c.tui_reg_list);
  // The short names share the code of the "tui reg" commands. +r and -r move by one line of
  // registers, not by a page.
  if (compatibility().xdb_commands) {
    add_com(
        "fr", class_tui, [](command_args, int) { show_group_command(float_reggroup); },
        "Display only floating point registers\n");
    add_com(
        "gr", class_tui, [](command_args, int) { show_group_command(general_reggroup); },
        "Display only general registers\n");
    add_com(
        "sr", class_tui, [](command_args, int) { show_group_command(system_reggroup); },
        "Display only special registers\n");
    add_com(
        "+r", class_tui, [](command_args, int) { tui_vertical_data_scroll(FORWARD_SCROLL, 1); },
        "Scroll the registers window forward\n");
    add_com(
        "-r", class_tui, [](command_args, int) { tui_vertical_data_scroll(BACKWARD_SCROLL, 1); },
        "Scroll the register window backward\n");
  }
}

} // namespace vesk
