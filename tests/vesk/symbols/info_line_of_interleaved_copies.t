Two inlined copies whose code the compiler laid out as one run of a line's rows: `info line` of the function and of
the line tells each place where a copy is entered, as the breakpoint has a location at each, and the first copy's code
is told up to where the second's begins.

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
  >   sparc-qel-elf-vesk -nx -q -batch sq$level -ex 'info line sq' -ex 'info line 5' -ex 'break sq' \
  >     -ex 'info breakpoints' > sq$level.raw 2>&1
  >   sed -n 's/^Line 5 .* starts at address \(0x[0-9a-f]*\) .*/\1/p' sq$level.raw | sort -u > starts$level
  >   sed -n 's/^1\.[0-9]* *y *\(0x[0-9a-f]*\) .*/\1/p' sq$level.raw | sort -u > locations$level
  >   diff starts$level locations$level && echo "$level: $(wc -l < starts$level) places, as the breakpoint"
  >   sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/\+[0-9]+>/+N>/g' sq$level.raw | grep -v '^1\.\|^Num\|^1 ' > sq$level.out
  > done
  -Og: 2 places, as the breakpoint
  -O2: 2 places, as the breakpoint
  -Os: 2 places, as the breakpoint
  $ cat sq-O2.out
  Line 5 of "sq.c" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Line 5 of "sq.c" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Line 5 of "sq.c" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Line 5 of "sq.c" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Breakpoint 1 at ADDR: sq. (2 locations)
  $ diff sq-O2.out sq-Og.out && diff sq-O2.out sq-Os.out

The first copy's code ends where the second's begins: the places' ranges do not overlap.

  $ sed -n 's/^Line 5 .* starts at address \(0x[0-9a-f]*\) .* ends at \(0x[0-9a-f]*\) .*/\1 \2/p' sq-O2.raw | sort -u |
  >   awk 'NR > 1 && $1 < end { print "overlap at " $1 } { end = $2 }'
