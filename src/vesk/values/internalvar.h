// Convenience variables: `$name`, made by using it and set by assignments, holding nothing (void), an integer or a
// string until the full value machinery gives them values of any type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vesk {

class internalvar {
public:
  std::string name;
  /// Empty when the variable was used but never set.
  std::variant<std::monostate, int64_t, std::string> content;
};

/// The variable NAME (without '$'), created empty when it does not exist yet.
internalvar *lookup_internalvar(std::string_view name);
/// The variable NAME, or null when none exists.
internalvar *lookup_only_internalvar(std::string_view name);
/// The integer the variable holds.
std::optional<int64_t> get_internalvar_integer(const internalvar *variable);
void set_internalvar_integer(internalvar *variable, int64_t value);
void set_internalvar_string(internalvar *variable, std::string_view value);
void clear_internalvar(internalvar *variable);

} // namespace vesk
