// Working out what symbols and expressions are worth.
#pragma once

#include "sorna/expr/expression.h"

namespace sorna {

class assembly;

/// The value of `target`, whose section is settled on the way. Until the symbol table is final the answer is
/// provisional and faults go unreported; afterwards it is stored in the symbol.
int64_t resolve_symbol_value(assembly &as, symbol &target);

/// The same, except that an equate to an undefined or common symbol gives its offset from that.
int64_t S_GET_VALUE(assembly &as, symbol &target);

/// Folds `value` to a constant, a register or a symbol plus offset by what is known now, without changing any symbol.
/// When that cannot be done yet, it leaves `value` alone and says so.
bool resolve_expression(assembly &as, expression &value);

} // namespace sorna
