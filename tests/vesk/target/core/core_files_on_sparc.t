Core files on SPARC: the architecture has no register sets for core files and no OS ABI gives it any, so a core file
of this processor is refused, and a running program on the board cannot be saved as one. Without a program neither
command has anything to work on.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1 | sed -e "s#$PWD#/WORK#g"; }
  $ vesk -ex 'gcore' -ex 'info auxv' -ex 'core-file missing' -ex 'target core'
  You can't do that without a process to debug.
  The program has no auxiliary information now.
  /WORK/missing: No such file or directory.
  No core file specified.
  $ echo 'not a core' > text
  $ vesk -ex 'core-file text'
  "/WORK/text" is not a core dump: File format not recognized

A device or a pipe is not read as a core file, neither without end nor waiting for a writer.

  $ mkfifo fifo
  $ vesk -ex 'core-file /dev/zero' -ex 'core-file fifo' -ex 'core-file .'
  "/dev/zero" is not a core dump: not a regular file
  "/WORK/fifo" is not a core dump: not a regular file
  /WORK/.: Is a directory.
  $ rm fifo

A core file of two threads, made from a program whose notes hold their registers and whose header is marked as a
core's.

  $ cat > core.s <<'END'
  > 	.section .note.threads, "a", @note
  > 	.word	16, 8, 32
  > 	.asciz	"NetBSD-CORE@101"
  > 	.word	0x40001000, 0x40001004
  > 	.word	16, 8, 32
  > 	.asciz	"NetBSD-CORE@102"
  > 	.word	0x40001008, 0x4000100c
  > 	.data
  > 	.global	start
  > start:	.word	1, 2, 3, 4
  > END
  $ sparc-qel-elf-as -o core.o core.s
  $ sparc-qel-elf-ld -e start -Tdata 0x40001000 -o core-program core.o
  $ python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[16:18] = (4).to_bytes(2, "big"); sys.stdout.buffer.write(b)' \
  >   core-program > core
  $ vesk -ex 'core-file core' -ex 'info threads' -ex 'maint print target-stack'
  "/WORK/core": no core file handler recognizes format
  No threads.
  The current target stack is:
    - None (None)
  $ vesk core-program core
  "/WORK/core": no core file handler recognizes format

On the board the program stops at a breakpoint, and neither the remote layer nor the executable's makes the notes of
a core file, so gcore writes nothing; the targets are the board's connection over the executable.

  $ cat > prog.c <<'END'
  > int counter = 7;
  > int main(void) { counter++; return counter; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ vesk prog -ex 'target remote | leon3-monitor prog' -ex 'break main' -ex 'continue' -ex 'gcore' \
  >   -ex 'generate-core-file saved' -ex 'info auxv' -ex 'info target'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000227c: file prog.c, line 2.
  
  Breakpoint 1, main () at prog.c:2
  2\tint main(void) { counter++; return counter; } (esc)
  Can't create a corefile
  Can't create a corefile
  No auxiliary vector found, or failed reading it.
  Symbols from "/WORK/prog".
  Remote serial target in vesk-specific protocol:
  Debugging a target over a serial line.
  \tWhile running this, VESK does not access memory from... (esc)
  Local exec file:
  \t`/WORK/prog', file type elf32-sparc. (esc)
  \tEntry point: 0x40000000 (esc)
  \t0x40000000 - 0x40002b44 is .text (esc)
  \t0x40002b44 - 0x40002b58 is .init (esc)
  \t0x40002b58 - 0x40002b6c is .fini (esc)
  \t0x40002b6c - 0x40002b74 is .rodata (esc)
  \t0x40002b78 - 0x40002fc0 is .data (esc)
  \t0x40002fc0 - 0x40002fd0 is .bss (esc)
  $ ls
  core
  core-program
  core.o
  core.s
  prog
  prog.c
  text
  $ vesk -ex 'help gcore' -ex 'help core-file'
  Save a core file with the current state of the debugged process.
  Argument is optional filename.  Default filename is 'core.<process_id>'.
  Use FILE as core dump for examining memory and registers.
  No arg means have no core file.  This command has been superseded by the
  `target core' and `detach' commands.
