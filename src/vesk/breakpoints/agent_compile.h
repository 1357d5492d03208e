// The compiler from parsed expressions to agent bytecode. For evaluation the code leaves the value on the stack;
// for tracing it also records every piece of target memory the expression reads, and then the value itself, so the
// expression can be evaluated again later against the collected data.
#pragma once

#include "vesk/breakpoints/agent_expr.h"
#include "vesk/support/core_addr.h"

#include <string_view>
#include <vector>

namespace vesk {

class veskarch;
struct expression;
struct symbol;

/// Tracing: the expression, its value recorded, `end`.
agent_expr_up gen_trace_for_expr(CORE_ADDR scope, const expression &expr, int trace_string);
/// Tracing: a reference to VAR, its value recorded, `end`; null when VAR is optimized out.
agent_expr_up gen_trace_for_var(CORE_ADDR scope, veskarch *arch, const symbol &var, int trace_string);
/// Tracing: the return address as the architecture finds it, recorded, `end`.
agent_expr_up gen_trace_for_return_address(CORE_ADDR scope, veskarch *arch, int trace_string);
/// Evaluation: the expression as an rvalue, `end`.
agent_expr_up gen_eval_for_expr(CORE_ADDR scope, const expression &expr);
/// Evaluation: the arguments last to first, the channel and function, `printf` with FORMAT, `end`.
agent_expr_up gen_printf(CORE_ADDR scope, veskarch *arch, int64_t function, int64_t channel, std::string_view format,
                         const std::vector<const expression *> &exprs);

/// Compiles the node at *PC of EXP (moving *PC past it) into AX; VALUE says what the code left.
void gen_expr(const expression &exp, int *pc, agent_expr &ax, axs_value &value);

void _initialize_agent_compile();

} // namespace vesk
