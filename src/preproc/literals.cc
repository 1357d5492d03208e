// Literals: identifiers, numbers, strings, raw strings and their suffixes.
#include "preproc/lexer_internals.h"

#include "preproc/charset.h"
#include "preproc/diagnostics.h"
#include "preproc/directives.h"

#include <cstdlib>
#include <cstring>

namespace lexing {
namespace {

/// A copy of a spelling, NUL-terminated, in the unaligned scratch storage.
cpp_string copy_spelling(cpp_reader *pfile, const unsigned char *base, size_t len) {
  // The extra byte holds the NUL, which the stored length leaves out. A literal may contain NULs
  // of its own, so its end is known only from the length.
  unsigned char *dest = _cpp_unaligned_alloc(pfile, len + 1);
  std::memcpy(dest, base, len);
  dest[len] = '\0';
  return {static_cast<uint32_t>(len), dest};
}

} // namespace

// The token gets its own copy, so `base` may point into short-lived text such as the local string
// that lex_raw_string builds.
void create_literal(cpp_reader *pfile, cpp_token *token, const unsigned char *base, size_t len, cpp_ttype type) {
  token->type = type;
  token->val.str = copy_spelling(pfile, base, len);
}

bool forms_dollar_or_ucn_p(cpp_reader *pfile, bool first, normalize_state *state) {
  cpp_buffer *buffer = pfile->buffer;
  if (*buffer->cur == '$') {
    if (!pfile->opts.dollars_in_ident) return false;
    ++buffer->cur;
    // Clearing the option limits this to one report per reader; a "$" in skipped text does not use
    // it up.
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
    // This reaches the backslash again only if the failed call left the cursor just after the "u"
    // or "U".
    buffer->cur -= 2;
  }
  return false;
}

// The checks are independent, so one identifier can draw several messages.
void report_identifier(cpp_reader *pfile, cpp_hashnode *node) {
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
  // The cursor must already be past the first character. A plain name is hashed while it is
  // scanned and looked up once. A name with a "$" or UCN takes the slower path and yields two
  // nodes: the interpreted name as the result, and the name as written in `spelling`.
  cpp_buffer *buffer = pfile->buffer;
  const unsigned char *cur = buffer->cur;
  cpp_hashnode *result = nullptr;
  uint32_t hash = 0;
  if (!starts_ucn) {
    hash = ht_hash_step(0, *base);
    while (is_idnum(*cur)) hash = ht_hash_step(hash, *cur++);
  }
  // forms_identifier_p works on the buffer's cursor, so the local one has to be stored first.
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
    // The hash built step by step above must equal the one other lookups compute for the same
    // name, or the name would get a second node.
    result = ht_lookup_with_hash(*pfile->hash_table, {reinterpret_cast<const char *>(base), len},
                                 ht_hash_finish(hash, len), HT_ALLOC);
    *spelling = result;
  }
  identifier_diagnostics(pfile, result);
  return result;
}

namespace {

// A sign continues a number only directly after an exponent letter: 1e+5 is one number, while 1+5
// ends after the 1. 0x1p-3 is one number only with extended_numbers.
bool valid_sign(cpp_reader *pfile, unsigned char c, unsigned char prev) {
  return (c == '+' || c == '-') &&
         (prev == 'e' || prev == 'E' || ((prev == 'p' || prev == 'P') && pfile->opts.extended_numbers));
}

} // namespace

// Expects the cursor just after the first character, which also makes cur[-1] readable in the
// first round. The loop accepts more than valid numbers: 1.2.3 comes out as one spelling.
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

namespace {

// Relies on the user-defined types standing in the same order as the plain ones. A type without
// such a counterpart comes back unchanged, which lex_literal_suffix takes to mean that no suffix
// is possible.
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
    // The cursor stays put here, so the identifier becomes a token of its own.
    if (pfile->opts.warn_literal_suffix)
      cpp_warning_with_line(pfile, CPP_W_LITERAL_SUFFIX, token->src_loc, 0,
                            "invalid suffix on literal; C++11 requires a space between literal and identifier");
  }
  return cur;
}

