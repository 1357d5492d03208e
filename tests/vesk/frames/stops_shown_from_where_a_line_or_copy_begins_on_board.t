A stop shows the line and the copy whose pass begins where it is, from its start. `len` is inlined twice and its
`while` loop rotated: the first copy is entered through code of no line (`k = 0`) that falls into the loop's head,
a row of the body's line 18; the second copy's first instruction lies in a row of line 16 that began in the first
copy. Both places begin a pass of the `while` line, which heads the loop: each stop shows that line from its start
(it showed `len (...) at list.c:18` and `ADDR in len (...) at list.c:16`), as `info breakpoints`, `info line *$pc`
and the machine interface do, and `next` goes on into the loop. At -O0 `len` is a function of its own.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > list.c <<'END'
  > volatile int sink;
  > volatile int vin[8] = {3, 1, 4, 1, 5, 9, 2, 6};
  > struct node { int v; struct node *next; };
  > static struct node nodes[6];
  > static inline int clamp(int v, int lo, int hi)
  > {
  >   if (v < lo)
  >     return lo;
  >   if (v > hi)
  >     return hi;
  >   return v;
  > }
  > static inline int len(const struct node *n)
  > {
  >   int k = 0;
  >   while (n) {
  >     k++;
  >     n = n->next;
  >   }
  >   return k;
  > }
  > __attribute__((noinline)) int scale(int c)
  > {
  >   return c == 5 ? clamp(c * 7, 0, 30) : c;
  > }
  > __attribute__((noinline)) int build(int n)
  > {
  >   struct node *head = 0;
  >   int i = 0;
  >   do {
  >     nodes[i].v = vin[i];
  >     nodes[i].next = head;
  >     head = &nodes[i];
  >   } while (++i < n);
  >   return len(head) + len(head->next);
  > }
  > int main(void)
  > {
  >   sink = scale(vin[4]) + build(5) + build(1);
  >   return 0;
  > }
  > END
  $ build_levels list list.c
  $ shown() { sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' -e 's/\(n=[^)]*\)/(n=...)/' -e '/^$/d'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch list$o -ex "target remote | leon3-monitor list$o" -ex 'break 16' \
  >     -ex 'break len' -ex 'info breakpoints' -ex continue -ex 'info line *$pc' -ex 'bt 1' -ex continue \
  >     -ex 'info line *$pc' -ex next 2>&1 | tail -n +3 | grep -v '^\(Num\|[12] \|(More\)' | shown > len$o.out
  > done
  $ cat len-O2.out
  Breakpoint 2 at ADDR: len. (2 locations)
  1.1                         y     ADDR in len at list.c:16
  1.2                         y     ADDR in len at list.c:16
  2.1                         y     ADDR in len at list.c:16
  2.2                         y     ADDR in len at list.c:16
  Breakpoint 1, len (n=...) at list.c:16
  16\t  while (n) { (esc)
  Line 16 of "list.c" starts at address ADDR <build+N> and ends at ADDR <build+N>.
  #0  len (n=...) at list.c:16
  Breakpoint 1, len (n=...) at list.c:16
  16\t  while (n) { (esc)
  Line 16 of "list.c" starts at address ADDR <build+N> and ends at ADDR <build+N>.
  18\t    n = n->next; (esc)
  $ for o in -Og -Os; do diff len-O2.out len$o.out && echo "$o: the same"; done
  -Og: the same
  -Os: the same
  $ cat len-O0.out
  Breakpoint 2 at ADDR: file list.c, line 15.
  Breakpoint 2, len (n=...) at list.c:15
  15\t  int k = 0; (esc)
  Line 15 of "list.c" starts at address ADDR <len+N> and ends at ADDR <len+N>.
  #0  len (n=...) at list.c:15
  Breakpoint 1, len (n=...) at list.c:16
  16\t  while (n) { (esc)
  Line 16 of "list.c" starts at address ADDR <len+N> and ends at ADDR <len+N>.
  17\t    k++; (esc)
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -i=mi list$o <<END 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p' | tr '\n' ' '
  > -target-select remote | leon3-monitor list$o
  > -break-insert 16
  > -exec-continue
  > -exec-continue
  > -gdb-exit
  > END
  >   echo
  > done
  breakpoint-hit len 16 breakpoint-hit len 16 
  breakpoint-hit len 16 breakpoint-hit len 16 
  breakpoint-hit len 16 breakpoint-hit len 16 
  breakpoint-hit len 16 breakpoint-hit len 16 

A copy of a function inlined twice, whose second copy begins inside the row of the first: the stop at the second
call's entry, and a `step` into it from the call line, show the copy from its start, as the first (they showed
`ADDR in f (s=3) at cnt.c:4`).

  $ cat > cnt.c <<'END'
  > volatile int g;
  > int f(int s)
  > {
  >   g = s;
  >   return s + 1;
  > }
  > int main(void)
  > {
  >   int t = 1;
  >   t += f(t);
  >   t += f(t);
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o cnt.c -o cnt$o
  >   sparc-qel-elf-vesk -nx -q -batch cnt$o -ex "target remote | leon3-monitor cnt$o" -ex 'break f' -ex continue \
  >     -ex continue 2>&1 | grep '^Breakpoint 1,' > cnt$o.out
  >   sparc-qel-elf-vesk -nx -q -batch cnt$o -ex "target remote | leon3-monitor cnt$o" -ex 'tbreak 11' -ex continue \
  >     -ex step 2>&1 | tail -n 2 >> cnt$o.out
  > done
  $ cat cnt-Og.out
  Breakpoint 1, f (s=1) at cnt.c:4
  Breakpoint 1, f (s=3) at cnt.c:4
  f (s=3) at cnt.c:4
  4\t  g = s; (esc)
  $ for o in -O0 -O2 -Os; do diff cnt-Og.out cnt$o.out && echo "$o: the same"; done
  -O0: the same
  -O2: the same
  -Os: the same

The same where the line's breakpoint stops for the second copy on the first copy's ways into it, not at the second
copy's entry: the interpreter's `set_flt(&sp[-1], to_num(&sp[-1]) + to_num(&sp[0]));` at -O2 and -Os, where a `step`
from the first copy back to the line and on into the second showed `ADDR in to_num (...)`.

  $ for o in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$SOURCE_ROOT"/tests/vesk/symbols/samples/interp/*.c -lm -o interp$o
  >   sparc-qel-elf-vesk -nx -q -batch interp$o -ex "target remote | leon3-monitor interp$o" -ex 'break vm.c:26' \
  >     -ex continue -ex step -ex step -ex step 2>&1 | tail -n 6 \
  >     | sed -E -e 's|[^ "(]*/samples/interp/||g' -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' \
  >       -e 's/^run \(.*\) at/run (...) at/' > second$o.out
  > done
  $ cat second-O2.out
  to_num (o=ADDR <main.vm>) at interp.h:86
  86\t  return o->tt == T_INT ? (double)o->u.i : o->u.f; (esc)
  run (...) at vm.c:26
  26\t    set_flt(&sp[-1], to_num(&sp[-1]) + to_num(&sp[0])); (esc)
  to_num (o=ADDR <main.vm+N>) at interp.h:86
  86\t  return o->tt == T_INT ? (double)o->u.i : o->u.f; (esc)
  $ diff second-O2.out second-Os.out && echo "-Os: the same"
  -Os: the same

A lambda's copy that begins where the code of the line calling it does (-O2): one address is one location, and a
stop there counts one hit (it listed the place twice, once in each function, and counted the stop twice). At -O2 the
loop around the lambda is unrolled into one range, and the lambda's later turns have places of their own.

  $ cp "$TESTDIR/../breakpoints/samples/reduce.cc" v.cc
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o v.cc -o v$o
  >   echo "$o:"
  >   sparc-qel-elf-vesk -nx -q -batch v$o -ex "target remote | leon3-monitor v$o" -ex 'break 22' -ex continue \
  >     -ex 'info breakpoints' 2>&1 | grep -E '^(Breakpoint 1,|1\.[0-9]|1 |.*already hit)' | shown
  > done
  -O0:
  Breakpoint 1, main () at v.cc:22
  1       breakpoint     keep y   <MULTIPLE> 
  \tbreakpoint already hit 1 time (esc)
  1.1                         y     ADDR in main() at v.cc:22
  1.2                         y     ADDR in main::$_0::operator()(int, int) const at v.cc:22
  -Og:
  Breakpoint 1, main () at v.cc:22
  1       breakpoint     keep y   <MULTIPLE> 
  \tbreakpoint already hit 1 time (esc)
  1.1                         y     ADDR in main() at v.cc:22
  1.2                         y     ADDR in main::$_0::operator()(int, int) const at v.cc:22
  -O2:
  Breakpoint 1, main () at v.cc:22
  1       breakpoint     keep y   <MULTIPLE> 
  \tbreakpoint already hit 1 time (esc)
  1.1                         y     ADDR in main() at v.cc:22
  1.2                         y     ADDR in main::$_0::operator()(int, int) const at v.cc:22
  1.3                         y     ADDR in main::$_0::operator()(int, int) const at v.cc:22
  1.4                         y     ADDR in main::$_0::operator()(int, int) const at v.cc:22
  -Os:
  Breakpoint 1, main () at v.cc:22
  1       breakpoint     keep y   <MULTIPLE> 
  \tbreakpoint already hit 1 time (esc)
  1.1                         y     ADDR in main() at v.cc:22
  1.2                         y     ADDR in main::$_0::operator()(int, int) const at v.cc:22

A line of an inlined function that the compiler removed entirely, leaving nothing of it in the debug information
(`clamp`, folded into a constant): the source shows the line inside the function, so it has no code, as a line of
an only-inlined function without code has none (it took the code of the next function, `len`'s copies in
`build`), and `info line` says so as `break` does (it said the line was out of range, as for a line past the file's
end). At -O0 `clamp` is a function with those lines.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o:"
  >   sparc-qel-elf-vesk -nx -q -batch list$o -ex "target remote | leon3-monitor list$o" -ex 'break 8' \
  >     -ex 'info line 10' -ex 'break scale' -ex continue -ex 'advance 9' -ex 'until 11' 2>&1 | tail -n +2 \
  >     | grep -v '^Make breakpoint pending\|^$\|^Breakpoint 2,\|^24' | shown
  > done
  -O0:
  Breakpoint 1 at ADDR: file list.c, line 8.
  Line 10 of "list.c" starts at address ADDR <clamp+N> and ends at ADDR <clamp+N>.
  Breakpoint 2 at ADDR: file list.c, line 24.
  clamp (v=35, lo=0, hi=30) at list.c:9
  9\t  if (v > hi) (esc)
  ADDR in scale (c=5) at list.c:24
  -Og:
  No line 8 in the current file.
  No line 10 in file "list.c".
  Breakpoint 1 at ADDR: file list.c, line 24.
  Breakpoint 1, scale (c=5) at list.c:24
  No line 9 in the current file.
  No line 11 in the current file.
  -O2:
  No line 8 in the current file.
  No line 10 in file "list.c".
  Breakpoint 1 at ADDR: file list.c, line 24.
  Breakpoint 1, scale (c=5) at list.c:24
  No line 9 in the current file.
  No line 11 in the current file.
  -Os:
  No line 8 in the current file.
  No line 10 in file "list.c".
  Breakpoint 1 at ADDR: file list.c, line 24.
  Breakpoint 1, scale (c=5) at list.c:24
  No line 9 in the current file.
  No line 11 in the current file.

A member function defined in its class and only inlined names no declaration in the file that places it, so only the
source shows where it ends: the `for` line of `bump`, which has no code of its own where the loop is unrolled, goes on
to the body's line inside the same definition, at every level.

  $ cat > member.cc <<'END'
  > volatile int sink;
  > struct Vec {
  >   int d[4];
  >   void bump(int by)
  >   {
  >     for (auto &x : d)
  >       x += by;
  >   }
  > };
  > Vec g_v = {{1, 2, 3, 4}};
  > int main()
  > {
  >   g_v.bump(1);
  >   sink = g_v.d[3];
  >   g_v.bump(sink);
  >   return g_v.d[0] & 0xff;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o member.cc -o member$o
  >   sparc-qel-elf-vesk -nx -q -batch member$o -ex "target remote | leon3-monitor member$o" -ex 'break 6' \
  >     -ex continue 2>&1 | grep '^Breakpoint 1' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s| /.*/member| member|'
  > done
  Breakpoint 1 at ADDR: file member.cc, line 6.
  Breakpoint 1, Vec::bump (this=ADDR <g_v>, by=1) at member.cc:6
  Breakpoint 1 at ADDR: member.cc:6. (2 locations)
  Breakpoint 1, Vec::bump (this=<optimized out>, by=1) at member.cc:6
  Breakpoint 1 at ADDR: member.cc:6. (2 locations)
  Breakpoint 1, Vec::bump (this=<optimized out>, by=1) at member.cc:7
  Breakpoint 1 at ADDR: member.cc:6. (2 locations)
  Breakpoint 1, Vec::bump (this=<optimized out>, by=1) at member.cc:6

A breakpoint on a line of a function stops in that function, at that line, with every inlined copy that the function
calls at the stop hidden, wherever the stop lies in them: at a copy's last code, where the line is the caller's `}`
or the statement after the call (they showed the copy with the caller's line, `sat16 (v=25) at filt.c:28`), at the
caller's transfer into a copy not yet entered or the start of a copy that is not where it is entered (they showed the
copy's own line, `ADDR in q_put (...) at fsm.c:21`), and in code that the compiler merged from several calls (it
showed the merged copy with no line for its caller); and at the caller's code that a copy's last test leads to, for
the copy's `}` placed there, the copy just left is shown at its brace (it showed the caller at the callee's line,
`rb_put (...) at rb.c:16`), and `next` goes on from there in the caller. The location, the stop, the backtrace and the machine interface
agree. Each row is a sample, a line and the function that holds it.

  $ cp "$TESTDIR"/../breakpoints/samples/*.c "$TESTDIR"/../breakpoints/samples/*.cc .
  $ mkdir vmloop && cp "$TESTDIR"/../breakpoints/samples/vmloop/*.[ch] vmloop
  $ build() {
  >   case $1 in
  >   vmloop) sparc-qel-elf-pelk -specs=leon3.specs -g $2 vmloop/*.c -lm -o vmloop$2 ;;
  >   *.cc) sparc-qel-elf-pelk++ -specs=leon3.specs -g $2 $1 -lm -o ${1%.*}$2 ;;
  >   *) sparc-qel-elf-pelk -specs=leon3.specs -g $2 $1 -lm -o ${1%.*}$2 ;;
  >   esac
  > }
  $ at() { sed -E -n "s/^$1(0x4[0-9a-f]{7} in )?([^ ]+) \(.*\) at ([^ ]*\/)?([^ /]+)$/\2 \4/p" | head -1; }
  $ row() {
  >   local p=${1%.*}$2
  >   local loc=$(sparc-qel-elf-vesk -nx -q -batch $p -ex "break $3" -ex 'info breakpoints' 2>&1 |
  >     sed -E -n 's/.* 0x4[0-9a-f]{7} in (.*) at .*/\1/p' | sort -u | tr '\n' ' ')
  >   local out=$(sparc-qel-elf-vesk -nx -q -batch $p -ex "target remote | leon3-monitor $p" -ex "break $3" \
  >     -ex continue -ex bt 2>&1)
  >   local mi=$(printf '%s\n' "-target-select remote | leon3-monitor $p" "-break-insert $3" -exec-continue \
  >     -stack-list-frames -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi $p 2>&1 |
  >     sed -n -e 's/^\*stopped,.*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2/p' \
  >       -e 's/^\^done,stack=\[frame={level="0",[^}]*func="\([^"]*\)"[^}]*line="\([0-9]*\)".*/\1 \2/p' | tr '\n' ' ')
  >   echo "$3 $2: ${loc}| $(echo "$out" | at 'Breakpoint 1, ') | $(echo "$out" | at '#0  ') | $mi"
  > }
  $ while read prog line levels; do for o in $levels; do [ -f ${prog%.*}$o ] || build $prog $o; row $prog $o $line; done; done <<'END'
  > filt.c filt.c:28 -Og -O2
  > cmd.c cmd.c:65 -Og -O2
  > decoder.c decoder.c:65 -Og -O2
  > fbank.cc fbank.cc:29 -Og -O2
  > fsm.c fsm.c:94 -Og -O2
  > fsm.c fsm.c:103 -Og -O2
  > pid.cc pid.cc:23 -Og -O2
  > sens.cc sens.cc:53 -Og -O2
  > tmr.c tmr.c:45 -Og -O2
  > stack.cc stack.cc:38 -Og -O2
  > frame.c frame.c:93 -Og -O2
  > uart.c uart.c:21 -O2
  > ops.c ops.c:46 -Og -O2
  > spi.c spi.c:17 -Og -O2
  > vmloop gc.c:25 -Og -O2
  > rb.c rb.c:16 -O2
  > rb.c rb.c:16 -O0 -Og -Os
  > uart.c uart.c:21 -O0 -Og -Os
  > spi.c spi.c:25 -O0 -Og -O2 -Os
  > fbank.cc fbank.cc:29 -O0 -Os
  > END
  filt.c:28 -Og: add_sat | add_sat filt.c:28 | add_sat filt.c:28 | add_sat 28 add_sat 28 
  filt.c:28 -O2: add_sat | add_sat filt.c:28 | add_sat filt.c:28 | add_sat 28 add_sat 28 
  cmd.c:65 -Og: lookup | lookup cmd.c:65 | lookup cmd.c:65 | lookup 65 lookup 65 
  cmd.c:65 -O2: lookup | lookup cmd.c:65 | lookup cmd.c:65 | lookup 65 lookup 65 
  decoder.c:65 -Og: feed | feed decoder.c:65 | feed decoder.c:65 | feed 65 feed 65 
  decoder.c:65 -O2: feed | feed decoder.c:65 | feed decoder.c:65 | feed 65 feed 65 
  fbank.cc:29 -Og: Biquad::step(int) | Biquad::step fbank.cc:29 | Biquad::step fbank.cc:29 | Biquad::step 29 Biquad::step 29 
  fbank.cc:29 -O2: Biquad::step(int) | Biquad::step fbank.cc:29 | Biquad::step fbank.cc:29 | Biquad::step 29 Biquad::step 29 
  fsm.c:94 -Og: handle | handle fsm.c:94 | handle fsm.c:94 | handle 94 handle 94 
  fsm.c:94 -O2: handle | handle fsm.c:94 | handle fsm.c:94 | handle 94 handle 94 
  fsm.c:103 -Og: main | main fsm.c:103 | main fsm.c:103 | main 103 main 103 
  fsm.c:103 -O2: main | main fsm.c:103 | main fsm.c:103 | main 103 main 103 
  pid.cc:23 -Og: Pid::step(int) | Pid::step pid.cc:23 | Pid::step pid.cc:23 | Pid::step 23 Pid::step 23 
  pid.cc:23 -O2: Pid::step(int) | Pid::step pid.cc:23 | Pid::step pid.cc:23 | Pid::step 23 Pid::step 23 
  sens.cc:53 -Og: main() | main sens.cc:53 | main sens.cc:53 | main 53 main 53 
  sens.cc:53 -O2: main() | main sens.cc:53 | main sens.cc:53 | main 53 main 53 
  tmr.c:45 -Og: main | main tmr.c:45 | main tmr.c:45 | main 45 main 45 
  tmr.c:45 -O2: main | main tmr.c:45 | main tmr.c:45 | main 45 main 45 
  stack.cc:38 -Og: run(int) | run stack.cc:38 | run stack.cc:38 | run 38 run 38 
  stack.cc:38 -O2: run(int) | run stack.cc:38 | run stack.cc:38 | run 38 run 38 
  frame.c:93 -Og: rx_byte | rx_byte frame.c:93 | rx_byte frame.c:93 | rx_byte 93 rx_byte 93 
  frame.c:93 -O2: rx_byte | rx_byte frame.c:93 | rx_byte frame.c:93 | rx_byte 93 rx_byte 93 
  uart.c:21 -O2: put_str | put_str uart.c:21 | put_str uart.c:21 | put_str 21 put_str 21 
  ops.c:46 -Og: xfer | xfer ops.c:46 | xfer ops.c:46 | xfer 46 xfer 46 
  ops.c:46 -O2: xfer | xfer ops.c:46 | xfer ops.c:46 | xfer 46 xfer 46 
  spi.c:17 -Og: clk | clk spi.c:17 | clk spi.c:17 | clk 17 clk 17 
  spi.c:17 -O2: clk | clk spi.c:17 | clk spi.c:17 | clk 17 clk 17 
  gc.c:25 -Og: mark_value | mark_value gc.c:25 | mark_value gc.c:25 | mark_value 25 mark_value 25 
  gc.c:25 -O2: mark_value | mark_value gc.c:25 | mark_value gc.c:25 | mark_value 25 mark_value 25 
  rb.c:16 -O2: rb_full | rb_full rb.c:16 | rb_full rb.c:16 | rb_full 16 rb_full 16 
  rb.c:16 -O0: rb_full | rb_full rb.c:16 | rb_full rb.c:16 | rb_full 16 rb_full 16 
  rb.c:16 -Og: rb_full | rb_full rb.c:16 | rb_full rb.c:16 | rb_full 16 rb_full 16 
  rb.c:16 -Os: rb_full | rb_full rb.c:16 | rb_full rb.c:16 | rb_full 16 rb_full 16 
  uart.c:21 -O0: put_str | put_str uart.c:21 | put_str uart.c:21 | put_str 21 put_str 21 
  uart.c:21 -Og: put_str | put_str uart.c:21 | put_str uart.c:21 | put_str 21 put_str 21 
  uart.c:21 -Os: put_str | put_str uart.c:21 | put_str uart.c:21 | put_str 21 put_str 21 
  spi.c:25 -O0: spi_byte | spi_byte spi.c:25 | spi_byte spi.c:25 | spi_byte 25 spi_byte 25 
  spi.c:25 -Og: spi_byte | spi_byte spi.c:25 | spi_byte spi.c:25 | spi_byte 25 spi_byte 25 
  spi.c:25 -O2: spi_byte | spi_byte spi.c:25 | spi_byte spi.c:25 | spi_byte 25 spi_byte 25 
  spi.c:25 -Os: spi_byte | spi_byte spi.c:25 | spi_byte spi.c:25 | spi_byte 25 spi_byte 25 
  fbank.cc:29 -O0: Biquad::step(int) | Biquad::step fbank.cc:29 | Biquad::step fbank.cc:29 | Biquad::step 29 Biquad::step 29 
  fbank.cc:29 -Os: Biquad::step(int) | Biquad::step fbank.cc:29 | Biquad::step fbank.cc:29 | Biquad::step 29 Biquad::step 29 

From such a stop at add_sat's `}`, inside the last code of its copy of `sat16`, the frame commands see `add_sat` at
line 28 with `fir_at` above it; `step` runs on in the caller, as from the brace, without showing the copy it is
leaving; `stepi` shows the copy again, at its line; `advance 28` stops as the breakpoint does.

  $ sparc-qel-elf-vesk -nx -q -batch filt-O2 -ex 'target remote | leon3-monitor filt-O2' -ex 'break filt.c:28' \
  >   -ex continue -ex 'info frame' -ex up -ex down -ex step -ex continue -ex stepi -ex 'bt 2' 2>&1 | tail -n +3 | grep -v '^ \(source\|Arglist\|Locals\|inlined\)' |
  >   sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/^(Stack level 0, frame at) .*/\1 .../' -e '/^$/d'
  Breakpoint 1, add_sat (a=<optimized out>, b=<optimized out>) at filt.c:28
  28\t} (esc)
  Stack level 0, frame at ...
   pc = ADDR in add_sat (filt.c:28); saved pc = ADDR
  #1  fir_at (x=<optimized out>, n=<optimized out>, k=<optimized out>) at filt.c:34
  34\t    acc = add_sat(acc, (int16_t)mul_q15(s, taps[t])); (esc)
  #0  add_sat (a=<optimized out>, b=<optimized out>) at filt.c:28
  28\t} (esc)
  fir_at (x=<optimized out>, n=<optimized out>, k=<optimized out>) at filt.c:32
  32\t  for (int t = 0; t < n; t++) { (esc)
  Breakpoint 1, add_sat (a=<optimized out>, b=<optimized out>) at filt.c:28
  28\t} (esc)
  ADDR in sat16 (v=25) at filt.c:15
  15\t  if (v < -32768) { (esc)
  #0  ADDR in sat16 (v=25) at filt.c:15
  #1  add_sat (a=<optimized out>, b=<optimized out>) at filt.c:27
  $ sparc-qel-elf-vesk -nx -q -batch filt-O2 -ex 'target remote | leon3-monitor filt-O2' -ex 'break fir_at' \
  >   -ex continue -ex 'advance 28' 2>&1 | tail -n 2
  add_sat (a=<optimized out>, b=<optimized out>) at filt.c:28
  28\t} (esc)

At rb_full's brace the copy has already returned. `next` and `until` go on in the caller and show its frame, which
they left the copy's for (they showed the line alone); `finish` ends at once in the caller at the call's line (it ran
on to the next call's stop), and `finish` from `up` ends in main, where rb_put returns (it too ran on). The machine
interface's finish and next end as these do.

  $ sparc-qel-elf-vesk -nx -q -batch rb-O2 -ex 'target remote | leon3-monitor rb-O2' -ex 'break rb.c:16' \
  >   -ex continue -ex 'bt 2' -ex next -ex 'bt 1' -ex continue -ex finish -ex 'bt 1' -ex continue -ex up -ex finish \
  >   -ex 'bt 1' -ex continue -ex until -ex 'bt 1' 2>&1 | tail -n +4 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; /^$/d'
  Breakpoint 1, rb_full (r=ADDR <g_ring>) at rb.c:16
  16\t} (esc)
  #0  rb_full (r=ADDR <g_ring>) at rb.c:16
  #1  rb_put (r=ADDR <g_ring>, c=0 '\000') at rb.c:25
  rb_put (r=ADDR <g_ring>, c=0 '\000') at rb.c:27
  27\t  r->data[r->head++ % RB_SIZE] = c; (esc)
  #0  rb_put (r=ADDR <g_ring>, c=0 '\000') at rb.c:27
  Breakpoint 1, rb_full (r=<optimized out>) at rb.c:16
  16\t} (esc)
  rb_put (r=<optimized out>, c=1 '\001') at rb.c:25
  25\t  if (rb_full(r)) (esc)
  #0  rb_put (r=<optimized out>, c=1 '\001') at rb.c:25
  Breakpoint 1, rb_full (r=<optimized out>) at rb.c:16
  16\t} (esc)
  #1  rb_put (r=<optimized out>, c=2 '\002') at rb.c:25
  25\t  if (rb_full(r)) (esc)
  main () at rb.c:45
  45\t      if (!rb_put(&g_ring, (unsigned char)(burst * 10 + k))) (esc)
  #0  main () at rb.c:45
  Breakpoint 1, rb_full (r=<optimized out>) at rb.c:16
  16\t} (esc)
  rb_put (r=<optimized out>, c=3 '\003') at rb.c:27
  27\t  r->data[r->head++ % RB_SIZE] = c; (esc)
  #0  rb_put (r=<optimized out>, c=3 '\003') at rb.c:27
  $ for c in -exec-finish -exec-next; do printf '%s\n' '-target-select remote | leon3-monitor rb-O2' \
  >   '-break-insert rb.c:16' -exec-continue $c -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi rb-O2 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'; done
  breakpoint-hit rb_full 16
  end-stepping-range rb_put 25
  breakpoint-hit rb_full 16
  end-stepping-range rb_put 27

