// A macro, and the values that its parameters have in one call.
#pragma once

#include "sorna/source/source_position.h"

#include <map>
#include <string>
#include <vector>

namespace sorna {

/// Besides the normal syntax there are two others, and both may be on at once.
struct macro_syntax {
  /// Parameters need no backslash, `LOCAL` is known, and angle brackets quote.
  bool is_extended() const { return alternate || mri; }

  bool alternate = false;
  bool mri = false;
};

enum formal_type { FORMAL_OPTIONAL, FORMAL_REQUIRED, FORMAL_VARARG };

struct formal_entry {
  std::string name;
  std::string default_value;
  formal_type type = FORMAL_OPTIONAL;
};

struct macro_entry {
  /// In lower case. The body of an iteration is expanded as a macro without a name.
  std::string name;
  std::string body;
  std::vector<formal_entry> formals;
  /// From the name of a parameter to its place among `formals`.
  std::map<std::string, size_t, std::less<>> formal_indexes;
  /// Where the definition begins.
  source_position where;
};

/// In MRI mode, the parameter that every macro has, for the number of its arguments.
inline constexpr std::string_view argument_count_name = "NARG";

struct macro_arguments {
  /// One for each parameter, empty where none was given. MRI mode may add further ones, which have no names.
  std::vector<std::string> actuals;
  /// What follows the macro's name and a dot, in MRI mode.
  std::string qualifier;
};

} // namespace sorna
