Watchpoints on the board: a global's changes stop the program with the old and new values, in the debug registers
the stub has and by single-stepping when there are none or the user forbids them; reads stop at rwatch and awatch;
a watchpoint on a local ends when its frame returns.

  $ cat > prog.c <<'END'
  > int counter;
  > int other;
  > struct pair { int a, b; } pr;
  > void bump(int n) {
  >   int local = n;
  >   local = local * 2;
  >   counter += local;
  > }
  > int main(void) {
  >   int i;
  >   for (i = 0; i < 4; i++) {
  >     bump(i);
  >     other = counter + pr.a;
  >   }
  >   pr.b = 7;
  >   return counter;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' "$@" 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'; }

A watchpoint set before the program runs is a hardware one; it stops after the write that changes the value, and a
write of the same value does not stop. Its hits are counted.

  $ vesk -ex 'watch counter' -ex 'target remote | leon3-monitor prog' -ex continue -ex continue \
  >   -ex 'info watchpoints'
  Hardware watchpoint 1: counter
  0x00000000 in ?? ()
  Hardware watchpoint 1: counter
  
  Old value = 0
  New value = 2
  bump (n=1) at prog.c:8
  8\t} (esc)
  Hardware watchpoint 1: counter
  
  Old value = 2
  New value = 6
  bump (n=2) at prog.c:8
  8\t} (esc)
  Num     Type           Disp Enb Address    What
  1       hw watchpoint  keep y              counter
  \tbreakpoint already hit 2 times (esc)

A breakpoint where the watchpoint stops comes before it in the chain, and its heading shows the location; the
watchpoint still shows its change, hardware or stepped, and the machine interface gives both reasons.

  $ vesk -ex 'break 8' -ex 'watch counter' -ex 'target remote | leon3-monitor prog' -ex continue -ex continue \
  >   -ex 'info watchpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 8.
  Hardware watchpoint 2: counter
  0x00000000 in ?? ()
  
  Breakpoint 1, bump (n=0) at prog.c:8
  8\t} (esc)
  Hardware watchpoint 2: counter
  
  Old value = 0
  New value = 2
  
  Breakpoint 1, bump (n=1) at prog.c:8
  8\t} (esc)
  Num     Type           Disp Enb Address    What
  2       hw watchpoint  keep y              counter
  \tbreakpoint already hit 1 time (esc)
  $ vesk -ex 'set can-use-hw-watchpoints 0' -ex 'break 8' -ex 'target remote | leon3-monitor prog' \
  >   -ex 'watch counter' -ex continue -ex continue
  Breakpoint 1 at 0x4000....: file prog.c, line 8.
  0x00000000 in ?? ()
  Watchpoint 2: counter
  
  Breakpoint 1, bump (n=0) at prog.c:8
  8\t} (esc)
  Watchpoint 2: counter
  
  Old value = 0
  New value = 2
  
  Breakpoint 1, bump (n=1) at prog.c:8
  8\t} (esc)
  $ printf '%s\n' '-break-insert prog.c:8' '-break-watch counter' '-target-select remote | leon3-monitor prog' \
  >   '-exec-continue' '-exec-continue' | sparc-qel-elf-vesk -nx -q -i=mi prog | grep '^[*]stopped,reason' \
  >   | sed -E "s/0x4000[0-9a-f]{4}/0x4000..../g; s|$PWD|PWD|g"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x4000....",func="bump",args=[{name="n",value="0"}],file="prog.c",fullname="PWD/prog.c",line="8"},thread-id="1",stopped-threads="all"
  *stopped,reason="watchpoint-trigger",wpt={number="2",exp="counter"},value={old="0",new="2"},reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x4000....",func="bump",args=[{name="n",value="1"}],file="prog.c",fullname="PWD/prog.c",line="8"},thread-id="1",stopped-threads="all"

Forbidden the debug registers, the same watchpoint single-steps the program and stops at the same places.

  $ vesk -ex 'set can-use-hw-watchpoints 0' -ex 'watch counter' -ex 'target remote | leon3-monitor prog' \
  >   -ex continue -ex continue -ex 'info watchpoints'
  Watchpoint 1: counter
  0x00000000 in ?? ()
  Watchpoint 1: counter
  
  Old value = 0
  New value = 2
  bump (n=1) at prog.c:8
  8\t} (esc)
  Watchpoint 1: counter
  
  Old value = 2
  New value = 6
  bump (n=2) at prog.c:8
  8\t} (esc)
  Num     Type           Disp Enb Address    What
  1       watchpoint     keep y              counter
  \tbreakpoint already hit 2 times (esc)

A stub that may use no hardware watchpoint ("remote hardware-watchpoint-limit 0") gets a software watchpoint too;
a read watchpoint cannot do without hardware.

  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'set remote hardware-watchpoint-limit 0' \
  >   -ex 'watch counter' -ex 'rwatch counter' -ex 'set can-use-hw-watchpoints 0' -ex 'rwatch counter' \
  >   -ex 'info watchpoints'
  0x00000000 in ?? ()
  Watchpoint 1: counter
  Target does not support this type of hardware watchpoint.
  Can't set read/access watchpoint when hardware watchpoints are disabled.
  Num     Type           Disp Enb Address    What
  1       watchpoint     keep y              counter

