A plain copy has the same symbols and sections, and runs. So does a stripped program.

  $ . "$TESTDIR/setup.sh"
  $ trasker program copy; qemu-sparc copy
  [42]
  $ diff <(nm -a program; sections program) <(nm -a copy; sections copy)
  $ strip copy; nm copy; section_names copy; qemu-sparc copy
  nm: copy: no symbols
  .text .data .bss
  [42]

Objects keep what a link needs, unless all is stripped.

  $ strip -g -o a.o answer.o; symbols a.o; section_names a.o
  T answer b spare d value
  .text .data .bss
  $ strip --strip-unneeded -o a.o answer.o; symbols a.o; ld main.o a.o -o again; qemu-sparc again
  T answer
  [42]
  $ strip -N spare -o a.o answer.o; symbols a.o
  T answer d value
  $ strip -K answer --keep-file-symbols -o a.o main.o; symbols a.o; feyl -r a.o | grep -c R_SPARC
  U answer
  1

Debugging information moves to a file of its own, and a line is still found through the link to it.

  $ trasker --only-keep-debug program program.debug
  $ diff <(sections program) <(sections program.debug); feyl -h program.debug | grep -A1 ' \.text' | tail -1 | xargs
  ALLOC, READONLY, CODE
  $ trasker -g --add-gnu-debuglink program.debug program small; section_names small; qemu-sparc small
  .text .data .bss .gnu_debuglink
  [42]
  $ leave=$(nm program | sed -n 's/ t leave//p'); lokat -s -e small $leave
  main.s:3
  $ trasker --add-gnu-debuglink other small twice; cmp small twice
  trasker: twice: debuglink section already exists
  $ trasker --add-gnu-debuglink missing program bad; test ! -e bad
  trasker:bad: cannot fill debug link section `missing': No such file or directory

It can be compressed, and comes back the same.

  $ trasker --compress-debug-sections program packed; grep -ao '\.z*debug_line' packed
  .zdebug_line
  $ lokat -s -e packed $leave
  main.s:3
  $ trasker --decompress-debug-sections packed unpacked; trasker program plain; cmp plain unpacked

Split DWARF is parted from its object.

  $ object split 'nop' '.section .debug_addr' '.word 1' '.section .debug_info.dwo, "e"' '.word outside'
  $ trasker --extract-dwo split.o split.dwo; trasker --strip-dwo split.o; section_names split.dwo; section_names split.o
  .debug_info.dwo
  .text .data .bss .debug_addr

A group stays while it has a signature and a member.

  $ object group '.section .text.f, "axG", @progbits, f, comdat' '.global f' 'f: retl; nop' \
  >   '.section .data.f, "awG", @progbits, f, comdat' '.word 1'
  $ for options in --strip-unneeded '-R .data.f' '-R *.f' -S '-S -K f' --only-keep-debug --extract-symbol; do
  >   trasker $options group.o copy.o && section_names copy.o
  > done
  .group .text .data .bss .text.f .data.f
  .group .text .data .bss .text.f
  .text .data .bss
  .text .data .bss .text.f .data.f
  .group .text .data .bss .text.f .data.f
  .group .text .data .bss .text.f .data.f
  .text .data .bss .text.f .data.f
  $ trasker --redefine-sym f=g -R .data.f group.o copy.o; ld -e g copy.o copy.o -o once; symbols once | grep -o 'T g'
  T g
