#include "vesk/commands/argument_parsing.h"

#include "vesk/commands/evaluation.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>

namespace vesk {
namespace {

// White space here is the C library's, in the current locale.
bool is_white(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

/// A number that does not fit in an int is a bad number, 0, rather than whatever its low bits make.
int as_int(int64_t value) { return value < INT_MIN || value > INT_MAX ? 0 : int(value); }

} // namespace

const char *skip_spaces_const(const char *text) {
  if (text == nullptr) return nullptr;
  while (is_white(*text)) ++text;
  return text;
}

char *skip_spaces(char *text) {
  if (text == nullptr) return nullptr;
  while (is_white(*text)) ++text;
  return text;
}

const char *skip_to_space_const(const char *text) {
  if (text == nullptr) return nullptr;
  while (*text != '\0' && !is_white(*text)) ++text;
  return text;
}

const char *remove_trailing_whitespace(const char *start, const char *end) {
  while (end > start && is_white(end[-1])) --end;
  return end;
}

std::optional<std::string> extract_arg_const(const char *&text) {
  if (text == nullptr) return std::nullopt;
  text = skip_spaces_const(text);
  if (*text == '\0') return std::nullopt;
  const char *end = skip_to_space_const(text);
  std::string word(text, size_t(end - text));
  text = end;
  return word;
}

bool check_for_argument(const char *&text, const char *word, int length) {
  if (std::strncmp(text, word, size_t(length)) == 0 && (text[length] == '\0' || is_white(text[length]))) {
    text += length;
    return true;
  }
  return false;
}

int get_number_trailer(const char *&text, int trailer) {
  const char *p = text;
  int result = 0;
  if (*p == '$') {
    command_evaluator &values = evaluator();
    if (auto history = values.value_from_history_ref(p)) {
      if (history->integer)
        result = as_int(*history->integer);
      else
        puts_filtered("History value must have integer type.");
    } else {
      const char *start = ++p;
      while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
      if (auto value = values.convenience_integer({start, size_t(p - start)}))
        result = as_int(*value);
      else
        puts_filtered("Convenience variable must have integer value.\n");
    }
  } else {
    const char *start = p;
    if (*p == '-') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == start) {
      while (*p != '\0' && !is_white(*p)) ++p;
      result = 0;
    } else if (std::from_chars(start, p, result).ec != std::errc()) {
      // A lone '-', or more digits than an int holds.
      result = 0;
    }
  }
  if (*p != '\0' && !is_white(*p) && *p != trailer) {
    while (*p != '\0' && !is_white(*p) && *p != trailer) ++p;
    result = 0;
  }
  text = skip_spaces_const(p);
  return result;
}

int get_number(const char *&text) { return get_number_trailer(text, 0); }

int get_number(char *&text) {
  const char *p = text;
  const int result = get_number_trailer(p, 0);
  text += p - text;
  return result;
}

void init_number_or_range(get_number_or_range_state &state, const char *text) { state = {.string = text}; }

int get_number_or_range(get_number_or_range_state &state) {
  if (*state.string != '-') {
    state.last_retval = get_number_trailer(state.string, '-');
    if (*state.string == '-') {
      state.end_ptr = skip_spaces_const(state.string + 1);
      state.end_value = get_number_trailer(state.end_ptr, 0);
      if (state.end_value < state.last_retval) error("inverted range");
      if (state.end_value == state.last_retval)
        state.string = state.end_ptr;
      else
        state.in_range = true;
    }
  } else if (!state.in_range) {
    error("negative value");
  } else {
    // A range may hold millions of numbers, and the command a message for each.
    quit_if_interrupted();
    if (++state.last_retval == state.end_value) {
      state.string = state.end_ptr;
      state.in_range = false;
    }
  }
  state.finished = *state.string == '\0';
  return state.last_retval;
}

bool number_is_in_list(const char *list, int number) {
  if (list == nullptr || *list == '\0') return true;
  get_number_or_range_state state;
  init_number_or_range(state, list);
  while (!state.finished) {
    const int value = get_number_or_range(state);
    if (value == 0) error("Args must be numbers or '$' variables.");
    if (value == number) return true;
  }
  return false;
}

} // namespace vesk
