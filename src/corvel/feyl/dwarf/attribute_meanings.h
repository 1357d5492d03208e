// The words for the values of attributes that are enumerations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvel {

/// Nothing when `attribute` is not one of them.
std::optional<std::string> describe_enumerated_value(uint64_t attribute, uint64_t value);

} // namespace corvel
