// The formats of diagnostics, checked against their arguments while compiling.
//
// `%d %i %u %o %x %c %s %p %.Ns %.*s` take arguments, in order or numbered (`%2$s`); a `q` before the conversion quotes
// the result. `%<`, `%>` and `%'` are quotes, `%m` is the text for errno and `%%` a per cent sign.
#pragma once

#include "libquarn/format.h"

#include <optional>

namespace pelk {

inline constexpr std::string_view open_quote = "'", close_quote = "'";

/// The argument of `%p`.
struct printed_pointer {
  const void *value;
};

/// One `%` directive of a message.
struct message_directive {
  static constexpr size_t max_arguments = 30;

  char conversion = '\0';
  bool quoted = false, wide = false, plus = false, hash = false;
  int longs = 0;
  size_t argument = 0;
  /// The digits of `%.Ns`.
  std::optional<size_t> precision;
  /// For `%.*s`, whose length is the argument before `argument`.
  bool starred = false;

  constexpr bool takes_argument() const { return std::string_view("%<>'m").find(conversion) == std::string_view::npos; }
  /// The `format_argument::kind` that it takes.
  constexpr char argument_kind() const {
    return std::string_view("iuoxc").find(conversion) == std::string_view::npos ? conversion : 'd';
  }
};

/// Walks a format: literal text and directives in turn.
class message_scanner {
public:
  constexpr explicit message_scanner(std::string_view format) : rest_(format) {}

  constexpr bool at_end() const { return rest_.empty(); }

  /// The text up to the next directive, possibly none.
  constexpr std::string_view take_literal() {
    const std::string_view literal = rest_.substr(0, rest_.find('%'));
    rest_.remove_prefix(literal.size());
    return literal;
  }

  /// Nothing when the directive is malformed, mixes the two ways of choosing arguments, or reuses an argument.
  constexpr std::optional<message_directive> take_directive() {
    message_directive directive;
    if (!accept('%') || at_end()) return std::nullopt;
    directive.conversion = rest_[0];
    if (!directive.takes_argument()) {
      rest_.remove_prefix(1);
      return directive;
    }

    const std::optional<size_t> number = take_number();
    if (number && (*number == 0 || !accept('$'))) return std::nullopt;
    if (used_ != 0 && numbered_ != number.has_value()) return std::nullopt;
    numbered_ = number.has_value();
    if (!take_modifiers(directive) || (accept('.') && !take_precision(directive, number)) || at_end())
      return std::nullopt;
    directive.conversion = rest_[0];
    rest_.remove_prefix(1);

    directive.argument = number ? *number - 1 : next_ + directive.starred;
    next_ = directive.argument + 1;
    if (!use(directive.argument) || (directive.starred && !use(directive.argument - 1))) return std::nullopt;
    return directive;
  }

  /// Whether the directives so far took exactly the first `count` arguments.
  constexpr bool used_all(size_t count) const { return used_ == (uint64_t{1} << count) - 1; }

private:
  constexpr bool accept(char c) {
    const bool found = rest_.starts_with(c);
    if (found) rest_.remove_prefix(1);
    return found;
  }

  constexpr std::optional<size_t> take_number() {
    size_t value = 0, digits = 0;
    for (; digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9'; ++digits)
      value = value * 10 + (rest_[digits] - '0');
    rest_.remove_prefix(digits);
    return digits > 0 ? std::optional(value) : std::nullopt;
  }

  constexpr bool take_modifiers(message_directive &directive) {
    for (;;) {
      bool *flag = accept('q')   ? &directive.quoted
                   : accept('w') ? &directive.wide
                   : accept('+') ? &directive.plus
                   : accept('#') ? &directive.hash
                                 : nullptr;
      if (flag && *flag) return false;
      if (flag)
        *flag = true;
      else if (accept('l'))
        ++directive.longs;
      else
        return directive.longs <= (directive.wide ? 0 : 2);
    }
  }

  constexpr bool take_precision(message_directive &directive, std::optional<size_t> number) {
    directive.starred = accept('*');
    if (!directive.starred)
      directive.precision = take_number();
    else if (number && (take_number() != *number - 1 || !accept('$')))
      return false;
    return (directive.starred || directive.precision) && rest_.starts_with('s');
  }

  constexpr bool use(size_t argument) {
    if (argument >= message_directive::max_arguments || (used_ >> argument & 1) != 0) return false;
    used_ |= uint64_t{1} << argument;
    return true;
  }

  std::string_view rest_;
  size_t next_ = 0;
  uint64_t used_ = 0;
  bool numbered_ = false;
};

/// Whether `format` is well formed and takes exactly the arguments that `kinds` lists.
constexpr bool message_matches(std::string_view format, std::string_view kinds) {
  message_scanner scanner(format);
  while (scanner.take_literal(), !scanner.at_end()) {
    const std::optional<message_directive> directive = scanner.take_directive();
    if (!directive) return false;
    if (!directive->takes_argument()) continue;
    if (directive->argument >= kinds.size() || kinds[directive->argument] != directive->argument_kind()) return false;
    if (directive->starred && kinds[directive->argument - 1] != 'd') return false;
  }
  return scanner.used_all(kinds.size());
}

/// The format parameter of a function that goes on with `const Args &...`.
template <class... Args> using message_format = checked_format<message_matches, std::type_identity_t<Args>...>;

/// The form of a message that suits the number `n`; there is no translation catalogue.
constexpr std::string_view fake_ngettext(std::string_view singular, std::string_view plural, uint64_t n) {
  return n == 1 ? singular : plural;
}

/// As many spaces as `text` has characters.
inline std::string get_spaces(std::string_view text) { return std::string(text.size(), ' '); }

} // namespace pelk

template <> struct format_traits<pelk::printed_pointer> {
  static constexpr char conversion = 'p';
  static void append(std::string &out, pelk::printed_pointer pointer) {
    out += pointer.value ? format("%#x", reinterpret_cast<uintptr_t>(pointer.value)) : "(nil)";
  }
};
