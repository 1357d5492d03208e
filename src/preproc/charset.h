// Character sets: input files into UTF-8, literals into the target's execution character sets, escapes, universal
// character names, character constants and the normalisation state of identifiers.
#pragma once

#include "preproc/options.h"
#include "preproc/token.h"

#include <iconv.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

using cppchar_t = uint32_t;
using cppchar_signed_t = int32_t;

/// One conversion. The built-in ones keep their byte order in `cd`.
struct cset_converter {
  /// Appends the conversion of `from` to `to`; false with `errno` set on failure.
  bool (*func)(iconv_t cd, std::string_view from, std::string &to) = nullptr;
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  /// Bits of one execution character.
  int width = 0;
  bool uses_iconv = false;
};

/// How far an identifier is from normalised form.
struct normalize_state {
  cppchar_t previous = 0;
  uint8_t prev_class = 0;
  cpp_normalize_level level = normalized_KC;
};

/// The position in an identifier that a universal character name is read at.
enum ucn_position : uint8_t { ucn_outside_identifier, ucn_identifier_start, ucn_identifier_inside };

void cpp_init_iconv(cpp_reader *pfile);
void _cpp_destroy_iconv(cpp_reader *pfile);
cset_converter init_iconv_desc(cpp_reader *pfile, std::string_view to, std::string_view from);
cset_converter converter_for_type(cpp_reader *pfile, cpp_ttype type);

/// The literals concatenated and converted, with a terminating NUL of the width of one character; false on failure.
bool cpp_interpret_string(cpp_reader *pfile, std::span<const cpp_string> from, std::string &to, cpp_ttype type);
/// The same, copying the text without conversion; for file names.
bool cpp_interpret_string_notranslate(cpp_reader *pfile, std::span<const cpp_string> from, std::string &to,
                                      cpp_ttype type);

struct charconst_value {
  cppchar_t value = 0;
  unsigned pchars_seen = 0;
  bool unsignedp = false;
};
charconst_value cpp_interpret_charconst(cpp_reader *pfile, const cpp_token &token);

/// Reads a UCN whose digits start at `pstr` (just after the "u" or "U"). Gives 0 and leaves `pstr` alone for an
/// incomplete one inside an identifier.
cppchar_t _cpp_valid_ucn(cpp_reader *pfile, const unsigned char **pstr, const unsigned char *limit,
                         ucn_position identifier_pos, normalize_state *nst);
/// Updates the state for a valid identifier character.
void _cpp_normalize_char(cpp_reader *pfile, normalize_state *nst, cppchar_t c);
/// The node of a spelling that holds UCNs, with each turned into UTF-8.
cpp_hashnode *_cpp_interpret_identifier(cpp_reader *pfile, std::string_view spelling);

/// Storage for an input's text, from `input_storage`.
struct input_storage_deleter {
  void operator()(unsigned char *storage) const;
};
using input_buffer = std::unique_ptr<unsigned char[], input_storage_deleter>;
/// Room for `size` bytes of input, uncleared. A large file is given huge pages where the system has them: faulting in
/// its memory a small page at a time costs more than reading it.
input_buffer input_storage(size_t size);

/// A converted input text: the text, followed by its sentinel and 15 zero bytes, within its allocation.
struct converted_input {
  input_buffer allocation;
  const unsigned char *text = nullptr;
  size_t length = 0;
};
converted_input _cpp_convert_input(cpp_reader *pfile, std::string_view input_charset, std::string input);
/// The bytes that a file's text must have room for after its end.
inline constexpr size_t input_spare = 16;
/// The same for text read into `input`, which has room for `input_spare` bytes after its `length`.
converted_input _cpp_convert_input(cpp_reader *pfile, std::string_view input_charset, input_buffer input,
                                   size_t length);

cppchar_t cpp_host_to_exec_charset(cpp_reader *pfile, cppchar_t c);

/// Writes the UTF-8 form of `c`; false when it has none.
bool one_cppchar_to_utf8(cppchar_t c, std::string &out);
/// Decodes one UTF-8 character; 0 on success, else an `errno` value.
int one_utf8_to_cppchar(const unsigned char **inbufp, size_t *inbytesleftp, cppchar_t *cp);
