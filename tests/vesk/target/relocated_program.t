A stub that reports the program loaded away from its link addresses moves every symbol by its section's offset: the
functions, the variables read from the debugging information, the lines and the minimal symbols alike, so that a
variable is read where the program keeps it, with the units read as they are needed or all at the start.

  $ cat > prog.c <<'END'
  > int g_a = 3;
  > int f(int x) { return x * 2 + g_a; }
  > int main(void) { return f(4); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ sparc-qel-elf-nm prog | grep -E ' (g_a|f|main)$'
  40002274 T f
  40002ba8 D g_a
  4000229c T main
  $ for read in '' -readnow; do
  >   sparc-qel-elf-vesk -nx -q -batch $read prog -ex 'info line f' \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py offsets" -ex 'p &g_a' -ex 'info address g_a' \
  >     -ex 'p main' -ex 'info line f' -ex 'info symbol 0x40003ba8' > "read$read" 2>&1
  > done
  $ cmp read read-readnow && cat read
  Line 2 of "prog.c" starts at address 0x40002274 <f> and ends at 0x4000227c <f+8>.
  0x00000000 in ?? ()
  $1 = (int *) 0x40003ba8 <g_a>
  Symbol "g_a" is static storage at address 0x40003ba8.
  $2 = {int (void)} 0x4000329c <main>
  Line 2 of "prog.c" starts at address 0x40003274 <f> and ends at 0x4000327c <f+8>.
  g_a in section .data
