/*
 * Demangles D symbols by recursive descent, building the readable text directly instead of a tree.
 * dlang_demangle strips "_D" and runs a dlang_parser, whose parse starts at dlang_parse_symbol;
 * that reads the dotted name parts, and from there types, template arguments and literal values
 * call one another. The productions advance the shared cursor in_, so the order of calls is the
 * order of the encoding, even where the printed order differs. Errors are not returned: fail sets
 * failed_ and empties the cursor, callers go on with empty strings, and parse discards the text at
 * the end.
 */
#include "libquarn/demangle/dlang.h"

#include "libquarn/concat.h"
#include "libquarn/demangle/name_cursor.h"
#include "libquarn/format.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace demangling {
namespace {

struct spelling {
  std::string_view encoded;
  std::string_view text;
};

constexpr spelling basic_types[] = {
    {"n", "none"},  {"v", "void"},   {"g", "byte"},    {"h", "ubyte"}, {"s", "short"},  {"t", "ushort"},
    {"i", "int"},   {"k", "uint"},   {"l", "long"},    {"m", "ulong"}, {"f", "float"},  {"d", "double"},
    {"e", "real"},  {"o", "ifloat"}, {"p", "idouble"}, {"j", "ireal"}, {"q", "cfloat"}, {"r", "cdouble"},
    {"c", "creal"}, {"b", "bool"},   {"a", "char"},    {"u", "wchar"}, {"w", "dchar"},
};

constexpr spelling type_constructors[] = {
    {"O", "shared"}, {"x", "const"}, {"y", "immutable"}, {"Ng", "inout"}, {"Nh", "__vector"}};

// Has to list the same letters as call_conventions, since dlang_function_type fails on a letter
// without a row there.
constexpr std::string_view convention_letters = "FUWVR";
constexpr spelling call_conventions[] = {
    {"F", ""}, {"U", "extern(C) "}, {"W", "extern(Windows) "}, {"V", "extern(Pascal) "}, {"R", "extern(C++) "},
};

constexpr spelling function_attributes[] = {
    {"a", "pure "},     {"b", "nothrow "}, {"c", "ref "},   {"d", "@property "},
    {"e", "@trusted "}, {"f", "@safe "},   {"i", "@nogc "},
};

constexpr spelling storage_classes[] = {{"J", "out "}, {"K", "ref "}, {"L", "lazy "}};
// The text for 'X' follows the last parameter directly, as in "int[]...", while 'Y' brings its own
// comma.
constexpr spelling parameter_list_ends[] = {{"X", "..."}, {"Y", ", ..."}, {"Z", ""}};

// These two tables include the length, so only a whole identifier matches.
constexpr spelling special_members[] = {
    {"6__ctor", "this"}, {"6__dtor", "~this"}, {"10__postblit", "this(this)"}, {"6__initZ", "init$"}};
constexpr spelling type_records[] = {
    {"7__ClassZ", "ClassInfo for "},
    {"6__vtblZ", "vtable for "},
    {"11__InterfaceZ", "Interface for "},
    {"12__ModuleInfoZ", "ModuleInfo for "},
};

// Tried before any sign is read, because the 'N' of "NAN" and "NINF" would otherwise count as a
// minus.
constexpr spelling special_reals[] = {{"NAN", "NaN"}, {"INF", "Inf"}, {"NINF", "-Inf"}};

/// Stands for the type of an element of a literal, which the encoding does not give.
constexpr char unknown_type = '\0';

std::string_view integer_suffix(char type) {
  if (type == 'h' || type == 't' || type == 'k') return "u";
  if (type == 'l') return "L";
  return type == 'm' ? "uL" : "";
}

std::string character_literal(char type, size_t code) {
  if (type == 'u') return format("'\\u%04lx'", code);
  if (type == 'w') return format("'\\U%08lx'", code);
  return ascii::is_print(static_cast<int>(code)) ? format("'%c'", static_cast<char>(code)) : format("'\\x%02lx'", code);
}

/// Each production gives its text. A failure is final: it moves the cursor to the end, where every production stops.
class dlang_parser {
public:
  dlang_parser(std::string_view encoding, budget &allowance) : in_(encoding), budget_(allowance) {}

