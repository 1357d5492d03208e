With --gdwarf-sections each code section has its own part of the line table. The linker joins the parts into one unit
for each object, and drops those whose code it drops.

  $ cat > a.s <<'END'
  > .global _start
  > _start: call used
  > .section .text.unused, "ax"
  > nop
  > END
  $ printf '.section .text.used, "ax"\n.global used\nused: retl\nnop\n' > b.s
  $ for name in a b; do sparc-qel-elf-as -g --gdwarf-sections $name.s -o $name.o; done
  $ rows() {
  >   sparc-qel-elf-ld -Ttext=0x1000 "$@" a.o b.o && sparc-qel-elf-feyl --dwarf=decodedline a.out | grep ' 0x' | tr -s ' '
  > }
  $ rows
  a.s 2 0x1000
  a.s 4 0x1004
  b.s 3 0x1008
  b.s 4 0x100c
  $ rows --gc-sections
  a.s 2 0x1000
  b.s 3 0x1004
  b.s 4 0x1008
