The expression debugging shows C string and character literals as they were written: joined pieces, their prefix,
their escapes and an escaped quote.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set debug expression 1' -ex 'print sizeof("ab" "c\n")' -ex "print 'x'" \
  >   -ex "print '\\''" -ex 'print L"w\x41" == 0' -ex "print sizeof(U'\\\\')" -ex 'print "q\"t\001"' 2>&1 \
  >   | grep -E '^(Expression|\$)'
  Expression: `sizeof "abc\n"'
  $1 = 5
  Expression: `'x''
  $2 = 120 'x'
  Expression: `'\'''
  $3 = 39 '\''
  Expression: `L"w\x41" == 0'
  Expression: `sizeof U'\\''
  Expression: `"q\"t\001"'
  $4 = "q\"t\001"
