#include "sorna/macro/body_collector.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/directives/source.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

/// The next statement with its terminator; nothing at the end of the input.
std::optional<std::string_view> get_line(assembly &as) {
  cursor &in = as.in;
  while (in.at_end())
    if (!as.input.next_buffer()) return std::nullopt;
  if (in.previous() == '\n') as.input.bump_line_counters();
  const char *const start = in.position();
  find_end_of_line(as);
  in.advance();
  return in.since(start);
}

/// Skips any labels, and takes the name of a directive, in lower case and without its dot. Empty for any other
/// statement.
std::string take_directive_name(cursor &in, bool dot_is_optional) {
  std::string_view name;
  do {
    in.take_while(ascii::is_blank);
    name = in.take_while([&](char c) { return in.is_part_of_name(c); });
  } while (!name.empty() && in.accept(':'));
  if (name.starts_with('.')) return ascii::to_lower(name.substr(1));
  return dot_is_optional ? ascii::to_lower(name) : std::string();
}

bool opens(body_kind kind, std::string_view name) {
  constexpr std::string_view repetitions[] = {"irpc", "irp", "irepc", "irep", "rept", "rep"};
  return kind == body_kind::macro ? name == "macro" : std::ranges::count(repetitions, name) != 0;
}

bool closes(body_kind kind, std::string_view name) { return name == (kind == body_kind::macro ? "endm" : "endr"); }

} // namespace

std::optional<std::string> buffer_and_nest(assembly &as, body_kind kind) {
  std::string body;
  size_t depth = 0;
  while (const auto line = get_line(as)) {
    cursor statement = as.in.over(*line);
    const std::string name = take_directive_name(statement, as.options.flag_mri);
    if (opens(kind, name)) ++depth;
    if (closes(kind, name) && depth-- == 0) {
      // A label before the closing directive marks the end of the body, and a branch within it may lead there.
      const std::string_view read = statement.since(line->data());
      if (const size_t colon = read.rfind(':'); colon != read.npos) body.append(read.substr(0, colon + 1)) += '\n';
      return body;
    }
    if (name == "linefile") {
      const cursor_detour detour(as.in, statement.rest());
      s_app_line(as, 0);
    } else {
      body += *line;
    }
  }
  return std::nullopt;
}

} // namespace sorna
