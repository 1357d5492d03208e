/*
 * Fills, draws and scrolls the source and disassembly windows, and the column of breakpoint and
 * execution marks beside each. A request to show a line or an address ends in
 * tui_update_source_window_as_is, which builds one content element per visible line, works out the
 * breakpoint marks and then draws from those elements. Drawing reads nothing but the stored
 * elements, so content must be set before marks, and marks before the column is shown. Each window
 * also keeps its top line or address and its horizontal offset, which scrolling changes before
 * filling the window again. When the content cannot be made, the window is cleared and shows a
 * message instead.
 */
#include "vesk/tui/source_windows.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/disassembly.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/frames/frame.h"
#include "vesk/printing/symbolic_addresses.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/tui/layouts.h"
#include "vesk/tui/status_line.h"
#include "vesk/tui/window_commands.h"
#include "vesk/tui/window_primitives.h"

#include <climits>
#include <curses.h>
#include <deque>
#include <optional>
#include <unistd.h>

namespace vesk {
namespace {

// The first multiple of the tab width strictly after COLUMN: with width 8, column 6 gives 8 and
// column 8 gives 16. The width must not be 0.
int64_t next_tab_stop(int64_t column, int tab_width) { return (column / tab_width + 1) * tab_width; }

/// The part of a display line that a window keeps, from column `offset` up to `end`, built without making the
/// columns before or after it: a tab width or a horizontal offset the size of an int must not make each line that
/// long first.
class visible_line {
public:
  // The kept range is half open, so END is the first column dropped on the right. Columns count
  // from 0 at the start of the whole line, not at the window's edge.
  visible_line(int64_t offset, int64_t end) : offset_(offset), end_(end) {}
  void put(std::string_view piece) {
    for (const char c : piece) {
      if (column_ >= offset_ && column_ < end_) text_ += c;
      // The column advances for dropped characters too; otherwise text to the left of the offset
      // would shift the tab stops after it.
      ++column_;
    }
  }
  /// Blanks up to STOP.
  void pad_to(int64_t stop) {
    // Only the overlap of the blanks with the kept range is made. With the range 10 to 30, column
    // 3 and stop 16, that is the 6 blanks from 10 to 16, however large the skipped part.
    const int64_t from = std::max(column_, offset_), to = std::min(stop, end_);
    if (to > from) text_.append(size_t(to - from), ' ');
    // A stop before the current column adds nothing and must not move the column back.
    column_ = std::max(column_, stop);
  }
  int64_t column() const { return column_; }
  bool full() const { return column_ >= end_; }
  // Moves the text out, so it is called once, after the last put or pad_to.
  std::string take() { return std::move(text_); }

private:
  int64_t offset_, end_, column_ = 0;
  std::string text_;
};

/// Reads the bytes of [start, end) of the open file; what could be read.
std::string read_file_range(int fd, int64_t start, int64_t end) {
  std::string text;
  if (end <= start) return text;
  text.resize(size_t(end - start));
  size_t done = 0;
  // One pread may return fewer bytes than asked for, so it is repeated from where the last one
  // ended. End of file or an error stops the loop, and the result is then cut to what arrived. The
  // file's own position is not used or moved.
  while (done < text.size()) {
    const ssize_t got = ::pread(fd, text.data() + done, text.size() - done, off_t(start + int64_t(done)));
    if (got <= 0) break;
    done += size_t(got);
  }
  text.resize(done);
  return text;
}

} // namespace

std::string tui_format_source_line(std::string_view text, int line_no, int tab_width, int width, int offset) {
  if (tab_width <= 0) tab_width = 1;
  // Two columns go to the border: width 80 and offset 10 keep columns 10 to 87. The sum is made in
  // 64 bits because an offset near INT_MAX would overflow an int.
  visible_line line(std::max(offset, 0), std::max<int64_t>(int64_t(width) - 2 + offset, 0));
  line.put(::format("%-6d", line_no));
  line.pad_to(next_tab_stop(line.column(), tab_width));
  // Stopping once the line is full keeps a very long source line from being walked to its end.
  for (size_t i = 0; i < text.size() && !line.full(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r' || c == '\0') break;
    if (c == '\t') {
      line.pad_to(next_tab_stop(line.column(), tab_width));
    } else if (c < 0x20) {
      // Control characters take two columns in caret form: byte 1 becomes "^A". Bytes of 0x80 and
      // above fall to the last branch and count one column each.
      const char caret[] = {'^', char(c + 64)};
      line.put(std::string_view(caret, 2));
    } else if (c == 0x7f) {
      line.put("^?");
    } else {
      line.put(std::string_view(text.data() + i, 1));
    }
  }
  return line.take();
}

// Turns the breakpoint bits of a line into three characters: kind, state and execution point. An
// enabled software breakpoint that has been hit, on the line about to run, gives "B+>"; a disabled
// hardware one never hit gives "h-" and a blank. The final NUL is needed because the column is
// drawn with mvwaddstr.
tui_exec_info_text tui_exec_info_marks(int has_break, bool is_exec_point) {
  tui_exec_info_text marks{' ', ' ', ' ', '\0'};
  const bool hardware = (has_break & TUI_BP_HARDWARE) != 0;
  if ((has_break & TUI_BP_HIT) != 0)
    marks[0] = hardware ? 'H' : 'B';
  else if ((has_break & (TUI_BP_ENABLED | TUI_BP_DISABLED)) != 0)
    marks[0] = hardware ? 'h' : 'b';
  // When breakpoints of both states share a line, both bits are set and the enabled one decides
  // the mark.
  if ((has_break & TUI_BP_ENABLED) != 0)
    marks[1] = '+';
  else if ((has_break & TUI_BP_DISABLED) != 0)
    marks[1] = '-';
  if (is_exec_point) marks[2] = '>';
  return marks;
}

// Makes sure there is an element for each row of the window. It only adds: elements left from a
// taller window stay, so content_size, not content.size(), tells how many lines are shown.
void tui_alloc_source_buffer(tui_win_info *win) {
  tui_gen_win_info &generic = win->generic;
  const int lines = std::max(generic.height, 0);
  if (int(generic.content.size()) < lines) tui_add_content_elements(generic, lines - int(generic.content.size()));
}

// Fills the source window's elements with the lines of S from LINE_NO on, without drawing them. On
// failure the caller clears the window. An out-of-range line counts as success if the window
// already had content, so that this content is kept.
tui_status tui_set_source_content(symtab *s, int line_no, bool noerror) {
  tui_win_info *win = TUI_SRC_WIN();
  if (s == nullptr || win == nullptr) return TUI_FAILURE;
  tui_alloc_source_buffer(win);
  const int fd = open_source_file(s);
  if (fd < 0) {
    if (!noerror) print_sys_errmsg(::format("%s:%d", symtab_to_filename_for_display(*s), line_no), errno);
    return TUI_FAILURE;
  }
  // Closes the descriptor on each return from here on, and also when perror_with_name throws.
  struct closer {
    int fd;
    ~closer() { ::close(fd); }
  } close_it{fd};
  // The line offsets must be known before LINE_NO can be checked against nlines or turned into a
  // file position.
  if (cached_source(*s).line_charpos.empty()) find_source_lines(*s, fd);
  const symtab_source &file = cached_source(*s);
  if (line_no < 1 || line_no > file.nlines) {
    printf_unfiltered("Line number %d out of range; %s has %d lines.\n", line_no, symtab_to_filename_for_display(*s),
                      file.nlines);
    // The window keeps what it showed.
    return win->generic.content_size > 0 ? TUI_SUCCESS : TUI_FAILURE;
  }
  tui_source_info &source = win->source();
  win->generic.title = std::string(symtab_to_filename_for_display(*s));
  source.fullname = std::string(symtab_to_fullname(*s));
  source.arch = s->objfile != nullptr ? get_objfile_arch(*s->objfile) : nullptr;
  source.start_line_or_addr = {LOA_LINE, line_no, 0};

  const int lines = std::max(win->generic.height - 2, 0);
  const int last = std::min(line_no + lines, file.nlines + 1);
  const int64_t start = file.line_charpos[size_t(line_no - 1)];
  const int64_t end = last <= file.nlines ? file.line_charpos[size_t(last - 1)] : ::lseek(fd, 0, SEEK_END);
  if (end < 0) perror_with_name(symtab_to_filename_for_display(*s));
  const std::string text = read_file_range(fd, start, end);
  const tui_locator_element &where = tui_locator_position();
  // AT walks through the block that was read, one line per row. If the read came up short, the
  // remaining rows keep their numbers but have no text.
  size_t at = 0;
  for (int i = 0; i < lines; ++i) {
    const int number = line_no + i;
    std::string_view rest;
    if (number <= file.nlines && at < text.size()) {
      size_t stop = text.find('\n', at);
      stop = stop == std::string::npos ? text.size() : stop + 1;
      rest = std::string_view(text).substr(at, stop - at);
      at = stop;
    }
    tui_source_element &element = win->generic.content[size_t(i)]->source();
    if (number > file.nlines) {
      // Past the end of the file the window is blank: those lines do not exist.
      element = tui_source_element{};
      element.line_or_addr = {LOA_LINE, 0, 0};
      continue;
    }
    // has_break is left as it was here; tui_update_breakpoint_info computes it again for the new
    // line before anything is drawn.
    element.line =
        tui_format_source_line(rest, number, tui_default_tab_len(), win->generic.width, source.horizontal_offset);
    element.line_or_addr = {LOA_LINE, number, 0};
    // Both the file and the line must match the locator, or the same line number in another file
    // would be highlighted.
    element.is_exec_point = where.full_name == source.fullname && where.line_no == number;
  }
  win->generic.content_size = lines;
  return TUI_SUCCESS;
}

tui_message_place tui_no_content_place(int width, int height, std::string_view message) {
  // Inside the border: lines 1 to height - 2, columns 1 to width - 2.
  const int lines = std::max(height - 2, 0), columns = std::max(width - 2, 0);
  return {lines / 2, std::max((columns - int(message.size())) / 2, 0)};
}

// Replaces the content by blank lines with MESSAGE in the middle one. The lines get number 0,
// which no breakpoint matches.
void tui_set_source_content_nil(tui_win_info *win, std::string_view message) {
  tui_alloc_source_buffer(win);
  const int lines = std::max(win->generic.height - 2, 0);
  const tui_message_place place = tui_no_content_place(win->generic.width, win->generic.height, message);
  for (int i = 0; i < lines; ++i) {
    tui_source_element &element = win->generic.content[size_t(i)]->source();
    element = tui_source_element{};
    element.line_or_addr = {LOA_LINE, 0, 0};
    if (i == place.line) element.line = std::string(size_t(place.column), ' ') + std::string(message);
  }
  win->generic.content_size = lines;
}

void tui_erase_source_content(tui_win_info *win, bool display_prompt) {
  WINDOW *window = win->generic.handle;
  if (window == nullptr) return;
  werase(window);
  // werase wipes the whole window, its edge included, so this has to come after it.
  tui_check_and_display_highlight_if_needed(win);
  if (display_prompt) {
    const std::string_view message = win->generic.type == SRC_WIN ? no_source_string : no_disassembly_string;
    // The message is drawn as the content line that holds it, so that it stands where a redraw puts it again.
    tui_set_source_content_nil(win, message);
    const tui_message_place place = tui_no_content_place(win->generic.width, win->generic.height, message);
    // The place counts lines from 0, while tui_show_source_line counts them from 1.
    tui_show_source_line(win, place.line + 1);
  }
  wrefresh(window);
}

void tui_clear_source_content(tui_win_info *win, bool display_prompt) {
  if (win == nullptr) return;
  win->generic.content_in_use = false;
  // A window that shows no file names none in its border.
  if (win->generic.type == SRC_WIN) win->generic.title.clear();
  tui_erase_source_content(win, display_prompt);
  // Elements beyond content_size are reset too, so no old mark can reappear when more of them come
  // into use.
  for (auto &element : win->generic.content) {
    element->source().is_exec_point = false;
    element->source().has_break = 0;
  }
}

// Draws content line LINE_NO, counted from 1. Row 0 and column 0 belong to the border, so the line
// number is also the row, and element LINE_NO - 1 holds the text. It does not refresh the window;
// the callers do that once after their last line.
void tui_show_source_line(tui_win_info *win, int line_no) {
  WINDOW *window = win->generic.handle;
  if (window == nullptr || line_no < 1 || line_no > int(win->generic.content.size())) return;
  const tui_source_element &element = win->generic.content[size_t(line_no - 1)]->source();
  if (element.is_exec_point) wattron(window, A_STANDOUT);
  mvwaddnstr(window, line_no, 1, element.line.c_str(), std::max(win->generic.width - 2, 0));
  if (element.is_exec_point) wattroff(window, A_STANDOUT);
  // Blanks the rest of the row up to the right border, since a shorter text would leave the end of
  // the previous one on screen.
  for (int x = getcurx(window); x < win->generic.width - 1; ++x) waddch(window, ' ');
}

// Draws all the content lines, or the "nothing to show" message when there are none, then marks
// the window as in use.
void tui_show_source_content(tui_win_info *win) {
  if (win == nullptr || win->generic.handle == nullptr) return;
  if (win->generic.content_size > 0) {
    for (int line = 1; line <= win->generic.content_size; ++line) tui_show_source_line(win, line);
  } else {
    tui_erase_source_content(win, true);
  }
  tui_check_and_display_highlight_if_needed(win);
  wrefresh(win->generic.handle);
  win->generic.content_in_use = true;
}

// Disassembly.

int tui_instruction_column(int longest, int tab_width) {
  if (tab_width <= 0) tab_width = 1;
  // The column is a tab stop strictly past the longest address, so at least one blank separates
  // the two: with tabs of 8, both 16 and 18 characters give column 24.
  return (1 + longest / tab_width) * tab_width;
}

// Appends up to COUNT instructions from PC to LINES and returns the address after the last one. An
// address that cannot be read still gets a line, with the address but no instruction, and ends the
// listing, so LINES may grow by fewer than COUNT.
CORE_ADDR tui_disassemble(veskarch *arch, std::vector<tui_asm_line> &lines, CORE_ADDR pc, int count) {
  for (int i = 0; i < count; ++i) {
    quit_if_interrupted();
    tui_asm_line line;
    line.addr = pc;
    string_file address_text;
    print_address(arch, pc, address_text);
    line.addr_string = address_text.release();
    string_file instruction;
    int length = 0;
    try {
      length = vesk_print_insn(arch, pc, instruction, nullptr);
    } catch (const vesk_exception &caught) {
      // The user's interrupt must leave the loop; only other errors mean that the address cannot
      // be read.
      if (caught.reason == RETURN_QUIT) throw;
      // An unreadable address ends the listing.
      lines.push_back(std::move(line));
      return pc + 4;
    }
    line.insn = instruction.release();
    lines.push_back(std::move(line));
    // At least one byte is always added, so a reported length of 0 cannot repeat the same address.
    pc += CORE_ADDR(std::max(length, 1));
  }
  return pc;
}

// Fills the disassembly window's elements from PC on, without drawing them. Address 0 stands for
// no address and fails.
tui_status tui_set_disassem_content(veskarch *arch, CORE_ADDR pc) {
  tui_win_info *win = TUI_DISASM_WIN();
  if (pc == 0 || win == nullptr) return TUI_FAILURE;
  tui_alloc_source_buffer(win);
  tui_source_info &source = win->source();
  source.arch = arch;
  source.start_line_or_addr = {LOA_ADDRESS, 0, pc};
  const CORE_ADDR exec_point = tui_locator_position().addr;
  const int lines = std::max(win->generic.height - 2, 0);
  std::vector<tui_asm_line> listing;
  tui_disassemble(arch, listing, pc, lines);
  // The whole listing is made first because the instruction column depends on the longest address
  // text in it.
  size_t longest = 0;
  for (const tui_asm_line &line : listing) longest = std::max(longest, line.addr_string.size());
  const int column = tui_instruction_column(int(longest), tui_default_tab_len());
  const size_t keep = size_t(std::max(win->generic.width - 2, 0));
  for (int i = 0; i < lines; ++i) {
    tui_source_element &element = win->generic.content[size_t(i)]->source();
    element = tui_source_element{};
    // Rows after the end of a listing cut short stay blank, with address 0.
    if (size_t(i) >= listing.size()) continue;
    const tui_asm_line &line = listing[size_t(i)];
    const int64_t offset = source.horizontal_offset;
    visible_line text(offset, offset + int64_t(keep));
    text.put(line.addr_string);
    text.pad_to(column);
    text.put(line.insn);
    element.line = text.take();
    element.line_or_addr = {LOA_ADDRESS, 0, line.addr};
    element.is_exec_point = line.addr == exec_point;
  }
  win->generic.content_size = lines;
  return TUI_SUCCESS;
}

namespace {

/// The address after the instruction at PC; none when it cannot be read. Only the addresses are wanted here, so
/// however many instructions a search walks, it keeps none of their texts.
std::optional<CORE_ADDR> instruction_after(veskarch *arch, CORE_ADDR pc) {
  quit_if_interrupted();
  string_file ignored;
  try {
    return pc + CORE_ADDR(std::max(vesk_print_insn(arch, pc, ignored, nullptr), 1));
  } catch (const vesk_exception &caught) {
    if (caught.reason == RETURN_QUIT) throw;
    return std::nullopt;
  }
}

} // namespace

CORE_ADDR tui_find_disassembly_address(veskarch *arch, CORE_ADDR pc, int from) {
  // FROM counts the instruction at PC itself, so 1 and -1 both mean PC, as does 0. A FROM of 2
  // gives the instruction after it.
  if (from >= -1 && from <= 1) return pc;
  if (from > 1) {
    // The address of the FROM-th instruction from PC; an unreadable one ends the walk there.
    CORE_ADDR at = pc;
    for (int i = 1; i < from; ++i) {
      const std::optional<CORE_ADDR> next = instruction_after(arch, at);
      if (!next) break;
      at = *next;
    }
    return at;
  }
  // Widened before negating, since the negative of INT_MIN does not fit an int.
  const int64_t n = -int64_t(from);
  CORE_ADDR start = pc;
  // The addresses of the instructions from the start, as far as the N-th or the first one past PC: beyond that the
  // search below looks at none of them.
  std::vector<CORE_ADDR> addresses;
  CORE_ADDR last = pc;
  // Back far enough that N instructions from the start do not pass PC.
  do {
    // The walk has to begin on an instruction boundary, which stepping back by bytes does not give
    // where instructions vary in length, so it begins at the symbol containing the earlier
    // address. With PC 0x1040, N 10 and a symbol at 0x1000, it starts at 0x1000, and ten 4-byte
    // instructions reach 0x1024, which is not past PC. With PC 0x1010 they would pass it, and the
    // next round starts from an earlier symbol.
    CORE_ADDR moved = start >= CORE_ADDR(n) ? start - CORE_ADDR(n) : 0;
    if (bound_minimal_symbol symbol = lookup_minimal_symbol_by_pc(moved))
      moved = symbol.address();
    else
      moved = start;
    // Without a symbol further back, START stays where the last round left it, and another round
    // would repeat the same walk forever.
    const bool stuck = moved == start && start != pc;
    start = moved;
    addresses.clear();
    CORE_ADDR at = start;
    for (int64_t i = 0; i < n; ++i) {
      addresses.push_back(at);
      if (at > pc) break;
      const std::optional<CORE_ADDR> next = instruction_after(arch, at);
      if (!next) break;
      at = *next;
    }
    last = addresses.back();
    if (stuck || start == 0 || moved == pc) break;
  } while (last > pc);
  // Then one at a time, keeping the last N.
  std::deque<CORE_ADDR> ring(addresses.begin(), addresses.end());
  CORE_ADDR next = last;
  while (last < pc) {
    // An unreadable instruction counts as one of four bytes.
    const CORE_ADDR after = instruction_after(arch, next).value_or(next + 4);
    // At the top of the address space the next address wraps round to a small one; the walk ends
    // there.
    if (after <= next) break;
    last = next;
    next = after;
    ring.push_back(last);
    if (int64_t(ring.size()) > n) ring.pop_front();
    if (last >= pc) break;
  }
  return ring.empty() ? pc : ring.front();
}

// Finds a start address that puts PC about half a window down, but not below LOW.
CORE_ADDR tui_get_low_disassembly_address(veskarch *arch, CORE_ADDR low, CORE_ADDR pc) {
  const int half = tui_default_win_viewport_height(DISASSEM_WIN, DISASSEM_COMMAND) / 2;
  const CORE_ADDR found = tui_find_disassembly_address(arch, pc, -half);
  return found < low ? low : found;
}

void tui_get_begin_asm_address(veskarch **arch, CORE_ADDR *addr) { *addr = tui_main_address(arch); }

// Keeping windows up to date.

void tui_update_source_window(tui_win_info *win, veskarch *arch, symtab *s, tui_line_or_address line_or_addr,
                              bool noerror) {
  // Showing a new place starts at the left edge. Callers that must keep the horizontal offset use
  // tui_update_source_window_as_is. WIN must not be null here.
  win->source().horizontal_offset = 0;
  tui_update_source_window_as_is(win, arch, s, line_or_addr, noerror);
}

// The common path for filling a window: set the content, mark the breakpoints, draw the text, then
// draw the mark column. A source window uses S and the line number, a disassembly window ARCH and
// the address. On failure both the window and its column are cleared, so neither shows marks for
// text that is gone.
void tui_update_source_window_as_is(tui_win_info *win, veskarch *arch, symtab *s, tui_line_or_address line_or_addr,
                                    bool noerror) {
  if (win == nullptr) return;
  const tui_status status = win->generic.type == SRC_WIN ? tui_set_source_content(s, line_or_addr.line_no, noerror)
                                                         : tui_set_disassem_content(arch, line_or_addr.addr);
  if (status == TUI_FAILURE) {
    tui_clear_source_content(win, true);
    tui_clear_exec_info_content(win);
    return;
  }
  tui_update_breakpoint_info(win, false);
  tui_show_source_content(win);
  tui_update_exec_info(win);
  if (win->generic.type == SRC_WIN && s != nullptr) {
    symtab_and_line sal;
    sal.symtab = s;
    sal.line = win->source().start_line_or_addr.line_no + win->generic.content_size - 2;
    if (s->objfile != nullptr) sal.pspace = s->objfile->pspace;
    set_current_source_symtab_and_line(sal);
    if (tui_win_with_focus() == TUI_DISASM_WIN() && tui_current_layout() != SRC_DISASSEM_COMMAND)
      tui_set_win_focus_to(TUI_SRC_WIN());
  }
}

// Shows ADDR in whichever windows the layout has. Address 0 clears them all, and layouts without
// disassembly show the source line that contains the address.
void tui_update_source_windows_with_addr(veskarch *arch, CORE_ADDR addr) {
  if (addr == 0) {
    for (tui_win_info *win : tui_source_windows().list) {
      tui_clear_source_content(win, true);
      tui_clear_exec_info_content(win);
    }
    return;
  }
  switch (tui_current_layout()) {
  case DISASSEM_COMMAND:
  case DISASSEM_DATA_COMMAND: tui_show_disassem(arch, addr); break;
  case SRC_DISASSEM_COMMAND: tui_show_disassem_and_update_source(arch, addr); break;
  default: {
    const symtab_and_line sal = find_pc_line(addr, false);
    tui_show_symtab_source(arch, sal.symtab, {LOA_LINE, sal.line, 0}, false);
    break;
  }
  }
}

// Shows LINE of S, finding its address for the layouts that include disassembly. While the address
// is still 0 because the line has no code, the disassembly is cleared rather than left on an
// unrelated place.
void tui_update_source_windows_with_line(symtab *s, int line) {
  if (s == nullptr) return;
  veskarch *arch = s->objfile != nullptr ? get_objfile_arch(*s->objfile) : get_current_arch();
  CORE_ADDR pc = 0;
  switch (tui_current_layout()) {
  case DISASSEM_COMMAND:
  case DISASSEM_DATA_COMMAND:
    find_line_pc(s, line, &pc);
    tui_update_source_windows_with_addr(arch, pc);
    break;
  default:
    tui_show_symtab_source(arch, s, {LOA_LINE, line, 0}, false);
    if (tui_current_layout() == SRC_DISASSEM_COMMAND) {
      find_line_pc(s, line, &pc);
      tui_show_disassem(arch, pc);
    }
    break;
  }
}

void tui_show_symtab_source(veskarch *arch, symtab *s, tui_line_or_address line, bool noerror) {
  tui_win_info *win = TUI_SRC_WIN();
  if (win == nullptr) return;
  win->source().horizontal_offset = 0;
  tui_update_source_window_as_is(win, arch, s, line, noerror);
}

void tui_show_disassem(veskarch *arch, CORE_ADDR start) {
  tui_add_win_to_layout(DISASSEM_WIN);
  tui_win_info *win = TUI_DISASM_WIN();
  if (win == nullptr) return;
  // Outside the split layout, the focus moves here if the source window held it, so it is not left
  // on a window this layout does not show.
  tui_win_info *focus = tui_win_with_focus();
  tui_update_source_window(win, arch, nullptr, {LOA_ADDRESS, 0, start}, false);
  if (tui_current_layout() != SRC_DISASSEM_COMMAND && focus != nullptr && focus == TUI_SRC_WIN())
    tui_set_win_focus_to(win);
}

void tui_show_disassem_and_update_source(veskarch *arch, CORE_ADDR start) {
  tui_show_disassem(arch, start);
  // The layout is read only now because tui_show_disassem may have changed it by adding the
  // window.
  if (tui_current_layout() != SRC_DISASSEM_COMMAND) return;
  const symtab_and_line sal = find_pc_line(start, false);
  tui_update_source_window(TUI_SRC_WIN(), arch, sal.symtab, {LOA_LINE, sal.line, 0}, false);
  if (sal.symtab != nullptr) {
    set_current_source_symtab_and_line(sal);
    tui_update_locator_fullname(symtab_to_fullname(*sal.symtab));
  } else {
    tui_update_locator_fullname("?");
  }
}

void tui_display_main() {
  // Without a source or disassembly window there is nothing to fill, and the address is not looked
  // up.
  if (tui_source_windows().count() == 0) return;
  veskarch *arch = nullptr;
  CORE_ADDR addr = 0;
  tui_get_begin_asm_address(&arch, &addr);
  if (addr == 0) return;
  tui_update_source_windows_with_addr(arch, addr);
  const symtab_and_line sal = find_pc_line(addr, false);
  tui_update_locator_fullname(sal.symtab != nullptr ? symtab_to_fullname(*sal.symtab) : "??");
}

void tui_show_source(std::string_view fullname, int line) {
  // The name may be the source file's own, which filling the window can look up again and replace.
  const std::string name(fullname);
  const symtab_and_line cursal = get_current_source_symtab_and_line();
  tui_add_win_to_layout(SRC_WIN);
  tui_update_source_windows_with_line(cursal.symtab, line);
  tui_update_locator_fullname(name);
}

void tui_show_assembly(veskarch *arch, CORE_ADDR addr) {
  tui_add_win_to_layout(DISASSEM_WIN);
  tui_update_source_windows_with_addr(arch, addr);
}

// Breakpoint marks and the execution column.

bool tui_update_breakpoint_info(tui_win_info *win, bool current_only, const breakpoint *leaving) {
  if (win == nullptr) return false;
  bool changed = false;
  const tui_source_info &source = win->source();
  // The mask is built afresh for each line and compared with the stored one, so the result tells
  // whether the mark column needs drawing again. Breakpoints sharing a line have their bits
  // combined. LEAVING is treated as already gone, though it may still be in the list.
  for (int i = 0; i < win->generic.content_size; ++i) {
    tui_source_element &line = win->generic.content[size_t(i)]->source();
    if (current_only && !line.is_exec_point) continue;
    int mode = 0;
    for (const auto &bp : all_breakpoints()) {
      // The user's breakpoints only: the momentary ones of finish or until would stay marked, as their deletion
      // is not announced.
      if (bp.get() == leaving || bp->number <= 0) continue;
      for (const auto &location : bp->loc) {
        const bool matches = win->generic.type == SRC_WIN
                                 ? location->symtab != nullptr && location->line_number == line.line_or_addr.line_no &&
                                       line.line_or_addr.line_no != 0 &&
                                       symtab_to_fullname(*location->symtab) == source.fullname
                                 : location->address == line.line_or_addr.addr && line.line_or_addr.addr != 0;
        if (!matches) continue;
        mode |= bp->enable == bp_enabled ? TUI_BP_ENABLED : TUI_BP_DISABLED;
        if (bp->hit_count != 0) mode |= TUI_BP_HIT;
        if (!bp->loc.empty() && bp->loc.front()->cond != nullptr) mode |= TUI_BP_CONDITIONAL;
        if (bp->type == bp_hardware_breakpoint) mode |= TUI_BP_HARDWARE;
      }
    }
    if (line.has_break != mode) {
      line.has_break = mode;
      changed = true;
    }
  }
  return changed;
}

void tui_update_all_breakpoint_info(const breakpoint *leaving) {
  for (tui_win_info *win : tui_source_windows().list)
    if (tui_update_breakpoint_info(win, false, leaving)) {
      // The marks stand only in the side column, so the text of the window need not be drawn
      // again.
      tui_set_exec_info_content(win, leaving);
      tui_show_exec_info_content(win);
    }
}

// Copies each line's marks into the column beside WIN, without drawing them. Only the execution
// line's breakpoints are looked up again here; other lines use the has_break already stored, so
// tui_update_breakpoint_info must have run for new content.
void tui_set_exec_info_content(tui_win_info *win, const breakpoint *leaving) {
  tui_gen_win_info *column = win->source().execution_info;
  if (column == nullptr) return;
  if (column->content.empty()) column->content = tui_alloc_content(column->height, EXEC_INFO_WIN);
  tui_update_breakpoint_info(win, true, leaving);
  const int lines = std::min(win->generic.content_size, int(column->content.size()));
  // Column elements past the window's content are blanked, so marks from a longer content do not
  // remain.
  for (int i = 0; i < int(column->content.size()); ++i) {
    tui_exec_info_text marks{' ', ' ', ' ', '\0'};
    if (i < lines) {
      const tui_source_element &line = win->generic.content[size_t(i)]->source();
      marks = tui_exec_info_marks(line.has_break, line.is_exec_point);
    }
    column->content[size_t(i)]->simple_string() = marks;
  }
  column->content_size = lines;
}

void tui_show_exec_info_content(tui_win_info *win) {
  tui_gen_win_info *column = win->source().execution_info;
  if (column == nullptr || column->handle == nullptr) return;
  werase(column->handle);
  // Row 0 is skipped so that each mark stands beside its line, which the window draws below its
  // border.
  for (int i = 0; i < column->content_size; ++i)
    mvwaddstr(column->handle, i + 1, 0, column->content[size_t(i)]->simple_string().data());
  wrefresh(column->handle);
  column->content_in_use = true;
}

void tui_update_exec_info(tui_win_info *win) {
  tui_set_exec_info_content(win);
  tui_show_exec_info_content(win);
}

void tui_erase_exec_info_content(tui_win_info *win) {
  tui_gen_win_info *column = win->source().execution_info;
  if (column == nullptr || column->handle == nullptr) return;
  werase(column->handle);
  wrefresh(column->handle);
}

void tui_clear_exec_info_content(tui_win_info *win) {
  if (win == nullptr) return;
  if (tui_gen_win_info *column = win->source().execution_info) column->content_in_use = false;
  tui_erase_exec_info_content(win);
}

// Moves the highlight to the given line or address within the content already shown. Only rows
// whose state changes are drawn, usually the old place and the new one. The mark column is not
// touched; tui_update_exec_info does that.
void tui_set_is_exec_point_at(tui_line_or_address line_or_addr, tui_win_info *win) {
  for (int i = 0; i < win->generic.content_size; ++i) {
    tui_source_element &line = win->generic.content[size_t(i)]->source();
    const bool here = line_or_addr.loa == LOA_LINE ? line.line_or_addr.line_no == line_or_addr.line_no
                                                   : line.line_or_addr.addr == line_or_addr.addr;
    if (here != line.is_exec_point) {
      line.is_exec_point = here;
      tui_show_source_line(win, i + 1);
    }
  }
  if (win->generic.handle != nullptr) wrefresh(win->generic.handle);
}

bool tui_line_is_displayed(int line, tui_win_info *win, bool check_threshold) {
  if (win == nullptr) return false;
  // With the threshold, the last two rows do not count as displayed, so execution that reaches
  // them can bring a new stretch of text into view.
  const int threshold = check_threshold ? 2 : 0;
  for (int i = 0; i < win->generic.content_size - threshold; ++i)
    if (win->generic.content[size_t(i)]->source().line_or_addr.line_no == line) return true;
  return false;
}

bool tui_addr_is_displayed(CORE_ADDR addr, tui_win_info *win, bool check_threshold) {
  if (win == nullptr) return false;
  const int threshold = check_threshold ? 2 : 0;
  for (int i = 0; i < win->generic.content_size - threshold; ++i)
    if (win->generic.content[size_t(i)]->source().line_or_addr.addr == addr) return true;
  return false;
}

// True only while the source window is in use. The name is compared with the one the locator
// holds, so the locator must be up to date first.
bool tui_source_is_displayed(std::string_view fullname) {
  tui_win_info *win = TUI_SRC_WIN();
  return win != nullptr && win->generic.content_in_use && tui_locator_position().full_name == fullname;
}

// Scrolling.

void tui_vertical_source_scroll(tui_scroll_direction direction, int n) {
  tui_win_info *win = TUI_SRC_WIN();
  if (win == nullptr || win->generic.content.empty()) return;
  symtab_and_line cursal = get_current_source_symtab_and_line();
  symtab *s = cursal.symtab;
  if (s == nullptr) {
    if (frame_info *frame = deprecated_safe_get_selected_frame()) s = find_pc_line(get_frame_pc(frame), false).symtab;
  }
  if (s == nullptr) return;
  const int first = win->source().start_line_or_addr.line_no;
  int line = first;
  if (direction == FORWARD_SCROLL) {
    if (cached_source(*s).line_charpos.empty()) {
      const int fd = open_source_file(s);
      if (fd >= 0) {
        find_source_lines(*s, fd);
        ::close(fd);
      }
    }
    if (int64_t(first) + n <= cached_source(*s).nlines) line = first + n;
  } else {
    line = int64_t(first) - n <= 0 ? 1 : first - n;
  }
  print_source_lines(s, line, line + 1, 0);
}

void tui_vertical_disassem_scroll(tui_scroll_direction direction, int n) {
  tui_win_info *win = TUI_DISASM_WIN();
  if (win == nullptr || win->generic.content.empty()) return;
  veskarch *arch = win->source().arch;
  const CORE_ADDR pc = win->generic.content[0]->source().line_or_addr.addr;
  // The search counts the instruction at PC as the first, so moving by N takes N + 1; one line
  // forward asks for 2. INT_MAX stays as it is because adding 1 would overflow.
  const int steps = n < INT_MAX ? n + 1 : INT_MAX;
  const int from = direction == FORWARD_SCROLL ? steps : -steps;
  const CORE_ADDR start = tui_find_disassembly_address(arch, pc, from);
  tui_update_source_window_as_is(win, arch, nullptr, {LOA_ADDRESS, 0, start}, false);
}

// Scrolling left moves the text left and so raises the offset, up to INT_MAX; the other direction
// stops at 0.
void tui_horizontal_source_scroll(tui_win_info *win, tui_scroll_direction direction, int n) {
  if (win == nullptr || win->generic.content.empty()) return;
  tui_source_info &source = win->source();
  if (direction == LEFT_SCROLL)
    source.horizontal_offset = int(std::min<int64_t>(int64_t(source.horizontal_offset) + n, INT_MAX));
  else
    source.horizontal_offset = std::max(source.horizontal_offset - n, 0);
  const symtab_and_line cursal = get_current_source_symtab_and_line();
  // The window is filled again from the same top line. tui_update_source_window would not do here,
  // as it sets the new offset back to 0.
  tui_update_source_window_as_is(win, source.arch, cursal.symtab, source.start_line_or_addr, false);
}

} // namespace vesk