  std::optional<std::string> parse() {
    std::string text = dlang_parse_symbol();
    // A bare "_D" produces empty text without setting failed_, so both are checked.
    if (failed_ || text.empty()) return std::nullopt;
    return text;
  }

private:
  std::string fail() {
    failed_ = true;
    // Emptying the cursor ends the loops that run until the end of the text and keeps later
    // productions from reading on.
    in_.take_rest();
    return {};
  }

  std::optional<std::string_view> translate(std::span<const spelling> table) {
    for (const spelling &row : table)
      if (in_.accept(row.encoded)) return row.text;
    return std::nullopt;
  }

  /// Runs a production that can contain itself. Its text is copied at every level, and is paid for at every level.
  template <class Production> std::string nested(Production production) {
    const auto level = budget_.descend();
    if (!level) return fail();
    std::string text = production();
    return budget_.spend(text.size()) ? text : fail();
  }

  /// A count and that many items.
  template <class Item> std::string counted_list(Item item) {
    const auto count = in_.take_number();
    // dlang_value and dlang_type give empty text at the end of the input without failing, so a
    // count such as 2000000000 would otherwise keep the loop running long after the text is used
    // up.
    if (!count || *count > in_.rest().size()) return fail();
    std::string text;
    for (size_t i = 0; i < *count && !failed_; ++i) text.append(i == 0 ? "" : ", ").append(item());
    return text;
  }

  std::string dlang_parse_symbol();
  std::string symbol_signature();
  std::string dlang_identifier();
  std::string dlang_template_args();
  std::string template_argument();
  // The end of the text is no failure here; symbol_signature relies on that when no return type
  // follows.
  std::string dlang_type() {
    return in_.at_end() ? std::string() : nested([&] { return type_by_letter(); });
  }
  std::string type_by_letter();
  std::string dlang_function_type();
  std::string dlang_attributes();
  std::string dlang_function_args();
  std::string dlang_value(std::string_view type_name = {}, char type = unknown_type) {
    return in_.at_end() ? std::string() : nested([&] { return value_by_letter(type_name, type); });
  }
  std::string value_by_letter(std::string_view type_name, char type);
  std::string key_and_value();
  std::string dlang_parse_integer(char type);
  std::string dlang_parse_real();
  std::string dlang_parse_string(char kind);

