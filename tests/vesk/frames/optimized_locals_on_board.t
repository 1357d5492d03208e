Optimised code keeps some locals only as a constant and others nowhere: the listings of a frame's variables show
them as `print` does, beside the ones that have a place. An enumerator of an enumeration declared in the function
is a constant of its block too, but no variable, and is not listed.

  $ cat > opt.c <<'END'
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) int work(int n)
  > {
  >   enum step { ONE = 1, TWO = 2 } e = TWO;
  >   int k = 6;
  >   int q = n * 3;
  >   int r = sink(n + k + e);
  >   return r + 1;
  > }
  > int main(void) { return work(2) == 11 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 opt.c -o opt
  $ sparc-qel-elf-vesk -nx -q -batch opt -ex 'break sink' -ex 'target remote | leon3-monitor opt' -ex 'continue' \
  >   -ex 'backtrace full' -ex 'up' -ex 'info locals' -ex 'print k' -ex 'print r' 2>&1 | tail -n +6 \
  >   | sed 's/0x4000..../ADDR/'
  #0  sink (v=10) at opt.c:1
  No locals.
  #1  ADDR in work (n=2) at opt.c:7
          q = 6
          e = TWO
          k = 6
          r = <optimized out>
  #2  ADDR in main () at opt.c:10
  No locals.
  #1  ADDR in work (n=2) at opt.c:7
  7\t  int r = sink(n + k + e); (esc)
  q = 6
  e = TWO
  k = 6
  r = <optimized out>
  $1 = 6
  $2 = <optimized out>
