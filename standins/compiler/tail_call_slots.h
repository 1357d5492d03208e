// clang's SPARC tail call is written on the understanding that its delay-slot filler will move the instruction just
// before the call, the `restore` of a function with a register window or the copy that gives %o7 back in one without,
// into the call's delay slot. With the filler off, that instruction would run before the call: `call` would then set
// the return address of the caller's caller, and `jmp` would read its target from the caller's window. This puts the
// instruction into the slot for exactly that shape of code, and leaves every other delay slot empty. What the program's
// own assembly says, inline or at file scope, stays as it is written.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace standin {

/// A tail call whose delay slot cannot be filled as the filler would have filled it.
struct unfillable_tail_call {
  /// The function that makes it, as the source names it.
  std::string function;
};

/// `assembly`, clang's output with the filler off, with the delay slot of each tail call filled as the filler would;
/// or the first tail call whose slot cannot be so filled, which would make the program run wrong.
[[nodiscard]] std::variant<std::string, unfillable_tail_call> fill_tail_call_slots(std::string_view assembly);

} // namespace standin
