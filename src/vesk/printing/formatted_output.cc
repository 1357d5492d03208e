/*
 * Expands a C-style format in double quotes with the values of the expressions after it. ui_printf
 * checks the syntax, has the format split into pieces, evaluates all arguments in order and
 * compares their number with the pieces that take one; only then does output start. print_piece
 * then picks a converter by the piece's argument class, and each converter returns finished text,
 * most of them through host_format, after fetching strings from the program's memory where needed.
 * The two commands differ in the stream they pass: one writes to standard output, the other
 * gathers the text and executes it as a command.
 */
#include "vesk/printing/formatted_output.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/languages/language.h"
#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
#include "vesk/support/format_pieces.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// The architecture a value's type belongs to; the types of an object file take the current one.
veskarch *value_arch(const value &v) {
  veskarch *arch = get_type_arch(v.type);
  return arch != nullptr ? arch : get_current_arch();
}

/// One conversion of the host's printf with its one argument. The piece was checked by the format parser to hold
/// exactly one conversion of the class that `argument`'s type stands for.
template <class T> std::string host_format(const std::string &piece, T argument) {
  std::vector<char> buffer(64);
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
  // snprintf returns the length without the terminator, so a result of 63 fits the first buffer,
  // while 64 makes it grow to 65 and the conversion run again.
  int needed = std::snprintf(buffer.data(), buffer.size(), piece.c_str(), argument);
  if (needed >= 0 && size_t(needed) >= buffer.size()) {
    buffer.resize(size_t(needed) + 1);
    needed = std::snprintf(buffer.data(), buffer.size(), piece.c_str(), argument);
  }
#pragma clang diagnostic pop
  if (needed < 0) error("Bad format string");
  // The length is given explicitly, so a zero byte printed by "%c" stays in the text instead of
  // ending it.
  return std::string(buffer.data(), size_t(needed));
}

/// A literal piece: printed as a format with no argument, so that "%%" shows one "%".
std::string literal_text(const std::string &piece) {
  std::string out;
  // The first "%" of a pair is copied and the second skipped, so "100%%" gives "100%"; a single
  // "%" is copied as it is.
  for (size_t i = 0; i < piece.size(); ++i) {
    out += piece[i];
    if (piece[i] == '%' && i + 1 < piece.size() && piece[i + 1] == '%') ++i;
  }
  return out;
}

// Takes the value as the address of a zero-terminated string in the program. The whole string is
// fetched before the piece is applied, so a precision such as "%.3s" shortens what is shown, not
// what is read.
std::string printf_c_string(const std::string &piece, value &v) {
  const CORE_ADDR tem = value_as_address(v);
  // The length first, a byte at a time, then the bytes in one read.
  size_t len = 0;
  // Nothing bounds the length, so the interrupt check is what lets the user leave a string whose
  // end is far away.
  for (;; ++len) {
    quit_if_interrupted();
    uint8_t c = 0;
    read_memory(tem + len, &c, 1);
    if (c == 0) break;
  }
  std::string text(len, '\0');
  if (len > 0) read_memory(tem, reinterpret_cast<uint8_t *>(text.data()), len);
  return host_format(piece, text.c_str());
}

// The program's wchar_t with what reading and converting it needs: its width in bytes with
// typedefs resolved, and the architecture's byte order.
struct wide_char_type {
  struct type *type;
  int width;
  orx_endian order;
};

wide_char_type wchar_type(veskarch *arch) {
  struct type *wctype = lookup_typename(current_language(), arch, "wchar_t", nullptr, false);
  return {wctype, int(check_typedef(wctype)->length), veskarch_byte_order(arch)};
}

// Converts whole units of the program's wide charset, chosen by byte order, to the host's charset.
// The result may be longer or shorter than the input, so callers use its own length.
std::string to_host(const wide_char_type &wc, const std::vector<uint8_t> &bytes) {
  std::string out;
  convert_between_encodings(target_wide_charset(wc.order == ORX_ENDIAN_BIG), host_charset(), byte_view(bytes), wc.width,
                            out, translit_char);
  return out;
}

