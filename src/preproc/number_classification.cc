// Number tokens: what kind of constant a spelling is, and the value of an integer one.
#include "preproc/diagnostics.h"
#include "preproc/macro_expansion.h"
#include "preproc/numbers.h"
#include "preproc/reader.h"

#include "libquarn/ascii.h"

#include <algorithm>

namespace {

using namespace preprocessor_numbers;

// Decides what kind of constant a number spelling is, as a set of CPP_NUM_ bits, and computes the
// value of an integer one. cpp_classify_number answers plain decimal digits itself and hands other
// spellings to a number_classifier: scan finds the radix and the end of the digits, floating or
// integer judges what follows with the help of the suffix functions, and finish adds the radix
// bits. cpp_interpret_integer runs after that, because those bits tell it the base and how much
// prefix to skip. The functions at the end split user-defined suffixes off string and character
// literals and map their token types to and from the plain ones.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

/// The two-letter suffixes of decimal floating point, whose case must agree.
unsigned decimal_float_suffix(std::string_view suffix) {
  // Needs exactly two characters, the first a d or D. The two failures differ: ~0 lets the caller
  // try other readings, so "di" can still become an imaginary double, while 0 for mixed case such
  // as "dF" rejects the suffix outright.
  const bool upper = suffix[0] == 'D';
  const char second = suffix[1];
  const auto lower_of = [](char c) { return static_cast<char>(c | 0x20); };
  if (lower_of(second) != 'f' && lower_of(second) != 'd' && lower_of(second) != 'l') return ~0U;
  if ((second >= 'A' && second <= 'Z') != upper) return 0;
  switch (lower_of(second)) {
  case 'f': return CPP_NUM_DFLOAT | CPP_NUM_SMALL;
  case 'd': return CPP_NUM_DFLOAT | CPP_NUM_MEDIUM;
  default: return CPP_NUM_DFLOAT | CPP_NUM_LARGE;
  }
}

/// A fixed-point suffix: optionally "u", then nothing, "h", "l" or "ll", then "k" or "r". ~0 when it is not one.
unsigned fixed_point_suffix(std::string_view suffix) {
  // The last letter picks the kind, so the suffix must not be empty. For "ulk", k gives ACCUM, u
  // gives UNSIGNED and the remaining "l" gives MEDIUM. A suffix that ends in k or r but has other
  // text before it, such as "xk" or "lLk", yields 0 and not ~0.
  unsigned flags;
  switch (suffix.back()) {
  case 'k':
  case 'K': flags = CPP_NUM_ACCUM; break;
  case 'r':
  case 'R': flags = CPP_NUM_FRACT; break;
  default: return ~0U;
  }
  std::string_view rest = suffix.substr(0, suffix.size() - 1);
  if (!rest.empty() && (rest[0] == 'u' || rest[0] == 'U')) {
    flags |= CPP_NUM_UNSIGNED;
    rest.remove_prefix(1);
  }
  if (rest.empty()) return flags;
  if (rest == "h" || rest == "H") return flags | CPP_NUM_SMALL;
  if (rest == "l" || rest == "L") return flags | CPP_NUM_MEDIUM;
  if (rest == "ll" || rest == "LL") return flags | CPP_NUM_LARGE;
  return 0;
}

/// `value * base + digit`, noting overflow of the 128-bit pattern or of the precision.
cpp_num append_digit(cpp_num num, unsigned digit, unsigned base, size_t precision) {
  pattern result;
  bool overflow = __builtin_mul_overflow(bits_of(num), pattern(base), &result);
  // The addition stands to the left of || so that it runs even when the multiplication has
  // overflowed; otherwise the digit would be missing from the result.
  overflow = __builtin_add_overflow(result, pattern(digit), &result) || overflow;
  cpp_num trimmed = num_trim(with_bits(result, num.unsignedp), precision);
  // The built-ins notice only a wrap at 128 bits; comparing with the trimmed value catches digits
  // lost to a smaller precision. With precision 8, appending 1 to 0xFF in base 16 gives 0xFF1,
  // trimmed to 0xF1, which differs.
  trimmed.overflow = overflow || bits_of(trimmed) != result;
  return trimmed;
}

struct scanned_number {
  unsigned radix = 10;
  bool seen_digit = false;
  // Kept instead of checking digits during the scan, because a later point or exponent can still
  // change the radix: 089 is a bad octal number, but 089.5 is a decimal one.
  int max_digit = 0;
  enum { integer, after_point, after_exponent } kind = integer;
  /// Where the digits (and any point and exponent letter) end.
  size_t end = 0;
};

// Built for one spelling and used once, since number_ and position_ are not reset between calls.
class number_classifier {
public:
  number_classifier(cpp_reader *pfile, std::string_view spelling, source_location location)
      : pfile_(pfile), opts_(pfile->opts), text_(spelling), location_(location) {}

