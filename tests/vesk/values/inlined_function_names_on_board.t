Inside an inlined copy of a function, the function's name still means the function itself, its code of its own: a
pointer to it compares equal, it is printed as itself, it can be called, and `break *` on it stops at its own entry,
not in the caller that holds the copy. Outside the copy it means the same.

  $ cat > mix.c <<'END'
  > volatile int seed = 3;
  > int sink;
  > 
  > int mix(int a)
  > {
  >   return a * 7 + seed;
  > }
  > 
  > int (*fp)(int) = mix;
  > 
  > int main(void)
  > {
  >   sink = mix(seed);
  >   sink += fp(seed);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 mix.c -o mix
  $ sparc-qel-elf-vesk -nx -q -batch mix -ex 'target remote | leon3-monitor mix' -ex 'tbreak mix' \
  >   -ex 'print fp == mix' -ex 'print mix' -ex 'continue' -ex 'bt' -ex 'print fp == mix' -ex 'print mix' \
  >   -ex 'print &mix' -ex 'print *mix' -ex 'print mix(1)' -ex 'break *mix' -ex 'continue' -ex 'bt' \
  >   2>&1 | tail -n +3
  $1 = 1
  $2 = {int (int)} 0x40002274 <mix>
  
  Temporary breakpoint 1, mix (a=3) at mix.c:6
  6\t  return a * 7 + seed; (esc)
  #0  mix (a=3) at mix.c:6
  #1  main () at mix.c:13
  $3 = 1
  $4 = {int (int)} 0x40002274 <mix>
  $5 = (int (*)(int)) 0x40002274 <mix>
  $6 = {int (int)} 0x40002274 <mix>
  $7 = 10
  Breakpoint 2 at 0x40002274: file mix.c, line 5.
  
  Breakpoint 2, mix (a=3) at mix.c:5
  5\t{ (esc)
  #0  mix (a=3) at mix.c:5
  #1  0x400022c8 in main () at mix.c:14
  $ sparc-qel-elf-vesk -nx -q -i=mi mix <<'END' 2>&1 | sed -n '/^\^done,value/p'
  > -target-select remote | leon3-monitor mix
  > -break-insert -t mix
  > -exec-continue
  > -data-evaluate-expression "fp == mix"
  > -data-evaluate-expression mix
  > -data-evaluate-expression mix(2)
  > END
  ^done,value="1"
  ^done,value="{int (int)} 0x40002274 <mix>"
  ^done,value="17"

`info address` names the same code outside the copy and in it.

  $ sparc-qel-elf-vesk -nx -q -batch mix -ex 'target remote | leon3-monitor mix' -ex 'info address mix' \
  >   -ex 'tbreak mix' -ex 'continue' -ex 'info address mix' 2>&1 | grep '^Symbol'
  Symbol "mix" is a function at address 0x40002274.
  Symbol "mix" is a function at address 0x40002274.

A function that exists only in inlined copies has no code of its own: it cannot be called or named as a value,
though its type is known.

  $ cat > inl.c <<'END'
  > volatile int seed = 3;
  > int sink;
  > 
  > static inline __attribute__((always_inline)) int inl_add(int a)
  > {
  >   int r = a + seed;
  >   return r;
  > }
  > 
  > int main(void)
  > {
  >   sink = inl_add(seed);
  >   return sink == 6 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 inl.c -o inl
  $ sparc-qel-elf-vesk -nx -q -batch inl -ex 'target remote | leon3-monitor inl' -ex 'break inl_add' \
  >   -ex 'continue' -ex 'print inl_add(3)' -ex 'print inl_add' -ex 'print &inl_add' -ex 'ptype inl_add' \
  >   -ex 'whatis inl_add(1)' -ex 'bt' 2>&1 | tail -n +6
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  type = int (int)
  type = int
  #0  inl_add (a=3) at inl.c:6
  #1  main () at inl.c:12

Nor is a function of another unit with that name the same function: the unit's own, of internal linkage, is meant.

  $ cat > ha.c <<'END'
  > volatile int seed = 3;
  > int sink;
  > int other(int);
  > 
  > static inline __attribute__((always_inline)) int helper(int v)
  > {
  >   return v + seed;
  > }
  > 
  > int main(void)
  > {
  >   sink = helper(seed);
  >   sink += other(seed);
  >   return 0;
  > }
  > END
  $ cat > hb.c <<'END'
  > int helper(int v)
  > {
  >   return -v;
  > }
  > 
  > int other(int v)
  > {
  >   return helper(v) * 2;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 ha.c hb.c -o two
  $ sparc-qel-elf-vesk -nx -q -batch two -ex 'target remote | leon3-monitor two' -ex 'break ha.c:7' -ex 'continue' \
  >   -ex 'print helper(2)' -ex 'print other(1)' 2>&1 | tail -n +6
  Cannot evaluate function -- may be inlined
  $1 = -2

Outside its copies too, in its own unit, the name of a function that exists only inlined means that function, not
a function of that name in another unit; from the other unit's scope the name is still that unit's own function.
Breakpoints on it are at its copies and at the other function, as ever.

  $ cat > ma.c <<'END'
  > volatile int seed = 3;
  > int sink;
  > int other(int);
  > 
  > static inline int mix(int x)
  > {
  >   return x * 3 + seed;
  > }
  > 
  > int main(void)
  > {
  >   sink = mix(seed);
  >   sink += other(seed);
  >   return 0;
  > }
  > END
  $ cat > mb.c <<'END'
  > int mix(int x)
  > {
  >   return x + 100;
  > }
  > 
  > int other(int v)
  > {
  >   return mix(v) * 2;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 ma.c mb.c -o mixes
  $ sparc-qel-elf-vesk -nx -q -batch mixes -ex 'target remote | leon3-monitor mixes' -ex 'break main' \
  >   -ex 'continue' -ex 'print mix(2)' -ex 'print mix' -ex 'print &mix' -ex 'ptype mix' -ex 'whatis mix(1)' \
  >   -ex 'info address mix' -ex 'info variables mix' -ex 'info functions mix' -ex 'info line mix' \
  >   -ex 'break mix' -ex 'info breakpoints 2' 2>&1 | tail -n +6
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  type = int (int)
  type = int
  Symbol "mix" is optimized out.
  All variables matching regular expression "mix":
  All functions matching regular expression "mix":
  
  File mb.c:
  int mix(int);
  Line 7 of "ma.c" starts at address 0x40002280 <main+12> and ends at 0x40002290 <main+28>.
  Line 3 of "mb.c" starts at address 0x400022b4 <mix> and ends at 0x400022bc <other>.
  Breakpoint 2 at 0x40002280: mix. (2 locations)
  Num     Type           Disp Enb Address    What
  2       breakpoint     keep y   <MULTIPLE>  (esc)
  2.1                         y     0x40002280 in mix at ma.c:7
  2.2                         y     0x400022b4 in mix at mb.c:3
  $ sparc-qel-elf-vesk -nx -q -batch mixes -ex 'target remote | leon3-monitor mixes' -ex 'break other' \
  >   -ex 'continue' -ex 'print mix(2)' -ex 'print mix' 2>&1 | tail -n +6
  $1 = 102
  $2 = {int (int)} 0x400022b4 <mix>
  $ sparc-qel-elf-vesk -nx -q -i=mi mixes <<'END' 2>&1 | sed -n '/^\^\(done,value\|error\)/p'
  > -target-select remote | leon3-monitor mixes
  > -break-insert -t main
  > -exec-continue
  > -data-evaluate-expression mix(2)
  > -data-evaluate-expression &mix
  > -data-evaluate-expression "sizeof(mix(1))"
  > END
  ^error,msg="Cannot evaluate function -- may be inlined"
  ^error,msg="Cannot evaluate function -- may be inlined"
  ^done,value="4"

A function of internal linkage whose own code the unit holds beside its copies is that code.

  $ sed -e 's/^int main/int (*fp)(int) = mix;\n\nint main/' -e 's/other(seed);/other(seed) + fp(seed);/' ma.c > mc.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 mc.c mb.c -o both
  $ sparc-qel-elf-vesk -nx -q -batch both -ex 'target remote | leon3-monitor both' -ex 'break main' \
  >   -ex 'continue' -ex 'print mix(2)' -ex 'print fp == mix' -ex 'info address mix' 2>&1 | tail -n +6
  $1 = 9
  $2 = 1
  Symbol "mix" is a function at address 0x40002274.

A C++ inline function of external linkage that exists only in inlined copies is that function too, before the
program runs and in any frame, optimised a little or much: it cannot be called or named as a value, and its
breakpoint is at its two copies.

  $ cat > ext.cc <<'END'
  > volatile int seed = 3;
  > int sink;
  > 
  > inline int helper(int h)
  > {
  >   return h * 3 + seed;
  > }
  > 
  > __attribute__((noinline)) void use(int v) { sink += v; }
  > 
  > int main()
  > {
  >   use(helper(seed));
  >   use(helper(seed + 1));
  >   return 0;
  > }
  > END
  $ for level in -Og -O2; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level ext.cc -o ext &&
  >   sparc-qel-elf-vesk -nx -q -batch ext -ex 'print helper(3)' -ex 'print helper' -ex 'break helper' \
  >     -ex 'break use' -ex 'target remote | leon3-monitor ext' -ex 'continue' -ex 'print helper(3)' \
  >     -ex 'print &helper' -ex 'ptype helper' -ex 'continue' -ex 'print helper' 2>&1 \
  >     | grep -v '^\(0x0\|$\|[0-9]\)' | sed 's/0x4000..../ADDR/g'
  > done
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Breakpoint 1 at ADDR: helper. (2 locations)
  Breakpoint 2 at ADDR: file ext.cc, line 9.
  Breakpoint 1, helper (h=3) at ext.cc:6
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  type = int (int)
  Breakpoint 2, use (v=12) at ext.cc:9
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Breakpoint 1 at ADDR: helper. (2 locations)
  Breakpoint 2 at ADDR: file ext.cc, line 9.
  Breakpoint 1, helper (h=3) at ext.cc:6
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  type = int (int)
  Breakpoint 2, use (v=12) at ext.cc:9
  Cannot evaluate function -- may be inlined

When another unit holds the function's own code, as it must where the function's address is taken, its name means
that code, in the unit that has only copies as well.

  $ printf 'extern volatile int seed;\ninline int helper(int h) { return h * 3 + seed; }\n' > helper.h
  $ printf '#include "helper.h"\nvolatile int seed = 3;\nint sink;\nint (*other())(int);\n' > ua.cc
  $ printf 'int main() {\n  sink = helper(seed);\n  sink += other()(seed);\n  return 0;\n}\n' >> ua.cc
  $ printf '#include "helper.h"\nint (*other())(int) { return helper; }\n' > ub.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 ua.cc ub.cc -o uab
  $ sparc-qel-elf-vesk -nx -q -batch uab -ex 'print helper' -ex 'break main' -ex 'target remote | leon3-monitor uab' \
  >   -ex 'continue' -ex 'print helper(2)' -ex 'print helper == other()' 2>&1 | sed 's/0x4000..../ADDR/g' \
  >   | grep -v '^\(0x0\|$\|[0-9]\)'
  $1 = {int (int)} ADDR <helper(int)>
  Breakpoint 1 at ADDR: file ua.cc, line 6.
  Breakpoint 1, main () at ua.cc:6
  $2 = 9
  $3 = true
