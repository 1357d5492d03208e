A line without code inside a function moves on to the next line with code only within that function, also where the
function exists only in its inlined copies: code of a function declared after the line is not the line's, and a line
after its function's last code has no code, but for the closing brace, which runs where each copy is left for good. A
line between two functions moves on to the next function's code.

  $ . "$TESTDIR/../on_board.sh"
  $ mi() { prog=$1; shift; printf '%s\n' "$@" -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi $prog 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/^(\^done,|\*stopped,|\^error,)//p'; }
  $ cat > gap.c <<'END'
  > volatile int seed = 9;
  > volatile int sink;
  > static inline int sat(int x)
  > {
  > 
  >   if (x > 7) x = 7;
  >   return x;
  > }
  > 
  > __attribute__((noinline)) int other(int v)
  > {
  >   return v + 1;
  > }
  > 
  > int main(void)
  > {
  >   int r = sat(seed);
  >   sink = other(r);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 gap.c -o gap

Line 5, blank inside `sat`, goes to line 6 in the copy of `sat`. The copy has no row for `sat`'s last statement nor
its brace, line 8: the brace stops where the copy is left, after its last code, in `sat` at the brace, as at -O0
(the code there is line 6's), and `advance` goes there too (`until`, there already, goes on until `sat` has returned); the function ends at its
brace: line 9, between the two functions, moves on to `other`.

  $ vesk gap -ex 'break gap.c:5' -ex 'tbreak gap.c:8' -ex 'break 9' -ex 'info breakpoints' -ex 'continue' \
  >   -ex 'advance 8' -ex 'until 8'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file gap.c, line 5.
  Temporary breakpoint 2 at ADDR: file gap.c, line 8.
  Breakpoint 3 at ADDR: file gap.c, line 9.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in sat at gap.c:5
  2       breakpoint     del  y   ADDR in sat at gap.c:8
  3       breakpoint     keep y   ADDR in other at gap.c:9
  
  Breakpoint 1, sat (x=9) at gap.c:6
  6\t  if (x > 7) x = 7; (esc)
  
  Temporary breakpoint 2, sat (x=9) at gap.c:8
  8\t} (esc)
  main () at gap.c:18
  18\t  sink = other(r); (esc)
  $ mi gap '-target-select remote | leon3-monitor gap' '-break-insert gap.c:5' '-break-insert gap.c:8' -exec-continue
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="sat",file="gap.c",line="5",thread-groups=["i1"],times="0",original-location="gap.c:5"}
  bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="sat",file="gap.c",line="8",thread-groups=["i1"],times="0",original-location="gap.c:8"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="sat",args=[{name="x",value="9"}],file="gap.c",line="6"},thread-id="1",stopped-threads="all"

