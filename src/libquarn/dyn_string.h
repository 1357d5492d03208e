// A NUL-terminated string whose buffer grows by doubling from a size that its user chooses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Text given to an operation may be part of the string itself. A position beyond the end throws `std::out_of_range`.
class dyn_string {
public:
  explicit dyn_string(size_t space = 0) : buffer_(space != 0 ? space : 1) {}

  size_t length() const { return length_; }
  /// Bytes in the buffer, the terminator's among them.
  size_t allocated() const { return buffer_.size(); }
  const char *c_str() const { return buffer_.data(); }
  operator std::string_view() const { return {buffer_.data(), length_}; }
  friend bool operator==(const dyn_string &a, const dyn_string &b) {
    return std::string_view(a) == std::string_view(b);
  }

  /// Makes room for `length` characters and the terminator.
  void resize(size_t length);
  void clear() { buffer_[length_ = 0] = '\0'; }
  /// Hands the text over and leaves the string empty.
  [[nodiscard]] std::string release();

  void copy(std::string_view text) { substring(text, 0, text.size()); }
  /// Becomes the characters of `text` from `start` up to `end`.
  void substring(std::string_view text, size_t start, size_t end);

  void insert(size_t position, std::string_view text);
  void insert(size_t position, char c) { insert(position, std::string_view(&c, 1)); }
  void prepend(std::string_view text) { insert(0, text); }
  void append(std::string_view text) { insert(length_, text); }
  void append(char c) { insert(length_, c); }

private:
  std::vector<char> buffer_;
  size_t length_ = 0;
};
