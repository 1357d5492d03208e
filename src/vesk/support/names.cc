#include "vesk/support/names.h"

#include "vesk/support/hooks.h"

#include <algorithm>
#include <array>
#include <cctype>

using namespace vesk;

namespace {
/// The character classes of the locale, asked once: names are compared in every sort of the symbol tables. The
/// debugger sets its locale before it compares any.
struct character_classes {
  std::array<char, 256> lower;
  std::array<bool, 256> space;
  /// Characters by which names compare as their bytes: not blanks, not changed by case folding, not the start of a
  /// parameter list, and within ASCII, where a signed comparison agrees with an unsigned one.
  std::array<bool, 256> plain;
  character_classes() {
    for (int c = 0; c < 256; ++c) {
      lower[size_t(c)] = char(std::tolower(c));
      space[size_t(c)] = std::isspace(c) != 0;
      plain[size_t(c)] = c < 0x80 && c != '(' && !space[size_t(c)] && lower[size_t(c)] == char(c);
    }
  }
};
const character_classes &classes() {
  static const character_classes table;
  return table;
}
bool is_space(char c) { return classes().space[uint8_t(c)]; }
char lower(char c) { return classes().lower[uint8_t(c)]; }
void skip_spaces(std::string_view text, size_t &at) {
  while (at < text.size() && is_space(text[at])) ++at;
}
/// Whether `text`, which opens a parameter list, names something declared inside that function: the list is
/// followed by "::", as in compute(int)::$_0::operator()(int) const, a lambda's method.
bool names_a_scope_in_the_function(std::string_view text) {
  size_t depth = 0, at = 0;
  for (; at < text.size(); ++at) {
    if (text[at] == '(') ++depth;
    if (text[at] == ')' && --depth == 0) break;
  }
  if (at == text.size()) return false;
  skip_spaces(text, ++at);
  return text.substr(at).starts_with("::");
}
} // namespace

int vesk::strcmp_iw(std::string_view string1, std::string_view string2) {
  // Most names that a lookup passes over differ at once, in either way of comparing.
  if (!string1.empty() && !string2.empty()) {
    const char a = string1[0], b = string2[0];
    if (a != b && lower(a) != lower(b) && !is_space(a) && !is_space(b)) return 1;
  }
  const bool exact = hooks().names_case_sensitive();
  size_t i = 0, j = 0;
  while (i < string1.size() && j < string2.size()) {
    skip_spaces(string1, i);
    skip_spaces(string2, j);
    if (i == string1.size() || j == string2.size()) break;
    const char a = string1[i], b = string2[j];
    if (exact ? a != b : lower(a) != lower(b)) break;
    ++i;
    ++j;
  }
  // The first name may go on with its own parameter list, not with a scope inside the function that the list ends.
  const bool first_done =
      i == string1.size() || (string1[i] == '(' && !names_a_scope_in_the_function(string1.substr(i)));
  return first_done && j == string2.size() ? 0 : 1;
}

int vesk::strcmp_iw_ordered(std::string_view string1, std::string_view string2) {
  // Equal bytes that are not blanks compare equal in both passes, so each starts behind the prefix they share.
  const size_t shared = std::min(string1.size(), string2.size());
  size_t start = 0;
  while (start < shared && string1[start] == string2[start] && !is_space(string1[start])) ++start;
  for (const bool ignore_case : {true, false}) {
    size_t i = start, j = start;
    char a = '\0', b = '\0';
    while (i < string1.size() && j < string2.size()) {
      skip_spaces(string1, i);
      skip_spaces(string2, j);
      if (i == string1.size() || j == string2.size()) break;
      a = ignore_case ? lower(string1[i]) : string1[i];
      b = ignore_case ? lower(string2[j]) : string2[j];
      if (a != b) break;
      ++i;
      ++j;
    }
    if (i == string1.size()) {
      if (j == string2.size()) continue;
      return -1;
    }
    if (string1[i] == '(') return j == string2.size() ? 1 : -1;
    if (j == string2.size() || string2[j] == '(') return 1;
    return static_cast<signed char>(a) > static_cast<signed char>(b) ? 1 : -1;
  }
  return 0;
}

bool vesk::orders_as_bytes(std::string_view name) {
  const std::array<bool, 256> &plain = classes().plain;
  return std::ranges::all_of(name, [&](char c) { return plain[uint8_t(c)]; });
}

bool vesk::subset_compare(std::string_view string, std::string_view template_string) {
  return template_string.starts_with(string);
}
