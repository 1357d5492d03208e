A checksum over an array of records whose `rotl` is inlined: at -Og, -O2 and -Os the compiler lays the copy out in
two ranges and puts the first code of the caller's next two lines, the loads of lines 24 and 25, between them, so
that the copy's rotation finishes after those loads and before line 24's `xor`. A step out of the copy's first part
comes to line 24 where its first code runs, then to 25, and the copy's later code is the rest of its call, which the
step goes through to line 26: each line once a pass, as at -O0, where `step` went from the copy to line 24's second
part, then to 26, and never showed line 25. `next`, a counted step and the machine interface stop at the same places.

  $ cp "$TESTDIR/samples/ck.c" ck.c
  $ . "$TESTDIR/../on_board.sh"
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o ck.c -o ck$o
  >   echo "$o step:  $(lines ck$o rotl step 4)"
  >   echo "$o next:  $(lines ck$o rotl next 4)"
  >   echo "$o check: $(lines ck$o check step 7)"
  > done
  -O0 step:  24 25 26 27
  -O0 next:  24 25 26 27
  -O0 check: 22 23 16 24 25 26 27
  -Og step:  24 25 26 22
  -Og next:  24 25 26 22
  -Og check: 23 16 24 25 26 22 23
  -O2 step:  24 25 26 22
  -O2 next:  24 25 26 22
  -O2 check: 23 16 24 25 26 22 23
  -Os step:  24 25 26 22
  -Os next:  24 25 26 22
  -Os check: 23 16 24 25 26 22 23

The stop after the copy's first part is in `check`, where line 24's first code begins, before its load; a counted
step ends where as many single steps do, and so does the machine interface's.

  $ at() { sparc-qel-elf-vesk -nx -q -batch ck-O2 -ex 'target remote | leon3-monitor ck-O2' -ex 'break rotl' \
  >   -ex continue "$@" -ex 'output/x $pc' 2>&1 | tail -1; }
  $ line24=$(sparc-qel-elf-vesk -nx -q -batch ck-O2 -ex 'info line 24' | sed -n '1s/.* starts at address \(0x[0-9a-f]*\) .*/\1/p')
  $ test "$(at -ex step)" = "$line24" && echo at line 24
  at line 24
  $ test "$(at -ex 'step 3')" = "$(at -ex step -ex step -ex step)" && echo same
  same
  $ printf '%s\n' '-target-select remote | leon3-monitor ck-O2' '-break-insert rotl' '-exec-continue' '-exec-step' \
  >   '-exec-step' '-exec-step' '-gdb-exit' | sparc-qel-elf-vesk -nx -q -i=mi ck-O2 \
  >   | sed -n 's/^[*]stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit rotl 16
  end-stepping-range check 24
  end-stepping-range check 25
  end-stepping-range check 26

A packet decoder whose `frame` calls `take` and then `next_byte`, both inlined: at -Og the compiler puts `take`'s
store of `pos` (line 32) between `next_byte`'s test of `pos` (line 22) and the branch on it, and gives the branch to
`take`'s range. A step from line 22 goes through the store and the branch with the rest of the call, to line 24, as
at the other levels; it stopped at `frame`'s line 63 and at `take`'s line 32 again, then came back to line 64 before
entering `next_byte` a second time. The call's closing brace, line 25, is where the call is left on the way that
the branch does not take: its breakpoint stops there and the step comes to it, as at the other levels; the line had
no place at -Og ("No line 25"), the way from the test through `take`'s store read as a way out of the call with no
place of its own.

  $ cp "$TESTDIR/../breakpoints/samples/pkt.c" pkt.c
  $ where() { sed -E -n 's/^(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at [^ ]+\.c:[0-9]+$/\2:/p; s/^([0-9]+)\t.*/\1/p' |
  >   paste -sd' ' | sed 's/: /:/g'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o pkt.c -o pkt$o
  >   echo "$o: $(vesk pkt$o -ex 'break take' -ex continue -ex delete $(for i in $(seq 9); do echo -ex step; done) \
  >     | tail -n +5 | where)"
  > done
  -O0: 29 30 32 33 frame:64 next_byte:22 more:17 next_byte:24 25 frame:65
  -Og: 30 32 frame:64 next_byte:22 24 25 frame:65 sum:39 40 39
  -O2: 30 32 33 frame:64 next_byte:22 24 25 frame:65 sum:39 40
  -Os: 30 32 33 frame:64 next_byte:22 24 25 frame:65 sum:39 40
