#include "vesk/tui/window_model.h"

#include <cstring>
#include <curses.h>

namespace vesk {

tui_registry &tui_windows() {
  static tui_registry registry;
  return registry;
}

tui_win_info *tui_win_with_focus() { return tui_windows().win_with_focus; }
void tui_set_win_with_focus(tui_win_info *win) { tui_windows().win_with_focus = win; }
int tui_default_tab_len() { return tui_windows().default_tab_len; }
void tui_set_default_tab_len(int len) { tui_windows().default_tab_len = len; }
tui_list &tui_source_windows() { return tui_windows().source_windows; }
void tui_clear_source_windows() { tui_windows().source_windows.list.clear(); }

void tui_add_to_source_windows(tui_win_info *win) {
  tui_list &windows = tui_windows().source_windows;
  if (windows.count() < 2) windows.list.push_back(win);
}

void tui_clear_win_detail(tui_win_info *win) {
  if (win == nullptr) return;
  switch (win->generic.type) {
  case SRC_WIN:
  case DISASSEM_WIN: {
    tui_source_info &source = win->source();
    source.start_line_or_addr = {LOA_ADDRESS, 0, 0};
    source.horizontal_offset = 0;
    break;
  }
  case CMD_WIN: win->command() = {}; break;
  case DATA_WIN: {
    tui_data_info &data = win->data();
    data.data_content_count = 0;
    data.regs_content_count = 0;
    data.regs_display_type = TUI_UNDEFINED_REGS;
    data.regs_column_count = 1;
    data.display_regs = false;
    break;
  }
  default: break;
  }
}

void tui_clear_source_windows_detail() {
  for (tui_win_info *win : tui_windows().source_windows.list) tui_clear_win_detail(win);
}

tui_gen_win_info *tui_source_exec_info_win_ptr() { return &tui_windows().source_exec_info; }
tui_gen_win_info *tui_disassem_exec_info_win_ptr() { return &tui_windows().disassem_exec_info; }
tui_gen_win_info *tui_locator_win_info_ptr() { return &tui_windows().locator; }
int tui_term_height() { return tui_windows().term_height; }
void tui_set_term_height_to(int height) { tui_windows().term_height = height; }
int tui_term_width() { return tui_windows().term_width; }
void tui_set_term_width_to(int width) { tui_windows().term_width = width; }
tui_layout_type tui_current_layout() { return tui_windows().current_layout; }
void tui_set_current_layout_to(tui_layout_type layout) { tui_windows().current_layout = layout; }
bool tui_win_resized() { return tui_windows().win_resized != 0; }
void tui_set_win_resized_to(bool resized) { tui_windows().win_resized = resized ? 1 : 0; }
tui_layout_def &tui_layout_def_ref() { return tui_windows().layout_def; }
bool tui_win_is_source_type(tui_win_type type) { return type == SRC_WIN || type == DISASSEM_WIN; }
bool tui_win_is_auxillary(tui_win_type type) { return type > MAX_MAJOR_WINDOWS; }

bool tui_win_has_locator(tui_win_info *win) {
  return win != nullptr && tui_win_is_source_type(win->generic.type) && win->source().has_locator;
}

void tui_set_win_highlight(tui_win_info *win, bool highlight) {
  if (win != nullptr) win->is_highlighted = highlight;
}

namespace {

bool usable(tui_win_info *win) { return win != nullptr && win->generic.is_visible; }

} // namespace

tui_win_info *tui_next_win(tui_win_info *cur) {
  if (cur == nullptr) return nullptr;
  int type = cur->generic.type;
  for (int step = 0; step < MAX_MAJOR_WINDOWS; ++step) {
    type = type == CMD_WIN ? SRC_WIN : type + 1;
    tui_win_info *candidate = tui_win_list(tui_win_type(type));
    if (candidate == cur) return nullptr;
    if (usable(candidate)) return candidate;
  }
  return nullptr;
}

tui_win_info *tui_prev_win(tui_win_info *cur) {
  if (cur == nullptr) return nullptr;
  int type = cur->generic.type;
  for (int step = 0; step < MAX_MAJOR_WINDOWS; ++step) {
    type = type == SRC_WIN ? CMD_WIN : type - 1;
    tui_win_info *candidate = tui_win_list(tui_win_type(type));
    if (candidate == cur) return nullptr;
    if (usable(candidate)) return candidate;
  }
  return nullptr;
}

tui_win_info *tui_partial_win_by_name(const char *name) {
  if (name == nullptr) return nullptr;
  const size_t length = std::strlen(name);
  for (int type = 0; type < MAX_MAJOR_WINDOWS; ++type) {
    tui_win_info *win = tui_win_list(tui_win_type(type));
    if (win == nullptr) continue;
    const std::string_view own = tui_win_name(win->generic);
    if (own.size() >= length && own.compare(0, length, name) == 0) return win;
  }
  return nullptr;
}

std::string_view tui_win_name(const tui_gen_win_info &win) {
  switch (win.type) {
  case SRC_WIN: return "SRC";
  case DISASSEM_WIN: return "ASM";
  case DATA_WIN: return "REGS";
  case CMD_WIN: return "CMD";
  default: return "";
  }
}

void tui_init_generic_part(tui_gen_win_info &win) {
  const tui_win_type type = win.type;
  win = tui_gen_win_info{};
  win.type = type;
}

void tui_initialize_static_data() {
  tui_registry &r = tui_windows();
  for (tui_gen_win_info *win : {&r.source_exec_info, &r.disassem_exec_info, &r.locator}) {
    tui_delete_win(win->handle);
    tui_init_generic_part(*win);
  }
  r.source_exec_info.type = r.disassem_exec_info.type = EXEC_INFO_WIN;
  r.locator.type = LOCATOR_WIN;
}

std::unique_ptr<tui_win_info> tui_alloc_win_info(tui_win_type type) {
  auto win = std::make_unique<tui_win_info>();
  win->generic.type = type;
  switch (type) {
  case SRC_WIN:
  case DISASSEM_WIN: win->detail = tui_source_info{}; break;
  case DATA_WIN: win->detail = tui_data_info{}; break;
  case CMD_WIN: win->detail = tui_command_info{}; break;
  default: break;
  }
  return win;
}

namespace {

std::unique_ptr<tui_win_element> make_element(tui_win_type type) {
  auto element = std::make_unique<tui_win_element>();
  switch (type) {
  case SRC_WIN:
  case DISASSEM_WIN: element->which_element = tui_source_element{}; break;
  case DATA_WIN: {
    // An item window that itself holds one item.
    auto item = std::make_unique<tui_gen_win_info>();
    item->type = DATA_ITEM_WIN;
    item->content = tui_alloc_content(1, DATA_ITEM_WIN);
    item->content_size = 1;
    element->which_element = std::move(item);
    break;
  }
  case CMD_WIN: element->which_element = tui_command_element{}; break;
  case LOCATOR_WIN: element->which_element = tui_locator_element{}; break;
  case EXEC_INFO_WIN: element->which_element = tui_exec_info_text{' ', ' ', ' ', '\0'}; break;
  default: element->which_element = tui_data_element{}; break;
  }
  return element;
}

} // namespace

tui_win_content tui_alloc_content(int n, tui_win_type type) {
  tui_win_content content;
  if (type == DATA_WIN) return content;
  content.reserve(size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i) content.push_back(make_element(type));
  return content;
}

int tui_add_content_elements(tui_gen_win_info &win, int n) {
  const int previous = int(win.content.size());
  for (int i = 0; i < n; ++i) win.content.push_back(make_element(win.type));
  return previous;
}

void tui_delete_win(WINDOW *window) {
  if (window != nullptr) delwin(window);
}

void tui_del_data_windows(tui_win_content &content) {
  for (auto &element : content)
    if (auto *item = std::get_if<std::unique_ptr<tui_gen_win_info>>(&element->which_element); item && *item) {
      tui_delete_win((*item)->handle);
      (*item)->handle = nullptr;
      (*item)->is_visible = false;
    }
}

void tui_free_data_content(tui_win_content &content) {
  tui_del_data_windows(content);
  content.clear();
}

void tui_free_win_content(tui_gen_win_info &win) {
  if (win.type == DATA_ITEM_WIN || win.type == DATA_WIN) tui_del_data_windows(win.content);
  win.content.clear();
  win.content_size = 0;
  win.content_in_use = false;
}

void tui_free_all_source_wins_content() {
  for (tui_win_info *win : tui_windows().source_windows.list) {
    tui_free_win_content(win->generic);
    if (win->source().execution_info != nullptr) tui_free_win_content(*win->source().execution_info);
  }
}

void tui_del_window(tui_win_info *win) {
  if (win == nullptr) return;
  switch (win->generic.type) {
  case SRC_WIN:
  case DISASSEM_WIN: {
    tui_gen_win_info *locator = tui_locator_win_info_ptr();
    tui_delete_win(locator->handle);
    locator->handle = nullptr;
    locator->is_visible = false;
    if (tui_gen_win_info *column = win->source().execution_info) {
      tui_delete_win(column->handle);
      column->handle = nullptr;
      column->is_visible = false;
    }
    win->source().fullname.clear();
    break;
  }
  case DATA_WIN: tui_free_data_content(win->data().regs_content); break;
  default: break;
  }
  tui_delete_win(win->generic.handle);
  win->generic.handle = nullptr;
  win->generic.is_visible = false;
}

} // namespace vesk
