  $ programs=$TESTDIR/programs
  $ build() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }

The software floating point rounds exactly as the hardware does.

  $ build -O2 "$programs/soft_float.c" -lm -o soft_float && simulate -t 600 soft_float

A C++ program of two files shares its templates and inline functions, and runs its constructors and destructors.

  $ for level in -O0 -O2; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs $level -g "$programs/shapes.cc" "$programs/shapes_main.cc" -o shapes &&
  >   simulate shapes > output$level
  > done
  $ cmp output-O0 output-O2 && cat output-O2
  first use
  made factory, number 1
  made client, number 2
  area 118, number 3
  destroyed client
  destroyed factory

The tools find a program's source lines, it still runs when stripped, and building it again gives the same bytes.

  $ cat > twice.c <<'END'
  > #include <stdio.h>
  > int twice(int x) {
  >   return x + x;
  > }
  > int main(void) { printf("%d\n", twice(21)); }
  > END
  $ build -g twice.c -o twice && build -g twice.c -o again && cmp twice again
  $ address_of() { sparc-qel-elf-nm "$1" | sed -n "s/ T $2\$//p"; }
  $ sparc-qel-elf-lokat -fs -e twice $(address_of twice twice)
  twice
  twice.c:2
  $ sparc-qel-elf-feyl -S twice | grep -F 'return x + x'
    return x + x;
  $ sparc-qel-elf-strip twice && simulate twice
  42

Assembly sources can be preprocessed, dependencies listed, and the stages joined by pipes or kept apart.

  $ printf '#define ANSWER 7\n' > answer.h
  $ printf '#include "answer.h"\n.global main\nmain: retl\n mov ANSWER, %%o0\n' > answer.S
  $ build -MMD -c answer.S && cat answer.d && build answer.o -o answer && simulate answer
  answer.o: answer.S answer.h
  [7]
  $ build -pipe twice.c -o piped && build -save-temps twice.c -o kept && simulate piped && simulate kept
  42
  42

Older objects keep their constructors and destructors in lists of another kind.

  $ cat > lists.c <<'END'
  > #include <stdio.h>
  > static void before(void) { puts("before"); }
  > static void after(void) { puts("after"); }
  > __attribute__((section(".ctors"))) void (*constructor)(void) = before;
  > __attribute__((section(".dtors"))) void (*destructor)(void) = after;
  > int main(void) { puts("main"); }
  > END
  $ build lists.c -o lists && simulate lists
  before
  main
  after

The simulator reports a trap with its address, an abort as a shell would, and a program that never ends.

  $ printf '.global main\nmain: unimp 0\n' > trap.s && build trap.s -o trap
  $ simulate trap 2> message; echo $?; sed "s/$(address_of trap main)/MAIN/" message
  125
  simulate: trap 0x02 (illegal instruction) at 0xMAIN
  $ echo 'void abort(void); int main(void) { abort(); }' | build -x c - -o abort && simulate abort
  [134]
  $ echo 'int main(void) { for (;;); }' | build -x c - -o endless && simulate -t 0.5 endless
  simulate: still running after 0.5 seconds
  [124]

An installation works wherever it is moved to.

  $ mkdir 'moved here' && cp -a "$STAGE"/{bin,lib,libexec,sparc-qel-elf} 'moved here'
  $ 'moved here/bin/sparc-qel-elf-pelk' -specs=leon3.specs -v twice.c -o moved 2> commands && simulate moved
  42
  $ grep -cF "$STAGE" commands
  0
  [1]
