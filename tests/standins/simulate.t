simulate runs a program on the board and exits with its status.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ printf '#include <stdio.h>\nint main(void) { puts("hello"); return 7; }\n' > hello.c
  $ pelk hello.c -o hello && simulate hello
  hello
  [7]

What it is given is looked at first: a file that the board cannot run is refused before the board starts, with what
it is, and with status 126, which a trap (125) or a program's end never gives. A V8+ executable, machine 18 in its
ELF header, holds V9 instructions such as cas, which the LEON3 processor lacks; other headers are written here byte
by byte: a 64-bit one for x86-64, and one of a 32-bit big-endian SPARC executable but for its 64-bit class.

  $ pelk -c hello.c -o hello.o
  $ echo 'int swap(int *p) { return __sync_val_compare_and_swap(p, 1, 2); } int main(void) { return 0; }' > v9.c
  $ pelk -O2 -mcpu=v9 v9.c -o v9 && xxd -s 18 -l 2 -p v9
  0012
  $ printf '\177ELF\002\001\001\000\000\000\000\000\000\000\000\000\002\000\076\000' > x86-64
  $ printf '\177ELF\002\002\001\000\000\000\000\000\000\000\000\000\000\002\000\002' > sparc64
  $ : > empty
  $ printf '!<arch>\n' > library.a
  $ for file in hello.c hello.o v9 x86-64 sparc64 empty library.a missing .; do
  >   simulate $file; echo "status $?"
  > done
  simulate: hello.c: text, not a SPARC executable or an image of the ROM
  status 126
  simulate: hello.o: a relocatable object, not an executable; link it first
  status 126
  simulate: v9: a SPARC V8+ executable, with V9 instructions that the board's processor lacks; build it for V7, V8 or LEON3
  status 126
  simulate: x86-64: an ELF file for x86-64, not for 32-bit SPARC
  status 126
  simulate: sparc64: a 64-bit ELF file, not a 32-bit SPARC executable
  status 126
  simulate: empty: empty, not a SPARC executable or an image of the ROM
  status 126
  simulate: library.a: an archive, not an executable; link a program from it
  status 126
  simulate: missing: No such file or directory
  status 126
  simulate: .: Is a directory
  status 126

The program is read from one regular file, which this script, the monitor and the simulator all read: also when it
is named through standard input. A pipe, named or not, could be read only once, and is refused at once, as is any
other file that is not a regular one.

  $ mkfifo fifo
  $ simulate /dev/stdin < hello; echo "status $?"
  hello
  status 7
  $ for command in 'timeout 20 simulate -t 3 fifo' 'simulate <(cat hello)' 'simulate /dev/stdin < <(cat hello)' \
  >     'simulate /dev/null' 'timeout 20 simulate --debug 1234 fifo'; do
  >   bash -c "$command"; echo "status $?"
  > done
  simulate: fifo: a pipe, which can be read only once; give the program as a file
  status 126
  simulate: /dev/fd/63: a pipe, which can be read only once; give the program as a file
  status 126
  simulate: /dev/stdin: a pipe, which can be read only once; give the program as a file
  status 126
  simulate: /dev/null: a character device, not a regular file
  status 126
  simulate: fifo: a pipe, which can be read only once; give the program as a file
  status 126

The console is copied to standard output as the program writes it. Output that cannot be written ends the run with
what went wrong and status 126; when the reader of a pipe has gone, the board is stopped at once, and the script ends
by the signal that a program writing there gets, which a shell reports as 141, rather than at the time limit: for a
program that goes on writing, and for one that writes no more.

  $ simulate hello > /dev/full; echo "status $?"
  simulate: error writing to standard output: No space left on device
  status 126

A standard output that is not open at all is the same failure, not output lost with the program's own status.

  $ for command in 'simulate hello' 'simulate --help'; do $command >&-; echo "status $?"; done
  simulate: error writing to standard output: Bad file descriptor
  status 126
  simulate: error writing to standard output: Bad file descriptor
  status 126

With standard error full as well, the message is lost, but not the status that tells the failure: 126 for output
that cannot be written, as for a program that cannot be read.

  $ simulate hello > /dev/full 2> /dev/full; echo "status $?"
  status 126
  $ simulate missing 2> /dev/full; echo "status $?"
  status 126
  $ for command in 'simulate --help' 'simulate --version' 'leon3-monitor --help' 'leon3-monitor --version'; do
  >   $command > /dev/full; echo "status $?"
  > done
  simulate: error writing to standard output: No space left on device
  status 126
  simulate: error writing to standard output: No space left on device
  status 126
  leon3-monitor: error writing to standard output: No space left on device
  status 1
  leon3-monitor: error writing to standard output: No space left on device
  status 1
  $ printf '#include <stdio.h>\nint main(void) {\n  for (unsigned i = 0;; ++i)\n    printf("line %%u\\n", i);\n}\n' > chatty.c
  $ printf '#include <stdio.h>\nint main(void) {\n  puts("quiet");\n  for (;;)\n    ;\n}\n' > quiet.c
  $ pelk chatty.c -o chatty && pelk quiet.c -o quiet
  $ for program in chatty quiet; do simulate $program | head -1; echo "status ${PIPESTATUS[0]}"; done
  line 0
  status 141
  quiet
  status 141

