A prefix typed alone lists its own subcommands: append's are not dump's.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'append' | head -6
  "append" must be followed by a subcommand.
  
  List of append subcommands:
  
  append binary -- Append target code/data to a raw binary file
  append memory -- Append contents of memory to a raw binary file

The arguments are checked in order, and memory is read before any file is made, so that a failed read leaves
nothing behind.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'dump memory' -ex 'dump memory out.bin' -ex 'dump memory out.bin 4' \
  >   -ex 'dump memory out.bin 8 4' -ex 'dump memory out.bin 4 4' -ex 'dump value out.bin' -ex 'append value out.bin' \
  >   -ex 'dump memory out.bin 0x1000 0x1000 + 4'
  Missing filename.
  Missing start address.
  Missing stop address.
  Invalid memory address range (start >= end).
  Invalid memory address range (start >= end).
  No value to dump.
  No value to append.
  Cannot access memory at address 0x1000
  $ test ! -e out.bin

A value is written as the target's bytes; a format file records it at address 0, since an integer has none of its own.
The data record's checksum is the two's complement of 04 + 12 + 34 + 56 + 78 = 0x118.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'dump value v.bin 0x12345678' -ex 'append value v.bin 1' \
  >   -ex 'dump ihex value v.hex 0x12345678' -ex 'append ihex value v.hex 1'
  warning: value is not an lval: address assumed to be zero
  Undefined append command: "ihex value v.hex 1".  Try "help append".
  $ od -An -tx1 v.bin
   12 34 56 78 00 00 00 01
  $ cat v.hex
  :0400000012345678E8\r (esc)
  :00000001FF\r (esc)

Any value is written as its own bytes, an array or a string as well as an integer.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'dump binary value a.bin {1, 2}' -ex 'append binary value a.bin "ab"'
  $ od -An -tx1 a.bin
   00 00 00 01 00 00 00 02 61 62 00

Restoring needs a running program.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'restore v.bin binary'
  You can't do that without a process to debug.

On the board, a raw file and a format file go back into the program's memory, the raw one from an offset in the file,
and the program goes on with what they hold.

  $ cat > table.c <<'EOF'
  > int table[4] = {1, 2, 3, 4};
  > int main(void) { return table[0] + table[1] + table[2] + table[3]; }
  > EOF
  $ sparc-qel-elf-pelk -specs=leon3.specs -g table.c -o table
  $ sparc-qel-elf-vesk -nx -q -batch table -ex 'target remote | leon3-monitor table 2>/dev/null' \
  >   -ex 'dump srec value table.srec table' -ex 'dump value ones.bin {10, 20, 30, 40}' \
  >   -ex 'restore ones.bin binary &table[0] 4' -ex 'print table' -ex 'restore table.srec' -ex 'print table' \
  >   -ex 'restore ones.bin binary &table[-2] 8 12' -ex 'print table' -ex 'detach' 2>&1
  0x00000000 in ?? ()
  Restoring binary file ones.bin into memory (0x40002b9c to 0x40002ba8)
  $1 = {1, 20, 30, 40}
  Restoring section .sec1 (0x40002b98 to 0x40002ba8)
  $2 = {1, 2, 3, 4}
  Restoring binary file ones.bin into memory (0x40002b98 to 0x40002b9c)
  $3 = {30, 2, 3, 4}
