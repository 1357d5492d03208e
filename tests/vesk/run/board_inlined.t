A breakpoint on a function that the compiler inlined into its caller at -O2 stops at the inlined body's first
instruction. There the inlined frame is hidden: the caller is shown at the call's line, without an address, as the
place is the call itself. One step enters the inlined function without running anything, and the backtrace then
shows it inside its caller.

  $ cat > fact.c <<'END'
  > volatile int seed = 5;
  > 
  > static int fact(int n)
  > {
  >   int r = 1;
  >   while (n > 1)
  >     r *= n--;
  >   return r;
  > }
  > 
  > int main(void)
  > {
  >   int v = fact(seed);
  >   return v == 120 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 fact.c -o fact
  $ sparc-qel-elf-vesk -nx -q -batch fact -ex 'target remote | leon3-monitor fact' -ex 'break fact' -ex 'continue' \
  >   -ex 'bt' -ex 'p $pc == main + 12' -ex 'step' -ex 'p $pc == main + 12' -ex 'bt' -ex 'info frame' -ex 'next' \
  >   -ex 'bt' 2>&1 | grep -v '^ *\(Arglist\|Locals\|source\)'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x40002280: file fact.c, line 6.
  
  Breakpoint 1, main () at fact.c:13
  13\t  int v = fact(seed); (esc)
  #0  main () at fact.c:13
  $1 = 1
  fact (n=5) at fact.c:6
  6\t  while (n > 1) (esc)
  $2 = 1
  #0  fact (n=5) at fact.c:6
  #1  main () at fact.c:13
  Stack level 0, frame at 0x43fffee0:
   pc = 0x40002280 in fact (fact.c:6); saved pc = 0x40002108
   inlined into frame 1
  7\t    r *= n--; (esc)
  #0  fact (n=5) at fact.c:7
  #1  main () at fact.c:13
