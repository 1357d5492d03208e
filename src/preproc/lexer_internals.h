// What the lexer's parts share: character classes and the helpers one part calls in another.
#pragma once

#include "preproc/lexer.h"

namespace lexing {

constexpr bool is_nvspace(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\0'; }
constexpr bool is_vspace(unsigned char c) { return c == '\n' || c == '\r'; }
constexpr bool is_idst(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

struct identifier_table {
  bool idnum[256]{};
  inline constexpr identifier_table() {
    for (unsigned c = 0; c < 256; ++c)
      idnum[c] = is_idst(static_cast<unsigned char>(c)) || is_digit(static_cast<unsigned char>(c));
  }
};
inline constexpr identifier_table identifier_chars;
inline bool is_idnum(unsigned char c) { return identifier_chars.idnum[c]; }

struct trigraph_table {
  unsigned char map[256]{};
  inline constexpr trigraph_table() {
    map['='] = '#';
    map[')'] = ']';
    map['!'] = '|';
    map['('] = '[';
    map['\''] = '^';
    map['>'] = '}';
    map['/'] = '\\';
    map['<'] = '{';
    map['-'] = '~';
  }
};
inline constexpr trigraph_table trigraphs;

inline unsigned buffer_column(const cpp_buffer *buffer, const unsigned char *cur) {
  return static_cast<unsigned>(cur - buffer->line_base);
}
void increment_line(cpp_reader *pfile, unsigned column_hint);

/// True when the line comment ran over a line splice.
bool skip_line_comment(cpp_reader *pfile);
void skip_whitespace(cpp_reader *pfile, unsigned char c);
/// `from` is the second character of the comment's opener; `type` is "*" or "/".
void save_comment(cpp_reader *pfile, cpp_token *token, const unsigned char *from, unsigned char type);

void create_literal(cpp_reader *pfile, cpp_token *token, const unsigned char *base, size_t len, cpp_ttype type);
/// `forms_identifier_p` where the next character is a "$" or a backslash.
bool forms_dollar_or_ucn_p(cpp_reader *pfile, bool first, normalize_state *state);
/// Whether a "$" or a UCN continues (or starts) an identifier here; consumes it when it does.
inline bool forms_identifier_p(cpp_reader *pfile, bool first, normalize_state *state) {
  const unsigned char c = *pfile->buffer->cur;
  return (c == '$' || c == '\\') && forms_dollar_or_ucn_p(pfile, first, state);
}
/// `identifier_diagnostics` for a node that may draw one.
void report_identifier(cpp_reader *pfile, cpp_hashnode *node);
inline void identifier_diagnostics(cpp_reader *pfile, cpp_hashnode *node) {
  if ((node->flags & HN_DIAGNOSTIC) && !pfile->state.skipping) report_identifier(pfile, node);
}
/// `base` is the identifier's first character; `starts_ucn` when that is a "$" or a UCN already consumed.
cpp_hashnode *lex_identifier(cpp_reader *pfile, const unsigned char *base, bool starts_ucn, normalize_state *nst,
                             cpp_hashnode **spelling);
void lex_number(cpp_reader *pfile, cpp_string *number, normalize_state *nst);
/// A quoted literal or a header name; `base` is its first character (a prefix, a quote or "<").
void lex_string(cpp_reader *pfile, cpp_token *token, const unsigned char *base);

void report_normalization(cpp_reader *pfile, const cpp_token *token, const normalize_state *s);
[[gnu::always_inline]] inline void warn_about_normalization(cpp_reader *pfile, const cpp_token *token,
                                                            const normalize_state *s) {
  if (pfile->opts.warn_normalize < s->level && !pfile->state.skipping) report_normalization(pfile, token, s);
}

} // namespace lexing
