Breakpoints on the board cost a fixed number of packets. From a stop at a breakpoint to its next hit the debugger
plants a breakpoint where the instruction goes on to, continues, reads the registers and the line of code there,
lifts that breakpoint and plants its own again, continues, and at the hit reads the registers and the code line and
lifts the breakpoint: ten packets, where the protocol needs at least nine (the code at the breakpoint must be read
to know where it goes on to). The stop that is shown reads three more lines, of the function's code and the stack.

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
  $g#67...Ack
  $m40002240,40#
  $z0,40002280,4
  $Z0,4000227c,4
  $vCont;c#a8...
  $g#67...Ack
  $m40002240,40#
  $z0,4000227c,4
  $m40002280,40#
  $m43fffe80,40#
  $m43fffe40,40#

A thousand hits, all but the last ignored, take ten packets each, within twice the protocol's nine.

  $ vesk -ex 'break square' -ex 'ignore 1 999' -ex 'set debug remote 1' -ex 'continue' -ex 'set debug remote 0' | grep -c 'Sending packet'
  9999
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop 2>/dev/null' -ex 'break square' \
  >   -ex 'ignore 1 999' -ex 'continue' -ex 'info breakpoints' -ex 'p x' 2>&1 | tail -5
  1\tint square(int x) { return x * x; } (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000227c in square at loop.c:1
  \tbreakpoint already hit 1000 times (esc)
  $1 = 999
