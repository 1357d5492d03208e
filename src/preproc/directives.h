// The directive layer: the dispatcher that the lexer calls at a "#" that begins a line, and the definitions and
// assertions that a program runs as directives over a text.
#pragma once

#include "preproc/reader.h"

/// 1 when the line was a directive and has been consumed; 0 when it is ordinary text.
int _cpp_handle_directive(cpp_reader *pfile, bool indented);
void _cpp_init_directives(cpp_reader *pfile);
void cpp_define(cpp_reader *pfile, std::string_view text);
/// Runs #define over the text as it stands.
void _cpp_define_builtin(cpp_reader *pfile, std::string_view text);
void cpp_undef(cpp_reader *pfile, std::string_view name);
void cpp_assert(cpp_reader *pfile, std::string_view text);
void cpp_unassert(cpp_reader *pfile, std::string_view text);
void cpp_undef_all(cpp_reader *pfile);
/// True on a syntax error; otherwise `value` is 1 when the predicate holds.
bool _cpp_test_assertion(cpp_reader *pfile, unsigned *value);
