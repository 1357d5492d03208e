The source and code of a function from an included header: its lines are the header's, at every level, in the
console and the machine interface.

  $ cat > hdr.h <<'END'
  > __attribute__((noinline)) static int clampi(int v, int lo, int hi)
  > {
  >   if (v < lo) return lo;
  >   return v > hi ? hi : v;
  > }
  > END
  $ cat > main.c <<'END'
  > #include "hdr.h"
  > volatile int seed = 12;
  > int main(void)
  > {
  >   return clampi(seed, 0, 7) == 0;
  > }
  > END
  $ for level in -O0 -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level main.c -o m$level
  >   echo "== $level"
  >   sparc-qel-elf-vesk -nx -q -batch m$level -ex 'disassemble /m clampi' 2>&1 \
  >     | sed -E 's/^   0x4[0-9a-f]{7} <\+([0-9]+)>:.*/   +\1/'
  >   printf '%s\n' '-data-disassemble -s clampi -e clampi+4 -- 1' | sparc-qel-elf-vesk -nx -q -i=mi m$level \
  >     | sed -E -n 's/^\^done,//; s/,fullname="[^"]*"//g; s/,inst="[^"]*"//g; s/0x4[0-9a-f]{7}/ADDR/g; s|'"$PWD"'/||; /asm_insns/p'
  > done
  == -O0
  Dump of assembler code for function clampi:
  2\t{ (esc)
     +0
     +4
     +8
     +12
  
  3\t  if (v < lo) return lo; (esc)
     +16
     +20
     +24
     +28
     +32
     +36
     +40
     +44
     +48
     +52
     +56
  
  4\t  return v > hi ? hi : v; (esc)
     +60
     +64
     +68
     +72
     +76
     +80
     +84
     +88
     +92
     +96
     +100
     +104
     +108
     +112
     +116
     +120
     +124
     +128
     +132
  
  5\t} (esc)
     +136
     +140
     +144
     +148
  
  End of assembler dump.
  asm_insns=[src_and_asm_line={line="2",file="hdr.h",line_asm_insn=[{address="ADDR",func-name="clampi",offset="0"},{address="ADDR",func-name="clampi",offset="4"},{address="ADDR",func-name="clampi",offset="8"},{address="ADDR",func-name="clampi",offset="12"}]}]
  == -Og
  Dump of assembler code for function clampi:
  3\t  if (v < lo) return lo; (esc)
     +0
     +4
     +8
     +12
     +16
     +20
     +36
     +40
     +44
  
  4\t  return v > hi ? hi : v; (esc)
  5\t} (esc)
     +24
     +28
     +52
     +56
  
     +32
     +48
  
  End of assembler dump.
  asm_insns=[src_and_asm_line={line="3",file="hdr.h",line_asm_insn=[{address="ADDR",func-name="clampi",offset="0"},{address="ADDR",func-name="clampi",offset="4"},{address="ADDR",func-name="clampi",offset="8"},{address="ADDR",func-name="clampi",offset="12"},{address="ADDR",func-name="clampi",offset="16"},{address="ADDR",func-name="clampi",offset="20"}]}]
  == -O2
  Dump of assembler code for function clampi:
  3\t  if (v < lo) return lo; (esc)
     +0
     +4
     +8
  
     +12
  
  3\t  if (v < lo) return lo; (esc)
     +16
     +20
     +24
  
     +28
  
  4\t  return v > hi ? hi : v; (esc)
  5\t} (esc)
     +32
     +36
  
  End of assembler dump.
  asm_insns=[src_and_asm_line={line="3",file="hdr.h",line_asm_insn=[{address="ADDR",func-name="clampi",offset="0"},{address="ADDR",func-name="clampi",offset="4"},{address="ADDR",func-name="clampi",offset="8"}]}]

A function of the unit into which a header's function was inlined: the inlined code is shown under the header's
lines, named with their file, in the console and the machine interface.

  $ cp "$TESTDIR/../symbols/samples/hsq.h" hsq.h
  $ cp "$TESTDIR/../symbols/samples/hsquse.c" use.c
  $ for level in -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level use.c -o u$level
  >   echo "== $level"
  >   sparc-qel-elf-vesk -nx -q -batch u$level -ex 'disassemble /m use' 2>&1 \
  >     | sed -E 's/^   0x4[0-9a-f]{7} <\+([0-9]+)>:.*/   +\1/; s|'"$PWD"'/||'
  >   printf '%s\n' '-data-disassemble -f use.c -l 3 -n -1 -- 1' | sparc-qel-elf-vesk -nx -q -i=mi u$level \
  >     | sed -E -n 's/^\^done,//; s/,fullname="[^"]*"//g; s/,inst="[^"]*"//g; s/,func-name="use"//g; s/address="0x4[0-9a-f]{7}",//g; s|'"$PWD"'/||g; /asm_insns/p'
  > done
  == -Og
  Dump of assembler code for function use:
  3\tint use(int v) { return hsq(v + 1); } (esc)
     +0
     +4
  
  hsq.h:3\t  int y = x * x; (esc)
     +8
     +12
     +16
  
  hsq.h:4\t  return y + 1; (esc)
     +20
  
  3\tint use(int v) { return hsq(v + 1); } (esc)
     +24
     +28
     +32
  
  End of assembler dump.
  asm_insns=[src_and_asm_line={line="3",file="use.c",line_asm_insn=[{offset="0"},{offset="4"}]},src_and_asm_line={line="3",file="hsq.h",line_asm_insn=[{offset="8"},{offset="12"},{offset="16"}]},src_and_asm_line={line="4",file="hsq.h",line_asm_insn=[{offset="20"}]},src_and_asm_line={line="3",file="use.c",line_asm_insn=[{offset="24"},{offset="28"},{offset="32"}]}]
  == -O2
  Dump of assembler code for function use:
  3\tint use(int v) { return hsq(v + 1); } (esc)
     +0
     +4
  
  hsq.h:3\t  int y = x * x; (esc)
     +8
     +12
  
  3\tint use(int v) { return hsq(v + 1); } (esc)
     +16
     +20
  
  End of assembler dump.
  asm_insns=[src_and_asm_line={line="3",file="use.c",line_asm_insn=[{offset="0"},{offset="4"}]},src_and_asm_line={line="3",file="hsq.h",line_asm_insn=[{offset="8"},{offset="12"}]},src_and_asm_line={line="3",file="use.c",line_asm_insn=[{offset="16"},{offset="20"}]}]
