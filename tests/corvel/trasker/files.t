A file that is replaced keeps its mode, its links and, when asked, its date, under whatever name it is given.

  $ . "$TESTDIR/setup.sh"
  $ cp program one; chmod 640 one; touch -d @1000000000 one; ln -s one soft; strip -p soft
  $ stat -c '%a %Y' one; readlink soft; nm one
  640 1000000000
  one
  nm: one: no symbols
  $ cp answer.o a.o; ln a.o hard.o; trasker -x a.o ./a.o; symbols hard.o
  T answer

A file that cannot be stripped stays as it is, and the others are still done.

  $ : > empty; echo text > text; cp program two; strip missing empty text two
  strip: 'missing': No such file
  strip:text: File format not recognized
  [1]
  $ cat text; nm two
  text
  nm: two: no symbols

With no room for the result, the original is whole and nothing else is left.

  $ mkdir full; cd full; object big '.skip 20000, 1'; ar rc big.a big.o; cp big.o linked.o; ln linked.o link.o
  $ sha1sum * > ../sums
  $ (ulimit -f 8; for file in big.o big.a linked.o; do strip $file; echo $?; done; trasker -O srec big.o big.srec) 2>&1 |
  >   sed 's/\[.*\]//'
  strip:big.o: File too large
  1
  strip:big.a: File too large
  1
  strip:linked.o: File too large
  1
  trasker:big.srec: File too large
  $ sha1sum * | diff ../sums -; cd ..
  $ trasker -O binary program /dev/full
  trasker:/dev/full: No space left on device
  [1]

An old output does not outlive a failed copy, but an input that is not there costs nothing.

  $ cp main.o old.o; trasker missing old.o; cmp main.o old.o
  trasker: 'missing': No such file
  $ trasker -N answer main.o old.o 2> /dev/null; test ! -e old.o

Nor does a symbolic link, which would lead to an old result; what it leads to is left alone.

  $ echo old > earlier; ln -s earlier old.o; trasker -N answer main.o old.o 2> /dev/null; test ! -L old.o; cat earlier
  old

An archive is copied member by member, with equal names and with members that are no objects.

  $ mkdir other; object other/answer '.global second' 'second: mine: nop'
  $ ar qcs lib.a answer.o text other/answer.o; strip -v --strip-unneeded lib.a 2> errors; cat errors
  copy from `lib.a(answer.o)' [elf32-sparc] to `answer.o' [elf32-sparc]
  copy from `lib.a(text)' [unknown] to `text' [unknown]
  copy from `lib.a(answer.o)' [elf32-sparc] to `answer.o' [elf32-sparc]
  strip:lib.a(text): Unable to recognise the format of file: File format not recognized
  $ nm -s lib.a 2> /dev/null | grep -e ' in ' -e mine; ar p lib.a text; ld main.o lib.a -o again; qemu-sparc again
  answer in answer.o
  second in answer.o
  text
  [42]

Dates are zero unless real ones are asked for.

  $ touch -d @1000000000 main.o; ar rcU dated.a main.o; date_of() { TZ=UTC ar tv $1 | grep -o '[A-Z].*'; }
  $ trasker -p dated.a copy.a; date_of copy.a
  Jan  1 00:00 1970 main.o
  $ trasker -p --disable-deterministic-archives dated.a copy.a; date_of copy.a
  Sep  9 01:46 2001 main.o

A thin archive, a member that names a path outside and a damaged archive are refused, and stay as they are.

  $ ar rcT thin.a main.o
  $ printf '!<arch>\n%-16s%-12s%-6s%-6s%-8s%-10s`\n../xhi' '#1/4' 0 0 0 644 6 > outside.a
  $ head -c -100 dated.a > cut.a
  $ sha1sum thin.a outside.a cut.a > sums; strip thin.a outside.a cut.a; echo $?; sha1sum --quiet -c sums
  strip: error: 'thin.a' is a thin archive, which cannot be copied or stripped
  strip: illegal pathname found in archive member: ../x
  strip:cut.a: * (glob)
  1

A core file stays a core file: its memory keeps its addresses and its size, also where only a part was saved.

  $ python3 - <<'END'
  > import struct
  > note = struct.pack('>III', 5, 4, 1) + b'CORE\0\0\0\0abcd'
  > header = b'\x7fELF\1\2\1' + bytes(9) + struct.pack('>HHIIIIIHHHHHH', 4, 2, 1, 0, 52, 0, 0, 52, 32, 2, 40, 0, 0)
  > segments = struct.pack('>8I', 4, 116, 0, 0, 24, 0, 4, 4) + struct.pack('>8I', 1, 140, 0x1000, 0, 8, 0x20, 6, 4)
  > open('core', 'wb').write(header + segments + note + b'ABCDEFGH')
  > END
  $ trasker core copy; python3 - <<'END'
  > import struct
  > data = open('copy', 'rb').read()
  > (kind,), (phoff,), (phnum,) = struct.unpack_from('>H', data, 16), struct.unpack_from('>I', data, 28), struct.unpack_from('>H', data, 44)
  > print('type', kind)
  > for n in range(phnum):
  >     p_type, offset, vaddr, paddr, filesz, memsz, flags, align = struct.unpack_from('>8I', data, phoff + 32 * n)
  >     print(p_type, hex(vaddr), filesz, memsz, flags, data[offset:offset + filesz][-8:])
  > END
  type 4
  4 0x0 24 0 4 b'\x00\x00\x00\x00abcd'
  1 0x1000 8 32 6 b'ABCDEFGH'

An object with a section for each of many functions, each calling the next and named by a data word, copies to the
same bytes, and its relocations and symbols still name the right sections.

  $ awk 'BEGIN { for (n = 0; n < 1100; n++)
  >   printf "\t.section .text.f%d,\"ax\",@progbits\n\t.global f%d\nf%d: call f%d\n\tnop\n\t.data\nw%d: .word f%d\n",
  >     n, n, n, (n + 1) % 1100, n, n }' > many.s
  $ as many.s -o many.o && trasker many.o copy.o && cmp many.o copy.o
  $ feyl -r copy.o | grep -A2 -e '\[.text.f1099\]' -e '\[.text.f0\]'
  RELOCATION RECORDS FOR [.text.f0]:
  OFFSET   TYPE              VALUE 
  00000000 R_SPARC_WDISP30   f1
  --
  RELOCATION RECORDS FOR [.text.f1099]:
  OFFSET   TYPE              VALUE 
  00000000 R_SPARC_WDISP30   f0
  $ feyl -r copy.o | grep -c 'R_SPARC_32 *f'; nm copy.o | grep -c ' T f'
  1100
  1100
  $ feyl -h copy.o | awk '$2 == ".text.f1099" || $2 == ".data" { print $2, $3 }'
  .data 00001130
  .text.f1099 00000008
