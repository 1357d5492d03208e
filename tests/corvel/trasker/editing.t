Symbols are dropped, renamed and given other bindings.

  $ . "$TESTDIR/setup.sh"
  $ printf '%s\n' '.global one, two, shy; .hidden shy; .weak soft' 'one: call outside; two: nop; shy: soft: mine:' \
  >   '.Llabel: nop' | as -L -o s.o
  $ copied s.o
  t .Llabel t mine T one U outside T shy W soft T two
  $ copied -X -N two --localize-hidden s.o
  t mine T one U outside t shy W soft
  $ copied -x -K mine -N mine -L soft -W one s.o
  t mine W one U outside T shy t soft T two
  $ copied -X -G one --globalize-symbol mine s.o
  T mine T one U outside t shy t soft t two
  $ copied -x --weaken -L two s.o
  W one U outside W shy W soft t two
  $ copied -w -N '!*o*' s.o
  T one U outside W soft T two
  $ copied --strip-unneeded-symbol mine --strip-unneeded-symbol outside s.o
  t .Llabel T one U outside T shy W soft T two

The lists see the new names.

  $ copied -S --redefine-sym one=uno --redefine-sym two=dos --prefix-symbols x_ -K x_uno -K two -K x_outside s.o
  U x_outside T x_uno
  $ feyl -r copy.o | grep -o 'R_SPARC.*' | xargs
  R_SPARC_WDISP30 x_outside

A symbol that a relocation needs is never dropped.

  $ copied -N outside s.o
  trasker: not stripping symbol `outside' because it is named in a relocation
  [1]
  $ copied -x -j .text s.o
  T one U outside T shy W soft T two

Names can come from files.

  $ printf '# kept\r\n  one # first\n\r\ntwo three\rshy' > list; copied -S --keep-symbols list s.o
  trasker: list:4: Ignoring rubbish found on this line
  T one T shy T two
  $ printf '# pairs\n\none\ttwo # swapped\r\n two one\n' > pairs; trasker --redefine-syms pairs s.o copy.o
  $ nm copy.o | grep -e one -e two
  00000004 T one
  00000000 T two
  $ for text in 'a b' 'a\n' '\na b c\n' 'a b\na c\n' 'a c\nb c\n'; do
  >   printf "$text" > pairs; trasker --redefine-syms pairs s.o copy.o
  > done
  trasker: pairs:1: premature end of file
  trasker: pairs:1: missing new symbol name
  trasker: pairs:2: garbage found at end of line
  trasker: pairs: Multiple redefinition of symbol "a"
  trasker: pairs: Symbol "c" is target of more than one redefinition
  [1]

Sections are renamed and moved. A change of its own exempts an address from the general one, the newest pattern wins,
and patterns see the old names.

  $ trasker -g --rename-section .data=.ram --prefix-alloc-sections .a --change-addresses 0x1000 \
  >   --change-section-vma '.*=0x20' --change-section-vma .data+0x30 --change-section-lma .bss=0x40 \
  >   --change-section-address .nothing-1 answer.o copy.o
  trasker: --change-section-vma .nothing+0xffffffffffffffff never used
  trasker: --change-section-lma .nothing+0xffffffffffffffff never used
  $ sections copy.o | cut -d' ' -f1-3
  .a.text 0000000c 00000020
  .a.ram 00000004 00000030
  .a.bss 00000008 00000020

New flags leave the relocations alone, and can give a section contents.

  $ trasker --rename-section .text=.text.hot,alloc,load,readonly,code --set-section-flags .bss=ALLOC,l,cont answer.o copy.o
  $ feyl -h copy.o | grep -A1 ' \.bss' | tail -1 | xargs; ld main.o copy.o -o again; qemu-sparc again
  CONTENTS, ALLOC, LOAD, DATA
  ld: warning: section `.bss' type changed to PROGBITS
  [42]

A section is added from a file, and written to one.

  $ printf 'v1.0' > version
  $ trasker --add-section .version=version program copy; trasker --dump-section .version=back copy; cat back; echo
  v1.0
  $ trasker --add-section .tail=version --set-section-flags .tail=alloc,load --change-section-address .tail=4 \
  >   -j .data -O binary answer.o image; xxd -p image
  0000002a76312e30
  $ trasker --add-section .version=version copy
  trasker:copy: can't add section '.version': Bad value
  [1]

A section that could not be saved is not removed.

  $ trasker --dump-section .version=nowhere/back --dump-section .bss=x --dump-section .none=x -R .version copy
  trasker:copy: can't dump section '.none' - it does not exist: Bad value
  trasker:copy[.bss]: can't dump section - it has no contents: Section has no contents
  trasker:nowhere/back: could not open section dump file: No such file or directory
  [1]
  $ section_names copy | grep -o .version
  .version

Only the symbols are extracted, for another program to link against.

  $ trasker -g --extract-symbol program bare; sections bare | cut -d' ' -f1,2 | xargs; diff <(nm program) <(nm bare)
  .text 00000000 .data 00000000 .bss 00000000

The machine code is set outright when the format has no alternatives.

  $ trasker --alt-machine-code 0x1234 main.o copy.o; xxd -s 18 -l 2 -p copy.o
  trasker: this target does not support 4660 alternative machine codes
  trasker: treating that number as an absolute e_machine value instead
  1234

In COFF a C name begins with an underscore, which is added before any prefix. Only global symbols lose it on request.

  $ coff() { sparc-qel-rtems4.11-trasker "$@"; }
  $ coff -g -O coff-sparc --change-leading-char --prefix-symbols p program program.coff
  $ for option in --change-leading-char --remove-leading-char; do
  >   coff -O elf32-sparc $option program.coff back; nm back | grep -o '[^ ]*p\(answer\|leave\)' | LC_ALL=C sort | xargs
  > done
  panswer pleave
  _pleave panswer

An absolute symbol whose section index names the string table names the copy's string table, also when removing a
section moves that table.

  $ object tables '.global marked' 'marked = 5' '.data' '.word 1'
  $ python3 - tables.o <<'END'
  > import struct, sys
  > data = bytearray(open(sys.argv[1], "rb").read())
  > shoff, = struct.unpack_from(">I", data, 32)
  > count, names = struct.unpack_from(">2H", data, 48)
  > headers = [struct.unpack_from(">10I", data, shoff + 40 * index) for index in range(count)]
  > name = lambda offset, table: data[headers[table][4] + offset:].split(b"\0")[0]
  > strtab = next(i for i, header in enumerate(headers) if name(header[0], names) == b".strtab")
  > symtab = next(header for header in headers if header[1] == 2)
  > for at in range(symtab[4], symtab[4] + symtab[5], 16):
  >     if name(struct.unpack_from(">I", data, at)[0], symtab[6]) == b"marked":
  >         struct.pack_into(">H", data, at + 14, strtab)
  > open(sys.argv[1], "wb").write(data)
  > END
  $ describe() { "$TESTDIR/../../ld/describe" "$@"; }
  $ describe symbols tables.o | grep marked
  marked .strtab
  $ trasker tables.o copy.o && describe symbols copy.o | grep marked
  marked .strtab
  $ trasker -R .data tables.o copy.o && describe names copy.o && describe symbols copy.o | grep marked
  .text .bss
  marked .strtab
