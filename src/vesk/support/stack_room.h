// Room left on the stack of the running thread. Walks over the trees of user input (nested expressions) recurse once
// for each level; they check for room first, so that input nested beyond what the stack holds is refused with an
// error instead of ending the debugger.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

/// The lowest address of this thread's stack once asked, 0 when it cannot be known, and `stack_end_not_asked` before.
/// It is initialised by a constant, so that a check reads it straight: the DWARF reader checks at every type it reads.
inline constexpr uintptr_t stack_end_not_asked = UINTPTR_MAX;
extern constinit thread_local uintptr_t stack_low_end_known;
/// Asks the system, and keeps the answer in `stack_low_end_known`.
uintptr_t find_stack_low_end();

/// Whether at least `bytes` of the current thread's stack lie below the caller's frame; true when the bounds of the
/// stack are not known.
inline bool stack_room_left(size_t bytes) {
  const uintptr_t known = stack_low_end_known;
  const uintptr_t low = known != stack_end_not_asked ? known : find_stack_low_end();
  if (low == 0) return true;
  const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here > low && here - low >= bytes;
}

/// What a reader of debugging information keeps free below one more level of nesting.
inline constexpr size_t dwarf_nesting_room = size_t(512) * 1024;

/// Raises an error with `message` when a walk over what the input nests (types within types, blocks within blocks,
/// the entries of a debugging file) has less than the room one more level and the error's unwinding may need. A
/// cycle in the input ends here too, when nothing else caught it first.
void check_stack_room(const char *message);

/// The message of a walk over types that ran out of room: a type that holds itself, or types nested deeper than any
/// compiler writes them.
inline constexpr const char type_nesting_message[] = "Type nested too deeply, or containing itself.";
void check_type_stack_room();

/// Raises "Expression nested too deeply." when the walk of an expression has less than the room one more level of
/// evaluation and the error's own unwinding may need.
void check_expression_stack_room();

} // namespace vesk
