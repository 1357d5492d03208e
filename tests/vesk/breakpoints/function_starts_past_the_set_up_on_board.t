Unoptimised code stores each argument into the frame, in a store as wide as its type, before the line table's mark
of the body, and may reuse the argument's register there; the compiler also puts the mark now and then before those
stores. A function's breakpoint goes where every argument is where its location says, with the value it came with:
at the mark after the stores, or past the stores that follow a mark placed too early.

  $ . "$TESTDIR/../on_board.sh"

`per_item` stores a short with `sth` and then takes the register of its first argument for `size`; `seven` keeps
an argument in a global register, stores a `long long` with `std` and a `char` with `stb`, the last two arriving
partly in the caller's frame; `by_value` takes a structure by value, and the compiler marks the body before the
store of `x`; so it does in `by_first`, which also moves its structure's address to another register.

  $ cat > set_up.c <<'END'
  > struct S8 { int a, b; };
  > volatile int sink;
  > volatile float fsink;
  > __attribute__((noinline)) int per_item(int blksize, void *mem, short seed)
  > {
  >   int size = 20;
  >   for (int i = 0; i < size; i++)
  >     sink += blksize + seed + (int)mem;
  >   return size;
  > }
  > __attribute__((noinline)) int seven(int a, int b, int c, int d, int e, unsigned long long u, char ch)
  > {
  >   int size = 20;
  >   sink = a + b + c + d + e + (int)u + ch + size;
  >   return size;
  > }
  > __attribute__((noinline)) int by_value(struct S8 s, float x)
  > {
  >   int size = 20;
  >   for (int i = 0; i < size; i++)
  >     fsink += x + s.a;
  >   return s.b;
  > }
  > struct S3 { char x, y, z; };
  > __attribute__((noinline)) int by_first(struct S3 t, char c)
  > {
  >   int size = 20;
  >   sink = c + t.x + size;
  >   return size;
  > }
  > int main(void)
  > {
  >   struct S8 s = {3, 4};
  >   struct S3 t = {4, 5, 6};
  >   per_item(666, (void *)0x1234, 7);
  >   seven(1, 2, 3, 4, 5, 0x100000002ULL, 'x');
  >   by_value(s, 1.5f);
  >   by_first(t, 'c');
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 set_up.c -o set_up
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S set_up.c -o - | grep -E '^.(sth|stb|std) |%i1, %g2$' | head -n 4
  \tsth %i2, [%fp+-10] (esc)
  \tmov\t%i1, %g2 (esc)
  \tstd %i2, [%fp+-32] (esc)
  \tstb %i0, [%fp+-33] (esc)
  $ vesk set_up -ex 'break per_item' -ex 'break seven' -ex 'break by_value' -ex 'continue' -ex 'info args' \
  >   -ex 'continue' -ex 'info args' -ex 'continue' -ex 'info args' | tail -n +5
  
  Breakpoint 1, per_item (blksize=666, mem=0x1234, seed=7) at set_up.c:6
  6\t  int size = 20; (esc)
  blksize = 666
  mem = 0x1234
  seed = 7
  
  Breakpoint 2, seven (a=1, b=2, c=3, d=4, e=5, u=4294967298, ch=120 'x') at set_up.c:13
  13\t  int size = 20; (esc)
  a = 1
  b = 2
  c = 3
  d = 4
  e = 5
  u = 4294967298
  ch = 120 'x'
  
  Breakpoint 3, by_value (s=..., x=1.5) at set_up.c:19
  19\t  int size = 20; (esc)
  s = {a = 3, b = 4}
  x = 1.5

`by_value`'s breakpoint is after the store of `x`, in code of no line: the instruction after it gives `size` its
value and takes the register that holds the address of `s`. The body starts there, and the stop shows the line that
the code of no line runs on into. So does `by_first`'s, where that instruction leaves the structure's address alone:
the breakpoint is still before it, and `next` goes on to the next line.

  $ vesk set_up -ex 'break by_first' -ex 'continue' -ex 'x/i $pc' -ex 'info args' -ex 'next' | tail -n +3
  
  Breakpoint 1, by_first (t=..., c=99 'c') at set_up.c:27
  27\t  int size = 20; (esc)
  => ADDR <by_first+20>:\tmov  0x14, %i0 (esc)
  t = {x = 4 '\004', y = 5 '\005', z = 6 '\006'}
  c = 99 'c'
  28\t  sink = c + t.x + size; (esc)

`step` from the call comes to the same place, and shows the line there: one step goes into the function, the next
to its second line.

  $ vesk set_up -ex 'break 37' -ex 'continue' -ex 'step' -ex 'step' | tail -n 3
  by_value (s=..., x=1.5) at set_up.c:19
  19\t  int size = 20; (esc)
  20\t  for (int i = 0; i < size; i++) (esc)

The machine interface stops at the same places with the same arguments.

  $ sparc-qel-elf-vesk -nx -q -i=mi set_up <<'END' 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; /^\*stopped,reason/p'
  > -target-select remote | leon3-monitor set_up
  > -break-insert per_item
  > -break-insert seven
  > -break-insert by_value
  > -exec-continue
  > -exec-continue
  > -exec-continue
  > END
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="per_item",args=[{name="blksize",value="666"},{name="mem",value="0x1234"},{name="seed",value="7"}],file="set_up.c",line="6"},thread-id="1",stopped-threads="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="2",frame={addr="ADDR",func="seven",args=[{name="a",value="1"},{name="b",value="2"},{name="c",value="3"},{name="d",value="4"},{name="e",value="5"},{name="u",value="4294967298"},{name="ch",value="120 'x'"}],file="set_up.c",line="13"},thread-id="1",stopped-threads="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="3",frame={addr="ADDR",func="by_value",args=[{name="s",value="..."},{name="x",value="1.5"}],file="set_up.c",line="19"},thread-id="1",stopped-threads="all"

