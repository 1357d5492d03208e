An integer constant that does not fit in 64 bits is an overflow while range checking is on, as Fortran has it by
default, whatever it would wrap to: 2**64 and 2**65 wrap to 0, 2**64 + 7 and 16**16 + 1 to small numbers. The
largest numbers that fit are read whole.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set language fortran' -ex 'print 18446744073709551616' \
  >   -ex 'print 36893488147419103232' -ex 'print 18446744073709551623' -ex 'print 0x10000000000000001' \
  >   -ex 'print 9223372036854775807' -ex 'print 0x7fffffffffffffff' -ex 'print 4294967296' 2>&1
  Overflow on numeric constant.
  Overflow on numeric constant.
  Overflow on numeric constant.
  Overflow on numeric constant.
  $1 = 9223372036854775807
  $2 = 9223372036854775807
  $3 = 4294967296

With range checking a warning, the overflow is reported once for the digit that caused it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set language fortran' -ex 'set check range warn' \
  >   -ex 'print 18446744073709551616' 2>&1
  warning: the current range check setting does not match the language.
  
  warning: Overflow on numeric constant.
  $1 = 0
