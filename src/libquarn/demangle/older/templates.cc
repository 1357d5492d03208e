// Templates: the ostrel form with its value arguments, and the forms that the other schemes embed in a class name.
#include "libquarn/concat.h"
#include "libquarn/demangle/dispatch.h"
#include "libquarn/demangle/older/notation.h"
#include "libquarn/demangle/older/operators.h"
#include "libquarn/demangle/older/work_state.h"
#include "libquarn/demangle/scoped_value.h"

#include <algorithm>

namespace demangling {
namespace {

using maybe_text = std::optional<std::string>;

std::string_view closing_bracket(std::string_view text) { return text.ends_with('>') ? " >" : ">"; }

std::string_view take_minus(name_cursor &in) { return in.accept('m') ? "-" : ""; }

maybe_text character_value(name_cursor &in) {
  const std::string_view sign = take_minus(in);
  const size_t code = consume_count(in).value_or(0);
  if (code == 0) return std::nullopt;
  return concat(sign, "'", std::string(1, static_cast<char>(code)), "'");
}

maybe_text boolean_value(name_cursor &in) {
  const auto value = consume_count(in);
  if (!value || *value > 1) return std::nullopt;
  return *value == 1 ? "true" : "false";
}

std::string demangle_real_value(name_cursor &in) {
  const std::string_view sign = take_minus(in);
  const name_cursor start = in;
  in.take_digits();
  if (in.accept('.')) in.take_digits();
  if (in.accept('e')) in.take_digits();
  return concat(sign, in.since(start));
}

maybe_text snarf_numeric_literal(name_cursor &in) {
  const bool negative = in.accept('-');
  if (!negative) in.accept('+');
  if (!in.at_digit()) return std::nullopt;
  return concat(negative ? "-" : "", in.take_digits());
}

maybe_text do_hpacc_template_const_value(name_cursor &in) {
  const bool is_unsigned = in.next() == 'U';
  const char sign = in.next();
  if (sign == 'M') return "-2147483648";
  if ((sign != 'N' && sign != 'P') || !in.at_digit()) return std::nullopt;
  return concat(sign == 'N' ? "-" : "", in.take_digits(), is_unsigned ? "U" : "");
}

/// A class name of the form "vec__pt__2_i", taken apart.
struct marked_template {
  std::string_view name;
  std::string_view arguments;
};

/// The first of `markers` that occurs decides; the length after it must reach exactly to the end of the name.
std::optional<marked_template> arm_pt(std::string_view name, std::initializer_list<std::string_view> markers) {
  for (const std::string_view marker : markers) {
    const size_t position = name.find(marker);
    if (position == std::string_view::npos) continue;
    name_cursor in(name.substr(position + marker.size()));
    const auto length = consume_count(in);
    if (length != in.rest().size() || !in.accept('_')) break;
    return marked_template{name.substr(0, position), in.rest()};
  }
  return std::nullopt;
}

} // namespace

/// "t", the name of a class template and its arguments.
std::optional<work_stuff::class_text> work_stuff::demangle_template(name_cursor &in) {
  in.skip();
  maybe_text name;
  bool java_array = false;
  if (in.accept('z')) {
    in.accept('X');
    name = template_parameter(in);
  } else if (const auto identifier = in.take_counted(); identifier && !identifier->empty()) {
    java_array = options_.any(DEMANGLE_OPT_JAVA) && identifier == "JArray" && in.at("1Z");
    name = *identifier;
  }
  if (!name) return std::nullopt;

  std::string text;
  if (java_array) {
    in.skip(2);
    if (!append(text, type_name(in))) return std::nullopt;
    text += "[]";
  } else if (!append(text, name) || !append(text, template_arguments(in, false))) {
    return std::nullopt;
  }
  remembered_.btypevec.emplace_back(text);
  return class_text{std::move(text), std::move(*name)};
}

/// A count and that many arguments, given in their brackets. The rest of the symbol can refer to those of a function.
work_stuff::maybe_text work_stuff::template_arguments(name_cursor &in, bool of_function) {
  const auto level = budget_.descend();
  const size_t count = get_count(in).value_or(0);
  if (!level || count == 0) return std::nullopt;
  if (of_function) remembered_.tmpl_argvec.emplace();

  std::string text = "<";
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) text += ", ";
    maybe_text argument;
    if (in.accept('Z')) {
      argument = type_name(in);
    } else if (in.accept('z')) {
      if (!append(text, demangle_template_template_parm(in))) return std::nullopt;
      text += ' ';
      if (const auto name = in.take_counted()) argument = *name;
    } else if (const auto type = do_type(in)) {
      argument = demangle_template_value_parm(in, type->kind);
    }
    if (!append(text, argument)) return std::nullopt;
    if (of_function) remembered_.tmpl_argvec->push_back(std::move(*argument));
  }
  return text.append(closing_bracket(text));
}

/// The index of a template parameter and its nesting level.
work_stuff::maybe_text work_stuff::template_parameter(name_cursor &in) {
  const auto index = consume_count_with_underscores(in);
  if (!index || !consume_count_with_underscores(in)) return std::nullopt;
  if (!remembered_.tmpl_argvec) return "T" + std::to_string(*index);
  if (*index >= remembered_.tmpl_argvec->size()) return std::nullopt;
  return (*remembered_.tmpl_argvec)[*index];
}

work_stuff::maybe_text work_stuff::demangle_template_template_parm(name_cursor &in) {
  const auto level = budget_.descend();
  if (!level) return std::nullopt;
  std::string text = "template <";
  const size_t count = get_count(in).value_or(0);
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) text += ", ";
    if (in.accept('Z'))
      text += "class";
    else if (!append(text, in.accept('z') ? demangle_template_template_parm(in) : type_name(in)))
      return std::nullopt;
  }
  return concat(text, closing_bracket(text), " class");
}

