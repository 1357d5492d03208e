Breakpoints on the board cost a fixed number of packets. From a stop at a breakpoint to its next hit the debugger
plants a breakpoint where the instruction goes on to, continues, lifts that breakpoint and plants its own again,
continues, and at the hit lifts the breakpoint: six packets, since the board's monitor sends the registers with each
stop; a stub that sent them alone would need seven. The code does not change while the program runs, so its lines are read once and
kept across the stops. The stop that is shown reads the stack around the frame in one packet and, the first time, the
caller's code in two more.

  $ cat > loop.c <<'END'
  > int square(int x) { return x * x; }
  > int total;
  > int main(void) {
  >   for (int i = 0; i < 1000; i++) total += square(i);
  >   return total & 0x7f;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 loop.c -o loop
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop 2>/dev/null' "$@" 2>&1 >/dev/null; }
  $ vesk -ex 'break square' -ex 'continue' -ex 'set debug remote 1' -ex 'continue' -ex 'set debug remote 0' | grep 'Sending packet' | cut -c17-30
  $Z0,40002280,4
  $vCont;c:p1.1#
  $z0,40002280,4
  $Z0,4000227c,4
  $vCont;c#a8...
  $z0,4000227c,4
  $m43fffe00,200

A thousand hits, all but the last ignored, take six packets each.

  $ vesk -ex 'break square' -ex 'ignore 1 999' -ex 'set debug remote 1' -ex 'continue' -ex 'set debug remote 0' | grep -c 'Sending packet'
  6001
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop 2>/dev/null' -ex 'break square' \
  >   -ex 'ignore 1 999' -ex 'continue' -ex 'info breakpoints' -ex 'p x' 2>&1 | tail -5
  1\tint square(int x) { return x * x; } (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000227c in square at loop.c:1
  \tbreakpoint already hit 1000 times (esc)
  $1 = 999

A stub that does not plant breakpoints itself, with the packet for it turned off or answered with the empty reply
of a packet it does not know (here a stub in front of the board that answers so), has the breakpoint instruction
("ta 1") written into its memory, over the instruction that is read first and put back at the stop; the program
stops there rather than running to its end. (This board halts for good at a trap of the program, so it goes no
further.)

  $ for stub in '-ex "set remote software-breakpoint-packet off" -ex "target remote | leon3-monitor loop 2>/dev/null"' \
  >     "-ex 'target remote | python3 $TESTDIR/answering_stub.py loop Z0, z0,'"; do
  >   eval sparc-qel-elf-vesk -nx -q -batch loop "$stub" -ex "'break square'" -ex "'set debug remote 1'" \
  >     -ex continue -ex "'set debug remote 0'" -ex bt 2>&1 | grep -e '^#' -e 'Sending packet: .\([MXZz]\|m4000227c\)' \
  >     | sed -E 's/(Sending packet: [^#]*)#.*(Packet received: [^$]*).*/\1 \2/'
  > done
  Sending packet: $m4000227c,4 Packet received: d207bffc
  Sending packet: $X4000227c,0: Packet received: 
  Sending packet: $M4000227c,4:91d02001 Packet received: OK
  Sending packet: $M4000227c,4:d207bffc Packet received: OK
  #0  square (x=0) at loop.c:1
  #1  0x400022d4 in main () at loop.c:4
  Sending packet: $Z0,4000227c,4 Packet received: 
  Sending packet: $m4000227c,4 Packet received: d207bffc
  Sending packet: $X4000227c,0: Packet received: 
  Sending packet: $M4000227c,4:91d02001 Packet received: OK
  Sending packet: $M4000227c,4:d207bffc Packet received: OK
  #0  square (x=0) at loop.c:1
  #1  0x400022d4 in main () at loop.c:4

A stub that refuses a hardware breakpoint with a message of its own has the message shown after the breakpoint's
number, and the program does not run.

  $ sparc-qel-elf-vesk -nx -q -batch loop \
  >   -ex "target remote | python3 $TESTDIR/answering_stub.py loop 'Z1,=E.01.no comparator is free'" \
  >   -ex 'hbreak square' -ex continue -ex 'print $pc' 2>&1
  0x00000000 in ?? ()
  Hardware assisted breakpoint 1 at 0x4000227c: file loop.c, line 1.
  Warning:
  Cannot insert hardware breakpoint 1: Remote failure reply: no comparator is free.
  
  $1 = (void (*)()) 0x0

A stub that offers to evaluate conditions and to run commands itself ("ConditionalBreakpoints+" and
"BreakpointCommands+" in its features) is sent a breakpoint's condition with the breakpoint, and an agent-style
dprintf's command, both as agent bytecode.

  $ sparc-qel-elf-vesk -nx -q -batch loop -ex "target remote | python3 $TESTDIR/answering_stub.py loop \
  >   'qSupported=PacketSize=3fff;ConditionalBreakpoints+;BreakpointCommands+' Z0,=OK z0,=OK" \
  >   -ex 'break square if x == 2' -ex 'set dprintf-style agent' -ex 'dprintf loop.c:5,"total %d\n", total' \
  >   -ex 'set debug remote 1' -ex continue 2>&1 | grep -o 'Sending packet: .Z0,[^X]*X'
  Sending packet: $Z0,4000227c,4;X
  Sending packet: $Z0,40002300,4;cmds:1,X

The target trace shows where each breakpoint is planted and lifted: the address that the breakpoint's instruction
went to.

  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'break square' -ex 'set debug target 1' \
  >   -ex 'target remote | leon3-monitor loop 2>/dev/null' -ex continue 2>&1 | grep '^target_[a-z]*_breakpoint '
  target_insert_breakpoint (0x000000004000227c, xxx) = 0
  target_remove_breakpoint (0x000000004000227c, xxx) = 0
