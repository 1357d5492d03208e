// Giving symbols their values: assignments, aliases, global names and common storage.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/model/symbol.h"

namespace sorna {

pseudo_table symbol_directives();

enum assignment_mode {
  assign_volatile, ///< May be assigned again; each use keeps the value that it saw.
  assign_once,
  assign_forward, ///< The expression is worked out wherever the symbol is used.
};

/// Reads an expression and gives it to the symbol `name`.
void assign_symbol(assembly &as, std::string_view name, assignment_mode mode);

/// An undefined symbol to take a definition of the name: `named`, or its successor if it is volatile. Null when the
/// name has a definition that must stay.
symbol *fresh_instance(assembly &as, symbol &named);

void s_globl(assembly &as, int);

} // namespace sorna
