#include "libquarn/demangle/older/operator_names.h"

#include "libquarn/concat.h"
#include "libquarn/demangle/older/operators.h"
#include "libquarn/demangle/older/work_state.h"

#include <algorithm>

namespace demangling {
namespace {

std::optional<std::string> operator_for_code(std::string_view code, std::string_view suffix = {}) {
  const auto *row = std::ranges::find(optable, code, &older_operator::in);
  if (row == std::end(optable)) return std::nullopt;
  // A word such as "sizeof " is kept apart from "operator"; the words of new and delete bring their own blank.
  const std::string_view gap = !row->out.empty() && ascii::is_lower(row->out.front()) ? " " : "";
  return concat("operator", gap, row->out, suffix);
}

/// Two letters, or three for an assignment.
bool is_ansi_code(std::string_view code) {
  return (code.size() == 2 || (code.size() == 3 && code.front() == 'a')) && std::ranges::all_of(code, ascii::is_lower);
}

} // namespace

std::optional<std::string> work_stuff::operator_name(std::string_view name) {
  name_cursor in(name);
  const auto accept_marked = [&](std::string_view word) {
    if (!in.at(word) || !is_marker(in.peek(word.size()))) return false;
    in.skip(word.size() + 1);
    return true;
  };
  if (accept_marked("op")) {
    const bool assigns = in.accept("assign_");
    return operator_for_code(in.rest(), assigns ? "=" : "");
  }
  if (accept_marked("type") || in.accept("__op")) {
    const auto type = do_type(in);
    if (!type) return std::nullopt;
    return "operator " + type->text;
  }
  if (in.accept("__") && is_ansi_code(in.rest())) return operator_for_code(in.rest());
  return std::nullopt;
}

} // namespace demangling

std::optional<std::string> cplus_demangle_opname(std::string_view opname, demangle_options options, char marker) {
  demangling::budget allowance(opname.size());
  return demangling::work_stuff(options, marker, allowance).operator_name(demangling::up_to_nul(opname));
}

std::optional<std::string_view> cplus_mangle_opname(std::string_view opname, demangle_options options) {
  using demangling::older_operator;
  const auto wanted = options.any(DEMANGLE_OPT_ANSI) ? older_operator::ansi : older_operator::early;
  for (const older_operator &row : demangling::optable)
    if (row.out == opname && row.flags == wanted) return row.in;
  return std::nullopt;
}
