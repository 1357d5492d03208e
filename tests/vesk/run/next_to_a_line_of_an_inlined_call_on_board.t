A line whose only code is an inlined call is a line that `next` stops at, also where the caller's code branches
into the copy past its first address (to the test of a loop placed after its body), and `step` from there enters
the copy. The copy's lowest address is its loop's latch, not where it is entered: `finish` from inside it stops
after its call, and the frames there are the caller's.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   2>&1 | sed -E "s/0x4[0-9a-f]{7}/ADDR/g"; }
  $ cat > rehash.c <<'END'
  > struct tab { unsigned sizearray; int *array; int lsizenode; int *node; };
  > int arr[40] = {1, 2, 0, 4, 5, 0, 7, 8, 9, 0, 1, 1};
  > int nodes[8] = {3, 0, 5, 0, 6, 7, 0, 1};
  > struct tab t0 = {40, arr, 3, nodes};
  > unsigned result;
  > static inline unsigned numusearray(const struct tab *t, unsigned *nums)
  > {
  >   unsigned lg, ttlg, ause = 0, i = 1;
  >   for (lg = 0, ttlg = 1; lg <= 31; lg++, ttlg *= 2) {
  >     unsigned lc = 0, lim = ttlg;
  >     if (lim > t->sizearray) { lim = t->sizearray; if (i > lim) break; }
  >     for (; i <= lim; i++) if (t->array[i - 1]) lc++;
  >     nums[lg] += lc;
  >     ause += lc;
  >   }
  >   return ause;
  > }
  > static inline int numusehash(const struct tab *t, unsigned *nums, unsigned *pna)
  > {
  >   int totaluse = 0, ause = 0, i = 1 << t->lsizenode;
  >   while (i--) if (t->node[i]) { if (t->node[i] < 4) { nums[t->node[i]]++; ause++; } totaluse++; }
  >   *pna += ause;
  >   return totaluse;
  > }
  > static inline unsigned computesizes(unsigned *nums, unsigned *pna)
  > {
  >   unsigned i, twotoi, a = 0, na = 0, optimal = 0;
  >   for (i = 0, twotoi = 1; *pna > twotoi / 2; i++, twotoi *= 2)
  >     if (nums[i] > 0) { a += nums[i]; if (a > twotoi / 2) { optimal = twotoi; na = a; } }
  >   *pna = na;
  >   return optimal;
  > }
  > __attribute__((noinline)) void rehash(struct tab *t)
  > {
  >   unsigned asize, na, nums[32];
  >   int i, totaluse;
  >   for (i = 0; i <= 31; i++) nums[i] = 0;
  >   na = numusearray(t, nums);
  >   totaluse = na;
  >   totaluse += numusehash(t, nums, &na);
  >   asize = computesizes(nums, &na);
  >   result = asize * 1000 + totaluse;
  > }
  > int main(void) { rehash(&t0); return 0; }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level rehash.c -o rehash$level
  >   vesk rehash$level -ex 'break rehash' -ex 'continue' -ex 'next' -ex 'bt' -ex 'next' > next$level.out
  >   vesk rehash$level -ex 'break rehash' -ex 'continue' -ex 'next' -ex 'step' -ex 'bt' \
  >     -ex 'finish' -ex 'bt' -ex 'next' > step$level.out
  > done
  $ cat next-O2.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file rehash.c, line 37.
  
  Breakpoint 1, rehash (t=ADDR <t0>) at rehash.c:37
  37\t  for (i = 0; i <= 31; i++) nums[i] = 0; (esc)
  38\t  na = numusearray(t, nums); (esc)
  #0  rehash (t=ADDR <t0>) at rehash.c:38
  #1  ADDR in main () at rehash.c:44
  40\t  totaluse += numusehash(t, nums, &na); (esc)
  $ diff next-Og.out next-O2.out
  $ diff next-Og.out next-Os.out
  $ cat step-O2.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file rehash.c, line 37.
  
  Breakpoint 1, rehash (t=ADDR <t0>) at rehash.c:37
  37\t  for (i = 0; i <= 31; i++) nums[i] = 0; (esc)
  38\t  na = numusearray(t, nums); (esc)
  numusearray (t=ADDR <t0>, nums=ADDR) at rehash.c:9
  9\t  for (lg = 0, ttlg = 1; lg <= 31; lg++, ttlg *= 2) { (esc)
  #0  numusearray (t=ADDR <t0>, nums=ADDR) at rehash.c:9
  #1  rehash (t=ADDR <t0>) at rehash.c:38
  #2  ADDR in main () at rehash.c:44
  rehash (t=ADDR <t0>) at rehash.c:40
  40\t  totaluse += numusehash(t, nums, &na); (esc)
  #0  rehash (t=ADDR <t0>) at rehash.c:40
  #1  ADDR in main () at rehash.c:44
  41\t  asize = computesizes(nums, &na); (esc)
  $ diff step-Og.out step-Os.out

At -O2 the copy begins with set-up of no line, where its `for` line's breakpoint stops: `step` comes into the copy
there, at that line, as without optimisation the `for` line comes first. At -Og and -Os the `for` line's row lies
before the copy's code, and the step comes into the copy at the loop's test.

  $ for level in -Og -O2 -Os; do echo "$level $(grep -m1 '^numusearray' step$level.out)"; done
  -Og numusearray (t=ADDR <t0>, nums=ADDR) at rehash.c:11
  -O2 numusearray (t=ADDR <t0>, nums=ADDR) at rehash.c:9
  -Os numusearray (t=ADDR <t0>, nums=ADDR) at rehash.c:11

A stop at the copy's lowest address, its loop's increment after the caller's branch to the loop's test, is inside
the copy, which runs there: the breakpoint, the stop and `bt` name the copy's line, and `next` and `finish` go on
from there in the copy.

  $ at=$(sparc-qel-elf-vesk -nx -q -batch rehash-O2 -ex 'disassemble rehash' \
  >   | awk '$3 == "b" { getline; getline; print $1; exit }')
  $ vesk rehash-O2 -ex "break *$at" -ex 'continue' -ex 'bt' -ex 'next' -ex 'delete' -ex 'finish' -ex 'bt'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file rehash.c, line 12.
  
  Breakpoint 1, numusearray (t=ADDR <t0>, nums=ADDR) at rehash.c:12
  12\t    for (; i <= lim; i++) if (t->array[i - 1]) lc++; (esc)
  #0  numusearray (t=ADDR <t0>, nums=ADDR) at rehash.c:12
  #1  rehash (t=ADDR <t0>) at rehash.c:38
  #2  ADDR in main () at rehash.c:44
  13\t    nums[lg] += lc; (esc)
  rehash (t=ADDR <t0>) at rehash.c:40
  40\t  totaluse += numusehash(t, nums, &na); (esc)
  #0  rehash (t=ADDR <t0>) at rehash.c:40
  #1  ADDR in main () at rehash.c:44

The same where the copy begins with an instruction of no line, a load that the compiler put before the copy's first
row: a serial reader's `take_char(c);` in its receive loop (-Og), a filter bank's `int got = bank_block(...);` (-O2).
The step, `next`, `until` and `step` alike, comes to the call's line there, where its breakpoint stops (`step` enters
the copy from there); they took that instruction for code to step through, and went on through the copy to the line
after.

  $ . "$TESTDIR/../on_board.sh"
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$TESTDIR"/../breakpoints/samples/uartcmd.c -o uartcmd$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$TESTDIR"/samples/fixq.c -o fixq$o
  >   echo "$o uartcmd next: $(lines uartcmd$o 202 next 6)  until: $(lines uartcmd$o 200 until 3)  mi: $(stops \
  >     uartcmd$o '-break-insert 202' -exec-continue -exec-next -exec-next)  fixq next: $(lines fixq$o 136 next 4)"
  >   echo "$o uartcmd step: $(lines uartcmd$o 202 step 12)"
  > done
  -O0 uartcmd next: 200 201 202 200 201 202  until: 201 202 200  mi: main:202 main:200 main:201  fixq next: 137 138 139 138
  -O0 uartcmd step: 28 200 49 28 51 52 53 54 201 184 189 190
  -Og uartcmd next: 200 201 202 200 201 202  until: 201 202 205  mi: main:202 main:200 main:201  fixq next: 137 138 139 138
  -Og uartcmd step: 28 202 200 49 28 49 51 52 54 200 201 184
  -O2 uartcmd next: 200 201 202 200 201 202  until: 201 202 200  mi: main:202 main:200 main:201  fixq next: 137 138 139 138
  -O2 uartcmd step: 28 202 200 49 28 49 51 52 54 201 184 189
  -Os uartcmd next: 200 201 202 200 201 202  until: 201 202 200  mi: main:202 main:200 main:201  fixq next: 137 138 139 138
  -Os uartcmd step: 28 202 200 49 28 49 51 52 54 201 184 189

