/*
 * Works out what may follow the cursor on a command line and hands it to readline. An analysis
 * resolves the command words against the command tables, then lists sub-commands or enum values,
 * or calls the command's own completer. The same analysis runs in two ways: one just picks the
 * word-break set, the other also lists candidates. Both leave their results in one static state,
 * which the readline entry points at the end read. Symbol candidates come from an installable
 * source, and without one those lists are empty.
 */
#include "vesk/commands/completion.h"

#include "libquarn/ascii.h"
#include "vesk/support/errors.h"
#include "vesk/support/malloced.h"
#include "vesk/support/signals.h"

#include <readline/readline.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vesk {
namespace {

// `word_break` points either at a constant set or into the buffer of `language_word_break`, so a
// change to that string must be followed by setting the pointer again.
struct completion_state {
  const char *word_break = default_word_break_characters;
  /// The current language's word-break set, when the last analysis chose it.
  std::string language_word_break = default_word_break_characters;
  /// The candidates of the last completion, handed to the line editor one by one.
  std::vector<std::string> candidates;
  size_t next = 0;
};

completion_state &state() {
  static completion_state s;
  return s;
}

/// The word-break set of expressions and locations: the current language's, as the symbol tables report it.
std::string language_word_break_characters() {
  symbol_completion_source *symbols = installed_symbol_completion();
  return symbols != nullptr ? symbols->word_break_characters() : std::string(default_word_break_characters);
}

bool is_command_char(char c) { return ascii::is_alnum(c) || c == '-' || c == '_'; }

// Matches only a completer stored as this exact function pointer type. A lambda that wraps the
// same function has another target type and gives false.
template <class F> bool completer_is(const cmd_list_element *c, F *function) {
  auto *const *target = c->completer.template target<F *>();
  return target != nullptr && *target == function;
}

// Chooses where the completer's text starts, which may be before `word`. For a location argument
// "foo bar:ba" with the word "ba", `p` moves back to the blank, so the completer gets "bar:ba" as
// text and "ba" as word.
std::vector<std::string> complete_argument(const char *argument, const char *word, cmd_list_element *c,
                                           complete_line_internal_reason reason) {
  const char *p = argument;
  if (completer_is(c, filename_completer)) {
    // Only the last of several file names is completed: start after the previous file-name break character.
    for (p = word; p > argument && std::strchr(filename_word_break_characters, p[-1]) == nullptr; --p) {
    }
    state().word_break = filename_word_break_characters;
  } else if (completer_is(c, location_completer)) {
    // Locations see the whole word of the argument.
    for (p = word; p > argument && p[-1] != ' ' && p[-1] != '\t'; --p) {
    }
  }
  // The break-set pass ends here, with the file-name set already recorded above. The second test
  // matters because calling an empty std::function throws.
  if (reason == handle_brkchars || !c->completer) return {};
  return c->completer(c, p, word);
}

} // namespace

const char *current_word_break_characters() { return state().word_break; }

