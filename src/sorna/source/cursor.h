// A read position in source text, and the classes of characters that give the text its structure.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace sorna {

inline constexpr char line_separator = ';';
/// Begins the names that the assembler makes up; no scrubbed source can spell one by accident.
inline constexpr char generated_name_mark = '\001';

namespace lex {

inline constexpr uint8_t in_name = 1, begins_name = 2, ends_statement = 4, generated = 8;

using table = std::array<uint8_t, 256>;

constexpr table make_table(bool mri) {
  table classes = {};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
    if (letter || c == '$' || c == '.' || c == '_' || (mri && c == '?')) classes[c] = in_name | begins_name;
    if (c >= '0' && c <= '9') classes[c] = in_name;
  }
  classes['\0'] = classes['\n'] = classes[line_separator] = ends_statement;
  classes[generated_name_mark] = generated;
  return classes;
}

inline constexpr table standard = make_table(false), mri = make_table(true);

} // namespace lex

/// Whether `c` ends a statement.
constexpr bool is_end_of_line(char c) { return lex::standard[static_cast<uint8_t>(c)] & lex::ends_statement; }

/// Reads text that it neither owns nor changes. Beyond the end there are only NULs, which end a statement, so no reader
/// needs a bounds check of its own. Copy a cursor to look ahead; `over` and `until` give cursors for other text.
class cursor {
public:
  cursor() = default;
  explicit cursor(std::string_view text, const lex::table &classes = lex::standard)
      : begin_(text.data()), next_(begin_), end_(begin_ + text.size()), classes_(&classes) {}

  /// A cursor at the start of `text`, with this one's character classes.
  cursor over(std::string_view text) const { return cursor(text, *classes_); }
  /// A cursor over the text from here to `end`.
  cursor until(const char *end) const { return over({next_, end}); }

  bool at_end() const { return next_ == end_; }
  bool at_end_of_statement() const { return is_end_of_line(peek()); }
  const char *position() const { return next_; }
  std::string_view rest() const { return {next_, end_}; }
  /// What has been read since the cursor was at `start`.
  std::string_view since(const char *start) const { return {start, next_}; }

  char peek() const { return next_ != end_ ? *next_ : '\0'; }
  char peek(size_t ahead) const { return ahead < rest().size() ? next_[ahead] : '\0'; }
  /// The character just read. Every text counts as following a newline.
  char previous() const { return next_ != begin_ ? next_[-1] : '\n'; }

  /// `position` lies within the text.
  void seek(const char *position) { next_ = position; }
  void advance(size_t count = 1) { next_ += std::min(count, rest().size()); }
  char take() { return next_ != end_ ? *next_++ : '\0'; }

  /// These step over what they are given if it comes next, and say whether it did.
  bool accept(char c) {
    if (next_ == end_ || *next_ != c) return false;
    ++next_;
    return true;
  }
  bool accept(std::string_view text) {
    if (!rest().starts_with(text)) return false;
    next_ += text.size();
    return true;
  }

  /// Scrubbed text never has two blanks in a row.
  void skip_blank() { accept(' '); }

  template <class Predicate> std::string_view take_while(Predicate belongs) {
    const char *start = next_, *stop = next_;
    while (stop != end_ && belongs(*stop)) ++stop;
    next_ = stop;
    return {start, stop};
  }

  bool is_name_beginner(char c) const { return is(c, lex::begins_name); }
  bool is_part_of_name(char c) const { return is(c, lex::in_name); }
  bool at_name() const { return is_name_beginner(peek()); }

  /// Takes the name that comes next; empty, with nothing taken, when none does.
  std::string_view take_name() {
    if (!is(peek(), lex::begins_name | lex::generated)) return since(next_);
    return take_while([this](char c) { return is(c, lex::in_name | lex::generated); });
  }

  /// Takes everything before the statement's terminator, with no regard for quotes.
  std::string_view take_rest_of_statement() {
    return take_while([](char c) { return !is_end_of_line(c); });
  }

private:
  bool is(char c, uint8_t classes) const { return (*classes_)[static_cast<uint8_t>(c)] & classes; }

  const char *begin_ = nullptr;
  const char *next_ = nullptr;
  const char *end_ = nullptr;
  const lex::table *classes_ = &lex::standard;
};

/// Points a cursor at other text for a while, so that text which the assembler makes up can go through a directive.
class cursor_detour {
public:
  cursor_detour(cursor &in, std::string_view text) : in_(in), saved_(in) { in = in.over(text); }
  cursor_detour(const cursor_detour &) = delete;
  cursor_detour &operator=(const cursor_detour &) = delete;
  ~cursor_detour() { in_ = saved_; }

private:
  cursor &in_;
  cursor saved_;
};

} // namespace sorna
