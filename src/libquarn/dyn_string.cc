#include "libquarn/dyn_string.h"

#include <algorithm>
#include <stdexcept>

void dyn_string::resize(size_t length) {
  if (length > buffer_.max_size() / 2) throw std::length_error("dyn_string::resize");
  size_t size = allocated();
  while (size <= length) size *= 2;
  buffer_.resize(size);
}

std::string dyn_string::release() {
  std::string text(*this);
  *this = dyn_string();
  return text;
}

void dyn_string::substring(std::string_view text, size_t start, size_t end) {
  if (start > end || end > text.size()) throw std::out_of_range("dyn_string::substring");
  const std::string piece(text.substr(start, end - start));
  clear();
  append(piece);
}

void dyn_string::insert(size_t position, std::string_view text) {
  if (position > length_) throw std::out_of_range("dyn_string::insert");
  const std::string piece(text); // Growing would invalidate a view of this string.
  resize(length_ + piece.size());
  char *const characters = buffer_.data();
  std::shift_right(characters + position, characters + length_ + 1 + piece.size(), std::ssize(piece));
  piece.copy(characters + position, piece.size());
  length_ += piece.size();
}