A stub that takes one hardware watchpoint gives it to the first; the second is stepped, and a read watchpoint waits
until the first is gone.

  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'set remote hardware-watchpoint-limit 1' \
  >   -ex 'watch counter' -ex 'watch other' -ex 'rwatch counter' -ex 'delete 1' -ex 'rwatch counter' \
  >   -ex 'info watchpoints'
  0x00000000 in ?? ()
  Hardware watchpoint 1: counter
  Watchpoint 2: other
  There are not enough available hardware resources for this watchpoint.
  Hardware read watchpoint 3: counter
  Num     Type            Disp Enb Address    What
  2       watchpoint      keep y              other
  3       read watchpoint keep y              counter

rwatch stops where the value is read; awatch where it is read or written, with both values when it changed.

  $ vesk -ex 'rwatch counter' -ex 'target remote | leon3-monitor prog' -ex continue -ex continue -ex delete \
  >   -ex 'awatch counter' -ex continue -ex continue -ex continue
  Hardware read watchpoint 1: counter
  0x00000000 in ?? ()
  Hardware read watchpoint 1: counter
  
  Value = 0
  0x4000.... in bump (n=0) at prog.c:7
  7\t  counter += local; (esc)
  Hardware read watchpoint 1: counter
  
  Value = 0
  0x4000.... in main () at prog.c:13
  13\t    other = counter + pr.a; (esc)
  Hardware access (read/write) watchpoint 2: counter
  Hardware access (read/write) watchpoint 2: counter
  
  Value = 0
  0x4000.... in bump (n=1) at prog.c:7
  7\t  counter += local; (esc)
  Hardware access (read/write) watchpoint 2: counter
  
  Old value = 0
  New value = 2
  bump (n=1) at prog.c:8
  8\t} (esc)
  Hardware access (read/write) watchpoint 2: counter
  
  Value = 2
  0x4000.... in main () at prog.c:13
  13\t    other = counter + pr.a; (esc)

watch -l watches the memory the expression names: one member of a structure, not the whole. The structure itself
is watched whole.

  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'watch -l pr.b' -ex 'watch pr' -ex 'info watchpoints' \
  >   -ex continue -ex continue
  0x00000000 in ?? ()
  Hardware watchpoint 1: -location pr.b
  Hardware watchpoint 2: pr
  Num     Type           Disp Enb Address    What
  1       hw watchpoint  keep y              -location pr.b
  2       hw watchpoint  keep y              pr
  Hardware watchpoint 1: -location pr.b
  
  Old value = 0
  New value = 7
  Hardware watchpoint 2: pr
  
  Old value = {a = 0, b = 0}
  New value = {a = 0, b = 7}
  main () at prog.c:16
  16\t  return counter; (esc)
  [Inferior 1 (process 1) exited with code 014]

A stub that takes no more than 4 bytes a watchpoint watches the 8-byte structure by stepping, and one member in
hardware.

  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'set remote hardware-watchpoint-length-limit 4' \
  >   -ex 'watch pr' -ex 'watch -l pr.a' -ex 'info watchpoints'
  0x00000000 in ?? ()
  Watchpoint 1: pr
  Hardware watchpoint 2: -location pr.a
  Num     Type           Disp Enb Address    What
  1       watchpoint     keep y              pr
  2       hw watchpoint  keep y              -location pr.a

