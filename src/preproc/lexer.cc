// The lexer: turns prepared lines into preprocessing tokens, and buffers them for backing up and peeking.
#include "preproc/lexer.h"

#include "preproc/lexer_internals.h"

#include "preproc/charset.h"
#include "preproc/diagnostics.h"
#include "preproc/directives.h"

#include <cstdlib>
#include <cstring>

using namespace lexing;

namespace {

bool in_system_header(const cpp_reader *pfile) { return pfile->buffer && pfile->buffer->sysp != 0; }

bool is_cxx11(const cpp_reader *pfile) {
  return pfile->opts.cplusplus && (pfile->opts.lang == CLK_CXX11 || pfile->opts.lang == CLK_OSTRELCXX11);
}

/// "<" and the punctuators and digraphs that start with it; a header name where one is allowed.
void lex_less(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  if (pfile->state.angled_headers) {
    lex_string(pfile, result, buffer->cur - 1);
    if (result->type != CPP_LESS) return;
  }
  result->type = CPP_LESS;
  if (*buffer->cur == '=') {
    ++buffer->cur;
    result->type = CPP_LESS_EQ;
  } else if (*buffer->cur == '<') {
    ++buffer->cur;
    result->type = CPP_LSHIFT;
    if (*buffer->cur == '=') {
      ++buffer->cur;
      result->type = CPP_LSHIFT_EQ;
    }
  } else if (pfile->opts.digraphs) {
    if (*buffer->cur == ':') {
      // In C++11, "<::" not followed by ":" or ">" is "<" and "::".
      if (is_cxx11(pfile) && buffer->cur[1] == ':' && buffer->cur[2] != ':' && buffer->cur[2] != '>') return;
      ++buffer->cur;
      result->flags |= TF_DIGRAPH;
      result->type = CPP_OPEN_SQUARE;
    } else if (*buffer->cur == '%') {
      ++buffer->cur;
      result->flags |= TF_DIGRAPH;
      result->type = CPP_OPEN_BRACE;
    }
  }
}

/// ">" and the punctuators that start with it.
void lex_greater(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_GREATER;
  if (*buffer->cur == '=') {
    ++buffer->cur;
    result->type = CPP_GREATER_EQ;
  } else if (*buffer->cur == '>') {
    ++buffer->cur;
    result->type = CPP_RSHIFT;
    if (*buffer->cur == '=') {
      ++buffer->cur;
      result->type = CPP_RSHIFT_EQ;
    }
  }
}

/// "%" and the punctuators and digraphs that start with it.
void lex_percent(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_MOD;
  if (*buffer->cur == '=') {
    ++buffer->cur;
    result->type = CPP_MOD_EQ;
  } else if (pfile->opts.digraphs) {
    if (*buffer->cur == ':') {
      ++buffer->cur;
      result->flags |= TF_DIGRAPH;
      result->type = CPP_HASH;
      if (*buffer->cur == '%' && buffer->cur[1] == ':') {
        buffer->cur += 2;
        result->type = CPP_PASTE;
        result->val.token_no = 0;
      }
    } else if (*buffer->cur == '>') {
      ++buffer->cur;
      result->flags |= TF_DIGRAPH;
      result->type = CPP_CLOSE_BRACE;
    }
  }
}

/// "." and the punctuators that start with it, or a number that starts with a dot.
void lex_dot(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_DOT;
  if (is_digit(*buffer->cur)) {
    normalize_state nst;
    result->type = CPP_NUMBER;
    lex_number(pfile, &result->val.str, &nst);
    warn_about_normalization(pfile, result, &nst);
  } else if (*buffer->cur == '.' && buffer->cur[1] == '.') {
    buffer->cur += 2;
    result->type = CPP_ELLIPSIS;
  } else if (*buffer->cur == '*' && pfile->opts.cplusplus) {
    ++buffer->cur;
    result->type = CPP_DOT_STAR;
  }
}

/// "+" and the punctuators that start with it.
void lex_plus(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_PLUS;
  if (*buffer->cur == '+') {
    ++buffer->cur;
    result->type = CPP_PLUS_PLUS;
  } else if (*buffer->cur == '=') {
    ++buffer->cur;
    result->type = CPP_PLUS_EQ;
  }
}

/// "-" and the punctuators that start with it.
void lex_minus(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_MINUS;
  if (*buffer->cur == '>') {
    ++buffer->cur;
    result->type = CPP_DEREF;
    if (*buffer->cur == '*' && pfile->opts.cplusplus) {
      ++buffer->cur;
      result->type = CPP_DEREF_STAR;
    }
  } else if (*buffer->cur == '-') {
    ++buffer->cur;
    result->type = CPP_MINUS_MINUS;
  } else if (*buffer->cur == '=') {
    ++buffer->cur;
    result->type = CPP_MINUS_EQ;
  }
}

/// "&" and the punctuators that start with it.
void lex_ampersand(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_AND;
  if (*buffer->cur == '&') {
    ++buffer->cur;
    result->type = CPP_AND_AND;
  } else if (*buffer->cur == '=') {
    ++buffer->cur;
    result->type = CPP_AND_EQ;
  }
}

/// "|" and the punctuators that start with it.
void lex_bar(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_OR;
  if (*buffer->cur == '|') {
    ++buffer->cur;
    result->type = CPP_OR_OR;
  } else if (*buffer->cur == '=') {
    ++buffer->cur;
    result->type = CPP_OR_EQ;
  }
}

/// ":" and the punctuators and digraphs that start with it.
void lex_colon(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  result->type = CPP_COLON;
  if (*buffer->cur == ':' && pfile->opts.cplusplus) {
    ++buffer->cur;
    result->type = CPP_SCOPE;
  } else if (*buffer->cur == '>' && pfile->opts.digraphs) {
    ++buffer->cur;
    result->flags |= TF_DIGRAPH;
    result->type = CPP_CLOSE_SQUARE;
  }
}

/// A comment, "/" or "/="; false when the comment was skipped and no token is lexed yet.
bool lex_comment_or_division(cpp_reader *pfile, cpp_token *result) {
  cpp_buffer *buffer = pfile->buffer;
  const unsigned char *comment_start = buffer->cur;
  const unsigned char c = *buffer->cur;
  if (c == '*') {
    if (_cpp_skip_block_comment(pfile)) cpp_error(pfile, CPP_DL_ERROR, "unterminated comment");
  } else if (c == '/' && (pfile->opts.cplusplus_comments || in_system_header(pfile))) {
    if (pfile->opts.lang == CLK_OSTRELC89 && pfile->opts.cpp_pedantic && !buffer->warned_cplusplus_comments) {
      cpp_error(pfile, CPP_DL_PEDWARN, "C++ style comments are not allowed in ISO C90");
      cpp_error(pfile, CPP_DL_PEDWARN, "(this will be reported only once per input file)");
      buffer->warned_cplusplus_comments = true;
    }
    if (skip_line_comment(pfile) && pfile->opts.warn_comments) cpp_warning(pfile, CPP_W_COMMENTS, "multi-line comment");
  } else if (c == '=') {
    ++buffer->cur;
    result->type = CPP_DIV_EQ;
    return true;
  } else {
    result->type = CPP_DIV;
    return true;
  }
  if (!pfile->state.save_comments) {
    result->flags |= TF_PREV_WHITE;
    return false;
  }
  save_comment(pfile, result, comment_start, c);
  return true;
}

/// Characters that are whole punctuators, or parts of them, and can start nothing else: in a skipped group their
/// tokens have no effect. "/" (comments), "#" and "%" (directives, where they begin the line) are not among them.
struct plain_punctuator_table {
  bool plain[256]{};
  constexpr plain_punctuator_table() {
    for (const unsigned char c : std::string_view("()[]{},;+-*=!^&|~<>.:?@")) plain[c] = true;
  }
};
constexpr plain_punctuator_table plain_punctuators;

/// Whether the rest of the line may be skipped by `skip_plain_line`: a freshly prepared line of a skipped group,
/// with no splice or trigraph to note and no column that needs a new line map, while no token is kept.
bool plain_skipping_p(const cpp_reader *pfile, const cpp_buffer *buffer) {
  if (!pfile->state.skipping || pfile->state.parsing_args || pfile->keep_tokens || pfile->forced_token_location_p ||
      pfile->overlaid_buffer || pfile->opts.traditional || buffer->notes.size() != 1)
    return false;
  return pfile->line_table->linemap_column_fits(buffer_column(buffer, buffer->notes.front().pos));
}

struct plain_skip {
  /// The newline was reached; otherwise the buffer stands at a token that the lexer must read itself.
  bool line_ended = false;
  /// Some token was skipped.
  bool skipped = false;
  /// White space stands before the token where skipping stopped.
  bool white = false;
};

/// Skips the tokens of a line of a skipped group that have no effect beyond entering identifiers, as lexing them one
/// by one would. It stops at anything else: comments, literals with escapes, prefixes or suffixes, characters that
/// draw diagnostics or extend identifiers, and "#" or "%" at the start of the line. Every column of the line fits its
/// layout, so the locations that lexing would take only raise the highest location to that of the newline.
plain_skip skip_plain_line(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  const unsigned char *cur = buffer->cur;
  plain_skip result;
  const auto stop = [&](const unsigned char *at) {
    buffer->cur = at;
    return result;
  };
  for (;;) {
    const unsigned char c = *cur;
    if (c == ' ' || c == '\t') {
      result.white = true;
      ++cur;
      continue;
    }
    const unsigned char *start = cur++;
    if (c == '\n') {
      result.line_ended = true;
      return stop(cur);
    }
    if (is_idst(c)) {
      uint32_t hash = ht_hash_step(0, c);
      while (is_idnum(*cur)) hash = ht_hash_step(hash, *cur++);
      if (*cur == '$' || *cur == '\\' || *cur == '\'' || *cur == '"' || *cur >= 0x80) return stop(start);
      const auto length = static_cast<size_t>(cur - start);
      ht_lookup_with_hash(*pfile->hash_table, {reinterpret_cast<const char *>(start), length},
                          ht_hash_finish(hash, length), HT_ALLOC);
    } else if (is_digit(c) || (c == '.' && is_digit(*cur))) {
      for (;; ++cur) {
        const unsigned char n = *cur;
        if (is_idnum(n) || n == '.') continue;
        const unsigned char previous = cur[-1];
        if ((n == '+' || n == '-') && (previous == 'e' || previous == 'E' ||
                                       ((previous == 'p' || previous == 'P') && pfile->opts.extended_numbers)))
          continue;
        break;
      }
      if (*cur == '$' || *cur == '\\' || *cur >= 0x80) return stop(start);
    } else if (c == '"' || c == '\'') {
      if (pfile->opts.user_literals) return stop(start);
      while (*cur != c) {
        if (*cur == '\\' || *cur == '\n') return stop(start);
        ++cur;
      }
      ++cur;
    } else if (!plain_punctuators.plain[c] && !((c == '#' || c == '%') && result.skipped)) {
      return stop(start);
    }
    result.skipped = true;
    result.white = false;
  }
}

} // namespace

