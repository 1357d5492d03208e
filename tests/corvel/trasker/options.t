Options that make no sense are refused before anything is written.

  $ . "$TESTDIR/setup.sh"
  $ : > empty
  $ while read -r options; do trasker $options main.o out.o; [ $? = 1 ] || echo accepted; done <<'END'
  > -b 1
  > -i 4
  > -i 0
  > -i 4 -b 1 --interleave-width 4
  > --reverse-bytes 3
  > --pad-to 12z
  > -B vax
  > -O nothing
  > -O elf32-little
  > -O efi-app-sparc
  > -j .text -R .text
  > -j .t* -R .text
  > --change-section-vma .text+4 --change-section-address .text=8
  > --change-section-lma .text
  > --set-section-flags .text=alloc,fast
  > --rename-section .text=,code
  > --rename-section .a=.b --rename-section .a=.b --rename-section .a=.b,code
  > --add-section .a=missing
  > --keep-symbols missing
  > --keep-symbols empty
  > --alt-machine-code none
  > --long-section-names maybe
  > --heap 1.x --stack y --subsystem console:z --subsystem dos
  > END
  trasker: byte number must be less than interleave
  trasker: interleave start byte must be set with --byte
  trasker: interleave must be positive
  trasker: interleave width must be less than or equal to interleave - byte`
  trasker: number of bytes to reverse must be positive and even
  trasker: --pad-to: bad number: 12z
  trasker: architecture vax unknown
  trasker:out.o: Invalid orx target
  trasker: Unable to change endianness of input file(s)
  trasker: unknown output EFI target: efi-app-sparc
  trasker: error: .text both copied and removed
  trasker: error: section .text matches both remove and copy options
  trasker: error: .text both sets and alters VMA
  trasker: bad format for --change-section-lma
  trasker: unrecognized section flag `fast'
  trasker: supported flags: alloc, load, noload, readonly, debug, code, data, rom, share, contents, merge, strings
  trasker: bad format for --rename-section
  trasker: Multiple renames of section .a
  trasker: cannot open: missing: No such file or directory
  trasker: cannot open 'missing': No such file or directory
  trasker: error: the input file 'empty' is empty
  trasker: unable to parse alternative machine code
  trasker: unknown long section names option 'maybe'
  trasker: 1.x: invalid commit value for --heap
  trasker: y: invalid reserve value for --stack
  trasker: console:z: bad version in PE subsystem
  trasker: unknown PE subsystem: dos
  $ test ! -e out.o

A wrong command line gets the usage.

  $ usage() { "$@" 2>&1 > /dev/null | grep ^Usage; return ${PIPESTATUS[0]}; }
  $ usage trasker -D main.o
  Usage: trasker [option(s)] in-file [out-file]
  [1]
  $ usage strip -o out.o main.o answer.o
  Usage: strip <option(s)> in-file(s)
  [1]
  $ trasker --help | grep '@<'
    @<file>                          Read options from <file>
  $ strip --version | head -1
  Ostrel strip (Ostrel Corvel) * (glob)