  unsigned classify(std::string_view *ud_suffix);

private:
  // Reports the error and returns CPP_NUM_INVALID, so that a caller can reject the number in one
  // return statement.
  template <class... Args> unsigned invalid(format_string<Args...> format, const Args &...arguments) {
    cpp_error_with_line(pfile_, CPP_DL_ERROR, location_, 0, format, arguments...);
    return CPP_NUM_INVALID;
  }
  template <class... Args> void pedwarn(format_string<Args...> format, const Args &...arguments) {
    cpp_error_with_line(pfile_, CPP_DL_PEDWARN, location_, 0, format, arguments...);
  }
  bool scan();
  unsigned floating(std::string_view *ud_suffix);
  unsigned integer(std::string_view *ud_suffix);
  unsigned finish(unsigned result) const;

  cpp_reader *pfile_;
  const cpp_options &opts_;
  std::string_view text_;
  source_location location_;
  scanned_number number_;
  // Shared cursor: scan leaves it after the digits or the exponent letter, floating moves it over
  // the exponent, and whatever follows it is taken as the suffix.
  size_t position_ = 0;
};

bool number_classifier::scan() {
  size_t at = 0;
  if (text_[0] == '0') {
    number_.radix = 8;
    at = 1;
    // The character after a possible prefix letter, or a NUL, which is no digit. A prefix counts
    // only if something usable follows it: in "0xg" the radix stays 8, the scan stops at the x,
    // and "xg" is judged as a suffix.
    const char next = at + 1 < text_.size() ? text_[at + 1] : '\0';
    if (at < text_.size() && (text_[at] == 'x' || text_[at] == 'X') && (next == '.' || digit_value(next) >= 0)) {
      number_.radix = 16;
      ++at;
    } else if (at < text_.size() && (text_[at] == 'b' || text_[at] == 'B') && (next == '0' || next == '1')) {
      number_.radix = 2;
      ++at;
    }
  }
  // In hexadecimal, e is caught by the digit test before the exponent test is reached, which is
  // why only p starts an exponent there.
  for (; at < text_.size(); ++at) {
    const char c = text_[at];
    if (is_decimal_digit(c) || (number_.radix == 16 && digit_value(c) >= 0)) {
      number_.seen_digit = true;
      number_.max_digit = std::max(number_.max_digit, digit_value(c));
    } else if (c == '.') {
      if (number_.kind != scanned_number::integer) {
        invalid("too many decimal points in number");
        return false;
      }
      number_.kind = scanned_number::after_point;
    } else if ((number_.radix <= 10 && (c == 'e' || c == 'E')) || (number_.radix == 16 && (c == 'p' || c == 'P'))) {
      number_.kind = scanned_number::after_exponent;
      // Steps past the letter, so that floating starts at the sign or first digit of the exponent.
      ++at;
      break;
    } else {
      break;
    }
  }
  position_ = at;
  return true;
}

unsigned number_classifier::classify(std::string_view *ud_suffix) {
  if (ud_suffix) *ud_suffix = {};
  // One character leaves no room for a prefix or suffix. A lone "0" is therefore classified as
  // decimal, not octal.
  if (text_.size() == 1) return CPP_NUM_INTEGER | CPP_NUM_SMALL | CPP_NUM_DECIMAL;
  if (!scan()) return CPP_NUM_INVALID;

  if (number_.radix != 16 && number_.kind == scanned_number::integer) {
    // Fixed-point constants need neither a point nor an exponent, so "1k" has to be recognized
    // before the integer path would reject its suffix. Other float suffixes found here are
    // ignored: "1l" goes on to integer.
    const unsigned suffix = cpp_interpret_float_suffix(pfile_, text_.substr(position_));
    if (suffix & (CPP_NUM_FRACT | CPP_NUM_ACCUM)) {
      // A leading zero does not make a fixed-point constant octal. Returning from here also passes
      // over the octal digit check, so "09r" is accepted.
      if (number_.radix == 8) number_.radix = 10;
      if (opts_.cpp_pedantic) pedwarn("fixed-point constants are a PELK extension");
      return finish(suffix | CPP_NUM_FLOATING);
    }
  }
  // A leading zero means octal for integers alone; 010.5 is ten and a half. This must come before
  // the digit check.
  if (number_.kind != scanned_number::integer && number_.radix == 8) number_.radix = 10;
  // Can fail only for radix 2 and 8, because scan accepts no digit above 9 in decimal or above 15
  // in hexadecimal.
  if (number_.max_digit >= int(number_.radix)) {
    const char digit = static_cast<char>('0' + number_.max_digit);
    if (number_.radix == 2) return invalid("invalid digit \"%c\" in binary constant", digit);
    return invalid("invalid digit \"%c\" in octal constant", digit);
  }
  const unsigned result = number_.kind != scanned_number::integer ? floating(ud_suffix) : integer(ud_suffix);
  // CPP_NUM_INVALID is zero, so finish must not add radix bits to it, or the failure would look
  // like a classification.
  return result == CPP_NUM_INVALID ? result : finish(result);
}

unsigned number_classifier::floating(std::string_view *ud_suffix) {
  if (number_.radix == 2) return invalid("invalid prefix \"0b\" for floating constant");
  // Reached by spellings such as "0x.p1", where the point alone was enough for scan to accept the
  // prefix.
  if (number_.radix == 16 && !number_.seen_digit) return invalid("no digits in hexadecimal floating constant");
  if (number_.radix == 16 && opts_.cpp_pedantic && !opts_.c99) pedwarn("use of C99 hexadecimal floating constant");

  if (number_.kind == scanned_number::after_exponent) {
    if (position_ < text_.size() && (text_[position_] == '+' || text_[position_] == '-')) ++position_;
    // An exponent letter commits the number to having an exponent: "1e" and "1e+" are errors, not
    // a 1 with a suffix.
    if (position_ >= text_.size() || !is_decimal_digit(text_[position_])) return invalid("exponent has no digits");
    while (position_ < text_.size() && is_decimal_digit(text_[position_])) ++position_;
  } else if (number_.radix == 16) {
    return invalid("hexadecimal floating constants require an exponent");
  }

  const std::string_view suffix = text_.substr(position_);
  const int suffix_length = static_cast<int>(suffix.size());
  unsigned result = cpp_interpret_float_suffix(pfile_, suffix);
  // Zero cannot mean a missing suffix, since an empty one yields CPP_NUM_DEFAULT. Text that is no
  // known suffix becomes a user-defined one if the language has them.
  if (result == 0) {
    if (!opts_.user_literals) return invalid("invalid suffix \"%.*s\" on floating constant", suffix_length, suffix);
    if (ud_suffix) *ud_suffix = suffix;
    result = CPP_NUM_LARGE | CPP_NUM_USERDEF;
  }
  if (!suffix.empty() && opts_.cpp_warn_traditional && !cpp_sys_macro_p(pfile_))
    cpp_warning_with_line(pfile_, CPP_W_TRADITIONAL, location_, 0, "traditional C rejects the \"%.*s\" suffix",
                          suffix_length, suffix);
  // Equality, not a bit test: this is for a plain d. With an added i, the imaginary bit makes the
  // values differ, and finish reports that extension instead.
  if (result == CPP_NUM_MEDIUM && opts_.cpp_pedantic) pedwarn("suffix for double constant is a PELK extension");
  if ((result & CPP_NUM_DFLOAT) && number_.radix != 10)
    return invalid("invalid suffix \"%.*s\" with hexadecimal floating constant", suffix_length, suffix);
  if ((result & (CPP_NUM_FRACT | CPP_NUM_ACCUM)) && opts_.cpp_pedantic)
    pedwarn("fixed-point constants are a PELK extension");
  if ((result & CPP_NUM_DFLOAT) && opts_.cpp_pedantic) pedwarn("decimal float constants are a PELK extension");
  return result | CPP_NUM_FLOATING;
}

unsigned number_classifier::integer(std::string_view *ud_suffix) {
  const std::string_view suffix = text_.substr(position_);
  const int suffix_length = static_cast<int>(suffix.size());
  unsigned result = cpp_interpret_int_suffix(pfile_, suffix);
  if (result == 0) {
    if (!opts_.user_literals) return invalid("invalid suffix \"%.*s\" on integer constant", suffix_length, suffix);
    if (ud_suffix) *ud_suffix = suffix;
    // The value is treated as the widest unsigned type, which also keeps cpp_interpret_integer
    // from complaining about its size.
    result = CPP_NUM_UNSIGNED | CPP_NUM_LARGE | CPP_NUM_USERDEF;
  }
  const bool long_long = (result & CPP_NUM_WIDTH) == CPP_NUM_LARGE && opts_.cpp_warn_long_long;
  if (opts_.cpp_warn_traditional && !cpp_sys_macro_p(pfile_) &&
      ((result & (CPP_NUM_UNSIGNED | CPP_NUM_IMAGINARY)) || long_long))
    cpp_warning_with_line(pfile_, long_long ? CPP_W_LONG_LONG : CPP_W_TRADITIONAL, location_, 0,
                          "traditional C rejects the \"%.*s\" suffix", suffix_length, suffix);
  if (long_long) {
    const std::string_view message =
        opts_.cplusplus ? "use of C++0x long long integer constant" : "use of C99 long long integer constant";
    // Where the language has long long this is a plain warning; elsewhere it is a pedantic one.
    if (opts_.c99)
      cpp_warning_with_line(pfile_, CPP_W_LONG_LONG, location_, 0, "%s", message);
    else
      cpp_pedwarning_with_line(pfile_, CPP_W_LONG_LONG, location_, 0, "%s", message);
  }
  return result | CPP_NUM_INTEGER;
}

unsigned number_classifier::finish(unsigned result) const {
  if ((result & CPP_NUM_IMAGINARY) && opts_.cpp_pedantic)
    cpp_error_with_line(pfile_, CPP_DL_PEDWARN, location_, 0, "imaginary constants are a PELK extension");
  if (number_.radix == 2 && opts_.cpp_pedantic)
    cpp_error_with_line(pfile_, CPP_DL_PEDWARN, location_, 0, "binary constants are a PELK extension");
  switch (number_.radix) {
  case 10: return result | CPP_NUM_DECIMAL;
  case 16: return result | CPP_NUM_HEX;
  case 2: return result | CPP_NUM_BINARY;
  default: return result | CPP_NUM_OCTAL;
  }
}

} // namespace

