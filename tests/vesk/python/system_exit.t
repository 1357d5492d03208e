`sys.exit` in Python code that the debugger runs ends the debugger as `quit` does, with the status that Python
gives an exit: none is 0, a number is itself, and anything else is printed and gives 1. The same for a script file,
a `python` block and `python-interactive`.

  $ for code in '' 5 '"bye"'; do
  >   sparc-qel-elf-vesk -nx -q -batch -ex "python import sys; sys.exit($code)" -ex 'echo not reached\n' 2>&1
  >   echo "status $?"
  > done
  status 0
  status 5
  bye
  status 1
  $ printf 'import sys\nsys.exit(3)\n' > exits.py
  $ printf 'python\nimport sys\nsys.exit(4)\nend\n' > block.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source exits.py' -ex 'echo not reached\n'; echo "status $?"
  status 3
  $ sparc-qel-elf-vesk -nx -q -batch -x block.vesk -ex 'echo not reached\n'; echo "status $?"
  status 4
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'pi exit(6)' -ex 'echo not reached\n'; echo "status $?"
  status 6

In the interactive loop, the exit ends the loop, and the debugger with it, at once: nothing more is read, from a
command file, a pipe or a terminal.

  $ printf 'pi\nprint("before")\nexit(3)\nprint("after")\n' > loop.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x loop.vesk -ex 'echo not reached\n'; echo "status $?"
  >>> before
  >>> status 3
  $ { cat loop.vesk; echo 'echo not reached\n'; } | sparc-qel-elf-vesk -nx -q; echo "status $?"
  (vesk) >>> before
  >>> status 3
  $ printf 'expect (vesk) \nsend pi\\n\nexpect >>> \nsend exit(5)\\n\nwait\n' | pty-session -- sparc-qel-elf-vesk -nx -q
  (vesk) 
  pi
  >>> 
  exit 5

Code that catches SystemExit itself goes on.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'python
  > try:
  >     raise SystemExit(8)
  > except SystemExit as e:
  >     print("caught", e.code)' -ex 'echo reached\n'; echo "status $?"
  caught 8
  reached
  status 0

On the board, the program is detached before the debugger ends: the stub is sent the detach packet, and the program
runs on to its end. `quit` with a status detaches it the same way.

  $ printf '#include <stdio.h>\nint main(void) { puts("hello"); return 7; }\n' > hello.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g hello.c -o hello
  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ for leave in 'python import sys; sys.exit(5)' 'quit 5'; do
  >   simulate --debug $port hello > board.out 2>&1 &
  >   sparc-qel-elf-vesk -nx -q -batch hello -ex "target remote :$port" -ex 'break main' -ex continue \
  >     -ex 'set debug remote 1' -ex "$leave" 2>&1 | grep -o '^Sending packet: \$D[^.]*'
  >   echo "vesk status ${PIPESTATUS[0]}"
  >   wait $!; echo "board status $?"; cat board.out
  > done
  Sending packet: $D;1#b0
  vesk status 5
  board status 7
  hello
  Sending packet: $D;1#b0
  vesk status 5
  board status 7
  hello