Code of no line at a copy's start that is no call's start is stepped through: the serial reader's `take_char` set-up
that the compiler hoisted above the receive loop (-O2, -Os), run once before the first turn, and the stores of a
running sum that it sank below the loop (split.c -O2), run once after the last. `next` from `main` shows line 201
once a turn; `until 54` and `advance 54` from `rb_get`'s first line end at its closing brace (which has no code at
-Os); `next` through the sunk stores goes on to the line after the loop. A `step` into the filter bank's inlined
`bank_sample` shows it at its own line before the `biquad_step` it calls, where the function's breakpoint stops.

  $ cp "$TESTDIR/../breakpoints/samples/split.c" split.c
  $ where() { sed -E -n 's/^(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at [^ ]+\.c:[0-9]+$/\2:/p; s/^([0-9]+)\t.*/\1/p' |
  >   paste -sd' ' | sed 's/: /:/g'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o split.c -o split$o
  >   echo "$o uartcmd next: $(lines uartcmd$o main next 6)  split next: $(lines split$o main next 10)"
  >   for c in until advance; do
  >     [ $o = -Os ] || echo "$o uartcmd $c 54: $(vesk uartcmd$o -ex 'break rb_get' -ex continue -ex "$c 54" |
  >       tail -n 2 | where)"
  >   done
  >   echo "$o fixq step: $(vesk fixq$o -ex 'break 113' -ex continue -ex continue -ex step -ex step | tail -n +5 |
  >     where)"
  > done
  -O0 uartcmd next: 197 198 200 201 202 200  split next: 18 19 20 21 18 19 20 21 18 19
  -O0 uartcmd until 54: rb_get:54
  -O0 uartcmd advance 54: rb_get:54
  -O0 fixq step: 113 113 bank_sample:101 102
  -Og uartcmd next: 200 201 202 200 201 202  split next: 18 19 20 18 19 20 18 19 20 18
  -Og uartcmd until 54: rb_get:54
  -Og uartcmd advance 54: rb_get:54
  -Og fixq step: 113 113 bank_sample:102 103
  -O2 uartcmd next: 198 200 201 202 200 201  split next: 20 19 20 19 20 19 20 22 23
  -O2 uartcmd until 54: rb_get:54
  -O2 uartcmd advance 54: rb_get:54
  -O2 fixq step: 113 113 bank_sample:103 biquad_step:54
  -Os uartcmd next: 198 200 201 202 200 201  split next: 18 19 20 18 19 20 18 19 20 18
  -Os fixq step: 113 113 bank_sample:102 103