unsigned cpp_classify_number(cpp_reader *pfile, const cpp_token &token, std::string_view *ud_suffix,
                             source_location location) {
  const std::string_view text = token.val.str.view();
  // Decimal digits alone, the common case, are a plain int whatever the options, and draw no diagnostic.
  if (!text.empty() && text[0] != '0' && std::ranges::all_of(text, is_decimal_digit)) {
    if (ud_suffix) *ud_suffix = {};
    return CPP_NUM_INTEGER | CPP_NUM_SMALL | CPP_NUM_DECIMAL;
  }
  return number_classifier(pfile, text, location).classify(ud_suffix);
}

unsigned cpp_interpret_int_suffix(cpp_reader *pfile, std::string_view suffix) {
  unsigned u = 0, l = 0, i = 0;
  // Walks from the end, counting letters in whatever order they come. At the second l, the
  // character after it must be the same l: "llu" passes, while "lul" and "lL" give 0. An empty
  // suffix gives CPP_NUM_SMALL.
  for (size_t at = suffix.size(); at-- > 0;) {
    switch (suffix[at]) {
    case 'u':
    case 'U': ++u; break;
    case 'i':
    case 'I':
    case 'j':
    case 'J': ++i; break;
    case 'l':
    case 'L':
      // Two must be adjacent and of one case.
      if (++l == 2 && suffix[at + 1] != suffix[at]) return 0;
      break;
    default: return 0;
    }
  }
  if (l > 2 || u > 1 || i > 1) return 0;
  // Without the extension, i and j are free to serve as user-defined suffixes.
  if (i && !pfile->opts.ext_numeric_literals) return 0;
  return (i ? CPP_NUM_IMAGINARY : 0) | (u ? CPP_NUM_UNSIGNED : 0) |
         (l == 0   ? CPP_NUM_SMALL
          : l == 1 ? CPP_NUM_MEDIUM
                   : CPP_NUM_LARGE);
}

