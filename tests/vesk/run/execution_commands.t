Without a program the execution commands say that none is being run; those that need an argument ask for it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'step' -ex 'next 3' -ex 'stepi' -ex 'nexti' -ex 'until' -ex 'advance' \
  >   -ex 'finish' -ex 'jump 12' -ex 'signal SIGINT' -ex 'continue' -ex 'kill' -ex 'detach' -ex 'continue -a'
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.

The program's arguments and terminal for its next run.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show args' -ex 'set args one "two words" &' -ex 'show args' \
  >   -ex 'set inferior-tty /dev/pts/9' -ex 'show inferior-tty' -ex 'tty' -ex 'show inferior-tty'
  Argument list to give program being debugged when it is started is "".
  Argument list to give program being debugged when it is started is "one "two words" &".
  Terminal for future runs of program being debugged is "/dev/pts/9".
  Terminal for future runs of program being debugged is "".
