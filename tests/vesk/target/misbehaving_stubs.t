A stub that asks for the address of a symbol again and again holds the connection in a loop that only the user can
end: an interrupt or a termination request ends it, as it ends every other long wait, and the debugger goes on to
its next command. (A debugger deaf to both would be killed after five seconds more, and fail here.)

  $ printf 'int main(void) { return 0; }\n' > prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ for signal in INT TERM; do
  >   timeout --preserve-status -k 5 -s $signal 2 sparc-qel-elf-vesk -nx -q -batch prog \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py asking" -ex 'echo after\n' 2>&1
  >   echo "status $?"
  > done
  0x00000000 in ?? ()
  Quit
  after
  status 0
  0x00000000 in ?? ()
  Quit
  status 0

So does a stub whose file never ends: the local file holds what came before the interrupt.

  $ timeout --preserve-status -k 5 -s INT 2 sparc-qel-elf-vesk -nx -q -batch \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py endless-file" -ex 'remote get /endless got' \
  >   -ex 'echo after\n' 2>&1; echo "status $?"
  0x00000000 in ?? ()
  Quit
  after
  status 0
  $ head -c 9 got; echo
  abcabcabc

A program that writes on the console for ever and never stops, and a monitor command whose output never ends: a
termination request ends the wait, and the stop that the debugger then asks for before it ends is waited for no
longer than the reply timeout, however much the stub writes meanwhile.

  $ timeout --preserve-status -k 20 -s TERM 2 sparc-qel-elf-vesk -nx -q -batch prog \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py chatty" -ex continue 2>&1 | tr -d AB; \
  >   echo "status ${PIPESTATUS[0]}"
  0x00000000 in ?? ()
  Quit
  status 0
  $ timeout --preserve-status -k 20 -s TERM 2 sparc-qel-elf-vesk -nx -q -batch prog \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py chatty" -ex 'monitor hi' > /dev/null 2>&1; \
  >   echo "status $?"
  status 0