Before the body, where the stores into the frame have not run (at the entry, the frame is not even made), the
arguments that arrive in registers are read from there: `break *` at each entry shows what `break` shows.

  $ vesk set_up -ex 'break *per_item' -ex 'break *seven' -ex 'break *by_value' -ex 'continue' -ex 'continue' \
  >   -ex 'continue' | grep '^Breakpoint [0-9],'
  Breakpoint 1, per_item (blksize=666, mem=0x1234, seed=7) at set_up.c:5
  Breakpoint 2, seven (a=1, b=2, c=3, d=4, e=5, u=4294967298, ch=120 'x') at set_up.c:12
  Breakpoint 3, by_value (s=..., x=1.5) at set_up.c:18

A C++ member template taking a lambda: the mark comes right after the `save`, before the stores of `this` and
`init`; past them the compiler gives the code no line up to the next statement's, and the arguments stay where they
are until there, so the breakpoint stops at that statement.

  $ cat > ring.cc <<'END'
  > template <typename T, unsigned N> struct Ring {
  >   T buf[N];
  >   unsigned n = 0;
  >   void push(T v) { buf[n++ % N] = v; }
  >   template <typename F> T fold(T init, F f) const
  >   {
  >     T acc = init;
  >     for (unsigned i = 0; i < n && i < N; ++i)
  >       acc = f(acc, buf[i]);
  >     return acc;
  >   }
  > };
  > volatile int sink;
  > int main()
  > {
  >   Ring<int, 8> r;
  >   for (int i = 1; i <= 5; ++i) r.push(i);
  >   int k = 3;
  >   sink = r.fold(10, [k](int a, int b) { return a + b * k; });
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 ring.cc -o ring
  $ vesk ring -ex 'break Ring<int, 8u>::fold<main::$_0>' -ex 'continue' -ex 'info args' -ex 'print *this' | tail -n +3
  
  Breakpoint 1, Ring<int, 8u>::fold<main::$_0> (this=ADDR, init=10, f=...) at ring.cc:7
  7\t    T acc = init; (esc)
  this = ADDR
  init = 10
  f = {k = 3}
  $1 = {buf = {1, 2, 3, 4, 5, 0, 0, 0}, n = 5}

Where the first statement reads a member, the compiler reloads `this` from its slot right after the stores, in code
of no line: that load is the statement's, and the body starts there, not at the statement's first row after it. The
stop shows the statement, with the arguments, and `next` goes on to the next line.

  $ cp "$TESTDIR/samples/window.cc" window.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 window.cc -o window
  $ vesk window -ex 'break Window<int, 4u>::fold<main::$_0>' -ex 'continue' -ex 'x/i $pc' -ex 'info args' \
  >   -ex 'next' | tail -n +3
  
  Breakpoint 1, Window<int, 4u>::fold<main::$_0> (this=ADDR, init=0, f=...) at window.cc:15
  15\t    unsigned cnt = n < N ? n : N; (esc)
  => ADDR <Window<int, 4u>::fold<main::$_0>(int, main::$_0) const+16>:\tld  [ %fp + -4 ], %i0 (esc)
  this = ADDR
  init = 0
  f = {<No data fields>}
  16\t    for (unsigned i = 0; i < cnt; ++i) (esc)
  $ function-starts --list window | sed -E -n '2s/.*(before it: [0-9]+, after it: [0-9]+).*/\1/p'
  before it: 0, after it: 0

A function template taking its container by reference stores the reference into its frame word after the mark, as
it does a pointer: its body, and its breakpoint, start past that store.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 "$TESTDIR/samples/fvec.cc" -o fvec
  $ function-starts --list fvec | sed -E -n '2s/.*(before it: [0-9]+, after it: [0-9]+).*/\1/p'
  before it: 0, after it: 0

A member function pointer comes as the address of the caller's copy: the set-up loads its two words through that
address into the argument registers, then stores them and the other arguments into the frame before the body's
second row. The breakpoint goes past those stores, with every argument as the caller passed it; it stayed right
after the `save`, where none of them was stored yet (`two (x=1140850388, m=... 0x6, this adjustment 4)`).

  $ cat > mp.cc <<'END'
  > volatile int sink;
  > struct G {
  >   int a, b;
  >   int get(int v) const { return v + a; }
  > };
  > __attribute__((noinline)) int call_mp(const G &g, int (G::*m)(int) const, int v) { return (g.*m)(v); }
  > __attribute__((noinline)) int two(int x, int (G::*m)(int) const) { sink = x; return x + (m != nullptr); }
  > int main() {
  >   G g{3, 4};
  >   int r = call_mp(g, &G::get, 5);
  >   r += two(7, &G::get);
  >   sink = r;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 mp.cc -o mp
  $ vesk mp -ex 'break call_mp' -ex 'break two' -ex 'continue' -ex 'continue' -ex 'info args' |
  >   grep -e '^Breakpoint [0-9],' -e '^x = '
  Breakpoint 1, call_mp (g=..., m=(int (G::*)(const G * const, int)) ADDR <G::get(int) const>, v=5) at mp.cc:6
  Breakpoint 2, two (x=7, m=(int (G::*)(const G * const, int)) ADDR <G::get(int) const>) at mp.cc:7
  x = 7
  $ mi mp '-target-select remote | leon3-monitor mp' '-break-insert two' -exec-continue '-stack-list-arguments 1 0 0' |
  >   grep '^stack-args'
  stack-args=[frame={level="0",args=[{name="x",value="7"},{name="m",value="(int (G::*)(const G * const, int)) ADDR <G::get(int) const>"}]}]

A mark past the frame's set-up's branch into the first statement's loop (the interpreter's `execute` at -Og, whose
`for (;;)` the set-up enters by a `b`): the body starts at that branch, where the arguments are still as they came
and the breakpoint stops, once a call.

  $ mkdir vm && cp "$TESTDIR/samples/vmloop/"*.[ch] vm/
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og vm/*.c -lm -o vm-Og
  $ function-starts --list vm-Og > found; echo $?
  0
  $ sed -E -n '1s/.*\((.*), [0-9]+ not taken\).*/\1/p; 2s/.*(before it: [0-9]+, after it: [0-9]+).*/\1/p' found
  1 past the set-up's branch into the body
  before it: 0, after it: 0

Where the set-up runs on into a loop whose head is the mark (`walk`'s `do` at -Og, `xfer`'s retry loop), the body
starts at the set-up's last instruction before the head, which runs once a call, as the first pass's set-up.

  $ for p in walks gpio; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -Og "$TESTDIR/samples/$p.c" -o $p-Og
  >   function-starts --list $p-Og | sed -E -n '2s/.*(before it: [0-9]+, after it: [0-9]+).*/\1/p'
  > done
  before it: 0, after it: 0
  before it: 0, after it: 0

Arguments beyond the six words of registers arrive in the caller's frame, where the entry reads them too.

  $ cat > eight.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int eight(int a, int b, int c, int d, int e, int f, char g, short h)
  > {
  >   sink = a + b + c + d + e + f;
  >   sink += g * h;
  >   return sink;
  > }
  > int main(void)
  > {
  >   return eight(1, 2, 3, 4, 5, 6, 'g', -8) > 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 eight.c -o eight
  $ vesk eight -ex 'break *eight' -ex 'break eight' -ex 'continue' -ex 'continue' | grep '^Breakpoint [0-9],'
  Breakpoint 1, eight (a=1, b=2, c=3, d=4, e=5, f=6, g=103 'g', h=-8) at eight.c:3
  Breakpoint 2, eight (a=1, b=2, c=3, d=4, e=5, f=6, g=103 'g', h=-8) at eight.c:4

Optimised code moves a `float` or `double` argument from its integer registers to a floating-point one through the
frame, converts it there, and brings the result back the same way, at times into the register the argument's location
still names. A function that makes no frame of its own does so before the line table's mark; its breakpoint stops
before that load, where the argument is still as it came (a load is no argument reshaped in its own register), and
function-starts reads the floating-point stores and loads the same way.

  $ cat > conv.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int conv(float x)
  > {
  >   int size = 20;
  >   for (int i = 0; i < size; i++)
  >     sink += (int)x + i;
  >   return size;
  > }
  > __attribute__((noinline)) int conv2(float x, unsigned n)
  > {
  >   int size = 20;
  >   for (int i = 0; i < size; i++)
  >     sink += (int)x + (int)n + i;
  >   return size;
  > }
  > __attribute__((noinline)) int conv3(double d, long long k, int j)
  > {
  >   int size = 20;
  >   for (int i = 0; i < size; i++)
  >     sink += (int)d + (int)k + j + i;
  >   return size;
  > }
  > int main(void)
  > {
  >   conv(6.25f);
  >   conv2(10.25f, 4u);
  >   conv3(4.5, 7LL, 8);
  >   return 0;
  > }
  > END
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o conv.c -o conv$o
  >   vesk conv$o -ex 'break conv' -ex 'break conv2' -ex 'break conv3' -ex 'continue' -ex 'continue' -ex 'continue' |
  >     grep '^Breakpoint [0-9],'
  >   function-starts conv$o | sed -E -n '2s/.*(before it: [0-9]+, after it: [0-9]+).*/\1/p'
  >   argument-arrivals conv$o | sed -n 1p
  > done
  Breakpoint 1, conv (x=6.25) at conv.c:4
  Breakpoint 2, conv2 (x=10.25, n=4) at conv.c:12
  Breakpoint 3, conv3 (d=4.5, k=7, j=8) at conv.c:19
  before it: 0, after it: 0
  39 functions, 7 with parameters called and compared at 7 calls; 0 differ at 0 arguments
  Breakpoint 1, conv (x=6.25) at conv.c:6
  Breakpoint 2, conv2 (x=10.25, n=4) at conv.c:13
  Breakpoint 3, conv3 (d=4.5, k=7, j=8) at conv.c:20
  before it: 0, after it: 0
  39 functions, 7 with parameters called and compared at 7 calls; 0 differ at 0 arguments
  Breakpoint 1, conv (x=6.25) at conv.c:4
  Breakpoint 2, conv2 (x=10.25, n=4) at conv.c:12
  Breakpoint 3, conv3 (d=4.5, k=7, j=8) at conv.c:19
  before it: 0, after it: 0
  39 functions, 7 with parameters called and compared at 7 calls; 0 differ at 0 arguments

`finish` from there returns the function's value, and the machine interface's breakpoint names the same line.

  $ vesk conv-O2 -ex 'break conv' -ex 'continue' -ex 'finish' | tail -n 1
  Value returned is $1 = 20
  $ mi conv-Og '-break-insert conv' | grep -o 'line="[0-9]*"'
  line="4"
