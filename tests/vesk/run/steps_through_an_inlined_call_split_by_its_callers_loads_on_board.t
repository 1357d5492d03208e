A bank of fixed-point filters whose `step` is inlined, and inside it `mulq15` five times. At -Og and -Os the compiler
lays the first `mulq15` out in two pieces, its multiplication and, after `step`'s own loads of lines 10 and 11
(`f->z1` and `f->b1`), its shift: the shift is the rest of that call, not a new call of `mulq15`, nor of `step`
around it, nor a new pass of the lines that call them. Each breakpoint stops as often as at -O0, where `step` and
lines 10, 11 and 20 stopped twice a call and `mulq15` once more a call.

  $ cp "$TESTDIR/../breakpoints/samples/biquad.c" biquad.c
  $ . "$TESTDIR/../on_board.sh"
  $ for o in -O0 -Og -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o biquad.c -o biquad$o
  >   echo "$o: $(for where in step mulq15 10 11 20; do echo "$where $(hits biquad$o $where)"; done | paste -sd' ')"
  > done
  -O0: step 18 mulq15 90 10 18 11 18 20 18
  -Og: step 18 mulq15 90 10 18 11 18 20 18
  -Os: step 18 mulq15 90 10 18 11 18 20 18

A step from the shift's piece goes on in `mulq15` and on to line 11, and does not come back to the filter loop's
line 20 as though `step` had returned: each `mulq15` is entered once a call, as at -O0. `finish` out of the first
`mulq15` ends after its shift, and `break *` at the shift stops in `mulq15`, as `info line` has it.

  $ steps() { # PROGRAM COUNT: the function and line of each stop of COUNT steps from `process`
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex 'break process' -ex continue \
  >     -ex delete $(for i in $(seq $2); do echo -ex step; done) 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 1,2d |
  >     sed -E -n 's/^(0x[0-9a-f]+ in )?([a-z0-9_]+) \(.*\) at biquad.c:([0-9]+)$/\2/p; s/^([0-9]+)\t.*/\1/p' | paste -sd' '
  > }
  $ steps biquad-O0 11
  32 33 run 18 19 20 step 10 mulq15 6 step 11 mulq15 6 mulq15 6 step 12
  $ steps biquad-Og 10
  33 run 19 20 step 10 mulq15 6 step 11 mulq15 6 step 11 mulq15 6 step 11
  $ finished() { sparc-qel-elf-vesk -nx -q -batch biquad-Og -ex 'target remote | leon3-monitor biquad-Og' \
  >   -ex 'break mulq15' -ex continue -ex delete -ex finish "$@" 2>&1 | tail -1; }
  $ finished -ex 'x/i $pc - 4' | sed -E 's/.*:\t([a-z]+) .*/\1/'
  sra
  $ shift=$(finished -ex 'output/x $pc - 4')
  $ sparc-qel-elf-vesk -nx -q -batch biquad-Og -ex 'target remote | leon3-monitor biquad-Og' -ex "break *$shift" \
  >   -ex continue -ex 'bt 2' 2>&1 | tail -n 3
  6\tstatic inline int mulq15(int a, int b) { return (a * b) >> 15; } (esc)
  #0  mulq15 (a=<optimized out>, b=1000) at biquad.c:6
  #1  step (f=<optimized out>, x=1000) at biquad.c:10
