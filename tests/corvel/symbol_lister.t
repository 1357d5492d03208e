  $ nm() { sparc-qel-elf-nm "$@"; }
  $ cat > one.s <<'END'
  >         .global zeta, _Z1fi, table
  >         .type   zeta, #function
  > zeta:   call    outside
  >         nop
  >         .size   zeta, 8
  > _Z1fi:  nop
  >         .size   _Z1fi, 4
  >         .data
  >         .skip   16
  > table:  .skip   100
  >         .size   table, 100
  > local:  .common shared, 32, 8
  >         .weak   maybe
  >         .word   maybe
  > END
  $ sparc-qel-elf-as -g one.s -o one.o

The three layouts.

  $ nm one.o
  00000008 T _Z1fi
  00000074 d local
           w maybe
           U outside
  00000020 C shared
  00000010 D table
  00000000 T zeta
  $ nm -P -g -t d one.o | sed 's/ *$//'
  _Z1fi T 00000008 00000004
  maybe w
  outside U
  shared C 00000032 00000032
  table D 00000016 00000100
  zeta T 00000000 00000008
  $ nm -f sysv -C one.o | sed -n '3p;5p;7p;10p;13p'
  Symbols from one.o:
  Name                  Value   Class        Type         Size     Line  Section
  f(int)              |00000008|   T  |            NOTYPE|00000004|     |.text
  outside             |        |   U  |            NOTYPE|        |     |*UND*
  zeta                |00000000|   T  |              FUNC|00000008|     |.text

Orders and selections.

  $ for options in -n -nr -r -u '--defined-only -g' --size-sort '--size-sort -r'; do
  >   echo "$options:" $(nm $options one.o | sed 's/.* //')
  > done
  -n: maybe outside zeta _Z1fi table shared local
  -nr: local shared table _Z1fi zeta outside maybe
  -r: zeta table shared outside maybe local _Z1fi
  -u: maybe outside
  --defined-only -g: _Z1fi shared table zeta
  --size-sort: _Z1fi zeta shared table
  --size-sort -r: table shared zeta _Z1fi
  $ nm --size-sort one.o | tail -1; nm --size-sort -S one.o | tail -1
  00000064 D table
  00000010 00000064 D table

Places in the source: where a symbol is defined, or where an undefined one is first used.

  $ nm -l one.o | grep -E 'outside|_Z1fi' | sed 's|\t.*/| |'
  00000008 T _Z1fi one.s:6
           U outside one.s:3

Archives, and the names of files.

  $ sparc-qel-elf-ar rc lib.a one.o
  $ nm -u lib.a; nm -uA lib.a | head -1; nm -uAP lib.a | head -1 | sed 's/ *$//'
  
  one.o:
           w maybe
           U outside
  lib.a:one.o:         w maybe
  lib.a[one.o]: maybe w

An index that names nothing still has its heading.

  $ sparc-qel-elf-strip -o bare.o one.o && sparc-qel-elf-ar rcs bare.a bare.o && nm -s bare.a 2>&1
  
  Archive index:
  
  bare.o:
  sparc-qel-elf-nm: bare.o: no symbols

The status counts the files that failed, and never wraps round to success.

  $ : > empty; nm one.s empty missing
  sparc-qel-elf-nm: one.s: File format not recognized
  sparc-qel-elf-nm: error: the input file 'empty' is empty
  sparc-qel-elf-nm: 'missing': No such file
  [3]
  $ nm $(seq 256) 2> /dev/null
  [255]
  $ nm -D one.o
  sparc-qel-elf-nm: one.o: no symbols
  $ nm one.o > /dev/full
  sparc-qel-elf-nm: error writing to standard output: No space left on device
  [1]

The statistics give the size of the program's own data, which is never negative.

  $ nm --stats one.o 2>&1 >/dev/null | sed -E 's/size [1-9][0-9]+$/size SIZE/'
  sparc-qel-elf-nm: data size SIZE
