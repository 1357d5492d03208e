// Conversions between the source character set (UTF-8) and the execution character sets, escapes, universal
// character names and character constants.
#include "preproc/charset.h"

#include "preproc/diagnostics.h"
#include "preproc/lexer.h"
#include "preproc/reader.h"
#include "preproc/ucn_ranges.h"

#include "libquarn/ascii.h"
#include "libquarn/program.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/mman.h>

namespace {

// For the built-in conversions the descriptor carries nothing but the byte order, 0 for little and
// 1 for big. It must not reach iconv or iconv_close, which is what `uses_iconv` guards.
iconv_t order_of(bool big) { return reinterpret_cast<iconv_t>(static_cast<uintptr_t>(big)); }
bool is_big(iconv_t cd) { return reinterpret_cast<uintptr_t>(cd) == 1; }

bool convert_no_conversion(iconv_t, std::string_view from, std::string &to) {
  to.append(from);
  return true;
}

// The value 0x1234 in two bytes is written as 12 34 in big order and as 34 12 in little.
void put_unit(std::string &to, uint32_t value, int bytes, bool big) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = big ? 8 * (bytes - 1 - i) : 8 * i;
    to.push_back(static_cast<char>((value >> shift) & 0xff));
  }
}

uint32_t get_unit(const unsigned char *p, int bytes, bool big) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint32_t{p[i]} << (big ? 8 * (bytes - 1 - i) : 8 * i);
  return value;
}

/// Calls `emit` with each character of UTF-8 text; false, with `errno` set, at the first malformed one or when `emit`
/// refuses a character.
template <class Emit> bool each_utf8_char(std::string_view from, Emit emit) {
  auto *in = reinterpret_cast<const unsigned char *>(from.data());
  size_t left = from.size();
  while (left) {
    cppchar_t c = 0;
    // Moves `in` and `left` past the character on success, which is what ends the loop.
    if (const int rc = one_utf8_to_cppchar(&in, &left, &c)) {
      errno = rc;
      return false;
    }
    if (!emit(c)) {
      errno = EILSEQ;
      return false;
    }
  }
  return true;
}

bool convert_utf8_utf32(iconv_t cd, std::string_view from, std::string &to) {
  return each_utf8_char(from, [&](cppchar_t c) {
    put_unit(to, c, 4, is_big(cd));
    return true;
  });
}

bool convert_utf8_utf16(iconv_t cd, std::string_view from, std::string &to) {
  return each_utf8_char(from, [&](cppchar_t c) {
    // UTF-16 has no form for anything above this, and refusing makes the caller see EILSEQ.
    if (c > 0x10ffff) return false;
    if (c <= 0xffff) {
      put_unit(to, c, 2, is_big(cd));
    } else {
      // A surrogate pair carries the 20 bits left after taking off 0x10000, ten in each half.
      // U+1F600 leaves 0xf600, which gives 0xd83d and 0xde00.
      put_unit(to, (c - 0x10000) / 0x400 + 0xd800, 2, is_big(cd));
      put_unit(to, (c - 0x10000) % 0x400 + 0xdc00, 2, is_big(cd));
    }
    return true;
  });
}

bool convert_utf32_utf8(iconv_t cd, std::string_view from, std::string &to) {
  auto *in = reinterpret_cast<const unsigned char *>(from.data());
  for (size_t left = from.size(); left; left -= 4, in += 4) {
    // EINVAL stands for input that ends within a character, EILSEQ for input that is wrong in
    // itself, as with iconv.
    if (left < 4) {
      errno = EINVAL;
      return false;
    }
    const cppchar_t c = get_unit(in, 4, is_big(cd));
    if (c >= 0x7fffffff || (c >= 0xd800 && c <= 0xdfff) || !one_cppchar_to_utf8(c, to)) {
      errno = EILSEQ;
      return false;
    }
  }
  return true;
}

bool convert_utf16_utf8(iconv_t cd, std::string_view from, std::string &to) {
  auto *in = reinterpret_cast<const unsigned char *>(from.data());
  size_t left = from.size();
  while (left) {
    if (left < 2) {
      errno = EINVAL;
      return false;
    }
    const uint32_t hi = get_unit(in, 2, is_big(cd));
    cppchar_t c = hi;
    // A low surrogate must follow a high one, so one in first place is malformed.
    if (hi >= 0xdc00 && hi <= 0xdfff) {
      errno = EILSEQ;
      return false;
    }
    if (hi >= 0xd800 && hi <= 0xdbff) {
      if (left < 4) {
        errno = EINVAL;
        return false;
      }
      const uint32_t lo = get_unit(in + 2, 2, is_big(cd));
      if (lo < 0xdc00 || lo > 0xdfff) {
        errno = EILSEQ;
        return false;
      }
      // Undoes the split: 0xd83d and 0xde00 give 0x3d * 0x400 + 0x200 + 0x10000, which is U+1F600.
      c = (hi - 0xd800) * 0x400 + (lo - 0xdc00) + 0x10000;
      in += 2;
      // Drops the first half of the pair here; the common step below drops the second.
      left -= 2;
    }
    in += 2;
    left -= 2;
    one_cppchar_to_utf8(c, to);
  }
  return true;
}

