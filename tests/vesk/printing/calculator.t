Without a program the debugger is a calculator in C: literals take C's types, operators C's precedence, and the
value history and convenience variables keep results.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }
  $ vesk -ex 'print/x 255' -ex "print 'A'" -ex 'print sizeof (int)' -ex 'print 1/0' -ex 'print -1 + 0u' \
  >   -ex 'print 08' -ex 'whatis 2147483648' -ex 'print $' -ex 'print $1' -ex 'set $v = 3' -ex 'print $v * 2' \
  >   -ex 'output 5' -ex 'echo \n' -ex 'set radix 16' -ex 'print 10' -ex 'print 1e'
  $1 = 0xff
  $2 = 65 'A'
  $3 = 4
  Division by zero
  $4 = 4294967295
  Invalid number "08".
  type = unsigned int
  $5 = 4294967295
  $6 = 255
  $7 = 6
  5
  $8 = 0x10
  $9 = 0x1e

Literals: the smallest type that holds an integer, floats by suffix, exponents that lack digits refused, characters
and strings in the target's character set with their escapes.

  $ vesk -ex 'whatis 2147483647' -ex 'whatis 4294967296' -ex 'whatis 1lu' -ex 'print 0b101 + 0t19 + 010' \
  >   -ex 'whatis 1.5f' -ex 'whatis 1.5' -ex 'print 1e' -ex 'print 1e+' -ex 'print 18446744073709551616' \
  >   -ex 'print "a\101\x42" "c"' -ex "print '\\n'" -ex "print ''" -ex 'whatis "abc"' -ex 'print sizeof ("abc")'
  type = int
  type = long long
  type = unsigned long
  $1 = 32
  type = float
  type = double
  Invalid number "1e".
  Invalid number "1e+".
  Numeric constant too large.
  $2 = "aABc"
  $3 = 10 '\n'
  Empty character constant.
  type = char [4]
  $4 = 4

Formats, casts and arrays built in the expression; /FMT that only examining understands is refused.

  $ vesk -ex 'print/t 10' -ex 'print/o 8' -ex 'print/c 65' -ex 'print/u (short) -1' -ex 'print/d (char) -56' \
  >   -ex 'print/z (short) 5' -ex 'print/x {1, 2, 3}' -ex 'print (char) 65' -ex 'print/2x 1' -ex 'print/xw 1' \
  >   -ex 'print/i 1' -ex 'print/q 1' -ex 'print 1 ? 2 : 3 ? 4 : 5' -ex 'print (1, 2) + 3 * 4 << 1'
  $1 = 1010
  $2 = 010
  $3 = 65 'A'
  $4 = 65535
  $5 = -56
  $6 = 0x0005
  $7 = {0x1, 0x2, 0x3}
  $8 = 65 'A'
  Item count other than 1 is meaningless in "print" command.
  Size letters are meaningless in "print" command.
  Format letter "i" is meaningless in "print" command.
  $9 = Undefined output format "q".
  $10 = 2
  $11 = 28

Assignments, and expressions that assign nothing; parse errors point where they were found.

  $ vesk -ex 'set $x = 5' -ex 'set var $x += 2' -ex 'print $x++' -ex 'print $x' -ex 'set $x == 3' \
  >   -ex 'init-if-undefined $x = 100' -ex 'init-if-undefined $y = 100' -ex 'print $y' -ex 'call 1 + 1' \
  >   -ex 'print 1 +' -ex 'print (1' -ex 'print 1 2' -ex 'print $nothing' -ex 'print sizeof (int [0x4000000000000001])'
  $1 = 7
  $2 = 8
  warning: Expression is not an assignment (and might have no effect)
  $3 = 100
  $4 = 2
  A syntax error in expression, near `'.
  A syntax error in expression, near `'.
  A syntax error in expression, near `2'.
  $5 = void
  Value out of range.

Types by name, with the flags of ptype.

  $ vesk -ex 'ptype int (*)(char)' -ex 'whatis char *[3]' -ex 'ptype unsigned' -ex 'ptype/r int' -ex 'ptype/' \
  >   -ex 'ptype/r' -ex 'ptype/q int' -ex 'whatis (const char * volatile) 0' -ex 'ptype struct nosuch'
  type = int (*)(char)
  type = char *[3]
  type = unsigned int
  type = int
  flag expected
  expected space after format
  unrecognized flag 'q'
  type = const char * volatile
  No struct type named nosuch.

The language is C until a program says otherwise; the checks follow it.

  $ vesk -ex 'show language' -ex 'set language pascal' -ex 'set language c' -ex 'show language' \
  >   -ex 'set check range warn' -ex 'show check range' -ex 'set check range auto' -ex 'show check range' \
  >   -ex 'set language local' -ex 'show language' -ex 'set language unknown' -ex 'print 1'
  The current source language is "auto; currently c".
  Undefined item: "pascal".
  The current source language is "c".
  warning: the current range check setting does not match the language.
  
  Range checking is "warn".
  warning: the current range check setting does not match the language.
  
  Range checking is "auto; currently off".
  The current source language is "auto; currently c".
  Attempted to parse an expression with unknown language
