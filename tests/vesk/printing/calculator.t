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

Formats, casts and arrays built in the expression; /FMT that only examining understands is refused, and a format
letter that does not exist is an error that no history number precedes.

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
  Undefined output format "q".
  $9 = 2
  $10 = 28

Assignments, and expressions that assign nothing; parse errors point where they were found.

  $ vesk -ex 'set $x = 5' -ex 'set var $x += 2' -ex 'print $x++' -ex 'print $x' -ex 'set $x == 3' \
  >   -ex 'init-if-undefined $x = 100' -ex 'init-if-undefined $count = 100' -ex 'print $count' -ex 'call 1 + 1' \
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

  $ vesk -ex 'show language' -ex 'set language cobol' -ex 'set language c' -ex 'show language' \
  >   -ex 'set check range warn' -ex 'show check range' -ex 'set check range auto' -ex 'show check range' \
  >   -ex 'set language local' -ex 'show language' -ex 'set language unknown' -ex 'print 1'
  The current source language is "auto; currently c".
  Undefined item: "cobol".
  The current source language is "c".
  warning: the current range check setting does not match the language.
  
  Range checking is "warn".
  warning: the current range check setting does not match the language.
  
  Range checking is "auto; currently off".
  The current source language is "auto; currently c".
  Attempted to parse an expression with unknown language

Pointer arithmetic on arrays and strings that live only in the debugger needs them in the program's memory, which is
not there without a program: an error, not a problem of the debugger's own.

  $ vesk -ex 'whatis {1, 2, 3}' -ex 'print {1, 2, 3} + 1' -ex 'whatis {int} 0 + {1, 2, 3}'
  type = int [3]
  evaluation of this expression requires the target program to be active
  evaluation of this expression requires the target program to be active
  $ vesk -ex 'print "ab" - "cd"' -ex 'print ""--' -ex 'print "ab" + 1' -ex 'print 2'
  evaluation of this expression requires the target program to be active
  evaluation of this expression requires the target program to be active
  evaluation of this expression requires the target program to be active
  $1 = 2

The parser traces its states on the error stream, and the expression debugging setting dumps each expression before
and after its conversion to prefix order.

  $ vesk -ex 'set debug parser 1' -ex 'print 1' | grep -E '^(Starting parse|Shifting token INT|\$1)'
  Starting parse
  Shifting token INT (typed_val_int<int, 1>)
  $1 = 1
  $ vesk -ex 'set debug expression 1' -ex 'print 2 + 3' | grep -E 'Dump|Expression|Language|BINOP_ADD +$|Type @|\$1' \
  >   | sed -E 's/0x[0-9a-f]+/ADDR/g'
  Dump of expression @ ADDR, before conversion to prefix form:
  \tLanguage c, 9 elements, 16 bytes each. (esc)
  Dump of expression @ ADDR, after conversion to prefix form:
  Expression: `2 + 3'
  \tLanguage c, 9 elements, 16 bytes each. (esc)
  \t    0  BINOP_ADD              (esc)
  \t    1    OP_LONG               Type @ADDR (int), value 2 (ADDR) (esc)
  \t    5    OP_LONG               Type @ADDR (int), value 3 (ADDR) (esc)
  $1 = 5

The history shows what print recorded.

  $ vesk -ex 'print 6 * 7' -ex "print 'z' - 'a'" -ex 'print $1 / 2' -ex 'show values'
  $1 = 42
  $2 = 25
  $3 = 21
  $1 = 42
  $2 = 25
  $3 = 21

The checks and case sensitivity show what they are and whether they match the language.

  $ vesk -ex 'show check' -ex 'set case-sensitive off' -ex 'show case-sensitive' -ex 'set case-sensitive auto' \
  >   -ex 'show case-sensitive' -ex 'set language asm' -ex 'show language'
  range:  Range checking is "auto; currently off".
  type:  Strict type checking is on.
  warning: the current case sensitivity setting does not match the language.
  
  Case sensitivity in name search is "off".
  warning: the current case sensitivity setting does not match the language.
  
  Case sensitivity in name search is "auto; currently on".
  The current source language is "asm".

A repeat is typed without reading memory; only values in memory repeat.

  $ vesk -ex 'whatis 1@1000' -ex 'ptype 1@3' -ex 'print 1@3' -ex 'print 1@0'
  type = int [1000]
  type = int [3]
  Only values in memory can be extended with '@'.
  Invalid number 0 of repetitions.

For a front end reading annotations, a value's marker says with "*" that it can be dereferenced, "-" that it cannot.

  $ vesk --annotate=2 -ex 'print (char *) 0' -ex 'print 5' -ex 'output (int *) 8' -ex 'output 8' | grep 'value.*begin'
  \x1a\x1avalue-history-begin 1 * (esc)
  \x1a\x1avalue-history-begin 2 - (esc)
  \x1a\x1avalue-begin * (esc)
  \x1a\x1avalue-begin - (esc)
