`advance` and `until` to a function with inlined copies run to whichever of its places comes first, and show the
function there. `advance` stops in any frame: the copy inside `other`, called first. `until` stops only in the frame
it was given, or in its caller: from `main` it passes the copy inside `other` and stops at the one in `main`.

  $ cat > adv.c <<'END'
  > volatile int seed = 3;
  > int sink;
  > 
  > static inline int twice(int v)
  > {
  >   return v * 2 + seed;
  > }
  > 
  > __attribute__((noinline)) int other(int a)
  > {
  >   return twice(a) + 1;
  > }
  > 
  > int main(void)
  > {
  >   sink = seed;
  >   sink += other(seed);
  >   sink += twice(sink);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 adv.c -o adv
  $ for command in advance until; do
  >   sparc-qel-elf-vesk -nx -q -batch adv -ex 'target remote | leon3-monitor adv' -ex 'break main' -ex 'continue' \
  >     -ex "$command twice" -ex 'bt' -ex 'info breakpoints' 2>&1 | tail -n +6 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > done
  twice (v=3) at adv.c:6
  6\t  return v * 2 + seed; (esc)
  #0  twice (v=3) at adv.c:6
  #1  other (a=3) at adv.c:11
  #2  ADDR in main () at adv.c:17
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at adv.c:16
  \tbreakpoint already hit 1 time (esc)
  twice (v=<optimized out>) at adv.c:6
  6\t  return v * 2 + seed; (esc)
  #0  twice (v=<optimized out>) at adv.c:6
  #1  main () at adv.c:18
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at adv.c:16
  \tbreakpoint already hit 1 time (esc)
  $ sparc-qel-elf-vesk -nx -q -i=mi adv <<'END' 2>&1 | sed -n 's/,fullname="[^"]*"//g; /^\*stopped,reason="location-reached"/p'
  > -target-select remote | leon3-monitor adv
  > -break-insert main
  > -exec-continue
  > -exec-until twice
  > END
  *stopped,reason="location-reached",frame={addr="0x400022ac",func="twice",args=[{name="v",value="<optimized out>"}],file="adv.c",line="6"},thread-id="1",stopped-threads="all"

A place of no code is still refused.

  $ sparc-qel-elf-vesk -nx -q -batch adv -ex 'target remote | leon3-monitor adv' -ex 'break main' -ex 'continue' \
  >   -ex 'advance nowhere' -ex 'until 99' 2>&1 | tail -n +6
  Function "nowhere" not defined.
  No line 99 in the current file.
