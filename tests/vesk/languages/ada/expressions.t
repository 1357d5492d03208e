Ada expressions need no program: numerals with bases and exponents, character literals (also by code), and Ada's
operators with their precedence. Each value is shown in decimal or hexadecimal.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'set language ada' "$@" 2>&1; }
  $ vesk -ex 'print/d 16#ff#' -ex 'print/d 2#1010#E2' -ex 'print/d 1_000' -ex 'print/x 16#ff#e2' -ex 'print/d 1e5' \
  >   -ex 'print/d 4294967296' -ex "print/d 'a'" -ex "print/d '[\"41\"]'" -ex 'print/f 1.5e+3'
  $1 = 255
  $2 = 40
  $3 = 1000
  $4 = 0xff00
  $5 = 100000
  $6 = 4294967296
  $7 = 97
  $8 = 65
  $9 = 1500

Operators: mod and rem, exponentiation binding tighter than unary minus and to the right, the short-circuit forms.

  $ vesk -ex 'print/d 7 mod 3' -ex 'print/d 7 rem 3' -ex 'print/d 2 ** 10' -ex 'print/d -2 ** 2' \
  >   -ex 'print/d 2 ** 3 ** 2' -ex 'print/d 1 and then 0' -ex 'print/d 0 or else 1' -ex 'print/d 6 xor 3'
  $1 = 1
  $2 = 1
  $3 = 1024
  $4 = -4
  $5 = 512
  $6 = 0
  $7 = 1
  $8 = 5

Printed as Ada prints them: characters with their code, strings, membership tests, the attributes of a type and
of a string.

  $ vesk -ex 'print 16#ff#' -ex 'print 2#1010#E2' -ex "print 'a'" -ex 'print "abc"' -ex 'print 7 mod -3' \
  >   -ex 'print -7 rem 3' -ex 'print 5 in 1 .. 10' -ex 'print 5 not in 1 .. 3' -ex "print integer'first" \
  >   -ex "print integer'last" -ex "print \"abc\"'length" -ex 'print 1 and then 0'
  $1 = 255
  $2 = 40
  $3 = 97 'a'
  $4 = "abc"
  $5 = -2
  $6 = -1
  $7 = true
  $8 = true
  $9 = -2147483648
  $10 = 2147483647
  $11 = 3
  $12 = false

Mistakes are named: a digit outside the base, a base outside 2 to 16, a character that is no part of Ada, and
operators that Ada does not let one mix without parentheses.

  $ vesk -ex 'print 2#1012#'
  Invalid digit `2' in based literal
  $ vesk -ex 'print 17#1#'
  Invalid base: 17.
  $ vesk -ex 'print 1 ? 2'
  Invalid character '?' in expression.
  $ vesk -ex 'print 1 and 2 or 3'
  Error in expression, near `3'.
  $ vesk -ex 'print 1 = 2 = 3'
  Error in expression, near `3'.
  $ vesk -ex 'print "abc'
  ill-formed or non-terminated string literal
  $ vesk -ex "print 1'acc"
  ambiguous attribute name: `acc'
  $ vesk -ex 'print nosuch'
  No symbol table is loaded.  Use the "file" command.

An expression ends where a breakpoint's condition or thread begins, and at an Ada comment.

  $ vesk -ex 'print/d 1 + 2 -- the sum'
  $1 = 3

An expression nested deeper than the debugger's stack can walk is refused, and the debugger goes on (the stack is
made small so that every build meets its end); one nested a hundred levels deep is read as usual.

  $ (ulimit -s 1024; vesk -ex "print $(printf 'not %.0s' $(seq 9000)) true" -ex 'print/d 1 + 1')
  Expression nested too deeply.
  $1 = 2
  $ vesk -ex "print $(printf 'not %.0s' $(seq 100)) true"
  $1 = true
