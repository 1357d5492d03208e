// The names of virtual tables, static data members, thunks and type information.
#include "libquarn/concat.h"
#include "libquarn/demangle/older/notation.h"
#include "libquarn/demangle/older/work_state.h"
#include "libquarn/demangle/scoped_value.h"

#include <algorithm>

namespace demangling {

size_t work_stuff::find_marker(std::string_view text) const {
  return static_cast<size_t>(std::ranges::find_if(text, [&](char c) { return is_marker(c); }) - text.begin());
}

/// The letter of a name that begins like "_GLOBAL_$I$".
std::optional<char> work_stuff::global_name_letter(std::string_view name) const {
  name_cursor in(name);
  if (!in.accept("_GLOBAL_") || !is_marker(in.peek()) || in.peek(2) != in.peek()) return std::nullopt;
  return in.peek(1);
}

bool work_stuff::names_anonymous_namespace(std::string_view name) const { return global_name_letter(name) == 'N'; }

/// Changes nothing when the name is of no special form.
bool work_stuff::ostrel_special(name_cursor &in, std::string &text) {
  if (in.peek() != '_') return false;
  if (is_marker(in.peek(1)) && in.peek(2) == '_') {
    in.skip(3);
    function_.destructor = true;
    return true;
  }
  name_cursor ahead = in;
  if (!append(text, special_form(ahead))) {
    remembered_ = {};
    return false;
  }
  in = ahead;
  return true;
}

work_stuff::maybe_text work_stuff::special_form(name_cursor &in) {
  if (in.accept("__vt_")) return virtual_table(in);
  if (is_marker(in.peek(3)) && in.accept("_vt")) {
    in.skip();
    return virtual_table(in);
  }
  if (in.accept("__thunk_")) return thunk(in);
  if (in.accept("__ti")) return type_information(in, " type_info node");
  if (in.accept("__tf")) return type_information(in, " type_info function");
  in.skip();
  return in.at_digit() || in.at_one_of("Qt") ? static_member(in) : std::nullopt;
}

work_stuff::maybe_text work_stuff::virtual_table(name_cursor &in) {
  std::string text;
  while (!in.at_end()) {
    if (!append(text, virtual_table_part(in))) return std::nullopt;
    const size_t marker = find_marker(in.rest());
    if (!budget_.spend(marker)) return std::nullopt;
    if (marker == in.rest().size()) continue;
    if (marker != 0) return std::nullopt;
    text += scope_separator();
    in.skip();
  }
  return text + " virtual table";
}

work_stuff::maybe_text work_stuff::virtual_table_part(name_cursor &in) {
  if (in.at_one_of("QK")) return text_of(demangle_qualified(in));
  if (in.peek() == 't') return text_of(demangle_template(in));
  // Digits that are too large for a length are the serial number of a local class.
  const auto name = in.at_digit() ? in.take_counted() : in.take(find_marker(in.rest()));
  return std::string(name.value_or(""));
}

work_stuff::maybe_text work_stuff::static_member(name_cursor &in) {
  const name_cursor start = in;
  if (find_marker(in.rest()) == in.rest().size()) return std::nullopt;

  maybe_text owner;
  bool anonymous = false;
  if (!in.at_digit()) {
    owner = text_of(in.peek() == 'Q' ? demangle_qualified(in) : demangle_template(in));
  } else if (const auto name = in.take_counted()) {
    anonymous = names_anonymous_namespace(*name);
    owner = anonymous ? "{anonymous}" : *name;
  }
  // The first marker ends the class, apart from those in the name of an anonymous namespace.
  const std::string_view encoded = in.since(start);
  if (!owner || (!anonymous && find_marker(encoded) != encoded.size()) || !is_marker(in.next())) return std::nullopt;
  return concat(*owner, scope_separator(), in.take_rest());
}

work_stuff::maybe_text work_stuff::thunk(name_cursor &in) {
  const auto delta = consume_count(in);
  if (!delta) return std::nullopt;
  in.skip();
  const scoped_value own_function(function_, {});
  const auto target = internal_cplus_demangle(in.take_rest());
  if (!target) return std::nullopt;
  return concat("virtual function thunk (delta:", std::to_string(-static_cast<int64_t>(*delta)), ") for ", *target);
}

work_stuff::maybe_text work_stuff::type_information(name_cursor &in, std::string_view suffix) {
  const auto type = type_name(in);
  if (!type || !in.at_end()) return std::nullopt;
  return concat(*type, suffix);
}

/// "__vtbl__" and the classes, innermost first. Moves `in` only on success.
work_stuff::maybe_text work_stuff::arm_special(name_cursor &in) {
  name_cursor classes = in;
  if (!classes.accept("__vtbl__")) return std::nullopt;
  std::string text;
  while (!classes.at_end()) {
    const auto name = classes.take_counted();
    if (!name || !prepend(text, concat(classes.accept("__") ? "::" : "", *name))) return std::nullopt;
  }
  in = classes;
  return text + " virtual table";
}

} // namespace demangling
