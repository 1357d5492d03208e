// Putting a variable back: what the debugger saves and changes for the length of an operation returns to its old
// value when the operation ends, whether normally or by an exception.
#pragma once

#include <utility>

namespace vesk {

template <class T> class scoped_restore {
public:
  /// Saves `variable`, to be stored back at the end.
  explicit scoped_restore(T &variable) : variable_(variable), saved_(variable) {}
  /// Saves `variable` and sets it to `value` meanwhile.
  template <class U> scoped_restore(T &variable, U &&value) : variable_(variable), saved_(variable) {
    variable_ = std::forward<U>(value);
  }
  ~scoped_restore() { variable_ = std::move(saved_); }
  scoped_restore(const scoped_restore &) = delete;
  scoped_restore &operator=(const scoped_restore &) = delete;

private:
  T &variable_;
  T saved_;
};

template <class T> scoped_restore(T &) -> scoped_restore<T>;
template <class T, class U> scoped_restore(T &, U &&) -> scoped_restore<T>;

} // namespace vesk
