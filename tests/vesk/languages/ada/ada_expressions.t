Ada expressions evaluate with Ada's rules: division truncates toward zero, the remainder takes the dividend's sign,
attributes of types give their ranges, and membership tests answer with a boolean.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'set language ada' "$@" 2>&1; }
  $ vesk -ex 'print 7 / -2' -ex 'print 7 rem -2' -ex 'print -7 rem 2' -ex 'print 7 mod -2' -ex 'print 2 ** 10' \
  >   -ex 'print abs (-5)' -ex 'print 3 in 1 .. 10' -ex 'print 11 in 1 .. 10' -ex 'print 1 = 1' -ex 'print 1 /= 1'
  $1 = -3
  $2 = 1
  $3 = -1
  $4 = -1
  $5 = 1024
  $6 = 5
  $7 = true
  $8 = false
  $9 = true
  $10 = false

The one quotient that does not fit its type wraps as the processor's division does, and strings compare by
length and contents.

  $ vesk -ex "print long_long_integer'first / (-1)" -ex "print long_long_integer'first rem (-1)" \
  >   -ex 'print "abc" = "abc"' -ex 'print "abc" = "abd"' -ex 'print "ab" = "abc"'
  $1 = -9223372036854775808
  $2 = 0
  $3 = true
  $4 = false
  $5 = false

A zero divisor is refused with the operator's Ada spelling.

  $ vesk -ex 'print 7 / 0' -ex 'print 7 rem 0' -ex 'print 7 mod 0'
  second operand of / must not be zero.
  second operand of rem must not be zero.
  second operand of mod must not be zero.

  $ vesk -ex "print integer'first" -ex "print integer'last" -ex "print integer'max (3, 9)" \
  >   -ex "print integer'min (3, 9)" -ex "print 4'size" -ex "print integer'length" -ex "print float'first" \
  >   -ex "print integer'pos (3)" -ex "print integer'val (4)" -ex "print integer'modulus"
  $1 = -2147483648
  $2 = 2147483647
  $3 = 9
  $4 = 3
  $5 = 32
  the 'length attribute applies only to array types
  unimplemented type attribute
  $6 = 3
  $7 = 4
  'modulus must be applied to modular type

Expressions print back in Ada syntax.

  $ vesk -ex 'set debug expression 1' -ex 'print 3 in 1 .. 10' -ex "print integer'max (1, 2)" \
  >   -ex 'print (2 + 3) * 4' | grep '^Expression'
  Expression: `3 in 1 .. 10'
  Expression: `integer'max (1, 2)'
  Expression: `(2 + 3) * 4'

A membership test in a type that is not a range is not decided; its warning is given once for each test that is
evaluated, at most twice for one expression.

  $ vesk -ex 'print 1 in integer' -ex 'ptype 1 in integer' -ex 'print (1 in integer) and then (2 in integer)' \
  >   -ex 'print (1 in integer) and then (2 in integer) and then (3 in integer)'
  warning: Membership test incompletely implemented; always returns true
  $1 = true
  warning: Membership test incompletely implemented; always returns true
  type = (false, true)
  warning: Membership test incompletely implemented; always returns true
  warning: Membership test incompletely implemented; always returns true
  $2 = true
  warning: Membership test incompletely implemented; always returns true
  warning: Membership test incompletely implemented; always returns true
  $3 = true
