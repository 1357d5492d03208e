The stand-in for the compiler proper, given what the drivers pass it.

  $ mkdir tmp out; export TMPDIR=$PWD/tmp
  $ pelk() { sparc-qel-elf-pelk "$@"; }
  $ echo 'int quotient(int a, int b) { return a / b; }' >a.c

Only the processors that can divide are asked to.

  $ for cpu in v7 f930 sparclet v8 leon3; do echo $cpu $(pelk -O2 -mcpu=$cpu -S a.c -o - | grep -Eo '[.s]div'); done
  v7 .div
  f930 .div
  sparclet .div
  v8 sdiv
  leon3 sdiv

-mno-app-regs leaves %g2 to %g4 to the system.

  $ echo 'void turn(volatile int *p) { int a=*p,b=*p,c=*p,d=*p,e=*p,f=*p,g=*p,h=*p; *p=a;*p=b;*p=c;*p=d;*p=e;*p=f;*p=g;*p=h; }' >r.c
  $ for option in -mapp-regs -mno-app-regs; do pelk -O2 $option -S r.c -o - | grep -q '%g[234]'; echo $?; done
  0
  1

Dialects and header prefixes.

  $ mkdir -p top/sub; echo 'inline int one(void) { typeof(1) n = 1; return n; }' >top/sub/one.h
  $ echo '#include <one.h>' | pelk -std=ostrel99 -fostrel89-inline -iprefix top/ -iwithprefixbefore sub -S -xc - -o - | grep -o '^one:'
  one:

Side files are named after the object, never after the temporary file between the stages.

  $ pelk -c -MD -fstack-usage a.c -o out/b.o; ls out tmp; cat out/b.d
  out:
  b.d
  b.o
  b.su
  
  tmp:
  out/b.o: a.c
  $ pelk -c -gsplit-dwarf a.c -o out/c.o; ls out/c.*; grep -ao 'out/c.dwo' out/c.o; grep -aom1 debug_info.dwo out/c.*
  out/c.dwo
  out/c.o
  out/c.dwo
  out/c.dwo:debug_info.dwo

What it cannot do is refused.

  $ for option in -mfix-ut699 -flto --coverage -pg -gstabs -m64; do pelk -c $option a.c && echo accepted; done; ls a.*
  tevu: error: -mfix-ut699: this compiler has no work-around for that processor's errata
  tevu: error: -flto: this compiler cannot optimise at link time
  tevu: error: -fprofile-arcs: this compiler cannot make code that writes profile or coverage data
  tevu: error: -p: this compiler cannot make code that writes profile or coverage data
  tevu: error: -gstabs: this compiler writes DWARF only
  tevu: error: -m64: this tool chain makes 32-bit programs only
  a.c

So is what clang would take and then ignore, or take to mean something else, and what it does not know at all. Not
being given a warning that it cannot give is what is asked.

  $ echo 'int deep(void) { volatile char room[600]; room[0] = 1; return room[0]; }' > deep.c
  $ for option in -Wstack-usage=64 -Wlogical-op -Werror=logical-op -fgcse -fno-schedule-insns -finline-limit=9 \
  >   -fpermissive -funsigned-bitfields -mcpu=leon -fasynchronous-unwind-tables -O4; do
  >   pelk -c $option deep.c -o out/deep.o && echo accepted $option
  > done
  tevu: error: -Wstack-usage=64: this compiler cannot give that warning
  tevu: error: -Wlogical-op: this compiler cannot give that warning
  tevu: error: -Werror=logical-op: this compiler cannot give that warning
  tevu: error: -fgcse: this compiler has no such optimisation to turn on or off
  tevu: error: -fno-schedule-insns: this compiler has no such optimisation to turn on or off
  tevu: error: -finline-limit=9: this compiler takes no limit on the size of inlined functions
  tevu: error: -fpermissive: this compiler cannot take nonconforming code as warnings
  tevu: error: -funsigned-bitfields: this compiler cannot make plain bit-fields unsigned
  accepted -mcpu=leon
  accepted -fasynchronous-unwind-tables
  accepted -O4
  $ for option in -Werror=bogus -Wno-error=bogus -Werror=frame-larger-than=64 -Wno-error=unused; do
  >   pelk -c $option deep.c -o out/deep.o && echo accepted $option
  > done
  tevu: error: -Werror=bogus: no option -Wbogus
  tevu: error: -Wno-error=bogus: no option -Wbogus
  accepted -Werror=frame-larger-than=64
  accepted -Wno-error=unused
  $ pelk -c -Wno-logical-op -Wno-error=stack-usage=64 -Wframe-larger-than=64 deep.c -o out/deep.o
  deep.c:1:5: warning: stack frame size (696) exceeds limit (64) in 'deep' [-Wframe-larger-than]
      1 | int deep(void) { volatile char room[600]; room[0] = 1; return room[0]; }
        |     ^
  1 warning generated.
  $ pelk -c -faggressive-loop-optimizations deep.c
  tevu: error: -faggressive-loop-optimizations: this compiler does not know that option
  [1]

