// The stack of input buffers, and the line maps' record of every change of file.
#include "preproc/diagnostics.h"
#include "preproc/files.h"
#include "preproc/reader.h"

cpp_buffer *cpp_push_buffer(cpp_reader *pfile, const unsigned char *text, size_t length, bool from_stage3) {
  auto *buffer = new cpp_buffer;
  buffer->next_line = buffer->buf = text;
  buffer->rlimit = text + length;
  buffer->from_stage3 = from_stage3;
  buffer->prev = pfile->buffer;
  buffer->need_line = true;
  pfile->buffer = buffer;
  return buffer;
}

void _cpp_pop_buffer(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  _cpp_file *file = buffer->file;
  // A file's conditionals must close in that file.
  for (const if_stack *ifs = buffer->if_stack; ifs; ifs = ifs->next)
    cpp_error_with_line(pfile, CPP_DL_ERROR, ifs->line, 0, "unterminated #%s", directive_names[ifs->type]);
  pfile->state.skipping = false;
  // The file change below expects the including buffer to be current.
  pfile->buffer = buffer->prev;
  const unsigned char *to_free = buffer->to_free;
  delete buffer;
  if (file) {
    _cpp_pop_file_buffer(pfile, file, to_free);
    _cpp_do_file_change(pfile, LC_LEAVE, std::nullopt, 0, 0);
  }
}

void _cpp_do_file_change(cpp_reader *pfile, lc_reason reason, std::optional<std::string_view> to_file,
                         linenum_type file_line, unsigned sysp) {
  const line_map_ordinary *map = pfile->line_table->linemap_add(reason, sysp, to_file, file_line);
  if (map) pfile->line_table->linemap_line_start(map->to_line, 127);
  if (pfile->cb.file_change) pfile->cb.file_change(pfile, map);
}
