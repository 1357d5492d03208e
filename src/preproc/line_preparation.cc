// Preparing logical lines: the line scanner, line notes for splices and trigraphs, and their diagnostics.
#include "preproc/lexer_internals.h"

#include "preproc/charset.h"
#include "preproc/diagnostics.h"
#include "preproc/directives.h"

#include <emmintrin.h>

#include <bit>

#include <cstdlib>
#include <cstring>

namespace lexing {
namespace {

/// The characters at which the line scanner stops.
struct stop_table {
  bool stop[256]{};
  constexpr stop_table() { stop['\n'] = stop['\r'] = stop['\\'] = stop['?'] = true; }
};
constexpr stop_table line_stops;

/// The next newline, carriage return, backslash or question mark; the buffer's sentinel ends every search. 16 bytes
/// at a time: first from `s` itself when those bytes lie in its page, else byte by byte up to an aligned address,
/// then in aligned blocks, which end at most 15 bytes past the sentinel, where the spare bytes after a file's text are.
unsigned char *search_line_fast(unsigned char *s) {
  constexpr uintptr_t page_size = 4096, block = 16;
  const __m128i newline = _mm_set1_epi8('\n'), carriage_return = _mm_set1_epi8('\r');
  const __m128i backslash = _mm_set1_epi8('\\'), question_mark = _mm_set1_epi8('?');
  const auto stops_in = [&](__m128i data) {
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(data, newline), _mm_cmpeq_epi8(data, carriage_return)),
                     _mm_or_si128(_mm_cmpeq_epi8(data, backslash), _mm_cmpeq_epi8(data, question_mark)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  };
  const auto address = reinterpret_cast<uintptr_t>(s);
  if (address % block != 0) {
    if (address % page_size <= page_size - block) {
      if (const unsigned found = stops_in(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s))))
        return s + std::countr_zero(found);
      // The aligned block that holds the next unread byte; what it repeats had no stop.
      s += block - address % block;
    } else {
      while (reinterpret_cast<uintptr_t>(s) % block != 0) {
        if (line_stops.stop[*s]) return s;
        ++s;
      }
    }
  }
  for (;; s += block)
    if (const unsigned found = stops_in(_mm_load_si128(reinterpret_cast<const __m128i *>(s))))
      return s + std::countr_zero(found);
}

void add_line_note(cpp_buffer *buffer, const unsigned char *pos, unsigned type) {
  if (buffer->notes.size() == buffer->notes.capacity()) buffer->notes.reserve(buffer->notes.size() * 2 + 200);
  buffer->notes.push_back({pos, type});
}

} // namespace

namespace {

linenum_type current_line(cpp_reader *pfile) {
  const line_map_ordinary *map = pfile->line_table->newest_ordinary_map();
  return map ? map->line_of(pfile->line_table->highest_line()) : 0;
}

} // namespace

void increment_line(cpp_reader *pfile, unsigned column_hint) {
  pfile->line_table->linemap_line_start(current_line(pfile) + 1, column_hint);
}

} // namespace lexing

using namespace lexing;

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