A line between two functions lies in neither and moves on to the next line with code, as in code written with the
return type on a line of its own: the type line and the comment above it stop where `main`'s first line does, at
-O0 and -O2, for break, tbreak, until, advance and the machine interface.

  $ cat > gnu.c <<'END'
  > volatile int seed = 9;
  > volatile int sink;
  > __attribute__((noinline)) int
  > twice (int v)
  > {
  >   return v * 2;
  > }
  > 
  > /* Entry point.  */
  > int
  > main (void)
  > {
  >   sink = twice (seed);
  >   return 0;
  > }
  > END
  $ for level in -O0 -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level gnu.c -o gnu$level
  >   for line in 9 10; do
  >     { vesk gnu$level -ex "break $line" -ex "tbreak gnu.c:$line" -ex 'info breakpoints' -ex continue
  >       vesk gnu$level -ex 'break *main' -ex continue -ex "until $line"
  >       vesk gnu$level -ex 'break *main' -ex continue -ex "advance $line"
  >       mi gnu$level "-target-select remote | leon3-monitor gnu$level" "-break-insert gnu.c:$line" -exec-continue
  >     } | sed -E "s/(line |gnu.c:|line=\")$line\b/\1LINE/g" > gnu$level-$line.out
  >   done
  > done
  $ for out in gnu-O0-9 gnu-O0-10 gnu-O2-9; do diff $out.out gnu-O2-10.out; done
  $ cat gnu-O2-10.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file gnu.c, line LINE.
  Temporary breakpoint 2 at ADDR: file gnu.c, line LINE.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at gnu.c:LINE
  2       breakpoint     del  y   ADDR in main at gnu.c:LINE
  
  Breakpoint 1, main () at gnu.c:13
  13\t  sink = twice (seed); (esc)
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file gnu.c, line 12.
  
  Breakpoint 1, main () at gnu.c:12
  12\t{ (esc)
  main () at gnu.c:13
  13\t  sink = twice (seed); (esc)
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file gnu.c, line 12.
  
  Breakpoint 1, main () at gnu.c:12
  12\t{ (esc)
  main () at gnu.c:13
  13\t  sink = twice (seed); (esc)
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="main",file="gnu.c",line="LINE",thread-groups=["i1"],times="0",original-location="gnu.c:LINE"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="main",args=[],file="gnu.c",line="13"},thread-id="1",stopped-threads="all"


The same after a function that exists only in its copies, whose rows end before its brace, and after one whose brace
has a row of its own: the return type on its own line, a blank line and a comment between two functions go to the
next function's first line, at every level; the brace of the inlined-only function stops where each copy is left,
once for each call, as unoptimised, where the function has a body of its own that returns at its `return` line.

  $ cat > after.c <<'END'
  > volatile int seed = 4;
  > volatile int sink;
  > static inline int one(int x)
  > {
  >   return x + seed;
  > }
  > 
  > __attribute__((noinline)) void put(int v)
  > {
  >   sink = one(v);
  >   sink = one(v * 3);
  > }
  > 
  > /* Entry point.  */
  > int
  > main (void)
  > {
  >   put (seed);
  >   return 0;
  > }
  > END
  $ for level in -O0 -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level after.c -o after$level
  >   vesk after$level -ex 'break 13' -ex 'break 14' -ex 'break 15' -ex 'tbreak 16' -ex 'info breakpoints' \
  >     -ex continue -ex 'info line 13' | sed -E 's/<main(\+[0-9]+)?>/<main+N>/' > after$level.out
  >   vesk after$level -ex 'break 7' 2>&1 | grep -v '^0x0\|pending' >> after$level.out
  >   vesk after$level -ex 'break 6' -ex 'ignore 1 10' -ex continue -ex 'info breakpoints' | grep 'already hit' \
  >     >> after$level.out
  > done
  $ cat after-O0.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file after.c, line 13.
  Breakpoint 2 at ADDR: file after.c, line 14.
  Breakpoint 3 at ADDR: file after.c, line 15.
  Temporary breakpoint 4 at ADDR: file after.c, line 16.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at after.c:13
  2       breakpoint     keep y   ADDR in main at after.c:14
  3       breakpoint     keep y   ADDR in main at after.c:15
  4       breakpoint     del  y   ADDR in main at after.c:16
  
  Breakpoint 1, main () at after.c:18
  18\t  put (seed); (esc)
  Line 13 of "after.c" is at address ADDR <main+N> but contains no code.
  Breakpoint 1 at ADDR: file after.c, line 7.
  \tbreakpoint already hit 2 times (esc)
  $ diff after-O0.out after-Og.out && diff after-O0.out after-O2.out

In C++ the same holds where the unit has an object built at start-up, whose constructor the compiler calls from a
function it made, declared at no line, whose code has the object's line: that function holds none of the file's
lines. Nor does a class's own constructor, declared where the class's body opens, whose code gives a member the value
its declaration writes, after the member functions. Unoptimised, the comment before the first function, the blank
lines between functions, the line before a class and a class's `public:` go to the next function's first line.
Optimised, where the compiler kept nothing of those functions, neither code nor inlined copies (all of their work is
`main`'s), those lines have no place: the code after them is `main`'s, not theirs.

  $ cat > objs.cc <<'END'
  > // A comment before the first function.
  > static inline int one(int x) { return x + 1; }
  > 
  > static inline int two(int x)
  > {
  >   return x * 2;
  > }
  > 
  > struct Dev {
  >   Dev(int b) : base(b) {}
  >   int base;
  > };
  > class Meter {
  > public:
  >   void feed(int v) { if (v > peak) peak = v; }
  >   int peak = 0;
  > };
  > 
  > static Dev uart(0x80000100);
  > volatile int sink;
  > 
  > int main()
  > {
  >   Meter m;
  >   m.feed(two(uart.base));
  >   sink = one(sink) + m.peak;
  >   return 0;
  > }
  > END
  $ for level in -O0 -Og; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level objs.cc -o objs$level
  >   echo $level: $(for line in 1 3 8 9 14; do
  >     vesk objs$level -ex "break $line" -ex 'info breakpoints' | sed -n "s/.* in \(.*\) at objs.cc:[0-9]*$/$line \1/p; s/^No line.*/$line none/p"
  >   done)
  > done
  -O0: 1 one(int) 3 two(int) 8 Dev::Dev(int) 9 Dev::Dev(int) 14 Meter::feed(int)
  -Og: 1 none 3 none 8 none 9 none 14 none
  $ vesk objs-O0 -ex 'break 8' -ex continue -ex 'info line 3' | tail -n +3
  
  Breakpoint 1, Dev::Dev (this=ADDR <uart>, b=-2147483392) at objs.cc:10
  10\t  Dev(int b) : base(b) {} (esc)
  Line 3 of "objs.cc" is at address ADDR <two(int)> but contains no code.
  $ mi objs-O0 '-break-insert objs.cc:14'
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="Meter::feed(int)",file="objs.cc",line="14",thread-groups=["i1"],times="0",original-location="objs.cc:14"}

The same in a header whose functions two units inline: the closing brace of `sat32` does not go into `clampi`, it
stops where the copy is left, in `sat32`, once; its opening brace goes to its first line. `info line` of a line with code in two functions lists each place once, where
each unit that includes the header has a symtab of it.

  $ cat > fw.h <<'END'
  > struct ring { unsigned char buf[16]; unsigned head, tail; };
  > static inline unsigned ring_next(unsigned i)
  > {
  >   return (i + 1) & 15;
  > }
  > static inline int sat32(long long v)
  > {
  >   if (v > 0x7fffffff) return 0x7fffffff;
  >   return (int)v;
  > }
  > 
  > static inline int clampi(int v, int lo, int hi)
  > {
  >   return v < lo ? lo : v > hi ? hi : v;
  > }
  > void ring_put(struct ring *r, unsigned char c);
  > int ring_get(struct ring *r);
  > END
  $ cat > ring.c <<'END'
  > #include "fw.h"
  > void ring_put(struct ring *r, unsigned char c)
  > {
  >   r->buf[r->head] = c;
  >   r->head = ring_next(r->head);
  > }
  > int ring_get(struct ring *r)
  > {
  >   if (r->head == r->tail) return -1;
  >   int c = r->buf[r->tail];
  >   r->tail = ring_next(r->tail);
  >   return c;
  > }
  > END
  $ cat > main.c <<'END'
  > #include "fw.h"
  > volatile long long wide = 5000000000LL;
  > volatile int seed = 12;
  > struct ring ring;
  > int main(void)
  > {
  >   int s = sat32(wide);
  >   int c = clampi(seed, 0, 7);
  >   ring_put(&ring, (unsigned char)(s + c));
  >   return ring_get(&ring) == 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level main.c ring.c -o fw$level
  >   vesk fw$level -ex 'break fw.h:7' -ex 'break fw.h:10' -ex 'info line fw.h:4' -ex 'continue' -ex 'continue' \
  >     | sed -E -e 's/\+[0-9]+>/+N>/g' -e 's/^(Breakpoint 2 at ADDR: ).*/\1fw.h:10/' > fw$level.out
  > done
  $ cat fw-O2.out
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file fw.h, line 7.
  Breakpoint 2 at ADDR: fw.h:10
  Line 4 of "fw.h" starts at address ADDR <ring_put+N> and ends at ADDR <ring_put+N>.
  Line 4 of "fw.h" starts at address ADDR <ring_get+N> and ends at ADDR <ring_get+N>.
  
  Breakpoint 1, sat32 (v=5000000000) at fw.h:8
  8\t  if (v > 0x7fffffff) return 0x7fffffff; (esc)
  
  Breakpoint 2, sat32 (v=5000000000) at fw.h:10
  10\t} (esc)
  $ diff fw-O2.out fw-Og.out && diff fw-O2.out fw-Os.out

One unit, one line in two copies: `info line` gives both, as `break` does.

  $ cat > dup.c <<'END'
  > volatile int sink;
  > static inline void store(int x)
  > { sink = x; }
  > __attribute__((noinline)) void put(int v) { store(v + 1); }
  > __attribute__((noinline)) void get(int v) { store(v * 3); }
  > int main(void) { put(1); get(2); return 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 dup.c -o dup
  $ vesk dup -ex 'info line dup.c:3' -ex 'break dup.c:3'
  0x00000000 in ?? ()
  Line 3 of "dup.c" starts at address ADDR <put+4> and ends at ADDR <put+8>.
  Line 3 of "dup.c" starts at address ADDR <get+16> and ends at ADDR <get+24>.
  Breakpoint 1 at ADDR: dup.c:3. (2 locations)

Line 0 is no line: the copies that a thunk makes with call line 0 are not its code.

  $ cat > th.cc <<'END'
  > struct A { virtual int fa() { return 1; } };
  > struct B { int b = 2; virtual int fb() { return b; } };
  > struct D : A, B { int fb() override; };
  > int D::fb() { return b + 3; }
  > int via(B *p) { return p->fb(); }
  > D obj;
  > int main() { return via(&obj); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og th.cc -o th
  $ sparc-qel-elf-vesk -nx -q -batch th -ex 'break th.cc:0' -ex 'break 0' -ex 'info line th.cc:0' \
  >   -ex 'info breakpoints' 2>&1
  No line 0 in file "th.cc".
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  No line 0 in the current file.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  Line number 0 is out of range for "th.cc".
  No breakpoints or watchpoints.

A header's inlined function is copied into each unit that includes it. Where the line has no place in one unit's
copies, it has none in the other units' either: the interpreter's `num_to_int_slow` keeps no code of `return 1;` at
-O2 and -Os, and one of `execute`'s copies of it has no row of the lines before it, so the line is refused, not given
a place in `tab_getint`'s copy alone, which the conversions in `execute` never reach. At -O0 it stops at each of
its two runs.

  $ for o in -O0 -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$TESTDIR"/../breakpoints/samples/vmloop/*.c -lm -o vmloop$o
  > done
  $ for o in -O0 -O2 -Os; do
  >   echo "vmloop$o: $(sparc-qel-elf-vesk -nx -q -batch vmloop$o -ex "target remote | leon3-monitor vmloop$o" \
  >     -ex 'break vm.h:43' -ex 'ignore 1 100' -ex continue -ex 'info breakpoints' 2>&1 \
  >     | sed -n 's/^\(No line .*\)/\1/p; s/.*already hit \([0-9]*\) times\{0,1\}$/\1 stops/p')"
  > done
  vmloop-O0: 2 stops
  vmloop-O2: No line 43 in file "vm.h".
  vmloop-Os: No line 43 in file "vm.h".

A function that exists only in its inlined copies, whose later lines keep no rows either: a clamp's second test and
its returns, which the compiler folded into one compare and a move in the branch's slot, and a count's `k++;` made
branchless. A statement of the function's own block that every call runs, with no return before it, goes on to the
function's next line that has places in the copies, its closing brace, where each copy is left: `break`, `tbreak`,
`until`, `advance` and the machine interface place it where `info line` tells it is, and the stop shows the brace,
the code there. A statement that some calls never reach runs only where a way of its own comes: the clamp's second
test and last return come after the first test's return, a sign's second test after its first, and the ways out
of those copies are the same for every call, so they have no place, as a line inside a loop or an `if` body has none
where nothing tells its passes apart (a digit's value for a capital letter, whose compares the other letters pass
as well): `break` refuses, and `info line` says the same. A `switch`'s `default:`, whose store the compiler put in
the delay slot of a jump of no line out of the copy, stops only where that jump leaves the copy, once, as at -O0: the
other cases' ways out are their own returns', and none of them comes there.

  $ cp "$TESTDIR/samples/clamps.c" clamps.c
  $ cp "$TESTDIR/samples/opswitch.c" opswitch.c
  $ cp "$TESTDIR/../breakpoints/samples/countpos.c" countpos.c
  $ cp "$TESTDIR/../breakpoints/samples/strnum.c" strnum.c
  $ build_levels clamps clamps.c
  $ build_levels opswitch opswitch.c
  $ build_levels countpos countpos.c
  $ build_levels strnum strnum.c
  $ while read prog line; do
  >   echo "$prog $line: $(stops_at_levels $prog $line)"
  > done <<'END'
  > clamps 10
  > clamps 12
  > clamps 33
  > clamps 34
  > opswitch 17
  > opswitch 18
  > opswitch 19
  > countpos 10
  > countpos 12
  > strnum 14
  > END
  clamps 10: 5 none none none
  clamps 12: 4 none none none
  clamps 33: 10 none none none
  clamps 34: 2 2 2 2
  opswitch 17: 1 1 1 1
  opswitch 18: 1 1 1 1
  opswitch 19: 1 1 1 1
  countpos 10: 3 none none none
  countpos 12: 1 none none none
  strnum 14: 1 none none none
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch clamps$o -ex "target remote | leon3-monitor clamps$o" -ex 'info line 34' \
  >     -ex 'break 34' -ex 'info breakpoints' -ex 'info line 10' -ex 'break 10' -ex 'info line 33' -ex continue \
  >     > one$o.out 2>&1
  >   sparc-qel-elf-vesk -nx -q -batch clamps$o -ex "target remote | leon3-monitor clamps$o" -ex 'break work' \
  >     -ex continue -ex 'advance 34' -ex 'tbreak 12' -ex 'until 34' >> one$o.out 2>&1
  >   told=$(sed -n 's/^Line 34 of "clamps.c" is at address \(0x[0-9a-f]*\) .* but contains no code\.$/\1/p' one$o.out)
  >   placed=$(sed -n 's/^1\.[0-9] *y *\(0x[0-9a-f]*\) in count_pos at clamps.c:34$/\1/p' one$o.out)
  >   [ -n "$told" ] && [ "$told" = "$placed" ] && echo "$o: $(echo $placed | wc -w) places," \
  >     "$(sed -n -E 's/^(Breakpoint 1, |)(count_pos|work) .* at (clamps.c:[0-9]+)$/\2 \3/p; s/^No line ([0-9]+) in .*/none \1/p' one$o.out | paste -sd' ')"
  > done
  -Og: 3 places, none 10 none 10 none 33 count_pos clamps.c:35 work clamps.c:40 count_pos clamps.c:35 none 12 work clamps.c:48
  -O2: 3 places, none 10 none 10 none 33 count_pos clamps.c:35 work clamps.c:40 count_pos clamps.c:35 none 12 work clamps.c:48
  -Os: 3 places, none 10 none 10 none 33 count_pos clamps.c:35 work clamps.c:40 count_pos clamps.c:35 none 12 work clamps.c:48
  $ printf '%s\n' '-target-select remote | leon3-monitor clamps-O2' '-break-insert clamps.c:12' '-break-insert clamps.c:34' \
  >   '-data-disassemble -f clamps.c -l 34 -n 1 -- 0' -exec-continue -vesk-exit \
  >   | sparc-qel-elf-vesk -nx -q -i=mi clamps-O2 2>&1 \
  >   | sed -n -E 's/0x4[0-9a-f]{7}/ADDR/g; s/^\^error,(.*)/\1/p; s/.*,func="(count_pos)",.*line="([0-9]+)".*/\1 \2/p; s/^\^done,asm_insns=\[\{address="ADDR",func-name="([^"]*)".*/\1/p'
  msg="No line 12 in file \"clamps.c\"."
  count_pos 34
  work
  count_pos 34
  count_pos 35