// `text` must be the tail of `line` before `point`. With handle_brkchars the result is empty on
// every path and the effect is the break set left in the state; handle_help also offers help
// classes but stops before a command's arguments.
std::vector<std::string> complete_line_internal(const char *text, const char *line, int point,
                                                complete_line_internal_reason reason) {
  completion_state &s = state();
  // The line editor may still hold the previous set: it is replaced only when the language's differs.
  if (std::string breaks = language_word_break_characters(); breaks != s.language_word_break)
    s.language_word_break = std::move(breaks);
  // Set again on each analysis, both to drop the previous command's choice and because the
  // assignment above may have moved the buffer. Branches below override it.
  s.word_break = s.language_word_break.c_str();
  // Cutting the line at the cursor puts the terminator there, so the scans below stop at the
  // cursor and ignore what follows it.
  const std::string copy(line, size_t(point));
  const char *const start = copy.c_str();
  const char *const end = start + point;
  // For "info li" with the cursor at 7 and the text "li", the word starts at offset 5 of the copy.
  const char *word = end - std::strlen(text);
  const bool ignore_help_classes = reason != handle_help;
  const bool listing = reason != handle_brkchars;

  // An empty line skips the lookup and keeps this value, so it takes the ambiguous branch and
  // lists the whole top-level table.
  command_lookup found{command_lookup::ambiguous, nullptr};
  command_table *result_table = nullptr;
  cmd_list_element *result_prefix = nullptr;
  const char *p = start;
  if (point != 0) found = lookup_cmd_1(p, tables().cmdlist, &result_table, &result_prefix, ignore_help_classes);
  while (ascii::is_blank(*p)) ++p;

  if (found.kind == command_lookup::none) return {};
  if (found.kind == command_lookup::ambiguous) {
    const char *q = p;
    while (is_command_char(*q)) ++q;
    // Completion makes sense only while the cursor still touches the ambiguous word. Once a blank
    // or anything else follows it, there is no telling which command is meant.
    if (q != end) return {};
    s.word_break = command_word_break_characters;
    if (!listing) return {};
    command_table &table = result_prefix != nullptr ? *result_prefix->prefixlist : tables().cmdlist;
    return complete_on_cmdlist(table, p, word, ignore_help_classes);
  }

  cmd_list_element *c = found.command;
  if (p == end) {
    // Reading p[-1] is in bounds: a cursor at 0 has already returned through the ambiguous branch.
    // A blank here means the command word is finished and its argument begins.
    if (ascii::is_blank(p[-1])) {
      if (c->prefixlist != nullptr) {
        s.word_break = command_word_break_characters;
        return listing ? complete_on_cmdlist(*c->prefixlist, p, word, ignore_help_classes) : std::vector<std::string>{};
      }
      if (reason == handle_help) return {};
      if (c->enums != nullptr) {
        s.word_break = command_word_break_characters;
        return listing ? complete_on_enum(c->enums, p, word) : std::vector<std::string>{};
      }
      return complete_argument(p, word, c, reason);
    }
    // The word is itself a command but may begin others too: complete it where it was found.
    const char *q = p;
    while (q > start && is_command_char(q[-1])) --q;
    s.word_break = command_word_break_characters;
    if (!listing || result_table == nullptr) return {};
    return complete_on_cmdlist(*result_table, q, word, ignore_help_classes);
  }
  // Text remains that is no known sub-command. A prefix that does not allow unknown words has
  // nothing to offer for it.
  if (reason == handle_help || (c->prefixlist != nullptr && c->allow_unknown == 0)) return {};
  if (c->enums != nullptr) return listing ? complete_on_enum(c->enums, p, word) : std::vector<std::string>{};
  return complete_argument(p, word, c, reason);
}

std::vector<std::string> complete_line(const char *text, const char *line, int point) {
  return complete_line_internal(text, line, point, handle_completions);
}

std::vector<std::string> noop_completer(cmd_list_element *, const char *, const char *) { return {}; }

std::vector<std::string> filename_completer(cmd_list_element *, const char *text, const char *word) {
  std::vector<std::string> names;
  // Readline starts a new scan at index 0 and continues it on later calls until it returns null.
  // Each name is malloced and is freed by the holder.
  for (int index = 0;; ++index) {
    unique_malloced_ptr<char> name(rl_filename_completion_function(text, index));
    if (!name) break;
    const std::string_view found(name.get());
    // Skips editor backup files, while the scan goes on.
    if (found.ends_with('~')) continue;
    names.push_back(completion_relative_to_word(found, text, word));
  }
  return names;
}

// Returns a reference to the pointer so that a source can be installed by assignment. It is null
// until then, and the users here test for that.
symbol_completion_source *&installed_symbol_completion() {
  static symbol_completion_source *source = nullptr;
  return source;
}

std::vector<std::string> symbol_completer(cmd_list_element *, const char *text, const char *word) {
  symbol_completion_source *symbols = installed_symbol_completion();
  return symbols != nullptr ? symbols->make_symbol_completion_list(text, word) : std::vector<std::string>{};
}

