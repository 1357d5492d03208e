// Dumps of symbols, expressions and fix-ups on standard error, for whoever is debugging the assembler.
#pragma once

#include "sorna/model/fixup.h"

namespace sorna {

void print_symbol_value(const assembly &as, const symbol &shown);
void print_expr(const assembly &as, const expression &shown);
void print_fixup(const assembly &as, const fixup &shown);

} // namespace sorna
