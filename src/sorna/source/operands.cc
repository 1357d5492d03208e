/*
 * Reads a directive's operands by moving the assembly's cursor over numbers, addresses, names,
 * strings and the end of the statement. `pass_statement` is the one scan that finds where a
 * statement ends, for `find_end_of_line` and `skip_statement` alike. Strings go byte by byte
 * through `next_char_of_string`, on which the readers of whole strings and quoted names are built.
 * Errors are reported here, and several readers then skip the statement too, so a caller has to
 * know where the cursor was left.
 */
#include "sorna/source/operands.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/expr/parser.h"

#include <clocale>
#include <cstdlib>

namespace sorna {
namespace {

/// What a statement left unfinished.
struct loose_ends {
  char open_quote = '\0';
  bool open_escape = false;
};

enum class apostrophes { plain, quote, quote_across_lines };

constexpr auto needs_a_look = [] {
  std::array<bool, 256> table = {};
  for (const char c : {'\0', '\n', line_separator, '"', '\'', '\\'}) table[static_cast<uint8_t>(c)] = true;
  return table;
}();

// Stops on the terminator without taking it. A separator ends the statement only outside quotes
// and escapes, while a newline ends it even there, except within apostrophes that may span lines.
// For those, the test of `at_end` keeps an open quote from running past the buffer.
loose_ends pass_statement(cursor &in, apostrophes rule) {
  loose_ends open;
  for (;;) {
    // After a backslash the next character must be seen singly: in `\a"`, skipping the plain `a`
    // would make the escape cover the quote.
    if (!open.open_escape) in.take_while([](char c) { return !needs_a_look[static_cast<uint8_t>(c)]; });
    const char c = in.peek();
    const bool spans_lines = open.open_quote == '\'' && rule == apostrophes::quote_across_lines && !in.at_end();
    if (c == line_separator ? !open.open_quote && !open.open_escape : is_end_of_line(c) && !spans_lines) return open;
    in.advance();

    if (open.open_escape)
      open.open_escape = false;
    else if (c == '\\')
      open.open_escape = true;
    else if (c == open.open_quote)
      open.open_quote = '\0';
    else if (!open.open_quote && (c == '"' || (c == '\'' && rule != apostrophes::plain)))
      open.open_quote = c;
  }
}

// The statement reader counts a newline only when it stands just before a statement, so one that
// is taken inside a string is counted here.
uint8_t newline_in_string(assembly &as) {
  as_warn(as, "unterminated string; newline inserted");
  as.input.bump_line_counters();
  return '\n';
}

uint8_t read_escape(assembly &as) {
  cursor &in = as.in;
  unsigned number = 0;
  if (ascii::is_digit(in.peek())) {
    // Takes at most three digits: `\101` is 65. The cast keeps the low byte, so `\400`, which is
    // 256, gives 0.
    for (int digits = 0; digits < 3 && ascii::is_digit(in.peek()); ++digits)
      number = number * 8 + ascii::digit_value(in.take());
    return static_cast<uint8_t>(number);
  }
  switch (const char c = in.take()) {
  case 'b': return '\b';
  case 'f': return '\f';
  case 'n': return '\n';
  case 'r': return '\r';
  case 't': return '\t';
  case 'v': return '\v';
  case 'x':
  case 'X':
    // Takes all the hex digits that follow, and the cast keeps the last two: `\x141` gives 0x41.
    // With no digit the value is 0.
    for (const char digit : in.take_while(ascii::is_xdigit)) number = number * 16 + ascii::hex_value(digit);
    return static_cast<uint8_t>(number);
  case '\n': return newline_in_string(as);
  default: return static_cast<uint8_t>(c);
  }
}

// The loop tests whether there is a byte, not its value, so NUL bytes are kept. It also stops at
// the end of the buffer.
std::string read_to_closing_quote(assembly &as) {
  std::string text;
  while (const auto c = next_char_of_string(as)) text += static_cast<char>(*c);
  return text;
}

/// Loading the locale takes longer than assembling a small file, so it waits for a name that needs it.
bool is_valid_in_locale(const std::string &name) {
  if (std::ranges::all_of(name, [](char c) { return static_cast<uint8_t>(c) < 0x80; })) return true;
  std::setlocale(LC_CTYPE, "");
  return std::mbstowcs(nullptr, name.c_str(), 0) != static_cast<size_t>(-1);
}

std::string_view read_quoted_name(assembly &as) {
  std::string name = read_to_closing_quote(as);
  name.resize(std::min(name.size(), name.find('\0')));
  if (!is_valid_in_locale(name)) as_warn(as, "symbol name not recognised in the current locale");
  return as.notes.copy(name);
}

} // namespace

expression get_absolute_expr(assembly &as) {
  const expression value = read_expression(as, as.in, expr_evaluate);
  if (value.is_constant() || value.X_op == O_absent) return value;
  as_bad(as, "bad or irreducible absolute expression");
  return expression::constant(0);
}

int64_t get_absolute_expression(assembly &as) {
  // Most operands of the directives that ask for a number, such as ".align 4", are one decimal number. It is read
  // here as the expression parser would read it, which it is left to do for anything else.
  cursor ahead = as.in;
  ahead.skip_blank();
  const std::string_view digits = ahead.take_while(ascii::is_digit);
  // The largest number of 18 digits, 10^18 - 1, fits in `int64_t`; one of 19 might not. A leading
  // zero is left to the parser, except for a lone 0, and so is `4 + 1`, since a blank follows the
  // first digit. `as.in` moves only on success.
  constexpr size_t most_digits = 18;
  if (!digits.empty() && digits.size() <= most_digits && (digits[0] != '0' || digits.size() == 1) &&
      (ahead.at_end_of_statement() || ahead.peek() == ',')) {
    int64_t number = 0;
    for (const char digit : digits) number = number * 10 + ascii::digit_value(digit);
    as.in = ahead;
    return number;
  }
  return get_absolute_expr(as).X_add_number;
}

// An address counts as known when its section is not the undefined one. If the base symbol itself
// lies in the expression section, the warning names no symbol.
located_expression get_known_segmented_expression(assembly &as) {
  const located_expression address = expr(as, as.in);
  const symbol *base = address.value.X_add_symbol;
  if (address.value.X_op == O_absent || address.value.X_op == O_illegal || address.value.X_op == O_big)
    as_bad(as, "expected address expression");
  else if (!address.section->is_undefined())
    return address;
  else if (base && !base->section->is_expression())
    as_warn(as, "symbol \"%s\" undefined; zero assumed", base->name);
  else
    as_warn(as, "some symbol undefined; zero assumed");
  return {expression::constant(0), &as.sections.absolute_section};
}

bool accept_comma(cursor &in) {
  in.skip_blank();
  if (!in.accept(',')) return false;
  in.skip_blank();
  return true;
}

bool is_it_end_of_statement(cursor &in) {
  in.skip_blank();
  return in.at_end_of_statement();
}

void demand_empty_rest_of_line(assembly &as) {
  if (is_it_end_of_statement(as.in)) return as.in.advance();
  const auto junk = static_cast<uint8_t>(as.in.peek());
  if (ascii::is_print(junk))
    as_bad(as, "junk at end of line, first unrecognized character is `%c'", junk);
  else
    as_bad(as, "junk at end of line, first unrecognized character valued 0x%x", junk);
  ignore_rest_of_line(as);
}

void ignore_rest_of_line(assembly &as) {
  skip_statement(as.in);
  as.in.advance();
}

std::string_view find_end_of_line(assembly &as, bool mri_string) {
  const char *start = as.in.position();
  const apostrophes in_mode = as.options.flag_mri ? apostrophes::quote_across_lines : apostrophes::quote;
  const loose_ends open = pass_statement(as.in, mri_string ? in_mode : apostrophes::plain);
  if (open.open_quote) as_warn(as, "missing closing `%c'", open.open_quote);
  if (open.open_escape) as_warn(as, "stray `\\'");
  return as.in.since(start);
}

void skip_statement(cursor &in) { pass_statement(in, apostrophes::plain); }

std::optional<uint8_t> next_char_of_string(assembly &as) {
  // To the caller the end of the buffer looks like a closing quote, and no message is given.
  if (as.in.at_end()) return std::nullopt;
  switch (const char c = as.in.take()) {
  case '"': return std::nullopt;
  case '\n': return newline_in_string(as);
  case '\\': return read_escape(as);
  default: return static_cast<uint8_t>(c);
  }
}

std::optional<std::string> demand_copy_string(assembly &as) {
  as.in.skip_blank();
  if (as.in.accept('"')) return read_to_closing_quote(as);
  as_bad(as, "missing string");
  ignore_rest_of_line(as);
  return std::nullopt;
}

std::optional<std::string> demand_copy_C_string(assembly &as) {
  auto text = demand_copy_string(as);
  if (!text || text->find('\0') == std::string::npos) return text;
  as_bad(as, "this string may not contain '\\0'");
  return std::nullopt;
}

std::optional<std::string_view> read_symbol_name(assembly &as) {
  // A bare name is a view of the buffer, but a quoted one is a copy, since escapes can change its
  // text. An empty quoted name is refused like a missing one.
  const std::string_view name = as.in.accept('"') ? read_quoted_name(as) : as.in.take_name();
  if (name.empty()) {
    as_bad(as, "expected symbol name");
    ignore_rest_of_line(as);
    return std::nullopt;
  }
  as.in.skip_blank();
  return name;
}

} // namespace sorna
