// Character sets: the host's, the target's and the target's wide one, each of which may be "auto"; the names that the
// platform's converter knows; conversion between encodings; and an iterator that decodes target bytes into host wide
// characters one character at a time.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <iconv.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// A host wide character: 32 bits.
using vesk_wchar_t = uint32_t;

enum transliterations { translit_none = 0, translit_char = 1 };
enum wchar_iterate_result { wchar_iterate_ok = 0, wchar_iterate_invalid, wchar_iterate_incomplete, wchar_iterate_eof };

/// The settings' variables and what "auto" means.
struct charset_state {
  const char *host_charset_name, *target_charset_name, *target_wide_charset_name;
  std::string auto_host_charset_name, auto_target_charset_name;
  /// The names the settings offer, "auto" first and a null last: the platform's when it lists more than "auto", else
  /// the built-in ones.
  std::vector<const char *> charset_enum;
  /// Whether the platform's converter has been asked for its names yet.
  bool names_learnt = false;
  /// The platform's names, which `charset_enum` points into once learnt.
  std::vector<std::string> learnt;
  std::string intermediate;
};
charset_state &charsets();

/// The word "auto", compared by identity.
extern const char auto_charset_name[];

/// Sets up "auto" from the locale; the platform's names are learnt the first time a list of them is wanted.
void initialize_charsets();
/// Asks the platform's converter program for its names, once; `charset_enum` then offers them.
void learn_charset_names();
/// The names the platform's program lists, from its output; empty when the output says nothing.
std::vector<std::string> parse_charset_listing(std::string_view output);

std::string host_charset();
/// With "auto", the architecture's default, which is the host's unless an architecture says otherwise.
std::string target_charset(bool big_endian);
/// The wide set's big- or little-endian variant for the target's byte order, when the list has one.
std::string target_wide_charset(bool big_endian);
const char *default_auto_charset();
const char *default_auto_wide_charset();
/// The host wide encoding of the iterator: "UTF-32" in the host's byte order, or "UCS-4" when that cannot be had.
const std::string &intermediate_encoding();

/// Converts `bytes`, in characters of `width` bytes, from `from` to `to`, appending to `out`.
void convert_between_encodings(std::string_view from, std::string_view to, byte_view bytes, int width, std::string &out,
                               transliterations transliteration);

/// Tests that the host set converts to the target and the wide sets; an error names the first that does not.
void check_host_charset_conversions(bool big_endian);

/// Decodes target bytes into host wide characters.
class wchar_iterator {
public:
  wchar_iterator(byte_view bytes, std::string_view charset, int width);
  ~wchar_iterator();
  wchar_iterator(const wchar_iterator &) = delete;
  wchar_iterator &operator=(const wchar_iterator &) = delete;

  struct step {
    wchar_iterate_result result;
    /// The characters made, and the input they came from.
    std::span<const vesk_wchar_t> characters;
    const uint8_t *start;
    size_t length;
  };
  /// The next character or condition; `wchar_iterate_eof` at the end.
  step wchar_iterate();
  /// The input not yet converted.
  byte_view rest() const { return byte_view(input_, bytes_); }
  /// Passes over the next COUNT bytes of input without converting them; the caller knows what they would give.
  void skip(size_t count);

private:
  iconv_t desc_;
  const uint8_t *input_;
  size_t bytes_;
  int width_;
  std::vector<vesk_wchar_t> out_;
};

/// The control character of a letter: 127 for "?", otherwise the letter with its bits 0x60 cleared.
int host_letter_to_control_character(int c);
/// The value of a hexadecimal digit.
int host_hex_value(int c);

} // namespace vesk
