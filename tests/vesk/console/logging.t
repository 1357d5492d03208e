Logging copies what the debugger prints into vesk.txt, and keeps showing it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging on' -ex 'echo Hello\n' -ex 'set logging off' -ex 'echo after\n'
  Hello
  after
  $ cat vesk.txt
  Hello

The file is appended to unless overwrite is on; turning overwrite on while logging warns and changes nothing until
logging starts again. Warnings are logged too.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging on' -ex 'echo again\n' -ex 'set logging overwrite on' \
  >   -ex 'echo still appended\n' -ex 'set logging off' 2>&1
  again
  warning: Currently logging to vesk.txt.  Turn the logging off and on to make the new setting effective.
  still appended
  $ cat vesk.txt
  Hello
  again
  warning: Currently logging to vesk.txt.  Turn the logging off and on to make the new setting effective.
  still appended
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging overwrite on' -ex 'set logging on' -ex 'echo fresh\n'
  fresh
  $ cat vesk.txt
  fresh

With redirect on, output goes only to the file; switching it off while logging brings the screen back.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging file other.log' -ex 'set logging redirect on' \
  >   -ex 'set logging on' -ex 'echo hidden\n' -ex 'set logging redirect off' -ex 'echo shown\n'
  shown
  $ cat other.log
  hidden
  shown

Typed, each change says where the output goes as it happens, before anything else is written.

  $ printf '%s\n' 'set logging file typed.log' 'set logging redirect on' 'set logging on' 'shell echo first >&2' \
  >   'set logging redirect off' 'shell echo second >&2' 'set logging redirect on' 'shell echo third >&2' \
  >   'set logging off' | sparc-qel-elf-vesk -nx -q 2>&1 | sed 's/(vesk) //g'
  Redirecting output to typed.log.
  first
  Copying output to typed.log.
  second
  Redirecting output to typed.log.
  third
  Done logging to typed.log.
  quit

A name given while logging is for the next log: switching redirect names the file still being written.

  $ printf '%s\n' 'set logging on first.log' 'set logging on second.log' 'set logging redirect on' \
  >   'echo only in the file\n' 'set logging redirect off' 'set logging off' | sparc-qel-elf-vesk -nx -q 2>&1 |
  >   sed 's/(vesk) //g'
  Copying output to first.log.
  Already logging to first.log.
  Redirecting output to first.log.
  Copying output to first.log.
  Done logging to first.log.
  quit
  $ sed 's/(vesk) //g' first.log
  Already logging to first.log.
  only in the file
  $ test -e second.log
  [1]

Turning logging on twice names the file, and a new name is kept for the next time; the status tells both.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging on' -ex 'set logging on next.log' -ex 'show logging' \
  >   -ex 'show logging file' -ex 'set logging off' -ex 'show logging'
  Already logging to vesk.txt.
  Currently logging to "vesk.txt".
  Future logs will be written to next.log.
  Logs will be appended to the log file.
  Output is being logged and displayed.
  The current logfile is "next.log".
  Future logs will be written to next.log.
  Logs will be appended to the log file.
  Output will be logged and displayed.

A file that cannot be opened is an error, and logging stays off.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging file no/such/dir/x.log' -ex 'set logging on' -ex 'show logging'
  set logging: No such file or directory.
  Future logs will be written to no/such/dir/x.log.
  Logs will be appended to the log file.
  Output will be logged and displayed.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging'
  "set logging" lets you log output to a file.
  Usage: set logging on [FILENAME]
         set logging off
         set logging file FILENAME
         set logging overwrite [on|off]
         set logging redirect [on|off]

A log that cannot be written is reported once, on the terminal, and logging stops; in redirect mode the output comes
back to the screen.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging file /dev/full' -ex 'set logging on' -ex 'echo one\n' \
  >   -ex 'echo two\n' -ex 'set logging off' -ex 'set logging redirect on' -ex 'set logging on' -ex 'echo three\n' \
  >   -ex 'echo four\n'
  one
  warning: Logging to /dev/full stopped: No space left on device.
  two
  warning: Logging to /dev/full stopped: No space left on device.
  three
  four

Logging that stopped is off: showing the settings says so, and logging starts again without turning it off first.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set logging file /dev/full' -ex 'set logging on' -ex 'echo one\n' \
  >   -ex 'show logging' -ex 'set logging on again.log' -ex 'echo two\n' -ex 'show logging'
  one
  warning: Logging to /dev/full stopped: No space left on device.
  Future logs will be written to /dev/full.
  Logs will be appended to the log file.
  Output will be logged and displayed.
  two
  Currently logging to "again.log".
  Logs will be appended to the log file.
  Output is being logged and displayed.
  $ cat again.log
  two
  Currently logging to "again.log".
  Logs will be appended to the log file.
  Output is being logged and displayed.
