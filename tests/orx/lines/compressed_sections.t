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
   4 .debug_info 10000043 00000000 00000000 00000087 2**0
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
