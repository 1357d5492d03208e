// The headings and symbol lines of one object, in the three layouts.
#pragma once

#include "corvel/nm/selection.h"

namespace corvel {

class symbol_printer {
public:
  /// `archive` is null for a file of its own.
  symbol_printer(lister_settings &settings, orx &file, const orx *archive);

  void print_heading() const;

  /// Appends a symbol's line, without its end.
  void append_line(std::string &line, const listed_symbol &listed) const;

private:
  struct row;

  void append_bsd(std::string &line, const row &symbol) const;
  void append_sysv(std::string &line, const row &symbol) const;
  void append_posix(std::string &line, const row &symbol) const;
  void append_number(std::string &line, uint64_t value, int digits) const;
  void append_value(std::string &line, uint64_t value, bool known = true) const;

  lister_settings &settings_;
  orx &file_;
  const orx *archive_;
  int value_digits_;
  /// "file", or "archive[member]".
  std::string full_name_;
  std::string line_prefix_;
};

} // namespace corvel