Where such a line's place is a statement's start of an earlier line (a loop's test that the closing brace leads to,
or the copy's last statement), the stop still shows the line broken on, as at -O0, and so do the frame commands and
the listing around it (they showed the statement's line, `rb_full (...) at rb.c:15`); where that statement is the
copy's test that runs on into the next call's copy, the location and the stop are the copy's whose line it is (one
location was named `tx_ready`, and its stop showed `tx_ready () at uart.c:8`).

  $ for p in rb-Og:rb.c:16 rb-Os:rb.c:16 uart-Og:uart.c:21 spi-Og:spi.c:25 fbank-Os:fbank.cc:29; do
  >   sparc-qel-elf-vesk -nx -q -batch ${p%%:*} -ex "target remote | leon3-monitor ${p%%:*}" -ex "break ${p#*:}" \
  >     -ex continue -ex frame -ex 'info frame' -ex list 2>&1 |
  >     sed -n -e 's/^#0  \(0x4[0-9a-f]* in \)\{0,1\}\([^ ]*\) .* at \([^ ]*\)$/frame: \2 \3/p' \
  >       -e 's/^ pc = 0x4[0-9a-f]* in \([^ ]*\) (\([^)]*\));.*/info frame: \1 \2/p' -e 's/^\([0-9]*\)\t.*/\1/p' | paste -sd' '
  > done
  16 frame: rb_full rb.c:16 16 info frame: rb_full rb.c:16 11 12 13 14 15 16 17 18 19 20
  16 frame: rb_full rb.c:16 16 info frame: rb_full rb.c:16 11 12 13 14 15 16 17 18 19 20
  21 frame: put_str uart.c:21 21 info frame: put_str uart.c:21 16 17 18 19 20 21 22 23 24 25
  25 frame: spi_byte spi.c:25 25 info frame: spi_byte spi.c:25 20 21 22 23 24 25 26 27 28 29
  29 frame: Biquad::step fbank.cc:29 29 info frame: Biquad::step fbank.cc:29 24 25 26 27 28 29 30 31 32 33

A stop shown at an earlier line of its function than the one whose code begins at the stop (a loop's set-up, or a
declaration's store, done in the code before it, and the stop at the next line's first instruction): the program has
already come to that next line, and `next`, `step`, `until` and `advance` to it show it without running; the next
step goes on from there, as at -O0 (they stepped that line's code and showed the line after it: `next` from the
hash table's `for` line showed 14, then 18). Each row is a sample, a line and the levels.

  $ walk() {
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex "break $2" -ex continue \
  >     -ex delete -ex "$3" -ex next 2>&1 | sed -n '/^Breakpoint 1,/,$p' |
  >     sed -E -n 's/^([^ ]+) \(.*\) at [^ ]*:([0-9]+)$/\1:\2/p; s/^([0-9]+)\t.*/\1/p' |
  >     awk '/:/ { n = split($0, a, ":"); shown = a[n]; print; next } $0 == shown { shown = ""; next } { shown = ""; print }' |
  >     paste -sd' '
  > }
  $ while read prog line levels; do for o in $levels; do
  >   [ -f ${prog%.*}$o ] || build $prog $o
  >   echo "$line $o: next $(walk ${prog%.*}$o $line next); step $(walk ${prog%.*}$o $line step); until $(walk ${prog%.*}$o $line until)"
  > done; done <<'END'
  > vmloop tab.c:12 -O0 -Og -O2 -Os
  > rb.c rb.c:41 -O0 -Og -Os
  > sched.c sched.c:51 -O0 -Og -O2 -Os
  > parse.c parse.c:20 -O0 -Og -O2 -Os
  > END
  tab.c:12 -O0: next 12 13 14; step 12 13 14; until 12 13 14
  tab.c:12 -Og: next 12 13 14; step 12 13 14; until 12 13 14
  tab.c:12 -O2: next 12 13 14; step 12 13 14; until 12 13 14
  tab.c:12 -Os: next 12 13 14; step 12 13 14; until 12 13 14
  rb.c:41 -O0: next 41 43 44; step 41 43 44; until 41 43 44
  rb.c:41 -Og: next 41 43 44; step 41 43 44; until 41 43 44
  rb.c:41 -Os: next 41 43 44; step 41 43 44; until 41 43 44
  sched.c:51 -O0: next 51 52 53; step 51 52 53; until 51 52 53
  sched.c:51 -Og: next 51 52 53; step 51 52 53; until 51 52 53
  sched.c:51 -O2: next 51 52 53; step 51 52 53; until 51 52 53
  sched.c:51 -Os: next 51 52 53; step 51 52 53; until 51 52 53
  parse.c:20 -O0: next 20 21 22; step 20 21 22; until 20 21 22
  parse.c:20 -Og: next 20 21 22; step 20 21 22; until 20 21 22
  parse.c:20 -O2: next 20 21 22; step 20 21 22; until 20 21 22
  parse.c:20 -Os: next 20 21 22; step 20 21 22; until 20 21 22

`advance` to that next line ends at once (it ran on until the function returned), `info line` of the hash table's
`for` line names the place where its breakpoint is, the loop's set-up that runs just before the stop, whose end is
where the stop is shown, and the machine interface steps as the console does.

  $ named() {
  >   local out=$(sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex "info line $2" \
  >     -ex "break $2" -ex continue -ex 'p $pc' 2>&1)
  >   echo "$out" | grep "^Line .*$(echo "$out" | sed -n 's/^\$1 = .* \(<[^>]*>\)$/\1/p')" | sed -E 's/0x4[0-9a-f]{7} //g'
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(walk vmloop$o tab.c:12 'advance 13'); $(walk parse$o parse.c:20 'advance 21'); $(named vmloop$o tab.c:12)"
  >   printf '%s\n' "-target-select remote | leon3-monitor vmloop$o" '-break-insert tab.c:12' -exec-continue -break-delete \
  >     -exec-next -exec-next -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi vmloop$o 2>&1 |
  >     sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p' | paste -sd' '
  > done
  -O0: 12 find_slot:13 14; 20 parse:21 22; Line 12 of "vmloop/tab.c" starts at address <find_slot+52> and ends at <find_slot+88>.
  breakpoint-hit find_slot 12 end-stepping-range find_slot 13 end-stepping-range find_slot 14
  -Og: 12 find_slot:13 14; 20 parse:21 22; Line 12 of "vmloop/tab.c" starts at address <tab_set+40> and ends at <tab_set+44>.
  breakpoint-hit find_slot 12 end-stepping-range find_slot 13 end-stepping-range find_slot 14
  -O2: 12 find_slot:13 14; 20 parse:21 22; Line 12 of "vmloop/tab.c" starts at address <tab_set+32> and ends at <tab_set+36>.
  breakpoint-hit find_slot 12 end-stepping-range find_slot 13 end-stepping-range find_slot 14
  -Os: 12 find_slot:13 14; 20 parse:21 22; Line 12 of "vmloop/tab.c" starts at address <tab_set+32> and ends at <tab_set+36>.
  breakpoint-hit find_slot 12 end-stepping-range find_slot 13 end-stepping-range find_slot 14

From put_str's `}` at its second call, where the stop is the copy's loop test that runs on into `put('!')`, the
copy has returned: `next`, `step` and `until` show main at that call, and go on from there as at -O0 (they went
into `put`, at its line 12, as though it were put_str's callee).

  $ second() {
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex "break $2" -ex continue \
  >     -ex continue -ex delete -ex "$3" -ex "$3" 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 1,2d | sed '/^Breakpoint 1,/,+1d' |
  >     sed -E -n 's/^([^ ]+) \(.*\) at [^ ]*:([0-9]+)$/\1:\2/p; s/^([0-9]+)\t.*/\1/p' |
  >     awk '/:/ { n = split($0, a, ":"); shown = a[n]; print; next } $0 == shown { shown = ""; next } { shown = ""; print }' |
  >     paste -sd' '
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   [ -f uart$o ] || build uart.c $o
  >   echo "uart.c:21 $o: next $(second uart$o uart.c:21 next); step $(second uart$o uart.c:21 step); until $(second uart$o uart.c:21 until)"
  > done
  uart.c:21 -O0: next main:26 27; step main:26 put:12; until main:26 27
  uart.c:21 -Og: next main:26 27; step main:26 put:12; until main:26 27
  uart.c:21 -O2: next main:26 27; step main:26 put:12; until main:26 27
  uart.c:21 -Os: next main:26 27; step main:26 put:12; until main:26 27

A stop that waits for an inlined copy's last store, past it at the head of the caller's loop or where the caller's
statement begins, shows the copy's frame as the copy ends: its arguments and locals are read where that store is, as
at -O0 (push_int's `}` after `v->u.i = i;`, arith's after `a->u.i = x;`), not `<optimized out>` for the caller's code
that the stop stands at.

  $ for o in -O0 -Og -O2 -Os; do
  >   [ -f vmloop$o ] || build vmloop $o
  >   for l in vm.c:12 vm.c:30; do
  >     echo "$l $o: $(sparc-qel-elf-vesk -nx -q -batch vmloop$o -ex "target remote | leon3-monitor vmloop$o" \
  >       -ex "break $l" -ex continue -ex 'info locals' 2>&1 | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g;
  >         s/^Breakpoint 1, ([^ ]+ \(.*\)) at .*/\1/p; s/^(v|x) = /\1=/p' | paste -sd' ')"
  >   done
  > done
  vm.c:12 -O0: push_int (s=ADDR <st>, i=5) v=ADDR <st>
  vm.c:30 -O0: arith (s=ADDR <st>, op=1) x=8
  vm.c:12 -Og: push_int (s=ADDR <st>, i=5) v=ADDR <st>
  vm.c:30 -Og: arith (s=ADDR <st>, op=<optimized out>) x=8
  vm.c:12 -O2: push_int (s=ADDR <st>, i=5) v=ADDR <st>
  vm.c:30 -O2: arith (s=<optimized out>, op=<optimized out>) x=8
  vm.c:12 -Os: push_int (s=ADDR <st>, i=5) v=ADDR <st>
  vm.c:30 -Os: arith (s=ADDR <st>, op=<optimized out>) x=8
