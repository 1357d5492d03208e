A function with inlined copies is still one function to list, and a header has one symtab in each unit that
includes it but is one file.

  $ cat > twice.c <<'END'
  > volatile int seed = 4;
  > volatile int sink;
  > 
  > int twice(int x)
  > {
  >   int y = x * 2;
  >   return y;
  > }
  > 
  > int main(void)
  > {
  >   sink = twice(seed);
  >   int (*volatile fp)(int) = twice;
  >   sink = fp(seed);
  >   return 0;
  > }
  > END

At -O2 `twice` has its own code, which begins at line 7, and a copy in `main`, which begins at line 6: the listing
is around the function's own code, as at -O0 around its first line.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 twice.c -o twice
  $ sparc-qel-elf-vesk -nx -q -batch twice -ex 'list twice' 2>&1
  2\tvolatile int sink; (esc)
  3\t (esc)
  4\tint twice(int x) (esc)
  5\t{ (esc)
  6\t  int y = x * 2; (esc)
  7\t  return y; (esc)
  8\t} (esc)
  9\t (esc)
  10\tint main(void) (esc)
  11\t{ (esc)

A static function of a header is inlined in both units that include it, and has no code of its own. A breakpoint on
a header line is in the header in both, also where the line is the first code after a caller's prologue; the
listing names a range of the header with its lines or with the function.

  $ cat > clamp.h <<'END'
  > static inline int clampi(int v, int lo, int hi)
  > {
  >   if (v < lo) return lo;
  >   if (v > hi) return hi;
  >   return v;
  > }
  > END
  $ cat > a.c <<'END'
  > #include "clamp.h"
  > int use_a(int v) { return clampi(v, 0, 10) * 3; }
  > END
  $ cat > b.c <<'END'
  > #include "clamp.h"
  > int use_a(int v);
  > volatile int seed = 42;
  > int main(void)
  > {
  >   int r = use_a(seed);
  >   r += clampi(seed, 50, 60);
  >   return r == 80 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 a.c b.c -o clamp
  $ sparc-qel-elf-vesk -nx -q -batch clamp -ex 'set filename-display basename' -ex 'break clamp.h:3' \
  >   -ex 'info breakpoints' -ex 'list clamp.h:3,clamp.h:5' -ex 'list clampi,7' -ex 'list b.c:5,clamp.h:3' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: clamp.h:3. (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR in clampi at clamp.h:3
  1.2                         y     ADDR in clampi at clamp.h:3
  3\t  if (v < lo) return lo; (esc)
  4\t  if (v > hi) return hi; (esc)
  5\t  return v; (esc)
  3\t  if (v < lo) return lo; (esc)
  4\t  if (v > hi) return hi; (esc)
  5\t  return v; (esc)
  6\t} (esc)
  Specified start and end are in different files.
  $ printf '%s\n' '-break-insert clamp.h:3' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi clamp 2>&1 \
  >   | sed -E -n "s/0x4[0-9a-f]{7}/ADDR/g; s/,fullname=\"[^\"]*\"//g; s|$PWD/||g; s/^\\^done,//p"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",times="0",original-location="clamp.h:3"},{number="1.1",enabled="y",addr="ADDR",func="clampi",file="clamp.h",line="3",thread-groups=["i1"]},{number="1.2",enabled="y",addr="ADDR",func="clampi",file="clamp.h",line="3",thread-groups=["i1"]}