With --debug, the board's monitor copies the console in the same way, while a debugger has the board and after it
detaches, and says itself what went wrong; nothing that the program wrote is lost or comes out of order. The debugger
here connects once the monitor listens, and goes on or detaches at once.

  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ listening() { for _ in $(seq 600); do m=$(pgrep -f -- "--port $port ") && pgrep -P $m > /dev/null && return; sleep 0.1; done; return 1; }
  $ debugged() { listening && sparc-qel-elf-vesk -nx -q -batch $2 -ex "target remote :$port" -ex $1 > /dev/null 2>&1; }
  $ printf '#include <stdio.h>\nint main(void) {\n  for (int i = 0; i < 3000; ++i)\n    printf("line %%d\\n", i);\n  return 3;\n}\n' > counted.c
  $ pelk counted.c -o counted
  $ for how in continue detach; do
  >   timeout 300 simulate --debug $port hello > /dev/full & debugged $how hello; wait $!; echo "status $?"
  >   timeout 300 simulate --debug $port hello >&- & debugged $how hello; wait $!; echo "status $?"
  >   timeout 300 simulate --debug $port counted | cat > out & debugged $how counted; wait $!
  >   seq -f 'line %g' 0 2999 | cmp - out && echo "all of it"
  >   for program in chatty quiet; do
  >     (timeout 300 simulate --debug $port $program | head -1; echo "status ${PIPESTATUS[0]}") & debugged $how $program; wait $!
  >   done
  > done
  leon3-monitor: error writing to standard output: No space left on device
  status 126
  leon3-monitor: error writing to standard output: Bad file descriptor
  status 126
  all of it
  line 0
  status 141
  quiet
  status 141
  leon3-monitor: error writing to standard output: No space left on device
  status 126
  leon3-monitor: error writing to standard output: Bad file descriptor
  status 126
  all of it
  line 0
  status 141
  quiet
  status 141

With --debug the board's monitor runs the program, and it runs ELF executables alone: what it would refuse, an
image of the ROM too, is refused before it starts, in its words and with the same status 126. So is a board that
cannot start, here with a simulator that ends at once, which the monitor itself reports with 1.

  $ sparc-qel-elf-trasker -O srec hello hello.srec
  $ for file in v9 hello.c hello.srec missing; do simulate --debug $port $file; echo "status $?"; done
  simulate: v9: a SPARC V8+ executable, with V9 instructions that the board's processor lacks; build it for V7, V8 or LEON3
  status 126
  simulate: hello.c: not an ELF executable; the board's monitor runs SPARC executables
  status 126
  simulate: hello.srec: not an ELF executable; the board's monitor runs SPARC executables
  status 126
  simulate: missing: No such file or directory
  status 126
  $ mkdir failing && printf '#!/bin/sh\nexit 1\n' > failing/qemu-system-sparc && chmod +x failing/qemu-system-sparc
  $ PATH=$PWD/failing:$PATH simulate --debug $port hello
  leon3-monitor: the simulator did not start
  [126]

The board's monitor refuses them too, so that the debugger's user sees why the connection went; asked only to check
a file, it says the same, and nothing of a program that the board runs.

  $ leon3-monitor --check v9
  leon3-monitor: v9: a SPARC V8+ executable, with V9 instructions that the board's processor lacks; build it for V7, V8 or LEON3
  [1]
  $ leon3-monitor --check hello
  $ timeout 20 leon3-monitor --check fifo
  leon3-monitor: fifo: a pipe, which can be read only once; give the program as a file
  [1]

It reads the header in the file's own byte order, names the kind of a file that is not an executable, and calls a
header that is cut short damaged.

  $ printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\002\000\002\000' > little
  $ printf '\177ELF\001\002\001\000\000\000\000\000\000\000\000\000\000\003\000\002' > shared
  $ printf '\177ELF\001\002\001\000\000\000\000\000\000\000\000\000\000\002\000' > short
  $ for file in little shared short; do leon3-monitor --check $file; echo "status $?"; done
  leon3-monitor: little: a little-endian ELF file, not a SPARC executable
  status 1
  leon3-monitor: shared: a shared object, not an executable
  status 1
  leon3-monitor: short: a damaged ELF file, not an executable
  status 1

