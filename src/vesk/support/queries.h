// Yes-or-no questions. A question asked where no one can answer (confirmations off, a server command, input that is
// not a terminal) takes its default at once; at a terminal it waits for a line that begins with y or n.
#pragma once

#include "libquarn/format.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// The `confirm` setting: whether to ask before potentially dangerous operations.
bool &confirm();

/// Asks `question` with `default_answer` 'y', 'n' or 0 for none; 1 for yes, 0 for no.
int defaulted_query(std::string_view question, char default_answer);

/// A question without a default: the answer when none is asked, and at the end of input, is yes.
template <class... Args> int query(format_string<Args...> format, const Args &...arguments) {
  return defaulted_query(::format(format, arguments...), '\0');
}
/// Default no.
template <class... Args> int nquery(format_string<Args...> format, const Args &...arguments) {
  return defaulted_query(::format(format, arguments...), 'n');
}
/// Default yes.
template <class... Args> int yquery(format_string<Args...> format, const Args &...arguments) {
  return defaulted_query(::format(format, arguments...), 'y');
}

/// Answers questions for a front end that asks them itself: it gets the question and the default, and its answer is
/// taken. Empty to ask again at the terminal.
void set_query_hook(std::function<int(std::string_view question, char default_answer)> hook);

} // namespace vesk
