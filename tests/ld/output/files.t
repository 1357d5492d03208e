  $ . "$TESTDIR/../layouts.sh"
  $ object main "$(returns main 9)"

A failed link removes an old output, unless that is one of its inputs or it is asked to carry on.

  $ touch out; ld start.o -t -o out 2>&1 | tail -1; test ! -e out
  ld: link errors found, deleting executable `out'
  $ cp main.o copy.o; ld -r copy.o main.o -o copy.o 2> /dev/null; cmp main.o copy.o
  $ ld start.o --noinhibit-exec -o out 2> /dev/null && test -x out

The output may not be one of the inputs, whatever the name it is reached by: an object, an archive or a script.

  $ cp main.o kept.o; ln -s kept.o link.o; ar rc kept.a kept.o; printf 'INPUT(start.o kept.o)\n' > kept.ld
  $ ld start.o kept.o -o kept.o
  ld: the input file 'kept.o' is also the output file
  [1]
  $ ld start.o kept.o -o link.o
  ld: the input file 'kept.o' is also the output file
  [1]
  $ ld start.o kept.a -o kept.a
  ld: the input file 'kept.a' is also the output file
  [1]
  $ ld kept.ld -o kept.ld
  ld: the input file 'kept.ld' is also the output file
  [1]
  $ ld -T kept.ld -o kept.ld
  ld: the input file 'kept.ld' is also the output file
  [1]
  $ cmp main.o kept.o && ar t kept.a && cat kept.ld && test -L link.o
  kept.o
  INPUT(start.o kept.o)

Whatever cannot be written fails the link.

  $ ld start.o main.o -o none/out
  ld: cannot open output file none/out: No such file or directory
  [1]
  $ ld start.o main.o -o /dev/full
  /dev/full: final close failed: No space left on device
  [1]
  $ ld start.o main.o -Map none/map
  ld: cannot open map file none/map: No such file or directory
  [1]
  $ ld start.o main.o -Map /dev/full -o out || test ! -e out
  ld: cannot write map file /dev/full: No space left on device
  $ ld start.o main.o --cref -o out > /dev/full || test ! -e out
  ld: cannot write cross references: No space left on device
  ld: error writing to standard output: No space left on device
  $ ld start.o main.o --force-exe-suffix -o out; cmp out out.exe
  $ mkdir taken.exe; ld start.o main.o --force-exe-suffix -o taken
  ld: * `taken.exe' (glob)
  [1]

Formats without a byte order store data as the options say.

  $ for order in '' -EL; do
  >   lay_out 'SECTIONS { .x 0x10 : { LONG(0x01020304) *(.text) } }' main.o --oformat binary $order; xxd -p out
  > done
  0102030481c3e00890102009
  0403020181c3e00890102009

Sections can be split, and the program still runs.

  $ run main.o --split-by-file=20; describe sections program
  9
  .text 10054 10
  .text.0 10064 8
  $ object calls "$(forwards f main)"
  $ ld -r --split-by-reloc=2 start.o calls.o main.o -o split.o; describe sections split.o | grep text
  .text 0 10
  .text.0 10 1c
  $ ld split.o -o program; qemu-sparc ./program
  [9]

  $ ld start.o main.o --stats
  ld: total time in link: *.?????? (glob)
  ld: data size * (glob)
