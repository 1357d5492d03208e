  $ . "$TESTDIR/../layouts.sh"
  $ object main "$(returns main 1)"
  $ object other "$(returns main 2)"
  $ note() { ld start.o "$@" -o out && describe .note.gnu.build-id out; }

The note has the sizes of its name and contents, its type, the name and the identifier. The program runs as before.

  $ note main.o --build-id=0x01:02-aB
  00000004 00000003 00000003 474e5500 0102ab
  $ describe segments out | grep NOTE; qemu-sparc ./out
  NOTE 10074 at 10074 13/13 r
  [1]

A digest repeats for equal links and changes with the contents. A random identifier never repeats.

  $ for style in '' =sha1 =md5 =uuid; do
  >   for file in main.o main.o other.o; do note $file --build-id$style; done | uniq | cut -d' ' -f2 | xargs
  > done
  00000014 00000014
  00000014 00000014
  00000010 00000010
  00000010 00000010 00000010

  $ note main.o --build-id=md5 --build-id=none
  $ note main.o --build-id=0x123; note main.o --build-id=0x
  ld: warning: unrecognized --build-id style ignored.
  ld: warning: unrecognized --build-id style ignored.
  $ lay_out 'SECTIONS { /DISCARD/ : { *(.note.*) } }' main.o --build-id
  ld: warning: .note.gnu.build-id section discarded, --build-id ignored.

A script may put the note among other data.

  $ lay_out 'SECTIONS { .id : { BYTE(1) *(.note.*) BYTE(2) } }' main.o --build-id=0xff; describe .id out
  01000000 00000004 00000001 00000003 474e5500 ff02
