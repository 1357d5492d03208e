// Room left on the stack of the running thread. Walks over the trees of user input (nested expressions) recurse once
// for each level; they check for room first, so that input nested beyond what the stack holds is refused with an
// error instead of ending the debugger.
#pragma once

#include <cstddef>

namespace vesk {

/// Whether at least `bytes` of the current thread's stack lie below the caller's frame; true when the bounds of the
/// stack are not known.
bool stack_room_left(size_t bytes);

/// Raises "Expression nested too deeply." when the walk of an expression has less than the room one more level of
/// evaluation and the error's own unwinding may need.
void check_expression_stack_room();

} // namespace vesk
