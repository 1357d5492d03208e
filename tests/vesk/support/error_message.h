// The message of the error that a piece of code raises, for tests that check what a failure says.
#pragma once

#include "vesk/support/errors.h"

#include <string>
#include <utility>

namespace vesk {

/// The message of the error that BODY raises, or "" when it raises none.
template <class Body> std::string error_of(Body &&body) {
  auto caught = catch_exception(RETURN_MASK_ALL, std::forward<Body>(body));
  return caught ? caught->message : std::string();
}

} // namespace vesk
