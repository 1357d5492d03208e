An inlined copy whose argument the caller loads from memory in the delay slot of the copy's first branch: the
compiler places the argument in that register from the copy's start on, before the slot has loaded it, so at the
copy's breakpoint the register still holds what it held before (the last turn's value, or none yet). The argument is
read as the slot's load will give it, each turn, as -O0 shows it; it showed the register's old contents. A slot that
gives the register its value otherwise leaves the argument optimized out until it has run.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > feed.c <<'END'
  > volatile unsigned char stream[] = { 0x7e, 2, 0x10, 0x20, 0x7e, 1, 0x41, 0 };
  > volatile int sink;
  > struct parser { int st, len, sum; };
  > static int feed(struct parser *p, unsigned char c)
  > {
  >   switch (p->st) {
  >   case 0:
  >     if (c == 0x7e) p->st = 1;
  >     return 0;
  >   case 1:
  >     p->len = c;
  >     p->st = 2;
  >     return 0;
  >   default:
  >     p->sum += c;
  >     if (--p->len == 0) p->st = 0;
  >     return 1;
  >   }
  > }
  > int main(void)
  > {
  >   struct parser p = { 0, 0, 0 };
  >   int r = 0;
  >   for (int i = 0; stream[i] != 0 || i < 9; i++)
  >     r += feed(&p, stream[i]);
  >   sink = r + p.sum;
  >   return 0;
  > }
  > END
  $ for o in -O0 -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o feed.c -o feed$o
  >   echo $o $(vesk feed$o -ex 'break feed' -ex continue -ex continue -ex continue -ex 'info args' \
  >     | sed -n 's/^Breakpoint 1, feed (.*\(c=[^)]*\)).*/\1/p')
  > done
  -O0 c=126 '~' c=2 '\002' c=16 '\020'
  -O2 c=126 '~' c=2 '\002' c=16 '\020'
  -Os c=126 '~' c=2 '\002' c=16 '\020'
  $ vesk feed-O2 -ex 'break feed' -ex continue -ex 'info args' -ex 'print c' -ex 'x/i $pc+8' | tail -n 4
  p = <optimized out>
  c = 126 '~'
  $1 = 126 '~'
     ADDR <main+52>:\tldub  [ %i3 + %i2 ], %g4 (esc)
  $ mi feed-O2 '-target-select remote | leon3-monitor feed-O2' '-break-insert feed' -exec-continue \
  >   '-stack-list-arguments 1 0 0' | grep '^stack-args'
  stack-args=[frame={level="0",args=[{name="p",value="<optimized out>"},{name="c",value="126 '~'"}]}]

A slot that makes the register's new value from the value it holds (the next turn's sum, `add %o4, %o1, %o1`)
leaves the argument as the register holds it: at the lambda's second stop its accumulator is 2, as at -O0. It was
shown optimized out while the slot's write was taken for the caller's passing.

  $ cat > reduce.cc <<'END'
  > volatile int sink;
  > template <typename T, int N> struct Vec {
  >   T d[N];
  >   template <typename F> T reduce(T init, F f) const
  >   {
  >     T acc = init;
  >     for (int i = 0; i < N; i++)
  >       acc = f(acc, d[i]);
  >     return acc;
  >   }
  > };
  > Vec<int, 4> g_v = {{1, 2, 3, 4}};
  > static int twice(int x) { sink = x; return 2 * x; }
  > int main()
  > {
  >   int sum = g_v.reduce(0, [](int a, int b) { return a + twice(b); });
  >   sink = sum;
  >   return sum & 0xff;
  > }
  > END
  $ for o in -O0 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o reduce.cc -o reduce$o
  >   echo $o $(vesk reduce$o -ex 'break main::$_0::operator()' -ex continue -ex continue -ex 'info args' \
  >     | grep -E '^(a|b) = ')
  > done
  -O0 a = 2 b = 2
  -Os a = 2 b = 2
