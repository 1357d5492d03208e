A `for` line whose increment and test the compiler laid out after the body, under the row of the loop's set-up
(which jumps past them into the body), and whose own rows there start no statement: the table keeps no row that
starts at the increment, and control comes there only from the body. The same holds for such a loop in an inlined copy (a
collector's `mark_all`, whose `for` walks a list). Each turn runs the line there all the same:
`next` shows it at every turn, as the unoptimised build does, where it went from the body's last line straight to
its first. Its breakpoint still stops once a loop, where control comes into it, and a stop at the increment shows
the line without an address.

  $ cp "$TESTDIR/../breakpoints/samples/fbank.cc" fbank.cc
  $ cp "$TESTDIR/../breakpoints/samples/sweep.c" sweep.c
  $ cp "$TESTDIR/samples/gcmark.c" gcmark.c
  $ . "$TESTDIR/../on_board.sh"
  $ build_levels fbank fbank.cc
  $ build_levels sweep sweep.c
  $ build_levels gcmark gcmark.c
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o process: $(lines fbank$o process next 14)"
  >   echo "$o collect: $(lines sweep$o collect next 12)"
  >   echo "$o break 87: $(hits fbank$o 87), break 33: $(hits sweep$o 33)"
  >   echo "$o mark_all: $(lines gcmark$o mark_all next 7), from visit: $(lines gcmark$o visit step 4), break 8: $(hits gcmark$o 8)"
  > done
  -O0 process: 87 88 89 90 92 93 87 88 89 90 92 93 87 88
  -O0 collect: 34 33 34 35 36 37 33 34 33 34 35 36
  -O0 break 87: 1, break 33: 3
  -O0 mark_all: 9 10 8 9 8 9 10, from visit: 8 9 8 9, break 8: 2
  -Og process: 88 89 90 87 88 89 90 87 88 89 90 87 88 89
  -Og collect: 34 33 34 35 36 33 34 33 34 35 36 33
  -Og break 87: 1, break 33: 3
  -Og mark_all: 9 10 8 9 8 9 10, from visit: 8 9 8 9, break 8: 2
  -O2 process: 88 89 90 87 88 89 90 87 88 89 90 87 88 89
  -O2 collect: 34 33 34 35 33 34 33 34 35 33 34 35
  -O2 break 87: 1, break 33: 3
  -O2 mark_all: 9 10 8 9 8 9 10, from visit: 8 9 8 9, break 8: 2
  -Os process: 88 89 90 87 88 89 90 87 88 89 90 87 88 89
  -Os collect: 34 33 34 35 36 33 34 33 34 35 36 33
  -Os break 87: 1, break 33: 3
  -Os mark_all: 9 10 8 9 8 9 10, from visit: 8 9 8 9, break 8: 2

The machine interface stops there too, and a breakpoint at the increment's address stops at the line's start.

  $ stops fbank-Og '-break-insert 90' -exec-continue -break-delete -exec-next -exec-next
  process:90 process:87 process:88
  $ vesk fbank-Og -ex 'break 90' -ex continue -ex delete -ex next -ex 'break *$pc' -ex 'info line *$pc' \
  >   -ex continue 2>&1 | tail -n 5
  Breakpoint 2 at ADDR: file fbank.cc, line 87.
  Line 87 of "fbank.cc" starts at address ADDR <process(Bank<3>&, Meter&, short const*, int)+68> and ends at ADDR <process(Bank<3>&, Meter&, short const*, int)+88>.
  
  Breakpoint 2, process (bank=..., m=..., in=ADDR <input>, n=12) at fbank.cc:87
  87\t  for (int k = 0; k < n; k++) { (esc)