work_stuff::maybe_text work_stuff::demangle_template_value_parm(name_cursor &in, type_kind_t kind) {
  const auto level = budget_.descend();
  if (!level) return std::nullopt;
  if (in.accept('Y')) return template_parameter(in);
  switch (kind) {
  case tk_char: return character_value(in);
  case tk_bool: return boolean_value(in);
  case tk_real: return in.accept('E') ? demangle_expression(in, kind) : demangle_real_value(in);
  case tk_pointer:
  case tk_reference: return address_value(in, kind);
  default: return in.accept('E') ? demangle_expression(in, kind) : demangle_integral_value(in);
  }
}

work_stuff::maybe_text work_stuff::demangle_integral_value(name_cursor &in) {
  if (in.at_one_of("QK")) return text_of(demangle_qualified(in));
  const bool enclosed_negative = in.accept("_m");
  const bool negative = enclosed_negative || in.accept('m');
  const auto value = !negative && in.peek() == '_' ? consume_count_with_underscores(in) : consume_count(in);
  if (!value) return std::nullopt;
  if (enclosed_negative) in.accept('_');
  return concat(negative ? "-" : "", std::to_string(*value));
}

work_stuff::maybe_text work_stuff::address_value(name_cursor &in, type_kind_t kind) {
  if (in.peek() == 'Q') return text_of(demangle_qualified(in));
  const auto symbol = recursively_demangle(in);
  if (!symbol) return std::nullopt;
  return symbol->empty() ? "0" : concat(kind == tk_pointer ? "&" : "", *symbol);
}

/// Values with operators between them, up to "W".
work_stuff::maybe_text work_stuff::demangle_expression(name_cursor &in, type_kind_t kind) {
  std::string text = "(";
  for (bool first = true; !in.accept('W'); first = false) {
    if (!first) {
      const auto *row = std::ranges::find_if(optable, [&](const older_operator &each) { return in.at(each.in); });
      if (row == std::end(optable)) return std::nullopt;
      in.skip(row->in.size());
      text += concat(" ", row->out, " ");
    }
    if (!append(text, demangle_template_value_parm(in, kind))) return std::nullopt;
  }
  return text + ")";
}

/// A length and a symbol of its own, which stays as it is unless it can be demangled.
work_stuff::maybe_text work_stuff::recursively_demangle(name_cursor &in) {
  const auto symbol = in.take_counted();
  if (!symbol || !budget_.spend(symbol->size())) return std::nullopt;
  if (symbol->empty()) return "";
  return demangle_by_options(*symbol, options_, marker_, budget_).value_or(std::string(*symbol));
}

std::optional<work_stuff::class_text> work_stuff::demangle_class_name(name_cursor &in) {
  const auto name = in.take_counted();
  if (!name || !budget_.spend(name->size())) return std::nullopt;
  return demangle_arm_hp_template(*name, in);
}

work_stuff::class_text work_stuff::demangle_arm_hp_template(std::string_view name, name_cursor &following) {
  if (in_style(DEMANGLE_OPT_HP) && following.peek() == 'X') {
    // The name of a specialisation has arguments of its own, which only tell it apart.
    const std::string bare(name.substr(0, name.find('<')));
    return {bare + hp_template_arguments(following), bare};
  }
  if (auto instance = arm_template(name)) return std::move(*instance);
  const std::string plain(names_anonymous_namespace(name) ? "{anonymous}" : name);
  return {plain, plain};
}

/// "X", the arguments and "_".
std::string work_stuff::hp_template_arguments(name_cursor &in) {
  const scoped_value with_parameters(options_, options_ | DEMANGLE_OPT_PARAMS);
  in.skip();
  std::string text = "<";
  for (bool first = true; in.at_one_of("TUSA"); first = false) {
    const auto argument = hp_template_argument(in);
    if (!argument) break;
    text.append(first ? "" : ",").append(*argument);
  }
  in.accept('_');
  return text + ">";
}

work_stuff::maybe_text work_stuff::hp_template_argument(name_cursor &in) {
  if (in.accept('T')) return type_name(in);
  if (!in.accept('A')) return do_hpacc_template_const_value(in);
  const auto symbol = recursively_demangle(in);
  if (!symbol || symbol->empty()) return std::nullopt;
  return "&" + *symbol;
}

std::optional<work_stuff::class_text> work_stuff::arm_template(std::string_view name) {
  std::optional<marked_template> parts;
  if (in_style(DEMANGLE_OPT_ARM | DEMANGLE_OPT_HP)) parts = arm_pt(name, {"__pt__"});
  if (!parts && in_style(DEMANGLE_OPT_AUTO | DEMANGLE_OPT_EDG))
    parts = arm_pt(name, {"__tm__", "__ps__", "__pt__", "__S"});
  if (!parts) return std::nullopt;

  const scoped_value with_parameters(options_, options_ | DEMANGLE_OPT_PARAMS);
  std::string text = concat(parts->name, "<");
  for (name_cursor in(parts->arguments); !in.at_end();) {
    // An underscore is no argument, so this only looked like a template.
    if (in.peek() == '_') return std::nullopt;
    if (!append(text, arm_template_argument(in))) break;
    if (!in.at_end()) text += ',';
  }
  return class_text{text + ">", std::string(parts->name)};
}

work_stuff::maybe_text work_stuff::arm_template_argument(name_cursor &in) {
  if (in.accept('L')) return snarf_numeric_literal(in);
  if (!in.accept('X')) return type_name(in);
  const auto type = type_name(in);
  const auto value = type && in.accept('L') ? snarf_numeric_literal(in) : std::nullopt;
  if (!value) return std::nullopt;
  return concat("(", *type, ")", *value);
}

} // namespace demangling
