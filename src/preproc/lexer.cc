// The lexer: prepares one logical line at a time and turns it into preprocessing tokens.
#include "preproc/lexer.h"

#include "preproc/charset.h"
#include "preproc/diagnostics.h"
#include "preproc/directives.h"

#include <emmintrin.h>

#include <bit>

#include <cstdlib>
#include <cstring>

namespace {

constexpr bool is_nvspace(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\0'; }
constexpr bool is_vspace(unsigned char c) { return c == '\n' || c == '\r'; }
constexpr bool is_idst(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

struct identifier_table {
  bool idnum[256]{};
  constexpr identifier_table() {
    for (unsigned c = 0; c < 256; ++c)
      idnum[c] = is_idst(static_cast<unsigned char>(c)) || is_digit(static_cast<unsigned char>(c));
  }
};
constexpr identifier_table identifier_chars;
inline bool is_idnum(unsigned char c) { return identifier_chars.idnum[c]; }

struct trigraph_table {
  unsigned char map[256]{};
  constexpr trigraph_table() {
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
constexpr trigraph_table trigraphs;

/// The characters at which the line scanner stops.
struct stop_table {
  bool stop[256]{};
  constexpr stop_table() { stop['\n'] = stop['\r'] = stop['\\'] = stop['?'] = true; }
};
constexpr stop_table line_stops;

/// The next newline, carriage return, backslash or question mark; the buffer's sentinel ends every search. Up to an
/// aligned address byte by byte, then 16 bytes at a time: aligned blocks end at most 15 bytes past the sentinel, which
/// the spare bytes after a file's text cover.
unsigned char *search_line_fast(unsigned char *s) {
  while (reinterpret_cast<uintptr_t>(s) % 16 != 0) {
    if (line_stops.stop[*s]) return s;
    ++s;
  }
  const __m128i newline = _mm_set1_epi8('\n'), carriage_return = _mm_set1_epi8('\r');
  const __m128i backslash = _mm_set1_epi8('\\'), question_mark = _mm_set1_epi8('?');
  for (;; s += 16) {
    const __m128i data = _mm_load_si128(reinterpret_cast<const __m128i *>(s));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(data, newline), _mm_cmpeq_epi8(data, carriage_return)),
                     _mm_or_si128(_mm_cmpeq_epi8(data, backslash), _mm_cmpeq_epi8(data, question_mark)));
    if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(hits))) return s + std::countr_zero(found);
  }
}

void add_line_note(cpp_buffer *buffer, const unsigned char *pos, unsigned type) {
  if (buffer->notes.size() == buffer->notes.capacity()) buffer->notes.reserve(buffer->notes.size() * 2 + 200);
  buffer->notes.push_back({pos, type});
}

unsigned buffer_column(const cpp_buffer *buffer, const unsigned char *cur) {
  return static_cast<unsigned>(cur - buffer->line_base);
}

linenum_type current_line(cpp_reader *pfile) {
  const line_map_ordinary *map = pfile->line_table->newest_ordinary_map();
  return map ? map->line_of(pfile->line_table->highest_line()) : 0;
}

void increment_line(cpp_reader *pfile, unsigned column_hint) {
  pfile->line_table->linemap_line_start(current_line(pfile) + 1, column_hint);
}

} // namespace

unsigned char _cpp_trigraph_map(unsigned char c) { return trigraphs.map[c]; }

