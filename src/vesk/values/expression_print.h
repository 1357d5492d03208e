// Expressions back as source text, for messages, and element by element, for debugging the parsers.
#pragma once

#include "vesk/values/expression.h"

#include <string_view>

namespace vesk {

class ui_file;
struct type;

void print_expression(const expression &exp, ui_file &stream);
/// The subexpression at `*pos` through the expression language's descriptor; `*pos` moves past it.
void print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec);
const char *op_name(const expression &exp, exp_opcode opcode);
/// A type as the current language writes it, with no name after it; none, ending a parameter list, as "...".
void print_type_plain(struct type *t, ui_file &stream);
/// The spelling of the opcode in the current language's operator table, or null.
const char *op_string(exp_opcode opcode);
/// Every element: its index, its name read as an opcode, its value in hexadecimal and its bytes as text.
void dump_raw_expression(const expression &exp, ui_file &stream, std::string_view note);
/// The source form, then each subexpression indented by its depth.
void dump_prefix_expression(const expression &exp, ui_file &stream);
/// One subexpression line and the nested ones; the index after the subexpression.
int dump_subexp(const expression &exp, ui_file &stream, int elt);

} // namespace vesk
