Without a program the debugger is a calculator with C's rules: unsigned wins over int of the same size, division by
zero is refused, and the history keeps every printed value.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print/x 255' -ex "print 'A'" -ex 'print sizeof (int)' -ex 'print 1/0' \
  >   -ex 'print -1 + 0u' -ex 'print 08' -ex 'whatis 1/0' -ex 'print $' -ex 'print $1' -ex 'set $v = 3' \
  >   -ex 'print $v * 2' -ex 'output 5' -ex 'echo \n' -ex 'show values' -ex 'set radix 16' -ex 'print 10' \
  >   -ex 'print 1e' -ex 'show radix'
  $1 = 0xff
  $2 = 65 'A'
  $3 = 4
  Division by zero
  $4 = 4294967295
  Invalid number "08".
  type = int
  $5 = 4294967295
  $6 = 255
  $7 = 6
  5
  $1 = 255
  $2 = 65 'A'
  $3 = 4
  $4 = 4294967295
  $5 = 4294967295
  $6 = 255
  $7 = 6
  $8 = 0x10
  $9 = 0x1e

Casts convert as C does; decimal floats convert to integers by their value; arrays built in the debugger have their
size; the unchosen branch of a conditional is never evaluated.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print (char) 300' -ex 'print (unsigned char) -1' -ex 'print (int) 2.5dd' \
  >   -ex 'print 1.5dd + 1' -ex 'print (int) -2.5' -ex 'print sizeof {1, 2, 3}' -ex 'print 1 ? 2 : 1/0' \
  >   -ex 'print 0 && 1/0' -ex 'print 7 % -2' -ex 'print -7 / 2' -ex 'print 0.1f' -ex 'print/t 10' -ex 'print/o 8' \
  >   -ex 'print/z (short) 5' -ex 'print/c 65' -ex 'print/u (short) -1' -ex 'print {1, 2.0}'
  $1 = 44 ','
  $2 = 255 '\377'
  $3 = 2
  $4 = 2.5
  $5 = -2
  $6 = 12
  $7 = 2
  $8 = 0
  $9 = 1
  $10 = -3
  $11 = 0.100000001
  $12 = 1010
  $13 = 010
  $14 = 0x0005
  $15 = 65 'A'
  $16 = 65535
  array elements must all be the same size

A float that an integer type cannot hold converts to the type's nearest bound, whatever its width and sign.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print (int) 1e30' -ex 'print (int) -1e30' -ex 'print (char) 1e30' \
  >   -ex 'print (unsigned) -1.0' -ex 'print (unsigned char) 300.0' -ex 'print (long long) -1e300' \
  >   -ex 'print (short) 1e10dd' -ex 'print (int) 2.9' -ex 'set $i = 0' -ex 'set $i = (int) 5e9' -ex 'print $i'
  $1 = 2147483647
  $2 = -2147483648
  $3 = 127 '\177'
  $4 = 0
  $5 = 255 '\377'
  $6 = -9223372036854775808
  $7 = 32767
  $8 = 2
  $9 = 2147483647

The history shows ten entries around a number, and "+" goes on with the next ten; convenience variables are listed
newest first.

  $ for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo "print $i * $i"; done > squares.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x squares.vesk -ex 'show values 3' -ex 'show values +' | tail -12
  $1 = 1
  $2 = 4
  $3 = 9
  $4 = 16
  $5 = 25
  $6 = 36
  $7 = 49
  $8 = 64
  $9 = 81
  $10 = 100
  $11 = 121
  $12 = 144
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set $first = 1' -ex 'set $second = "two"' -ex 'show convenience'
  $second = "two"
  $first = 1
  $_siginfo = void
  $_thread = 0
  $_isvoid = <internal function _isvoid>
  $_sdata = void
  $trace_file = void
  $trace_func = void
  $trace_line = -1
  $tracepoint = -1
  $trace_frame = -1
  $_exception = <error: No frame selected>
  $_probe_arg11 = <error: No frame selected>
  $_probe_arg10 = <error: No frame selected>
  $_probe_arg9 = <error: No frame selected>
  $_probe_arg8 = <error: No frame selected>
  $_probe_arg7 = <error: No frame selected>
  $_probe_arg6 = <error: No frame selected>
  $_probe_arg5 = <error: No frame selected>
  $_probe_arg4 = <error: No frame selected>
  $_probe_arg3 = <error: No frame selected>
  $_probe_arg2 = <error: No frame selected>
  $_probe_arg1 = <error: No frame selected>
  $_probe_arg0 = <error: No frame selected>
  $_probe_argc = <error: No frame selected>

A radix is refused whole when it is not one that can be printed, however large, and the radices stay as they were.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set radix 4294967312' -ex 'set output-radix 3' -ex 'show output-radix' \
  >   -ex 'set input-radix 1' -ex 'show input-radix'
  Unsupported output radix ``decimal 4294967312''; output radix unchanged.
  Unsupported output radix ``decimal 3''; output radix unchanged.
  Default output radix for printing of values is 10.
  Nonsense input radix ``decimal 1''; input radix unchanged.
  Default input radix for entering numbers is 10.

A string literal cast to an array takes the array's room: one of unknown bound has none, in C and in OpenCL.

  $ for language in c opencl; do sparc-qel-elf-vesk -nx -q -batch -ex "set language $language" \
  >   -ex 'print (int[]) "d"' -ex 'print (char[2]) "d"' -ex 'print (char[3]) "abc"'; done
  Too many array elements
  $1 = "d"
  Too many array elements
  Too many array elements
  $1 = "d"
  Too many array elements

An array made with "@" may not be larger than a value can be, whether it is read or only its type is asked for.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'whatis 22222@22222@6221@66221@6' -ex 'whatis 22222@2222@222@42@4' \
  >   -ex 'print sizeof (1@1000000@100)' -ex 'whatis 1@3@2'
  Array of 6221 elements is too large.
  Array of 4 elements is too large.
  Array of 100 elements is too large.
  type = int [2][3]

An array made with "@" is indexed from where the language's strings start: 0 in C, 1 in Fortran and Ada.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'ptype 1@3' -ex 'set language fortran' -ex 'ptype 1@3' \
  >   -ex 'set language ada' -ex 'ptype 1@3'
  type = int [3]
  type = int (3)
  type = array (1 .. 3) of int

An expression nested deeper than the debugger's stack can walk is refused, and the debugger goes on (the stack is
made small so that every build meets its end): when it is evaluated, when only its type is asked for, and in every
language.

  $ deep() { python3 -c "import sys; print(sys.argv[1] * 9000 + sys.argv[2])" "$@"; }
  $ (ulimit -s 1024; sparc-qel-elf-vesk -nx -q -batch -ex "print $(printf '!%.0s' $(seq 9000))1" \
  >   -ex "whatis -$(deep '~' 1)" -ex 'set language go' -ex "print $(deep '^' 1)" \
  >   -ex 'set language ada' -ex "print $(deep 'not ' true)" -ex 'print 1 + 1' 2>&1)
  Expression nested too deeply.
  Expression nested too deeply.
  Expression nested too deeply.
  Expression nested too deeply.
  $1 = 2
