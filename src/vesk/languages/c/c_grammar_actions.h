// What the C grammar's actions do beyond writing single elements: names looked up, types made, and the composite
// nodes written.
#pragma once

#include "vesk/languages/c/c_tokens.h"
#include "vesk/values/parse.h"

#include <string_view>
#include <vector>

namespace vesk {

struct c_parse_context;

void write_long(struct type *t, int64_t value);
void write_struct_member(exp_opcode opcode, std::string_view name);
/// The member "~NAME".
void write_struct_destructor(exp_opcode opcode, std::string_view name);
void write_call(int count);
void write_adl_function(c_parse_context &context, std::string_view name);
void write_type_instance(const type_list *types);
void write_string_vector(int kind, const std::vector<typed_string> &pieces);
/// Adjacent string literals as one: "Undefined string concatenation." for two different wide kinds.
void write_string_literal(std::vector<typed_string> pieces);
void write_name_or_int(c_parse_context &context, std::string_view name);
void write_sizeof_type(c_parse_context &context, struct type *t);
void write_bool(c_parse_context &context, bool value);
/// The receivers of Objective-C message expressions: a type naming a class of the running program ("%s is not an
/// ObjC Class" otherwise), or a class the lexer found; each starts the selector.
void write_objc_class_receiver(c_parse_context &context, const ttype &name);
void write_objc_class_address(c_parse_context &context, const objc_class_token &name);
/// Ends a message expression: the selector looked up and the argument count, between two `OP_OBJC_MSGCALL`s.
void write_objc_msgcall(c_parse_context &context);

const struct block *function_block(const symtoken &name);
const struct block *nested_function_block(const struct block *outer, std::string_view name);
void write_entry_value(const symtoken &name);
void write_block_variable(c_parse_context &context, const struct block *b, std::string_view name);
void write_global_variable(const symtoken &name);
void write_variable(c_parse_context &context, const symtoken &name);
void write_scope(const ttype &scope, std::string_view name);
void write_scope_destructor(c_parse_context &context, const ttype &scope, std::string_view name);
[[noreturn]] void no_type_within(const ttype &scope, std::string_view name);

/// An array declarator's count as the type stack holds it: "Value out of range." beyond an int.
int checked_array_count(int64_t count);
struct type *signed_type(c_parse_context &context, std::string_view name);
struct type *unsigned_type(c_parse_context &context, std::string_view name);
struct type *named_type(c_parse_context &context, std::string_view name);
void check_parameter_typelist(type_list &types);

/// "operator" followed by the operator's text, kept until the parse ends.
std::string_view operator_stoken(c_parse_context &context, std::string_view op);
std::string_view assign_modify_spelling(exp_opcode opcode);
/// The C type printer's text of a conversion operator's type.
std::string conversion_name(struct type *t);
symtoken operator_symbol(c_parse_context &context, std::string_view name);

} // namespace vesk