It checks the byte order before it names the machine, which a header whose byte order alone is wrong would give as a
number of no sense. A program cut short, in its program headers or in what they load, is damaged, which the
simulator would only say it could not load: in the monitor's own words, also from simulate, with --debug, and for a
debugger that starts the monitor. So are program headers of the wrong size and an executable that loads nothing.

  $ printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\000\002\000\002' > flipped
  $ head -c 100 hello > cut-headers
  $ head -c 1000 hello > cut-code
  $ cp hello wide && printf '\000\050' | dd of=wide bs=1 seek=42 conv=notrunc 2> /dev/null
  $ cp hello bare && printf '\000\000' | dd of=bare bs=1 seek=44 conv=notrunc 2> /dev/null
  $ for file in flipped cut-headers cut-code wide bare; do leon3-monitor --check $file; echo "status $?"; done
  leon3-monitor: flipped: a little-endian ELF file, not a SPARC executable
  status 1
  leon3-monitor: cut-headers: a damaged executable, cut short: its program headers run past the end of the file
  status 1
  leon3-monitor: cut-code: a damaged executable, cut short: what it loads at 0x40000000 runs past the end of the file
  status 1
  leon3-monitor: wide: a damaged executable: its program headers are 40 bytes long, not 32
  status 1
  leon3-monitor: bare: a damaged executable: it loads nothing
  status 1
  $ for file in cut-headers cut-code; do
  >   simulate $file; echo "status $?"; simulate --debug $port $file; echo "status $?"
  > done
  simulate: cut-headers: a damaged executable, cut short: its program headers run past the end of the file
  status 126
  simulate: cut-headers: a damaged executable, cut short: its program headers run past the end of the file
  status 126
  simulate: cut-code: a damaged executable, cut short: what it loads at 0x40000000 runs past the end of the file
  status 126
  simulate: cut-code: a damaged executable, cut short: what it loads at 0x40000000 runs past the end of the file
  status 126
  $ sparc-qel-elf-vesk -nx -q -batch hello -ex 'target remote | leon3-monitor cut-code' 2>&1 | head -1
  leon3-monitor: cut-code: a damaged executable, cut short: what it loads at 0x40000000 runs past the end of the file

  $ leon3-monitor v9 < /dev/null
  leon3-monitor: v9: a SPARC V8+ executable, with V9 instructions that the board's processor lacks; build it for V7, V8 or LEON3
  [1]
  $ leon3-monitor hello.c < /dev/null
  leon3-monitor: hello.c: not an ELF executable; the board's monitor runs SPARC executables
  [1]

Whether the debugger meets the monitor's end as it writes or as it reads depends on which comes first, so the reason
that the system gives is left out.

  $ sparc-qel-elf-vesk -nx -q -batch v9 -ex 'target remote | leon3-monitor v9' 2>&1 | sed 's/disconnected\.: .*/disconnected./'
  leon3-monitor: v9: a SPARC V8+ executable, with V9 instructions that the board's processor lacks; build it for V7, V8 or LEON3
  Remote communication error.  Target disconnected.

Without the simulator, both say which package it comes in.

  $ mkdir without && ln -s "$(command -v python3)" without/python3
  $ PATH=$PWD/without "$(command -v simulate)" hello
  simulate: qemu-system-sparc, the simulator, is not installed (it comes in the package qemu-system-sparc)
  [126]
  $ PATH=$PWD/without "$(command -v simulate)" --debug $port hello
  simulate: qemu-system-sparc, the simulator, is not installed (it comes in the package qemu-system-sparc)
  [126]
  $ PATH=$PWD/without "$(command -v leon3-monitor)" hello < /dev/null
  leon3-monitor: qemu-system-sparc, the simulator, is not installed (it comes in the package qemu-system-sparc)
  leon3-monitor: the simulator did not start
  [1]

A program that runs past the time limit is stopped; under --debug the debugger decides how long it runs, and a limit
is refused.

  $ printf '#include <stdio.h>\nint main(void) {\n  puts("running");\n  for (;;)\n    ;\n}\n' > endless.c
  $ pelk endless.c -o endless
  $ simulate -t 1 endless > /dev/null
  simulate: still running after 1 second
  [124]
  $ timeout 20 simulate -t 1 --debug $port endless 2> errors; echo "status $?"; tail -1 errors
  status 2
  simulate: error: a time limit does not go with --debug, under which the debugger decides how long it runs

