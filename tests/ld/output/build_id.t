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

The digest is that of the headers and contents while the identifier is still zero: the file header without its
offsets of the tables, the program headers, and each section header without its offset, followed by its contents.

  $ cat > digest.py <<'PY'
  > import hashlib, struct, sys
  > style, data = sys.argv[1], bytearray(open("out", "rb").read())
  > phoff, shoff = struct.unpack_from(">II", data, 28)
  > phnum, _, shnum, shstrndx = struct.unpack_from(">4H", data, 44)
  > headers = [struct.unpack_from(">10I", data, shoff + 40 * index) for index in range(shnum)]
  > names = data[headers[shstrndx][4]:]
  > note = next(header for header in headers if names[header[0]:].startswith(b".note.gnu.build-id\0"))
  > given = bytes(data[note[4] + 16 : note[4] + note[5]])
  > data[note[4] + 16 : note[4] + note[5]] = bytes(len(given))
  > digest = hashlib.new(style, data[:28] + bytes(8) + data[36:52] + data[phoff : phoff + 32 * phnum])
  > for index, header in enumerate(headers):
  >     at = shoff + 40 * index
  >     digest.update(data[at : at + 16] + bytes(4) + data[at + 20 : at + 40])
  >     digest.update(data[header[4] : header[4] + header[5]] if header[1] != 8 else b"")
  > print(style, "agrees" if digest.digest() == given else "differs")
  > PY
  $ for style in md5 sha1; do note main.o --build-id=$style > /dev/null; python3 digest.py $style; done
  md5 agrees
  sha1 agrees

  $ note main.o --build-id=md5 --build-id=none
  $ note main.o --build-id=0x123; note main.o --build-id=0x
  ld: warning: unrecognized --build-id style ignored.
  ld: warning: unrecognized --build-id style ignored.
  $ lay_out 'SECTIONS { /DISCARD/ : { *(.note.*) } }' main.o --build-id
  ld: warning: .note.gnu.build-id section discarded, --build-id ignored.

A script may put the note among other data.

  $ lay_out 'SECTIONS { .id : { BYTE(1) *(.note.*) BYTE(2) } }' main.o --build-id=0xff; describe .id out
  01000000 00000004 00000001 00000003 474e5500 ff02
