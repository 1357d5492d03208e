A stub that asks for the address of a symbol again and again holds the connection in a loop that only the user can
end: an interrupt or a termination request ends it, as it ends every other long wait, and the debugger goes on to
its next command. (A debugger deaf to both would be killed after five seconds more, and fail here.) Each signal is
sent once the stub has made its mark, which it does when it holds the debugger in its endless exchange.

  $ signal_when_held() { # SIGNAL KILL-AFTER COMMAND...
  >   local signal=$1 kill_after=$2 pid turns=0
  >   shift 2
  >   rm -f held
  >   timeout --preserve-status -k "$kill_after" -s KILL 300 "$@" & pid=$!
  >   while [ ! -e held ] && kill -0 $pid 2> /dev/null && [ $((turns += 1)) -le 3000 ]; do sleep 0.1; done
  >   kill -s "$signal" $pid 2> /dev/null
  >   wait $pid
  > }
  $ printf 'int main(void) { return 0; }\n' > prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ for signal in INT TERM; do
  >   signal_when_held $signal 5 sparc-qel-elf-vesk -nx -q -batch prog \
  >     -ex "target remote | python3 $TESTDIR/stub_modes.py asking held" -ex 'echo after\n' 2>&1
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

  $ signal_when_held INT 5 sparc-qel-elf-vesk -nx -q -batch \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py endless-file held" -ex 'remote get /endless got' \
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

  $ signal_when_held TERM 20 sparc-qel-elf-vesk -nx -q -batch prog \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py chatty held" -ex continue 2>&1 | tr -d AB; \
  >   echo "status ${PIPESTATUS[0]}"
  0x00000000 in ?? ()
  Quit
  status 0
  $ signal_when_held TERM 20 sparc-qel-elf-vesk -nx -q -batch prog \
  >   -ex "target remote | python3 $TESTDIR/stub_modes.py chatty held" -ex 'monitor hi' > /dev/null 2>&1; \
  >   echo "status $?"
  status 0
