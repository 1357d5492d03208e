// What the Pascal grammar's actions do beyond writing single elements: the running guess of the operand's type, and
// the names, literals and Pascal rules whose elements depend on it.
#pragma once

#include "vesk/languages/c/c_grammar_actions.h"
#include "vesk/languages/c/c_tokens.h"
#include "vesk/values/parse.h"

#include <string>
#include <string_view>

namespace vesk {

struct pascal_parse_context;

void start_parse(pascal_parse_context &context);
/// The type a pointer or function leads to, typedefs resolved first; null for what has none.
struct type *target_of(struct type *t);
/// The pointer type already made for T, or null.
struct type *pointer_made_for(struct type *t);
struct type *int_type(pascal_parse_context &context);

void write_type_operand(struct type *t);
void write_member(pascal_parse_context &context, std::string_view name);
/// Before the index of a subscript: a string record is indexed through its character array.
void index_string_record(pascal_parse_context &context);
void write_record_cast(pascal_parse_context &context, struct type *t);
void note_integer_dividend(pascal_parse_context &context);
void write_division(pascal_parse_context &context);
void write_comparison(pascal_parse_context &context, exp_opcode opcode);
void write_boolean(pascal_parse_context &context, bool value);
void write_number_name(pascal_parse_context &context, std::string_view name);
void note_internalvar_type(pascal_parse_context &context);
void write_size_of_type(pascal_parse_context &context, struct type *t);
/// The bytes as characters and a terminating zero, in an array.
void write_string(pascal_parse_context &context, const std::string &bytes);
void write_this(pascal_parse_context &context);

const struct block *block_of(pascal_parse_context &context, const symtoken &name);
void write_variable_in_block(pascal_parse_context &context, const struct block *b, std::string_view name);
void write_plain_variable(pascal_parse_context &context, const symtoken &name);
void write_qualified_name(struct type *t, std::string_view name);

} // namespace vesk
