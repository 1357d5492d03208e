// Completion of partly typed command lines: command and sub-command names, the words of enumerated settings, and
// the arguments of commands through each command's completer. The line editor's TAB, the `complete` command and the
// help command's argument all come here.
#pragma once

#include "vesk/commands/command.h"

#include <string>
#include <vector>

namespace vesk {

enum complete_line_internal_reason : int { handle_brkchars = 0, handle_completions = 1, handle_help = 2 };

/// The word-break sets: the language default, command words (without '-'), and file names.
inline constexpr const char *default_word_break_characters = " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-";
inline constexpr const char *command_word_break_characters = " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,";
inline constexpr const char *filename_word_break_characters = " \t\n*|\"';:?><";
inline constexpr const char *completer_quote_characters = "'";

/// The word-break set that the last analysis of the line chose; the line editor reads it.
const char *current_word_break_characters();

/// The candidates for completing TEXT, which ends at POINT of LINE.
std::vector<std::string> complete_line(const char *text, const char *line, int point);
/// The analysis behind it; for `handle_brkchars` it only chooses the word-break set and returns nothing.
std::vector<std::string> complete_line_internal(const char *text, const char *line, int point,
                                                complete_line_internal_reason reason);

// The completers of command arguments.
std::vector<std::string> noop_completer(cmd_list_element *command, const char *text, const char *word);
std::vector<std::string> filename_completer(cmd_list_element *command, const char *text, const char *word);
/// Locations: FILE:SYMBOL, symbols, and source file names.
std::vector<std::string> location_completer(cmd_list_element *command, const char *text, const char *word);

/// What completing locations needs of the symbol tables; the floor of symbols installs it. With none installed there
/// are no symbols and no source files to offer.
class symbol_completion_source {
public:
  virtual ~symbol_completion_source() = default;
  /// The symbols whose names begin with TEXT, each made to replace WORD.
  virtual std::vector<std::string> make_symbol_completion_list(const char *text, const char *word) = 0;
  /// The same among the symbols of the source file FILE.
  virtual std::vector<std::string> make_file_symbol_completion_list(const char *text, const char *word,
                                                                    const char *file) = 0;
  /// The whole names of the source files that begin with TEXT.
  virtual std::vector<std::string> make_source_files_completion_list(const char *text, const char *word) = 0;
  /// The characters that end a word of an expression or location in the current language.
  virtual std::string word_break_characters() const { return default_word_break_characters; }
};
symbol_completion_source *&installed_symbol_completion();
/// Symbol names: what a command's arguments complete to unless it says otherwise.
std::vector<std::string> symbol_completer(cmd_list_element *command, const char *text, const char *word);

/// Every signal name beginning with WORD, ignoring case, in the order of the signals' numbers.
std::vector<std::string> signal_completer(cmd_list_element *command, const char *text, const char *word);
/// Command names, for `help`.
std::vector<std::string> command_completer(cmd_list_element *command, const char *text, const char *word);

/// The end of the word at STR: a break character outside quotes, or just after the closing quote.
const char *skip_quoted_chars(const char *str, const char *quote_characters, const char *break_characters);
const char *skip_quoted(const char *str);

/// The line editor's hooks: the word-break set for the line being edited, and the candidates one at a time.
char *vesk_completion_word_break_characters();
char *readline_line_completion_function(const char *text, int state);

} // namespace vesk
