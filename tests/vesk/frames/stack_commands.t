Without a program there is no stack: the stack commands say so, and the ones that need a frame say that none is
selected.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'bt' -ex 'backtrace full 3' -ex 'where' -ex 'frame' -ex 'up' -ex 'down' \
  >   -ex 'info frame' -ex 'info locals' -ex 'info args' -ex 'return'
  No stack.
  No stack.
  No stack.
  No stack.
  No stack.
  No stack.
  No stack.
  No frame selected.
  No frame selected.
  No selected frame.

The backtrace settings keep their values, and frame debugging is a number.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show backtrace limit' -ex 'set backtrace limit 3' \
  >   -ex 'show backtrace limit' -ex 'set backtrace limit 0' -ex 'show backtrace limit' \
  >   -ex 'set backtrace past-main on' -ex 'show backtrace past-main' -ex 'show backtrace past-entry' \
  >   -ex 'set debug frame 1' -ex 'show debug frame'
  An upper bound on the number of backtrace levels is unlimited.
  An upper bound on the number of backtrace levels is 3.
  An upper bound on the number of backtrace levels is unlimited.
  Whether backtraces should continue past "main" is on.
  Whether backtraces should continue past the entry point of a program is off.
  Frame debugging is 1.

The frame line's settings.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show print frame-arguments' -ex 'set print entry-values both' \
  >   -ex 'show print entry-values' -ex 'set print entry-values never' -ex 'show disassemble-next-line' \
  >   -ex 'set print raw frame-arguments on' -ex 'show print raw frame-arguments'
  Printing of non-scalar frame arguments is "scalars".
  Printing of function arguments at function entry is "both".
  Undefined item: "never".
  Debugger's willingness to use disassemble-next-line is off.
  Whether to print frame arguments in raw form is on.

With no call into the program in progress, the dummy-frame stack is empty; a file that cannot be written is
refused with the system's reason.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print dummy-frames' \
  >   -ex 'maintenance print dummy-frames /no/such/dir/frames'
  maintenance print dummy-frames: No such file or directory.

The compatibility modes add their own stack commands.

  $ sparc-qel-elf-vesk -nx -q -batch -xdb -ex 'L' -ex 'T' -ex 'l' -ex 't'
  No stack.
  No stack.
  No frame selected.
  No stack.
  $ sparc-qel-elf-vesk -nx -q -batch -dbx -ex 'help func' -ex 'func'
  Select the stack frame that contains <func>.
  Usage: func <name>
  
