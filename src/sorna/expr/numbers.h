// Operands that begin with a digit: integers of any size, floating-point literals and references to numbered labels.
#pragma once

#include "sorna/expr/expression.h"
#include "sorna/source/cursor.h"

namespace sorna {

class assembly;

/// `in` stands on a digit. The digits of an `O_big` integer are left in the assembly's `generic_bignum`.
expression read_number(assembly &as, cursor &in);

/// A constant as a bignum, with its 65th bit for a sign.
bignum convert_to_bignum(const expression &constant);

void complement(bignum &number);
void negate(bignum &number);

} // namespace sorna
