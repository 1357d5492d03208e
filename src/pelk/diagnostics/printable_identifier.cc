/*
 * Decodes UTF-8 one character at a time, and uses that to spell an identifier for display. The
 * choice of spelling covers the whole identifier: the first sequence that does not decode, or the
 * first control character, discards what has been built and puts the original bytes through the
 * octal escapes instead.
 */
#include "pelk/diagnostics/printable_identifier.h"

#include "libquarn/format.h"

#include <bit>

namespace pelk {
namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }
bool is_surrogate(char32_t c) { return c >= 0xd800 && c <= 0xdfff; }

std::string with_octal_escapes(std::string_view text) {
  std::string escaped;
  for (const unsigned char byte : text)
    if (byte >= ' ' && byte <= '~')
      escaped += static_cast<char>(byte);
    else
      format_to(escaped, "\\%03o", byte);
  return escaped;
}

} // namespace

std::optional<utf8_character> decode_utf8_char(std::string_view text) {
  /// The least value that needs a sequence of each length.
  static constexpr char32_t least_value[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
  if (text.empty()) return std::nullopt;
  const unsigned char lead = text[0];
  const size_t length = std::countl_one(lead);
  if (length == 0) return utf8_character{lead, 1};
  // A count of 1 is a continuation byte with no lead before it. Counts of 7 and 8 must be refused
  // here too, since `least_value` has no entry for them.
  if (length == 1 || length >= std::size(least_value) || length > text.size()) return std::nullopt;

  // Keeps the payload bits of the lead. For C3 A9 the length is 2, the mask 0x1f leaves 3, and 3
  // << 6 | 0x29 gives 0xe9.
  char32_t value = lead & (0x7f >> length);
  for (const unsigned char byte : text.substr(1, length - 1)) {
    if (std::countl_one(byte) != 1) return std::nullopt;
    value = value << 6 | (byte & 0x3f);
  }
  // C0 80 would decode to 0, which is below 0x80 and so overlong.
  if (value < least_value[length] || is_surrogate(value)) return std::nullopt;
  return utf8_character{value, length};
}

std::string identifier_to_locale(std::string_view identifier, bool locale_utf8) {
  std::string printable;
  for (std::string_view rest = identifier; !rest.empty();) {
    const std::optional<utf8_character> character = decode_utf8_char(rest);
    if (!character || is_control(character->value)) return with_octal_escapes(identifier);
    if (character->length == 1 || locale_utf8)
      printable += rest.substr(0, character->length);
    else
      format_to(printable, "\\U%08x", character->value);
    rest.remove_prefix(character->length);
  }
  return printable;
}

} // namespace pelk
