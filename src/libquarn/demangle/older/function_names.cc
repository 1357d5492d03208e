// Splitting a symbol into the function's name and its encoding, and reading the encoding.
#include "libquarn/concat.h"
#include "libquarn/demangle/older/notation.h"
#include "libquarn/demangle/older/work_state.h"

#include <utility>

namespace demangling {
namespace {

constexpr std::string_view separator = "__";
constexpr size_t no_split = std::string_view::npos;

/// The next "__"; of a longer run the last two, since the rest belongs to the name.
size_t find_split(std::string_view text, size_t from = 0) {
  const size_t run = text.find(separator, from);
  if (run == no_split) return no_split;
  return std::min(text.find_first_not_of('_', run), text.size()) - separator.size();
}

bool has_encoding(std::string_view text, size_t split) {
  return split != no_split && split + separator.size() < text.size();
}

} // namespace

std::optional<std::string> work_stuff::internal_cplus_demangle(std::string_view mangled) {
  const auto level = budget_.descend();
  if (!level) return std::nullopt;
  name_cursor in(mangled);
  std::string text;
  if (!(ostrel_style() && ostrel_special(in, text)) && !demangle_prefix(in, text)) return std::nullopt;
  if (!in.at_end() && !read_encoding(in, text)) return std::nullopt;
  if (!prepend(text, function_.introduction) || text.empty()) return std::nullopt;
  return text;
}

/// True for the prefix of a global constructor or destructor, after which a special form may follow.
bool work_stuff::read_global_prefix(name_cursor &in) {
  constexpr size_t import_prefix_length = std::string_view("__imp_").size();
  constexpr size_t global_prefix_length = std::string_view("_GLOBAL_$I$").size();
  const auto mark_global = [&](bool constructs) {
    function_.introduction = constructs ? "global constructors keyed to " : "global destructors keyed to ";
    function_.global = true;
  };

  if (in.rest().size() > import_prefix_length && (in.accept("_imp__") || in.accept("__imp_"))) {
    function_.introduction = "import stub for ";
  } else if (const auto letter = global_name_letter(in.rest()); letter == 'I' || letter == 'D') {
    mark_global(letter == 'I');
    in.skip(global_prefix_length);
    return true;
  } else if (in_style(DEMANGLE_OPT_ARM | DEMANGLE_OPT_HP | DEMANGLE_OPT_EDG)) {
    if (const bool constructs = in.accept("__sti__"); constructs || in.accept("__std__")) mark_global(constructs);
  }
  return false;
}

bool work_stuff::demangle_prefix(name_cursor &in, std::string &text) {
  if (read_global_prefix(in) && ostrel_special(in, text)) return true;
  const name_cursor start = in;
  if (read_name(in, text)) return true;
  if (!function_.global) return false;
  // Global constructors may be keyed to a name that is not mangled.
  in = start;
  text = in.take_rest();
  return true;
}

bool work_stuff::read_name(name_cursor &in, std::string &text) {
  const std::string_view symbol = in.rest();
  const size_t split = find_split(symbol);
  if (split == no_split) return false;
  const name_cursor after(symbol.substr(split + separator.size()));

  if (split == 0 && (after.at_digit() || after.at_one_of("QtKH"))) {
    in = after;
    if (in_style(DEMANGLE_OPT_LUCID | DEMANGLE_OPT_ARM | DEMANGLE_OPT_HP) && in.at_digit()) {
      // A local variable, with its nesting level.
      in.take_digits();
      text = in.take_rest();
    } else if (!manual_style()) {
      function_.constructor = true;
    }
    return true;
  }
  if ((in_style(DEMANGLE_OPT_ARM | DEMANGLE_OPT_EDG) && after.at("pt")) ||
      (in_style(DEMANGLE_OPT_EDG) && (after.at("tm") || after.at("ps")))) {
    text = demangle_arm_hp_template(in.take_rest(), in).text;
    return true;
  }
  if (split != 0) return iterate_demangle_function(in, text, split);
  if (manual_style() && append(text, arm_special(in))) return true;
  // The underscores begin the name itself, as an operator's do.
  return iterate_demangle_function(in, text, find_split(symbol, separator.size()));
}

bool work_stuff::iterate_demangle_function(name_cursor &in, std::string &text, size_t split) {
  const std::string_view symbol = in.rest();
  if (!has_encoding(symbol, split)) return false;
  if (manual_style() || find_split(symbol, split + separator.size()) == no_split)
    return demangle_function_name(in, text, split);

  // Names and types may both contain "__", so each split is tried until the whole symbol makes sense.
  const function_facts function = function_;
  const auto remembered = remembered_;
  const std::string before = text;
  for (; has_encoding(symbol, split) && budget_.spend(split); split = find_split(symbol, split + separator.size())) {
    if (demangle_function_name(in, text, split) && read_encoding(in, text)) return true;
    in = name_cursor(symbol);
    function_ = function;
    remembered_ = remembered;
    text = before;
  }
  return false;
}

bool work_stuff::demangle_function_name(name_cursor &in, std::string &text, size_t split) {
  text = in.rest().substr(0, split);
  const std::string_view name = in.rest().substr(0, split);
  in.skip(split + separator.size());

  if (in_style(DEMANGLE_OPT_HP) && in.peek() == 'X') {
    const std::string arguments = hp_template_arguments(in);
    text = operator_name(name).value_or(text) + arguments;
  } else if (manual_style() && (name == "__ct" || name == "__dt")) {
    (name == "__ct" ? function_.constructor : function_.destructor) = true;
    text.clear();
  } else if (auto spelt_out = operator_name(name)) {
    text = std::move(*spelt_out);
  }
  return text != ".";
}

bool work_stuff::read_encoding(name_cursor &in, std::string &text) {
  encoding_progress progress;
  while (!in.at_end()) {
    if (!read_encoding_step(in, text, progress)) return false;
    if (!std::exchange(progress.parameters_due, false)) continue;
    if (in_style(DEMANGLE_OPT_LUCID | DEMANGLE_OPT_ARM | DEMANGLE_OPT_EDG)) remembered_.typevec.clear();
    if (!append(text, demangle_args(in))) return false;
    progress.parameters_read = true;
  }
  if (ostrel_style() && !progress.parameters_read && !append(text, demangle_args(in))) return false;
  if (options_.none(DEMANGLE_OPT_PARAMS)) return true;
  if (function_.static_type) text += " static";
  text = join_words(text, qualifier_string(function_.type_quals));
  return true;
}

bool work_stuff::read_encoding_step(name_cursor &in, std::string &text, encoding_progress &progress) {
  if (in.at_digit() || in.at_one_of("QKBt")) return read_owner(in, text, progress);
  if (in.at_one_of(qualifier_letters)) {
    function_.type_quals |= code_for_qualifier(in.next());
    return true;
  }
  if (in.accept('S')) return function_.static_type = true;
  if (in.accept('_')) return read_return_type(in, text, progress);
  if (in.accept('F')) {
    progress.parameters_read = true;
    return read_marked_parameters(in, text);
  }
  if (in.accept('L')) {
    // The number of a local class.
    in.take_while([](char c) { return c != '_'; });
    return in_style(DEMANGLE_OPT_HP) && in.accept('_');
  }
  if (!ostrel_style()) return false;
  if (in.accept('H')) {
    progress.return_type_due = !function_.constructor;
    if (!append(text, template_arguments(in, true))) return false;
    in.skip();
    return true;
  }
  progress.parameters_read = true;
  return append(text, demangle_args(in));
}

/// Reads the class of which the function is a member.
bool work_stuff::read_owner(name_cursor &in, std::string &text, encoding_progress &progress) {
  const name_cursor start = in;
  std::optional<class_text> owner;
  if (in.at_digit()) {
    owner = demangle_class(in);
    progress.parameters_due = (ostrel_style() || in_style(DEMANGLE_OPT_EDG)) && in.peek() != 'F';
  } else if (in.at_one_of("QK")) {
    owner = demangle_qualified(in);
    progress.parameters_due = ostrel_style();
  } else {
    if (in.peek() == 't')
      owner = demangle_template(in);
    else if (auto base = type_name(in))
      owner = class_text{*base, *base};
    progress.parameters_due = true;
  }
  if (!owner) return false;
  if (!start.at_one_of("KB")) remembered_.typevec.push_back(in.since(start));

  const bool destructor = std::exchange(function_.destructor, false);
  if (std::exchange(function_.constructor, false) || destructor)
    if (!prepend(text, concat(destructor ? "~" : "", owner->constructor))) return false;
  return prepend(text, concat(owner->text, text.empty() ? "" : scope_separator()));
}

std::optional<work_stuff::class_text> work_stuff::demangle_class(name_cursor &in) {
  const size_t slot = register_Btype();
  auto name = demangle_class_name(in);
  if (!name) return std::nullopt;
  remembered_.ktypevec.push_back(name->text);
  remembered_.btypevec[slot] = name->text;
  return name;
}

bool work_stuff::read_marked_parameters(name_cursor &in, std::string &text) {
  // In these schemes only parameters are numbered, not the class.
  if (manual_style()) remembered_.typevec.clear();
  if (!append(text, demangle_args(in))) return false;
  // A return type here is not shown.
  return !(in_style(DEMANGLE_OPT_AUTO | DEMANGLE_OPT_EDG) && in.accept('_')) || do_type(in);
}

bool work_stuff::read_return_type(name_cursor &in, std::string &text, const encoding_progress &progress) {
  if (ostrel_style() && progress.return_type_due) {
    const auto type = type_name(in);
    return type && prepend(text, type->empty() ? "" : *type + " ");
  }
  // In its place the hp scheme has the number of an alternate entry point.
  in.take_digits();
  return in_style(DEMANGLE_OPT_HP);
}

} // namespace demangling
