#include "vesk/values/string_print.h"

#include "vesk/languages/language.h"
#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <string>

namespace vesk {
namespace {

std::string encoding_for(std::string_view encoding, struct type *t) {
  if (!encoding.empty()) return std::string(encoding);
  const bool big = type_byte_order(t) != ORX_ENDIAN_LITTLE;
  return check_typedef(t)->length == 1 ? target_charset(big) : target_wide_charset(big);
}

/// One converted character and how many times it repeats; its bytes lie in the string being printed.
struct converted_character {
  int num_chars = 0;
  wchar_iterate_result result = wchar_iterate_ok;
  vesk_wchar_t chars[3] = {};
  const uint8_t *bytes = nullptr;
  size_t length = 0;
  unsigned repeat_count = 0;

  bool same_bytes(const converted_character &other) const {
    return length == other.length && std::memcmp(bytes, other.bytes, length) == 0;
  }
  bool same_as(const converted_character &other) const {
    if (num_chars != other.num_chars || result != other.result) return false;
    if (num_chars > 0) return std::equal(chars, chars + num_chars, other.chars);
    return same_bytes(other);
  }
};

converted_character next_character(wchar_iterator &iterator) {
  converted_character c;
  const wchar_iterator::step step = iterator.wchar_iterate();
  c.result = step.result;
  if (step.result == wchar_iterate_eof) {
    c.num_chars = -1;
    return c;
  }
  if (step.characters.size() > 3) internal_error(__FILE__, __LINE__, "r <= ARRAY_SIZE (current.chars)");
  c.num_chars = int(step.characters.size());
  std::copy(step.characters.begin(), step.characters.end(), c.chars);
  c.bytes = step.start;
  c.length = step.length;
  return c;
}

/// Whether the rest of a run of FIRST and SECOND can be counted by comparing bytes: each is one element of
/// WIDTH bytes, the two hold the same bytes, and that element converted on its own, from the converter's first
/// state, gives the same result. A converter that holds state (a byte order, a shift, a character kept back to be
/// combined with the next) makes some character of the run differ from that, or take more than one element.
bool run_stands_alone(const converted_character &first, const converted_character &second, std::string_view charset,
                      int width) {
  if (first.result != wchar_iterate_ok && first.result != wchar_iterate_invalid) return false;
  if (first.length != size_t(width) || !first.same_bytes(second)) return false;
  wchar_iterator alone(byte_view(first.bytes, first.length), charset, width);
  const converted_character c = next_character(alone);
  return c.same_as(first) && c.length == first.length && next_character(alone).num_chars == -1;
}

bool is_named_control(vesk_wchar_t w) {
  return w == '\a' || w == '\b' || w == '\f' || w == '\n' || w == '\r' || w == '\t' || w == '\v';
}

/// Numeric escapes of the bytes: whole units of WIDTH bytes, then what is left byte by byte.
void append_numeric_escapes(std::u32string &out, const uint8_t *bytes, size_t length, int width, orx_endian order) {
  auto append = [&](const std::string &text) {
    for (char c : text) out += char32_t(uint8_t(c));
  };
  size_t i = 0;
  for (; i + size_t(width) <= length; i += size_t(width)) {
    const uint64_t unit = extract_unsigned_integer(bytes + i, size_t(width), order);
    append(unit <= 0777 ? ::format("\\%03o", unit) : ::format("\\x%x", unit));
  }
  for (; i < length; ++i) append(::format("\\%03o", bytes[i]));
}

void print_wchar(vesk_wchar_t w, const uint8_t *orig, size_t orig_len, int width, orx_endian order, std::u32string &out,
                 int quote, bool &need_escape) {
  const bool printable = std::iswprint(wint_t(w)) && !(need_escape && w >= '0' && w <= '9');
  if (printable) {
    if (w == vesk_wchar_t(quote) || w == '\\') out += U'\\';
    out += char32_t(w);
    need_escape = false;
    return;
  }
  switch (w) {
  case '\a': out += U"\\a"; break;
  case '\b': out += U"\\b"; break;
  case '\f': out += U"\\f"; break;
  case '\n': out += U"\\n"; break;
  case '\r': out += U"\\r"; break;
  case '\t': out += U"\\t"; break;
  case '\v': out += U"\\v"; break;
  default:
    append_numeric_escapes(out, orig, orig_len, width, order);
    need_escape = true;
    return;
  }
  need_escape = false;
}

void print_converted(const converted_character &c, int width, orx_endian order, std::u32string &out, int quote,
                     bool &need_escape) {
  if (c.num_chars > 0) {
    for (int i = 0; i < c.num_chars; ++i)
      print_wchar(c.chars[i], c.bytes, c.length, width, order, out, quote, need_escape);
  } else {
    append_numeric_escapes(out, c.bytes, c.length, width, order);
    need_escape = true;
  }
}

void write_wide(const std::u32string &wide, ui_file &stream) {
  std::string out;
  const byte_view bytes(reinterpret_cast<const uint8_t *>(wide.data()), wide.size() * sizeof(char32_t));
  convert_between_encodings(intermediate_encoding(), host_charset(), bytes, sizeof(char32_t), out, translit_char);
  fputs_filtered(out, stream);
}

void append_ascii(std::u32string &out, std::string_view text) {
  for (char c : text) out += char32_t(uint8_t(c));
}

} // namespace

// Past the first element, the bytes are compared with those one element back, a block at a time.
size_t count_equal_elements(byte_view rest, const uint8_t *element, size_t width) {
  if (width == 0 || rest.size() < width || std::memcmp(rest.data(), element, width) != 0) return 0;
  const uint8_t *data = rest.data();
  size_t same = width;
  for (size_t block = 4096; same < rest.size(); block = std::min<size_t>(block * 2, 1 << 20)) {
    const size_t length = std::min(block, rest.size() - same);
    if (std::memcmp(data + same, data + same - width, length) == 0) {
      same += length;
      continue;
    }
    while (data[same] == data[same - width]) ++same;
    break;
  }
  return same / width;
}

size_t partial_memory_read(CORE_ADDR address, uint8_t *buffer, size_t length, int *error) {
  *error = 0;
  if (target_read_memory(address, buffer, length)) return length;
  size_t done = 0;
  for (; done < length; ++done) {
    if (!target_read_memory(address + done, buffer + done, 1)) {
      *error = MEMORY_ERROR;
      break;
    }
  }
  return done;
}

read_string_result read_string(CORE_ADDR address, int length, int width, unsigned fetch_limit, orx_endian order) {
  read_string_result result;
  if (length > 0) {
    const size_t count = std::min<size_t>(size_t(length), fetch_limit);
    result.bytes.resize(count * size_t(width));
    const size_t done = partial_memory_read(address, result.bytes.data(), result.bytes.size(), &result.error);
    result.bytes.resize(done - done % size_t(width));
  } else if (length == -1) {
    const unsigned chunk = std::min(8u, fetch_limit);
    bool found_null = false;
    size_t characters = 0;
    CORE_ADDR at = address;
    while (result.error == 0 && !found_null && characters < fetch_limit) {
      const size_t want = std::min<size_t>(chunk, fetch_limit - characters);
      const size_t start = result.bytes.size();
      result.bytes.resize(start + want * size_t(width));
      const size_t got = partial_memory_read(at, result.bytes.data() + start, want * size_t(width), &result.error);
      const size_t whole = got / size_t(width);
      size_t kept = start + whole * size_t(width);
      for (size_t i = 0; i < whole; ++i) {
        const uint8_t *c = result.bytes.data() + start + i * size_t(width);
        ++characters;
        if (extract_unsigned_integer(c, size_t(width), order) == 0) {
          found_null = true;
          // An error after the terminator does not matter.
          result.error = 0;
          kept = start + (i + 1) * size_t(width);
          break;
        }
      }
      result.bytes.resize(kept);
      at = address + kept;
      if (got < want * size_t(width) && !found_null && result.error == 0) break;
      quit_if_interrupted();
    }
  }
  return result;
}

int val_print_string(struct type *element_type, std::string_view encoding, CORE_ADDR address, int length,
                     ui_file &stream, const value_print_options &options) {
  const int width = int(check_typedef(element_type)->length);
  const orx_endian order = type_byte_order(element_type);
  const unsigned fetch_limit = length == -1 ? options.print_max : std::min(unsigned(length), options.print_max);
  read_string_result read = read_string(address, length, width, fetch_limit, order);
  const size_t characters = read.bytes.size() / size_t(width);
  CORE_ADDR at = address + read.bytes.size();
  bool force_ellipsis = false;
  const bool ended_with_null =
      characters > 0 &&
      extract_unsigned_integer(read.bytes.data() + (characters - 1) * size_t(width), size_t(width), order) == 0;
  if (length == -1 && !ended_with_null) {
    uint8_t next[8] = {};
    int error = 0;
    if (partial_memory_read(at, next, size_t(width), &error) == size_t(width) &&
        extract_unsigned_integer(next, size_t(width), order) != 0)
      force_ellipsis = true;
  } else if ((length >= 0 && read.error != 0) || (length >= 0 && characters < size_t(length))) {
    force_ellipsis = true;
  }
  if (read.error == 0 || characters > 0) {
    const language_defn *language = current_language();
    if (language)
      language->printstr(stream, element_type, read.bytes.data(), unsigned(characters), encoding, force_ellipsis,
                         options);
    else
      generic_printstr(stream, element_type, read.bytes.data(), unsigned(characters), encoding, force_ellipsis, '"',
                       true, options);
  }
  if (read.error != 0) {
    fputs_filtered("<error: ", stream);
    fputs_filtered(memory_error_message(TARGET_XFER_E_IO, nullptr, at), stream);
    fputs_filtered(">", stream);
  }
  stream.flush();
  return int(characters);
}

void generic_printstr(ui_file &stream, struct type *t, const uint8_t *bytes, unsigned length, std::string_view encoding,
                      bool force_ellipses, int quote, bool c_style_terminator, const value_print_options &options) {
  const int width = int(check_typedef(t)->length);
  const orx_endian order = type_byte_order(t);
  if (length == UINT_MAX) {
    length = 0;
    while (extract_unsigned_integer(bytes + size_t(length) * size_t(width), size_t(width), order) != 0) ++length;
    ++length;
  }
  if (c_style_terminator && !force_ellipses && length > 0 &&
      extract_unsigned_integer(bytes + size_t(length - 1) * size_t(width), size_t(width), order) == 0)
    --length;
  if (length == 0) {
    fputs_filtered("\"\"", stream);
    return;
  }

  const std::string charset = encoding_for(encoding, t);
  wchar_iterator iterator(byte_view(bytes, size_t(length) * size_t(width)), charset, width);
  std::vector<converted_character> converted;
  converted.push_back(next_character(iterator));
  unsigned printed = 0;
  // Runs of one character are counted as they are read; the last element is the look-ahead.
  while (converted.back().num_chars != -1 && printed < options.print_max) {
    converted_character &current = converted.back();
    current.repeat_count = 1;
    converted_character next = next_character(iterator);
    while (next.num_chars != -1 && next.same_as(current)) {
      ++current.repeat_count;
      // A long run of one element in a converter without state is counted by its bytes.
      if (current.repeat_count == 2) {
        const size_t more = count_equal_elements(iterator.rest(), current.bytes, size_t(width));
        if (more > 0 && run_stands_alone(current, next, charset, width)) {
          current.repeat_count += unsigned(more);
          iterator.skip(more * size_t(width));
        }
      }
      next = next_character(iterator);
    }
    printed += current.repeat_count;
    converted.push_back(std::move(next));
    quit_if_interrupted();
  }
  const bool finished = converted.back().num_chars == -1;
  converted.back().num_chars = -1;

  enum state { START, SINGLE, REPEAT, INCOMPLETE, FINISH };
  std::u32string out;
  state last = START;
  bool need_escape = false;
  for (converted_character &c : converted) {
    state next;
    if (c.num_chars == -1)
      next = FINISH;
    else if (c.result == wchar_iterate_incomplete)
      next = INCOMPLETE;
    else
      next = c.repeat_count > options.repeat_count_threshold ? REPEAT : SINGLE;
    switch (next) {
    case SINGLE:
      if (last != SINGLE) {
        if (last != START) append_ascii(out, ", ");
        out += char32_t(quote);
        need_escape = false;
      }
      for (unsigned i = 0; i < c.repeat_count; ++i) print_converted(c, width, order, out, quote, need_escape);
      break;
    case REPEAT: {
      if (last == SINGLE) out += char32_t(quote);
      if (last != START) append_ascii(out, ", ");
      out += U'\'';
      bool escape = false;
      print_converted(c, width, order, out, '\'', escape);
      out += U'\'';
      append_ascii(out, ::format(" <repeats %u times>", c.repeat_count));
      break;
    }
    case INCOMPLETE:
      if (last == SINGLE) out += char32_t(quote);
      if (last != START) append_ascii(out, ", ");
      append_ascii(out, "<incomplete sequence ");
      append_numeric_escapes(out, c.bytes, c.length, width, order);
      out += U'>';
      next = FINISH;
      break;
    case FINISH:
      if (last == SINGLE) out += char32_t(quote);
      break;
    default: break;
    }
    last = next;
    if (last == FINISH) break;
  }
  if (force_ellipses || !finished) append_ascii(out, "...");
  write_wide(out, stream);
}

void generic_emit_char(int c, struct type *t, ui_file &stream, int quote, std::string_view encoding) {
  const unsigned width = check_typedef(t)->length;
  const orx_endian order = type_byte_order(t);
  uint8_t buffer[16] = {};
  pack_long(buffer, t, c);
  wchar_iterator iterator(byte_view(buffer, std::min(width, 16u)), encoding_for(encoding, t), int(width));
  std::u32string out;
  bool need_escape = false;
  while (true) {
    const wchar_iterator::step step = iterator.wchar_iterate();
    if (step.result == wchar_iterate_eof) break;
    bool printable = !step.characters.empty();
    for (vesk_wchar_t w : step.characters) printable &= std::iswprint(wint_t(w)) || is_named_control(w);
    if (printable) {
      for (vesk_wchar_t w : step.characters)
        print_wchar(w, step.start, step.length, int(width), order, out, quote, need_escape);
    } else {
      append_numeric_escapes(out, step.start, step.length, int(width), order);
      need_escape = true;
    }
  }
  write_wide(out, stream);
}

} // namespace vesk
