// Formatting with printf's directives, checked against the arguments' types while compiling.
//
// `%s` takes anything that converts to a string_view; `%d %i %u %x %X %o %c` take any integer or enumeration, read at
// its own width (so length modifiers such as `l` are allowed and mean nothing); `%f %e %g %E %G` take floating-point
// numbers. Flags, widths, precisions and `*` work as in printf. A type gets a directive of its own through
// `format_traits`.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

/// Specialise with `static constexpr char conversion` and `static void append(std::string &, const T &)`.
template <class T> struct format_traits;

template <class T>
concept has_format_traits = requires { format_traits<T>::conversion; };

/// One argument with its type erased, so that a single function does all the formatting.
struct format_argument {
  /// `d` for an integer, `f` for floating point, `s` for text, or the type's own directive.
  template <class T> static consteval char kind_of() {
    if constexpr (has_format_traits<T>)
      return format_traits<T>::conversion;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
      return 'd';
    else if constexpr (std::is_floating_point_v<T>)
      return 'f';
    else
      return 's';
  }

  template <class T> explicit format_argument(const T &value) : kind(kind_of<T>()) {
    if constexpr (has_format_traits<T>) {
      object = &value;
      append = [](std::string &out, const void *erased) {
        format_traits<T>::append(out, *static_cast<const T *>(erased));
      };
    } else if constexpr (kind_of<T>() == 'd') {
      integer = static_cast<uint64_t>(value);
      integer_bits = 8 * std::max(sizeof(T), sizeof(int));
    } else if constexpr (kind_of<T>() == 'f') {
      floating = value;
    } else {
      text = value;
    }
  }

  char kind;
  uint8_t integer_bits = 0;
  uint64_t integer = 0;
  double floating = 0;
  std::string_view text;
  const void *object = nullptr;
  void (*append)(std::string &, const void *) = nullptr;
};

/// One `%` directive of a format.
struct format_directive {
  static constexpr int absent = -1, from_argument = -2;

  bool left = false, zero = false, plus = false, blank = false, alternate = false;
  int width = absent, precision = absent;
  char conversion = '\0';

  /// Takes the directive from the front of `text`, which starts just behind the `%`.
  static constexpr format_directive take(std::string_view &text) {
    const auto accept = [&](char c) {
      const bool found = text.starts_with(c);
      if (found) text.remove_prefix(1);
      return found;
    };
    const auto number = [&](int otherwise) {
      if (accept('*')) return from_argument;
      int value = otherwise;
      for (; !text.empty() && text[0] >= '0' && text[0] <= '9'; text.remove_prefix(1))
        value = std::max(value, 0) * 10 + (text[0] - '0');
      return value;
    };

    format_directive directive;
    for (;;) {
      if (accept('-'))
        directive.left = true;
      else if (accept('0'))
        directive.zero = true;
      else if (accept('+'))
        directive.plus = true;
      else if (accept(' '))
        directive.blank = true;
      else if (accept('#'))
        directive.alternate = true;
      else
        break;
    }
    directive.width = number(absent);
    if (accept('.')) directive.precision = number(0);
    while (accept('l') || accept('z') || accept('h')) continue;
    if (!text.empty()) {
      directive.conversion = text[0];
      text.remove_prefix(1);
    }
    return directive;
  }

  /// The kind of argument that the directive takes.
  constexpr char argument_kind() const {
    switch (conversion) {
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c': return 'd';
    case 'e':
    case 'g':
    case 'E':
    case 'G': return 'f';
    default: return conversion;
    }
  }
};

/// Whether the directives of `text` take exactly the arguments that `kinds` lists.
constexpr bool format_matches(std::string_view text, std::string_view kinds) {
  const auto consume = [&](char kind) {
    if (!kinds.starts_with(kind)) return false;
    kinds.remove_prefix(1);
    return true;
  };
  for (size_t percent = 0; (percent = text.find('%')) != std::string_view::npos;) {
    text.remove_prefix(percent + 1);
    const auto directive = format_directive::take(text);
    if (directive.conversion == '%') continue;
    if (directive.width == format_directive::from_argument && !consume('d')) return false;
    if (directive.precision == format_directive::from_argument && !consume('d')) return false;
    if (!consume(directive.argument_kind())) return false;
  }
  return kinds.empty();
}

/// A format chosen while running, from one of our own tables; never text from outside.
struct runtime_format {
  std::string_view text;
};

/// Never defined: the compiler's complaint about a bad format names it.
void format_does_not_match_its_arguments();

/// A literal format, checked while compiling: `matches` is given it and the `format_argument::kind_of` each of `Args`
/// in turn. The rule is a parameter, so that a family of messages can have directives of its own.
template <bool (*matches)(std::string_view format, std::string_view kinds), class... Args> struct checked_format {
  template <class Text>
    requires std::is_convertible_v<const Text &, std::string_view>
  consteval checked_format(const Text &literal) : text(literal) {
    constexpr char kinds[] = {format_argument::kind_of<Args>()..., '\0'};
    if (!matches(text, kinds)) format_does_not_match_its_arguments();
  }
  checked_format(runtime_format format) : text(format.text) {}

  std::string_view text;
};

/// The format parameter of a function that goes on with `const Args &...`.
template <class... Args> using format_string = checked_format<format_matches, std::type_identity_t<Args>...>;

template <class... Args> std::array<format_argument, sizeof...(Args)> format_arguments(const Args &...arguments) {
  return {format_argument(arguments)...};
}

/// Appends to `out`. A directive without a fitting argument (in a `runtime_format`) is copied as it stands.
void vformat_to(std::string &out, std::string_view format, std::span<const format_argument> arguments);

template <class... Args> void format_to(std::string &out, format_string<Args...> format, const Args &...arguments) {
  vformat_to(out, format.text, format_arguments(arguments...));
}

template <class... Args> [[nodiscard]] std::string format(format_string<Args...> format, const Args &...arguments) {
  std::string out;
  vformat_to(out, format.text, format_arguments(arguments...));
  return out;
}

/// For loops too hot to read a format: `%0*x` and `%d`.
void append_hex(std::string &out, uint64_t value, int digits = 1);
void append_decimal(std::string &out, int64_t value);