A watchpoint on a local stops where the local changes and is deleted when its frame returns, once; the scope
breakpoint that ends it goes with it.

  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'break bump if n == 2' -ex continue -ex 'watch local' \
  >   -ex continue -ex continue -ex 'maint info breakpoints'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000....: file prog.c, line 5.
  
  Breakpoint 1, bump (n=2) at prog.c:5
  5\t  int local = n; (esc)
  Hardware watchpoint 2: local
  Hardware watchpoint 2: local
  
  Old value = 2
  New value = 4
  bump (n=2) at prog.c:7
  7\t  counter += local; (esc)
  
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  main () at prog.c:13
  13\t    other = counter + pr.a; (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in bump at prog.c:5 inf 1
  \tstop only if n == 2 (esc)
  \tbreakpoint already hit 1 time (esc)

Stepped instead, the local's watchpoint stops and ends at the same places.

  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'set can-use-hw-watchpoints 0' -ex 'break bump if n == 2' \
  >   -ex continue -ex 'watch local' -ex continue -ex continue -ex 'info watchpoints'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000....: file prog.c, line 5.
  
  Breakpoint 1, bump (n=2) at prog.c:5
  5\t  int local = n; (esc)
  Watchpoint 2: local
  Watchpoint 2: local
  
  Old value = 2
  New value = 4
  bump (n=2) at prog.c:7
  7\t  counter += local; (esc)
  
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  main () at prog.c:13
  13\t    other = counter + pr.a; (esc)
  No watchpoints.

A dynamic printf prints at each pass and lets the program go on; a breakpoint beyond it still stops. Changing the
style rewrites the command; the saved file makes the same dynamic printf and watchpoints again.

  $ vesk -ex 'target remote | leon3-monitor prog' \
  >   -ex 'dprintf prog.c:7,"local=%d counter=%d\n", local, counter' -ex 'break prog.c:15' \
  >   -ex 'watch -l pr.b' -ex 'rwatch other if other > 2' -ex continue -ex 'info breakpoints' \
  >   -ex 'set dprintf-style call' -ex 'set dprintf-channel stderr' -ex 'info breakpoints 1' \
  >   -ex 'save breakpoints saved.vesk'
  0x00000000 in ?? ()
  Dprintf 1 at 0x4000....: file prog.c, line 7.
  Breakpoint 2 at 0x4000....: file prog.c, line 15.
  Hardware watchpoint 3: -location pr.b
  Hardware read watchpoint 4: other
  local=0 counter=0
  local=2 counter=0
  local=4 counter=2
  local=6 counter=6
  
  Breakpoint 2, main () at prog.c:15
  15\t  pr.b = 7; (esc)
  Num     Type            Disp Enb Address    What
  1       dprintf         keep y   0x4000.... in bump at prog.c:7
  \tbreakpoint already hit 4 times (esc)
          printf "local=%d counter=%d\n", local, counter
  2       breakpoint      keep y   0x4000.... in main at prog.c:15
  \tbreakpoint already hit 1 time (esc)
  3       hw watchpoint   keep y              -location pr.b
  4       read watchpoint keep y              other
  \tstop only if other > 2 (esc)
  Num     Type           Disp Enb Address    What
  1       dprintf        keep y   0x4000.... in bump at prog.c:7
  \tbreakpoint already hit 4 times (esc)
          call (void) printf (stderr,"local=%d counter=%d\n", local, counter)
  $ cat saved.vesk
  dprintf prog.c:7,"local=%d counter=%d\n", local, counter
  break prog.c:15
  watch -location pr.b
  rwatch other
    condition $bpnum other > 2

A dynamic printf needs a quoted format, and the agent's printf is for the target alone.

  $ vesk -ex 'dprintf bump' -ex 'dprintf bump,n=%d' -ex 'agent-printf "n=%d\n", 1' -ex 'info breakpoints'
  Format string required
  Bad format string, missing '"'.
  May only run agent-printf on the target
  No breakpoints or watchpoints.

The remote protocol has no range registers, so break-range has the target's answer.

  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'break-range prog.c:5, prog.c:7' -ex 'break-range *0x40002280, +2'
  0x00000000 in ?? ()
  This target does not support hardware ranged breakpoints.
  This target does not support hardware ranged breakpoints.

What cannot be watched, or not this way, is refused with nothing left behind; a watchpoint that can no longer be
planted is not enabled.

  $ vesk -ex 'watch 5' -ex 'watch main' -ex 'set can-use-hw-watchpoints 0' -ex 'rwatch counter' \
  >   -ex 'awatch counter' -ex 'watch counter' -ex 'info watchpoints'
  Cannot watch constant value `5'.
  Cannot watch constant value `main'.
  Can't set read/access watchpoint when hardware watchpoints are disabled.
  Can't set read/access watchpoint when hardware watchpoints are disabled.
  Watchpoint 1: counter
  Num     Type           Disp Enb Address    What
  1       watchpoint     keep y              counter
  $ vesk -ex 'target remote | leon3-monitor prog' -ex 'watch counter thread 1 thread 1' \
  >   -ex 'watch counter thread 1x' -ex 'watch counter thread 2' -ex 'watch counter mask 0xff' \
  >   -ex 'watch counter if' -ex 'watch -l 3 + 4' -ex 'watch *(int *)&counter thread 1' -ex 'watch &counter' \
  >   -ex 'rwatch other' -ex 'disable 3' -ex 'set remote hardware-watchpoint-limit 0' -ex 'enable 3' \
  >   -ex 'info watchpoints'
  0x00000000 in ?? ()
  You can specify only one thread.
  Invalid thread ID specification 1x.
  Unknown thread 2.
  This target does not support masked watchpoints.
  Argument required (expression to compute).
  Cannot watch constant value `3 + 4'.
  Hardware watchpoint 1: *(int *)&counter
  Watchpoint 2: &counter
  Hardware read watchpoint 3: other
  Cannot enable watchpoint 3: Target does not support this type of hardware watchpoint.
  Num     Type            Disp Enb Address    What
  1       hw watchpoint   keep y              *(int *)&counter thread 1
  \tstop only in thread 1 (esc)
  2       watchpoint      keep y              &counter
  3       read watchpoint keep n              other
