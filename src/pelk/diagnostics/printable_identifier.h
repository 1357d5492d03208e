// Making an identifier safe to show on a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelk {

struct utf8_character {
  char32_t value;
  size_t length;
};

/// The first character of `text`, in up to six bytes; nothing for a cut-off or overlong sequence, or a surrogate.
std::optional<utf8_character> decode_utf8_char(std::string_view text);

/// Spells the bytes of anything but clean UTF-8 in octal, and characters that the locale lacks as `\U` escapes.
std::string identifier_to_locale(std::string_view identifier, bool locale_utf8 = false);

} // namespace pelk
