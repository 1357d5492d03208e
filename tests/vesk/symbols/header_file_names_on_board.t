A header included by a relative name is named by its directory and its name, with no "./" between them, where
the line table names it as "./util.h" in the source's directory, or as "deep.h" in "./inc" of it. Breakpoints, the
backtrace and info source print the same name, and a location names the header as the user writes it.

  $ mkdir inc
  $ printf 'static int twice(int x)\n{\n  return x * 2;\n}\n' > util.h
  $ printf 'static int deep(int x)\n{\n  return x - 1;\n}\n' > inc/deep.h
  $ cat > prog.c <<'END'
  > #include "util.h"
  > #include "inc/deep.h"
  > 
  > volatile int seed = 21;
  > 
  > int main(void)
  > {
  >   return twice(deep(seed + 1)) == 42 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'break main' -ex 'break twice' -ex 'break inc/deep.h:3' \
  >   -ex 'break util.h:3' -ex 'list util.h:1,2' -ex 'target remote | leon3-monitor prog' -ex 'continue' \
  >   -ex 'continue' -ex 'bt' -ex 'info source' 2>&1 | sed -e "s|$PWD|DIR|g" -E -e 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file prog.c, line 8.
  Breakpoint 2 at ADDR: file DIR/util.h, line 3.
  Breakpoint 3 at ADDR: file DIR/inc/deep.h, line 3.
  Breakpoint 4 at ADDR: file DIR/util.h, line 3.
  1\tstatic int twice(int x) (esc)
  2\t{ (esc)
  0x00000000 in ?? ()
  
  Breakpoint 1, main () at prog.c:8
  8\t  return twice(deep(seed + 1)) == 42 ? 0 : 1; (esc)
  
  Breakpoint 3, deep (x=22) at DIR/inc/deep.h:3
  3\t  return x - 1; (esc)
  #0  deep (x=22) at DIR/inc/deep.h:3
  #1  ADDR in main () at prog.c:8
  Current source file is DIR/inc/deep.h
  Compilation directory is DIR
  Located in DIR/inc/deep.h
  Contains 4 lines.
  Source language is c.
  Compiled with unknown debugging format.
  Does not include preprocessor macro info.

A unit whose compiler names it "./prog.c" and its line table's file "./prog.c" is named "prog.c" in both, so that
its lines stay with its symbols; a location may still name it "./prog.c", as it may name a header "./util.h".

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -S prog.c -o prog.s
  $ sed -e 's|^\t.file\t1 ".*"$|\t.file\t1 "./prog.c"|' -e 's|\.asciz\t"prog.c"|.asciz\t"./prog.c"|' prog.s > dot.s
  $ grep -c '"./prog.c"' dot.s
  2
  $ sparc-qel-elf-pelk -specs=leon3.specs dot.s -o dot
  $ sparc-qel-elf-vesk -nx -q -batch dot -ex 'break main' -ex 'info line ./prog.c:8' -ex 'break ./util.h:3' 2>&1 \
  >   | sed -e "s|$PWD|DIR|g" -E -e 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file prog.c, line 8.
  Line 8 of "prog.c" starts at address ADDR <main+8> and ends at ADDR <main+64>.
  Breakpoint 2 at ADDR: file DIR/util.h, line 3.

Its partial symbol table, made before its symbols are read in, has the name that the full one has.

  $ sparc-qel-elf-vesk -nx -q -batch dot -ex 'maint info psymtabs' -ex 'maint info symtabs' 2>&1 \
  >   | grep -o '{ p*symtab [^ ]*prog.c'
  { psymtab prog.c
  { symtab prog.c

A location's "." components name what they named while the recorded names held them: "./util.h" the header that
the source names so, beside it, not the one it reaches through "..", and "src/./util.h" the header in src.

  $ mkdir src other
  $ printf 'static int twice(int x)\n{\n  return x * 2;\n}\n' > src/util.h
  $ printf 'static int thrice(int x)\n{\n  return x * 3;\n}\n' > other/util.h
  $ printf '#include "./util.h"\n#include "../other/util.h"\nint main(void)\n{\n  return twice(thrice(1));\n}\n' \
  >   > src/two.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g src/two.c -o two
  $ sparc-qel-elf-vesk -nx -q -batch two -ex 'break ./util.h:3' -ex 'break src/./util.h:3' \
  >   -ex 'break ./../other/util.h:3' -ex 'break util.h:3' 2>&1 | sed -e "s|$PWD|DIR|g" -E -e 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file DIR/src/util.h, line 3.
  Breakpoint 2 at ADDR: file DIR/src/util.h, line 3.
  Breakpoint 3 at ADDR: file DIR/src/../other/util.h, line 3.
  Breakpoint 4 at ADDR: util.h:3. (2 locations)