void _cpp_clean_line(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  buffer->cur_note = 0;
  buffer->notes.clear();
  // Line preparation writes into the text, which the file layer owns and gives us writable.
  auto *s = const_cast<unsigned char *>(buffer->next_line);
  buffer->cur = buffer->line_base = s;
  buffer->need_line = false;
  const unsigned char *rlimit = buffer->rlimit;
  unsigned char *d = s;

  if (buffer->from_stage3) {
    while (*s != '\n' && *s != '\r') ++s;
    d = s;
    if (*s == '\r' && s != rlimit && s[1] == '\n') ++s;
  } else {
    // While nothing needs rewriting, the text is only scanned.
    const unsigned char *backslash = nullptr;
    bool slow = false;
    for (;;) {
      s = search_line_fast(s);
      if (*s == '\\') {
        backslash = s++;
        continue;
      }
      if (*s == '?') {
        if (s[1] == '?' && trigraphs.map[s[2]]) {
          add_line_note(buffer, s, s[2]);
          if (pfile->opts.trigraphs) {
            d = s;
            *d = trigraphs.map[s[2]];
            s += 2;
            slow = true;
            break;
          }
        }
        ++s;
        continue;
      }
      d = s;
      if (s == rlimit) break;
      if (*s == '\r' && s[1] == '\n') {
        ++s;
        if (s == rlimit) break;
      }
      if (!backslash) break;
      unsigned char *p = d;
      while (p > backslash + 1 && is_nvspace(p[-1])) --p;
      if (p - 1 != backslash) break;
      add_line_note(buffer, p - 1, p != d ? ' ' : '\\');
      d = p - 2;
      buffer->next_line = p - 1;
      slow = true;
      break;
    }

    // Copies the rest of the logical line down over what was removed.
    while (slow) {
      const unsigned char c = *++s;
      *++d = c;
      if (c == '\n' || c == '\r') {
        if (c == '\r' && s != rlimit && s[1] == '\n') ++s;
        if (s == rlimit) break;
        unsigned char *p = d;
        while (p != buffer->line_base && is_nvspace(p[-1])) --p;
        if (p == buffer->line_base || p[-1] != '\\') break;
        add_line_note(buffer, p - 1, p != d ? ' ' : '\\');
        d = p - 2;
        buffer->next_line = p - 1;
      } else if (c == '?' && s[1] == '?' && trigraphs.map[s[2]]) {
        add_line_note(buffer, d, s[2]);
        if (pfile->opts.trigraphs) {
          *d = trigraphs.map[s[2]];
          s += 2;
        }
      }
    }
  }

  if (*d != '\n') *d = '\n';
  // A sentinel that is never processed.
  add_line_note(buffer, d + 1, '\n');
  buffer->next_line = s + 1;
}

namespace {

/// Within comments only the trigraph of a backslash that splices lines is reported.
bool warn_in_comment(cpp_reader *pfile, const _cpp_line_note *note) {
  if (note->type != '/') return false;
  if (pfile->opts.trigraphs) return note[1].pos == note->pos;
  const unsigned char *cur = note->pos + 3;
  while (is_nvspace(*cur)) ++cur;
  return *cur == '\n' && cur < note[1].pos;
}

} // namespace

void _cpp_process_line_notes(cpp_reader *pfile, bool in_comment) {
  cpp_buffer *buffer = pfile->buffer;
  for (;;) {
    _cpp_line_note *note = &buffer->notes[buffer->cur_note];
    if (note->pos > buffer->cur) break;
    ++buffer->cur_note;
    const unsigned col = buffer_column(buffer, note->pos + 1);
    const source_location line = pfile->line_table->highest_line();
    if (note->type == '\\' || note->type == ' ') {
      if (note->type == ' ' && !in_comment)
        cpp_error_with_line(pfile, CPP_DL_WARNING, line, col, "backslash and newline separated by space");
      if (buffer->next_line > buffer->rlimit) {
        cpp_error_with_line(pfile, CPP_DL_PEDWARN, line, col, "backslash-newline at end of file");
        buffer->next_line = buffer->rlimit;
      }
      buffer->line_base = note->pos;
      increment_line(pfile, 0);
    } else if (trigraphs.map[note->type]) {
      if (pfile->opts.warn_trigraphs && (!in_comment || warn_in_comment(pfile, note))) {
        const unsigned char third = static_cast<unsigned char>(note->type);
        if (pfile->opts.trigraphs)
          cpp_warning_with_line(pfile, CPP_W_TRIGRAPHS, line, col, "trigraph ??%c converted to %c", third,
                                trigraphs.map[third]);
        else
          cpp_warning_with_line(pfile, CPP_W_TRIGRAPHS, line, col, "trigraph ??%c ignored, use -trigraphs to enable",
                                third);
      }
    } else if (note->type != 0) {
      std::abort();
    }
  }
}

