// The message of an internal error raised by a piece of code, caught before it could end the session: the query
// that would ask the user is answered "no" and its text is kept.
#pragma once

#include "vesk/support/errors.h"
#include "vesk/support/queries.h"

#include <functional>
#include <string>

namespace vesk::testing {

/// The text after "internal-error: " up to the end of its line, or "no internal error". The question is asked only
/// at a terminal, so the caller runs on the console of `console_test`.
inline std::string internal_error_of(const std::function<void()> &body) {
  const internal_problem saved = internal_error_problem();
  internal_error_problem().should_quit = internal_problem_ask;
  internal_error_problem().should_dump_core = internal_problem_no;
  std::string question;
  set_query_hook([&](std::string_view text, char) {
    if (question.empty()) question = text;
    return 0;
  });
  const auto caught = catch_exception(RETURN_MASK_ALL, body);
  set_query_hook({});
  internal_error_problem() = saved;
  const size_t start = question.find("internal-error: ");
  if (!caught || start == std::string::npos) return "no internal error";
  const size_t from = start + 16;
  return question.substr(from, question.find('\n', from) - from);
}

} // namespace vesk::testing