// Splits the text at its first unquoted colon into file and symbol. "'main.c':fo" asks for symbols
// starting with "fo" in main.c: the opening quote is stepped over, and the closing one is trimmed
// from the file part.
std::vector<std::string> location_completer(cmd_list_element *, const char *text, const char *word) {
  // A symbol's word ends where the current language says (Ada keeps dots and angle brackets inside it).
  const std::string breaks = language_word_break_characters();
  const char *symbol_start = text;
  const char *colon = nullptr;
  char quote = 0;
  for (const char *p = text; *p != '\0'; ++p) {
    if (*p == '\\' && p[1] == '\'') {
      ++p;
    } else if (*p == '\'' || *p == '"') {
      quote = *p;
      for (++p; *p != '\0' && *p != quote; ++p)
        if (*p == '\\' && p[1] == quote) ++p;
      // An unclosed quote leaves `p` on the terminator, and the loop's own increment would step
      // past it.
      if (*p == '\0') break;
    } else if (*p == ':' && colon == nullptr) {
      colon = p;
      symbol_start = p + 1;
    } else if (breaks.find(*p) != std::string::npos) {
      symbol_start = p + 1;
    }
  }
  // Dropped only after the scan, which had to see the opening quote to skip the quoted part.
  if (*text == '\'' || *text == '"') quote = *text++;

  symbol_completion_source *symbols = installed_symbol_completion();
  if (symbols == nullptr) return {};
  std::vector<std::string> list, files;
  if (colon != nullptr) {
    std::string file(text, size_t(std::max(colon, text) - text));
    while (!file.empty() && (file.back() == ':' || file.back() == quote)) file.pop_back();
    list = symbols->make_file_symbol_completion_list(symbol_start, word, file.c_str());
  } else {
    list = symbols->make_symbol_completion_list(symbol_start, word);
    if (std::strpbrk(text, filename_word_break_characters) == nullptr)
      files = symbols->make_source_files_completion_list(text, word);
  }
  if (!list.empty()) {
    list.insert(list.end(), files.begin(), files.end());
    return list;
  }
  if (!files.empty()) {
    // The file lister gives whole names: each is cut to the word being replaced.
    const size_t cut = word > text ? size_t(word - text) : 0;
    for (std::string &name : files) name.erase(0, std::min(cut, name.size()));
    return files;
  }
  // Neither the split symbol nor a file matched, so the whole text is tried as one symbol.
  return symbols->make_symbol_completion_list(text, word);
}

// Compares without regard to case, so a prefix typed in lower case finds an upper-case name. Names
// shorter than the prefix are dropped first, which keeps name[i] in range.
std::vector<std::string> signal_completer(cmd_list_element *, const char *, const char *word) {
  const std::string_view prefix(word);
  std::vector<std::string> names;
  for (int number = 1; number < VESK_SIGNAL_LAST; ++number) {
    const std::string_view name = vesk_signal_to_name(static_cast<vesk_signal>(number));
    if (name == "?" || name.size() < prefix.size()) continue;
    bool matches = true;
    for (size_t i = 0; i < prefix.size() && matches; ++i)
      matches = ascii::to_lower(name[i]) == ascii::to_lower(prefix[i]);
    if (matches) names.emplace_back(name);
  }
  return names;
}

// Treats the argument as a command line of its own with the cursor at its end.
std::vector<std::string> command_completer(cmd_list_element *, const char *text, const char *word) {
  return complete_line_internal(word, text, int(std::strlen(text)), handle_help);
}

// Returns the first unquoted break character, the place just after a closing quote, or the
// terminator. With the quote ' and a blank as break, "'a b' c" gives " c": the blank inside the
// quotes does not stop the scan. A null set selects its default.
const char *skip_quoted_chars(const char *str, const char *quote_characters, const char *break_characters) {
  if (quote_characters == nullptr) quote_characters = completer_quote_characters;
  if (break_characters == nullptr) break_characters = default_word_break_characters;
  char quote = 0;
  const char *scan = str;
  for (; *scan != '\0'; ++scan) {
    if (quote != 0) {
      if (*scan == quote) {
        quote = 0;
        if (std::strchr(quote_characters, *scan) != nullptr) {
          ++scan;
          break;
        }
      }
    } else if (std::strchr(quote_characters, *scan) != nullptr) {
      quote = *scan;
    } else if (std::strchr(break_characters, *scan) != nullptr) {
      break;
    }
  }
  return scan;
}

const char *skip_quoted(const char *str) { return skip_quoted_chars(str, nullptr, nullptr); }

// The returned set belongs to the state: the caller must neither free nor write it, and a later
// analysis may replace it.
char *vesk_completion_word_break_characters() {
  const std::string line(rl_line_buffer != nullptr ? rl_line_buffer : "", size_t(rl_point));
  const auto list = complete_line_internal(line.c_str(), line.c_str(), rl_point, handle_brkchars);
  vesk_assert(list.empty());
  return const_cast<char *>(state().word_break);
}

// Index 0 computes the list; later calls ignore the index's value and advance `next` until null
// ends the list.
char *readline_line_completion_function(const char *text, int index) {
  completion_state &s = state();
  if (index == 0) {
    s.candidates = complete_line(text, rl_line_buffer, rl_point);
    s.next = 0;
  }
  if (s.next >= s.candidates.size()) return nullptr;
  // The line editor frees what it is given.
  return strdup(s.candidates[s.next++].c_str());
}

} // namespace vesk
