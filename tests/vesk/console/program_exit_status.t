With -return-child-result the debugger exits with the status of the program that it ran to its end: at the end of
batch mode and after `quit`. Without the option it exits with 0, and with it before the program has ended, with -1
as the system reports it.

  $ cat > three.c <<'END'
  > int main(void) { return 3; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs three.c -o three
  $ vesk() { sparc-qel-elf-vesk -nx -q three -ex 'target remote | leon3-monitor three' "$@" 2>&1 < /dev/null; }
  $ vesk -batch -return-child-result -ex continue
  0x00000000 in ?? ()
  [Inferior 1 (process 1) exited with code 03]
  [3]
  $ vesk -return-child-result -ex continue -ex quit
  Reading symbols from three...done.
  Remote debugging using | leon3-monitor three
  0x00000000 in ?? ()
  Continuing.
  [Inferior 1 (process 1) exited with code 03]
  [3]
  $ vesk -batch -ex continue
  0x00000000 in ?? ()
  [Inferior 1 (process 1) exited with code 03]
  $ vesk -batch -return-child-result -ex 'break main'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000* (glob)
  [255]

A value given to `quit` comes first.

  $ vesk -batch -return-child-result -ex continue -ex 'quit 7'
  0x00000000 in ?? ()
  [Inferior 1 (process 1) exited with code 03]
  [7]
