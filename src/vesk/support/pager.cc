#include "vesk/support/pager.h"

#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/scope_exit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <readline/readline.h>
#include <sys/time.h>
#include <termcap.h>

using namespace vesk;

pager_state &vesk::pager() {
  static pager_state state;
  return state;
}

bool &vesk::batch_flag() {
  static bool flag = false;
  return flag;
}

namespace {

bool filtering(const ui_file &stream) {
  const pager_state &p = pager();
  // The end that the termination signal asks for waits for no one at the page's end.
  return &stream == vesk_stdout() && p.pagination_enabled && !batch_flag() && !termination_requested() &&
         !leaving_on_request() && !(p.lines_per_page == unlimited_size && p.chars_per_line == unlimited_size) &&
         hooks().top_level_is_paged();
}

bool screen_full() { return pager().lines_printed >= pager().lines_per_page - 1; }

/// The page prompt: waits for a line, and quits when it begins with "q".
void prompt_for_continue() {
  pager_state &p = pager();
  const auto started = std::chrono::steady_clock::now();
  if (annotation_level() > 1) printf_unfiltered("\n\032\032pre-prompt-for-continue\n");
  std::string prompt = "---Type <return> to continue, or q <return> to quit---";
  if (annotation_level() > 1) prompt += "\n\032\032prompt-for-continue\n";

  const scoped_immediate_quit immediate;
  reinitialize_more_filter();
  quit_if_interrupted();
  // What waits in the buffer belongs above the prompt.
  vesk_stdout()->flush();
  const auto answer = hooks().read_line(prompt);
  p.prompt_for_continue_wait_time +=
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  if (annotation_level() > 1) printf_unfiltered("\n\032\032post-prompt-for-continue\n");
  if (answer) {
    const size_t first = answer->find_first_not_of(" \t");
    if (first != std::string::npos && (*answer)[first] == 'q') quit();
  }
  reinitialize_more_filter();
  hooks().dont_repeat();
}

/// Sends a run of characters without newlines to the stream, or into the wrap buffer behind a wrap point.
void emit(std::string_view run, ui_file &stream) {
  if (run.empty()) return;
  if (pager().wrap_column != 0)
    pager().wrap_buffer += run;
  else
    stream.puts(run);
}

/// A line of `text` (without its newline) through the pager, breaking it where it reaches the width.
void filter_line(std::string_view text, ui_file &stream) {
  pager_state &p = pager();
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t')
      p.chars_printed = (p.chars_printed / 8 + 1) * 8;
    else
      ++p.chars_printed;
    if (p.chars_printed < p.chars_per_line) continue;

    emit(text.substr(start, i + 1 - start), stream);
    start = i + 1;
    const unsigned saved_chars = p.chars_printed;
    p.chars_printed = 0;
    ++p.lines_printed;
    // Without a wrap point no newline is added: with the right width the terminal has just wrapped by itself.
    if (p.wrap_column != 0) stream.puts("\n");
    if (screen_full()) prompt_for_continue();
    if (p.wrap_column != 0) {
      stream.puts(p.wrap_indent);
      stream.puts(p.wrap_buffer);
      p.chars_printed = unsigned(p.wrap_indent.size()) + (saved_chars - p.wrap_column);
      p.wrap_buffer.clear();
      p.wrap_column = 0;
    }
  }
  emit(text.substr(start), stream);
}

} // namespace

bool vesk::output_is_paged(const ui_file &stream) { return filtering(stream); }

void vesk::fputs_filtered(std::string_view text, ui_file &stream) {
  pager_state &p = pager();
  if (!filtering(stream)) {
    if (&stream == vesk_stdout() && !text.empty()) p.line_open = text.back() != '\n';
    stream.puts(text);
    return;
  }
  // Whatever the pager does on the way, the line ends open when characters are counted on it.
  const scope_exit note_line([&p] { p.line_open = p.chars_printed > 0; });
  while (!text.empty()) {
    if (screen_full()) prompt_for_continue();
    const size_t newline = text.find('\n');
    filter_line(text.substr(0, newline), stream);
    if (newline == std::string_view::npos) break;
    p.chars_printed = 0;
    wrap_here("");
    ++p.lines_printed;
    stream.puts("\n");
    text.remove_prefix(newline + 1);
  }
}

