scripts/line-entries traces a program on the board one instruction at a time, counts the passes over each line's
code and over each inlined copy, and sets each line's and each inlined function's breakpoint to count their stops.
The loop's line is one pass over the loop; the line in the loop, and the inlined function's line, one a call.

  $ cat > pair.c <<'END'
  > volatile int seed = 3, rounds = 4, sink;
  > static inline int twice(int v) { return v > 4 ? 2 * v : v + seed; }
  > int main(void)
  > {
  >   for (int i = 0; i < rounds; i++)
  >     sink += twice(i) + twice(sink);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -fno-unroll-loops pair.c -o pair
  $ line-entries --list pair pair.c | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  4 lines with code, 4 run: entered 14 times, their breakpoints stopped 14 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  1 inlined functions: entered 8 times, `break F` stopped 8 times, `break *` at the copies' entries 8; 0 differ
  pair.c:2: entered 8 times (at ADDR, ADDR), break stops 8 (at ADDR, ADDR)
  pair.c:5: entered 1 times (at ADDR), break stops 1 (at ADDR)
  pair.c:6: entered 4 times (at ADDR), break stops 4 (at ADDR)
  pair.c:7: entered 1 times (at ADDR), break stops 1 (at ADDR)
  twice: 2 copies, entered 8 times, break twice stops 8 at 2 locations, break * at the copies' entries 8
