Breakpoints on the board cost a fixed number of packets. From a stop at a breakpoint to its next hit the debugger
plants a breakpoint where the instruction goes on to, continues, lifts that breakpoint and plants its own again,
continues, and at the hit lifts the breakpoint: six packets, since the board's monitor sends the registers with each
stop; a stub that sent them alone would need seven. The code does not change while the program runs, so its lines are read once and
kept across the stops. The stop that is shown reads the stack around the frame in one packet.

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
