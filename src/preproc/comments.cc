// Comments and white space: skipping them, and saving comments for clients that keep them.
#include "preproc/lexer_internals.h"

#include "preproc/charset.h"
#include "preproc/diagnostics.h"
#include "preproc/directives.h"

#include <cstring>

using namespace lexing;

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

namespace lexing {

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

namespace {

void store_comment(cpp_reader *pfile, const cpp_token *token) {
  if (pfile->comments.size() == pfile->comments.capacity())
    pfile->comments.reserve(std::max<size_t>(256, pfile->comments.size() * 2));
  pfile->comments.push_back({std::string(token->val.str.view()), token->src_loc});
}

} // namespace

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

} // namespace lexing
