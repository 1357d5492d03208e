// How much of the current thread's stack is left. Work that recurses once per level of its input (nested user
// commands, deeply nested expressions) asks before each level, so that input nested deeper than the stack can hold
// ends in an error rather than in running the stack out.
#pragma once

namespace vesk {

/// Whether the stack has room for one more level of such recursion.
bool stack_has_room();

/// Raises "Expression nested too deeply." when it has not: for the walks over an expression's operators.
void check_expression_nesting();

} // namespace vesk