// Appends in steps of 256 bytes and goes on after E2BIG, as iconv has by then moved the input past
// what it converted. On failure the part already converted stays in `to`, so a caller that gives
// up has to clear it.
bool convert_using_iconv(iconv_t cd, std::string_view from, std::string &to) {
  // Brings the descriptor back to its initial shift state, which an earlier or failed conversion
  // may have left.
  if (iconv(cd, nullptr, nullptr, nullptr, nullptr) == static_cast<size_t>(-1)) return false;
  char *in = const_cast<char *>(from.data());
  size_t in_left = from.size();
  constexpr size_t step = 256;
  auto convert = [&](char **input, size_t *input_left) {
    for (;;) {
      const size_t used = to.size();
      to.resize(used + step);
      char *out = to.data() + used;
      size_t out_left = step;
      const size_t rc = iconv(cd, input, input_left, &out, &out_left);
      // Cuts off the part of the step that was not filled, so `to` ends at the converted text
      // before the next round adds to it.
      to.resize(to.size() - out_left);
      if (rc != static_cast<size_t>(-1)) return true;
      if (errno != E2BIG) return false;
    }
  };
  // The second call has no input and writes the sequence that returns a stateful encoding to its
  // initial state.
  return convert(&in, &in_left) && convert(nullptr, nullptr);
}

// A conversion done here without iconv, looked up by "from/to" and regardless of case.
struct conversion {
  std::string_view pair;
  bool (*func)(iconv_t, std::string_view, std::string &);
  bool big;
};

constexpr conversion conversion_tab[] = {
    {"UTF-8/UTF-32LE", convert_utf8_utf32, false}, {"UTF-8/UTF-32BE", convert_utf8_utf32, true},
    {"UTF-8/UTF-16LE", convert_utf8_utf16, false}, {"UTF-8/UTF-16BE", convert_utf8_utf16, true},
    {"UTF-32LE/UTF-8", convert_utf32_utf8, false}, {"UTF-32BE/UTF-8", convert_utf32_utf8, true},
    {"UTF-16LE/UTF-8", convert_utf16_utf8, false}, {"UTF-16BE/UTF-8", convert_utf16_utf8, true},
};

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void close_converter(cset_converter &converter) {
  if (converter.uses_iconv) iconv_close(converter.cd);
  // Makes closing twice harmless, as the handle is then no longer taken for an open one.
  converter.uses_iconv = false;
}

} // namespace

