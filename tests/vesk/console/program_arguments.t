The program named on the command line is taken as the executable and read for its symbols; -e names only the
executable and -s only the symbol file. A name may hold blanks. A program that cannot be taken as the executable is
reported once, and its symbols are not read.

  $ printf '\t.text\n\t.global start\n\t.type start, #function\nstart:\tretl\n\t nop\n\t.size start, .-start\n' > p.s
  $ sparc-qel-elf-as p.s -o p.o
  $ sparc-qel-elf-ld -Ttext 0x40000000 -e start -o 'my prog' p.o
  $ sparc-qel-elf-vesk -nx -q -batch 'my prog' -ex 'info functions ^start' -ex 'maint info sections' | sed "s|$PWD|DIR|"
  All functions matching regular expression "^start":
  
  Non-debugging symbols:
  0x40000000  start
  Exec file:
      `DIR/my prog', file type elf32-sparc.
   [0]     0x40000000->0x40000008 at 0x00010000: .text ALLOC LOAD READONLY CODE HAS_CONTENTS
  $ sparc-qel-elf-vesk -nx -q -batch -e 'my prog' -ex 'info functions ^start' -ex 'maint info sections' | sed "s|$PWD|DIR|"
  All functions matching regular expression "^start":
  Exec file:
      `DIR/my prog', file type elf32-sparc.
   [0]     0x40000000->0x40000008 at 0x00010000: .text ALLOC LOAD READONLY CODE HAS_CONTENTS
  $ sparc-qel-elf-vesk -nx -q -batch -s 'my prog' -ex 'info functions ^start' -ex 'maint info sections'
  All functions matching regular expression "^start":
  
  Non-debugging symbols:
  0x40000000  start
  $ sparc-qel-elf-vesk -nx -q -batch missing -ex 'info functions ^start'
  missing: No such file or directory.
  All functions matching regular expression "^start":
