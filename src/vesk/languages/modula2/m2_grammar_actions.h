// What the Modula-2 grammar's actions do beyond writing single elements: the names looked up, and the literals
// written with the Modula-2 types.
#pragma once

#include "vesk/values/parse.h"

#include <string_view>

namespace vesk {

struct m2_parse_context;

void write_m2_long(struct type *t, int64_t value);
void write_m2_typed(exp_opcode opcode, struct type *t);
void write_m2_member(std::string_view name);
void write_m2_call(int count);
void write_m2_string(std::string_view text);
void write_m2_bool(bool value);
struct type *m2_type_of(m2_parse_context &context, std::string_view name);
const struct builtin_m2_type &m2_types(m2_parse_context &context);
struct type *c_int_type(m2_parse_context &context);

/// The function named by a BLOCKNAME, looked up from `scope` (the context block when null).
struct symbol *m2_function(m2_parse_context &context, const struct block *scope, std::string_view name);
const struct block *m2_function_block(struct symbol *function);
void write_m2_function(struct symbol *function);
void write_m2_block_variable(m2_parse_context &context, const struct block *b, std::string_view name);
void write_m2_variable(m2_parse_context &context, std::string_view name);
[[noreturn]] void m2_sets_not_implemented();

} // namespace vesk