// Takes one character off the front of the input and returns 0, or an error number with the input
// left at the start of the bad character. At least one byte must be there, as the first is read
// untested.
int one_utf8_to_cppchar(const unsigned char **inbufp, size_t *inbytesleftp, cppchar_t *cp) {
  static constexpr cppchar_t masks[6] = {0x7f, 0x1f, 0x0f, 0x07, 0x03, 0x01};
  static constexpr cppchar_t patns[6] = {0x00, 0xc0, 0xe0, 0xf0, 0xf8, 0xfc};
  const unsigned char *inbuf = *inbufp;
  const unsigned char c = *inbuf;
  if (c < 0x80) {
    *cp = c;
    ++*inbufp;
    --*inbytesleftp;
    return 0;
  }
  size_t nbytes = 2;
  for (; nbytes < 7; ++nbytes)
    if ((c & ~masks[nbytes - 1]) == patns[nbytes - 1]) break;
  // A lead byte that fits no pattern, such as a stray continuation byte 0x80 or the values 0xfe
  // and 0xff.
  if (nbytes == 7) return EILSEQ;
  if (*inbytesleftp < nbytes) return EINVAL;
  cppchar_t value = c & masks[nbytes - 1];
  for (size_t i = 1; i < nbytes; ++i) {
    const cppchar_t n = inbuf[i];
    if ((n & 0xc0) != 0x80) return EILSEQ;
    // Each continuation byte adds six bits: e2 82 ac starts with 2, becomes 0x82 and ends as
    // 0x20ac.
    value = (value << 6) + (n & 0x3f);
  }
  // The shortest form only, and no surrogates.
  static constexpr cppchar_t least[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
  // The bytes c0 80 decode to 0, which is less than the 0x80 that two bytes must reach, so they
  // are refused.
  if (value < least[nbytes] || (value >= 0xd800 && value <= 0xdfff) || value > 0x7fffffff) return EILSEQ;
  *cp = value;
  *inbufp += nbytes;
  *inbytesleftp -= nbytes;
  return 0;
}

// Appends the UTF-8 form, built from its last byte back to its first. It returns false above 31
// bits without setting `errno`, so callers that report through cpp_errno set it themselves.
bool one_cppchar_to_utf8(cppchar_t c, std::string &out) {
  // By the length of the form: the lead byte's marker, and the bits that it no longer has room for.
  static constexpr unsigned char leads[6] = {0x00, 0xc0, 0xe0, 0xf0, 0xf8, 0xfc};
  static constexpr unsigned char limits[6] = {0x80, 0xe0, 0xf0, 0xf8, 0xfc, 0xfe};
  if (c > 0x7fffffff) return false;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  unsigned char buf[6];
  size_t nbytes = 1;
  // Takes six bits per round until the rest fits beside the lead marker. U+20AC leaves ac and then
  // 82, and the remaining 2 joins 0xe0 to make e2. The limits cover eight bits, so a rest of 0x100
  // would slip past them without the comparison.
  do {
    buf[6 - nbytes] = static_cast<unsigned char>((c & 0x3f) | 0x80);
    c >>= 6;
    ++nbytes;
  } while (c >= 0x3f || (c & limits[nbytes - 1]));
  buf[6 - nbytes] = static_cast<unsigned char>(c | leads[nbytes - 1]);
  out.append(reinterpret_cast<const char *>(buf + 6 - nbytes), nbytes);
  return true;
}

// Chooses the cheapest way that works: nothing for equal names, then the table, then iconv. If
// iconv has no such conversion, the error is reported and the text goes through unchanged, so that
// a converter can be called in each case.
cset_converter init_iconv_desc(cpp_reader *pfile, std::string_view to, std::string_view from) {
  cset_converter result;
  if (same_name(to, from)) {
    result.func = convert_no_conversion;
    return result;
  }
  const std::string pair = std::string(from) + "/" + std::string(to);
  for (const conversion &row : conversion_tab) {
    if (same_name(pair, row.pair)) {
      result.func = row.func;
      result.cd = order_of(row.big);
      return result;
    }
  }
  // iconv_open needs terminated strings, which a view does not promise.
  const std::string to_name(to), from_name(from);
  result.cd = iconv_open(to_name.c_str(), from_name.c_str());
  if (result.cd == reinterpret_cast<iconv_t>(-1)) {
    if (errno == EINVAL)
      cpp_error(pfile, CPP_DL_ERROR, "conversion from %s to %s not supported by iconv", from, to);
    else
      cpp_errno(pfile, CPP_DL_ERROR, "iconv_open");
    result.func = convert_no_conversion;
    return result;
  }
  result.func = convert_using_iconv;
  result.uses_iconv = true;
  return result;
}

void cpp_init_iconv(cpp_reader *pfile) {
  const cpp_options &o = pfile->opts;
  const bool big = o.bytes_big_endian;
  const char *default_wcset = o.wchar_precision >= 32   ? (big ? "UTF-32BE" : "UTF-32LE")
                              : o.wchar_precision >= 16 ? (big ? "UTF-16BE" : "UTF-16LE")
                                                        : "UTF-8";
  const std::string narrow = o.narrow_charset.empty() ? "UTF-8" : o.narrow_charset;
  const std::string wide = o.wide_charset.empty() ? default_wcset : o.wide_charset;
  // Closes what an earlier call opened, since the descriptors are overwritten below.
  _cpp_destroy_iconv(pfile);
  pfile->narrow_cset_desc = init_iconv_desc(pfile, narrow, "UTF-8");
  // The width is that of one unit in the execution set. It decides how numeric escapes are written
  // and masked, while the converter itself has no use for it.
  pfile->narrow_cset_desc.width = static_cast<int>(o.char_precision);
  pfile->utf8_cset_desc = init_iconv_desc(pfile, "UTF-8", "UTF-8");
  pfile->utf8_cset_desc.width = static_cast<int>(o.char_precision);
  pfile->char16_cset_desc = init_iconv_desc(pfile, big ? "UTF-16BE" : "UTF-16LE", "UTF-8");
  pfile->char16_cset_desc.width = 16;
  pfile->char32_cset_desc = init_iconv_desc(pfile, big ? "UTF-32BE" : "UTF-32LE", "UTF-8");
  pfile->char32_cset_desc.width = 32;
  pfile->wide_cset_desc = init_iconv_desc(pfile, wide, "UTF-8");
  pfile->wide_cset_desc.width = static_cast<int>(o.wchar_precision);
}

void _cpp_destroy_iconv(cpp_reader *pfile) {
  for (cset_converter *c : {&pfile->narrow_cset_desc, &pfile->utf8_cset_desc, &pfile->char16_cset_desc,
                            &pfile->char32_cset_desc, &pfile->wide_cset_desc})
    close_converter(*c);
}

// Returns a copy that shares the reader's descriptor, so the caller must not close it. Plain
// strings and character constants fall to the default.
cset_converter converter_for_type(cpp_reader *pfile, cpp_ttype type) {
  switch (type) {
  case CPP_WCHAR:
  case CPP_WSTRING: return pfile->wide_cset_desc;
  case CPP_CHAR16:
  case CPP_STRING16: return pfile->char16_cset_desc;
  case CPP_CHAR32:
  case CPP_STRING32: return pfile->char32_cset_desc;
  case CPP_UTF8STRING: return pfile->utf8_cset_desc;
  default: return pfile->narrow_cset_desc;
  }
}

// Universal character names.

namespace {

// Finds the first range that ends at or after `c`. The start is not compared, so the table has to
// be sorted by end and a gap would be taken for part of the range after it. Beyond the last range
// the result is null.
const ucnrange *find_ucnrange(cppchar_t c) {
  const auto found = std::ranges::lower_bound(ucnranges, c, {}, [](const ucnrange &r) { return cppchar_t{r.end}; });
  return found == ucnranges.end() ? nullptr : &*found;
}

/// 0 when not valid in an identifier, 2 when valid but not at the start of one, else 1.
int ucn_valid_in_identifier(cpp_reader *pfile, cppchar_t c, normalize_state *nst) {
  const ucnrange *range = c > 0xffff ? nullptr : find_ucnrange(c);
  if (!range) return 0;
  unsigned valid_flags = ucn_c99 | ucn_cxx;
  // Without pedantry a character that either language allows will do; with it the flags of the
  // current language alone count, C99 being asked first.
  if (pfile->opts.cpp_pedantic) valid_flags = pfile->opts.c99 ? ucn_c99 : pfile->opts.cplusplus ? ucn_cxx : 0;
  if (!(range->flags & valid_flags)) return 0;
  // Runs after the validity tests, so a refused character does not disturb the normalization
  // state.
  if (nst) _cpp_normalize_char(pfile, nst, c);
  if (pfile->opts.c99 && (range->flags & ucn_dig)) return 2;
  return 1;
}

constexpr bool is_hex(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a character that is_hex accepts. Setting bit 0x20 turns a capital into a small letter,
// so "F" and "f" both give 15.
constexpr unsigned hex_value(unsigned char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

} // namespace

// Follows how well an identifier is normalized, one character at a time. The level moves towards
// the less normalized and does not come back, so one bad character settles the identifier.
// `previous` and `prev_class` carry what the next call compares with.
void _cpp_normalize_char(cpp_reader *pfile, normalize_state *nst, cppchar_t c) {
  const ucnrange *range = find_ucnrange(c);
  const uint8_t combine = range ? range->combine : 0;
  const uint8_t flags = range ? range->flags : 0;
  const auto at_least = [&](cpp_normalize_level level) { nst->level = std::max(nst->level, level); };
  const cppchar_t p = nst->previous;
  // Marks in a sequence must come in rising order of combining class, so a lower class after a
  // higher one breaks normalization. Class 0 starts a new sequence and is exempt.
  if (combine != 0 && combine < nst->prev_class) {
    nst->level = normalized_none;
  } else if (flags & ucn_ctx) {
    // These vowel signs join with the one before them into a single character, so the separate
    // spelling is not normalized.
    if ((c == 0x09be && p == 0x09c7) || (c == 0x0b3e && p == 0x0b47) || (c == 0x0bbe && (p == 0x0bc6 || p == 0x0bc7)) ||
        (c == 0x0cc2 && p == 0x0cc6) || (c == 0x0d3e && (p == 0x0d46 || p == 0x0d47))) {
      nst->level = normalized_none;
    } else if ((c >= 0x1161 && c <= 0x1175 && p >= 0x1100 && p <= 0x1112) ||
               (c >= 0x11a8 && c <= 0x11c2 && p >= 0xac00 && p <= 0xd7a3 && (p - 0xac00) % 28 == 0)) {
      // Hangul parts that would compose. Syllables come in blocks of 28 that start with the one
      // lacking a final consonant, so a remainder of 0 means that a final can still join: U+AC00
      // and U+11A8 compose to U+AC01.
      at_least(normalized_identifier_C);
    } else if (!(c >= 0x1161 && c <= 0x1175) && !(c >= 0x11a8 && c <= 0x11c2) && c != 0x09be && c != 0x0b3e &&
               c != 0x0bbe && c != 0x0cc2 && c != 0x0d3e) {
      cpp_error(pfile, CPP_DL_ICE, "Character %x might not be NFKC", c);
    }
  } else if (flags & ucn_nkc) {
  } else if (flags & ucn_nfc) {
    at_least(normalized_C);
  } else if (flags & ucn_cid) {
    at_least(normalized_identifier_C);
  } else {
    nst->level = normalized_none;
  }
  nst->previous = c;
  nst->prev_class = combine;
}

// On entry `*pstr` is just behind the "u" or "U", with the backslash two bytes back. A result of 0
// means that no such name is here, and `*pstr` is then unmoved. Other errors are reported and
// still move it past the digits, so that the caller can go on.
cppchar_t _cpp_valid_ucn(cpp_reader *pfile, const unsigned char **pstr, const unsigned char *limit,
                         ucn_position identifier_pos, normalize_state *nst) {
  const unsigned char *str = *pstr;
  const unsigned char *base = str - 2;
  const cpp_options &o = pfile->opts;
  if (!o.cplusplus && !o.c99)
    cpp_error(pfile, CPP_DL_WARNING, "universal character names are only valid in C++ and C99");
  else if (o.cpp_warn_traditional && identifier_pos == ucn_outside_identifier)
    cpp_warning(pfile, CPP_W_TRADITIONAL, "the meaning of '\\%c' is different in traditional C", str[-1]);

  unsigned length = 4;
  if (str[-1] == 'U') {
    length = 8;
  } else if (str[-1] != 'u') {
    cpp_error(pfile, CPP_DL_ICE, "In _cpp_valid_ucn but not a UCN");
  }
  cppchar_t result = 0;
  while (length && str < limit && is_hex(*str)) {
    result = (result << 4) + hex_value(*str++);
    --length;
  }
  // Within an identifier too few digits are no error: the backslash is simply not part of it.
  if (length && identifier_pos != ucn_outside_identifier) return 0;
  *pstr = str;
  const int spelled = static_cast<int>(str - base);
  const std::string_view ucn(reinterpret_cast<const char *>(base), static_cast<size_t>(spelled));
  if (length) {
    cpp_error(pfile, CPP_DL_ERROR, "incomplete universal character name %.*s", spelled, ucn);
    // Stands in for the bad value, since 0 would say that nothing was read.
    result = 1;
  } else if ((result < 0xa0 && !o.cplusplus && result != 0x24 && result != 0x40 && result != 0x60) ||
             (result & 0x80000000) || (result >= 0xd800 && result <= 0xdfff)) {
    cpp_error(pfile, CPP_DL_ERROR, "%.*s is not a valid universal character", spelled, ucn);
    result = 1;
  } else if (identifier_pos != ucn_outside_identifier && result == 0x24 && o.dollars_in_ident) {
    if (o.warn_dollars && !pfile->state.skipping) {
      // Turned off for the whole reader, so the dollar sign is complained about once.
      pfile->opts.warn_dollars = false;
      cpp_error(pfile, CPP_DL_PEDWARN, "'$' in identifier or number");
    }
    if (nst) {
      // The dollar sign does not combine, so the next character starts afresh.
      nst->previous = 0;
      nst->prev_class = 0;
    }
  } else if (identifier_pos != ucn_outside_identifier) {
    const int validity = ucn_valid_in_identifier(pfile, result, nst);
    // The two errors below leave the value as it is, and the name is still taken as part of the
    // identifier.
    if (validity == 0)
      cpp_error(pfile, CPP_DL_ERROR, "universal character %.*s is not valid in an identifier", spelled, ucn);
    else if (validity == 2 && identifier_pos == ucn_identifier_start)
      cpp_error(pfile, CPP_DL_ERROR, "universal character %.*s is not valid at the start of an identifier", spelled,
                ucn);
  }
  // Keeps a zero that passed the tests apart from the answer that there is no name.
  return result == 0 ? 1 : result;
}

// Literals.

namespace {

// A shift by the full 32 bits is undefined, so that width gets its mask directly.
cppchar_t width_mask(int width) { return width < 32 ? (cppchar_t{1} << width) - 1 : ~cppchar_t{0}; }

/// Writes a numeric value without conversion, as one or more execution characters' units.
void emit_numeric_escape(cpp_reader *pfile, cppchar_t n, std::string &to, const cset_converter &cvt) {
  const int width = cvt.width;
  const auto cwidth = static_cast<int>(pfile->opts.char_precision);
  if (width == cwidth) {
    to.push_back(static_cast<char>(n & width_mask(cwidth)));
    return;
  }
  // The width has to be a multiple of the character's. With 16 over 8 bits, 0x1234 makes two
  // units, written 34 12 for a little-endian target and 12 34 for a big-endian one.
  const int units = width / cwidth;
  const cppchar_t cmask = width_mask(cwidth);
  std::string bytes(static_cast<size_t>(units), '\0');
  for (int i = 0; i < units; ++i) {
    const int index = pfile->opts.bytes_big_endian ? units - 1 - i : i;
    bytes[static_cast<size_t>(index)] = static_cast<char>(n & cmask);
    // Guards against a shift by the whole width of the type.
    n = cwidth < 32 ? n >> cwidth : 0;
  }
  to += bytes;
}

const unsigned char *convert_hex(cpp_reader *pfile, const unsigned char *from, const unsigned char *limit,
                                 std::string &to, const cset_converter &cvt) {
  if (pfile->opts.cpp_warn_traditional)
    cpp_warning(pfile, CPP_W_TRADITIONAL, "the meaning of '\\x' is different in traditional C");
  ++from; // The x.
  cppchar_t n = 0;
  bool digits_found = false, overflow = false;
  for (; from < limit && is_hex(*from); ++from) {
    // Tells whether the next shift would push set bits out at the top: for 0x10000000 shifting
    // there and back gives 0, and the difference is noted. The mask test further down cannot see
    // bits that are already gone.
    overflow |= (n ^ (n << 4 >> 4)) != 0;
    n = (n << 4) + hex_value(*from);
    digits_found = true;
  }
  if (!digits_found) {
    cpp_error(pfile, CPP_DL_ERROR, "\\x used with no following hex digits");
    // Adds nothing to the string; the text after the "\x" is read as ordinary characters.
    return from;
  }
  const cppchar_t mask = width_mask(cvt.width);
  // In an 8-bit string "\x1ff" draws the complaint and becomes 0xff.
  if (overflow || n != (n & mask)) {
    cpp_error(pfile, CPP_DL_PEDWARN, "hex escape sequence out of range");
    n &= mask;
  }
  emit_numeric_escape(pfile, n, to, cvt);
  return from;
}

const unsigned char *convert_oct(cpp_reader *pfile, const unsigned char *from, const unsigned char *limit,
                                 std::string &to, const cset_converter &cvt) {
  cppchar_t n = ascii::read_octal_escape(from, static_cast<size_t>(limit - from));
  const cppchar_t mask = width_mask(cvt.width);
  // Three digits can exceed eight bits: "\777" is 511 and is cut to 255.
  if (n != (n & mask)) {
    cpp_error(pfile, CPP_DL_PEDWARN, "octal escape sequence out of range");
    n &= mask;
  }
  emit_numeric_escape(pfile, n, to, cvt);
  return from;
}

bool convert_run(cpp_reader *pfile, const cset_converter &cvt, std::string_view text, std::string &to) {
  (void)pfile;
  return cvt.func(cvt.cd, text, to);
}

// Goes through UTF-8, since that is what the converters take. A name that _cpp_valid_ucn has
// complained about comes back as 1 and is converted like the rest, so the string is still
// completed.
const unsigned char *convert_ucn(cpp_reader *pfile, const unsigned char *from, const unsigned char *limit,
                                 std::string &to, const cset_converter &cvt) {
  ++from; // The u or U.
  const cppchar_t ucn = _cpp_valid_ucn(pfile, &from, limit, ucn_outside_identifier, nullptr);
  std::string utf8;
  if (!one_cppchar_to_utf8(ucn, utf8)) {
    // The failed call leaves `errno` alone, and cpp_errno reports from it.
    errno = EILSEQ;
    cpp_errno(pfile, CPP_DL_ERROR, "converting UCN to source character set");
  } else if (!convert_run(pfile, cvt, utf8, to)) {
    cpp_errno(pfile, CPP_DL_ERROR, "converting UCN to execution character set");
  }
  return from;
}

/// One escape sequence, `from` at the character after the backslash.
const unsigned char *convert_escape(cpp_reader *pfile, const unsigned char *from, const unsigned char *limit,
                                    std::string &to, const cset_converter &cvt) {
  const unsigned char c = *from;
  // Octal and hex escapes give the unit's value outright and skip the conversion; the simple
  // escapes below are source characters and pass through it.
  if (ascii::is_octal_digit(c)) return convert_oct(pfile, from, limit, to, cvt);
  switch (c) {
  case 'u':
  case 'U': return convert_ucn(pfile, from, limit, to, cvt);
  case 'x': return convert_hex(pfile, from, limit, to, cvt);
  default: break;
  }

  char value = 0;
  bool unknown = false;
  switch (c) {
  case '\\':
  case '\'':
  case '"':
  case '?': value = static_cast<char>(c); break;
  case '(':
  case '{':
  case '[':
  case '%':
    // Accepted in silence unless pedantic. The character then stands for itself either way.
    unknown = pfile->opts.cpp_pedantic;
    value = static_cast<char>(c);
    break;
  case 'a':
    if (pfile->opts.cpp_warn_traditional)
      cpp_warning(pfile, CPP_W_TRADITIONAL, "the meaning of '\\a' is different in traditional C");
    value = 7;
    break;
  case 'b': value = 8; break;
  case 'f': value = 12; break;
  case 'n': value = 10; break;
  case 'r': value = 13; break;
  case 't': value = 9; break;
  case 'v': value = 11; break;
  case 'e':
  case 'E':
    if (pfile->opts.cpp_pedantic) cpp_error(pfile, CPP_DL_PEDWARN, "non-ISO-standard escape sequence, '\\%c'", c);
    value = 27;
    break;
  default:
    unknown = true;
    value = static_cast<char>(c);
    break;
  }
  if (unknown) {
    // The blank is printable too.
    if (c >= 0x20 && c < 0x7f) {
      cpp_error(pfile, CPP_DL_PEDWARN, "unknown escape sequence: '\\%c'", c);
    } else {
      char octal[4];
      // Shows an unprintable character as three octal digits, so that 0x01 appears as "\001".
      octal[0] = static_cast<char>('0' + ((c >> 6) & 7));
      octal[1] = static_cast<char>('0' + ((c >> 3) & 7));
      octal[2] = static_cast<char>('0' + (c & 7));
      octal[3] = '\0';
      cpp_error(pfile, CPP_DL_PEDWARN, "unknown escape sequence: '\\%s'", std::string_view(octal, 3));
    }
  }
  if (!convert_run(pfile, cvt, std::string_view(&value, 1), to))
    cpp_errno(pfile, CPP_DL_ERROR, "converting escape sequence to execution character set");
  return from + 1;
}

// Joins the pieces into one converted string with a single terminator of the set's width at the
// end. A failed run of ordinary text clears the result and returns false, whereas a bad escape is
// reported and the work goes on.
bool interpret_string(cpp_reader *pfile, std::span<const cpp_string> from, std::string &to, cpp_ttype type,
                      const cset_converter &cvt) {
  to.clear();
  to.reserve(std::max<size_t>(256, from.empty() ? 0 : from[0].len));
  for (const cpp_string &s : from) {
    const unsigned char *p = s.text, *limit = s.text + s.len;
    // A user-defined literal's suffix follows the closing delimiter.
    while (limit > p && limit[-1] != '"' && limit[-1] != '\'') --limit;
    // Skips the prefixes u, u8, L and U. The encoding they ask for has already been settled by
    // `cvt`.
    if (p < limit && *p == 'u') {
      ++p;
      if (p < limit && *p == '8') ++p;
    } else if (p < limit && (*p == 'L' || *p == 'U')) {
      ++p;
    }
    if (p < limit && *p == 'R') {
      p += 2; // The R and the opening quote.
      const unsigned char *prefix = p;
      while (p < limit && *p != '(') ++p;
      const size_t prefix_len = static_cast<size_t>(p - prefix);
      if (p < limit) ++p;
      const unsigned char *end = limit;
      // The text ends before the closing parenthesis, the delimiter and the quote. For R"ab(x)ab"
      // the delimiter has length 2, so 4 bytes are cut off and "x" remains. Backslashes inside are
      // not looked at.
      if (static_cast<size_t>(limit - p) >= prefix_len + 2) end = limit - prefix_len - 2;
      if (!convert_run(pfile, cvt, {reinterpret_cast<const char *>(p), static_cast<size_t>(end - p)}, to)) {
        cpp_errno(pfile, CPP_DL_ERROR, "converting to execution character set");
        to.clear();
        return false;
      }
      continue;
    }
    ++p;     // The opening quote.
    --limit; // The closing one.
    while (p < limit) {
      // Text between escapes is converted in one run, so a multibyte character reaches the
      // converter whole.
      const unsigned char *base = p;
      while (p < limit && *p != '\\') ++p;
      if (p > base &&
          !convert_run(pfile, cvt, {reinterpret_cast<const char *>(base), static_cast<size_t>(p - base)}, to)) {
        cpp_errno(pfile, CPP_DL_ERROR, "converting to execution character set");
        to.clear();
        return false;
      }
      if (p == limit) break;
      p = convert_escape(pfile, p + 1, limit, to, cvt);
    }
  }
  (void)type;
  // Written once after the last piece and not per piece. The character constants below count on it
  // being there.
  emit_numeric_escape(pfile, 0, to, cvt);
  to.shrink_to_fit();
  return true;
}

} // namespace

bool cpp_interpret_string(cpp_reader *pfile, std::span<const cpp_string> from, std::string &to, cpp_ttype type) {
  return interpret_string(pfile, from, to, type, converter_for_type(pfile, type));
}

// Handles prefixes and escapes as usual but leaves the characters in the source set. The type is
// ignored, so units have the width of a plain character.
bool cpp_interpret_string_notranslate(cpp_reader *pfile, std::span<const cpp_string> from, std::string &to, cpp_ttype) {
  cset_converter copy;
  copy.func = convert_no_conversion;
  copy.width = static_cast<int>(pfile->opts.char_precision);
  return interpret_string(pfile, from, to, CPP_STRING, copy);
}

namespace {

/// Cut to `bits`, sign-extending a signed value whose top bit is set.
cppchar_t truncate_charconst(cppchar_t value, size_t bits, bool unsigned_p) {
  // A value that fills the type has nothing to cut, and a shift by 32 would be undefined.
  if (bits >= 32) return value;
  const cppchar_t mask = (cppchar_t{1} << bits) - 1;
  if (unsigned_p || !(value & (cppchar_t{1} << (bits - 1)))) return value & mask;
  // With 8 bits, a signed 0xff becomes 0xffffffff, which is -1, while an unsigned one stays 0xff.
  return value | ~mask;
}

charconst_value narrow_str_to_charconst(cpp_reader *pfile, std::string_view str, cpp_ttype type) {
  const size_t width = pfile->opts.char_precision, max_chars = pfile->opts.int_precision / width;
  const cppchar_t mask = width_mask(static_cast<int>(width));
  cppchar_t result = 0;
  size_t i = 0;
  // Every character but the terminating NUL.
  for (; i + 1 < str.size(); ++i) {
    const cppchar_t c = static_cast<unsigned char>(str[i]) & mask;
    // The characters move up as in a number, so 'ab' gives 0x6162. Once the constant is too long,
    // the first ones are shifted out and the last ones stay.
    result = width < 32 ? (result << width) | c : c;
  }
  (void)type;
  if (i > max_chars) {
    i = max_chars;
    cpp_error(pfile, CPP_DL_WARNING, "character constant too long for its type");
  } else if (i > 1 && pfile->opts.warn_multichar) {
    cpp_warning(pfile, CPP_W_MULTICHAR, "multi-character character constant");
  }

  bool unsigned_p = false;
  size_t bits = 0;
  // Several characters have the type int and are signed; a single one has the signedness of plain
  // char.
  if (i > 1) {
    bits = pfile->opts.int_precision;
  } else {
    bits = width;
    unsigned_p = pfile->opts.unsigned_char;
  }
  return {truncate_charconst(result, bits, unsigned_p), static_cast<unsigned>(i), unsigned_p};
}

charconst_value wide_str_to_charconst(cpp_reader *pfile, std::string_view str, cpp_ttype type) {
  const cset_converter cvt = converter_for_type(pfile, type);
  const size_t width = static_cast<size_t>(cvt.width), cwidth = pfile->opts.char_precision;
  const size_t nbwc = width / cwidth;
  const cppchar_t cmask = width_mask(static_cast<int>(cwidth));
  // The last character before the terminator.
  cppchar_t result = 0;
  // Two units' worth means one character and the terminator. A shorter string leaves the result at
  // 0.
  if (str.size() >= 2 * nbwc) {
    const size_t off = str.size() - 2 * nbwc;
    for (size_t i = 0; i < nbwc; ++i) {
      // Visits the most significant byte first in both orders. Four bytes at offset 0 are read as
      // 0, 1, 2, 3 for a big-endian target and as 3, 2, 1, 0 for a little-endian one.
      const size_t index = pfile->opts.bytes_big_endian ? off + i : off + nbwc - 1 - i;
      result = (cwidth < 32 ? result << cwidth : 0) | (static_cast<unsigned char>(str[index]) & cmask);
    }
  }
  // More than one character, or one that needs two UTF-16 units, ends up here, and the last unit
  // is the value.
  if (str.size() > 2 * nbwc) cpp_error(pfile, CPP_DL_WARNING, "character constant too long for its type");

  const bool unsigned_p = type == CPP_CHAR16 || type == CPP_CHAR32 || pfile->opts.unsigned_wchar;
  return {truncate_charconst(result, width, unsigned_p), 1, unsigned_p};
}

} // namespace

// Converts the constant as if it were a string and then takes the number from its units. An empty
// constant or a failed conversion gives the default value, after the error has been reported.
charconst_value cpp_interpret_charconst(cpp_reader *pfile, const cpp_token &token) {
  const std::string_view text = token.val.str.view();
  // Two quotes, with or without a prefix.
  if (text.size() == 2 || (text.size() == 3 && text[0] != '\'')) {
    cpp_error(pfile, CPP_DL_ERROR, "empty character constant");
    return {};
  }
  std::string str;
  if (!cpp_interpret_string(pfile, std::span(&token.val.str, 1), str, token.type)) return {};
  if (token.type == CPP_CHAR) return narrow_str_to_charconst(pfile, str, token.type);
  return wide_str_to_charconst(pfile, str, token.type);
}

cpp_hashnode *_cpp_interpret_identifier(cpp_reader *pfile, std::string_view spelling) {
  std::string name;
  name.reserve(spelling.size());
  for (size_t i = 0; i < spelling.size(); ++i) {
    if (spelling[i] == '\\' && i + 1 < spelling.size() && (spelling[i + 1] == 'u' || spelling[i + 1] == 'U')) {
      const size_t digits = spelling[i + 1] == 'u' ? 4 : 8;
      size_t j = i + 2;
      cppchar_t value = 0;
      for (; j < spelling.size() && j < i + 2 + digits && is_hex(static_cast<unsigned char>(spelling[j])); ++j)
        value = (value << 4) + hex_value(static_cast<unsigned char>(spelling[j]));
      // Rests on the last digit, because the loop steps on by itself.
      i = j - 1;
      if (value == 0x24) {
        name += '$';
      } else if (!one_cppchar_to_utf8(value, name)) {
        errno = EILSEQ;
        cpp_errno(pfile, CPP_DL_ERROR, "converting UCN to source character set");
        break;
      }
    } else {
      name += spelling[i];
    }
  }
  return cpp_lookup(pfile, name);
}

namespace {

/// Ends text that fills `buffer` up to `length`, with room for the spare bytes behind it.
converted_input finish_input(input_buffer allocation, size_t length) {
  converted_input result;
  result.allocation = std::move(allocation);
  unsigned char *buffer = result.allocation.get();
  std::memset(buffer + length, 0, input_spare);
  // The fast line scanner reads ahead into the zeros; the sentinel ends the last line.
  buffer[length] = length != 0 && buffer[length - 1] == '\r' ? '\r' : '\n';
  result.text = buffer;
  result.length = length;
  // Steps over a UTF-8 byte order mark. Just the text pointer moves, as the allocation must be
  // freed from its own start.
  if (result.length >= 3 && buffer[0] == 0xef && buffer[1] == 0xbb && buffer[2] == 0xbf) {
    result.text += 3;
    result.length -= 3;
  }
  return result;
}

} // namespace

void input_storage_deleter::operator()(unsigned char *storage) const { std::free(storage); }

input_buffer input_storage(size_t size) {
  // Below a huge page's size there is nothing to gain.
  constexpr size_t huge_page = size_t{2} << 20;
  void *storage = nullptr;
  if (size >= huge_page) {
    // aligned_alloc wants a multiple of the alignment, so 3 MiB becomes 4 MiB.
    const size_t rounded = (size + huge_page - 1) / huge_page * huge_page;
    storage = std::aligned_alloc(huge_page, rounded);
    if (storage != nullptr) ::madvise(storage, rounded, MADV_HUGEPAGE);
  }
  // Serves small sizes and also a failed aligned allocation. At least one byte is asked for,
  // because malloc(0) may return null without having failed. Both kinds of storage are released
  // with free.
  if (storage == nullptr) storage = std::malloc(std::max<size_t>(size, 1));
  if (storage == nullptr) xmalloc_failed(size);
  return input_buffer(static_cast<unsigned char *>(storage));
}

// Takes over `input`, which must have input_spare bytes of room behind `length`, as the case
// without conversion writes its sentinel there. A failed conversion is reported and yields an
// empty text.
converted_input _cpp_convert_input(cpp_reader *pfile, std::string_view input_charset, input_buffer input,
                                   size_t length) {
  cset_converter input_cset = init_iconv_desc(pfile, "UTF-8", input_charset);
  // Text in the source character set already is used where it lies.
  if (input_cset.func == convert_no_conversion) return finish_input(std::move(input), length);

  std::string text;
  text.reserve(std::max<size_t>(65536, length));
  if (!input_cset.func(input_cset.cd, std::string_view(reinterpret_cast<const char *>(input.get()), length), text)) {
    cpp_error(pfile, CPP_DL_ERROR, "failure to convert %s to %s", input_charset, "UTF-8");
    text.clear();
  }
  close_converter(input_cset);
  // Released before the next allocation, so the raw and the final text are not held at the same
  // time.
  input.reset();
  auto buffer = input_storage(text.size() + input_spare);
  std::memcpy(buffer.get(), text.data(), text.size());
  return finish_input(std::move(buffer), text.size());
}

// Copies the string into storage with the spare room that the other overload needs.
converted_input _cpp_convert_input(cpp_reader *pfile, std::string_view input_charset, std::string input) {
  auto buffer = input_storage(input.size() + input_spare);
  std::memcpy(buffer.get(), input.data(), input.size());
  return _cpp_convert_input(pfile, input_charset, std::move(buffer), input.size());
}

// Maps one character to its value in the narrow execution set. The result 0 also stands for an
// error, which has then been reported.
cppchar_t cpp_host_to_exec_charset(cpp_reader *pfile, cppchar_t c) {
  if (c > 126) {
    cpp_error(pfile, CPP_DL_ICE, "character 0x%lx is not in the basic source character set\n", c);
    return 0;
  }
  const char source = static_cast<char>(c);
  std::string converted;
  const cset_converter &cvt = pfile->narrow_cset_desc;
  if (!cvt.func || !cvt.func(cvt.cd, std::string_view(&source, 1), converted)) {
    cpp_errno(pfile, CPP_DL_ICE, "converting to execution character set");
    return 0;
  }
  // Callers get a single value back, so a set that needs several bytes for the character cannot be
  // served.
  if (converted.size() != 1) {
    cpp_error(pfile, CPP_DL_ICE, "character 0x%lx is not unibyte in execution character set", c);
    return 0;
  }
  // Through unsigned char, so that a byte above 0x7f does not come back sign-extended.
  return static_cast<unsigned char>(converted[0]);
}
