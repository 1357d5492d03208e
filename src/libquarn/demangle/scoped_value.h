// Gives a variable another value until the end of a scope.
#pragma once

#include <type_traits>
#include <utility>

namespace demangling {

template <class T> class [[nodiscard]] scoped_value {
public:
  scoped_value(T &variable, std::type_identity_t<T> value)
      : variable_(variable), old_(std::exchange(variable, std::move(value))) {}
  scoped_value(const scoped_value &) = delete;
  scoped_value &operator=(const scoped_value &) = delete;
  ~scoped_value() { variable_ = std::move(old_); }

private:
  T &variable_;
  T old_;
};

} // namespace demangling