bool _cpp_get_fresh_line(cpp_reader *pfile) {
  // No new line until the current directive ends.
  if (pfile->state.in_directive) return false;
  for (;;) {
    cpp_buffer *buffer = pfile->buffer;
    if (!buffer->need_line) return true;
    if (buffer->next_line < buffer->rlimit) {
      _cpp_clean_line(pfile);
      return true;
    }
    if (pfile->state.parsing_args) return false;
    if (buffer->buf != buffer->rlimit && buffer->next_line > buffer->rlimit && !buffer->from_stage3)
      buffer->next_line = buffer->rlimit;
    const bool return_at_eof = buffer->return_at_eof;
    _cpp_pop_buffer(pfile);
    if (!pfile->buffer || return_at_eof) return false;
  }
}

cpp_token *_cpp_lex_direct(cpp_reader *pfile) {
  cpp_token *result = pfile->cur_token++;

fresh_line:
  result->flags = 0;
  cpp_buffer *buffer = pfile->buffer;
  // Past the end of the main file every token is the end.
  if (!buffer) {
    result->type = CPP_EOF;
    result->src_loc = pfile->line_table->highest_line();
    return result;
  }
  if (buffer->need_line) {
    if (pfile->state.in_deferred_pragma) {
      result->type = CPP_PRAGMA_EOL;
      pfile->state.in_deferred_pragma = false;
      if (!pfile->state.pragma_allow_expansion) --pfile->state.prevent_expansion;
      return result;
    }
    if (!_cpp_get_fresh_line(pfile)) {
      result->type = CPP_EOF;
      if (!pfile->state.in_directive) {
        result->src_loc = pfile->line_table->highest_line();
        result->flags = TF_BOL;
      }
      return result;
    }
    if (!pfile->keep_tokens) {
      pfile->cur_run = &pfile->base_run;
      result = pfile->base_run.base;
      pfile->cur_token = result + 1;
    }
    result->flags = TF_BOL;
    if (pfile->state.parsing_args == 2) result->flags |= TF_PREV_WHITE;
  }
  buffer = pfile->buffer;

  // Most lines of a skipped group are only scanned.
  if (result->flags == TF_BOL && plain_skipping_p(pfile, buffer)) {
    const plain_skip skipped = skip_plain_line(pfile);
    // Each token read outside a directive ends the include-guard candidate.
    if (skipped.skipped) pfile->mi_valid = false;
    if (skipped.line_ended) {
      pfile->line_table->linemap_position_for_column(buffer_column(buffer, buffer->cur));
      if (buffer->cur < buffer->rlimit) increment_line(pfile, 0);
      buffer->need_line = true;
      goto fresh_line;
    }
    if (skipped.skipped) result->flags = 0;
    if (skipped.white) result->flags |= TF_PREV_WHITE;
  }

update_tokens_line:
  result->src_loc = pfile->line_table->highest_line();

skip_white:
  if (buffer->cur >= buffer->notes[buffer->cur_note].pos && !pfile->overlaid_buffer)
    _cpp_process_line_notes(pfile, false);
  unsigned char c = *buffer->cur++;
  result->src_loc = pfile->forced_token_location_p
                        ? *pfile->forced_token_location_p
                        : pfile->line_table->linemap_position_for_column(buffer_column(buffer, buffer->cur));

  switch (c) {
  case ' ':
  case '\t':
  case '\f':
  case '\v':
  case '\0':
    result->flags |= TF_PREV_WHITE;
    // A single blank, the common case, needs neither the loop nor its diagnostics.
    if ((c != ' ' && c != '\t') || is_nvspace(*buffer->cur)) skip_whitespace(pfile, c);
    goto skip_white;

  case '\n':
    if (buffer->cur < buffer->rlimit) increment_line(pfile, 0);
    buffer->need_line = true;
    goto fresh_line;

  case '0':
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7':
  case '8':
  case '9': {
    normalize_state nst;
    result->type = CPP_NUMBER;
    lex_number(pfile, &result->val.str, &nst);
    warn_about_normalization(pfile, result, &nst);
    break;
  }

  case 'L':
  case 'u':
  case 'U':
  case 'R':
    if (c == 'L' || pfile->opts.rliterals || (c != 'R' && pfile->opts.uliterals)) {
      const unsigned char *p = buffer->cur;
      if ((*p == '\'' && c != 'R') || *p == '"' || (*p == 'R' && c != 'R' && p[1] == '"' && pfile->opts.rliterals) ||
          (*p == '8' && c == 'u' && (p[1] == '"' || (p[1] == 'R' && p[2] == '"' && pfile->opts.rliterals)))) {
        lex_string(pfile, result, buffer->cur - 1);
        break;
      }
    }
    [[fallthrough]];
  case '_':
  case 'a':
  case 'b':
  case 'c':
  case 'd':
  case 'e':
  case 'f':
  case 'g':
  case 'h':
  case 'i':
  case 'j':
  case 'k':
  case 'l':
  case 'm':
  case 'n':
  case 'o':
  case 'p':
  case 'q':
  case 'r':
  case 's':
  case 't':
  case 'v':
  case 'w':
  case 'x':
  case 'y':
  case 'z':
  case 'A':
  case 'B':
  case 'C':
  case 'D':
  case 'E':
  case 'F':
  case 'G':
  case 'H':
  case 'I':
  case 'J':
  case 'K':
  case 'M':
  case 'N':
  case 'O':
  case 'P':
  case 'Q':
  case 'S':
  case 'T':
  case 'V':
  case 'W':
  case 'X':
  case 'Y':
  case 'Z': {
    normalize_state nst;
    result->type = CPP_NAME;
    // A name that no "$" or backslash continues is looked up here; `lex_identifier` scans the others again.
    const unsigned char *base = buffer->cur - 1, *cur = buffer->cur;
    uint32_t hash = ht_hash_step(0, c);
    while (is_idnum(*cur)) hash = ht_hash_step(hash, *cur++);
    if (*cur != '$' && *cur != '\\') {
      buffer->cur = cur;
      const auto length = static_cast<size_t>(cur - base);
      cpp_hashnode *node = ht_lookup_with_hash(*pfile->hash_table, {reinterpret_cast<const char *>(base), length},
                                               ht_hash_finish(hash, length), HT_ALLOC);
      result->val.node.node = result->val.node.spelling = node;
      identifier_diagnostics(pfile, node);
    } else {
      result->val.node.node = lex_identifier(pfile, base, false, &nst, &result->val.node.spelling);
    }
    warn_about_normalization(pfile, result, &nst);
    // A C++ named operator is the punctuator that it stands for, and keeps its node.
    if (result->val.node.node->flags & HN_OPERATOR) {
      result->flags |= TF_NAMED_OP;
      result->type = static_cast<cpp_ttype>(result->val.node.node->directive_index);
    }
    break;
  }

  case '\'':
  case '"': lex_string(pfile, result, buffer->cur - 1); break;

  case '/':
    if (lex_comment_or_division(pfile, result)) break;
    goto update_tokens_line;

  case '<': lex_less(pfile, result); break;

  case '>': lex_greater(pfile, result); break;

  case '%': lex_percent(pfile, result); break;

  case '.': lex_dot(pfile, result); break;

  case '+': lex_plus(pfile, result); break;

  case '-': lex_minus(pfile, result); break;

  case '&': lex_ampersand(pfile, result); break;

  case '|': lex_bar(pfile, result); break;

  case ':': lex_colon(pfile, result); break;

  case '*':
  case '=':
  case '!':
  case '^': {
    const cpp_ttype plain = c == '*' ? CPP_MULT : c == '=' ? CPP_EQ : c == '!' ? CPP_NOT : CPP_XOR;
    const cpp_ttype with_eq = c == '*' ? CPP_MULT_EQ : c == '=' ? CPP_EQ_EQ : c == '!' ? CPP_NOT_EQ : CPP_XOR_EQ;
    result->type = plain;
    if (*buffer->cur == '=') {
      ++buffer->cur;
      result->type = with_eq;
    }
    break;
  }

  case '#':
    result->type = CPP_HASH;
    if (*buffer->cur == '#') {
      ++buffer->cur;
      result->type = CPP_PASTE;
      result->val.token_no = 0;
    }
    break;

  case '?': result->type = CPP_QUERY; break;
  case '~': result->type = CPP_COMPL; break;
  case ',': result->type = CPP_COMMA; break;
  case '(': result->type = CPP_OPEN_PAREN; break;
  case ')': result->type = CPP_CLOSE_PAREN; break;
  case '[': result->type = CPP_OPEN_SQUARE; break;
  case ']': result->type = CPP_CLOSE_SQUARE; break;
  case '{': result->type = CPP_OPEN_BRACE; break;
  case '}': result->type = CPP_CLOSE_BRACE; break;
  case ';': result->type = CPP_SEMICOLON; break;
  case '@': result->type = CPP_ATSIGN; break;

  case '$':
  case '\\': {
    const unsigned char *base = --buffer->cur;
    normalize_state nst;
    if (forms_identifier_p(pfile, true, &nst)) {
      result->type = CPP_NAME;
      result->val.node.node = lex_identifier(pfile, base, true, &nst, &result->val.node.spelling);
      warn_about_normalization(pfile, result, &nst);
      break;
    }
    ++buffer->cur;
    create_literal(pfile, result, buffer->cur - 1, 1, CPP_OTHER);
    break;
  }

  default: create_literal(pfile, result, buffer->cur - 1, 1, CPP_OTHER); break;
  }
  return result;
}