The last turn's `rb_get` finds the ring empty and returns at its closing brace, whose code the compiler merged with
the caller's branch out of the loop (-O2): `step` shows the brace there before the line after the loop, as
unoptimised code does, and does not pass over it.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(vesk uartcmd$o -ex 'break 202' -ex 'ignore 1 35' -ex continue -ex delete \
  >     $(for i in $(seq 8); do echo -ex step; done) | tail -n +5 | where)"
  > done
  -O0: 202 rb_empty:28 main:200 rb_get:49 rb_empty:28 rb_get:50 54 main:205 206
  -Og: 202 rb_empty:28 main:202 200 rb_get:49 rb_empty:28 rb_get:49 54 main:200
  -O2: 202 rb_empty:28 main:202 200 rb_get:49 rb_empty:28 rb_get:49 54 main:205
  -Os: 202 rb_empty:28 main:202 200 rb_get:49 rb_empty:28 rb_get:49 54 main:205

A `do` loop's call line whose inlined copy the loop's first turn enters by a branch into its middle, the transfer
that is the code of the function's first line (a bus driver's `byte_in`, -O2): `step` from that line runs it and
comes to the call's line where its breakpoint stops, then enters the copy, as at the other levels; it went into the
copy at once, passing over the call's line on the first turn. Lines 92 and 93 have no code there, and their
breakpoints stop at that transfer, which jumps to where line 95's pass begins: `step` and `next` from 92 come to 93
and then to the `do {` of line 94 without moving, as unoptimised code runs them next; they went on to 95, and passed
over 94. `until` from 94 comes to 95, where the transfer leads: it stepped line 95 from there as if begun, and ran
on to 96. `until` from that stop comes to 96, the loop's test that the compiler laid out below the call's code and
before the transfer where the next turn begins: it took the test for the loop's way back and ran out of `byte_in`.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$TESTDIR"/../breakpoints/samples/i2c.c -o i2c$o
  >   echo "$o: $(vesk i2c$o -ex 'break byte_in' -ex continue -ex delete -ex step -ex step -ex step -ex step \
  >     | tail -n +5 | where)"
  >   echo "$o next: $(lines i2c$o byte_in next 3)"
  >   echo "$o until: $(lines i2c$o byte_in until 4)"
  > done
  -O0: 92 93 94 95 bit_in:73
  -O0 next: 93 94 95
  -O0 until: 93 94 95 96
  -Og: 94 95 bit_in:73 scl:52 54
  -Og next: 95 96 95
  -Og until: 95 96 196 192
  -O2: 92 93 94 95 bit_in:73
  -O2 next: 93 94 95
  -O2 until: 93 94 95 96
  -Os: 94 95 bit_in:73 scl:52 54
  -Os next: 95 96 95
  -Os until: 95 96 194 195
