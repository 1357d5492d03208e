// clang's SPARC tail call is written on the understanding that its delay-slot filler will move the instruction just
// before the call, the `restore` of a function with a register window or the copy that gives %o7 back in one without,
// into the call's delay slot. With the filler off, that instruction would run before the call: `call` would then set
// the return address of the caller's caller, and `jmp` would read its target from the caller's window. This puts the
// instruction into the slot for exactly that shape of code, and leaves every other delay slot empty.
#pragma once

#include <string>
#include <string_view>

namespace standin {

/// `assembly`, clang's output with the filler off, with the delay slot of each tail call filled as the filler would.
std::string fill_tail_call_slots(std::string_view assembly);

} // namespace standin