  name_cursor in_;
  budget &budget_;
  bool failed_ = false;
};

// "4test3foo" becomes "test.foo": each further part starts with a digit of its length, which is
// what the loop tests.
std::string dlang_parser::dlang_parse_symbol() {
  std::string text;
  do {
    if (const auto record = translate(type_records)) {
      // A record describes everything read so far, so "4test3Foo7__ClassZ" becomes "ClassInfo for
      // test.Foo". With nothing before it the trailing space is trimmed.
      text.insert(0, text.empty() ? ascii::trim(*record) : *record);
      // Each insertion moves the whole text, so a run of records is paid for by its growing
      // length.
      if (!budget_.spend(text.size())) return fail();
    } else {
      text.append(text.empty() ? "" : ".").append(dlang_identifier());
    }
    text += symbol_signature();
  } while (in_.at_digit());
  return text;
}

/// Of a function that is part of a symbol only the parameters are shown.
std::string dlang_parser::symbol_signature() {
  // Works on a copy, so an 'M' with no calling convention after it stays unread.
  name_cursor function = in_;
  if (function.accept('M')) function.accept('x'); // It has a `this`, perhaps a constant one.
  if (!function.at_one_of(convention_letters)) return {};
  in_ = function;
  in_.skip();
  dlang_attributes();
  std::string text = concat("(", dlang_function_args(), ")");
  // A digit here starts the next name part, as in "3fooFZ3barFiZv", which gives "foo().bar(int)";
  // otherwise the return type is read past and dropped.
  if (!in_.at_digit()) dlang_type();
  return text;
}

std::string dlang_parser::dlang_identifier() {
  if (in_.at_end()) return {};
  if (const auto member = translate(special_members)) return std::string(*member);

  // "__T", one length digit and one character of the name: nothing shorter can be an instance.
  constexpr size_t shortest_template = 5;
  const size_t length = in_.take_number().value_or(0);
  if (length == 0 || length > in_.rest().size()) return fail();
  const name_cursor start = in_;
  if (length < shortest_template || !in_.accept("__T")) return std::string(*in_.take(length));

  if (!in_.at_digit() || in_.peek() == '0') return fail();
  std::string instance = nested([&] {
    const std::string name = dlang_identifier();
    return concat(name, "!(", dlang_template_args(), ")");
  });
  // The length must cover the instance exactly: in "10__T3fooTiZ" the ten characters from "__T" to
  // 'Z' give "foo!(int)".
  return in_.since(start).size() == length ? instance : fail();
}

std::string dlang_parser::dlang_template_args() {
  std::string text;
  for (bool first = true; !in_.at_end() && !in_.accept('Z'); first = false)
    text.append(first ? "" : ", ").append(template_argument());
  return text;
}

std::string dlang_parser::template_argument() {
  switch (in_.next()) {
  case 'S': return dlang_parse_symbol();
  case 'T': return dlang_type();
  case 'V': {
    // Saved before dlang_type consumes it; with it "Vk42" prints "42u" and "Vb1" prints "true".
    const char letter = in_.peek();
    return dlang_value(dlang_type(), letter);
  }
  default: return fail();
  }
}

std::string dlang_parser::type_by_letter() {
  if (const auto name = translate(basic_types)) return std::string(*name);
  if (const auto constructor = translate(type_constructors)) return concat(*constructor, "(", dlang_type(), ")");
  // Only a look, because dlang_function_type reads the convention letter itself. Without
  // attributes its text ends in a space, so "FiZv" gives "void(int) function".
  if (in_.at_one_of(convention_letters)) return dlang_function_type() + "function";
  switch (in_.next()) {
  case 'A': return dlang_type() + "[]";
  case 'P': return dlang_type() + "*";
  case 'D': return dlang_function_type() + "delegate";
  case 'B': return concat("Tuple!(", counted_list([&] { return dlang_type(); }), ")");
  case 'G': {
    const std::string_view length = in_.take_digits();
    return concat(dlang_type(), "[", length, "]");
  }
  case 'H': {
    // The key is encoded first but printed last: "HiAa" gives "char[][int]".
    const std::string key = dlang_type();
    return concat(dlang_type(), "[", key, "]");
  }
  case 'I':
  case 'C':
  case 'S':
  case 'E':
  case 'T': return dlang_parse_symbol();
  default: return fail();
  }
}

std::string dlang_parser::dlang_function_type() {
  if (in_.at_end()) return {};
  const auto convention = translate(call_conventions);
  if (!convention) return fail();
  // Locals fix the reading order: the return type is encoded last but printed before the
  // parameters.
  const std::string attributes = dlang_attributes();
  const std::string parameters = dlang_function_args();
  return concat(*convention, dlang_type(), "(", parameters, ") ", attributes);
}

std::string dlang_parser::dlang_attributes() {
  std::string text;
  // "Ng" and "Nh" begin the type of the first parameter.
  while (!in_.at_one_of("gh", 1) && in_.accept('N')) {
    const auto attribute = translate(function_attributes);
    if (!attribute) break;
    text += *attribute;
  }
  return text;
}

std::string dlang_parser::dlang_function_args() {
  std::string text;
  for (bool first = true; !in_.at_end(); first = false) {
    // Tested before the comma is added, so that the end marker chooses its own separator.
    if (const auto end = translate(parameter_list_ends)) return text.append(*end);
    if (!first) text += ", ";
    if (in_.accept('M')) text += "scope ";
    text += translate(storage_classes).value_or("");
    text += dlang_type();
  }
  return text;
}

std::string dlang_parser::value_by_letter(std::string_view type_name, char type) {
  if (in_.at_digit()) return dlang_parse_integer(type);
  const auto element = [&] { return dlang_value(); };
  switch (const char letter = in_.next()) {
  case 'n': return "null";
  case 'N': return "-" + dlang_parse_integer(type);
  case 'i': return in_.at_digit() ? dlang_parse_integer(type) : fail();
  case 'e': return dlang_parse_real();
  case 'c': {
    const std::string real_part = dlang_parse_real();
    return in_.accept('c') ? concat(real_part, "+", dlang_parse_real(), "i") : fail();
  }
  case 'a':
  case 'w':
  case 'd': return dlang_parse_string(letter);
  case 'A':
    // The type of the literal alone tells pairs from elements: for 'H' "A1i1i2" gives "[1:2]",
    // otherwise "A2i1i2" gives "[1, 2]".
    return concat("[", type == 'H' ? counted_list([&] { return key_and_value(); }) : counted_list(element), "]");
  case 'S': return concat(type_name, "(", counted_list(element), ")");
  default: return fail();
  }
}

std::string dlang_parser::key_and_value() {
  const std::string key = dlang_value();
  return concat(key, ":", dlang_value());
}

std::string dlang_parser::dlang_parse_integer(char type) {
  const bool is_character = type == 'a' || type == 'u' || type == 'w';
  // Plain integers are copied as digits, never converted, so their size is not limited.
  if (!is_character && type != 'b') return concat(in_.take_digits(), integer_suffix(type));
  const auto value = in_.take_number(std::numeric_limits<uint32_t>::max());
  if (!value) return fail();
  if (is_character) return character_literal(type, *value);
  return *value != 0 ? "true" : "false";
}

/// A hexadecimal significand with its point after the first digit, "P" and a decimal exponent; "N" is a minus sign.
std::string dlang_parser::dlang_parse_real() {
  if (const auto special = translate(special_reals)) return std::string(*special);
  const auto take_sign = [&] { return in_.accept('N') ? "-" : ""; };
  const char *sign = take_sign();
  const std::string_view significand = in_.take_while(ascii::is_xdigit);
  if (significand.empty() || !in_.accept('P')) return fail();
  const char *exponent_sign = take_sign();
  const std::string_view exponent = in_.take_digits();
  if (exponent.empty()) return fail();

  // "18P1" is rebuilt as "0x1.8p1", which is 3 and prints as "3.00000".
  const std::string constant =
      concat(sign, "0x", significand.substr(0, 1), ".", significand.substr(1), "p", exponent_sign, exponent);
  std::array<char, sizeof "-1.00000e+4932"> text = {};
  std::snprintf(text.data(), text.size(), "%#Lg", std::strtold(constant.c_str(), nullptr));
  return text.data();
}

std::string dlang_parser::dlang_parse_string(char kind) {
  const auto length = in_.take_number();
  if (!length || !in_.accept('_')) return fail();
  std::string text = "\"";
  // Two hex digits make one character, so "3_616263" gives "abc" in quotes. Past the end peek
  // gives NUL, which is no hex digit, so a length that is too large fails instead of running on.
  for (size_t i = 0; i < *length; ++i, in_.skip(2)) {
    if (!ascii::is_xdigit(in_.peek()) || !ascii::is_xdigit(in_.peek(1))) return fail();
    text += static_cast<char>(ascii::hex_value(in_.peek()) * 16 + ascii::hex_value(in_.peek(1)));
  }
  text += '"';
  return kind == 'a' ? text : text + kind;
}

} // namespace
} // namespace demangling

std::optional<std::string> dlang_demangle(std::string_view mangled, demangling::budget &allowance) {
  // It begins with "_D" but has no length after it, so the parser would reject it.
  if (mangled == "_Dmain") return "D main";
  if (!mangled.starts_with("_D")) return std::nullopt;
  return demangling::dlang_parser(mangled.substr(2), allowance).parse();
}

std::optional<std::string> dlang_demangle(std::string_view mangled) {
  demangling::budget allowance(mangled.size());
  return dlang_demangle(demangling::up_to_nul(mangled), allowance);
}
