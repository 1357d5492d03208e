`info line` tells a line's code from where control enters it, the place where the line's breakpoint is, and sets
`$_` and the address of `x` there. A handler of a computed-goto dispatch, `if (to_int(k, &i1)) acc += i1 | 3;` with
an inlined slow path, is entered at -Og where the computed jump lands, inside a run of the line's rows that begins
with the join after the slow path: `info line 21` started at that join, 20 bytes before the breakpoint. The label
line before it has no code, and is at the same place.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/samples/fast.c" fast.c
  $ cp "$TESTDIR/../breakpoints/samples/ring.cc" ring.cc
  $ build_levels fast fast.c
  $ build_levels ring ring.cc
  $ sparc-qel-elf-vesk -nx -q -batch fast-Og -ex 'info line 21' -ex 'print $_' -ex 'x/i' -ex 'info line 20' \
  >   -ex 'break 21' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Line 21 of "fast.c" starts at address ADDR <run+140> and ends at ADDR <run+176>.
  $1 = (void *) ADDR <run+140>
     ADDR <run+140>:\tld  [ %i1 + -8 ], %i5 (esc)
  Line 20 of "fast.c" is at address ADDR <run+140> but contains no code.
  Breakpoint 1 at ADDR: file fast.c, line 21.

The places `info line` tells for a line are locations of its breakpoint, and each location lies in the code told,
at every level, and the machine interface's breakpoint has the same addresses: the dispatch handler and its label,
and the call lines of two inlined template copies, whose second copy is entered through code that the line table
gives to the line before (`info line 19` said it "contains no code" where its breakpoint stops). So do the lines
whose breakpoint is at the last work of the code before them, which runs straight on to where their pass begins, the
stop waiting for that work to run: the interpreter's probe loop's `for` and the closing brace of an `if` body, the
`return 1;` and `}` after an inlined copy's last store, a decoder's closing brace, a bank's set-up after its loop, and
a state machine's `return;` after a call of its failure path (`info line` told the address one instruction on, where
the stop is shown, and left out the failure path's place).

  $ agree() {
  >   sparc-qel-elf-vesk -nx -q -batch "$1" -ex "info line $2" -ex "break $2" -ex 'info breakpoints' 2>&1 | python3 -c '
  > import re, sys
  > text = sys.stdin.read()
  > told = [(int(a, 16), int(b, 16)) for a, b in re.findall(r"starts at address (0x[0-9a-f]+).* and ends at (0x[0-9a-f]+)", text)]
  > told += [(int(a, 16), int(a, 16)) for a in re.findall(r"is at address (0x[0-9a-f]+)", text)]
  > stops = [int(a, 16) for a in re.findall(r"^\d+(?:\.\d+)? +(?:breakpoint +keep +)?y +(0x[0-9a-f]+)", text, re.M)]
  > if not told or any(s not in stops for s, e in told) or any(not any(x == s or s <= x < e for s, e in told) for x in stops):
  >     print(sys.argv[1], "info line", [hex(s) for s, e in told], "break", [hex(x) for x in stops])
  > ' "$1 $2"
  >   printf '%s\n' "-break-insert $2" | sparc-qel-elf-vesk -nx -q -i=mi "$1" 2>&1 | python3 -c '
  > import re, sys
  > text = sys.stdin.read()
  > mi = sorted(set(re.findall(r"addr=\"(0x[0-9a-f]+)\"", text)))
  > if mi != sorted(set(sys.argv[2].split())):
  >     print(sys.argv[1], "-break-insert", mi, "break", sys.argv[2].split())
  > ' "$1 $2" "$(sparc-qel-elf-vesk -nx -q -batch "$1" -ex "break $2" -ex 'info breakpoints' 2>&1 |
  >              sed -n -E 's/^[0-9]+(\.[0-9]+)? +(breakpoint +keep +)?y +(0x[0-9a-f]+).*/\3/p')"
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   for line in 20 21 22 23 24; do agree fast$o $line; done
  >   for line in 12 13; do agree ring$o $line; done
  >   [ $o = -O0 ] || agree ring$o 19
  > done
  $ cp -r "$TESTDIR/../breakpoints/samples/vmloop" vmloop
  $ cp "$TESTDIR/../breakpoints/samples/frame.c" frame.c
  $ cp "$TESTDIR/../run/samples/fixq.c" fixq.c
  $ cp "$TESTDIR/../breakpoints/samples/sm.cc" sm.cc
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o vmloop/*.c -lm -o vmloop$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o frame.c -o frame$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fixq.c -o fixq$o
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o sm.cc -o sm$o
  > done
  $ for o in -Og -O2 -Os; do
  >   for where in tab.c:12 tab.c:37 vm.c:29 vm.c:30; do agree vmloop$o $where; done
  >   agree frame$o 74
  >   agree fixq$o 97
  >   [ $o = -Os ] || agree sm$o 77
  > done
