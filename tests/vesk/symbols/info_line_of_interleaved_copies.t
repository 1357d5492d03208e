Two inlined copies whose code the compiler laid out as one run of a line's rows: `info line` of the function tells the
run once, as it does for the line, while the breakpoint keeps a location at each copy's start.

  $ cat > sq.c <<'END'
  > volatile int va = 3, vb = 4;
  > volatile int sink;
  > static inline int sq(int x)
  > {
  >   return x * x + 1;
  > }
  > 
  > int main(void)
  > {
  >   int a = va, b = vb;
  >   sink = sq(a) + sq(b);
  >   return 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level sq.c -o sq$level
  >   sparc-qel-elf-vesk -nx -q -batch sq$level -ex 'info line sq' -ex 'info line 5' -ex 'break sq' 2>&1 \
  >     | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/\+[0-9]+>/+N>/g' > sq$level.out
  > done
  $ cat sq-O2.out
  Line 5 of "sq.c" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Line 5 of "sq.c" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Breakpoint 1 at ADDR: sq. (2 locations)
  $ diff sq-O2.out sq-Og.out && diff sq-O2.out sq-Os.out