void vesk::puts_filtered(std::string_view text) { fputs_filtered(text, *vesk_stdout()); }

int vesk::fputc_filtered(int c, ui_file &stream) {
  const char one = char(c);
  fputs_filtered({&one, 1}, stream);
  return c;
}
int vesk::putchar_filtered(int c) { return fputc_filtered(c, *vesk_stdout()); }

void vesk::print_spaces_filtered(int count, ui_file &stream) { fputs_filtered(n_spaces(count), stream); }

void vesk::begin_line() {
  if (pager().line_open) puts_filtered("\n");
}

void vesk::puts_filtered_tabular(std::string_view text, int width, bool right) {
  const pager_state &p = pager();
  const unsigned chars_per_line = p.chars_per_line;
  vesk_assert(chars_per_line > 0);
  vesk_assert(width > 0);
  if (p.chars_per_line == unlimited_size) {
    fputs_filtered(text, *vesk_stdout());
    fputs_filtered("\n", *vesk_stdout());
    return;
  }
  unsigned cell = unsigned(width);
  if (((p.chars_printed - 1) / cell + 2) * cell >= p.chars_per_line) fputs_filtered("\n", *vesk_stdout());
  if (cell >= p.chars_per_line) cell = p.chars_per_line - 1;
  const int length = int(text.size());
  int blanks;
  if (p.chars_printed == 0)
    blanks = right ? int(cell) - length : 0;
  else
    blanks = int(cell) - int((p.chars_printed - 1) % cell) - 1 + (right ? int(cell) - length : 0);
  std::string out(blanks > 0 ? blanks : 0, ' ');
  out += text;
  fputs_filtered(out, *vesk_stdout());
}

void vesk::fputs_unfiltered(std::string_view text, ui_file &stream) { stream.puts(text); }
void vesk::puts_unfiltered(std::string_view text) { vesk_stdout()->puts(text); }

int vesk::fputc_unfiltered(int c, ui_file &stream) {
  const char one = char(c);
  stream.write({&one, 1});
  return c;
}
int vesk::putchar_unfiltered(int c) { return fputc_unfiltered(c, *vesk_stdout()); }

void vesk::vfprintf_unfiltered(ui_file &stream, std::string_view text) {
  if (!pager().debug_timestamp || &stream != vesk_stdlog()) {
    stream.puts(text);
    return;
  }
  timeval now{};
  gettimeofday(&now, nullptr);
  const bool add_newline = !text.empty() && !text.ends_with('\n');
  stream.puts(::format("%ld:%ld %s%s", long(now.tv_sec), long(now.tv_usec), text, add_newline ? "\n" : ""));
}

void vesk::print_spaces(int count, ui_file &stream) { stream.puts(n_spaces(count)); }

std::string_view vesk::n_spaces(int count) {
  static std::string blanks;
  if (count < 0) count = 0;
  if (size_t(count) > blanks.size()) blanks.assign(size_t(count), ' ');
  return std::string_view(blanks).substr(blanks.size() - size_t(count));
}

void vesk::puts_debug(std::string_view prefix, std::string_view text, std::string_view suffix) {
  // What the previous call left: whether it ended a line, and its prefix and suffix.
  static bool new_line = true;
  static std::string previous_prefix, previous_suffix;
  ui_file &log = *vesk_stdlog();
  if (!new_line && prefix != previous_prefix) {
    log.puts(previous_suffix);
    log.puts("\n");
    log.puts(prefix);
  }
  if (new_line) {
    new_line = false;
    log.puts(prefix);
  }
  previous_prefix = prefix;
  previous_suffix = suffix;
  for (const char c : text) {
    switch (c) {
    case '\b': log.puts("\\b"); break;
    case '\t': log.puts("\\t"); break;
    case '\n': log.puts("\\n"); break;
    case '\v': log.puts("\\v"); break;
    case '\f': log.puts("\\f"); break;
    case '\r': log.puts("\\r"); break;
    case '\\': log.puts("\\\\"); break;
    default:
      if (uint8_t(c) >= 32 && uint8_t(c) < 127)
        fputc_unfiltered(c, log);
      else
        log.puts(::format("\\x%02x", unsigned(uint8_t(c))));
    }
    if (c == '\n') {
      log.puts(suffix);
      log.puts("\n");
      new_line = true;
    }
  }
}