bool _cpp_skip_block_comment(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  const unsigned char *cur = buffer->cur;
  ++cur;
  if (*cur == '/') ++cur;
  for (;;) {
    // Comments are often decorated with asterisks, so look for the slash.
    const unsigned char c = *cur++;
    if (c == '/') {
      if (cur[-2] == '*') break;
      if (pfile->opts.warn_comments && cur[0] == '*' && cur[1] != '/') {
        buffer->cur = cur;
        cpp_warning_with_line(pfile, CPP_W_COMMENTS, pfile->line_table->highest_line(), buffer_column(buffer, cur),
                              "\"/*\" within comment");
      }
    } else if (c == '\n') {
      buffer->cur = cur - 1;
      _cpp_process_line_notes(pfile, true);
      if (buffer->next_line >= buffer->rlimit) return true;
      _cpp_clean_line(pfile);
      increment_line(pfile, static_cast<unsigned>(buffer->next_line - buffer->line_base));
      cur = buffer->cur;
    }
  }
  buffer->cur = cur;
  _cpp_process_line_notes(pfile, true);
  return false;
}

namespace {

/// True when the line comment ran over a line splice.
bool skip_line_comment(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  const source_location orig_line = pfile->line_table->highest_line();
  while (*buffer->cur != '\n') ++buffer->cur;
  _cpp_process_line_notes(pfile, true);
  return orig_line != pfile->line_table->highest_line();
}

void skip_whitespace(cpp_reader *pfile, unsigned char c) {
  cpp_buffer *buffer = pfile->buffer;
  bool saw_nul = false;
  do {
    if (c == ' ' || c == '\t') {
    } else if (c == '\0') {
      saw_nul = true;
    } else if (pfile->state.in_directive && pfile->opts.cpp_pedantic) {
      cpp_error_with_line(pfile, CPP_DL_PEDWARN, pfile->line_table->highest_line(), buffer_column(buffer, buffer->cur),
                          "%s in preprocessing directive", c == '\f' ? "form feed" : "vertical tab");
    }
    c = *buffer->cur++;
  } while (is_nvspace(c));
  if (saw_nul) cpp_error(pfile, CPP_DL_WARNING, "null character(s) ignored");
  --buffer->cur;
}

/// A copy of a spelling, NUL-terminated, in the unaligned scratch storage.
cpp_string copy_spelling(cpp_reader *pfile, const unsigned char *base, size_t len) {
  unsigned char *dest = _cpp_unaligned_alloc(pfile, len + 1);
  std::memcpy(dest, base, len);
  dest[len] = '\0';
  return {static_cast<uint32_t>(len), dest};
}

void create_literal(cpp_reader *pfile, cpp_token *token, const unsigned char *base, size_t len, cpp_ttype type) {
  token->type = type;
  token->val.str = copy_spelling(pfile, base, len);
}

/// Whether a "$" or a UCN continues (or starts) an identifier here; consumes it when it does.
bool forms_identifier_p(cpp_reader *pfile, bool first, normalize_state *state) {
  cpp_buffer *buffer = pfile->buffer;
  if (*buffer->cur != '$' && *buffer->cur != '\\') return false;
  if (*buffer->cur == '$') {
    if (!pfile->opts.dollars_in_ident) return false;
    ++buffer->cur;
    if (pfile->opts.warn_dollars && !pfile->state.skipping) {
      pfile->opts.warn_dollars = false;
      cpp_error(pfile, CPP_DL_PEDWARN, "'$' in identifier or number");
    }
    return true;
  }
  if (pfile->opts.extended_identifiers && *buffer->cur == '\\' && (buffer->cur[1] == 'u' || buffer->cur[1] == 'U')) {
    buffer->cur += 2;
    if (_cpp_valid_ucn(pfile, &buffer->cur, buffer->rlimit, first ? ucn_identifier_start : ucn_identifier_inside,
                       state))
      return true;
    buffer->cur -= 2;
  }
  return false;
}

void identifier_diagnostics(cpp_reader *pfile, cpp_hashnode *node) {
  if (!(node->flags & HN_DIAGNOSTIC) || pfile->state.skipping) return;
  if ((node->flags & HN_POISONED) && !pfile->state.poisoned_ok)
    cpp_error(pfile, CPP_DL_ERROR, "attempt to use poisoned \"%s\"", node->name());
  if (node == pfile->spec_nodes.n__VA_ARGS__ && !pfile->state.va_args_ok)
    cpp_error(pfile, CPP_DL_PEDWARN, "__VA_ARGS__ can only appear in the expansion of a C99 variadic macro");
  if (node->flags & HN_WARN_OPERATOR)
    cpp_warning(pfile, CPP_W_CXX_OPERATOR_NAMES, "identifier \"%s\" is a special operator name in C++", node->name());
}

/// `base` is the identifier's first character; `starts_ucn` when that is a "$" or a UCN already consumed.
cpp_hashnode *lex_identifier(cpp_reader *pfile, const unsigned char *base, bool starts_ucn, normalize_state *nst,
                             cpp_hashnode **spelling) {
  cpp_buffer *buffer = pfile->buffer;
  const unsigned char *cur = buffer->cur;
  cpp_hashnode *result = nullptr;
  uint32_t hash = 0;
  if (!starts_ucn) {
    hash = ht_hash_step(0, *base);
    while (is_idnum(*cur)) hash = ht_hash_step(hash, *cur++);
  }
  buffer->cur = cur;
  if (starts_ucn || forms_identifier_p(pfile, false, nst)) {
    do {
      while (is_idnum(*buffer->cur)) {
        nst->previous = *buffer->cur;
        nst->prev_class = 0;
        ++buffer->cur;
      }
    } while (forms_identifier_p(pfile, false, nst));
    const std::string_view text(reinterpret_cast<const char *>(base), static_cast<size_t>(buffer->cur - base));
    result = _cpp_interpret_identifier(pfile, text);
    *spelling = cpp_lookup(pfile, text);
  } else {
    const size_t len = static_cast<size_t>(cur - base);
    result = ht_lookup_with_hash(*pfile->hash_table, {reinterpret_cast<const char *>(base), len},
                                 ht_hash_finish(hash, len), HT_ALLOC);
    *spelling = result;
  }
  identifier_diagnostics(pfile, result);
  return result;
}

bool valid_sign(cpp_reader *pfile, unsigned char c, unsigned char prev) {
  return (c == '+' || c == '-') &&
         (prev == 'e' || prev == 'E' || ((prev == 'p' || prev == 'P') && pfile->opts.extended_numbers));
}

void lex_number(cpp_reader *pfile, cpp_string *number, normalize_state *nst) {
  cpp_buffer *buffer = pfile->buffer;
  const unsigned char *base = buffer->cur - 1;
  const unsigned char *cur = nullptr;
  do {
    cur = buffer->cur;
    while (is_idnum(*cur) || *cur == '.' || valid_sign(pfile, *cur, cur[-1])) {
      nst->previous = *cur;
      nst->prev_class = 0;
      ++cur;
    }
    buffer->cur = cur;
  } while (forms_identifier_p(pfile, false, nst));
  *number = copy_spelling(pfile, base, static_cast<size_t>(buffer->cur - base));
}

cpp_ttype userdef_type(cpp_ttype type) {
  if (type >= CPP_STRING && type <= CPP_UTF8STRING)
    return static_cast<cpp_ttype>(type - CPP_STRING + CPP_STRING_USERDEF);
  if (type >= CPP_CHAR && type <= CPP_CHAR32) return static_cast<cpp_ttype>(type - CPP_CHAR + CPP_CHAR_USERDEF);
  return type;
}

/// After a string or character literal: a suffix that starts with "_" or "s" belongs to it in C++11.
const unsigned char *lex_literal_suffix(cpp_reader *pfile, cpp_token *token, const unsigned char *cur,
                                        cpp_ttype *type) {
  if (!pfile->opts.user_literals || userdef_type(*type) == *type) return cur;
  if (*cur == '_' || *cur == 's') {
    *type = userdef_type(*type);
    ++cur;
    while (is_idnum(*cur)) ++cur;
  } else if (is_idst(*cur)) {
    if (pfile->opts.warn_literal_suffix)
      cpp_warning_with_line(pfile, CPP_W_LITERAL_SUFFIX, token->src_loc, 0,
                            "invalid suffix on literal; C++11 requires a space between literal and identifier");
  }
  return cur;
}

constexpr bool valid_delimiter_char(unsigned char c) {
  return c >= 0x21 && c <= 0x7e && c != '$' && c != '(' && c != ')' && c != '@' && c != '\\' && c != '`';
}

/// `base` is the literal's first character, `cur` just after the "R".
void lex_raw_string(cpp_reader *pfile, cpp_token *token, const unsigned char *base, const unsigned char *cur) {
  cpp_buffer *buffer = pfile->buffer;
  cpp_ttype type = *base == 'L'                     ? CPP_WSTRING
                   : *base == 'U'                   ? CPP_STRING32
                   : *base == 'u' && base[1] == '8' ? CPP_UTF8STRING
                   : *base == 'u'                   ? CPP_STRING16
                                                    : CPP_STRING;
  const unsigned char *quote = cur;
  ++cur;
  const unsigned char *delimiter = cur;
  size_t delimiter_len = 0;
  for (;; ++cur, ++delimiter_len) {
    if (*cur == '(') break;
    if (delimiter_len == 16 || !valid_delimiter_char(*cur)) {
      const unsigned col = buffer_column(buffer, cur) + 1;
      if (delimiter_len == 16)
        cpp_error_with_line(pfile, CPP_DL_ERROR, token->src_loc, col, "raw string delimiter longer than 16 characters");
      else
        cpp_error_with_line(pfile, CPP_DL_ERROR, token->src_loc, col, "invalid character '%c' in raw string delimiter",
                            *cur);
      buffer->cur = quote;
      create_literal(pfile, token, base, static_cast<size_t>(quote - base), CPP_OTHER);
      return;
    }
  }
  ++cur; // The opening parenthesis.

  // What line preparation removed inside the body is put back.
  std::string text(reinterpret_cast<const char *>(base), static_cast<size_t>(cur - base));
  const unsigned char *seg = cur;
  const auto append_segment = [&](const unsigned char *end) {
    text.append(reinterpret_cast<const char *>(seg), static_cast<size_t>(end - seg));
    seg = end;
  };
  const auto closes_at = [&](const unsigned char *p) {
    return std::memcmp(p, delimiter, delimiter_len) == 0 && p[delimiter_len] == '"';
  };
  size_t note = buffer->cur_note;
  while (buffer->notes[note].pos < cur) ++note;

  for (;;) {
    for (; buffer->notes[note].pos == cur; ++note) {
      _cpp_line_note &n = buffer->notes[note];
      if (n.type == '\\' || n.type == ' ') {
        append_segment(cur);
        text += '\\';
        if (n.type == ' ') text += ' ';
        text += '\n';
      } else if (n.type != 0 && n.type != '\n' && trigraphs.map[n.type]) {
        const unsigned char third = static_cast<unsigned char>(n.type);
        // Trigraphs are spelt as written in raw strings, so they draw no warning.
        n.type = 0;
        if (!pfile->opts.trigraphs) continue;
        append_segment(cur);
        text += "??";
        if (third == '/' && buffer->notes[note + 1].pos == cur) {
          const unsigned splice = buffer->notes[note + 1].type;
          text += '/';
          if (splice == ' ') text += ' ';
          text += '\n';
          ++note;
        } else if (third == ')' && closes_at(cur + 1)) {
          text += ')';
          seg = cur + 1;
          cur += delimiter_len + 2;
          goto closed;
        } else {
          text += static_cast<char>(third);
          seg = ++cur;
        }
      }
    }

    {
      const unsigned char c = *cur++;
      if (c == ')' && closes_at(cur)) {
        cur += delimiter_len + 1;
        break;
      }
      if (c != '\n') continue;
      if (pfile->state.in_directive || pfile->state.parsing_args || pfile->state.in_deferred_pragma) {
        --cur;
        type = CPP_OTHER;
        cpp_error_with_line(pfile, CPP_DL_ERROR, token->src_loc, 0, "unterminated raw string");
        break;
      }
      append_segment(cur);
      if (buffer->cur < buffer->rlimit) increment_line(pfile, 0);
      buffer->need_line = true;
      buffer->cur = cur - 1;
      _cpp_process_line_notes(pfile, true);
      if (!_cpp_get_fresh_line(pfile)) {
        const source_location start = token->src_loc;
        token->type = CPP_EOF;
        token->src_loc = pfile->line_table->highest_line();
        token->flags = TF_BOL;
        cpp_error_with_line(pfile, CPP_DL_ERROR, start, 0, "unterminated raw string");
        return;
      }
      buffer = pfile->buffer;
      cur = seg = buffer->cur;
      note = buffer->cur_note;
    }
  }
closed:
  append_segment(cur);
  {
    const unsigned char *end = lex_literal_suffix(pfile, token, cur, &type);
    text.append(reinterpret_cast<const char *>(cur), static_cast<size_t>(end - cur));
    cur = end;
  }
  buffer->cur = cur;
  create_literal(pfile, token, reinterpret_cast<const unsigned char *>(text.data()), text.size(), type);
}

/// A quoted literal or a header name; `base` is its first character (a prefix, a quote or "<").
void lex_string(cpp_reader *pfile, cpp_token *token, const unsigned char *base) {
  const unsigned char *cur = base;
  unsigned char terminator = *cur++;
  if (terminator == 'L' || terminator == 'U') {
    terminator = *cur++;
  } else if (terminator == 'u') {
    terminator = *cur++;
    if (terminator == '8') terminator = *cur++;
  }
  if (terminator == 'R') {
    lex_raw_string(pfile, token, base, cur);
    return;
  }

  cpp_ttype type = CPP_HEADER_NAME;
  if (terminator == '"')
    type = *base == 'L'   ? CPP_WSTRING
           : *base == 'U' ? CPP_STRING32
           : *base == 'u' ? (base[1] == '8' ? CPP_UTF8STRING : CPP_STRING16)
                          : CPP_STRING;
  else if (terminator == '\'')
    type = *base == 'L' ? CPP_WCHAR : *base == 'U' ? CPP_CHAR32 : *base == 'u' ? CPP_CHAR16 : CPP_CHAR;
  else
    terminator = '>';

  bool saw_nul = false;
  for (;;) {
    const unsigned char c = *cur++;
    // Header names know no escapes.
    if (c == '\\' && !pfile->state.angled_headers && *cur != '\n') {
      ++cur;
    } else if (c == terminator) {
      break;
    } else if (c == '\n') {
      --cur;
      if (terminator == '>') {
        token->type = CPP_LESS;
        return;
      }
      type = CPP_OTHER;
      break;
    } else if (c == '\0') {
      saw_nul = true;
    }
  }
  if (saw_nul && !pfile->state.skipping) cpp_error(pfile, CPP_DL_WARNING, "null character(s) preserved in literal");
  if (type == CPP_OTHER && pfile->opts.lang != CLK_ASM)
    cpp_error(pfile, CPP_DL_PEDWARN, "missing terminating %c character", terminator);
  if (type != CPP_OTHER) cur = lex_literal_suffix(pfile, token, cur, &type);
  pfile->buffer->cur = cur;
  create_literal(pfile, token, base, static_cast<size_t>(cur - base), type);
}

void store_comment(cpp_reader *pfile, const cpp_token *token) {
  if (pfile->comments.size() == pfile->comments.capacity())
    pfile->comments.reserve(std::max<size_t>(256, pfile->comments.size() * 2));
  pfile->comments.push_back({std::string(token->val.str.view()), token->src_loc});
}

/// `from` is the second character of the comment's opener; `type` is "*" or "/".
void save_comment(cpp_reader *pfile, cpp_token *token, const unsigned char *from, unsigned char type) {
  size_t len = static_cast<size_t>(pfile->buffer->cur - from) + 1;
  // A line comment leaves its newline out.
  if (is_vspace(pfile->buffer->cur[-1])) --len;
  const bool convert = (pfile->state.in_directive || pfile->state.parsing_args) && type == '/';
  const size_t clen = convert ? len + 2 : len;
  unsigned char *buffer = _cpp_unaligned_alloc(pfile, clen);
  token->type = CPP_COMMENT;
  token->val.str.len = static_cast<uint32_t>(clen);
  token->val.str.text = buffer;
  buffer[0] = '/';
  std::memcpy(buffer + 1, from, len - 1);
  // Inside a directive or macro arguments a line comment becomes a block comment.
  if (convert) {
    buffer[1] = '*';
    buffer[clen - 2] = '*';
    buffer[clen - 1] = '/';
    for (size_t i = 2; i < clen - 2; ++i)
      if (buffer[i] == '/' && (buffer[i - 1] == '*' || buffer[i + 1] == '*')) buffer[i] = '|';
  }
  store_comment(pfile, token);
}

void report_normalization(cpp_reader *pfile, const cpp_token *token, const normalize_state *s) {
  std::string buf(cpp_token_len(*token) + 1, '\0');
  auto *start = reinterpret_cast<unsigned char *>(buf.data());
  const int sz = static_cast<int>(cpp_spell_token(pfile, *token, start, false) - start);
  const std::string_view spelled(buf.data(), static_cast<size_t>(sz));
  if (s->level == normalized_C)
    cpp_warning_with_line(pfile, CPP_W_NORMALIZE, token->src_loc, 0, "`%.*s' is not in NFKC", sz, spelled);
  else
    cpp_warning_with_line(pfile, CPP_W_NORMALIZE, token->src_loc, 0, "`%.*s' is not in NFC", sz, spelled);
}

[[gnu::always_inline]] inline void warn_about_normalization(cpp_reader *pfile, const cpp_token *token,
                                                            const normalize_state *s) {
  if (pfile->opts.warn_normalize < s->level && !pfile->state.skipping) report_normalization(pfile, token, s);
}

bool in_system_header(const cpp_reader *pfile) { return pfile->buffer && pfile->buffer->sysp != 0; }

bool is_cxx11(const cpp_reader *pfile) {
  return pfile->opts.cplusplus && (pfile->opts.lang == CLK_CXX11 || pfile->opts.lang == CLK_OSTRELCXX11);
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
    skip_whitespace(pfile, c);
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
    result->val.node.node = lex_identifier(pfile, buffer->cur - 1, false, &nst, &result->val.node.spelling);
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

  case '/': {
    const unsigned char *comment_start = buffer->cur;
    c = *buffer->cur;
    if (c == '*') {
      if (_cpp_skip_block_comment(pfile)) cpp_error(pfile, CPP_DL_ERROR, "unterminated comment");
    } else if (c == '/' && (pfile->opts.cplusplus_comments || in_system_header(pfile))) {
      if (pfile->opts.lang == CLK_OSTRELC89 && pfile->opts.cpp_pedantic && !buffer->warned_cplusplus_comments) {
        cpp_error(pfile, CPP_DL_PEDWARN, "C++ style comments are not allowed in ISO C90");
        cpp_error(pfile, CPP_DL_PEDWARN, "(this will be reported only once per input file)");
        buffer->warned_cplusplus_comments = true;
      }
      if (skip_line_comment(pfile) && pfile->opts.warn_comments)
        cpp_warning(pfile, CPP_W_COMMENTS, "multi-line comment");
    } else if (c == '=') {
      ++buffer->cur;
      result->type = CPP_DIV_EQ;
      break;
    } else {
      result->type = CPP_DIV;
      break;
    }
    if (!pfile->state.save_comments) {
      result->flags |= TF_PREV_WHITE;
      goto update_tokens_line;
    }
    save_comment(pfile, result, comment_start, c);
    break;
  }

  case '<':
    if (pfile->state.angled_headers) {
      lex_string(pfile, result, buffer->cur - 1);
      if (result->type != CPP_LESS) break;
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
        if (is_cxx11(pfile) && buffer->cur[1] == ':' && buffer->cur[2] != ':' && buffer->cur[2] != '>') break;
        ++buffer->cur;
        result->flags |= TF_DIGRAPH;
        result->type = CPP_OPEN_SQUARE;
      } else if (*buffer->cur == '%') {
        ++buffer->cur;
        result->flags |= TF_DIGRAPH;
        result->type = CPP_OPEN_BRACE;
      }
    }
    break;

