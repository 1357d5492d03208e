// The demangler for the symbols of the D language, which begin "_D".
#pragma once

#include "libquarn/demangle/budget.h"

#include <optional>
#include <string>
#include <string_view>

[[nodiscard]] std::optional<std::string> dlang_demangle(std::string_view mangled);
/// The same for a name within another name, which pays for it.
[[nodiscard]] std::optional<std::string> dlang_demangle(std::string_view mangled, demangling::budget &allowance);
