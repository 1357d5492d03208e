/*
 * Switches the text interface between its screen layouts and works out where each window goes.
 * Requests from the layout, td and ts commands and from tui_add_win_to_layout end in
 * tui_set_layout, which notes the current start address, has show_layout rebuild the screen, moves
 * the focus and fills the windows. Placing is split in two: tui_layout_geometry_of is plain
 * arithmetic on the screen size, and the place functions apply its result. The windows and the
 * current layout are shared state, so an address or focus wanted from the old layout must be read
 * before show_layout runs.
 */
#include "vesk/tui/layouts.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/tui/register_window.h"
#include "vesk/tui/source_windows.h"
#include "vesk/tui/status_line.h"
#include "vesk/tui/text_interface.h"
#include "vesk/tui/window_commands.h"
#include "vesk/tui/window_primitives.h"

#include <cctype>
#include <curses.h>

namespace vesk {
namespace {

constexpr const char *layout_usage = "Usage: layout prev | next | <layout_name> \n";

// Together with register_layout this sorts the layouts by shape. SRC_DISASSEM_COMMAND answers no
// to both tests and is handled on its own.
bool one_code_window(tui_layout_type layout) { return layout == SRC_COMMAND || layout == DISASSEM_COMMAND; }
bool register_layout(tui_layout_type layout) { return layout == SRC_DATA_COMMAND || layout == DISASSEM_DATA_COMMAND; }

// The other windows are fitted around the command window's present height. Before it exists a
// third of the screen is assumed, 8 lines out of 24.
int command_height() {
  tui_win_info *command = TUI_CMD_WIN();
  return command != nullptr ? command->generic.height : tui_term_height() / 3;
}

// A window is made on first use and stays owned by its slot in tui_windows(), so later layouts get
// the same object back with the state it had.
tui_win_info &window_of(tui_win_type type) {
  std::unique_ptr<tui_win_info> &slot = tui_windows().windows[type];
  if (!slot) slot = tui_alloc_win_info(type);
  return *slot;
}

// Also derives the lines left for content: the command window gives up one line, other windows
// two. A code window 15 lines high has 13 usable ones.
void set_place(tui_gen_win_info &win, const tui_window_place &place) {
  win.height = place.height;
  win.width = place.width;
  win.origin = {place.x, place.y};
  if (win.type == CMD_WIN)
    win.viewport_height = place.height - 1;
  else
    win.viewport_height = place.height <= 1 ? 1 : place.height - 2;
}

/// Places a code window with its execution column, both made visible.
tui_win_info &place_code_window(tui_win_type type, const tui_window_place &place, bool has_locator) {
  tui_win_info &win = window_of(type);
  win.can_highlight = true;
  tui_gen_win_info &column = type == SRC_WIN ? *tui_source_exec_info_win_ptr() : *tui_disassem_exec_info_win_ptr();
  column.type = EXEC_INFO_WIN;
  // The column covers the same rows as its code window and the three screen cells to its left,
  // which is why tui_layout_geometry_of starts code windows at x = 3 and takes 3 off their width.
  set_place(column, {place.height, 3, 0, place.y});
  set_place(win.generic, place);
  win.source().execution_info = &column;
  win.source().has_locator = has_locator;
  tui_make_visible(column);
  tui_make_visible(win.generic);
  tui_check_and_display_highlight_if_needed(&win);
  return win;
}

void place_locator(const tui_window_place &place) {
  tui_gen_win_info &locator = *tui_locator_win_info_ptr();
  locator.type = LOCATOR_WIN;
  set_place(locator, place);
  tui_make_visible(locator);
}

// PLACE matters only while there is no curses window yet. On later calls its height came from this
// very window through command_height, and just the visible flag is set again after show_layout has
// hidden the windows.
void place_command_window(const tui_window_place &place) {
  tui_win_info &win = window_of(CMD_WIN);
  if (win.generic.handle == nullptr) {
    set_place(win.generic, place);
    tui_make_window(win.generic, false);
    win.can_highlight = false;
    return;
  }
  // An existing command window keeps its height and content.
  win.generic.is_visible = true;
}

// LAYOUT must not be UNDEFINED_LAYOUT, which would fall into the split branch with empty places;
// tui_set_layout, the one caller, filters it out. Old contents are dropped and the windows hidden
// before new ones are placed, so that nothing of the old layout lingers in the list of source
// windows.
void show_layout(tui_layout_type layout) {
  if (layout == tui_current_layout()) return;
  tui_free_all_source_wins_content();
  tui_clear_source_windows();
  tui_make_all_invisible();
  tui_make_invisible(*tui_locator_win_info_ptr());
  const tui_layout_geometry g = tui_layout_geometry_of(layout, tui_term_height(), tui_term_width(), command_height());
  // This branch shows neither code nor register values itself. tui_set_layout does so afterwards,
  // through tui_update_source_windows_with_addr and tui_show_registers.
  if (register_layout(layout)) {
    tui_win_info &data = window_of(DATA_WIN);
    data.can_highlight = true;
    set_place(data.generic, g.data);
    tui_make_visible(data.generic);
    tui_check_and_display_highlight_if_needed(&data);
    const tui_win_type code = layout == SRC_DATA_COMMAND ? SRC_WIN : DISASSEM_WIN;
    tui_win_info &win = place_code_window(code, code == SRC_WIN ? g.source : g.disassembly, true);
    place_locator(g.locator);
    tui_show_locator_content();
    tui_add_to_source_windows(&win);
    tui_set_current_layout_to(layout);
    place_command_window(g.command);
    tui_refresh_all(tui_all_windows());
    return;
  }
  if (one_code_window(layout)) {
    const tui_win_type code = layout == SRC_COMMAND ? SRC_WIN : DISASSEM_WIN;
    tui_win_info &win = place_code_window(code, code == SRC_WIN ? g.source : g.disassembly, true);
    place_locator(g.locator);
    tui_show_locator_content();
    tui_show_source_content(&win);
    place_command_window(g.command);
    tui_add_to_source_windows(&win);
  } else {
    // Of the pair only the disassembly, the lower window, is marked as having the locator, because
    // the status line lies directly below it.
    tui_win_info &source = place_code_window(SRC_WIN, g.source, false);
    tui_show_source_content(&source);
    tui_win_info &disassembly = place_code_window(DISASSEM_WIN, g.disassembly, true);
    place_locator(g.locator);
    tui_show_locator_content();
    tui_show_source_content(&disassembly);
    place_command_window(g.command);
    tui_add_to_source_windows(&source);
    tui_add_to_source_windows(&disassembly);
  }
  // The recorded layout makes a repeated call for the same one return at once, and tells
  // display_start_address which window to ask.
  tui_set_current_layout_to(layout);
}

/// Where the code windows of the current layout start.
CORE_ADDR display_start_address(veskarch **arch) {
  // Stays 0, with *ARCH null, when no window can tell. tui_set_layout then falls back on the
  // current architecture.
  CORE_ADDR address = 0;
  *arch = nullptr;
  switch (tui_current_layout()) {
  case SRC_COMMAND:
  case SRC_DATA_COMMAND: {
    // The source window knows its top only as a line number, so the line is turned into an address
    // through the current symtab; an address can be carried over to any other layout.
    const symtab_and_line cursal = get_current_source_symtab_and_line();
    if (tui_win_info *source = TUI_SRC_WIN(); source != nullptr && cursal.symtab != nullptr) {
      CORE_ADDR pc = 0;
      find_line_pc(cursal.symtab, source->source().start_line_or_addr.line_no, &pc);
      address = pc;
      *arch = source->source().arch;
    }
    break;
  }
  case DISASSEM_COMMAND:
  case SRC_DISASSEM_COMMAND:
  case DISASSEM_DATA_COMMAND:
    // A disassembly window holds its first address directly. The split layout is answered from
    // here too, not from its source half.
    if (tui_win_info *disassembly = TUI_DISASM_WIN()) {
      address = disassembly->source().start_line_or_addr.addr;
      *arch = disassembly->source().arch;
    }
    break;
  default: break;
  }
  return address;
}

// TEXT must already be in upper case. "SP" begins SPLIT and matches, "SPLITS" is longer than the
// name and does not, and an empty text is refused because it would begin every name.
bool upper_prefix_of(std::string_view text, std::string_view name) {
  return !text.empty() && text.size() <= name.size() && name.compare(0, text.size(), text) == 0;
}

} // namespace

// The command window takes the bottom lines and the others share what is above it. On a 24 by 80
// screen with 8 command lines it starts on row 16, and code windows are 77 wide.
tui_layout_geometry tui_layout_geometry_of(tui_layout_type layout, int height, int width, int cmd_height) {
  tui_layout_geometry g;
  g.command = {cmd_height, width, 0, height - cmd_height};
  const int code_width = width - 3;
  if (one_code_window(layout)) {
    // In that example the code window has 15 lines, rows 0 to 14, and the status line starts on
    // row 15, just above the command window.
    g.source = g.disassembly = {height - cmd_height - 1, code_width, 3, 0};
    g.locator = {2, width, 0, height - cmd_height - 1};
  } else if (layout == SRC_DISASSEM_COMMAND) {
    // With 16 free rows the source gets rows 0 to 7. The disassembly, also 8 high, starts on row
    // 7, so the two share a border row and row 15 is left for the status line. Subtracting instead
    // of halving twice gives an odd row to the disassembly: 17 becomes 8 and 9.
    const int source_height = (height - cmd_height) / 2;
    g.source = {source_height, code_width, 3, 0};
    g.disassembly = {height - cmd_height - source_height, code_width, 3, source_height - 1};
    g.locator = {2, width, 0, height - cmd_height - 1};
  } else if (register_layout(layout)) {
    // The windows share a row here as well: 17 free rows put the registers on rows 0 to 7, the
    // code on 7 to 15 and the status line on 16.
    const int total = height - cmd_height;
    g.data = {total / 2, width, 0, 0};
    g.source = g.disassembly = {total - total / 2, code_width, 3, total / 2 - 1};
    g.locator = {2, width, 0, total - 1};
  }
  return g;
}

// The status line's position wins, so a disassembly opens at the place already being shown.
// Without one the start symbols are tried in order and the first found is used; 0 means there was
// none. *ARCH is set on each path.
CORE_ADDR tui_main_address(veskarch **arch) {
  const tui_locator_element &where = tui_locator_position();
  if (where.addr != 0) {
    *arch = where.arch;
    return where.addr;
  }
  *arch = get_current_arch();
  for (const char *name : {"main", "MAIN", "_start"})
    if (bound_minimal_symbol found = lookup_minimal_symbol(name)) return found.address();
  return 0;
}

// UNDEFINED_LAYOUT with a register kind means adding registers to whatever is on the screen. If
// the wanted layout is already current, the windows are not rearranged and at most the registers
// are shown again.
tui_status tui_set_layout(tui_layout_type layout_type, tui_register_display_type regs_display_type) {
  if (layout_type == UNDEFINED_LAYOUT && regs_display_type == TUI_UNDEFINED_REGS) return TUI_FAILURE;
  const tui_layout_type current = tui_current_layout();
  veskarch *arch = nullptr;
  // Must come before show_layout, which frees the contents this reads. It keeps the place on a
  // switch to a source layout: leaving a disassembly that starts at 0x401000, the source is
  // updated with 0x401000.
  CORE_ADDR address = display_start_address(&arch);
  tui_layout_type new_layout = layout_type;
  if (new_layout == UNDEFINED_LAYOUT) {
    // Source layouts keep their source window under the registers, while the split goes on with
    // the disassembly. With no layout at all new_layout stays undefined, and tui_show_registers
    // below picks one.
    if (current == SRC_COMMAND || current == SRC_DATA_COMMAND)
      new_layout = SRC_DATA_COMMAND;
    else if (current == DISASSEM_COMMAND || current == SRC_DISASSEM_COMMAND || current == DISASSEM_DATA_COMMAND)
      new_layout = DISASSEM_DATA_COMMAND;
  }
  const bool show_registers = register_layout(new_layout) || regs_display_type != TUI_UNDEFINED_REGS;
  if (new_layout != current && new_layout != UNDEFINED_LAYOUT) {
    // Read before the windows change and compared afterwards. A focused command window keeps the
    // focus; a focused register window keeps it when the new layout has registers; in the split a
    // focused source window keeps it. Otherwise a code window gets it.
    tui_win_info *focus = tui_win_with_focus();
    show_layout(new_layout);
    tui_layout_def &def = tui_layout_def_ref();
    const bool keep_focus = focus != nullptr && focus == TUI_CMD_WIN();
    tui_win_info *new_focus = focus;
    switch (new_layout) {
    case SRC_COMMAND:
      new_focus = TUI_SRC_WIN();
      // display_mode and split are recorded so that td and ts toggle from the layout last chosen
      // by any route. The register layouts leave both untouched.
      def.display_mode = SRC_WIN;
      def.split = false;
      break;
    case DISASSEM_COMMAND:
      // Layouts with a disassembly window replace the address taken above by the status line's or
      // the program's start; source layouts keep it.
      address = tui_main_address(&arch);
      new_focus = TUI_DISASM_WIN();
      def.display_mode = DISASSEM_WIN;
      def.split = false;
      break;
    case SRC_DISASSEM_COMMAND:
      address = tui_main_address(&arch);
      new_focus = focus != nullptr && focus == TUI_SRC_WIN() ? TUI_SRC_WIN() : TUI_DISASM_WIN();
      def.split = true;
      break;
    case SRC_DATA_COMMAND:
      new_focus = focus != nullptr && focus == TUI_DATA_WIN() ? TUI_DATA_WIN() : TUI_SRC_WIN();
      break;
    case DISASSEM_DATA_COMMAND:
      address = tui_main_address(&arch);
      new_focus = focus != nullptr && focus == TUI_DATA_WIN() ? TUI_DATA_WIN() : TUI_DISASM_WIN();
      break;
    default: break;
    }
    if (!keep_focus) tui_set_win_focus_to(new_focus);
    if (regs_display_type != TUI_UNDEFINED_REGS) def.regs_display_type = regs_display_type;
    if (arch == nullptr) arch = get_current_arch();
    tui_update_source_windows_with_addr(arch, address);
  }
  // Runs even without a layout change, so asking for a register layout again brings its values up
  // to date. A null group makes tui_show_registers take the general one.
  if (show_registers) {
    tui_win_info *data = TUI_DATA_WIN();
    if (data != nullptr && regs_display_type != TUI_UNDEFINED_REGS) data->data().regs_display_type = regs_display_type;
    tui_show_registers(data != nullptr ? data->data().current_group : nullptr);
  }
  return TUI_SUCCESS;
}

// Does nothing when the current layout already has such a window. Otherwise the code window is
// exchanged and registers are kept: SRC_WIN turns DISASSEM_DATA_COMMAND into SRC_DATA_COMMAND, and
// DISASSEM_COMMAND into SRC_COMMAND, not into the split.
void tui_add_win_to_layout(tui_win_type type) {
  const tui_layout_type current = tui_current_layout();
  switch (type) {
  case SRC_WIN:
    if (current != SRC_COMMAND && current != SRC_DISASSEM_COMMAND && current != SRC_DATA_COMMAND) {
      tui_clear_source_windows_detail();
      tui_set_layout(current == DISASSEM_DATA_COMMAND ? SRC_DATA_COMMAND : SRC_COMMAND, TUI_UNDEFINED_REGS);
    }
    break;
  case DISASSEM_WIN:
    if (current != DISASSEM_COMMAND && current != SRC_DISASSEM_COMMAND && current != DISASSEM_DATA_COMMAND) {
      tui_clear_source_windows_detail();
      tui_set_layout(current == SRC_DATA_COMMAND ? DISASSEM_DATA_COMMAND : DISASSEM_COMMAND, TUI_UNDEFINED_REGS);
    }
    break;
  case DATA_WIN:
    // Only DISASSEM_COMMAND keeps its disassembly under the registers; the split ends up with the
    // source.
    if (!register_layout(current))
      tui_set_layout(current == DISASSEM_COMMAND ? DISASSEM_DATA_COMMAND : SRC_DATA_COMMAND, TUI_UNDEFINED_REGS);
    break;
  default: break;
  }
}

// An existing window answers with its real height, the rest is an estimate. On 24 lines a single
// code window gets 12 without a command window and 16 beside one of 8 lines; in the other layouts
// a window gets 8 either way.
int tui_default_win_height(tui_win_type type, tui_layout_type layout) {
  if (tui_win_info *win = tui_win_list(type)) return win->generic.height;
  if (layout == UNDEFINED_LAYOUT) return 0;
  tui_win_info *command = TUI_CMD_WIN();
  const int height = tui_term_height();
  if (one_code_window(layout)) return command == nullptr ? height / 2 : height - command->generic.height;
  return command == nullptr ? height / 3 : (height - command->generic.height) / 2;
}

// Takes off the same lines as set_place, so a code window of 12 lines has 10 for content.
int tui_default_win_viewport_height(tui_win_type type, tui_layout_type layout) {
  int height = tui_default_win_height(type, layout) - 1;
  if (type != CMD_WIN) --height;
  return height;
}

std::optional<tui_layout_choice> tui_parse_layout_name(std::string_view name, tui_layout_type current,
                                                       const tui_win_info *data_window, bool &ambiguous) {
  ambiguous = false;
  std::string upper(name);
  for (char &c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper.empty()) return std::nullopt;
  // "S" begins both SRC and SPLIT, and "$" begins all four dollar names. They have to be caught
  // before the prefix tests below, where the first match would win silently.
  if (upper == "$" || upper == "S") {
    ambiguous = true;
    return std::nullopt;
  }
  if (upper_prefix_of(upper, "SRC")) return tui_layout_choice{SRC_COMMAND, TUI_UNDEFINED_REGS};
  if (upper_prefix_of(upper, "ASM")) return tui_layout_choice{DISASSEM_COMMAND, TUI_UNDEFINED_REGS};
  if (upper_prefix_of(upper, "SPLIT")) return tui_layout_choice{SRC_DISASSEM_COMMAND, TUI_UNDEFINED_REGS};
  const bool regs = upper_prefix_of(upper, "REGS"), dollar_regs = upper_prefix_of(upper, "$REGS"),
             general = upper_prefix_of(upper, "$GREGS"), floats = upper_prefix_of(upper, "$FREGS"),
             special = upper_prefix_of(upper, "$SREGS");
  if (regs || dollar_regs || general || floats || special) {
    tui_layout_choice choice;
    choice.layout = current == SRC_COMMAND || current == SRC_DATA_COMMAND ? SRC_DATA_COMMAND : DISASSEM_DATA_COMMAND;
    const tui_register_display_type shown =
        data_window != nullptr ? data_window->data().regs_display_type : TUI_UNDEFINED_REGS;
    // Asking for floats keeps whichever of the two float kinds is already shown. Plain REGS names
    // no kind: it keeps the one shown, and without a data window leaves it undefined, so that only
    // the layout is chosen.
    if (floats)
      choice.regs = shown == TUI_SFLOAT_REGS || shown == TUI_DFLOAT_REGS ? shown : TUI_SFLOAT_REGS;
    else if (dollar_regs)
      choice.regs = TUI_GENERAL_AND_SPECIAL_REGS;
    else if (general)
      choice.regs = TUI_GENERAL_REGS;
    else if (special)
      choice.regs = TUI_SPECIAL_REGS;
    else if (data_window == nullptr)
      choice.regs = TUI_UNDEFINED_REGS;
    else
      choice.regs = shown != TUI_UNDEFINED_REGS ? shown : TUI_GENERAL_REGS;
    return choice;
  }
  if (upper_prefix_of(upper, "NEXT")) {
    // Steps through the enum values, so the layouts must stay consecutive, with SRC_COMMAND first
    // and DISASSEM_DATA_COMMAND last. NEXT wraps from the last to the first, PREV the other way
    // round.
    const tui_layout_type next =
        current == UNDEFINED_LAYOUT || current == DISASSEM_DATA_COMMAND ? SRC_COMMAND : tui_layout_type(current + 1);
    return tui_layout_choice{next, TUI_UNDEFINED_REGS};
  }
  if (upper_prefix_of(upper, "PREV")) {
    const tui_layout_type previous =
        current == UNDEFINED_LAYOUT || current == SRC_COMMAND ? DISASSEM_DATA_COMMAND : tui_layout_type(current - 1);
    return tui_layout_choice{previous, TUI_UNDEFINED_REGS};
  }
  return std::nullopt;
}

// Gives no warning, unlike layout_command: the ambiguous flag is dropped, and "$" simply counts as
// naming no layout.
tui_status tui_set_layout_for_display_command(std::string_view name) {
  bool ambiguous = false;
  const std::optional<tui_layout_choice> choice =
      tui_parse_layout_name(name, tui_current_layout(), TUI_DATA_WIN(), ambiguous);
  if (!choice || (choice->layout == UNDEFINED_LAYOUT && choice->regs == TUI_UNDEFINED_REGS)) return TUI_FAILURE;
  return tui_set_layout(choice->layout, choice->regs);
}

namespace {

void layout_command(command_args arg, int) {
  // Comes first because parsing looks at the current layout and the data window.
  tui_enable();
  bool ambiguous = false;
  const std::optional<tui_layout_choice> choice =
      arg != nullptr ? tui_parse_layout_name(arg, tui_current_layout(), TUI_DATA_WIN(), ambiguous) : std::nullopt;
  if (ambiguous) warning("Ambiguous command input.");
  // A missing argument ends here too. The return keeps an empty choice from being dereferenced
  // below.
  if (!choice || (choice->layout == UNDEFINED_LAYOUT && choice->regs == TUI_UNDEFINED_REGS)) {
    warning("Invalid layout specified.\n%s", layout_usage);
    return;
  }
  tui_set_layout(choice->layout, choice->regs);
}

/// Applies the compatibility commands' layout definition.
void apply_layout_def() {
  tui_layout_def &def = tui_layout_def_ref();
  // Choosing the split leaves display_mode alone, so it still names the window to focus. The focus
  // moves even if the split was already showing.
  if (def.split) {
    tui_set_layout(SRC_DISASSEM_COMMAND, TUI_UNDEFINED_REGS);
    tui_set_win_focus_to(tui_win_list(def.display_mode));
  } else if (def.display_mode == SRC_WIN) {
    tui_set_layout(SRC_COMMAND, TUI_UNDEFINED_REGS);
  } else {
    tui_set_layout(DISASSEM_DATA_COMMAND, def.regs_display_type);
  }
}

} // namespace

void _initialize_tui_layout() {
  add_com("layout", class_tui, layout_command,
          "Change the layout of windows.\n"
          "Usage: layout prev | next | <layout_name> \n"
          "Layout names are:\n"
          "   src   : Displays source and command windows.\n"
          "   asm   : Displays disassembly and command windows.\n"
          "   split : Displays source, disassembly and command windows.\n"
          "   regs  : Displays register window. If existing layout\n"
          "           is source/command or assembly/command, the \n"
          "           register window is displayed. If the\n"
          "           source/assembly/command (split) is displayed, \n"
          "           the register window is displayed with \n"
          "           the window that has current logical focus.\n");
  // Tested only while the commands are being added; turning the setting on later does not bring td
  // and ts in.
  if (compatibility().xdb_commands) {
    add_com(
        "td", class_tui,
        [](command_args, int) {
          tui_enable();
          tui_layout_def &def = tui_layout_def_ref();
          def.display_mode = def.display_mode == SRC_WIN ? DISASSEM_WIN : SRC_WIN;
          // While the split is showing, the toggle is only recorded; it decides which single
          // window remains once ts leaves the split.
          if (!def.split) apply_layout_def();
        },
        "Toggle between Source/Command and Disassembly/Command layouts.\n");
    add_com(
        "ts", class_tui,
        [](command_args, int) {
          tui_enable();
          tui_layout_def &def = tui_layout_def_ref();
          def.split = !def.split;
          apply_layout_def();
        },
        "Toggle between Source/Command or Disassembly/Command and \nSource/Disassembly/Command layouts.\n");
  }
}

} // namespace vesk