unsigned cpp_interpret_float_suffix(cpp_reader *pfile, std::string_view suffix) {
  const bool extensions = pfile->opts.ext_numeric_literals;
  // Tried first, because the loop below would count the two letters of "df" or "dd" as two widths
  // and refuse them.
  if (suffix.size() == 2 && (suffix[0] == 'd' || suffix[0] == 'D')) {
    const unsigned decimal = decimal_float_suffix(suffix);
    if (decimal != ~0U) return decimal;
  }
  if (extensions && !suffix.empty()) {
    const unsigned fixed = fixed_point_suffix(suffix);
    if (fixed != ~0U) return fixed;
  }
  unsigned widths = 0, imaginary = 0, width = CPP_NUM_DEFAULT;
  bool needs_extensions = false;
  for (const char c : suffix) {
    // Setting bit 0x20 folds upper case to lower, and the letters may come in either order: "fi"
    // and "IF" both give IMAGINARY with SMALL.
    switch (c | 0x20) {
    case 'f': ++widths, width = CPP_NUM_SMALL; break;
    case 'd': ++widths, width = CPP_NUM_MEDIUM; break;
    case 'l': ++widths, width = CPP_NUM_LARGE; break;
    case 'w': ++widths, width = CPP_NUM_MACHINE_W, needs_extensions = true; break;
    case 'q': ++widths, width = CPP_NUM_MACHINE_Q, needs_extensions = true; break;
    case 'i':
    case 'j': ++imaginary, needs_extensions = true; break;
    default: return 0;
    }
  }
  if (widths > 1 || imaginary > 1 || (needs_extensions && !extensions)) return 0;
  return (imaginary ? CPP_NUM_IMAGINARY : 0) | width;
}

