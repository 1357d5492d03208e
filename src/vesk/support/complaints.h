// Complaints: symbol readers report small defects of debugging information without stopping. Each message kind is
// counted, and printed only while its count stays within the user's limit (0 at start, so silent by default). While a
// symbol file is read, complaints print as one series: the first with an explanation, the others short, on one line.
#pragma once

#include "libquarn/format.h"

#include <list>
#include <string>
#include <string_view>

namespace vesk {

enum complaint_series : int {
  /// Each complaint stands alone.
  ISOLATED_MESSAGE = 0,
  /// The next complaint opens a series with an explanation.
  FIRST_MESSAGE = 1,
  /// The next complaint opens a series without one.
  SHORT_FIRST_MESSAGE = 2,
  /// A series is under way.
  SUBSEQUENT_MESSAGE = 3,
};

/// What is printed around a complaint's text, in each state of the series.
struct explanation {
  std::string_view prefix, postfix;
};

/// One collection of complaints.
class complaints {
public:
  /// `explanations`, when given, holds one entry for each state.
  explicit complaints(const explanation *explanations = nullptr) : explanations_(explanations) {}

  /// A kind is its format (by identity) together with the place of an internal complaint.
  struct kind {
    const char *fmt;
    const char *file;
    int line;
    int counter;
  };

  /// Counts the complaint, and prints it while the count is within the limit.
  void vcomplaint(const char *file, int line, const char *fmt, std::string_view message);
  /// Counts a complaint of this kind, and tells whether it is to be printed: its message need be made only then.
  bool count_one(const char *file, int line, const char *fmt);
  /// Prints a complaint that `count_one` let through.
  void report(const char *file, int line, std::string_view message);

  /// Resets every counter and ends a series under way; `less_verbose` opens a series for the next complaints
  /// (without explanation when `noisy`).
  void clear(bool less_verbose, bool noisy);

  complaint_series series() const { return series_; }
  /// How often complaints of this text complained, 0 when none did. Kinds are told apart by the address of their
  /// text, but a text written in several places need not have one address, so this compares the texts.
  int count(const char *fmt, const char *file = nullptr, int line = 0) const;
  /// How many complaints were made, of every kind, since the program started.
  unsigned long total() const { return total_; }

private:
  kind &find_kind(const char *fmt, const char *file, int line);
  void print(const char *file, int line, std::string_view message);

  std::list<kind> root_;
  complaint_series series_ = ISOLATED_MESSAGE;
  unsigned long total_ = 0;
  const explanation *explanations_;
};

/// The collection that every symbol reader uses.
complaints &symfile_complaints();

/// The setting "complaints": how many times each kind is printed between clearings.
int &stop_whining();

/// Whether complaints are printed as subsequent ones (the verbose setting); start-up points it at that setting.
bool *&complaints_verbose();

template <class... Args> void complaint(complaints &c, format_string<Args...> fmt, const Args &...arguments) {
  if (c.count_one(nullptr, 0, fmt.text.data())) c.report(nullptr, 0, ::format(fmt, arguments...));
}

/// A complaint about the debugger itself, printed as an internal warning at `file`:`line`.
template <class... Args>
void internal_complaint(complaints &c, const char *file, int line, format_string<Args...> fmt,
                        const Args &...arguments) {
  if (c.count_one(file, line, fmt.text.data())) c.report(file, line, ::format(fmt, arguments...));
}

} // namespace vesk