Interrupted (control-C) while the program runs, simulate stops the board, shows nothing but what the program wrote,
and ends by the same signal, as the program would have, which a shell reports as 130. Told to end, it stops the board
in the same way before it ends. The script is started as from a terminal, where an interrupt is not ignored.

  $ started() { for _ in $(seq 600); do grep -qs running out && return; sleep 0.1; done; return 1; }
  $ rm -f out; (trap - INT; exec simulate endless > out 2> errors) &
  $ started && kill -INT $! && wait $!
  [130]
  $ cat out errors
  running
  $ rm out; simulate endless > out 2> errors &
  $ started && board=$(pgrep -P $!) && kill $! && wait $!
  [143]
  $ cat out errors
  running
  $ kill -0 $board 2> /dev/null || echo "the board has stopped"
  the board has stopped

So is a control-C that comes while Python itself starts: the ending signals are held until the script can handle
them. Here a module that Python loads at its start sends it.

  $ mkdir early && echo 'import os, signal; os.kill(os.getpid(), signal.SIGINT)' > early/sitecustomize.py
  $ (trap - INT; PYTHONPATH=$PWD/early exec simulate hello 2>&1)
  [130]

With --debug the board's monitor runs the board, and it is stopped in the same way: the signal reaches it through
the script, which then ends by it.

  $ boarding() { for _ in $(seq 600); do m=$(pgrep -P $1) && pgrep -P $m > /dev/null && return; sleep 0.1; done; return 1; }
  $ (trap - INT; exec simulate --debug $port endless > out 2> errors) &
  $ boarding $! && monitor=$(pgrep -P $!) && kill -INT $! && wait $!
  [130]
  $ cat out errors
  $ kill -0 $monitor 2> /dev/null || echo "the monitor has stopped"
  the monitor has stopped

A terminal sends control-C to the whole of its foreground group, and the simulator is kept out of it, so that its
own line about the signal never shows: the monitor alone ends it, also while a debugger has the board running. Here
the group is a session of its own, the monitor is held while the signal comes, and is let go once the simulator has
had the time to answer it.

  $ rm out; (trap - INT; exec setsid simulate --debug $port endless > out 2> errors) &
  $ session=$! && boarding $session && monitor=$(pgrep -P $session) && board=$(pgrep -P $monitor)
  $ sparc-qel-elf-vesk -nx -q -batch endless -ex "target remote :$port" -ex continue > debugger 2>&1 &
  $ started && kill -STOP $monitor && kill -INT -- -$session
  $ for _ in $(seq 10); do kill -0 $board 2> /dev/null || break; sleep 0.1; done; kill -CONT $monitor; wait $session
  [130]
  $ wait; cat out errors; tail -1 debugger
  running
  Remote connection closed
  $ kill -0 $board 2> /dev/null || echo "the board has stopped"
  the board has stopped

At a terminal, control-Z stops the board with the monitor and the script, and the shell's fg lets them all go on;
control-C then ends them, with nothing but what the program wrote and the terminal's echo of the keys. The program
here ticks now and then, so that a tick shows that the board goes on.

  $ printf '#include <stdio.h>\nint main(void) {\n  for (unsigned i = 0;; ++i)\n    if (i %% 4000000 == 0)\n      puts("tick");\n}\n' > clock.c
  $ pelk clock.c -o clock
  $ cat > steps <<STEPS
  > expect \$ 
  > send simulate --debug $port clock\n
  > expect tick
  > send \x1a
  > expect Stopped
  > expect \$ 
  > send ps -o stat= -p \$(pgrep -P \$(pgrep -P \$(jobs -p %1))) | cut -c1\n
  > expect \$ 
  > send fg\n
  > expect tick
  > send \x03
  > expect \$ 
  > send echo status \$?\n
  > expect \$ 
  > send exit\n
  > wait
  > STEPS
  $ pty-session PS1='$ ' -- bash --norc --noprofile -i < steps > terminal &
  $ for _ in $(seq 600); do m=$(pgrep -f -- "--port $port ") && pgrep -P $m > /dev/null && break; sleep 0.1; done
  $ sparc-qel-elf-vesk -nx -q -batch clock -ex "target remote :$port" -ex continue > debugger 2>&1; tail -1 debugger
  Remote connection closed
  $ wait; grep -Ev '^\$|simulate --debug|^$' terminal | uniq
  tick
  ^Z
  [1]+  Stopped
  ps -o stat= -p $(pgrep -P $(pgrep -P $(jobs -p %1))) | cut -c1
  T
  fg
  tick
  ^C
  echo status $?
  status 130
  exit 0

Run from the checkout, as developers and tests run it, the script finds the monitor of a staged build.

  $ PATH=/usr/bin:/bin "$SOURCE_ROOT/standins/board/simulate" hello
  hello
  [7]
  $ PATH=/usr/bin:/bin "$SOURCE_ROOT/standins/board/simulate" --debug $port v9
  simulate: v9: a SPARC V8+ executable, with V9 instructions that the board's processor lacks; build it for V7, V8 or LEON3
  [126]
