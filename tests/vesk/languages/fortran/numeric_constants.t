An integer constant that does not fit in 64 bits is an overflow while range checking is on, as Fortran has it by
default, whatever it would wrap to: 2**64 and 2**65 wrap to 0, 2**64 + 7 and 16**16 + 1 to small numbers. The
largest numbers that fit are read whole, those past 2**63 too, whatever the low half of their last digit's step.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set language fortran' -ex 'print 18446744073709551616' \
  >   -ex 'print 36893488147419103232' -ex 'print 18446744073709551623' -ex 'print 0x10000000000000001' \
  >   -ex 'print 9223372036854775807' -ex 'print 0x7fffffffffffffff' -ex 'print 4294967296' \
  >   -ex 'print 9223372036854775808' -ex 'print 18446744073709551615' -ex 'print 0xfffffffffffffff0' 2>&1
  Overflow on numeric constant.
  Overflow on numeric constant.
  Overflow on numeric constant.
  Overflow on numeric constant.
  $1 = 9223372036854775807
  $2 = 9223372036854775807
  $3 = 4294967296
  $4 = 9223372036854775808
  $5 = 18446744073709551615
  $6 = 18446744073709551600

With range checking a warning, the overflow is reported once for the digit that caused it, however many digits
follow, and the number is what the digits make in 64 bits, as it is with range checking off.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set language fortran' -ex 'set check range warn' \
  >   -ex 'print 18446744073709551616' -ex 'print 99999999999999999999999' -ex 'set check range off' \
  >   -ex 'print 18446744073709551623' -ex 'print 0x10000000000000001' 2>&1
  warning: the current range check setting does not match the language.
  
  warning: Overflow on numeric constant.
  $1 = 0
  warning: Overflow on numeric constant.
  $2 = 200376420520689663
  warning: the current range check setting does not match the language.
  
  $3 = 7
  $4 = 1
