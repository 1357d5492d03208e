init-if-undefined assigns a variable that holds nothing and leaves one that holds something; it takes only an
assignment.

  $ cat > init.vesk <<'END'
  > init-if-undefined $count = 5
  > init-if-undefined $count = 9
  > if $count == 5
  >   echo kept five\n
  > end
  > init-if-undefined $count + 1
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x init.vesk
  kept five
  init.vesk:6: Error in sourced command file:
  Init-if-undefined requires an assignment expression.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'init-if-undefined $1 = 1'
  The first parameter to init-if-undefined should be a VESK variable.

History references find the history empty until something is recorded.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set $v = $' -ex 'set $v = $$2' -ex 'set $v = $4'
  The history is empty.
  History does not go back to $$2.
  History has not yet reached $4.

A history number too large for any history is out of reach, not cut to a small one.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print 5' -ex 'print $4294967297' -ex 'print $$4294967297' \
  >   -ex 'print $33333333333333333333'
  $1 = 5
  History has not yet reached $2147483647.
  History does not go back to $$2147483647.
  History has not yet reached $2147483647.

A value that its format does not fit is an error with no history number, and the history has no entry for it: the
next value is the first.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print/x $d1' -ex 'print/x 255' -ex 'print $$1' -ex 'print/c $nothing' \
  >   -ex 'print $d1' -ex 'output/x $d1' 2>&1
  Value can't be converted to integer.
  $1 = 0xff
  History does not go back to $$1.
  Value can't be converted to integer.
  $2 = void
  Value can't be converted to integer.

The debugger's own functions have help under "function", and their variables cannot be assigned.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help function _isvoid' -ex 'set $_isvoid = 1'
  Check whether an expression is void.
  Usage: $_isvoid (expression)
  Return 1 if the expression is void, zero otherwise.
  Cannot overwrite convenience function _isvoid
