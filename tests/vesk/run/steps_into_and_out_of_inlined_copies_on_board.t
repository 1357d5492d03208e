Where a step enters or leaves an inlined copy is told by the entries of the function's code, as for breakpoints: a
copy is entered where control comes into its own code, which need not be its lowest address.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   </dev/null 2>&1 | sed -e 1d -E -e "s/0x4[0-9a-f]{7}/ADDR/g"; }
  $ mi() { prog=$1; shift; printf '%s\n' "-target-select remote | leon3-monitor $prog" "$@" -gdb-exit \
  >   | sparc-qel-elf-vesk -nx -q -i=mi $prog 2>&1 | sed -n 's/^\*stopped,\(reason="[^"]*"\).*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'; }

A thunk that adjusts `this` for a secondary base holds a copy of the function, which the compiler lays out with its
loop's body first and enters by a branch to the loop's test. A step into the thunk goes on to where its own code comes
into the copy, also where the loop runs no turn (`none`, whose `d` is 0): a step that waited at the copy's lowest
address, the loop's body, ran on to the next stop. The fixture is the compiler's code with the loop's body moved
before its test.

  $ cat > th.cc <<'END'
  > struct A { int a = 1; virtual int fa() { return a; } };
  > struct B { int b = 2; virtual int fb() { return b; } };
  > volatile int sink;
  > struct D : A, B { int d = 3; int fb() override; };
  > int D::fb() {
  >   int s = 0;
  >   for (int i = 0; i < d; ++i) {
  >     sink = i;
  >     s += sink * b;
  >   }
  >   return s + a;
  > }
  > int via_b(B *p) { return p->fb() + 1; }
  > D obj, none;
  > int main() { none.d = 0; return via_b(&none) + via_b(&obj); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 -S th.cc -o th.s
  $ cat > rewrite.py <<'END'
  > import sys
  > lines = open(sys.argv[1]).read().split('\n')
  > start = next(i for i, l in enumerate(lines) if l.startswith('_ZThn8_N1D2fbEv:'))
  > body = lines.index('.Ltmp12:', start)
  > after = lines.index('.Ltmp15:', body)
  > loop = lines[body:after]
  > del lines[body:after]
  > lines[body:body] = ['\tba .LBB1_2', '\tnop']
  > enter = lines.index('.Ltmp10:', start)
  > mark = next(i for i in range(enter, len(lines)) if 'prologue_end' in lines[i])
  > lines[mark] = lines[mark].replace('prologue_end', 'is_stmt 1 prologue_end')
  > lines[enter:enter] = ['\tba .Ltmp10', '\tnop', '.Lcopy:'] + loop
  > text = '\n'.join(lines)
  > for old, new in [('.word\t.Ltmp10 ', '.word\t.Lcopy  '), ('.Ltmp17-.Ltmp10', '.Ltmp17-.Lcopy'),
  >                  ('.Ltmp15-.Ltmp10', '.Ltmp15-.Lcopy')]:
  >     assert old in text, old
  >     text = text.replace(old, new)
  > open(sys.argv[2], 'w').write(text)
  > END
  $ python3 rewrite.py th.s entered.s
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g entered.s -o th

The copy's lowest address is the loop's body, right after the thunk's branch to the test, :

  $ vesk th -ex 'x/4i _ZThn8_N1D2fbEv' -ex 'info line 8' | grep thunk
     ADDR <non-virtual thunk to D::fb()>:\tsave  %sp, -96, %sp (esc)
     ADDR <non-virtual thunk to D::fb()+4>:\tld  [ %i0 + 8 ], %i2 (esc)
     ADDR <non-virtual thunk to D::fb()+8>:\tb  ADDR <non-virtual thunk to D::fb()+56> (esc)
     ADDR <non-virtual thunk to D::fb()+12>:\tnop  (esc)
  Line 8 of "th.cc" starts at address ADDR <non-virtual thunk to D::fb()+16> and ends at ADDR <non-virtual thunk to D::fb()+20>.

Into the thunk for the object whose loop runs no turn, and for the one whose loop runs three; the counted step ends
where single steps do; the copy's `finish` finishes the thunk, back at the second call, and the machine interface
stops where the console does:

  $ vesk th -ex 'tbreak via_b' -ex continue -ex step -ex step -ex finish
  Temporary breakpoint 1 at ADDR: via_b. (3 locations)
  
  Temporary breakpoint 1, via_b (p=<optimized out>) at th.cc:13
  13\tint via_b(B *p) { return p->fb() + 1; } (esc)
  D::fb (this=ADDR <none>) at th.cc:7
  7\t  for (int i = 0; i < d; ++i) { (esc)
  11\t  return s + a; (esc)
  main () at th.cc:15
  15\tint main() { none.d = 0; return via_b(&none) + via_b(&obj); } (esc)
  $ vesk th -ex 'tbreak via_b' -ex continue -ex 'step 2' -ex 'tbreak via_b' -ex continue -ex step -ex 'step 3'
  Temporary breakpoint 1 at ADDR: via_b. (3 locations)
  
  Temporary breakpoint 1, via_b (p=<optimized out>) at th.cc:13
  13\tint via_b(B *p) { return p->fb() + 1; } (esc)
  D::fb (this=ADDR <none>) at th.cc:11
  11\t  return s + a; (esc)
  Temporary breakpoint 2 at ADDR: via_b. (3 locations)
  
  Temporary breakpoint 2, via_b (p=<optimized out>) at th.cc:13
  13\tint via_b(B *p) { return p->fb() + 1; } (esc)
  D::fb (this=ADDR <obj>) at th.cc:7
  7\t  for (int i = 0; i < d; ++i) { (esc)
  7\t  for (int i = 0; i < d; ++i) { (esc)
  $ mi th '-break-insert -t via_b' -exec-continue -exec-step -exec-step -exec-finish
  reason="breakpoint-hit" via_b 13
  reason="end-stepping-range" D::fb 7
  reason="end-stepping-range" D::fb 11
  reason="function-finished" main 15

Every step command through the three shapes where a step leaves or enters a copy by the entries' answer: the copy of
`sel` that runs on into the tail the compiler merged from both copies (from the last round's `c10.c`), the copy of
`S::apply` with its caller's multiply among its ranges (`app.cc`), and the thunk's copy above, at each level. For
each, the stops of four single `step`s, `next`s and `stepi`s from the breakpoint, as the machine interface reports
them; a counted command (`-exec-step 2`, 3, 4, and so on) ends where as many single ones do, or the difference is
shown.

  $ cp "$TESTDIR/samples/c10.c" c10.c
  $ cp "$TESTDIR/samples/app.cc" app.cc
  $ sweep() {
  >   prog=$1 at=$2
  >   stops() {
  >     printf '%s\n' "-target-select remote | leon3-monitor $prog" "-break-insert -t $at" -exec-continue "$@" -vesk-exit \
  >       | sparc-qel-elf-vesk -nx -q -i=mi $prog 2>&1 \
  >       | sed -n 's/^\*stopped,.*frame={addr="\([^"]*\)",func="\([^"]*\)"\(.*line="\([0-9]*\)"\)\{0,1\}.*/\1 \2:\4/p' \
  >       | tail -n +3
  >   }
  >   for kind in step next step-instruction; do
  >     one=$(stops -exec-$kind -exec-$kind -exec-$kind -exec-$kind)
  >     echo "$prog $kind: $(echo "$one" | sed 's/^[^ ]* //' | tr '\n' ' ')"
  >     for n in 2 3 4; do
  >       counted=$(stops "-exec-$kind $n")
  >       test "$counted" = "$(echo "$one" | sed -n ${n}p)" || echo "  $kind $n: $counted, not $(echo "$one" | sed -n ${n}p)"
  >     done
  >   done
  > }
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level c10.c -o c10$level
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -mcpu=v8 -g $level app.cc -o app$level
  >   sweep c10$level c10.c:4
  >   sweep app$level S::apply
  > done
  c10-O0 step: note:2 sel:5 pick:14 main:20 
  c10-O0 next: sel:5 pick:14 main:20 main:21 
  c10-O0 step-instruction: sel:4 sel:4 sel:4 sel:4 
  app-O0 step: Impl::run:11 Impl::run:12 S::apply:3 __run_program: 
  app-O0 next: __run_program: 
  app-O0 step-instruction: S::apply:3 S::apply:3 S::apply:3 S::apply:3 
  c10-Og step: note:2 sel:5 pick:14 main:20 
  c10-Og next: sel:5 pick:14 main:20 main:21 
  c10-Og step-instruction: sel:4 sel:4 sel:4 sel:4 
  app-Og step: Impl::run:12 Impl::run:11 Impl::run:12 S::apply:3 
  app-Og next: Impl::run:12 __run_program: 
  app-Og step-instruction: Impl::run:11 S::apply:3 S::apply:3 S::apply:3 
  c10-O2 step: note:2 sel:5 pick:14 main:20 
  c10-O2 next: sel:5 pick:14 main:20 main:21 
  c10-O2 step-instruction: sel:4 sel:4 sel:4 sel:4 
  app-O2 step: Impl::run:12 Impl::run:11 Impl::run:12 S::apply:3 
  app-O2 next: Impl::run:12 __run_program: 
  app-O2 step-instruction: Impl::run:11 S::apply:3 S::apply:3 S::apply:3 
  c10-Os step: note:2 sel:5 pick:14 main:20 
  c10-Os next: sel:5 pick:14 main:20 main:21 
  c10-Os step-instruction: sel:4 sel:4 sel:4 sel:4 
  app-Os step: Impl::run:12 Impl::run:11 Impl::run:12 S::apply:3 
  app-Os next: Impl::run:12 __run_program: 
  app-Os step-instruction: Impl::run:11 S::apply:3 S::apply:3 S::apply:3 
  $ sweep th via_b
  th step: D::fb:7 D::fb:11 D::fb:7 D::fb:8 
  th next: main:15 __run_program: 
  th step-instruction: via_b:13 via_b:13 via_b:13 non-virtual thunk to D::fb(): 

The thunk as the compiler lays it out, its copy entered at its lowest address (unoptimised, the thunk holds no copy
and passes the call on):

  $ for level in -O0 -Og -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level th.cc -o th$level
  >   sweep th$level via_b
  > done
  th-O0 step: D::fb:6 D::fb:7 D::fb:11 via_b:13 
  th-O0 next: __run_program: 
  th-O0 step-instruction: via_b:13 via_b:13 via_b:13 via_b:13 
  th-Og step: D::fb:7 D::fb:11 D::fb:7 D::fb:8 
  th-Og next: main:15 __run_program: 
  th-Og step-instruction: via_b:13 via_b:13 via_b:13 via_b:13 
  th-Os step: D::fb:7 D::fb:11 D::fb:7 D::fb:8 
  th-Os next: main:15 __run_program: 
  th-Os step-instruction: via_b:13 via_b:13 via_b:13 non-virtual thunk to D::fb(): 

Steps out of a function into inlined copies around its call, each level against the unoptimised one, console and
machine interface. A handler called through a table from the inlined `service` returns to the copy's loop test, which
the compiler laid out where its branch into the copy lands: the step is back inside the copy's call, whose frame it
shows, and goes on through the loop's end; `finish` stops there in the copy's frame too. `set_pin`'s copies follow one
another in a bit's code: a step out of one shows its closing brace, then `clk`'s `edges++;` and brace, which keep no
code there but whose breakpoints stop at the brace, then the caller's line of the next call, where that call begins,
before it enters the call. A step back from
`Square::area`, through the copy of `twice` that made the call, returns into the middle of the caller's line and goes
on to the loop's next turn. Where the compiler unrolled the loop around the call, the next turn's pass over the call's
line begins right after it: a step back from `op_a` through `dispatch`'s copy stops there. Where it did not (-Og,
-Os), the call returns where the copy's closing brace, which its returns share, is placed: the step comes to it. A call made outside a
copy whose return the compiler laid out in the copy's code (`hout`, called after `hsq`'s first part) comes back into
the middle of the caller's line, not into the copy, and the step goes on from there as it does without optimisation.

  $ cp "$TESTDIR/../breakpoints/samples/irq.c" irq.c
  $ cp "$TESTDIR/../breakpoints/samples/spi.c" spi.c
  $ cp "$TESTDIR/../breakpoints/samples/tab.c" tab.c
  $ cat > hq.c <<'END'
  > volatile int sink;
  > static inline int hsq(int x)
  > {
  >   int y = x * x;
  >   return y + 1;
  > }
  > static __attribute__((noinline)) int hout(int x)
  > {
  >   int z = x + 3;
  >   return z * 2;
  > }
  > __attribute__((noinline)) int other_use(int v)
  > {
  >   int r = hsq(v + 1);
  >   return r + hout(v);
  > }
  > int main(void)
  > {
  >   sink = other_use(sink);
  >   return 0;
  > }
  > END
  $ cat > shapes.cc <<'END'
  > volatile int sink;
  > struct Shape {
  >   virtual int area() const = 0;
  >   int twice() const { return 2 * area(); }
  > };
  > struct Rect : Shape {
  >   int w, h;
  >   Rect(int w_, int h_) : w(w_), h(h_) {}
  >   int area() const override { return w * h; }
  > };
  > struct Square : Rect {
  >   explicit Square(int s) : Rect(s, s) {}
  >   int area() const override { return Rect::area() + 0; }
  > };
  > __attribute__((noinline)) int sum_areas(const Shape *const *s, int n)
  > {
  >   int t = 0;
  >   for (int i = 0; i < n; ++i)
  >     t += s[i]->twice();
  >   return t;
  > }
  > int main()
  > {
  >   Rect r(3, 4);
  >   Square q(5);
  >   const Shape *all[] = {&r, &q, &r};
  >   sink = sum_areas(all, 3);
  >   return 0;
  > }
  > END
  $ walk() {
  >   vesk $1 -ex "break $2" -ex continue -ex delete $(printf -- "-ex ${4:-step} %.0s" $(seq $3)) | sed -n '/^Breakpoint 1,/,$p' |
  >     sed 1,2d | sed -E -n 's/^([^ ]+) \(.*\) at [^ ]*:([0-9]+)$/\1:\2/p; s/^([0-9]+)\t.*/\1/p' |
  >     awk '/:/ { n = split($0, a, ":"); shown = a[n]; print; next } $0 == shown { shown = ""; next } { shown = ""; print }' |
  >     paste -sd' '
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o irq.c -o irq$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o spi.c -o spi$o
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o shapes.cc -o shapes$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o tab.c -o tab$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o hq.c -o hq$o
  >   echo "$o h_uart: $(walk irq$o h_uart 3); set_pin: $(walk spi$o set_pin 4); Square::area: $(walk shapes$o Square::area 3)"
  >   echo "$o op_a: $(walk tab$o op_a 3); hout next: $(walk hq$o hout 2 next)"
  > done
  -O0 h_uart: service:25 31 main:34; set_pin: 11 12 clk:16 17; Square::area: Rect::area:9 sum_areas:18 19
  -O0 op_a: dispatch:17 main:21 22; hout next: 10 main:20
  -Og h_uart: service:25 31 main:34; set_pin: 12 clk:16 17 spi_byte:22; Square::area: Rect::area:9 sum_areas:18 19
  -Og op_a: dispatch:17 main:21 22; hout next: main:20
  -O2 h_uart: service:25 31 main:34; set_pin: 12 clk:16 17 spi_byte:22; Square::area: Rect::area:9 sum_areas:18 19
  -O2 op_a: main:22 dispatch:14 15; hout next: main:20
  -Os h_uart: service:25 31 main:34; set_pin: 12 clk:16 17 spi_byte:22; Square::area: Rect::area:9 sum_areas:18 19
  -Os op_a: dispatch:17 main:21 22; hout next: main:20
  $ mi irq-O2 '-break-insert h_uart' -exec-continue -break-delete -exec-step -exec-step -exec-step
  reason="breakpoint-hit" h_uart 20
  reason="end-stepping-range" service 25
  reason="end-stepping-range" service 31
  reason="end-stepping-range" main 34
  $ mi irq-O2 '-break-insert h_uart' -exec-continue -exec-finish
  reason="breakpoint-hit" h_uart 20
  reason="function-finished" service 25
  $ mi shapes-Os '-break-insert Square::area' -exec-continue -break-delete -exec-step -exec-step -exec-next
  reason="breakpoint-hit" Square::area 13
  reason="end-stepping-range" Rect::area 9
  reason="end-stepping-range" sum_areas 18
  reason="end-stepping-range" sum_areas 19
