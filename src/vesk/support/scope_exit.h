// Work that is due when a scope ends, whether normally or by an exception: what a function must leave true on every
// way out, where no owning object or saved variable says it.
#pragma once

#include <utility>

namespace vesk {

template <class F> class scope_exit {
public:
  explicit scope_exit(F action) : action_(std::move(action)) {}
  ~scope_exit() { action_(); }
  scope_exit(const scope_exit &) = delete;
  scope_exit &operator=(const scope_exit &) = delete;

private:
  F action_;
};

} // namespace vesk
