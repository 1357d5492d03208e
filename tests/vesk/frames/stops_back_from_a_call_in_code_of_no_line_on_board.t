A soft timer's callback is called through a pointer from a loop inlined into `main`. Optimised, the call comes back
to the loop's branch to its next turn, code of no line. `finish` from the callback stops there in the inlined
caller at the call's line, as `bt` showed that frame while the call ran, with the address, as in the middle of a
line (it showed only the address, `ADDR in run_timers ()`); `bt`, `up` and `down` and the machine interface's
records name the same line. Where the call comes back to a row of its own, as at -O0 and -Os, the frame is at that
row's line, and a `next` from the stop goes on to the loop's next turn.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > timers.c <<'END'
  > struct timer { int left, period; void (*fn)(int); int arg; };
  > struct timer timers[2];
  > int ntimers;
  > volatile int seen;
  > 
  > static inline void run_timers(void)
  > {
  >   for (int i = 0; i < ntimers; i++) {
  >     struct timer *t = &timers[i];
  >     if (--t->left == 0) {
  >       t->left = t->period;
  >       t->fn(t->arg);
  >     }
  >   }
  > }
  > 
  > __attribute__((noinline)) void tick(int v)
  > {
  >   seen += v;
  > }
  > 
  > int main(void)
  > {
  >   timers[0] = (struct timer){2, 2, tick, 5};
  >   timers[1] = (struct timer){3, 3, tick, 7};
  >   ntimers = 2;
  >   for (int n = 0; n < 6; n++)
  >     run_timers();
  >   return seen;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o timers.c -o timers$o
  >   echo "$o:"
  >   vesk timers$o -ex 'break tick' -ex continue -ex 'bt 2' -ex finish -ex bt -ex up -ex down -ex next |
  >     sed -n '/^Breakpoint 1,/,$p' | sed 1,2d
  > done
  -O0:
  #0  tick (v=5) at timers.c:19
  #1  ADDR in run_timers () at timers.c:12
  run_timers () at timers.c:13
  13\t    } (esc)
  #0  run_timers () at timers.c:13
  #1  ADDR in main () at timers.c:28
  #1  ADDR in main () at timers.c:28
  28\t    run_timers(); (esc)
  #0  run_timers () at timers.c:13
  13\t    } (esc)
  14\t  } (esc)
  -Og:
  #0  tick (v=5) at timers.c:19
  #1  ADDR in run_timers () at timers.c:12
  ADDR in run_timers () at timers.c:12
  12\t      t->fn(t->arg); (esc)
  #0  ADDR in run_timers () at timers.c:12
  #1  main () at timers.c:28
  #1  main () at timers.c:28
  28\t    run_timers(); (esc)
  #0  ADDR in run_timers () at timers.c:12
  12\t      t->fn(t->arg); (esc)
  8\t  for (int i = 0; i < ntimers; i++) { (esc)
  -O2:
  #0  tick (v=5) at timers.c:19
  #1  ADDR in run_timers () at timers.c:12
  ADDR in run_timers () at timers.c:12
  12\t      t->fn(t->arg); (esc)
  #0  ADDR in run_timers () at timers.c:12
  #1  main () at timers.c:28
  #1  main () at timers.c:28
  28\t    run_timers(); (esc)
  #0  ADDR in run_timers () at timers.c:12
  12\t      t->fn(t->arg); (esc)
  8\t  for (int i = 0; i < ntimers; i++) { (esc)
  -Os:
  #0  tick (v=5) at timers.c:19
  #1  ADDR in run_timers () at timers.c:12
  run_timers () at timers.c:8
  8\t  for (int i = 0; i < ntimers; i++) { (esc)
  #0  run_timers () at timers.c:8
  #1  main () at timers.c:28
  #1  main () at timers.c:28
  28\t    run_timers(); (esc)
  #0  run_timers () at timers.c:8
  8\t  for (int i = 0; i < ntimers; i++) { (esc)
  10\t    if (--t->left == 0) { (esc)

The machine interface's stop record and frame list have the line.

  $ mi timers-O2 '-target-select remote | leon3-monitor timers-O2' '-break-insert tick' -exec-continue -exec-finish \
  >   -stack-list-frames | grep 'function-finished\|^stack'
  reason="function-finished",frame={addr="ADDR",func="run_timers",args=[],file="timers.c",line="12"},thread-id="1",stopped-threads="all"
  stack=[frame={level="0",addr="ADDR",func="run_timers",file="timers.c",line="12"},frame={level="1",addr="ADDR",func="main",file="timers.c",line="28"}]
