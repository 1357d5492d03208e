An inlined copy whose first instruction has no line (a row of line 0, as the compiler leaves where it moved code of
several lines) begins its first line there, where the line's own row follows it: `info line` of the function names
that line's code from the copy's start, where it said "contains no code", and a stop at the copy's start, by the
breakpoint on the function or by a step into the copy, shows the line and its source, where it showed only the address.
A step from the line before comes first to the call's line there, where the copy is entered, as its breakpoint stops
there. Here the fixture puts an instruction of no line before the copy's first row.

  $ cat > mix.c <<'EOF'
  > volatile int sink;
  > static inline int mix(int a, int b)
  > {
  >   int t = a ^ b;
  >   return t * 3;
  > }
  > __attribute__((noinline)) int run(int x, int y)
  > {
  >   sink = x;
  >   int r = mix(x, y);
  >   sink = r;
  >   return r;
  > }
  > int main(void) { return run(1, 2); }
  > EOF
  $ sparc-qel-elf-pelk -specs=leon3.specs -S -g -Og mix.c -o mix.s
  $ awk '/\.loc\t1 4 / && !done {print "\t.loc\t1 0 0 is_stmt 0"; print "\tnop"; sub(/\.loc\t1 4 [0-9]+/, "& is_stmt 1"); done = 1} {print}' \
  >   mix.s > unlined.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g unlined.s -o mix
  $ board() {
  >   sparc-qel-elf-vesk -nx -q -batch mix -ex 'target remote | leon3-monitor mix' "$@" 2>&1 | tail -n +2 \
  >     | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^$/d'
  > }
  $ board -ex 'info line mix' -ex 'break mix' -ex continue -ex 'bt 1' -ex step
  Line 4 of "mix.c" starts at address ADDR <run+12> and ends at ADDR <run+20>.
  Breakpoint 1 at ADDR: file mix.c, line 4.
  Breakpoint 1, mix (a=1, b=2) at mix.c:4
  4\t  int t = a ^ b; (esc)
  #0  mix (a=1, b=2) at mix.c:4
  5\t  return t * 3; (esc)
  $ board -ex 'break 9' -ex continue -ex step -ex step -ex step -ex step
  Breakpoint 1 at ADDR: file mix.c, line 9.
  Breakpoint 1, run (x=1, y=2) at mix.c:9
  9\t  sink = x; (esc)
  10\t  int r = mix(x, y); (esc)
  mix (a=1, b=2) at mix.c:4
  4\t  int t = a ^ b; (esc)
  5\t  return t * 3; (esc)
  run (x=<optimized out>, y=2) at mix.c:11
  11\t  sink = r; (esc)

The machine interface's record of the stop has the line too.

  $ sparc-qel-elf-vesk -nx -q -i=mi mix <<'END' 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor mix
  > -break-insert mix
  > -exec-continue
  > -gdb-exit
  > END
  breakpoint-hit mix 4

A line whose only code is a copy that is all loop, an inlined list walk entered by the caller's branch to its test,
begins at that branch, code of no line, where its breakpoint is: `info line` said it "contains no code".

  $ cat > walk.c <<'END'
  > struct obj { struct obj *next; int marked; };
  > struct gs { struct obj *pending; int visits; };
  > __attribute__((noinline)) void visit(struct gs *g, struct obj *o) { g->visits += o->marked; }
  > __attribute__((noinline)) void phase(struct gs *g) { g->visits++; }
  > static void mark_all(struct gs *g)
  > {
  >   for (struct obj *o = g->pending; o; o = o->next)
  >     if (o->marked & 0x18) visit(g, o);
  > }
  > __attribute__((noinline)) void collect(struct gs *g)
  > {
  >   phase(g);
  >   mark_all(g);
  >   phase(g);
  > }
  > int main(void)
  > {
  >   static struct obj b = {0, 8}, a = {&b, 16};
  >   static struct gs g = {&a, 0};
  >   collect(&g);
  >   return g.visits != 26;
  > }
  > END
  $ for level in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level walk.c -o walk
  >   sparc-qel-elf-vesk -nx -q -batch walk -ex 'info line 13' -ex 'break 13' > walk.out 2>&1
  >   line=$(sed -n 's/^Line 13 .* at address \(0x[0-9a-f]*\) .*/\1/p' walk.out)
  >   break=$(sed -n 's/^Breakpoint 1 at \(0x[0-9a-f]*\):.*/\1/p' walk.out)
  >   [ "$line" = "$break" ] || echo "$level: break 13 at $break, info line at $line"
  >   sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/\+[0-9]+>/+N>/g' walk.out
  > done
  Line 13 of "walk.c" starts at address ADDR <collect+N> and ends at ADDR <collect+N>.
  Breakpoint 1 at ADDR: file walk.c, line 13.
  Line 13 of "walk.c" starts at address ADDR <collect+N> and ends at ADDR <collect+N>.
  Breakpoint 1 at ADDR: file walk.c, line 13.