  case '>':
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
    break;

  case '%':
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
    break;

  case '.':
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
    break;

  case '+':
    result->type = CPP_PLUS;
    if (*buffer->cur == '+') {
      ++buffer->cur;
      result->type = CPP_PLUS_PLUS;
    } else if (*buffer->cur == '=') {
      ++buffer->cur;
      result->type = CPP_PLUS_EQ;
    }
    break;

  case '-':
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
    break;

  case '&':
    result->type = CPP_AND;
    if (*buffer->cur == '&') {
      ++buffer->cur;
      result->type = CPP_AND_AND;
    } else if (*buffer->cur == '=') {
      ++buffer->cur;
      result->type = CPP_AND_EQ;
    }
    break;

  case '|':
    result->type = CPP_OR;
    if (*buffer->cur == '|') {
      ++buffer->cur;
      result->type = CPP_OR_OR;
    } else if (*buffer->cur == '=') {
      ++buffer->cur;
      result->type = CPP_OR_EQ;
    }
    break;

  case ':':
    result->type = CPP_COLON;
    if (*buffer->cur == ':' && pfile->opts.cplusplus) {
      ++buffer->cur;
      result->type = CPP_SCOPE;
    } else if (*buffer->cur == '>' && pfile->opts.digraphs) {
      ++buffer->cur;
      result->flags |= TF_DIGRAPH;
      result->type = CPP_CLOSE_SQUARE;
    }
    break;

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
