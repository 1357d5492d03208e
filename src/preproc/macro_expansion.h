// Macro expansion: the stream of expanded tokens that clients read.
#pragma once

#include "preproc/reader.h"

/// Reports a broken invariant of the library and aborts; consistent data never gets here.
[[noreturn]] void cpp_inconsistency(std::string_view what);

/// Never null.
const cpp_token *cpp_get_token(cpp_reader *pfile);
const cpp_token *cpp_get_token_with_location(cpp_reader *pfile, source_location *location);
void _cpp_push_token_context(cpp_reader *pfile, cpp_hashnode *macro, const cpp_token *first, unsigned count);
void _cpp_pop_context(cpp_reader *pfile);
/// Gives tokens back: any number to the lexer, one inside a macro context.
void _cpp_backup_tokens(cpp_reader *pfile, unsigned count);
bool _cpp_arguments_ok(cpp_reader *pfile, cpp_macro *macro, const cpp_hashnode *node, unsigned argc);
bool cpp_sys_macro_p(cpp_reader *pfile);
/// Pushes token pointers with their locations; `buff`, when given, owns both and is freed when the context is popped.
void push_extended_tokens_context(cpp_reader *pfile, cpp_hashnode *macro, _cpp_buff *buff, source_location *virt_locs,
                                  const cpp_token **first, unsigned count);
/// Traditional mode: a text range, during which the macro is disabled.
void _cpp_push_text_context(cpp_reader *pfile, cpp_hashnode *macro, const unsigned char *start, size_t length);
/// Writes `text` with a backslash before every double quote and backslash.
void cpp_quote_string(std::string &out, std::string_view text);
void cpp_scan_nooutput(cpp_reader *pfile);
std::string _cpp_builtin_macro_text(cpp_reader *pfile, cpp_hashnode *node);
