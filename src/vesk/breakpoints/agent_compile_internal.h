// What the compiler of agent expressions shares between its files: the code sequences that each expression node's
// code is made of.
#pragma once

#include "vesk/breakpoints/agent_compile.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"

#include <cstdint>
#include <string_view>

namespace vesk {

const builtin_type &builtins(const agent_expr &ax);
int type_bits(const type *t);
bool is_integer(const type *t);
bool is_pointer(const type *t);
/// Extends a value of type T to a full entry, by its signedness.
void gen_extend(agent_expr &ax, type *t);
/// Replaces the address on top by the T it points to.
void gen_fetch(agent_expr &ax, type *t);
void gen_var_ref(veskarch *arch, agent_expr &ax, axs_value &value, const symbol &var);
void gen_int_literal(agent_expr &ax, axs_value &value, int64_t k, type *t);
void gen_usual_unary(agent_expr &ax, axs_value &value);
void gen_usual_arithmetic(agent_expr &ax, axs_value &value1, axs_value &value2);
void gen_integral_promotions(agent_expr &ax, axs_value &value);
void gen_cast(agent_expr &ax, axs_value &value, type *t);
/// The pointer VALUE1 plus the integer VALUE2 on top.
void gen_ptradd(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2);
void gen_ptrsub(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2);
void gen_ptrdiff(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2, type *result);
/// The integer rule: OP, or OP_UNSIGNED for an unsigned left type; MAY_CARRY extends to the left type.
void gen_binop(agent_expr &ax, axs_value &value, const axs_value &value1, const axs_value &value2, agent_op op,
               agent_op op_unsigned, bool may_carry, const char *name);
void gen_logical_not(agent_expr &ax, axs_value &value, type *result);
void gen_complement(agent_expr &ax, axs_value &value);
void gen_deref(axs_value &value);
void gen_address_of(axs_value &value);
void gen_struct_ref(veskarch *arch, agent_expr &ax, axs_value &value, std::string_view name, const char *operator_name,
                    const char *operand_name);
bool gen_aggregate_elt_ref(veskarch *arch, agent_expr &ax, axs_value &value, type *t, std::string_view name);
/// Records the value VALUE describes, when tracing, and takes it off the stack.
void gen_traced_pop(veskarch *arch, agent_expr &ax, axs_value &value);

} // namespace vesk
