Source lines of compiled code. Each MARK leaves a symbol on the code of its line, so the right answers can be read off
the sources.

  $ mkdir inc
  $ cat > inc/helpers.h <<'END'
  > #define MARK(name) __asm__ volatile(".global " #name "\n" #name ": nop")
  > #define INLINE static inline __attribute__((always_inline))
  > END
  $ cat > inc/inner.h <<'END'
  > INLINE void inner(void) {
  >   MARK(at_1_inner);
  > }
  > END
  $ cat > a.c <<'END'
  > #include "helpers.h"
  > #include "inner.h"
  > int counter = 1;
  > INLINE void middle(void) {
  >   inner();
  >   MARK(at_2_middle);
  > }
  > void outer(void) {
  >   middle();
  >   MARK(at_3_outer);
  > }
  > void other(void) { MARK(at_4_other); }
  > END
  $ cat > b.c <<'END'
  > #include "helpers.h"
  > void outer(void);
  > void _start(void) {
  >   outer();
  >   MARK(at_5_start);
  > }
  > END
  $ compile() {
  >   name=$1; shift
  >   clang-19 --target=sparc-unknown-elf -fno-integrated-as -fdebug-compilation-dir=/src -Iinc -S "$@" $name.c &&
  >   sparc-qel-elf-as $name.s -o $name.o
  > }
  $ build() { compile a "$@" && compile b "$@" && sparc-qel-elf-ld b.o a.o -o program; }
  $ marks() { sparc-qel-elf-nm $1 | awk '$3 ~ /^at_/ { print $1 }'; }
  $ places() { sparc-qel-elf-lokat -f -i -p -e ${1-program} $(marks program); }

  $ build -gdwarf-4 && places | tee expected
  inner at /src/inc/inner.h:2
   (inlined by) middle at /src/a.c:5
   (inlined by) outer at /src/a.c:9
  middle at /src/a.c:6
   (inlined by) outer at /src/a.c:9
  outer at /src/a.c:10
  other at /src/a.c:12
  _start at /src/b.c:5

Every version says the same, optimised or not, and with range lists.

  $ for version in 2 3 4; do for options in -O0 -O2 '-O2 -ffunction-sections'; do
  >   build -gdwarf-$version $options && places | diff expected - || echo "$version $options"
  > done; done

In an object all sections begin at 0, and are still told apart. Symbols lead to their declarations.

  $ sparc-qel-elf-lokat -f -p -e a.o -j .text.other $(marks a.o | tail -1)
  other at /src/a.c:12
  $ for file in a.o program; do sparc-qel-elf-nm -l $file | awk '$3 ~ /^(counter|outer|other)$/ { print $3, $4 }'; done
  counter /src/a.c:3
  other /src/a.c:12
  outer /src/a.c:8
  counter /src/a.c:3
  other /src/a.c:12
  outer /src/a.c:8

The linker names the line of a reference that it cannot resolve, also when the information is compressed.

  $ sparc-qel-elf-ld b.o 2>&1 | grep -o '/src/.*'
  /src/b.c:4: undefined reference to `outer'
  $ sparc-qel-elf-as --compress-debug-sections b.s -o packed.o && grep -ao "zdebug_info" packed.o | uniq
  zdebug_info
  $ sparc-qel-elf-nm -l packed.o | awk '$3 == "_start" { print $4 }'
  /src/b.c:3

The information may lie in a file of its own, which the object names along with its checksum.

  $ mv a.o a.debug; compile a -O2 -ffunction-sections
  $ { printf 'a.debug\0'; for i in 5 6 7 8; do gzip -c a.debug | tail -c $i | head -c 1; done; } > link
  $ printf '.section .gnu_debuglink\n.incbin "link"\n' | cat a.s - | sparc-qel-elf-as -o a.o
  $ sparc-qel-elf-lokat -f -p -e a.o -j .text.other 0
  other at /src/a.c:12
  $ echo >> a.debug; sparc-qel-elf-lokat -f -p -e a.o -j .text.other 0
  other at a.c:?

Stab sections that the file holds no bytes of are no stabs, however large they claim to be: nothing is read for them,
and the symbols still answer.

  $ printf '.global f\nf: nop\n.section .stab,"",@nobits\n.skip 0x30000000\n.section .stabstr,"",@nobits\n.skip 0x30000000\n' |
  >   sparc-qel-elf-as -o blank.o 2> /dev/null
  $ sparc-qel-elf-feyl -h blank.o | grep -A1 stab | grep -c CONTENTS
  0
  [1]
  $ sparc-qel-elf-lokat -f -e blank.o 0
  f
  ??:?
