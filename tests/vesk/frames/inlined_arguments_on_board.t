The copy of an inlined function lists the arguments that it keeps, and the ones it lost come after them; frames show
them in the order the function declares them, on the console and through the machine interface.

  $ cat > pick.c <<'END'
  > volatile int seed = 5;
  > volatile int sink;
  > 
  > static inline int pick(int unused, int v, int scale)
  > {
  >   for (int i = 0; i < scale; i++)
  >     sink = v + i;
  >   return v * scale;
  > }
  > 
  > int main(void)
  > {
  >   sink = pick(seed, seed + 1, seed);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 pick.c -o pick
  $ sparc-qel-elf-vesk -nx -q -batch pick -ex 'target remote | leon3-monitor pick' -ex 'break pick' \
  >   -ex 'continue' -ex 'bt' -ex 'info args' -ex 'frame' 2>&1 | tail -n +4
  Breakpoint 1, pick (unused=<optimized out>, v=<optimized out>, scale=5) at pick.c:6
  6\t  for (int i = 0; i < scale; i++) (esc)
  #0  pick (unused=<optimized out>, v=<optimized out>, scale=5) at pick.c:6
  #1  main () at pick.c:13
  unused = <optimized out>
  v = <optimized out>
  scale = 5
  #0  pick (unused=<optimized out>, v=<optimized out>, scale=5) at pick.c:6
  6\t  for (int i = 0; i < scale; i++) (esc)
  $ sparc-qel-elf-vesk -nx -q -i=mi pick <<'END' 2>&1 | sed -n 's/,fullname="[^"]*"//g; /^\*stopped,reason/p; /^\^done,\(stack-args\|variables\)/p'
  > -target-select remote | leon3-monitor pick
  > -break-insert pick
  > -exec-continue
  > -stack-list-arguments 1
  > -stack-list-variables --simple-values
  > END
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x4000228c",func="pick",args=[{name="unused",value="<optimized out>"},{name="v",value="<optimized out>"},{name="scale",value="5"}],file="pick.c",line="6"},thread-id="1",stopped-threads="all"
  ^done,stack-args=[frame={level="0",args=[{name="unused",value="<optimized out>"},{name="v",value="<optimized out>"},{name="scale",value="5"}]},frame={level="1",args=[]}]
  ^done,variables=[{name="i",type="int",value="0"},{name="unused",arg="1",type="int",value="<optimized out>"},{name="v",arg="1",type="int",value="<optimized out>"},{name="scale",arg="1",type="int",value="5"}]
