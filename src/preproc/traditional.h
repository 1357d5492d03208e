// Traditional mode: text in, text out, with macros expanded by substituting text.
#pragma once

#include "preproc/reader.h"

struct cpp_macro;

/// Scans logical lines until one is neither a directive nor skipped; false at the end of the input. The line is then
/// `pfile->out.base` to `pfile->out.cur`.
bool _cpp_read_logical_line_trad(cpp_reader *pfile);
/// False when the line was a directive. With `macro`, the line is that definition's replacement text.
bool _cpp_scan_out_logical_line(cpp_reader *pfile, cpp_macro *macro);
bool _cpp_create_trad_definition(cpp_reader *pfile, cpp_macro *macro);
bool _cpp_expansions_different_trad(const cpp_macro &macro1, const cpp_macro &macro2);
/// The replacement text with the parameters' names in place.
size_t _cpp_replacement_text_len(const cpp_macro &macro);
void _cpp_copy_replacement_text(const cpp_macro &macro, std::string &out);
void _cpp_overlay_buffer(cpp_reader *pfile, const unsigned char *start, size_t length);
void _cpp_remove_overlay(cpp_reader *pfile);
/// Called by the directive dispatcher before a handler runs.
void prepare_directive_trad(cpp_reader *pfile);
