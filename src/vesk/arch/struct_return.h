// Whether a function hands its value back through memory rather than in registers, as calls into the program,
// `finish` and `return` must know before they look for the value.
#pragma once

namespace vesk {

class veskarch;
class value;
struct type;

/// False for void; else whether the architecture's return-value convention for VALUE_TYPE does not use registers.
/// A return type the debugger knows nothing of is the error "Function return type unknown.".
bool using_struct_return(veskarch *arch, value *function, type *value_type);

} // namespace vesk
