Go expressions need no program: Go's operators and literals, its types, and the words that end an expression.
The lexer has no "&^": it reads "&" and the complement; a channel's arrow is no operator.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'set language go' "$@" 2>&1; }
  $ vesk -ex 'print 1 + 2 * 3' -ex 'print -3 * 2' -ex 'print ^5' -ex 'print 7 &^ 2' -ex 'print 1 <- 2' \
  >   -ex 'print 1 ? 2 : 3' -ex 'print 10 % 4 << 1' -ex 'print 5 #'
  $1 = 7
  $2 = -6
  $3 = -6
  $4 = 5
  A syntax error in expression, near `<- 2'.
  $5 = 2
  $6 = 4
  Invalid character '#' in expression.

String literals joined by "+" are one string, and an array of characters is what Go calls a string; a literal in single quotes is a character, or with more than two
characters a name.

  $ vesk -ex 'print "ab" + "cd"' -ex 'ptype "ab"' -ex 'print "ab" + 1' -ex "print 'a'" -ex "print 'ab'" -ex "print ''" \
  >   -ex "print 'abc'" -ex 'print `a\tb`' -ex 'print "open'
  $1 = "abcd"
  type = string
  A syntax error in expression, near `1'.
  $2 = 97 'a'
  Invalid character constant.
  Empty character constant.
  No symbol table is loaded.  Use the "file" command.
  $3 = "a\tb"
  Unterminated string in expression.

Numbers in every base Go's debugger reads; floating literals are float64 unless marked float32.

  $ vesk -ex 'print 0x1F' -ex 'print 0b101' -ex 'print 0t19' -ex 'print 0d19' -ex 'print 017' -ex 'print 08' \
  >   -ex 'whatis 1.5' -ex 'whatis 1.5f' -ex 'print 99999999999999999999' -ex 'whatis 3000000000' -ex 'print 1u'
  $1 = 31
  $2 = 5
  $3 = 19
  $4 = 19
  $5 = 15
  Invalid number "08".
  type = float64
  type = float32
  Numeric constant too large.
  type = long long
  $6 = 1

Booleans, Go's types and unsafe.Sizeof; byte is uint8.

  $ vesk -ex 'print true' -ex 'print false' -ex 'ptype int32' -ex 'print unsafe.Sizeof(int64)' \
  >   -ex 'print unsafe.Sizeof(1)' -ex 'print unsafe.Foo(1)' -ex 'print byte(300)' -ex 'whatis byte(1)' \
  >   -ex 'print complex128' -ex 'print $_ == $_' -ex 'output 3 th 2' -ex 'output 3 thread 2'
  $1 = true
  $2 = false
  type = int32
  $3 = 8
  $4 = 4
  Unknown function in `unsafe' package: Foo
  $5 = 44 ','
  type = uint8
  Attempt to use a type name as an expression
  $6 = true
  Junk after end of expression.
  Junk after end of expression.

In a large input radix a name that is no symbol reads as a number.

  $ vesk -ex 'set input-radix 16' -ex 'print ff' -ex 'print 10'
  $1 = 255
  $2 = 16

Assignment groups from the right and binds looser than a conditional; a postfix increment binds tighter than a
prefix minus.

  $ vesk -ex 'print $foo = $bar = 3' -ex 'print $foo' -ex 'print 0 ? $foo : $bar = 9' -ex 'print $bar' \
  >   -ex 'print -$bar++' -ex 'print $bar' -ex 'print 2 * -3 - -1' -ex 'print 1 == 1 && 2 < 1 || 3 > 2'
  $1 = 3
  $2 = 3
  $3 = 9
  $4 = 9
  $5 = -9
  $6 = 10
  $7 = -5
  $8 = true
