// The directive layer: the dispatcher that the lexer calls at a "#" that begins a line, and the definitions and
// assertions that a program runs as directives over a text.
#pragma once

#include "libquarn/format.h"
#include "preproc/reader.h"

#include <optional>
#include <string>
#include <vector>

enum directive_flag : uint8_t {
  /// Processed even while skipping.
  DIR_CONDITIONAL = 0x01,
  /// Opens a conditional; any other directive ends the include-guard candidate.
  DIR_OPENS_CONDITIONAL = 0x02,
  /// Takes a header name.
  DIR_INCLUDE = 0x04,
  /// Still honoured in already-preprocessed input.
  DIR_IN_PREPROCESSED = 0x08,
  /// Operands are macro-expanded in traditional mode.
  DIR_EXPAND = 0x10,
  DIR_DEPRECATED = 0x20,
};

enum directive_origin : uint8_t { ORIGIN_KR, ORIGIN_C89, ORIGIN_EXTENSION };

/// One row of the directive table.
struct directive {
  void (*handler)(cpp_reader *);
  std::string_view name;
  uint16_t length;
  directive_origin origin;
  uint8_t flags;
};

/// The row of a directive code.
const directive &directive_row(directive_code code);
/// Whether the directive being run is `code`.
bool directive_is(const cpp_reader *pfile, directive_code code);

/// One answer of an assertion predicate.
struct answer {
  answer *next = nullptr;
  std::vector<cpp_token> tokens;
};

/// The operand of #include and its kin.
struct include_operand {
  std::string name;
  bool angle_brackets = false;
  source_location location = unknown_location;
};

/// What the directive handlers share with pragmas and traditional mode.
void start_directive(cpp_reader *pfile);
void end_directive(cpp_reader *pfile, bool skip_line);
/// Leaves every macro context and drops what is left of the line.
void skip_rest_of_line(cpp_reader *pfile);
/// Complains about tokens before the end of the line.
void check_eol(cpp_reader *pfile, bool expand);
/// The token that the lexer gave last, across token runs; none before the first.
const cpp_token *previous_token(const cpp_reader *pfile);
/// The next expanded token that is not padding.
const cpp_token *get_token_no_padding(cpp_reader *pfile);
/// Tells the call-backs that #ifdef, #ifndef or defined tested a name, and marks its macro used.
void _cpp_note_macro_test(cpp_reader *pfile, cpp_hashnode *node);
/// Whether a tested name counts as defined: a macro, and not a conditional one.
bool _cpp_defined_macro_p(const cpp_hashnode *node);
/// With `comments`, the comment tokens after the name are collected there; for `#pragma dependency` nothing after
/// the name is looked at.
std::optional<include_operand> parse_include(cpp_reader *pfile, std::vector<const cpp_token *> *comments);
/// Runs a directive over a text, as if it stood on a line of its own.
void run_directive(cpp_reader *pfile, directive_code code, std::string_view text);
/// Whether the input is the main file.
bool cpp_in_primary_file(const cpp_reader *pfile);
/// A copy of `text` that lives as long as the reader.
std::string_view cpp_stored_text(cpp_reader *pfile, std::string_view text);

/// 1 when the line was a directive and has been consumed; 0 when it is ordinary text.
int _cpp_handle_directive(cpp_reader *pfile, bool indented);
void _cpp_init_directives(cpp_reader *pfile);
void cpp_define(cpp_reader *pfile, std::string_view text);
/// `cpp_define` of a formatted text.
template <class... Args>
void cpp_define_formatted(cpp_reader *pfile, format_string<Args...> format, const Args &...arguments) {
  std::string text;
  vformat_to(text, format.text, format_arguments(arguments...));
  cpp_define(pfile, text);
}
/// Runs #define over the text as it stands.
void _cpp_define_builtin(cpp_reader *pfile, std::string_view text);
void cpp_undef(cpp_reader *pfile, std::string_view name);
void cpp_assert(cpp_reader *pfile, std::string_view text);
void cpp_unassert(cpp_reader *pfile, std::string_view text);
void cpp_undef_all(cpp_reader *pfile);
/// True on a syntax error; otherwise `value` is 1 when the predicate holds.
bool _cpp_test_assertion(cpp_reader *pfile, unsigned *value);