A step that ends where control enters a copy that is all loop shows the copy's line as unoptimised code does, with no
address. Returning from `phase` into `collect` at the transfer into `mark_all`'s list walk, the step stops there, at
the call's line, and the next step enters the copy without moving: it ran on past the transfer into the loop's test,
where the copy showed `0x... in mark_all (...)`. A bank of filters whose loop is entered by a jump of no line into the
body at -O2 is entered at the body's first statement, `k = 0`, which the compiler folded away, as -O0 enters it; the
stop showed an address and no line. A counted step ends where as many single steps do, and shows its stop.

  $ cp "$TESTDIR/samples/fixq.c" fixq.c
  $ . "$TESTDIR/../on_board.sh"
  $ frames() { sed -E -n 's/^(ADDR in )?([a-z_]+) \(.*\) at [^ ]+\.c:([0-9]+)$/\1\2:\3/p; s/^([0-9]+)\t.*/\1/p' |
  >   paste -sd' ' | sed -E 's/:[0-9]+ ([0-9]+)/:\1/g'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o walk.c -o walk$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fixq.c -o fixq$o
  >   echo "$o walk: $(vesk walk$o -ex 'break collect' -ex continue -ex step -ex step -ex step -ex step | tail -n +4 | frames)"
  >   echo "$o fixq: $(vesk fixq$o -ex 'break 136' -ex continue -ex delete -ex step -ex step -ex step -ex step \
  >     | tail -n +4 | frames)"
  >   [ "$(vesk fixq$o -ex 'break 136' -ex continue -ex delete -ex 'step 3' | tail -1)" = \
  >     "$(vesk fixq$o -ex 'break 136' -ex continue -ex delete -ex step -ex step -ex step | tail -1)" ] ||
  >     echo "$o: step 3 ends elsewhere"
  >   [ "$(vesk walk$o -ex 'break collect' -ex continue -ex 'step 3' -ex 'frame' | tail -2)" = \
  >     "$(vesk walk$o -ex 'break collect' -ex continue -ex step -ex step -ex step -ex 'frame' | tail -2)" ] ||
  >     echo "$o: step 3 ends elsewhere"
  > done
  -O0 walk: 12 phase:4 collect:13 mark_all:7 8
  -O0 fixq: 136 137 bank_block:111 112 113
  -Og walk: 12 phase:4 collect:13 mark_all:7 8
  -Og fixq: 136 137 bank_block:111 113 bank_sample:102
  -O2 walk: 12 phase:4 collect:13 mark_all:7 8
  -O2 fixq: 136 137 bank_block:111 113 bank_sample:103
  -Os walk: 12 phase:4 collect:13 mark_all:7 8
  -Os fixq: 136 137 bank_block:113 bank_sample:102 103

The breakpoint on the copy names the line where its stop is, the folded `k = 0` where the stop shows it: in its
message, in `info breakpoints` and in the machine interface's `line=`.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o $(vesk fixq$o -ex 'break bank_block' -ex continue -ex 'info breakpoints' |
  >     sed -E -n 's/^Breakpoint 1 at ADDR: file fixq.c, line ([0-9]+)\./\1/p; s/^Breakpoint 1, .* at fixq.c:([0-9]+)$/\1/p
  >       s/.* in bank_block at fixq.c:([0-9]+)$/\1/p' | paste -sd' ') $(mi fixq$o '-break-insert bank_block' |
  >     grep -o 'line="[0-9]*"')"
  > done
  -O0 111 111 111 line="111"
  -Og 111 111 111 line="111"
  -O2 111 111 111 line="111"
  -Os 113 113 113 line="113"

A copy entered at code of its caller's line, shown at the copy's first line with code, which the copy's loop heads
a little further on: a table lookup `find_slot` whose hash the compiler folded away at -Og, entered by the caller's
set-up of the probe count and shown at line 18, the loop's first statement. The next step goes through the way into
the loop to line 19, the pass of line 18 begun at the stop; it stopped at the loop's head at line 18 again, as
though a second turn had begun. A counted step ends where as many single steps do, and the machine interface's
steps stop at the same lines.

  $ cp "$TESTDIR/../breakpoints/samples/tabint.c" tabint.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o tabint.c -o tabint$o
  >   echo "$o: $(vesk tabint$o -ex 'break main' -ex continue -ex delete -ex step -ex step -ex step | tail -n +4 | frames)"
  >   [ "$(vesk tabint$o -ex 'break main' -ex continue -ex delete -ex 'step 2' | tail -1)" = \
  >     "$(vesk tabint$o -ex 'break main' -ex continue -ex delete -ex step -ex step | tail -1)" ] ||
  >     echo "$o: step 2 ends elsewhere"
  > done
  -O0: 42 find_slot:16 hashll:11 12
  -Og: 42 find_slot:18 19 23
  -O2: 42 find_slot:19 23 main:43
  -Os: 42 find_slot:19 23 main:43
  $ stops tabint-Og '-break-insert main' -exec-continue -exec-step -exec-step -exec-step
  main:42 find_slot:18 find_slot:19 find_slot:23
