#include "sorna/macro/argument_reader.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/expr/parser.h"

namespace sorna {
namespace {

bool is_one_of(char c, std::string_view characters) { return characters.find(c) != characters.npos; }

bool is_separator(char c, macro_syntax syntax) {
  return is_one_of(c, " \t,\";()") || (syntax.is_extended() && (c == '<' || c == '>'));
}

} // namespace

argument_reader::argument_reader(assembly &as, macro_syntax syntax, std::string_view text)
    : as_(as), syntax_(syntax), in_(as.in.over(text)) {}

void argument_reader::skip_white() { in_.take_while(ascii::is_blank); }

void argument_reader::skip_comma() {
  skip_white();
  if (in_.accept(',')) skip_white();
}

std::string argument_reader::get_any_string() {
  skip_white();
  if (at_based_number()) return std::string(in_.take_while([this](char c) { return !is_separator(c, syntax_); }));
  if (syntax_.alternate && in_.accept('%')) return evaluated_string();
  return at_quote() ? quoted_string() : bare_string();
}

bool argument_reader::at_based_number() const {
  return in_.rest().size() > 2 && in_.peek(1) == '\'' && is_one_of(in_.peek(), "bBqQhHdD");
}

bool argument_reader::at_quote() const {
  const char c = in_.peek();
  return c == '"' || (c == '<' && syntax_.is_extended()) || (c == '\'' && syntax_.alternate);
}

std::string argument_reader::evaluated_string() {
  const expression value = read_expression(as_, in_, expr_evaluate);
  if (!value.is_constant()) as_bad(as_, "%% operator needs absolute expression");
  return std::to_string(value.X_add_number);
}

std::string argument_reader::quoted_string() {
  const bool keeps_quotes = syntax_.alternate && in_.peek() != '<';
  std::string value;
  while (at_quote()) in_.peek() == '<' ? take_bracketed(value) : take_quoted(value);
  return keeps_quotes ? '"' + value + '"' : value;
}

void argument_reader::take_bracketed(std::string &value) {
  in_.advance();
  for (size_t depth = 0; !in_.at_end();) {
    char c = in_.take();
    if (c == '>' && depth-- == 0) return;
    if (c == '<') ++depth;
    if (c == '!' && !in_.at_end()) c = in_.take();
    value += c;
  }
}

void argument_reader::take_quoted(std::string &value) {
  const char quote = in_.take();
  while (!in_.at_end()) {
    char c = in_.take();
    if (c == quote && !in_.accept(quote)) return;
    if (c == '\\' && (in_.peek() == quote || in_.peek() == '\\'))
      value += std::exchange(c, in_.take());
    else if (c == '!' && syntax_.alternate && !in_.at_end())
      c = in_.take();
    value += c;
  }
}

std::string argument_reader::bare_string() {
  const char *const start = in_.position();
  std::string closers;
  while (!in_.at_end()) {
    const char c = in_.peek();
    if (c == ',' || (ascii::is_blank(c) && closers.empty()) || (c == '<' && syntax_.is_extended())) break;
    in_.advance();
    if (c == '"' || c == '\'') {
      in_.take_while([c](char other) { return other != c; });
      in_.advance();
    } else if (c == '(' || c == '[') {
      closers += c == '(' ? ')' : ']';
    } else if (closers.ends_with(c)) {
      closers.pop_back();
    }
  }
  return std::string(in_.since(start));
}

void argument_reader::do_formals(macro_entry &macro) {
  for (skip_white(); in_.at_name(); skip_comma()) {
    formal_entry formal{std::string(in_.take_name())};
    skip_white();
    if (!syntax_.mri && in_.accept(':')) formal.type = read_qualifier(macro, formal.name);
    if (in_.accept('=')) {
      formal.default_value = get_any_string();
      if (formal.type == FORMAL_REQUIRED) {
        formal.default_value.clear();
        as_warn_where(as_, macro.where, "Pointless default value for required parameter `%s' in macro `%s'",
                      formal.name, macro.name);
      }
    }

    if (!macro.formal_indexes.emplace(formal.name, macro.formals.size()).second)
      as_bad_where(as_, macro.where, "A parameter named `%s' already exists for macro `%s'", formal.name, macro.name);
    if (syntax_.mri && formal.name == argument_count_name)
      as_bad_where(as_, macro.where, "Reserved word `%s' used as parameter in macro `%s'", formal.name, macro.name);
    if (macro.formals.emplace_back(std::move(formal)).type == FORMAL_VARARG) return skip_white();
  }
}

formal_type argument_reader::read_qualifier(const macro_entry &macro, std::string_view name) {
  skip_white();
  const std::string_view qualifier = in_.take_name();
  skip_white();
  if (qualifier == "req") return FORMAL_REQUIRED;
  if (qualifier == "vararg") return FORMAL_VARARG;
  if (qualifier.empty())
    as_bad_where(as_, macro.where, "Missing parameter qualifier for `%s' in macro `%s'", name, macro.name);
  else
    as_bad_where(as_, macro.where, "`%s' is not a valid parameter qualifier for `%s' in macro `%s'", qualifier, name,
                 macro.name);
  return FORMAL_OPTIONAL;
}

std::optional<macro_arguments> argument_reader::read_arguments(const macro_entry &macro) {
  macro_arguments arguments{std::vector<std::string>(macro.formals.size())};
  if (syntax_.mri && in_.accept('.') && !ascii::is_blank(in_.peek())) arguments.qualifier = get_any_string();

  skip_white();
  bool has_keywords = false;
  for (size_t position = 0; !in_.at_end();) {
    if (at_keyword()) {
      has_keywords = true;
      if (!read_keyword_argument(macro, arguments)) return std::nullopt;
    } else if (has_keywords) {
      as_bad(as_, "can't mix positional and keyword arguments");
      return std::nullopt;
    } else if (!read_positional_argument(macro, arguments, position++)) {
      return std::nullopt;
    }

    if (!syntax_.mri)
      skip_comma();
    else if (in_.accept(','); ascii::is_blank(in_.peek()))
      break;
  }

  for (size_t index = 0; const formal_entry &formal : macro.formals)
    if (arguments.actuals[index++].empty() && formal.type == FORMAL_REQUIRED)
      as_bad(as_, "Missing value for required parameter `%s' of macro `%s'", formal.name, macro.name);
  return arguments;
}

bool argument_reader::at_keyword() const {
  if (syntax_.alternate) return false;
  cursor ahead = in_;
  ahead.take_while([this](char c) { return c != '=' && !is_separator(c, syntax_) && !(syntax_.mri && c == '\''); });
  return ahead.peek() == '=';
}

bool argument_reader::read_keyword_argument(const macro_entry &macro, macro_arguments &arguments) {
  const std::string_view name = in_.take_name();
  if (!in_.accept('=')) {
    as_bad(as_, "confusion in formal parameters");
    return false;
  }
  std::string value = get_any_string();
  const auto formal = macro.formal_indexes.find(name);
  if (formal == macro.formal_indexes.end()) {
    as_bad(as_, "Parameter named `%s' does not exist for macro `%s'", name, macro.name);
    return false;
  }
  if (!std::exchange(arguments.actuals[formal->second], std::move(value)).empty())
    as_warn(as_, "Value for parameter `%s' of macro `%s' was already specified", name, macro.name);
  return true;
}

bool argument_reader::read_positional_argument(const macro_entry &macro, macro_arguments &arguments, size_t index) {
  if (index < macro.formals.size() && macro.formals[index].type == FORMAL_VARARG) {
    arguments.actuals[index] = in_.take_while([](char) { return true; });
  } else if (index < macro.formals.size()) {
    arguments.actuals[index] = get_any_string();
  } else if (syntax_.mri) {
    arguments.actuals.push_back(get_any_string());
  } else {
    as_bad(as_, "too many positional arguments");
    return false;
  }
  return true;
}

} // namespace sorna
