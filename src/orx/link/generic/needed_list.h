// The libraries that the shared inputs of a link ask for.
#pragma once

#include <string_view>

#include "orx/core/types.h"

/// A library, or a search path, that the shared object `by` asks for.
struct orx_link_needed_list {
  orx *by;
  std::string_view name;
};