// Space, newline and bytes above 0x7e fall outside the range, so the delimiter scan in
// lex_raw_string cannot leave the line.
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
  // Kept for a bad delimiter: the prefix up to the "R" then becomes a CPP_OTHER token, and lexing
  // resumes at the quote.
  const unsigned char *quote = cur;
  ++cur;
  const unsigned char *delimiter = cur;
  size_t delimiter_len = 0;
  for (;; ++cur, ++delimiter_len) {
    // Tested before the length, so a delimiter of exactly 16 characters is still accepted.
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
  // `seg` is the start of the bytes not yet copied to `text`. Whatever is put back by hand must
  // come after append_segment has flushed the bytes before it.
  const unsigned char *seg = cur;
  const auto append_segment = [&](const unsigned char *end) {
    text.append(reinterpret_cast<const char *>(seg), static_cast<size_t>(end - seg));
    seg = end;
  };
  // `p` is the position just after a closing parenthesis.
  const auto closes_at = [&](const unsigned char *p) {
    return std::memcmp(p, delimiter, delimiter_len) == 0 && p[delimiter_len] == '"';
  };
  // A local index is used because buffer->cur_note must stay where it is for
  // _cpp_process_line_notes. The sentinel note behind the line ends the search.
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
        // Type 0 marks the note as done; _cpp_process_line_notes passes over it silently.
        const unsigned char third = static_cast<unsigned char>(n.type);
        // Trigraphs are spelt as written in raw strings, so they draw no warning.
        n.type = 0;
        // With trigraphs off the buffer still holds all three characters, so nothing has to be
        // restored.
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
          // Steps over the single replacement character, whose three-character spelling is now in
          // `text`.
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
      // In these states the literal may not run on to another line. Stepping back leaves the
      // newline for the next token.
      if (pfile->state.in_directive || pfile->state.parsing_args || pfile->state.in_deferred_pragma) {
        --cur;
        type = CPP_OTHER;
        cpp_error_with_line(pfile, CPP_DL_ERROR, token->src_loc, 0, "unterminated raw string");
        break;
      }
      append_segment(cur);
      if (buffer->cur < buffer->rlimit) increment_line(pfile, 0);
      buffer->need_line = true;
      // The cursor is put on the newline, not behind it, because the sentinel note stands just
      // behind and must not be processed. Passing true keeps the notes from drawing the warning
      // about spaces after a backslash.
      buffer->cur = cur - 1;
      _cpp_process_line_notes(pfile, true);
      if (!_cpp_get_fresh_line(pfile)) {
        // The start is saved because the token turns into an end-of-file token at the last line,
        // while the error still belongs to the opening of the literal.
        const source_location start = token->src_loc;
        token->type = CPP_EOF;
        token->src_loc = pfile->line_table->highest_line();
        token->flags = TF_BOL;
        cpp_error_with_line(pfile, CPP_DL_ERROR, start, 0, "unterminated raw string");
        return;
      }
      // Line preparation has rebuilt the notes, so the old index and cursors no longer apply.
      buffer = pfile->buffer;
      cur = seg = buffer->cur;
      note = buffer->cur_note;
    }
  }
closed:
  append_segment(cur);
  {
    // An unterminated literal arrives here as CPP_OTHER, which takes no suffix.
    const unsigned char *end = lex_literal_suffix(pfile, token, cur, &type);
    text.append(reinterpret_cast<const char *>(cur), static_cast<size_t>(end - cur));
    cur = end;
  }
  buffer->cur = cur;
  create_literal(pfile, token, reinterpret_cast<const unsigned char *>(text.data()), text.size(), type);
}

} // namespace

/// A quoted literal or a header name; `base` is its first character (a prefix, a quote or "<").
void lex_string(cpp_reader *pfile, cpp_token *token, const unsigned char *base) {
  // Prefix letters are skipped until `terminator` holds the quote, an "R" or "<"; for u8"x" it is
  // "u", then "8", then the quote. Whatever is neither "R" nor a quote is treated as the start of
  // a header name.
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
      // Skipping the escaped character keeps \" from ending the string. A newline is not skipped,
      // since it is what stops the scan at the end of the line.
      ++cur;
    } else if (c == terminator) {
      break;
    } else if (c == '\n') {
      --cur;
      // Without a ">" on the line this is a less-than sign. buffer->cur has not been written, so
      // lexing goes on from where the caller left it.
      if (terminator == '>') {
        token->type = CPP_LESS;
        return;
      }
      // The token then holds the rest of the line, without the newline.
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

void report_normalization(cpp_reader *pfile, const cpp_token *token, const normalize_state *s) {
  std::string buf(cpp_token_len(*token) + 1, '\0');
  auto *start = reinterpret_cast<unsigned char *>(buf.data());
  // The length comes from where the speller stopped; cpp_token_len only sizes the buffer.
  const int sz = static_cast<int>(cpp_spell_token(pfile, *token, start, false) - start);
  const std::string_view spelled(buf.data(), static_cast<size_t>(sz));
  if (s->level == normalized_C)
    cpp_warning_with_line(pfile, CPP_W_NORMALIZE, token->src_loc, 0, "`%.*s' is not in NFKC", sz, spelled);
  else
    cpp_warning_with_line(pfile, CPP_W_NORMALIZE, token->src_loc, 0, "`%.*s' is not in NFC", sz, spelled);
}

} // namespace lexing