cpp_num cpp_interpret_integer(cpp_reader *pfile, const cpp_token &token, unsigned classification) {
  const std::string_view text = token.val.str.view();
  cpp_num result{.unsignedp = (classification & CPP_NUM_UNSIGNED) != 0};
  // A lone digit carries no prefix, so it is read without consulting the radix bits.
  if (text.size() == 1) {
    result.low = cpp_num_part(text[0] - '0');
    return result;
  }
  const size_t precision = pfile->opts.precision;
  unsigned base = 10;
  size_t at = 0;
  switch (classification & CPP_NUM_RADIX) {
  case CPP_NUM_OCTAL: base = 8, at = 1; break;
  case CPP_NUM_HEX: base = 16, at = 2; break;
  case CPP_NUM_BINARY: base = 2, at = 2; break;
  default: break;
  }
  // Below this bound a digit can be added in one word without overflow.
  cpp_num_part bound = ~cpp_num_part(0);
  if (precision < 64) bound >>= 64 - precision;
  // With precision 8 and base 10 this is (255 - 10 + 1) / 10 + 1 = 25: 24 * 10 + 9 = 249 still
  // fits, while 25 might not. In base 16 it is 16, as 15 * 16 + 15 = 255.
  bound = (bound - base + 1) / base + 1;

  bool overflow = false;
  for (; at < text.size(); ++at) {
    const int digit = digit_value(text[at]);
    // Stops at the suffix. Outside base 16 the letters a to f must stop it too, although
    // digit_value gives them a value.
    if (digit < 0 || (base != 16 && !is_decimal_digit(text[at]))) break;
    if (result.high == 0 && result.low < bound) {
      result.low = result.low * base + cpp_num_part(digit);
    } else {
      result = append_digit(result, unsigned(digit), base, precision);
      // append_digit reports on its own step alone, so the flag is gathered here. With precision
      // 8, 0x1001 overflows at the second 0, is trimmed to 0, and the final 1 then fits.
      overflow = overflow || result.overflow;
      // Sends the remaining digits through append_digit, even if trimming has left a small value.
      bound = 0;
    }
  }
  if (overflow && !(classification & CPP_NUM_USERDEF)) {
    cpp_error(pfile, CPP_DL_PEDWARN, "integer constant is too large for its type");
  } else if (!result.unsignedp && !(pfile->opts.traditional && pfile->state.in_directive) &&
             !num_positive(result, precision)) {
    // Too big to be signed: then it is unsigned. Traditional numbers were always signed.
    if (base == 10)
      cpp_error(pfile, pfile->opts.c99 ? CPP_DL_PEDWARN : CPP_DL_WARNING,
                "integer constant is so large that it is unsigned");
    // Only decimal constants draw a message for this. With precision 8, both 200 and 0xC8 have bit
    // 7 set and become unsigned, but just 200 is reported.
    result.unsignedp = true;
  }
  return result;
}

