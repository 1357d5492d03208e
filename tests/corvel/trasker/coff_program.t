The RTEMS copier turns a linked program into COFF. Each loaded section keeps its address, its size and its contents,
even where the input aligns `.text` to a page: padding a section to its alignment must not cover the sections that
follow it in memory.

  $ cat > prog.c <<'END'
  > struct point { int x, y; };
  > struct point origin = {3, 4};
  > const char greeting[] = "hello";
  > int twice(int x) { return 2 * x + origin.x; }
  > int main(void) { return twice(21) + greeting[0]; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ sparc-qel-rtems4.11-trasker -O coff-sparc prog prog.coff
  $ feyl() { sparc-qel-rtems4.11-feyl "$@"; }
  $ loaded() { feyl -h "$1" | awk '$1 ~ /^[0-9]+$/ && $4 != "00000000" { print $2, $3, $4, $5 }'; }
  $ feyl -h prog | awk '$2 == ".text" { print $7 }'; loaded prog | cut -d' ' -f1 | xargs
  2**12
  .text .init .fini .rodata .data .bss
  $ loaded prog > elf.sections; loaded prog.coff | diff elf.sections -
  $ for name in .text .init .fini .rodata .data; do
  >   feyl -s -j $name prog | sed 1,4d > elf.contents
  >   feyl -s -j $name prog.coff | sed 1,4d | diff -q elf.contents - > /dev/null || echo "$name differs"
  > done

The RTEMS debugger reads the program's data from the converted file.

  $ sparc-qel-rtems4.11-vesk -nx -q -batch prog.coff -ex 'x/2dw &origin' -ex 'x/s &greeting' -ex 'info symbol &origin'
  0x400* <origin>:\t3\t4 (esc) (glob)
  0x400* <greeting>:\t"hello" (esc) (glob)
  origin in section .data
