A compressed debugging section is held once, inflated, while it is read: the programs that look up lines in one that
inflates to 256 MiB need little more than that, and so does the profiler. A sanitized build needs more memory of its own, and is not measured.

  $ ! grep -q 'fsanitize=address' "$BUILD/CMakeCache.txt" || exit 80
  $ peak() {
  >   python3 -c 'import resource, subprocess, sys
  > subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
  > print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024 < 300 or "over 300 MiB")' "$@"
  > }

  $ printf 'int answer(void) { return 42; }\n' > answer.c
  $ sparc-qel-elf-pelk -g -S answer.c -o answer.s
  $ cat >> answer.s <<'END'
  > .section .debug_info
  > .4byte 0x10000000 - 4
  > .2byte 4
  > .4byte 0
  > .byte 4
  > .skip 0x10000000 - 11
  > END
  $ sparc-qel-elf-as --compress-debug-sections answer.s -o answer.o
  $ sparc-qel-elf-feyl -h answer.o | grep -A1 debug_info | sed 's/  */ /g'
   4 .debug_info 10000043 00000000 00000000 0000008f 2**0
   CONTENTS, RELOC, READONLY, DEBUGGING
  $ sparc-qel-elf-nm -l answer.o | sed "s|$PWD/||"
  00000000 T answer	answer.c:1 (esc)
  $ peak sparc-qel-elf-nm -l answer.o
  True
  $ peak sparc-qel-elf-lokat -e answer.o 0
  True
  $ peak sparc-qel-elf-ld -r answer.o -o relinked.o
  True
  $ peak sparc-qel-elf-ld answer.o -e answer -o program
  True

The linker writes the section inflated; a copy compresses it again for the profiler, which reads the program's lines.
It walks every unit, and says that the padding's has no entries.

  $ sparc-qel-elf-trasker --compress-debug-sections program packed && test $(wc -c < packed) -lt 1000000
  $ printf '%s\n' tagged 'histogram 0 0x10 100  3 4' | "$TESTDIR/../../okal/write-gmon" > gmon.out
  $ peak sparc-qel-elf-okal -l -b packed gmon.out 2>&1 | sort | uniq -c
        3 ORX: Dwarf Error: Bad abbrev number: 0.
        1 True

A header that claims more bytes than the file holds sizes no buffer: the tools say what they cannot read, and stay
small.

  $ sparc-qel-elf-pelk -g -c answer.c -o damaged.o
  $ python3 - damaged.o <<'END'
  > import struct, sys
  > data = bytearray(open(sys.argv[1], "rb").read())
  > shoff, = struct.unpack_from(">I", data, 32)
  > count, names = struct.unpack_from(">2H", data, 48)
  > headers = [struct.unpack_from(">10I", data, shoff + 40 * index) for index in range(count)]
  > name = lambda offset: data[headers[names][4] + offset:].split(b"\0")[0]
  > line = next(i for i, header in enumerate(headers) if name(header[0]) == b".debug_line")
  > struct.pack_into(">I", data, shoff + 40 * line + 20, 0xf7000000)
  > open(sys.argv[1], "wb").write(data)
  > END
  $ small() {
  >   python3 -c 'import resource, subprocess, sys
  > subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
  > print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024 < 100 or "over 100 MiB")' "$@"
  > }
  $ small sparc-qel-elf-feyl -W damaged.o
  True
  $ sparc-qel-elf-feyl -W damaged.o | grep contents
  Can't get contents for section '.debug_line'.
  $ small sparc-qel-elf-lokat -e damaged.o 0
  True
  $ small sparc-qel-elf-ld damaged.o -e answer -o damaged
  sparc-qel-elf-ld: final link failed: File truncated
  True
