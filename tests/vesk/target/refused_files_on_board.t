A command that would end the session with the board's program for a file or a process first checks what it can: that
the file opens and is of its kind, and that some target can attach. What it refuses leaves the program as it was,
stopped at its breakpoint, and the batch, which answers yes to the question of killing it, loses nothing.

  $ cp "$TESTDIR/samples/loop.c" loop.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 loop.c -o loop
  $ echo 'not a core' > fake.core

A core file of this processor, which no handler can read (an executable marked as a core), is refused as well.

  $ printf '\t.data\n\t.global\tstart\nstart:\t.word\t1, 2, 3, 4\n' > core.s
  $ sparc-qel-elf-as -o core.o core.s && sparc-qel-elf-ld -e start -Tdata 0x40001000 -o core-program core.o
  $ python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[16:18] = (4).to_bytes(2, "big")
  > sys.stdout.buffer.write(b)' core-program > sparc.core
  $ for command in 'core-file fake.core' 'core-file missing.core' 'target core fake.core' 'core-file sparc.core' \
  >   'attach 1' 'target tfile nosuch' 'target tfile fake.core' 'target exec nosuch' 'target exec fake.core'; do
  >   timeout -k 5 120 sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop 2>/dev/null' \
  >     -ex 'break square' -ex continue -ex "$command" -ex bt -ex continue 2>&1 | sed -e '1,5d' -e "s#$PWD#/WORK#"
  > done
  "/WORK/fake.core" is not a core dump: File format not recognized
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  /WORK/missing.core: No such file or directory.
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  "/WORK/fake.core" is not a core dump: File format not recognized
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  "/WORK/sparc.core": no core file handler recognizes format
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  Don't know how to attach.  Try "help target".
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  /WORK/nosuch: No such file or directory.
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  File is not a valid trace file.
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  nosuch: No such file or directory.
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)
  "/WORK/fake.core": not in executable format: File format not recognized
  #0  square (x=0) at loop.c:2
  #1  0x400022d4 in main () at loop.c:4
  
  Breakpoint 1, square (x=1) at loop.c:2
  2\tint square(int x) { return x * x; } (esc)

At a terminal nothing is asked: the question would be about a program that the command then does not touch.

  $ cat > steps <<'END'
  > expect (vesk) 
  > send core-file fake.core\n
  > expect (vesk) 
  > send attach 1\n
  > expect (vesk) 
  > send target tfile fake.core\n
  > expect (vesk) 
  > send bt 1\n
  > expect (More stack frames follow...)
  > END
  $ timeout -k 5 120 pty-session -- sparc-qel-elf-vesk -nx -q loop -ex 'target remote | leon3-monitor loop 2>/dev/null' \
  >   -ex 'break square' -ex continue < steps | sed -n '/core-file/,$p' | sed "s#$PWD#/WORK#"
  core-file fake.core
  "/WORK/fake.core" is not a core dump: File format not recognized
  (vesk) 
  attach 1
  Don't know how to attach.  Try "help target".
  (vesk) 
  target tfile fake.core
  File is not a valid trace file.
  (vesk) 
  bt 1
  #0  square (x=0) at loop.c:2
  (More stack frames follow...)
