A ring buffer's drain, `while (rb_get(&g_ring, &c)) total += c + 1;` (lines 47 and 48), whose loop the compiler
rotated at -O2 and -Os: the first call's test before the loop, the body's sum between the copy's load and the next
call's test, which is the loop's latch. `finish` out of the first call ends where the call has returned, at line 47
as at -O0 or at the sum's line 48 where the caller's test of the value has no code of its own, and does not run the
whole drain to the next burst's line 43 or 45; `step` and `next` from the call come back to line 47 for each call,
showing the call's closing brace (37) on the way out as at -O0, where the compiler merged it into line 35's row.

  $ sed 's/^      total += c;$/      total += c + 1;/' "$TESTDIR/../breakpoints/samples/rb.c" > rb.c
  $ stops() { # PROGRAM COMMAND...: the function and line of each stop after the first stop in rb_get
  >   local prog=$1; shift
  >   sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" -ex 'break rb_get' \
  >     -ex continue -ex delete "$@" 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 1,2d |
  >     sed -E -n 's/^(0x[0-9a-f]+ in )?([a-z_0-9]+) \(.*\) at rb\.c:([0-9]+)$/\2:\3/p; s/^([0-9]+)\t.*/\1/p' | paste -sd' '
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o rb.c -o rb$o
  >   echo "$o finish: $(stops rb$o -ex finish)"
  >   echo "$o step: $(stops rb$o -ex step -ex step -ex step -ex step -ex step)"
  >   echo "$o next: $(stops rb$o -ex next -ex next -ex next -ex next -ex next)"
  > done
  -O0 finish: main:47 47
  -O0 step: rb_empty:20 20 rb_get:35 35 36 37 main:48 48
  -O0 next: 35 36 37 main:48 48 47
  -Og finish: main:47 47
  -Og step: 35 37 main:47 47 48 47
  -Og next: 35 37 main:47 47 48 47
  -O2 finish: main:48 48
  -O2 step: 35 37 main:48 48 47 rb_get:33 33
  -O2 next: 35 37 main:48 48 47 48
  -Os finish: main:48 48
  -Os step: 35 37 main:48 48 47 rb_get:33 33
  -Os next: 35 37 main:48 48 47 48

The machine interface's finish ends there too.

  $ printf '%s\n' '-target-select remote | leon3-monitor rb-Os' '-break-insert rb_get' -exec-continue -exec-finish \
  >   -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi rb-Os 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit rb_get 33
  end-stepping-range main 48

A word counter reads its characters with an inlined `next_char` in a `for (;;)`, breaking out on the end of the text.
At -O2 and -Os the later calls' code is the loop's head, which the caller's tests come back to through set-up code that
counts as the call's: `finish` out of a call ends at the caller's test of the character, line 16 (at -O0 the rest of
line 15, the store of the value), and does not run the whole text to the function's return on line 25.

  $ cat > words.c <<'END'
  > volatile int sink;
  > static const char *src = "ab, cd;ef";
  > static int pos;
  > static inline int next_char(void)
  > {
  >   int c = src[pos];
  >   if (c)
  >     pos++;
  >   return c;
  > }
  > __attribute__((noinline)) int words(void)
  > {
  >   int w = 0, in = 0;
  >   for (;;) {
  >     int c = next_char();
  >     if (c == 0)
  >       break;
  >     if (c == ' ' || c == ',' || c == ';')
  >       in = 0;
  >     else if (!in) {
  >       in = 1;
  >       w++;
  >     }
  >   }
  >   return w;
  > }
  > int main(void)
  > {
  >   sink = words();
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o words.c -o words$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch words$o -ex "target remote | leon3-monitor words$o" \
  >     -ex 'break next_char' -ex 'ignore 1 1' -ex continue -ex delete -ex finish 2>&1 |
  >     sed -E -n 's/^(0x[0-9a-f]+ in )?([a-z_0-9]+) \(.*\) at words\.c:([0-9]+)$/\2:\3/p' | tail -n 1)"
  > done
  -O0: words:15
  -Og: words:16
  -O2: words:16
  -Os: words:16

A window's running total, `sink = total(&w);` (line 28), where `total` is an inlined loop over the window: the
caller's store of the sum comes after the loop's count on line 26 at -Og, and at -Os the compiler put it in the delay
slot of the outer loop's branch, under line 26. `finish` out of `total` stops in the middle of line 28 with the sum
still to be stored (`sink` 0), as at -O0, where it showed line 26. (At -O2 the first stop at line 19 is in the last
turn.) Console and machine interface:

  $ cat > fallin.c <<'END'
  > volatile int in[6] = {3, 1, 4, 1, 5, 9};
  > volatile int sink;
  > 
  > struct win {
  >   int v[4];
  >   unsigned n;
  > };
  > 
  > static inline void put(struct win *w, int x)
  > {
  >   w->v[w->n & 3] = x;
  >   w->n++;
  > }
  > 
  > static inline int total(const struct win *w)
  > {
  >   int s = 0;
  >   for (unsigned i = 0; i < 4; i++)
  >     s += w->v[i];
  >   return s;
  > }
  > 
  > int main(void)
  > {
  >   struct win w = {{0, 0, 0, 0}, 0};
  >   for (int k = 0; k < 6; k++) {
  >     put(&w, in[k]);
  >     sink = total(&w);
  >   }
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fallin.c -o fallin$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch fallin$o -ex "target remote | leon3-monitor fallin$o" \
  >     -ex 'break 19' -ex continue -ex delete -ex finish -ex 'print sink' 2>&1 |
  >     sed -E -n 's/^(0x[0-9a-f]+ in )?([a-z_0-9]+) \(.*\) at fallin\.c:([0-9]+)$/\2:\3/p; s/^\$[0-9]+ = /sink /p' | paste -sd' ')"
  > done
  -O0: main:28 sink 0
  -Og: main:28 sink 0
  -O2: main:28 sink 11
  -Os: main:28 sink 0
  $ printf '%s\n' '-target-select remote | leon3-monitor fallin-Os' '-break-insert 19' -exec-continue -break-delete \
  >   -exec-finish '-data-evaluate-expression sink' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi fallin-Os 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p; s/^\^done,value=/sink /p'
  breakpoint-hit total 19
  end-stepping-range main 28
  sink "0"
