// What the Ada grammar's actions do beyond writing single elements: literals, attributes, conversions and aggregates
// written, and names resolved while they are read. A name may hold a dotted path in which some prefix is a variable,
// a type, a renaming or a package; the longest prefix that denotes something is written, then the selections after
// it. Names that stay ambiguous are written as placeholders that overload resolution settles after the parse.
#pragma once

#include "vesk/languages/ada/ada_tokens.h"
#include "vesk/values/expression.h"

#include <cstdint>
#include <string_view>

namespace vesk {

struct ada_parse_context;
struct block;
struct builtin_type;
struct symbol;
struct type;

namespace ada_actions {

/// The built-in types of the expression being parsed.
const builtin_type &parse_builtin_types();

void write_int(int64_t value, struct type *t);
void write_float(const ada_typed_val_float &literal);
/// A character literal, converted to the enumeration of the enclosing qualification when it has one.
void write_char_literal(const ada_parse_context &context, const ada_typed_val &literal);
/// The opcode, the text, the opcode again.
void write_exp_op_with_string(exp_opcode opcode, std::string_view text);
/// The opcode, a count, the opcode again.
void write_counted(exp_opcode opcode, int64_t count);
void write_type(struct type *t);
void write_type_prefix(struct type *t);
void write_call(int64_t count);
void write_call_or_conversion(struct type *t, int64_t count);
void write_qualified(struct type *t);
void write_slice_of(struct type *t);
void write_coercion(struct type *t);
void write_address_of();
void write_dimension_attribute(exp_opcode opcode, int64_t dimension);
void write_in_bounds(int64_t dimension);
void write_in_range_type(struct type *t);
/// X'Access of a name: the pointer type to a type, else the address of the variable just written (null).
struct type *access_of(struct type *t);

/// The value with which a character literal is written: the code, or the value of the enumeration literal "QU%02x"
/// of an enumeration qualifier.
int64_t convert_char_literal(struct type *qualifier, int64_t code);

/// The type NAME denotes, or null after writing the elements of the object it denotes; `block` is the block
/// prefix's block, or null for the expression's context block.
struct type *write_var_or_type(ada_parse_context &context, const struct block *block, std::string_view name);
void write_var_from_sym(const struct block *orig_left_context, const struct block *block, symbol *sym);
/// The elements of an object renaming: the renamed entity, then the renaming expression's steps.
void write_object_renaming(const struct block *orig_left_context, std::string_view renamed_entity,
                           std::string_view renaming_expr, int max_depth);
/// `STRUCTOP_STRUCT` for each component of a text whose components are separated by "." or "__".
void write_selectors(std::string_view sels);
/// The block a block prefix names.
const struct block *block_lookup(ada_parse_context &context, const struct block *context_block,
                                 std::string_view raw_name);
/// The choice of a named association in an aggregate.
void write_name_assoc(ada_parse_context &context, std::string_view name);
/// The language's primitive type of that encoded name (a full definition in package Standard preferred), or null.
struct type *find_primitive_type(std::string_view name);
/// The primitive type "system__address", else the architecture's data pointer.
struct type *type_system_address();
/// Whether `type0` is preferable to `type1` when several type symbols share a name.
bool ada_prefer_type(struct type *type0, struct type *type1);

} // namespace ada_actions
} // namespace vesk
