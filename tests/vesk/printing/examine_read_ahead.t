`x` reads the units it shows in as few transfers as the board's stub takes, not one for each unit: 1,024 words
written by the program come back right from a couple of packets.

  $ cat > buf.c <<'END'
  > unsigned buf[1024];
  > int main(void) {
  >   for (int i = 0; i < 1024; i++) buf[i] = i * 3;
  >   return buf[7];
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g buf.c -o buf
  $ sparc-qel-elf-vesk -nx -q -batch buf -ex 'target remote | leon3-monitor buf 2>/dev/null' -ex 'break 4' \
  >   -ex continue -ex 'set debug remote 1' -ex 'x/1024uw buf' -ex 'set debug remote 0' > examined 2> packets
  $ grep -c 'Sending packet: \$m' packets | awk '{ print ($1 <= 4) ? "few packets" : $1 " packets" }'
  few packets
  $ grep -c '^0x.* <buf' examined
  256
  $ grep -E '<buf(\+16|\+160)?>' examined
  0x* <buf>:\t0\t3\t6\t9 (esc) (glob)
  0x* <buf+16>:\t12\t15\t18\t21 (esc) (glob)
  0x* <buf+160>:\t120\t123\t126\t129 (esc) (glob)
  $ grep '<buf+4080>' examined
  0x* <buf+4080>:\t3060\t3063\t3066\t3069 (esc) (glob)
  $ grep '<buf+2048>' examined
  0x* <buf+2048>:\t1536\t1539\t1542\t1545 (esc) (glob)

A fault part-way still shows the units before it, and then the error where it lies: the ROM ends at 8 MiB.

  $ sparc-qel-elf-vesk -nx -q -batch buf -ex 'target remote | leon3-monitor buf 2>/dev/null' \
  >   -ex 'x/8xw 0x7ffff0' -ex 'x/2xw 0x7ffffc' 2>&1
  0x00000000 in ?? ()
  0x7ffff0:\t0x00000000\t0x00000000\t0x00000000\t0x00000000 (esc)
  0x800000:\tCannot access memory at address 0x800000 (esc)
  0x7ffffc:\t0x00000000\tCannot access memory at address 0x800000 (esc)