const cpp_token *_cpp_lex_token(cpp_reader *pfile) {
  cpp_token *result = nullptr;
  for (;;) {
    if (pfile->cur_token == pfile->cur_run->limit) {
      pfile->cur_run = next_tokenrun(pfile->cur_run);
      pfile->cur_token = pfile->cur_run->base;
    }
    if (pfile->cur_token < pfile->cur_run->base || pfile->cur_token >= pfile->cur_run->limit) std::abort();

    if (pfile->lookaheads) {
      --pfile->lookaheads;
      result = pfile->cur_token++;
    } else {
      result = _cpp_lex_direct(pfile);
    }

    if (result->flags & TF_BOL) {
      // While looking for a macro's "(", a "#" is not a directive.
      if (result->type == CPP_HASH && pfile->state.parsing_args != 1) {
        if (_cpp_handle_directive(pfile, (result->flags & TF_PREV_WHITE) != 0)) {
          if (pfile->directive_result.type == CPP_PADDING) continue;
          result = &pfile->directive_result;
        }
      } else if (pfile->state.in_deferred_pragma) {
        result = &pfile->directive_result;
      }
      if (pfile->cb.line_change && !pfile->state.skipping)
        pfile->cb.line_change(pfile, result, pfile->state.parsing_args);
    }

    if (pfile->state.in_directive || pfile->state.in_deferred_pragma) break;
    // A token outside directives ends the include-guard candidate.
    pfile->mi_valid = false;
    if (!pfile->state.skipping || result->type == CPP_EOF) break;
  }
  return result;
}

