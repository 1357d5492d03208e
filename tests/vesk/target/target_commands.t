A program read with `file` and no process: the stack holds the executable's layer above the dummy one, and the
memory commands work on the file's sections.

  $ cat > prog.s <<'END'
  > 	.text
  > 	.global	main
  > 	.type	main, #function
  > main:	save	%sp, -96, %sp
  > 	mov	1, %o0
  > 	ret
  > 	 restore
  > 	.size	main, .-main
  > 	.data
  > counter:	.word	1
  > END
  $ sparc-qel-elf-as prog.s -o prog.o
  $ sparc-qel-elf-ld -Ttext 0x40000000 -e main -o prog prog.o
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maint print target-stack' -ex "file $PWD/prog" \
  >   -ex 'maint print target-stack' -ex 'info target' 2>&1 | sed -e "s#$PWD#/WORK#"
  The current target stack is:
    - None (None)
  The current target stack is:
    - exec (Local exec file)
    - None (None)
  Symbols from "/WORK/prog".
  Local exec file:
  \t`/WORK/prog', file type elf32-sparc. (esc)
  \tEntry point: 0x40000000 (esc)
  \t0x40000000 - 0x40000010 is .text (esc)
  \t0x40010010 - 0x40010014 is .data (esc)

The program's code is read from the file, one transfer per instruction, as the trace shows.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'disassemble /r 0x40000000,0x40000008' \
  >   -ex 'set debug target 1' -ex 'target exec' -ex "target exec $PWD/prog" -ex 'set debug target 0' 2>&1 \
  >   | sed -e "s#$PWD#/WORK#"
  Dump of assembler code from 0x40000000 to 0x40000008:
     0x40000000 <main+0>:\t9d e3 bf a0\tsave  %sp, -96, %sp (esc)
     0x40000004 <main+4>:\t90 10 20 01\tmov  1, %o0 (esc)
  End of assembler dump.
  target_close ()

Memory regions: user regions replace the target's, their bounds are checked, and the commands report what they
refuse.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'info mem' -ex 'mem' \
  >   -ex 'mem 0x40000000 0x40001000 ro cache' -ex 'mem 0x50000000 0 wo 32' -ex 'mem 0x40000800 0x40002000' \
  >   -ex 'mem 0x40002000 0x40001000' -ex 'mem 0x1001 0x2000 16' -ex 'mem 0x1000 0x2000 fast' -ex 'info mem' \
  >   -ex 'show mem inaccessible-by-default' -ex 'mem auto' -ex 'info mem' 2>&1
  Using memory regions provided by the target.
  There are no memory regions defined.
  Argument required (No mem).
  overlapping memory region
  invalid memory region: low >= high
  region bounds not 16 bit aligned
  unknown attribute: fast
  Using user-defined memory regions.
  Num Enb Low Addr   High Addr  Attrs 
  1   y  \t0x40000000 0x40001000 ro cache  (esc)
  2   y  \t0x50000000 0x100000000 wo 32 nocache  (esc)
  Unknown memory addresses will be treated as inaccessible.
  Using memory regions provided by the target.
  There are no memory regions defined.

The data cache: its settings, refused values that leave the setting as it was, and no cache before a program runs.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info dcache' -ex 'set dcache line-size 48' -ex 'show dcache line-size' \
  >   -ex 'set dcache size 0' -ex 'show dcache' -ex 'info dcache x' -ex 'info dcache 0' -ex 'show stack-cache' \
  >   -ex 'set code-cache off' -ex 'show code-cache' 2>&1
  Dcache 4096 lines of 64 bytes each.
  No data cache available.
  Invalid dcache line size: 48 (must be power of 2).
  Dcache line size is 64.
  Dcache size must be greater than 0.
  line-size:  Dcache line size is 64.
  size:  Number of dcache lines is 4096.
  Usage: info dcache [linenumber]
  No data cache available.
  Cache use for stack accesses is on.
  Cache use for code accesses is off.

A function is disassembled from the file by its name.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'disassemble main' 2>&1
  Dump of assembler code for function main:
     0x40000000 <+0>:\tsave  %sp, -96, %sp (esc)
     0x40000004 <+4>:\tmov  1, %o0 (esc)
     0x40000008 <+8>:\tret  (esc)
     0x4000000c <+12>:\trestore  (esc)
  End of assembler dump.

Without a process there are no registers, threads or monitor, and only the first inferior, until another is added.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'info registers' -ex 'info all-registers pc' \
  >   -ex 'info float' -ex 'info program' -ex 'info proc' -ex 'info proc mappings' 2>&1
  The program has no registers now.
  The program has no registers now.
  The program has no registers now.
  The program being debugged is not being run.
  Not supported on this target.
  Not supported on this target.
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'info threads' -ex 'thread' -ex 'monitor reset' \
  >   -ex 'target' -ex 'info inferiors' -ex 'add-inferior -copies 2' -ex 'add-inferior extra' \
  >   -ex 'remove-inferiors 1' -ex 'remove-inferiors 3' -ex 'info inferiors' 2>&1 | sed -e "s#$PWD#/WORK#"
  No threads.
  No thread selected
  "monitor" command not supported by this target.
  Argument required (target name).  Try `help target'
    Num  Description       Executable        
  * 1    <null>            /WORK/prog 
  Added inferior 2
  Added inferior 3
  Invalid argument
  warning: Can not remove current symbol inferior 1.
    Num  Description       Executable        
    2    <null>                              
  * 1    <null>            /WORK/prog 

The permissions may change while no program runs.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set may-write-memory off' -ex 'show may-write-memory' \
  >   -ex 'set may-interrupt off' -ex 'show may-interrupt' -ex 'show trust-readonly-sections' \
  >   -ex 'show debug target' -ex 'show target-async' 2>&1
  Permission to write into target memory is off.
  Permission to interrupt or signal the target is off.
  Mode for reading from readonly sections is off.
  Target debugging is 0.
  Controlling the inferior in asynchronous mode is off.

Inferior numbers are never given again, copies of none add nothing, and a clone loads the same program.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'add-inferior -copies 0' -ex 'add-inferior' \
  >   -ex 'remove-inferiors 2' -ex 'remove-inferiors 7' -ex 'clone-inferior -copies -1' -ex 'clone-inferior 1 2' \
  >   -ex 'clone-inferior' -ex 'inferior 3' -ex 'info inferiors' -ex 'remove-inferiors' 2>&1 | sed -e "s#$PWD#/WORK#"
  Added inferior 2
  warning: Inferior ID 7 not known.
  Invalid copies number
  Invalid argument
  Added inferior 3.
  [Switching to inferior 3 [<null>] (/WORK/prog)]
    Num  Description       Executable        
  * 3    <null>            /WORK/prog 
    1    <null>            /WORK/prog 
  Requires an argument (inferior id(s) to remove)
