An inlined copy that the compiler lays out as the body of its caller's rotated loop, with the loop's head at the
copy's first instruction, its latch and test the caller's code, and one of the copy's stores sunk below the loop, is
called anew at each turn: `next` stops at both lines of each turn, `step` enters each call and comes back to the
caller between them, and `finish` returns from one call only.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/../breakpoints/samples/sunk.c" sunk.c
  $ build_levels sunk sunk.c

Each stop as its frame line (`FUNCTION:LINE`, where the frame changed) and its source line:

  $ steps() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   </dev/null 2>&1 | sed -n -E 's/^(Breakpoint [0-9]+, )?(0x4[0-9a-f]{7} in )?([a-z_]+) \(.*\) at [a-z.]+:([0-9]+)$/\3:\4/p; s/^([0-9]+)\t.*/\1/p' \
  >   | tr '\n' ' '; echo; }
  $ repeat() { for i in $(seq $2); do printf -- '-ex\n%s\n' "$1"; done; }
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o next: $(steps sunk$o -ex 'break sum_n' -ex continue $(repeat next 11))"
  >   echo "$o step: $(steps sunk$o -ex 'break sum_n' -ex continue $(repeat step 12))"
  >   echo "$o finish: $(steps sunk$o -ex 'break next_val' -ex continue -ex finish -ex continue)"
  > done
  -O0 next: sum_n:12 12 13 14 13 14 13 14 13 14 13 14 13 
  -O0 step: sum_n:12 12 13 14 next_val:6 6 7 8 sum_n:13 13 14 next_val:6 6 7 8 sum_n:13 13 14 
  -O0 finish: next_val:6 6 sum_n:14 14 next_val:6 6 
  -Og next: sum_n:13 13 14 13 14 13 14 13 14 13 14 13 15 
  -Og step: sum_n:13 13 14 next_val:6 6 7 8 sum_n:13 13 14 next_val:6 6 7 8 sum_n:13 13 14 next_val:6 6 
  -Og finish: next_val:6 6 sum_n:14 14 next_val:6 6 
  -O2 next: sum_n:13 13 14 13 14 13 14 13 14 13 14 13 15 
  -O2 step: sum_n:13 13 14 next_val:6 6 7 8 sum_n:13 13 14 next_val:6 6 7 8 sum_n:13 13 14 next_val:6 6 
  -O2 finish: next_val:6 6 sum_n:14 14 next_val:6 6 
  -Os next: sum_n:13 13 14 13 14 13 14 13 14 13 14 13 15 
  -Os step: sum_n:13 13 14 next_val:6 6 7 8 sum_n:13 13 14 next_val:6 6 7 8 sum_n:13 13 14 next_val:6 6 
  -Os finish: next_val:6 6 sum_n:14 14 next_val:6 6 

So through the machine interface, at -O2: each `-exec-next` from the function's first line stops at the next line of
the turn, and the last leaves the loop.

  $ printf '%s\n' '-target-select remote | leon3-monitor sunk-O2' '-break-insert sum_n' -exec-continue -break-delete \
  >   $(for i in $(seq 11); do echo -exec-next; done) -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi sunk-O2 2>&1 \
  >   | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p' | tr '\n' ' '; echo
  breakpoint-hit sum_n 13 end-stepping-range sum_n 14 end-stepping-range sum_n 13 end-stepping-range sum_n 14 end-stepping-range sum_n 13 end-stepping-range sum_n 14 end-stepping-range sum_n 13 end-stepping-range sum_n 14 end-stepping-range sum_n 13 end-stepping-range sum_n 14 end-stepping-range sum_n 13 end-stepping-range sum_n 15 

A copy with no loop of its own that is all the body of its caller's `for`, whose increment and test the compiler
left at -Og under the row of the `for` line's set-up, laid out before the copy: each turn calls the copy anew, so
`next` over the call line stops at the `for` line and the call line of each turn, `step` comes back to the caller
between the calls, and `finish` from a call's first line returns from that call only (one slot marked), where the
function's breakpoint stops again at the next call.

  $ cp "$TESTDIR/../breakpoints/samples/markloop.c" markloop.c
  $ build_levels markloop markloop.c
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o next: $(steps markloop$o -ex 'break mark_roots' -ex continue $(repeat next 11))"
  >   echo "$o step: $(steps markloop$o -ex 'break mark_roots' -ex continue $(repeat step 12))"
  >   echo "$o finish: $(steps markloop$o -ex 'break 6' -ex continue -ex delete -ex finish -ex 'break mark_slot' \
  >     -ex continue -ex finish)"
  >   echo "$o marked: $(sparc-qel-elf-vesk -nx -q -batch markloop$o -ex "target remote | leon3-monitor markloop$o" \
  >     -ex 'break 6' -ex continue -ex delete -ex finish -ex 'print R.marked' </dev/null 2>&1 | sed -n 's/^\$1 = //p')"
  > done
  -O0 next: mark_roots:13 13 14 13 14 13 14 13 14 13 14 13 15 
  -O0 step: mark_roots:13 13 14 mark_slot:6 6 7 8 9 10 mark_roots:13 13 14 mark_slot:6 6 10 mark_roots:13 13 14 
  -O0 finish: mark_slot:6 6 mark_roots:14 14 mark_slot:6 6 mark_roots:14 14 
  -O0 marked: 1
  -Og next: mark_roots:13 13 14 13 14 13 14 13 14 13 14 13 15 
  -Og step: mark_roots:13 13 14 mark_slot:6 6 7 8 10 mark_roots:13 13 14 mark_slot:6 6 10 mark_roots:13 13 14 mark_slot:6 6 
  -Og finish: mark_slot:6 6 mark_roots:13 13 mark_slot:6 6 mark_roots:13 13 
  -Og marked: 1
  -O2 next: mark_roots:13 13 14 13 14 13 14 13 14 13 14 13 15 
  -O2 step: mark_roots:13 13 14 mark_slot:6 6 7 8 10 mark_roots:13 13 14 mark_slot:6 6 10 mark_roots:13 13 14 mark_slot:6 6 
  -O2 finish: mark_slot:6 6 mark_roots:13 13 mark_slot:6 6 mark_roots:13 13 
  -O2 marked: 1
  -Os next: mark_roots:13 13 14 13 14 13 14 13 14 13 14 13 15 
  -Os step: mark_roots:13 13 14 mark_slot:6 6 7 8 10 mark_roots:13 13 14 mark_slot:6 6 10 mark_roots:13 13 14 mark_slot:6 6 
  -Os finish: mark_slot:6 6 mark_roots:13 13 mark_slot:6 6 mark_roots:13 13 
  -Os marked: 1
