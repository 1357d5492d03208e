// The source position that the debugger showed last, when it printed a frame: the default of the commands that take
// "the current function" or "the current file".
#pragma once

#include "vesk/support/core_addr.h"

#include <optional>
#include <string>

namespace vesk {

struct symtab;

struct displayed_location {
  CORE_ADDR address = 0;
  /// The address as the current architecture prints it.
  std::string address_text;
  /// The function that contains the address; empty when none does.
  std::string function_name;
  symtab *source = nullptr;
  /// The source file's full name; empty without one.
  std::string fullname;
  int line = 0;
};

/// What the frame printer showed last; nothing until it showed a frame, and after the program is gone.
std::optional<displayed_location> last_displayed_location();
void set_last_displayed_location(std::optional<displayed_location> location);

} // namespace vesk
