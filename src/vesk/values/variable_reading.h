// Reading a variable's value from its symbol, by where the symbol says it lives.
#pragma once

#include "vesk/values/value.h"

namespace vesk {

class frame_info;
struct symbol;

/// Whether reading the symbol needs a frame: arguments, locals and registers do.
bool symbol_read_needs_frame(const symbol &sym);
/// The standard reader: constants and bytes become values, static storage and functions lazy memory values, and a
/// symbol left unresolved is found through the minimal symbols.
value_ref_ptr default_read_var_value(const symbol &sym, frame_info *frame);

} // namespace vesk