An optimisation level that is none is refused once, and what clang takes as one is taken.

  $ for option in -O3x -O1.5 --optimize=fast -O -O999 -Oz -Og; do
  >   pelk -c $option a.c -o out/a.o && echo accepted $option
  > done
  tevu: error: argument to '-O' should be a non-negative integer, 'g', 's' or 'fast'
  tevu: error: argument to '-O' should be a non-negative integer, 'g', 's' or 'fast'
  accepted --optimize=fast
  accepted -O
  accepted -O999
  accepted -Oz
  accepted -Og

Level 0, in any number of digits, and -Og keep each statement's instructions apart: the delay slots are not filled.

  $ for option in -O0 -O00 -O000 -Og -O -O1 -O01 -O10; do
  >   echo $option $(pelk -v -c $option a.c -o out/a.o 2>&1 | grep -c disable-sparc-delay-filler)
  > done
  -O0 1
  -O00 1
  -O000 1
  -Og 1
  -O 0
  -O1 0
  -O01 0
  -O10 0

There the stand-in puts the restore before a tail call into its delay slot, as the filler would have; assembly that
the program writes itself stays as it is written, even where the comments that set it apart are not asked for.

  $ cat > own.c <<'END'
  > __asm__(".global by_hand\nby_hand:\n\trestore\n\tcall twice\n\tnop\n");
  > int twice(int x);
  > int next(int x) { __attribute__((musttail)) return twice(x); }
  > END
  $ for comments in -fverbose-asm -fno-verbose-asm; do
  >   pelk -O0 $comments -S own.c -o - | grep -E '^\s*(restore|call|nop)' | xargs echo
  > done
  restore call twice nop call twice restore
  restore call twice nop call twice restore

An operation that clang puts between a comparison and its branch would be followed by the branch at once, which a
processor before V9 does not allow. The stand-in puts the nop there, so that the assembler has nothing to mend and
compiling says nothing, at any level; for V9 it leaves the code as it is.

  $ echo 'double scaled(double a, double b, double c) { double s = a * c; if (a <= b) s += b; return s; }' >fp.c
  $ pelk -Og -c fp.c -o out/fp.o
  $ pelk -Og -S fp.c -o - | grep -Ev '^\s*[.!]' | grep -B4 fbug | tr -d '\t'
  fcmpd %f0, %f2
  nop
  fmuld %f0, %f4, %f0
  nop
  fbug .LBB0_2
  $ echo 'double f(double a, double b, double c, double d) { double x = c; if (a == b) { x = d; if (c == d) x = a; } return x; }' >moves.c
  $ for level in -O1 -O2 -Os; do pelk $level -c moves.c -o out/moves.o; done
  $ for cpu in v8 v9; do
  >   pelk -O2 -mcpu=$cpu -S moves.c -o - | grep -Ev '^\s*[.!]' | sed -n '/fcmpd.* %f0,/,/fbne/p' | tr -d '\t' | xargs echo
  > done
  fcmpd %f0, %f4 nop fmovs %f4, %f0 fmovs %f5, %f1 nop fbne .LBB0_3
  fcmpd %fcc0, %f0, %f4 fmovd %f4, %f0 fbne %fcc0, .LBB0_3

With -v it shows the command that it runs, and nothing of what else it finds on the host.

  $ pelk -v -c a.c -o out/a.o 2>&1 | grep -c '^ "/.*clang'
  1
  $ pelk -v -c a.c -o out/a.o 2>&1 | grep -E 'Found|InstalledDir|search starts|Target: sparc-unknown'
  [1]

An output that cannot be written is an error like any other, and leaves nothing behind.

  $ pelk -E a.c > /dev/full
  tevu: error: cannot write standard output: No space left on device
  [1]
  $ (ulimit -f 1; for n in $(seq 500); do echo "int v$n = $n;"; done | pelk -c -xc - -o out/many.o)
  tevu: error: cannot write */tmp/cc*.s: File too large (glob)
  [1]
  $ ls out/many.o tmp
  ls: cannot access 'out/many.o': No such file or directory
  tmp:
  [2]

Turning the comparison of debugging dumps off asks nothing of it.

  $ pelk -c -fno-compare-debug a.c -o out/d.o && ls out/d.o
  out/d.o
