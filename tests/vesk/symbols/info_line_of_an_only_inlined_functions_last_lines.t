The last lines of a function that is only inlined, optimised, have no rows, and none of its code follows them. A
statement there runs where the copy is left for good on the way on from the line before it that has code (here
`return 1;` after `*p = (int)f;`), and the closing brace on every way out: `break` stops there and `info line` tells
the place, whose code is another line's. Where the source does not tell the way (`return 0;` after a block whose
test the compiler merged with the caller's), `break` says there is no such line, and so does `info line`, console and
machine interface: the code after it runs on the other ways too (it told that code's places, and before that said the
line number was out of range, though the line lies inside the function). Unoptimised, the function has code of its
own, and both give it.

  $ cp "$TESTDIR/samples/fast.c" fast.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fast.c -o fast$o
  >   for l in 9 10 12 13; do
  >     sparc-qel-elf-vesk -nx -q -batch fast$o -ex "info line $l" -ex "break $l" 2>&1 | grep -v '^Make breakpoint' \
  >       | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' -e "s|$PWD/||" -e "s/^/$o $l: /"
  >   done
  > done
  -O0 9: Line 9 of "fast.c" starts at address ADDR <to_int_slow+N> and ends at ADDR <to_int_slow+N>.
  -O0 9: Breakpoint 1 at ADDR: file fast.c, line 9.
  -O0 10: Line 10 of "fast.c" starts at address ADDR <to_int_slow+N> and ends at ADDR <to_int_slow+N>.
  -O0 10: Breakpoint 1 at ADDR: file fast.c, line 10.
  -O0 12: Line 12 of "fast.c" starts at address ADDR <to_int_slow+N> and ends at ADDR <to_int_slow+N>.
  -O0 12: Breakpoint 1 at ADDR: file fast.c, line 12.
  -O0 13: Line 13 of "fast.c" starts at address ADDR <to_int_slow+N> and ends at ADDR <main>.
  -O0 13: Breakpoint 1 at ADDR: file fast.c, line 13.
  -Og 9: Line 9 of "fast.c" starts at address ADDR <run+N> and ends at ADDR <run+N>.
  -Og 9: Breakpoint 1 at ADDR: file fast.c, line 9.
  -Og 10: Line 10 of "fast.c" is at address ADDR <run+N> but contains no code.
  -Og 10: Breakpoint 1 at ADDR: file fast.c, line 10.
  -Og 12: No line 12 in file "fast.c".
  -Og 12: No line 12 in the current file.
  -Og 13: Line 13 of "fast.c" is at address ADDR <run+N> but contains no code.
  -Og 13: Line 13 of "fast.c" is at address ADDR <run+N> but contains no code.
  -Og 13: Breakpoint 1 at ADDR: fast.c:13. (2 locations)
  -O2 9: Line 9 of "fast.c" starts at address ADDR <run+N> and ends at ADDR <run+N>.
  -O2 9: Breakpoint 1 at ADDR: file fast.c, line 9.
  -O2 10: Line 10 of "fast.c" is at address ADDR <run+N> but contains no code.
  -O2 10: Breakpoint 1 at ADDR: file fast.c, line 10.
  -O2 12: No line 12 in file "fast.c".
  -O2 12: No line 12 in the current file.
  -O2 13: Line 13 of "fast.c" is at address ADDR <run+N> but contains no code.
  -O2 13: Line 13 of "fast.c" is at address ADDR <run+N> but contains no code.
  -O2 13: Breakpoint 1 at ADDR: fast.c:13. (2 locations)
  -Os 9: Line 9 of "fast.c" starts at address ADDR <run+N> and ends at ADDR <run+N>.
  -Os 9: Breakpoint 1 at ADDR: file fast.c, line 9.
  -Os 10: Line 10 of "fast.c" is at address ADDR <run+N> but contains no code.
  -Os 10: Breakpoint 1 at ADDR: file fast.c, line 10.
  -Os 12: No line 12 in file "fast.c".
  -Os 12: No line 12 in the current file.
  -Os 13: Line 13 of "fast.c" is at address ADDR <run+N> but contains no code.
  -Os 13: Line 13 of "fast.c" is at address ADDR <run+N> but contains no code.
  -Os 13: Breakpoint 1 at ADDR: fast.c:13. (2 locations)

The machine interface says the same.

  $ for o in -O0 -O2; do
  >   sparc-qel-elf-vesk -nx -q -i=mi fast$o <<END 2>&1 | grep '^~"Line\|^~"No line\|^\^error\|^\^done,bkpt' \
  >     | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' -e 's/^(.done,bkpt=.number="[0-9]",type="breakpoint").*/\1/'
  > -interpreter-exec console "info line 10"
  > -break-insert fast.c:10
  > -interpreter-exec console "info line 12"
  > -break-insert fast.c:12
  > -vesk-exit
  > END
  > done
  ~"Line 10 of \"fast.c\" starts at address ADDR <to_int_slow+N> and ends at ADDR <to_int_slow+N>.\n"
  ^done,bkpt={number="1",type="breakpoint"
  ~"Line 12 of \"fast.c\" starts at address ADDR <to_int_slow+N> and ends at ADDR <to_int_slow+N>.\n"
  ^done,bkpt={number="2",type="breakpoint"
  ~"Line 10 of \"fast.c\" is at address ADDR <run+N> but contains no code.\n"
  ^done,bkpt={number="1",type="breakpoint"
  ~"No line 12 in file \"fast.c\".\n"
  ^error,msg="No line 12 in file \"fast.c\"."

So for a member of a class template that is only inlined, whose entry names its declaration in the class: the sensor
average's `mean`. Its `return 0;` on an empty average, whose test the compiler merged with the caller's, is where a
copy is left with the value zero that the compiler set before that test, and its closing brace is where each copy
is left.

  $ cp "$TESTDIR/../breakpoints/samples/sens.cc" sens.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og sens.cc -o sens
  $ sparc-qel-elf-vesk -nx -q -batch sens -ex 'info address Avg<4u>::mean' -ex 'info line 38' -ex 'break 38' \
  >   -ex 'info line 43' -ex 'break 43' 2>&1 | grep -v '^Make breakpoint' \
  >   | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' -e "s|$PWD/||"
  Symbol "Avg<4u>::mean() const" is optimized out.
  Line 38 of "sens.cc" is at address ADDR <main()+N> but contains no code.
  Line 38 of "sens.cc" is at address ADDR <main()+N> but contains no code.
  Breakpoint 1 at ADDR: sens.cc:38. (2 locations)
  Line 43 of "sens.cc" is at address ADDR <main()+N> but contains no code.
  Line 43 of "sens.cc" is at address ADDR <main()+N> but contains no code.
  Line 43 of "sens.cc" is at address ADDR <main()+N> but contains no code.
  Line 43 of "sens.cc" is at address ADDR <main()+N> but contains no code.
  Breakpoint 2 at ADDR: sens.cc:43. (4 locations)