void vesk::vesk_flush(ui_file &stream) { stream.flush(); }

void vesk::wrap_here(std::string_view indentation) {
  pager_state &p = pager();
  if (!p.wrap_buffer.empty()) {
    vesk_stdout()->puts(p.wrap_buffer);
    p.wrap_buffer.clear();
  }
  if (p.chars_per_line == unlimited_size) {
    p.wrap_column = 0;
  } else if (p.chars_printed >= p.chars_per_line) {
    puts_filtered("\n");
    puts_filtered(indentation);
    p.wrap_column = 0;
  } else {
    p.wrap_column = p.chars_printed;
    p.wrap_indent = indentation;
  }
}

void vesk::reinitialize_more_filter() {
  pager().lines_printed = 0;
  pager().chars_printed = 0;
  pager().line_open = false;
}

void vesk::init_page_info() {
  pager_state &p = pager();
  if (batch_flag()) {
    p.lines_per_page = unlimited_size;
    p.chars_per_line = unlimited_size;
  } else if (const auto size = hooks().text_window_size()) {
    p.chars_per_line = unsigned(size->first);
    p.lines_per_page = unsigned(size->second);
  } else {
    int rows = 0, columns = 0;
    rl_reset_terminal(nullptr);
    rl_get_screen_size(&rows, &columns);
    p.lines_per_page = unsigned(rows);
    p.chars_per_line = unsigned(columns);
    char lines_capability[] = "li";
    if ((rows <= 0 && tgetnum(lines_capability) < 0) || std::getenv("KELMER") || !vesk_stdout()->isatty())
      p.lines_per_page = unlimited_size;
  }
  set_screen_size();
  set_width();
}

namespace {
constexpr int widest_editor_line = 65535;
} // namespace

void vesk::set_screen_size() {
  // The line editor takes signed sizes; unlimited, like every size that is not positive, becomes the largest. The
  // line editor lays a screen line out in memory, so a width of the largest int makes its redisplay never end: an
  // unlimited width is given as the widest line it can lay out.
  const auto editor_size = [](unsigned size, int largest) {
    return int(size) <= 0 ? largest : std::min(int(size), largest);
  };
  if (!batch_flag())
    rl_set_screen_size(editor_size(pager().lines_per_page, INT_MAX),
                       editor_size(pager().chars_per_line, widest_editor_line));
}

void vesk::set_width() {
  // A terminal that reports no width is asked once more; one that still reports none gets no wrapping, not a loop.
  static bool deriving = false;
  if (pager().chars_per_line == 0 && !deriving) {
    deriving = true;
    init_page_info();
    deriving = false;
  }
  if (pager().chars_per_line == 0) pager().chars_per_line = unlimited_size;
  pager().wrap_buffer.clear();
  pager().wrap_column = 0;
}

void vesk::reset_prompt_for_continue_wait_time() { pager().prompt_for_continue_wait_time = {}; }
std::chrono::microseconds vesk::get_prompt_for_continue_wait_time() { return pager().prompt_for_continue_wait_time; }

scoped_restore_page_info::scoped_restore_page_info()
    : lines_per_page_(pager().lines_per_page), chars_per_line_(pager().chars_per_line) {}

scoped_restore_page_info::~scoped_restore_page_info() {
  pager().chars_per_line = chars_per_line_;
  pager().lines_per_page = lines_per_page_;
  set_screen_size();
  set_width();
}

scoped_batch_flag_and_page_info::scoped_batch_flag_and_page_info()
    : batch_flag_(batch_flag()), line_open_(pager().line_open) {
  batch_flag() = true;
  init_page_info();
}

scoped_batch_flag_and_page_info::~scoped_batch_flag_and_page_info() {
  batch_flag() = batch_flag_;
  pager().line_open = line_open_;
}
