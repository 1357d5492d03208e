A watchpoint sees the write of the instruction under the breakpoint the program stopped at: stepping off that
breakpoint takes out only the breakpoints at its address, and the watchpoints stay planted. At -O2 the first
instruction of tick is the store to the context's counter, so each call's change is reported with the value it
had before.

  $ cat > ctx.c <<'END'
  > struct context { int count; int limit; };
  > struct context ctx;
  > __attribute__((noinline)) void tick(struct context *c, int n)
  > {
  >   c->count = n;
  >   c->limit = n + 1;
  > }
  > int main(void)
  > {
  >   tick(&ctx, 1);
  >   tick(&ctx, 2);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 ctx.c -o ctx
  $ vesk() {
  >   sparc-qel-elf-vesk -nx -q -batch ctx -ex 'target remote | leon3-monitor ctx' -ex 'break *tick' -ex continue \
  >     "$@" -ex continue -ex continue -ex continue -ex continue 2>&1 | tail -n +4 | sed -E 's/0x4000[0-9a-f]{4}/ADDR/g'
  > }
  $ sparc-qel-elf-vesk -nx -q -batch ctx -ex 'x/i tick' | sed -E 's/0x4000[0-9a-f]{4}/ADDR/g'
     ADDR <tick>:\tst  %o1, [ %o0 ] (esc)

In hardware, by its location or by its name:

  $ vesk -ex 'watch -l c->count'
  Breakpoint 1, tick (c=ADDR <ctx>, n=1) at ctx.c:5
  5\t  c->count = n; (esc)
  Hardware watchpoint 2: -location c->count
  Hardware watchpoint 2: -location c->count
  
  Old value = 0
  New value = 1
  tick (c=ADDR <ctx>, n=1) at ctx.c:6
  6\t  c->limit = n + 1; (esc)
  
  Breakpoint 1, tick (c=ADDR <ctx>, n=2) at ctx.c:5
  5\t  c->count = n; (esc)
  Hardware watchpoint 2: -location c->count
  
  Old value = 1
  New value = 2
  tick (c=ADDR <ctx>, n=2) at ctx.c:6
  6\t  c->limit = n + 1; (esc)
  [Inferior 1 (process 1) exited normally]
  $ vesk -ex 'watch ctx.count' | grep -E '^(Breakpoint|Hardware|Old|New)'
  Breakpoint 1, tick (c=ADDR <ctx>, n=1) at ctx.c:5
  Hardware watchpoint 2: ctx.count
  Hardware watchpoint 2: ctx.count
  Old value = 0
  New value = 1
  Breakpoint 1, tick (c=ADDR <ctx>, n=2) at ctx.c:5
  Hardware watchpoint 2: ctx.count
  Old value = 1
  New value = 2