// Gathers units up to the terminator, converts them in one go and hands the piece a narrow string;
// its conversion must therefore be one that takes a char pointer.
std::string printf_wide_c_string(const std::string &piece, value &v) {
  veskarch *arch = value_arch(v);
  const wide_char_type wc = wchar_type(arch);
  const CORE_ADDR tem = value_as_address(v);
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> unit(size_t(wc.width));
  for (CORE_ADDR at = tem;; at += CORE_ADDR(wc.width)) {
    quit_if_interrupted();
    read_memory(at, unit.data(), unit.size());
    // Only a unit whose bytes are all zero ends the string. With four-byte units in little-endian
    // order "A" is 41 00 00 00, so testing single bytes would stop inside the first character.
    bool zero = true;
    for (uint8_t b : unit) zero = zero && b == 0;
    if (zero) break;
    bytes.insert(bytes.end(), unit.begin(), unit.end());
  }
  const std::string host = to_host(wc, bytes);
  return host_format(piece, host.c_str());
}

std::string printf_wide_char(const std::string &piece, value &v) {
  veskarch *arch = value_arch(v);
  const wide_char_type wc = wchar_type(arch);
  // An integer of wchar_t's length is accepted whatever its name, since typedefs are resolved
  // first; other lengths are refused, because the contents are converted as exactly one unit.
  struct type *valtype = check_typedef(v.type);
  if (valtype->code() != TYPE_CODE_INT || valtype->length != check_typedef(wc.type)->length)
    error("expected wchar_t argument for %%lc");
  const std::span<const uint8_t> contents = value_contents(v);
  const std::string host = to_host(wc, std::vector<uint8_t>(contents.begin(), contents.end()));
  // Printed as a string, since one wide character may take several bytes in the host's charset.
  return host_format(piece, host.c_str());
}

// Reads the value's own bytes as the type that float_type_from_length gives, with no numeric
// conversion between the two. Both a type that is not floating and bytes that form no valid number
// end in the same error.
long double floating_argument(value &v) {
  struct type *t = float_type_from_length(v.type);
  if (check_typedef(t)->code() != TYPE_CODE_FLT) error("Invalid floating value found in program.");
  const unpacked_double number = unpack_double(t, value_contents(v).data());
  if (number.invalid) error("Invalid floating value found in program.");
  return number.number;
}

/// The number in decimal text at the size its length modifier asks for; any argument not of a decimal type is 0.
std::string printf_decfloat(const std::string &piece, value &v) {
  veskarch *arch = value_arch(v);
  const orx_endian order = veskarch_byte_order(arch);
  int dfp_len = 8;
  const std::string_view text(piece);
  // The size stands just before the final letter: "%Hf" gives 4 bytes, "%Df" keeps 8 and "%DDf"
  // gives 16, the most that dec holds.
  const size_t letter = text.size() - 1;
  if (letter >= 2 && text.substr(letter - 2, 2) == "DD")
    dfp_len = 16;
  else if (letter >= 1 && text[letter - 1] == 'H')
    dfp_len = 4;
  uint8_t dec[16] = {};
  struct type *param_type = check_typedef(v.type);
  if (param_type->code() == TYPE_CODE_DECFLOAT) {
    decimal_convert({value_contents(v).data(), int(param_type->length), order}, dec, dfp_len, order);
  } else {
    decimal_from_string(dec, dfp_len, order, "0");
  }
  return decimal_to_string(dec, dfp_len, order);
}

/// "%p" without the host's: "0x" and the digits padded to the width, or "(nil)" for zero. A "-" flag pads on the
/// right; the zero flag is never used for "(nil)".
std::string printf_pointer(const std::string &piece, value &v) {
  // Builds a new host format from the piece. For "%-12p", 0x1f becomes "%-#12llx" and shows "0x1f"
  // with eight blanks after it, while zero becomes "%-12s" applied to "(nil)".
  const uint64_t number = uint64_t(value_as_long(v));
  std::string fmt;
  size_t p = 0;
  // Copies the text up to and including the "%" that opens the conversion; a "%%" on the way is
  // copied whole, so its second half is not taken for that start.
  for (; p < piece.size(); ++p) {
    fmt += piece[p];
    if (piece[p] == '%') {
      if (p + 1 < piece.size() && piece[p + 1] == '%') {
        fmt += piece[++p];
        continue;
      }
      ++p;
      break;
    }
  }
  bool left = false;
  while (p < piece.size() && piece[p] == '-') left = true, ++p;
  if (left) fmt += '-';
  if (number != 0) fmt += '#';
  while (p < piece.size() && piece[p] >= '0' && piece[p] <= '9') fmt += piece[p++];
  // Only dashes and then digits may stand between the "%" and a closing "p"; whatever else is left
  // here means the format parser let through a piece it should not have.
  if (!(p + 1 == piece.size() && piece[p] == 'p'))
    internal_error(__FILE__, __LINE__, "%s", "*p == 'p' && *(p + 1) == '\\0'");
  if (number != 0) return host_format(fmt + "llx", static_cast<unsigned long long>(number));
  return host_format(fmt + "s", "(nil)");
}

