// A view of a name in twelve bytes where a `std::string_view` takes sixteen: a loaded program has hundreds of
// thousands of fields and types, and each keeps its names this way so that its other members fill the rest of a
// word. It reads like the view it was made from and converts to one wherever one is wanted.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace vesk {

class [[gnu::packed, gnu::aligned(4)]] compact_name {
public:
  constexpr compact_name() = default;
  /// Explicit, so that a choice between a name and a view is never ambiguous; assignment takes a view as it is.
  explicit compact_name(std::string_view text) : data_(text.data()), size_(fit(text.size())) {}
  /// A null pointer is the empty name, as `= {}` gives.
  compact_name(const char *text)
      : data_(text), size_(text != nullptr ? fit(std::char_traits<char>::length(text)) : 0) {}
  compact_name &operator=(std::string_view text) { return *this = compact_name(text); }
  compact_name &operator=(const char *text) { return *this = compact_name(text); }

  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }

  const char *data() const { return data_; }
  size_t size() const { return size_; }
  size_t length() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char *begin() const { return data_; }
  const char *end() const { return data_ + size_; }
  char operator[](size_t index) const { return data_[index]; }
  char front() const { return data_[0]; }
  char back() const { return data_[size_ - 1]; }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
  bool starts_with(char c) const { return view().starts_with(c); }
  bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }
  std::string_view substr(size_t from, size_t count = std::string_view::npos) const {
    return view().substr(from, count);
  }
  size_t find(std::string_view what, size_t from = 0) const { return view().find(what, from); }
  size_t find(char c, size_t from = 0) const { return view().find(c, from); }
  size_t rfind(std::string_view what, size_t from = std::string_view::npos) const { return view().rfind(what, from); }
  size_t rfind(char c, size_t from = std::string_view::npos) const { return view().rfind(c, from); }
  int compare(std::string_view other) const { return view().compare(other); }

  friend bool operator==(compact_name a, std::string_view b) { return a.view() == b; }
  friend bool operator==(compact_name a, const char *b) { return a == compact_name(b); }
  friend bool operator==(compact_name a, compact_name b) { return a.view() == b.view(); }
  friend std::strong_ordering operator<=>(compact_name a, std::string_view b) { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(compact_name a, compact_name b) { return a.view() <=> b.view(); }
  friend std::ostream &operator<<(std::ostream &out, compact_name name) { return out << name.view(); }

private:
  // No name is four gigabytes long; one that claims to be comes from a damaged count.
  static uint32_t fit(size_t size) {
    if (size > UINT32_MAX) throw std::length_error("compact_name: a name of more than 4 GiB");
    return uint32_t(size);
  }

  const char *data_ = nullptr;
  uint32_t size_ = 0;
};

static_assert(sizeof(compact_name) == 12 && alignof(compact_name) == 4);

} // namespace vesk
