// The demangler for Ada symbols.
#pragma once

#include <string>
#include <string_view>

/// The name in Ada notation. One that is no Ada encoding comes back in angle brackets, which is how Ada's tools write
/// a name that is to be taken literally.
[[nodiscard]] std::string ada_demangle(std::string_view mangled);
