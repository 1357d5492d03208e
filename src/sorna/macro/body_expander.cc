#include "sorna/macro/body_expander.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"

namespace sorna {

body_expander::body_expander(assembly &as, macro_syntax syntax, expansion_counters &counters, const macro_entry &macro,
                             const macro_arguments &arguments)
    : as_(as), syntax_(syntax), counters_(counters), macro_(macro), arguments_(arguments), in_(as.in.over(macro.body)) {
}

void body_expander::macro_expand_body(std::string &out) {
  while (!in_.at_end()) {
    if (out.size() > max_expansion_size) as_fatal(as_, "string buffer overflow");
    const char c = in_.peek();
    if (in_.accept('\\')) {
      after_backslash(out);
    } else if (in_.accept('&')) {
      after_ampersand(out);
    } else if (syntax_.is_extended() && in_.at_name()) {
      bare_name(out);
    } else if (syntax_.mri && in_.accept("==")) {
      after_equals_signs(out);
    } else {
      if (c == '"' || (c == '\'' && syntax_.mri)) in_string_ = !in_string_;
      out += in_.take();
    }
  }
}

std::string_view body_expander::value_at(size_t index) const {
  if (index >= arguments_.actuals.size()) return {};
  const std::string &actual = arguments_.actuals[index];
  return actual.empty() && index < macro_.formals.size() ? macro_.formals[index].default_value : actual;
}

std::optional<std::string> body_expander::value_of(std::string_view name) const {
  if (const auto formal = macro_.formal_indexes.find(name); formal != macro_.formal_indexes.end())
    return std::string(value_at(formal->second));
  if (const auto local = locals_.find(name); local != locals_.end()) return local->second;
  if (syntax_.mri && name == argument_count_name && !macro_.name.empty())
    return std::to_string(std::ranges::count_if(arguments_.actuals, [](auto &actual) { return !actual.empty(); }));
  return std::nullopt;
}

/// Copies the name that comes next or, if it is that of a parameter, the value in its place. A `closer` after a
/// parameter only joins it to what follows, and is dropped. Says whether it was a parameter.
bool body_expander::substitute(std::string &out, std::string_view prefix, char closer) {
  const std::string_view name = in_.take_name();
  const auto value = value_of(name);
  if (!value) {
    out.append(prefix).append(name);
    return false;
  }
  out += *value;
  if (closer != '\0') in_.accept(closer);
  return true;
}

void body_expander::after_backslash(std::string &out) {
  if (in_.accept('(')) {
    const char *const start = in_.position();
    out += in_.take_while([](char c) { return c != ')'; });
    if (!in_.accept(')')) as_bad_where(as_, position_of(start), "missing `)'");
  } else if (in_.accept('@')) {
    append_decimal(out, counters_.macro_number);
  } else if (in_.accept('&')) {
    out += "\\&";
  } else if (syntax_.mri && ascii::is_alnum(in_.peek())) {
    const unsigned number = ascii::digit_value(in_.take());
    out += number == 0 ? arguments_.qualifier : value_at(number - 1);
  } else {
    substitute(out, "\\", syntax_.mri ? '\0' : '\'');
  }
}

void body_expander::after_ampersand(std::string &out) {
  if (syntax_.mri) {
    if (in_.accept('&'))
      substitute(out, "", '\'');
    else
      out += '&';
  } else if (!substitute(out, "&", '&') && in_.accept('&')) {
    out += '&';
  }
}

void body_expander::after_equals_signs(std::string &out) {
  const std::string_view name = in_.take_name();
  const auto formal = macro_.formal_indexes.find(name);
  if (formal != macro_.formal_indexes.end())
    out += arguments_.actuals[formal->second].empty() ? "0" : "-1";
  else if (value_of(name))
    out += "-1";
  else
    out.append("==").append(name);
}

void body_expander::bare_name(std::string &out) {
  cursor ahead = in_;
  const bool is_in_macro = !macro_.name.empty();
  if (!is_in_macro || in_string_ || !ascii::equal_ignoring_case(ahead.take_name(), "LOCAL") ||
      !ascii::is_blank(ahead.peek())) {
    substitute(out, "", syntax_.mri ? '\'' : '&');
    return;
  }
  in_ = ahead;
  declare_locals();
}

void body_expander::declare_locals() {
  for (in_.take_while(ascii::is_blank); in_.at_name();
       in_.take_while([](char c) { return c == ',' || ascii::is_blank(c); })) {
    const std::string_view name = in_.take_name();
    if (value_of(name))
      as_bad_where(as_, position_of(name.data()), "`%s' was already used as parameter (or another local) name", name);
    else
      locals_[name] = format(".LL%04x", ++counters_.local_names);
  }
}

source_position body_expander::position_of(const char *place) const {
  return {macro_.where.file, macro_.where.line + static_cast<unsigned>(std::count(macro_.body.data(), place, '\n'))};
}

} // namespace sorna
