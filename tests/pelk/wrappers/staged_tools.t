The staged driver and wrappers find the staged tools, and the plug-in leaves ordinary objects to them.

  $ printf '.global start\nstart: nop\n' >start.s
  $ only_staged() { PATH=$STAGE/bin "$@"; }
  $ only_staged sparc-qel-elf-pelk -c start.s
  $ only_staged sparc-qel-elf-pelk-ar rcS lib.a start.o && only_staged sparc-qel-elf-pelk-ranlib lib.a
  $ only_staged sparc-qel-elf-pelk-ar t lib.a
  start.o

A response file holds arguments for the archiver through its wrapper as it does for the archiver itself, its key
letters among them; given nothing, the index builder says how it is used, and fails.

  $ echo 't lib.a' > listing
  $ only_staged sparc-qel-elf-pelk-ar @listing
  start.o
  $ only_staged sparc-qel-elf-pelk-ranlib >out 2>&1; echo "status $?"; head -1 out
  status 1
  Usage: sparc-qel-elf-pelk-ranlib [options] archive

The index comes first: one symbol, the offset of its member, and its name.

  $ tail -c +69 lib.a | head -c 14 | od -An -c
    \0  \0  \0 001  \0  \0  \0   R   s   t   a   r   t  \0

The tools name themselves as the user called the wrapper, in their messages and their usage, not by the path in the
installation that the wrapper found them at.

  $ for tool in ar nm ranlib; do
  >   only_staged sparc-qel-elf-pelk-$tool --bogus >out 2>&1
  >   echo "status $?" >>out
  >   { head -2 out; tail -1 out; } | cut -d ' ' -f 1-2
  > done
  sparc-qel-elf-pelk-ar: unrecognized
  Usage: sparc-qel-elf-pelk-ar
  status 1
  sparc-qel-elf-pelk-nm: unrecognized
  Usage: sparc-qel-elf-pelk-nm
  status 1
  sparc-qel-elf-pelk-ranlib: unrecognized
  Usage: sparc-qel-elf-pelk-ranlib
  status 1
