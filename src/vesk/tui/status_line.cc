/*
 * Builds the one-row status line and moves the source and disassembly windows to a frame. The
 * position lives in the locator window's single content element: tui_set_locator_info stores into
 * it without drawing, and tui_show_locator_content reads it back, adds process, target and key
 * mode, and paints the row. tui_show_frame_info ties these together, so it must store the new
 * position before it draws the line or places the windows, which read the same element. Fitting
 * the fields into the columns is separate, in tui_make_status_line, which works on its arguments
 * alone.
 */
#include "vesk/tui/status_line.h"

#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/printing/symbolic_addresses.h"
#include "vesk/run/thread.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/source_files.h"
#include "vesk/target/target.h"
#include "vesk/tui/key_bindings.h"
#include "vesk/tui/source_windows.h"

#include <curses.h>

namespace vesk {
namespace {

// The two maxima clip long fields, while min_line_width pads short ones. min_proc_width is no
// guarantee: it is the function field's width below which other fields start to be given up.
constexpr size_t max_target_width = 10, max_pid_width = 14, min_line_width = 4, min_proc_width = 12;
constexpr size_t max_name_length = 4096;
constexpr std::string_view proc_prefix = "In: ", line_prefix = "Line: ", pc_prefix = "PC: ", single_key = "(SingleKey)";

/// "%*.*s" with a negative width: at most `width` characters, padded on the right to `width`.
std::string left_justified(std::string_view text, int width) {
  std::string out(text.substr(0, size_t(std::max(width, 0))));
  out.resize(size_t(std::max(width, 0)), ' ');
  return out;
}

// Allocates the element on first use, so the position can be set and read before anything is
// drawn. Callers get a reference to shared state, not a copy.
tui_locator_element &locator_element() {
  tui_gen_win_info &locator = *tui_locator_win_info_ptr();
  if (locator.content.empty()) locator.content = tui_alloc_content(1, LOCATOR_WIN);
  return locator.content[0]->locator();
}

std::string cut(std::string_view text) { return std::string(text.substr(0, max_name_length - 1)); }

} // namespace

std::string tui_function_name(std::string_view symbol) {
  // The parameter list is the group of parentheses that closes last, with what follows it (" const"); the brackets of
  // a template's arguments and the parentheses of "operator()" come before it and stay.
  std::string_view name = symbol;
  if (const size_t close = name.rfind(')'); close != std::string_view::npos) {
    int depth = 0;
    // Counts down from the last ')' to index 0; testing before the decrement keeps the unsigned
    // index from wrapping. "run<void (int)>(char) const" gives "run<void (int)>", and "f(void
    // (*)(int))" gives "f" because nested groups raise the depth. Without a matching '(' the name
    // stays whole.
    for (size_t at = close + 1; at-- > 0;) {
      if (name[at] == ')') ++depth;
      if (name[at] == '(' && --depth == 0) {
        name = name.substr(0, at);
        break;
      }
    }
  }
  return std::string(name.substr(0, 255));
}

namespace {

/// The function name of the status line: the address's symbol, which carries no offset, without its parameters.
std::string function_name_at(veskarch *arch, CORE_ADDR pc) {
  const std::optional<address_symbolic> found = build_address_symbolic(arch, pc, false);
  if (!found) return "";
  return tui_function_name(found->name);
}

} // namespace

std::string tui_make_status_line(const tui_status_fields &fields, int width) {
  const size_t status_size = size_t(std::max(width, 0));
  int target_width = int(std::min(fields.target.size(), max_target_width));
  int pid_width = int(std::min(fields.process.size(), max_pid_width));
  int line_width = int(std::max(fields.line.size(), min_line_width));
  int pc_width = int(fields.pc.size());
  int proc_width = width - (target_width + 1) - (pid_width + 1) - int(proc_prefix.size() + 1) -
                   int(line_prefix.size() + size_t(line_width) + 1) - int(pc_prefix.size() + size_t(pc_width) + 1) -
                   (fields.single_key ? int(single_key.size() + 1) : 0);
  // Fields are dropped in the order target, process, PC, line, each handing its columns to the
  // function name. With the same fields at width 50 the name starts at 0, gets 7 from the target
  // and 14 from the process, and stops at 21 with the PC kept. The line number goes only if the
  // width is still negative after that; the single-key mark is never dropped.
  if (proc_width < int(min_proc_width)) {
    proc_width += target_width + 1;
    target_width = 0;
    if (proc_width < int(min_proc_width)) {
      proc_width += pid_width + 1;
      pid_width = 0;
      if (proc_width <= int(min_proc_width)) {
        proc_width += pc_width + int(pc_prefix.size()) + 1;
        pc_width = 0;
        if (proc_width < 0) {
          proc_width += line_width + int(line_prefix.size()) + 1;
          line_width = 0;
          if (proc_width < 0) proc_width = 0;
        }
      }
    }
  }
  std::string line;
  // Clips at the full width, so pieces that together are too long lose their tail instead of
  // overrunning the row.
  const auto append = [&](std::string_view piece) {
    if (line.size() < status_size) line += piece.substr(0, status_size - line.size());
  };
  if (target_width > 0) append(left_justified(fields.target, target_width) + " ");
  if (pid_width > 0) append(left_justified(fields.process, pid_width) + " ");
  if (fields.single_key) {
    append(single_key);
    append(" ");
  }
  if (proc_width > 0) {
    // Both branches fill the same number of columns: a name too long for 12 gives up its last
    // column to '*', so "initialize_tables" shows as "initialize_*".
    if (int(fields.proc_name.size()) > proc_width)
      append(std::string(proc_prefix) + fields.proc_name.substr(0, size_t(proc_width - 1)) + "* ");
    else
      append(std::string(proc_prefix) + left_justified(fields.proc_name, proc_width) + " ");
  }
  if (line_width > 0) append(std::string(line_prefix) + left_justified(fields.line, line_width) + " ");
  if (pc_width > 0) {
    append(pc_prefix);
    append(fields.pc);
  }
  line.resize(status_size, ' ');
  return line;
}

tui_locator_element &tui_locator_position() { return locator_element(); }

void tui_set_locator_info(veskarch *arch, std::string_view fullname, std::string_view procname, int lineno,
                          CORE_ADDR addr) {
  tui_locator_element &element = locator_element();
  element.proc_name = cut(procname);
  element.full_name = cut(fullname);
  element.line_no = lineno;
  element.addr = addr;
  element.arch = arch;
}

void tui_set_locator_fullname(std::string_view fullname) { locator_element().full_name = cut(fullname); }

void tui_update_locator_fullname(std::string_view fullname) {
  tui_set_locator_fullname(fullname);
  tui_show_locator_content();
}

void tui_show_locator_content() {
  tui_gen_win_info &locator = *tui_locator_win_info_ptr();
  // Without a curses window there is nothing to paint, but the stored position remains for a later
  // call.
  if (locator.handle == nullptr) return;
  const tui_locator_element &where = locator_element();
  tui_status_fields fields;
  const ptid_t ptid = inferior_ptid();
  fields.process = ptid == null_ptid ? std::string("No process") : target_pid_to_str(ptid);
  fields.target = std::string(current_target().shortname());
  fields.proc_name = where.proc_name;
  fields.line = where.line_no > 0 ? ::format("%d", where.line_no) : std::string("??");
  fields.pc = where.arch != nullptr ? paddress(where.arch, where.addr) : std::string("??");
  fields.single_key = tui_current_key_mode() == TUI_SINGLE_KEY_MODE;
  const std::string text = tui_make_status_line(fields, tui_term_width());
  wmove(locator.handle, 0, 0);
  wattron(locator.handle, A_STANDOUT);
  waddnstr(locator.handle, text.c_str(), locator.width);
  wattroff(locator.handle, A_STANDOUT);
  wclrtoeol(locator.handle);
  locator.content_in_use = true;
  wrefresh(locator.handle);
  wmove(locator.handle, 0, 0);
}

void tui_show_frame_info(frame_info *frame) {
  if (frame == nullptr) {
    tui_set_locator_info(nullptr, "", "", 0, 0);
    tui_show_locator_content();
    for (tui_win_info *win : tui_source_windows().list) {
      tui_clear_source_content(win, true);
      tui_update_exec_info(win);
    }
    return;
  }
  const symtab_and_line sal = find_frame_sal(frame);
  // Asked before the stored position is overwritten with the new frame's.
  const bool source_already_displayed =
      sal.symtab != nullptr && tui_source_is_displayed(symtab_to_fullname(*sal.symtab));
  veskarch *arch = get_frame_arch(frame);
  const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame);
  const std::string fullname = sal.symtab != nullptr ? std::string(symtab_to_fullname(*sal.symtab)) : "??";
  if (pc)
    tui_set_locator_info(arch, fullname, function_name_at(arch, *pc), sal.line, *pc);
  else
    tui_set_locator_info(arch, "??", "<unavailable>", sal.line, 0);
  tui_show_locator_content();
  const tui_locator_element &where = tui_locator_position();
  for (tui_win_info *win : tui_source_windows().list) {
    if (win == TUI_SRC_WIN()) {
      const int first = std::max(where.line_no - win->generic.viewport_height / 2 + 1, 1);
      // When the right file is loaded and the line is in view, only the execution mark moves and
      // the text stays put; otherwise the window is refilled.
      if (source_already_displayed && tui_line_is_displayed(where.line_no, win, true))
        tui_set_is_exec_point_at({LOA_LINE, where.line_no, 0}, win);
      else
        tui_update_source_window(win, arch, sal.symtab, {LOA_LINE, first, 0}, true);
    } else if (win == TUI_DISASM_WIN()) {
      // Falls back to the PC itself when no function contains it. The start matters only for a
      // refill: the test for staying put looks at the PC's address.
      CORE_ADDR start = where.addr;
      CORE_ADDR low = 0;
      if (pc && find_pc_partial_function(*pc, nullptr, &low, nullptr))
        start = tui_get_low_disassembly_address(arch, low, *pc);
      if (tui_addr_is_displayed(where.addr, win, true))
        tui_set_is_exec_point_at({LOA_ADDRESS, 0, where.addr}, win);
      else
        tui_update_source_window(win, arch, sal.symtab, {LOA_ADDRESS, 0, start}, true);
    }
    tui_update_exec_info(win);
  }
}

void _initialize_tui_stack() {
  add_com(
      "update", class_tui, [](command_args, int from_tty) { execute_command("frame 0", from_tty); },
      "Update the source window and locator to display the current execution point.\n");
}

} // namespace vesk
