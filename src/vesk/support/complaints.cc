/*
 * Counts complaints by format, file and line, and prints one only while its count is within the
 * limit in `stop_whining`. `vcomplaint` has `count_one` decide and `report` print, and `series_`
 * remembers whether the next message opens a series or continues one on the same line. `clear`
 * zeroes the counts and picks how the next series starts.
 */
#include "vesk/support/complaints.h"

#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <algorithm>

namespace vesk {
namespace {

// Indexed by `complaint_series` in `print`, so the entries must stay in the order of that enum's
// values.
constexpr explanation symfile_explanations[] = {
    {"During symbol reading, ", "."},
    {"During symbol reading...", "..."},
    {"", "..."},
    {"", "..."},
};

} // namespace

complaints &symfile_complaints() {
  static complaints book(symfile_explanations);
  return book;
}

int &stop_whining() {
  static int limit = 0;
  return limit;
}

bool *&complaints_verbose() {
  static bool *verbose = nullptr;
  return verbose;
}

complaints::kind &complaints::find_kind(const char *fmt, const char *file, int line) {
  auto found =
      std::ranges::find_if(root_, [&](const kind &k) { return k.fmt == fmt && k.file == file && k.line == line; });
  if (found != root_.end()) return *found;
  return root_.emplace_front(kind{fmt, file, line, 0});
}

int complaints::count(const char *fmt, const char *file, int line) const {
  int total = 0;
  for (const kind &k : root_)
    if (std::string_view(k.fmt) == fmt && k.file == file && k.line == line) total += k.counter;
  return total;
}

void complaints::vcomplaint(const char *file, int line, const char *fmt, std::string_view message) {
  if (count_one(file, line, fmt)) report(file, line, message);
}

// The count goes up before the test, even for a silent complaint: with a limit of 2 the first two
// are reported and the third is not, and with 0 none is.
bool complaints::count_one(const char *file, int line, const char *fmt) {
  kind &k = find_kind(fmt, file, line);
  ++k.counter;
  ++total_;
  return k.counter <= stop_whining();
}

void complaints::report(const char *file, int line, std::string_view message) {
  print(file, line, message);
  // Moves on only after `print` has used the old value, or the opening prefix would be lost;
  // isolated messages stay isolated.
  if (series_ != ISOLATED_MESSAGE) series_ = SUBSEQUENT_MESSAGE;
  vesk_stderr()->flush();
}

void complaints::print(const char *file, int line, std::string_view message) {
  const bool verbose = complaints_verbose() && *complaints_verbose();
  const complaint_series series = verbose ? SUBSEQUENT_MESSAGE : series_;
  if (file) {
    internal_vwarning(file, line, message);
    return;
  }
  if (!explanations_) {
    vwarning(message);
    return;
  }
  ui_file &err = *vesk_stderr();
  wrap_here("");
  // A series goes on on the line where it began; anything else starts on a line of its own.
  if (series != SUBSEQUENT_MESSAGE) begin_line();
  const explanation &e = explanations_[series];
  fprintf_filtered(err, "%s%s%s", e.prefix, message, e.postfix);
  if (series == ISOLATED_MESSAGE)
    fputs_filtered("\n", err);
  else
    wrap_here("");
}

void complaints::clear(bool less_verbose, bool noisy) {
  for (kind &k : root_) k.counter = 0;
  switch (series_) {
  case ISOLATED_MESSAGE:
  case FIRST_MESSAGE:
  case SHORT_FIRST_MESSAGE: break;
  // Messages of a series end without a newline, so the open line is finished here before the state
  // changes.
  case SUBSEQUENT_MESSAGE: fputs_unfiltered("\n", *vesk_stderr()); break;
  default: internal_error(__FILE__, __LINE__, "bad switch");
  }
  series_ = !less_verbose ? ISOLATED_MESSAGE : noisy ? SHORT_FIRST_MESSAGE : FIRST_MESSAGE;
}

} // namespace vesk
