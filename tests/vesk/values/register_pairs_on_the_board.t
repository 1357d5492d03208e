A 64-bit value that optimised code keeps in a pair of registers is read in the order its location lists them, the
first listed giving the high-order word. clang-19 lists an argument that arrives in two registers with the register
of its low-order word first; while the list names the two registers it came in, the debugger reads them in the order
the calling convention gives the words, the lower-numbered register the high-order word.

  $ cat > pair.c <<'END'
  > __attribute__((noinline)) long long sinkl(long long v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) long long twice(long long v)
  > {
  >   long long w = sinkl(v);
  >   return v + w;
  > }
  > int main(void) { return twice(0x100000002LL) == 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 pair.c -o pair
  $ sparc-qel-elf-vesk -nx -q -batch pair -ex 'info scope twice' | sed -n 3p
    Range 0x*-0x*: a variable in $i1 [4-byte piece], and a variable in $i0 [4-byte piece] (glob)
  $ sparc-qel-elf-vesk -nx -q -batch pair -ex 'break sinkl' -ex 'target remote | leon3-monitor pair' -ex continue \
  >   -ex up -ex 'print/x v' -ex 'info registers i0 i1' 2>&1 | tail -n 3
  $1 = 0x100000002
  i0             0x1\t1 (esc)
  i1             0x2\t2 (esc)

Each kind of two-word argument, at each level: a `double` and a `long long` in the first pair, one that begins in
the second register, one in a function that makes no frame. At each function's breakpoint, `info args` shows what
arrived, as at its first instruction; a local that the code computes into a pair keeps the compiler's order, which
there is right.

  $ cat > kinds.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) double fdr(double d) { return d * 2.0 + sink; }
  > __attribute__((noinline)) long long flr(long long d) { return d * 2 + sink; }
  > __attribute__((noinline)) long long twok(int a, long long key) { sink = a; return key * 3 + sink; }
  > __attribute__((noinline)) int fd(double d, char c) { int size = 20; for (int i = 0; i < c; i++) size += (int)d; return size; }
  > __attribute__((noinline)) long long mix(int a, int b)
  > {
  >   long long y = (long long)a * b + 0x100000005LL;
  >   sink = (int)y;
  >   return y;
  > }
  > int main(void) { return (int)fdr(1.25) + (int)flr(0x300000004LL) + (int)twok(1, 5) + fd(2.5, 3) + (int)mix(7, 9); }
  > END
  $ args() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" \
  >   "$@" -ex continue -ex 'info args' -ex continue -ex 'info args' -ex continue -ex 'info args' \
  >   -ex continue -ex 'info args' 2>&1 | grep -v '^Breakpoint\|^[0-9]\|^$\|^0x'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o kinds.c -o kinds$o
  >   args kinds$o -ex 'break *fdr' -ex 'break *flr' -ex 'break *twok' -ex 'break *fd' > entry$o.out
  >   args kinds$o -ex 'break fdr' -ex 'break flr' -ex 'break twok' -ex 'break fd' > body$o.out
  >   cmp entry$o.out body$o.out || echo "$o differs"
  > done
  $ cmp body-O0.out body-Og.out && cmp body-O0.out body-O2.out && cmp body-O0.out body-Os.out && cat body-O0.out
  d = 1.25
  d = 12884901892
  a = 1
  key = 5
  d = 2.5
  c = 3 '\003'
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch kinds$o -ex "target remote | leon3-monitor kinds$o" -ex 'break mix' \
  >     -ex continue -ex next -ex 'print/x y' 2>&1 | tail -n 1
  > done
  $1 = 0x100000044
  $1 = 0x100000044
  $1 = 0x100000044
