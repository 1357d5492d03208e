Where a function's code begins with the inlined copy of another, its breakpoint is in the function and stops there,
about to enter the copy. A condition on it reads its names in the function, not in the copy, as the stop tests it:
`want` is `grow`'s argument, which `size_of` cannot see.

  $ cat > grow.c <<'END'
  > struct box { unsigned len, lim; };
  > unsigned total;
  > 
  > static inline unsigned size_of(struct box *b) { return b->len; }
  > 
  > __attribute__((noinline)) void grow(struct box *b, unsigned want)
  > {
  >   unsigned old = size_of(b);
  >   total += old + want;
  >   b->lim = want;
  > }
  > 
  > struct box bx = { 4, 0 };
  > 
  > int main(void)
  > {
  >   grow(&bx, 10);
  >   grow(&bx, 30);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 grow.c -o grow
  $ sparc-qel-elf-vesk -nx -q -batch grow -ex 'target remote | leon3-monitor grow' -ex 'break grow if want == 30' \
  >   -ex 'info breakpoints' -ex 'continue' -ex 'bt 1' 2>&1 | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file grow.c, line 8.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in grow at grow.c:8
  \tstop only if want == 30 (esc)
  
  Breakpoint 1, grow (b=ADDR <bx>, want=30) at grow.c:8
  8\t  unsigned old = size_of(b); (esc)
  #0  grow (b=ADDR <bx>, want=30) at grow.c:8

A breakpoint at the function's address names the function that holds it, with the line that the stop shows, the
call of the copy; the stop shows that function, on the console as through the machine interface.

  $ sparc-qel-elf-vesk -nx -q -batch grow -ex 'target remote | leon3-monitor grow' -ex 'break *grow' \
  >   -ex 'info breakpoints' -ex 'continue' -ex 'bt' 2>&1 | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file grow.c, line 8.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in grow at grow.c:8
  
  Breakpoint 1, grow (b=ADDR <bx>, want=10) at grow.c:8
  8\t  unsigned old = size_of(b); (esc)
  #0  grow (b=ADDR <bx>, want=10) at grow.c:8
  #1  ADDR in main () at grow.c:17
  $ sparc-qel-elf-vesk -nx -q -i=mi grow <<'END' 2>&1 | sed -n 's/,fullname="[^"]*"//g; /^\^done,bkpt=/p; /^\*stopped,reason/p'
  > -target-select remote | leon3-monitor grow
  > -break-insert *grow
  > -break-insert -c "want == 30" grow
  > -exec-continue
  > -exec-continue
  > END
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x40002274",func="grow",file="grow.c",line="8",thread-groups=["i1"],times="0",original-location="*grow"}
  ^done,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="0x40002274",func="grow",file="grow.c",line="8",thread-groups=["i1"],cond="want == 30",times="0",original-location="grow"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x40002274",func="grow",args=[{name="b",value="0x40002ba8 <bx>"},{name="want",value="10"}],file="grow.c",line="8"},thread-id="1",stopped-threads="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x40002274",func="grow",args=[{name="b",value="0x40002ba8 <bx>"},{name="want",value="30"}],file="grow.c",line="8"},thread-id="1",stopped-threads="all"

Breakpoints on a function and on the function inlined at its start stop at one instruction; the stop shows the
innermost of them, and its heading names that one's breakpoint, whichever was made first.

  $ cat > leaf.c <<'END'
  > volatile int seed = 0;
  > int sink;
  > 
  > static int leaf(int x)
  > {
  >   return x + seed * 3;
  > }
  > 
  > int outerf(int y)
  > {
  >   return leaf(y) + 1;
  > }
  > 
  > int main(void)
  > {
  >   sink = outerf(seed);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 leaf.c -o leaf
  $ for order in 'outerf leaf' 'leaf outerf'; do
  >   set -- $order
  >   sparc-qel-elf-vesk -nx -q -batch leaf -ex 'target remote | leon3-monitor leaf' -ex "break $1" -ex "break $2" \
  >     -ex 'continue' 2>&1 | sed -n '/^Breakpoint [0-9],/p'
  > done
  Breakpoint 2, leaf (x=0) at leaf.c:6
  Breakpoint 1, leaf (x=0) at leaf.c:6
  $ sparc-qel-elf-vesk -nx -q -i=mi leaf <<'END' 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)",disp="keep",bkptno="\([0-9]*\)",frame={addr="[^"]*",func="\([^"]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor leaf
  > -break-insert outerf
  > -break-insert leaf
  > -exec-continue
  > END
  breakpoint-hit 2 leaf

A copy entered by a jump in its caller's code that the compiler gave the row of the copy's first statement, into the
loop of an inlined call the copy makes (a byte's read, whose loop over the bits calls the bit's read): the breakpoint
names that first statement, as `info line` and the stop do, not the line of the call the jump goes to; the statement
has no code of its own there, as `info line 92` says too.

  $ cp "$TESTDIR/samples/i2c.c" i2c.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 i2c.c -o i2c
  $ sparc-qel-elf-vesk -nx -q -batch i2c -ex 'target remote | leon3-monitor i2c' -ex 'break byte_in' \
  >   -ex 'info breakpoints' -ex 'info line byte_in' -ex continue 2>&1 \
  >   | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/^(1 .* )(in .*)$/\2/p' -e '/^(Breakpoint|Line)/p'
  Breakpoint 1 at ADDR: file i2c.c, line 92.
  in byte_in at i2c.c:92
  Line 92 of "i2c.c" is at address ADDR <main+564> but contains no code.
  Breakpoint 1, byte_in () at i2c.c:92