namespace {

/// Gives tokens lexed from the buffer back to the lexer.
void backup_direct_tokens(cpp_reader *pfile, unsigned count) {
  pfile->lookaheads += count;
  while (count--) {
    --pfile->cur_token;
    if (pfile->cur_token == pfile->cur_run->base && pfile->cur_run->prev && count) {
      pfile->cur_run = pfile->cur_run->prev;
      pfile->cur_token = pfile->cur_run->limit;
    }
  }
}

const cpp_token *token_in_context(const cpp_context &context, unsigned index) {
  if (context.tokens_kind == TOKENS_KIND_DIRECT) return context.first_token + index;
  return context.first_ptr[index];
}

} // namespace

unsigned _cpp_remaining_tokens_num_in_context(const cpp_context &context) {
  switch (context.tokens_kind) {
  case TOKENS_KIND_DIRECT: return static_cast<unsigned>(context.last_token - context.first_token);
  case TOKENS_KIND_INDIRECT:
  case TOKENS_KIND_EXTENDED: return static_cast<unsigned>(context.last_ptr - context.first_ptr);
  }
  std::abort();
}

const cpp_token *cpp_peek_token(cpp_reader *pfile, int index) {
  auto wanted = static_cast<unsigned>(index);
  for (const cpp_context *context = pfile->context; context->prev; context = context->prev) {
    const unsigned size = _cpp_remaining_tokens_num_in_context(*context);
    if (wanted < size) return token_in_context(*context, wanted);
    wanted -= size;
  }
  // The tokens read now must stay valid, and are given back afterwards, the end of the input too.
  ++pfile->keep_tokens;
  const cpp_token *token = nullptr;
  unsigned lexed = 0;
  do {
    token = _cpp_lex_token(pfile);
    ++lexed;
  } while (token->type != CPP_EOF && lexed <= wanted);
  backup_direct_tokens(pfile, lexed);
  --pfile->keep_tokens;
  return token;
}

cpp_hashnode *_cpp_lex_identifier(cpp_reader *pfile, std::string_view name) {
  cpp_hashnode *result = cpp_lookup(pfile, name);
  identifier_diagnostics(pfile, result);
  return result;
}

bool cpp_ideq(const cpp_token &token, std::string_view text) {
  return token.type == CPP_NAME && token.val.node.node->name() == text;
}

void cpp_force_token_locations(cpp_reader *pfile, const source_location *location) {
  pfile->forced_token_location_p = location;
}

void cpp_stop_forcing_token_locations(cpp_reader *pfile) { pfile->forced_token_location_p = nullptr; }

const std::vector<cpp_comment> &cpp_get_comments(cpp_reader *pfile) { return pfile->comments; }