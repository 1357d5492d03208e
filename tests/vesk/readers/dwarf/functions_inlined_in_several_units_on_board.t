An inline member defined in a header and inlined in two units, with no code of its own, is found in both before
either unit is read: each unit's partial symbols name it. A breakpoint on it stops in both copies.

  $ cat > r.h <<'END'
  > struct R {
  >   int v[4];
  >   int at(int i) const { return v[i & 3] + 1; }
  > };
  > END
  $ cat > r1.cc <<'END'
  > #include "r.h"
  > int f(const R &r, int i);
  > R g = {{1, 2, 3, 4}};
  > int main() {
  >   int s = g.at(1);
  >   s += f(g, 2);
  >   return s == 7 ? 0 : 1;
  > }
  > END
  $ cat > r2.cc <<'END'
  > #include "r.h"
  > __attribute__((noinline)) int f(const R &r, int i) {
  >   return r.at(i);
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 r1.cc r2.cc -o r
  $ sparc-qel-elf-vesk -nx -q -batch r -ex 'set filename-display basename' -ex 'break R::at' \
  >   -ex 'target remote | leon3-monitor r' -ex 'continue' -ex 'bt' -ex 'continue' -ex 'bt' -ex 'continue' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: R::at. (2 locations)
  0x00000000 in ?? ()
  
  Breakpoint 1, R::at (this=<optimized out>, i=1) at r.h:3
  3\t  int at(int i) const { return v[i & 3] + 1; } (esc)
  #0  R::at (this=<optimized out>, i=1) at r.h:3
  #1  main () at r1.cc:5
  
  Breakpoint 1, R::at (this=ADDR <g>, i=2) at r.h:3
  3\t  int at(int i) const { return v[i & 3] + 1; } (esc)
  #0  R::at (this=ADDR <g>, i=2) at r.h:3
  #1  f (r=..., i=2) at r2.cc:3
  #2  ADDR in main () at r1.cc:6
  [Inferior 1 (process 1) exited normally]
