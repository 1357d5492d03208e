// Small routines that command handlers use on their argument text: white space, words, option words, numbers that
// may be history references or convenience variables, and number lists with ranges such as "1 3-5 $n".
#pragma once

#include <optional>
#include <string>

namespace vesk {

/// The first character that is not white space; null for null.
const char *skip_spaces_const(const char *text);
char *skip_spaces(char *text);
/// The first white-space character or the end; null for null.
const char *skip_to_space_const(const char *text);
/// The end moved back over white space, never before START.
const char *remove_trailing_whitespace(const char *start, const char *end);

/// The next word, the pointer left just after it; nothing when only white space is left.
std::optional<std::string> extract_arg_const(const char *&text);
/// Whether the text starts with the first LENGTH characters of WORD and then white space or the end; advances it.
bool check_for_argument(const char *&text, const char *word, int length);

/// The next number, or 0 when there is none or it is bad; white space after it is skipped.
int get_number_trailer(const char *&text, int trailer);
int get_number(const char *&text);
int get_number(char *&text);

/// Walks a list of numbers and ranges; an interrupt ends the walk of a range.
struct get_number_or_range_state {
  bool finished = false;
  const char *string = nullptr;
  int last_retval = 0;
  int end_value = 0;
  const char *end_ptr = nullptr;
  bool in_range = false;
};
void init_number_or_range(get_number_or_range_state &state, const char *text);
int get_number_or_range(get_number_or_range_state &state);
/// Whether NUMBER is in the list; an empty list holds every number.
bool number_is_in_list(const char *list, int number);

} // namespace vesk
