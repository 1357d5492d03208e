A breakpoint on a line stops once each time control enters the line's code, its rows and the inlined copies that it
calls, and before any of that code has run; a breakpoint on an inlined function stops once each time a copy is entered.
Here in checksums, filters and sums.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/samples/fir4.c" fir4.c
  $ cp "$TESTDIR/samples/fir8.c" fir8.c
  $ cp "$TESTDIR/samples/fir_stream.h" fir_stream.h
  $ cp "$TESTDIR/samples/nest.c" nest.c
  $ cp "$TESTDIR/samples/fill4.c" fill4.c
  $ cp "$TESTDIR/samples/countpos.c" countpos.c
  $ cp "$TESTDIR/samples/clampsum.c" clampsum.c
  $ cp "$TESTDIR/samples/sumsq.c" sumsq.c
  $ cp "$TESTDIR/samples/midpt.c" midpt.c
  $ cp "$TESTDIR/samples/filt.c" filt.c
  $ cp "$TESTDIR/samples/crcblk.c" crcblk.c
  $ cat > crc.c <<'END'
  > volatile unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  > volatile unsigned sink;
  > static inline unsigned crc_step(unsigned crc, unsigned char b)
  > {
  >   crc ^= b;
  >   for (int k = 0; k < 8; k++)
  >     crc = (crc >> 1) ^ (0xEDB88320u & -(crc & 1));
  >   return crc;
  > }
  > int main(void)
  > {
  >   unsigned c = ~0u;
  >   c = crc_step(c, data[0]); c = crc_step(c, data[1]); c = crc_step(c, data[2]); c = crc_step(c, data[3]);
  >   c = crc_step(c, data[4]); c = crc_step(c, data[5]); c = crc_step(c, data[6]); c = crc_step(c, data[7]);
  >   sink = ~c;
  >   return 0;
  > }
  > END
  $ cat > crcbit.c <<'END'
  > volatile unsigned char buf[9] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  > volatile unsigned sink;
  > static inline unsigned crc8(unsigned crc, unsigned b)
  > {
  >   crc ^= b;
  >   for (int k = 0; k < 8; k++)
  >     if (crc & 1) crc = (crc >> 1) ^ 0x8c; else crc >>= 1;
  >   return crc;
  > }
  > unsigned crc32(const volatile unsigned char *p, int n)
  > {
  >   unsigned c = 0xffffffffu;
  >   while (n-- > 0) {
  >     c ^= *p++;
  >     for (int k = 0; k < 8; k++)
  >       c = c & 1 ? (c >> 1) ^ 0xedb88320u : c >> 1;
  >   }
  >   return ~c;
  > }
  > int main(void)
  > {
  >   unsigned c = 0;
  >   for (int i = 0; i < 8; i++)
  >     c = crc8(c, buf[i]);
  >   sink = c + crc32(buf, 9);
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/samples/frame.c" frame.c
  $ cp "$TESTDIR/samples/biquad.c" biquad.c
  $ cp "$TESTDIR/samples/fletch.c" fletch.c
  $ cp "$TESTDIR/samples/crc8.c" crc8.c
  $ cat > negsign.c <<'END'
  > volatile int sink;
  > const char *inputs[4] = {"12", "-7", " 30", "5"};
  > static inline int parse(const char *s)
  > {
  >   int neg = 0, v = 0;
  >   while (*s == ' ')
  >     s++;
  >   if (*s == '-')
  >     {
  >       neg = 1;
  >       s++;
  >     }
  >   while (*s >= '0' && *s <= '9')
  >     {
  >       v = v * 10 + (*s - '0');
  >       s++;
  >     }
  >   return neg ? -v : v;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 4; i++)
  >     sink = parse(inputs[i]);
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR"/samples/gcd.c .
  $ cat > rowsum.c <<'END'
  > volatile int sink;
  > int mat[4][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}};
  > static inline int row_sum(const int *r, int n)
  > {
  >   int s = 0;
  >   for (int j = 0; j < n; j++)
  >     s += r[j];
  >   return s;
  > }
  > static inline int score(int n, int m[][5], int w)
  > {
  >   int t = 0;
  >   for (int i = 0; i < n; i++)
  >     for (int j = 0; j < 5; j++)
  >       t += m[i][j] * w;
  >   return t;
  > }
  > __attribute__((noinline)) int mix(int a, int b) { return a * 31 + b; }
  > int main(void)
  > {
  >   int tot = 0, crc = 7;
  >   for (int i = 0; i < 4; i++)
  >     tot += row_sum(mat[i], 5);
  >   for (int k = 1; k <= 4; k++)
  >     crc = mix(score(k, mat, 20), crc);
  >   sink = tot + crc;
  >   return 0;
  > }
  > END
  $ cat > rowscore.c <<'END'
  > volatile int sink;
  > volatile int vn = 3;
  > int mat[4][5] = {{1,2,3,4,5},{6,7,8,9,10},{1,1,1,1,1},{2,2,2,2,2}};
  > static inline int score(int n, int m[][5], int w)
  > {
  >   int t = 0;
  >   for (int i = 0; i < n; i++)
  >     for (int j = 0; j < 5; j++) {
  >       t += m[i][j] * w;
  >     }
  >   return t;
  > }
  > __attribute__((noinline)) int mix(int a, int b) { return a * 31 + b; }
  > int main(void)
  > {
  >   int crc = 7;
  >   for (int k = 0; k < 4; k++)
  >   {
  >     int n = vn + k - 2;
  >     crc = mix(score(n, mat, 20), crc);
  >   }
  >   sink = crc;
  >   return 0;
  > }
  > END
  $ sed -e 's/^\(    for (int j = 0; j < 5; j++)\) {$/\1/' -e '/^    }$/d' rowscore.c > rowscore2.c
  $ cat > tri.c <<'END'
  > volatile int vn = 9;
  > volatile int sink;
  > static inline int tri(int n)
  > {
  >   int s = 0;
  >   for (int i = 0; i < n; i++)
  >     for (int j = 0; j < n; j++)
  >       for (int k = 0; k < n; k++)
  >         s += (i * j) ^ k;
  >   return s;
  > }
  > int main(void)
  > {
  >   int n = vn;
  >   sink = tri(n);
  >   sink += tri(n - 6);
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/../run/samples/fixq.c" fixq.c
  $ for prog in nest sumsq crc filt crcblk frame biquad fir4 fir8 crcbit fletch midpt crc8 negsign gcd rowsum \
  >   rowscore rowscore2 tri fixq fill4 countpos clampsum; do
  >   build_levels $prog $prog.c -lm
  > done
  $ entered_once_a_pass <<'END'
  > nest 19 2
  > nest 20 2
  > nest 21 2
  > nest scan_all 2
  > sumsq square 4
  > sumsq 6 4
  > sumsq 12 1
  > sumsq 13 1
  > sumsq 14 4
  > sumsq 20 1
  > nest row_sum 8
  > nest 22 8
  > nest find 8
  > crc crc_step 8
  > crc 13 1
  > crc 6 8
  > nest 12 8
  > filt 41 16
  > crcblk 17 576
  > filt 20 80
  > filt 28 80
  > filt 19 70
  > biquad step 18
  > fir4 fir 6
  > fir4 fir4.c:1 6
  > fir4 fir4.c:11 6
  > fir4 fir4.c:14 6
  > fir4 fir4.c:15 6
  > fir4 fir4.c:16 48
  > fir4 fir_stream.h:10 6
  > fir8 fir 6
  > fir8 fir8.c:15 42
  > fir8 fir8.c:1 6
  > fir8 fir8.c:9 6
  > fir8 fir8.c:11 6
  > fir8 fir_stream.h:10 6
  > biquad 11 18
  > biquad 20 18
  > biquad 33 6
  > crcbit 7 64
  > crcbit crc8 8
  > crcbit 16 72
  > crcbit 14 9
  > sumsq 8 4
  > fletch fl_block 4
  > fletch fl_step 29
  > fletch 19 4
  > fletch 20 29
  > fletch 29 4
  > midpt mid 1
  > midpt 33 1
  > midpt 55 1
  > midpt 56 1
  > crc8 crc_nib 8
  > crc8 8 8
  > crc8 9 8
  > crc8 12 8
  > crc8 16 1
  > negsign 9 1
  > negsign 10 1
  > negsign 12 1
  > gcd 4 1
  > rowsum 23 4
  > rowsum row_sum 4
  > rowsum 25 4
  > crc 7 64
  > rowscore 9 50
  > frame 58 1
  > frame 59 1
  > frame 87 1
  > frame 88 1
  > rowsum 7 20
  > rowscore2 9 50
  > tri 9 756
  > fixq bank_block 4
  > fixq bank_sample 32
  > fixq 43 96
  > fixq 74 32
  > fir8 fir8.c:13 6|none
  > fir8 fir8.c:14 42|none
  > fir8 fir8.c:17 6|none
  > fir8 fir8.c:18 6|none
  > fill4 fill 2
  > fill4 5 2
  > fill4 12 2
  > fill4 17 1
  > fill4 10 8
  > countpos count_pos 1
  > countpos 51 1
  > countpos 45 8
  > END

A loop's body whose code the compiler rotated around the loop's test, the add of each turn's value laid out after the
test, stops once a turn, at the head of the turn, where the `for` jumps in and where the test goes round (-O2 unrolls
the loop and folds its turns).

  $ for o in -O0 -Og -Os; do echo "clampsum$o: $(hits clampsum$o 36) $(hits clampsum$o 32)"; done
  clampsum-O0: 4 3
  clampsum-Og: 4 3
  clampsum-Os: 4 3

The filter step whose input the compiler loads back from the frame at -O2: `finish` from its breakpoint returns to the
loop in main once the call is done, and the next stop is the next call, at every level.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo fir8$o: $(sparc-qel-elf-vesk -nx -q -batch fir8$o -ex "target remote | leon3-monitor fir8$o" -ex 'break fir' \
  >     -ex continue -ex finish -ex continue -ex finish 2>&1 \
  >     | sed -n 's/^Breakpoint 1, \([a-z_]*\) .*/stop in \1/p; s/^\(0x[0-9a-f]* in \)\{0,1\}main () at .*/back in main/p')
  > done
  fir8-O0: stop in fir back in main stop in fir back in main
  fir8-Og: stop in fir back in main stop in fir back in main
  fir8-O2: stop in fir back in main stop in fir back in main
  fir8-Os: stop in fir back in main stop in fir back in main

A comment before every function stops where the first line of the function after it does: here `crc16_upd`, inlined
only, four times at -O2, where two copies keep no row of the function's first statement, the compiler having folded
it into the first turn of the loop after it. As often as `break 20` and `break crc16_upd` (at -Og the compiler folded
four calls away).

  $ for o in -O0 -Og -O2 -Os; do echo "frame$o: $(hits frame$o 1) $(hits frame$o 20) $(hits frame$o crc16_upd)"; done
  frame-O0: 30 30 30
  frame-Og: 26 26 26
  frame-O2: 30 30 30
  frame-Os: 30 30 30

A CRC's eight bit steps in each of four inlined copies, unrolled at -O2, whose count's list gives each step its
constant, one after the other, though the compiler laid some steps out inside a row begun in the step before: once a
step, as at -O0 and -Os. (-Og lays the copies out otherwise, and stops 208 times there, the copy's lines 22 and 23
26 times for 30: another shape.)

  $ for o in -O0 -O2 -Os; do echo "$o $(hits frame$o 24)"; done
  -O0 240
  -O2 240
  -Os 240

The declaration and the `for` line before the unrolled loop of four have no code there: `info line` tells the one
place where their breakpoints stop, before the first turn.

  $ sparc-qel-elf-vesk -nx -q -batch sumsq-O2 -ex 'info line 12' -ex 'info line 13' 2>&1 | sed -E 's/0x4[0-9a-f]{7} <main\+[0-9]+>/ADDR/'
  Line 12 of "sumsq.c" is at address ADDR but contains no code.
  Line 13 of "sumsq.c" is at address ADDR but contains no code.

The closing brace of an inlined search `find` whose copy at -O2 ends where the next call's copy, of `pick`, begins:
a place there is reached where `find` did not run and would show `pick`, so the brace stops where each call of
`find` leaves its own code, before the caller's code laid out after it, once a call.

  $ for o in -O0 -Og -O2 -Os; do echo "nest$o: $(placed nest$o nest.c:16)"; done
  nest-O0: 8 stops
  nest-Og: 8 stops
  nest-O2: 8 stops
  nest-Os: 8 stops

The row sum's loop, unrolled at -O2 in each copy: in the first row's copy only the loads of the first two elements
keep rows of line 7, the count marking its second turn at the second load, and the adds of the other three turns are
code of no line, which no stop can stand for. The line stops at both loads, and the `step` from its first stop stops
at the second; the other rows stop once a turn.

  $ echo "nest-O2: $(placed nest-O2 7)"
  nest-O2: 34 stops
  $ sparc-qel-elf-vesk -nx -q -batch nest-O2 -ex "target remote | leon3-monitor nest-O2" -ex 'break 7' -ex continue \
  >   -ex step -ex 'print j' 2>&1 | tail -n 2
  7	    s += r[j];
  $1 = 1

The three turns of `bank_init`'s loop, unrolled at -O2, whose stores of equal constants the compiler combined across
fields: each turn's row of line 84 (its store holding `b1` too) is a stop, and so are the first and last turns' rows
of lines 86 and 88, each in its own turn; the second turn's stores of those went into lines 85 and 87's, and have no
place of their own.

  $ echo fixq-O2: $(for l in 84 86 88; do hits fixq-O2 $l; done)
  fixq-O2: 3 2 2
  $ echo $(sparc-qel-elf-vesk -nx -q -batch fixq-O2 -ex "target remote | leon3-monitor fixq-O2" -ex 'break 86' \
  >   -ex continue -ex 'print i' -ex continue -ex 'print i' 2>&1 | sed -n 's/^\$[0-9]* = /i=/p')
  i=0 i=2

A biquad filter's multiply, inlined five times in each step of three filters: once a call. At -O2 the compiler knows
the third filter's three coefficients alike and makes one multiply of that filter's three, so 13 calls run a sample
where the source has 15.

  $ for o in -O0 -Og -O2 -Os; do echo "biquad$o: $(hits biquad$o mulq15)"; done
  biquad-O0: 90
  biquad-Og: 90
  biquad-O2: 78
  biquad-Os: 90
