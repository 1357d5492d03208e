// The lexer and what it stands on: line preparation, tokens, token runs, scratch storage and spelling.
#pragma once

#include "preproc/reader.h"

#include <cstdio>
#include <optional>
#include <string>

void _cpp_clean_line(cpp_reader *pfile);
/// False at the end of input, or while in a directive.
bool _cpp_get_fresh_line(cpp_reader *pfile);
void _cpp_process_line_notes(cpp_reader *pfile, bool in_comment);
/// True when the input ended inside the comment.
bool _cpp_skip_block_comment(cpp_reader *pfile);
/// The next token of the buffer, in a slot of the current run.
cpp_token *_cpp_lex_direct(cpp_reader *pfile);
/// The next token after directives and skipped groups.
const cpp_token *_cpp_lex_token(cpp_reader *pfile);
/// The token `index` places ahead, consuming nothing.
const cpp_token *cpp_peek_token(cpp_reader *pfile, int index);
/// A new slot at the current position, which takes the location of the token before it.
cpp_token *_cpp_temp_token(cpp_reader *pfile);
cpp_hashnode *_cpp_lex_identifier(cpp_reader *pfile, std::string_view name);
bool cpp_ideq(const cpp_token &token, std::string_view text);
void cpp_force_token_locations(cpp_reader *pfile, const source_location *location);
void cpp_stop_forcing_token_locations(cpp_reader *pfile);
const std::vector<cpp_comment> &cpp_get_comments(cpp_reader *pfile);
unsigned _cpp_remaining_tokens_num_in_context(const cpp_context &context);

/// Token runs.
void _cpp_init_tokenrun(tokenrun &run, unsigned count);
tokenrun *next_tokenrun(tokenrun *run);

/// Scratch buffers.
_cpp_buff *_cpp_get_buff(cpp_reader *pfile, size_t min_size);
void _cpp_release_buff(cpp_reader *pfile, _cpp_buff *buff);
void _cpp_free_buff(_cpp_buff *buff);
/// Moves the unused bytes of `*pbuff` into a bigger buffer put in front of it.
void _cpp_extend_buff(cpp_reader *pfile, _cpp_buff **pbuff, size_t min_extra);
_cpp_buff *_cpp_append_extend_buff(cpp_reader *pfile, _cpp_buff *buff, size_t min_extra);
void bufring_append(cpp_reader *pfile, const unsigned char *text, size_t length, _cpp_buff **first, _cpp_buff **last);
/// Valid until the reader is destroyed.
unsigned char *_cpp_aligned_alloc(cpp_reader *pfile, size_t length);
unsigned char *_cpp_unaligned_alloc(cpp_reader *pfile, size_t length);

/// Spelling.
unsigned cpp_token_len(const cpp_token &token);
/// Writes the spelling at `buffer` and returns the end of what it wrote.
unsigned char *cpp_spell_token(cpp_reader *pfile, const cpp_token &token, unsigned char *buffer, bool forstring);
/// NUL-terminated, in scratch storage.
const char *cpp_token_as_text(cpp_reader *pfile, const cpp_token &token);
std::string_view cpp_type2name(cpp_ttype type, unsigned flags);
void cpp_output_token(const cpp_token &token, FILE *stream);
void cpp_output_line(cpp_reader *pfile, FILE *stream);
/// The rest of the line, after "#", the directive's name and a blank when a name is given.
std::string cpp_output_line_to_string(cpp_reader *pfile, const char *dir_name);
/// Writes one UTF-8 character as a 10-character UCN and gives the bytes that it used.
int utf8_to_ucn(unsigned char *buffer, const unsigned char *name);
bool _cpp_equiv_tokens(const cpp_token &a, const cpp_token &b);
bool cpp_avoid_paste(cpp_reader *pfile, const cpp_token &token1, const cpp_token &token2);