// Each cast must match the type the piece's length modifier expects, as host_format passes it on
// as a variadic argument. Wider values are cut: 0x100000005 under "%d" prints 5.
std::string print_piece(const format_piece &piece, value &v) {
  switch (piece.argclass) {
  case string_arg: return printf_c_string(piece.string, v);
  case wide_string_arg: return printf_wide_c_string(piece.string, v);
  case wide_char_arg: return printf_wide_char(piece.string, v);
  case long_long_arg: return host_format(piece.string, static_cast<long long>(value_as_long(v)));
  case long_arg: return host_format(piece.string, static_cast<long>(value_as_long(v)));
  case int_arg: return host_format(piece.string, static_cast<int>(value_as_long(v)));
  case double_arg: return host_format(piece.string, static_cast<double>(floating_argument(v)));
  case long_double_arg: return host_format(piece.string, floating_argument(v));
  case decfloat_arg: return printf_decfloat(piece.string, v);
  case ptr_arg: return printf_pointer(piece.string, v);
  // ui_printf prints literal pieces itself, so one arriving here is an internal error.
  case literal_piece: break;
  }
  internal_error(__FILE__, __LINE__, "failed internal consistency check");
}

} // namespace

void ui_printf(const char *arg, ui_file &stream) {
  if (arg == nullptr) error_no_arg("format-control string and values to print");
  const char *s = skip_spaces_const(arg);
  if (*s++ != '"') error("Bad format string, missing '\"'.");
  // The parser moves s along to the end of the format, where the closing quote must stand.
  const std::vector<format_piece> pieces = parse_format_string(s);
  if (*s++ != '"') error("Bad format string, non-terminated '\"'.");
  s = skip_spaces_const(s);
  if (*s != ',' && *s != '\0') error("Invalid argument syntax");
  if (*s == ',') ++s;
  s = skip_spaces_const(s);

  // Literal pieces take no value: "a=%d%%" wants one argument.
  size_t nargs_wanted = 0;
  for (const format_piece &piece : pieces)
    if (piece.argclass != literal_piece) ++nargs_wanted;

  std::vector<value_ref_ptr> values;
  values.reserve(20);
  // Each parse stops at a comma outside brackets or at the end of the text. A comma that is the
  // very last character adds no argument.
  while (*s != '\0') {
    const char *s1 = s;
    const expression_up expr = parse_exp_1(&s1, 0, nullptr, true);
    values.push_back(evaluate_expression(*expr));
    s = s1;
    if (*s == ',') ++s;
  }
  if (values.size() != nargs_wanted) error("Wrong number of arguments for specified format-string");

  size_t i = 0;
  // i moves on only for pieces that take a value, and the count check above keeps it in range.
  // Pieces go out one by one, so an error in a later conversion leaves the earlier ones already on
  // the stream.
  for (const format_piece &piece : pieces) {
    if (piece.argclass == literal_piece) {
      fputs_filtered(literal_text(piece.string), stream);
      continue;
    }
    fputs_filtered(print_piece(piece, *values[i++]), stream);
  }
}

namespace {

void printf_command(command_args args, int) {
  ui_printf(args, *vesk_stdout());
  vesk_flush(*vesk_stdout());
}

// An error while formatting leaves before anything is executed, so a half-built command line never
// runs. The text is held in expanded for as long as the command uses it.
void eval_command(command_args args, int from_tty) {
  string_file stb;
  ui_printf(args, stb);
  const std::string expanded = stb.string();
  execute_command(expanded.c_str(), from_tty);
}

} // namespace

void _initialize_formatted_output() {
  add_com("printf", class_vars, printf_command,
          "printf \"printf format string\", arg1, arg2, arg3, ..., argn\n"
          "This is useful for formatted output in user-defined commands.");
  add_com("eval", no_class, eval_command,
          "Convert \"printf format string\", arg1, arg2, arg3, ..., argn to\n"
          "a command line, and call it.");
}

} // namespace vesk