std::string_view cpp_get_userdef_suffix(const cpp_token &token) {
  const std::string_view text = token.val.str.view();
  // The first quote of either kind is the opening one, and its last occurrence the closing one, so
  // quotes inside the literal do no harm. Text without a quote gives an empty view at its end.
  const size_t opening = text.find_first_of("'\"");
  if (opening == std::string_view::npos) return text.substr(text.size());
  const size_t closing = text.rfind(text[opening]);
  return text.substr(closing + 1);
}

namespace {

// Paired by index with userdef_strings, so both tables must keep the same order.
constexpr cpp_ttype plain_strings[] = {CPP_STRING, CPP_WSTRING, CPP_STRING16, CPP_STRING32, CPP_UTF8STRING};
constexpr cpp_ttype userdef_strings[] = {CPP_STRING_USERDEF, CPP_WSTRING_USERDEF, CPP_STRING16_USERDEF,
                                         CPP_STRING32_USERDEF, CPP_UTF8STRING_USERDEF};
constexpr cpp_ttype plain_chars[] = {CPP_CHAR, CPP_WCHAR, CPP_CHAR16, CPP_CHAR32};
constexpr cpp_ttype userdef_chars[] = {CPP_CHAR_USERDEF, CPP_WCHAR_USERDEF, CPP_CHAR16_USERDEF, CPP_CHAR32_USERDEF};

template <size_t N> cpp_ttype map_type(cpp_ttype type, const cpp_ttype (&from)[N], const cpp_ttype (&to)[N]) {
  for (size_t index = 0; index < N; ++index)
    if (from[index] == type) return to[index];
  // A type outside the table comes back unchanged, so callers may pass other token types.
  return type;
}

} // namespace

// Relies on the user-defined string types being consecutive in cpp_ttype, with these two at the
// ends.
bool cpp_userdef_string_p(cpp_ttype type) { return type >= CPP_STRING_USERDEF && type <= CPP_UTF8STRING_USERDEF; }
bool cpp_userdef_char_p(cpp_ttype type) { return type >= CPP_CHAR_USERDEF && type <= CPP_CHAR32_USERDEF; }
cpp_ttype cpp_userdef_string_remove_type(cpp_ttype type) { return map_type(type, userdef_strings, plain_strings); }
cpp_ttype cpp_userdef_string_add_type(cpp_ttype type) { return map_type(type, plain_strings, userdef_strings); }
cpp_ttype cpp_userdef_char_remove_type(cpp_ttype type) { return map_type(type, userdef_chars, plain_chars); }
cpp_ttype cpp_userdef_char_add_type(cpp_ttype type) { return map_type(type, plain_chars, userdef_chars); }
