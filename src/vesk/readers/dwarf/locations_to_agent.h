// Variable locations translated into agent bytecode, for tracepoints and conditions that the target evaluates where
// no DWARF evaluator runs. The translation is static: it is made once, for the agent expression's scope address.
#pragma once

#include <cstdint>
#include <span>

namespace vesk {

class veskarch;
struct agent_expr;
struct axs_value;
struct dwarf2_loclist_baton;
struct dwarf2_per_cu_data;

/// Appends code for the DWARF expression EXPR; VALUE's kind then says what the code leaves.
void dwarf2_compile_expr_to_ax(agent_expr &ax, axs_value &value, veskarch *arch, unsigned addr_size,
                               std::span<const uint8_t> expr, dwarf2_per_cu_data &per_cu);
/// A single-expression location; an empty one is optimized out.
void locexpr_tracepoint_var_ref(std::span<const uint8_t> expr, dwarf2_per_cu_data &per_cu, veskarch *arch,
                                agent_expr &ax, axs_value &value);
/// A location list, at the agent expression's scope; no entry there is optimized out.
void loclist_tracepoint_var_ref(const dwarf2_loclist_baton &baton, veskarch *arch, agent_expr &ax, axs_value &value);

} // namespace vesk
