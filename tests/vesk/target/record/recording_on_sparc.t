Recording on the board. The SPARC architecture cannot say what an instruction changes, so neither "record" nor
"record full" starts a recording, and the commands that need one say that none is active.

  $ printf '#include <stdio.h>\nint counter;\nint main(void) { counter = 3; puts("hello"); return 7; }\n' > hello.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g hello.c -o hello
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch hello "$@" 2>&1; }
  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'break main' -ex 'continue' -ex 'record' \
  >   -ex 'record full' -ex 'info record' -ex 'record save' -ex 'record save log' -ex 'record stop' \
  >   -ex 'record goto 3' -ex 'record instruction-history' -ex 'record btrace' -ex 'reverse-step' -ex 'bookmark'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000227c: file hello.c, line 3.
  
  Breakpoint 1, main () at hello.c:3
  3\tint main(void) { counter = 3; puts("hello"); return 7; } (esc)
  Process record: the current architecture doesn't support record function.
  Process record: the current architecture doesn't support record function.
  No record target is currently active.
  No record target is currently active.
  Use one of the "target record-<tab><tab>" commands first.
  No record target is currently active.
  Use one of the "target record-<tab><tab>" commands first.
  No record target is currently active.
  Use one of the "target record-<tab><tab>" commands first.
  No record target is currently active.
  Use one of the "target record-<tab><tab>" commands first.
  No record target is currently active.
  Use one of the "target record-<tab><tab>" commands first.
  Target does not support branch tracing.
  Target remote does not support this command.
  You can't do that when your target is `remote'
  $ ls log
  ls: cannot access 'log': No such file or directory
  [2]

Without a program there is nothing to record; arguments are checked before anything else.

  $ vesk -ex 'record' -ex 'record goto' -ex 'record goto begin now' -ex 'record btrace 1' -ex 'record btrace' \
  >   -ex 'record instruction-history /x' -ex 'info record'
  Process record: the program is not being run.
  Command requires an argument (insn number to go to).
  Junk after argument: now.
  Invalid argument.
  The program is not being run.
  No record target is currently active.
  Use one of the "target record-<tab><tab>" commands first.
  No record target is currently active.

A save file is a core file with the log in it: a file that is not one, or that no core handler of SPARC reads, is
refused before any log is read.

  $ vesk -ex 'record full restore nosuch' -ex 'info record'
  */nosuch: No such file or directory. (glob)
  No record target is currently active.
  $ vesk -ex 'record full restore hello'
  "*/hello" is not a core dump: File format not recognized (glob)
  $ python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[16:18] = (4).to_bytes(2, "big"); sys.stdout.buffer.write(b)' hello > core
  $ vesk -ex 'record full restore core' -ex 'record restore core'
  "*/core": no core file handler recognizes format (glob)
  Warning: 'restore', an alias for the command 'record restore' is deprecated.
  Use 'record full restore'.
  
  "*/core": no core file handler recognizes format (glob)

The settings.

  $ vesk -ex 'set record full insn-number-max 10' -ex 'set record instruction-history-size unlimited' \
  >   -ex 'set record function-call-history-size 3000000000' -ex 'show record' -ex 'set record'
  integer 3000000000 out of range
  record full insn-number-max:  Record/replay buffer limit is 10.
  record full memory-query:  Whether query if PREC cannot record memory change of next instruction is off.
  record full stop-at-limit:  Whether record/replay stops when record/replay buffer becomes full is on.
  function-call-history-size:  Number of functions to print in "record function-call-history" is 10.
  instruction-history-size:  Number of instructions to print in "record instruction-history" is unlimited.
  "set record" must be followed by an apporpriate subcommand.
  List of set record subcommands:
  
  set record full -- Set record options
  set record function-call-history-size -- Set number of function to print in "record function-call-history"
  set record instruction-history-size -- Set number of instructions to print in "record instruction-history"
  
  Type "help set record" followed by set record subcommand name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.
