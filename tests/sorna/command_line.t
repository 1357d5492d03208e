  $ assemble() { sparc-qel-elf-as "$@"; }

The files named, and standard input for "-" or for none, are one source. The object is a.out unless it is named.

  $ echo 'one: nop' > one.s
  $ echo 'two: nop' | assemble one.s - && sparc-qel-elf-nm a.out
  00000000 t one
  00000004 t two
  $ echo '--defsym K=0x10 -o k.o' > options
  $ echo 'L = K + 1' | assemble @options && sparc-qel-elf-nm k.o
  00000010 a K
  00000011 a L
  $ printf '.if .sornaversion. < 10000\n.err\n.endif\n.sornaversion. = 0\n' | assemble

Each error is reported with its file and line, and assembly goes on to the end. No object is left, not even an old one.

  $ printf 'nop\nfrob\n.byte 256\n.err\n' > bad.s
  $ assemble bad.s -o k.o --MD k.d
  bad.s: Assembler messages:
  bad.s:2: Error: Unknown opcode: `frob'
  bad.s:3: Warning: value 0x100 truncated to 0x0
  bad.s:4: Error: .err encountered
  [1]
  $ ls k.* 2>/dev/null
  [2]
  $ assemble -Z -W bad.s -o k.o 2>&1 | tail -1; ls k.*
  2 errors, 0 warnings, generating bad object file
  k.o
  $ echo .warning | assemble --fatal-warnings
  {standard input}: Assembler messages:
  {standard input}:1: Warning: .warning directive invoked in source file
  {standard input}: Error: 1 warning, treating warnings as errors
  [1]
  $ test ! -e a.out
  $ assemble missing.s .
  Assembler messages:
  Error: can't open missing.s for reading: No such file or directory
  Error: can't read from .: Is a directory
  [1]

The object never takes the place of an input, and a failed write is an error.

  $ assemble one.s -o ./one.s
  Assembler messages:
  Fatal error: the input 'one.s' and output './one.s' files are the same
  [1]
  $ echo '.include "one.s"' | assemble -o one.s 2>/dev/null
  [1]
  $ cat one.s
  one: nop
  $ assemble one.s -o /dev/full 2>&1 | grep -c 'Fatal error: .*No space left on device'
  1
  $ assemble one.s -o nowhere/one.o
  Assembler messages:
  Fatal error: can't create nowhere/one.o: No such file or directory
  [1]

Included files are searched for in the current directory and then along -I. A last line without a newline does not end
the including file, and inclusion cannot go on for ever.

  $ mkdir first 'se$ond dir'
  $ printf '#NO_APP\ninner:\nlost:' > 'se$ond dir/inner.s'
  $ printf 'abcdef' > first/a_file_of_bytes_with_quite_a_long_name
  $ cat > outer.s <<'END'
  > .include "inner.s"
  > .incbin "a_file_of_bytes_with_quite_a_long_name", 2, 3
  > after: .print "done"
  > END
  $ assemble -I first -I 'se$ond dir' outer.s -o outer.o --MD outer.d
  se$ond dir/inner.s: Assembler messages:
  se$ond dir/inner.s:2: Warning: partial line at end of file ignored
  done
  $ sparc-qel-elf-nm -p outer.o; grep -c cde outer.o
  00000000 t inner
  00000003 t after
  1
  $ cat outer.d
  outer.o: first/a_file_of_bytes_with_quite_a_long_name \
   se$$ond\ dir/inner.s outer.s
  $ printf '.incbin "one.s", 10\n.incbin "none"\n' | assemble 2>&1 | tail -2
  {standard input}:1: Error: skip (10) or count (-1) invalid for file size (9)
  {standard input}:2: Error: file not found: none
  $ echo '.include "self.s"' > self.s; assemble self.s
  self.s: Assembler messages:
  self.s:1: Fatal error: macros nested too deeply
  [1]

Options that only ask for a text.

  $ assemble --version
  Ostrel assembler (Ostrel Corvel) * (glob)
  Copyright (C) 2026 The Ostrel authors.
  This program has absolutely no warranty.
  This assembler was configured for a target of `sparc-qel-elf'.
  $ sparc-qel-rtems4.11-as --dump-config
  alias = sparc-qel-rtems4.11
  canonical = sparc-qel-rtems4.11
  cpu-type = sparc
  orx-target = elf32-sparc
  $ assemble -v -V one.s
  Ostrel assembler version * (sparc-qel-elf) using ORX version (Ostrel Corvel) * (glob)
  $ assemble --help | grep -E '^(Usage|SPARC|Report|  -Z)'
  Usage: * [option...] [asmfile...] (glob)
    -Z                      generate object file even after errors
  SPARC options:
  Report bugs to * (glob)
  $ echo '.L1: .word .L1' | assemble --statistics 2>&1 | tail -2
  fixups: 1
  2 mini local symbols created, 0 converted

Bad options.

  $ for option in -alx -alt --defsym=X --size-check=no --hash-size=0 --debug-prefix-map=a --emulation=x -o- -Anone; do
  >   assemble $option one.s 2>&1 | tail -1
  > done
  Fatal error: invalid listing option `x'
  Fatal error: invalid listing option `t'
  Fatal error: bad defsym; format is --defsym name=value
  Fatal error: Invalid --size-check= option: `no'
  Fatal error: --hash-size needs a numeric argument
  Fatal error: invalid argument 'a' to -fdebug-prefix-map
  Fatal error: emulations not handled in this configuration
  Fatal error: can't open a orx on stdout -
  Error: unrecognized option -Anone
  $ assemble --frob one.s
  *: unrecognized option '--frob' (glob)
  [1]
