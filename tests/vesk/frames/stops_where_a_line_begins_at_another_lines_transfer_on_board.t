A `for` line whose code, optimised, is only the loop's latch and test, after the body, stops once a pass where
control comes into the loop: at the code before it, another line's, which leads there. A stop there is at the start
of the `for` line: the stop, `bt`, `frame`, `info frame`, `list`, `info line *$pc` and `break *$pc` name it (they
showed the other line, `ADDR in sample_signed (...) at ring.cc:33` and `33\t{`, or the body's line in a copy). At -O0
the line begins with a row of its own, and every level shows the same.

  $ cat > ring.cc <<'END'
  > struct Sensor {
  >   virtual int read() = 0;
  > };
  > struct Fixed : Sensor {
  >   int v;
  >   Fixed(int x) : v(x) {}
  >   int read() override { return v++; }
  > };
  > Sensor *sensors[4];
  > int total;
  > __attribute__((noinline)) void sample(int n)
  > {
  >   for (int i = 0; i < n; i++) {
  >     if (sensors[i]->read() > 3) total++;
  >     total += sensors[i]->read();
  >   }
  > }
  > int main()
  > {
  >   Fixed a(1), b(2), c(3), d(7);
  >   sensors[0] = &a; sensors[1] = &b; sensors[2] = &c; sensors[3] = &d;
  >   sample(4);
  >   return total == 0;
  > }
  > END
  $ shown() { sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' -e '/^$/d'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o ring.cc -o ring$o
  >   sparc-qel-elf-vesk -nx -q -batch ring$o -ex "target remote | leon3-monitor ring$o" -ex 'set listsize 3' \
  >     -ex 'break 13' -ex continue -ex 'bt 1' -ex frame -ex 'info frame' -ex list -ex 'info line *$pc' \
  >     -ex 'print $_ == $pc' -ex 'break *$pc' 2>&1 | tail -n +3 | grep -v '^ [^p]\|^  ' | shown > stop$o.out
  > done
  $ cat stop-O2.out
  Breakpoint 1, sample (n=4) at ring.cc:13
  13\t  for (int i = 0; i < n; i++) { (esc)
  #0  sample (n=4) at ring.cc:13
  #0  sample (n=4) at ring.cc:13
  13\t  for (int i = 0; i < n; i++) { (esc)
  Stack level 0, frame at ADDR:
   pc = ADDR in sample (ring.cc:13); saved pc = ADDR
  12\t{ (esc)
  13\t  for (int i = 0; i < n; i++) { (esc)
  14\t    if (sensors[i]->read() > 3) total++; (esc)
  Line 13 of "ring.cc" starts at address ADDR <sample(int)+N> and ends at ADDR <sample(int)+N>.
  $1 = true
  Breakpoint 2 at ADDR: file ring.cc, line 13.
  $ for o in -O0 -Og -Os; do diff stop-O2.out stop$o.out && echo "$o: the same"; done
  -O0: the same
  -Og: the same
  -Os: the same

The machine interface's record of the stop has the line.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -i=mi ring$o <<END 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor ring$o
  > -break-insert ring.cc:13
  > -exec-continue
  > -gdb-exit
  > END
  > done
  breakpoint-hit sample 13
  breakpoint-hit sample 13
  breakpoint-hit sample 13
  breakpoint-hit sample 13

`advance` to the line from main stops there too.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch ring$o -ex "target remote | leon3-monitor ring$o" -ex 'break main' \
  >     -ex continue -ex 'advance 13' -ex 'info line *$pc' 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 1,2d | shown
  > done | sort | uniq -c
        4 13\t  for (int i = 0; i < n; i++) { (esc)
        4 Line 13 of "ring.cc" starts at address ADDR <sample(int)+N> and ends at ADDR <sample(int)+N>.
        4 sample (n=4) at ring.cc:13

The same in an inlined copy: the second copy of a template inlined twice with two lambdas has as its `for` line only
the latch and test; its stop is at the caller's transfer into the loop, in the copy, at the `for` line (it showed
line 13, the body's).

  $ cp "$TESTDIR/../breakpoints/samples/ring.cc" count.cc
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o count.cc -o count$o
  >   sparc-qel-elf-vesk -nx -q -batch count$o -ex "target remote | leon3-monitor count$o" \
  >     -ex 'break 12' -ex continue -ex continue -ex 'bt' -ex 'info line *$pc' 2>&1 \
  >     | sed -n '/^Breakpoint 1, count_if<main::\$_1>/,$p' | shown | sed 's/ (q=[^)]*)/ (...)/'
  > done | sort | uniq -c
        4 #0  count_if<main::$_1> (...) at count.cc:12
        1 #1  ADDR in main () at count.cc:19
        3 #1  main () at count.cc:19
        4 12\t  for (unsigned i = 0; i < q.size(); ++i) (esc)
        4 Breakpoint 1, count_if<main::$_1> (...) at count.cc:12
        1 Line 12 of "count.cc" starts at address ADDR <count_if<main::$_1>(Ring const&, main::$_1)+N> and ends at ADDR <count_if<main::$_1>(Ring const&, main::$_1)+N>.
        3 Line 12 of "count.cc" starts at address ADDR <main()+N> and ends at ADDR <main()+N>.
