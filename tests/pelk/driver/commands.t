The commands that the drivers build, as -### shows them.

  $ . "$TESTDIR/../installation.sh"
  $ touch a.c a.cc a.i a.ii a.s a.S a.h a.o b.c

C is compiled, assembled and linked. The bare target names no C library; RTEMS does.

  $ commands elf-pelk -O2 -DX=1 -Iinc a.c -o a -lm
  LIBEXEC/tevu -quiet -I inc -iprefix LIB/ -D "X=1" a.c -quiet -dumpbase a.c "-mcpu=v7" -auxbase a -O2 -o TMP.s
  TOOLS/bin/as -I inc -s -o TMP.o TMP.s
  TOOLS/bin/ld -o a crt0.o crti.o crtbegin.o -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib TMP.o -lm -lpelk -lpelk crtend.o crtn.o
  $ commands rtems4.11-pelk -g -mcpu=leon3 -fpic a.c
  LIBEXEC/tevu -quiet -imultilib leon3 -iprefix LIB/ -D__leon__ -D__sparc_v8__ a.c -quiet -dumpbase a.c "-mcpu=leon3" -auxbase a -g -fpic -o TMP.s
  TOOLS/bin/as -s -K PIC -Aleon -o TMP.o TMP.s
  TOOLS/bin/ld crt0.o -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib TMP.o -lpelk -lg -lc -lpelk

Preprocessed, assembler and header inputs.

  $ for triple in elf rtems4.11; do commands $triple-pelk -c -g a.i a.ii a.s a.S >$triple.txt; done
  $ cmp elf.txt rtems4.11.txt && cat elf.txt
  LIBEXEC/tevu -fpreprocessed a.i -quiet -dumpbase a.i "-mcpu=v7" -auxbase a -g -o TMP.s
  TOOLS/bin/as -s -o a.o TMP.s
  LIBEXEC/tevuplus -fpreprocessed a.ii -quiet -dumpbase a.ii "-mcpu=v7" -auxbase a -g -o TMP.s
  TOOLS/bin/as -s -o a.o TMP.s
  TOOLS/bin/as --gdwarf2 -s -o a.o a.s
  LIBEXEC/tevu -E -lang-asm -quiet -iprefix LIB/ a.S "-mcpu=v7" -g -fworking-directory -fno-directives-only -o TMP.s
  TOOLS/bin/as --gdwarf2 -s -o a.o TMP.s
  $ commands elf-pelk a.h
  LIBEXEC/tevu -quiet -iprefix LIB/ a.h -quiet -dumpbase a.h "-mcpu=v7" -auxbase a -o TMP.s "--output-pch=a.h.pkh"

Only linking. The linker's own arguments keep their place, and start files are looked for. A script that -T names
stands in for the board's linkcmds.

  $ touch inst/sparc-qel-rtems4.11/lib/{crt0.o,linkcmds}
  $ commands rtems4.11-pelk -qrtems -Wl,-Map,a.map a.o -L lib -Xlinker '' -u start
  TOOLS/bin/ld -u start TOOLS/lib/crt0.o -Llib -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib -Map a.map a.o "" -lpelk --start-group -lrtemsbsp -lrtemscpu -lc -lpelk --end-group -T TOOLS/lib/linkcmds -lpelk
  $ commands rtems4.11-pelk -qrtems a.o -T board.ld
  TOOLS/bin/ld TOOLS/lib/crt0.o -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib a.o -lpelk --start-group -lrtemsbsp -lrtemscpu -lc -lpelk --end-group -lpelk -T board.ld
  $ commands elf-pelk -nostdlib -shared -T board.ld a.o
  TOOLS/bin/ld -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib a.o -T board.ld

The link-step program is preferred to the linker when it is installed.

  $ mkdir extra && cp inst/sparc-qel-elf/bin/ld extra/ambrat
  $ commands elf-pelk -Bextra -nostdlib a.o | cut -d' ' -f1-2
  extra/ambrat -Lextra

Dependency files, pipes, split debugging information, and options for one stage.

  $ commands elf-pelk -c -pipe -MD -gsplit-dwarf -Wa,-a,,-b -Wp,-x a.c -o out/x.o
  LIBEXEC/tevu -quiet -iprefix LIB/ -MD out/x.d -MQ out/x.o -x a.c -quiet -dumpbase a.c "-mcpu=v7" -auxbase-strip out/x.o -gsplit-dwarf -o - |
  TOOLS/bin/as -s -a "" -b -o out/x.o
  TOOLS/bin/trasker --extract-dwo out/x.o out/x.dwo
  TOOLS/bin/trasker --strip-dwo out/x.o
  $ commands elf-pelk -c -save-temps=obj a.c -o out/x.o | grep -o 'out/[^ ]*' | sort -u
  out/x
  out/x.i
  out/x.o
  out/x.s

The C++ driver compiles C's suffixes as C++, and adds its libraries before the mathematics and C libraries.

  $ commands elf-pelk++ a.c
  LIBEXEC/tevuplus -quiet -iprefix LIB/ a.c -quiet -dumpbase a.c "-mcpu=v7" -auxbase a -o TMP.s
  TOOLS/bin/as -s -o TMP.o TMP.s
  TOOLS/bin/ld crt0.o crti.o crtbegin.o -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib TMP.o "-ltessel++" -lm -lpelk -lpelk crtend.o crtn.o
  $ commands rtems4.11-pelk++ -qrtems a.cc
  LIBEXEC/tevuplus -quiet -iprefix LIB/ a.cc -quiet -dumpbase a.cc "-mcpu=v7" -auxbase a -o TMP.s
  TOOLS/bin/as -s -o TMP.o TMP.s
  TOOLS/bin/ld TOOLS/lib/crt0.o -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib TMP.o "-ltessel++" -lm -lpelk --start-group -lrtemsbsp -lrtemscpu -lc -lpelk --end-group -T TOOLS/lib/linkcmds -lpelk
  $ libraries() { commands rtems4.11-pelk++ "$@" | sed -n 's/.*-LTOOLS.lib \(.*\) -lpelk -lc -lpelk$/\1/p'; }
  $ libraries a.cc; libraries -lc a.o -lm -lfoo; libraries -static-libtessel++ a.o; libraries -static -static-libtessel++ a.o
  TMP.o "-ltessel++" -lm
  a.o -lfoo "-ltessel++" -lm -lc
  a.o -Bstatic "-ltessel++" -Bdynamic -lm
  a.o "-ltessel++" -lm
  $ commands elf-pelk++ a.h | cut -d' ' -f1
  LIBEXEC/tevuplus
  $ tidily sparc-qel-elf-pelk++ -xc++
  pelk++: fatal error: no input files
  compilation terminated.
  [1]

The preprocessor driver.

  $ touch notes.txt
  $ commands elf-cpp; commands elf-cpp notes.txt out.i; commands elf-cpp a.s
  LIBEXEC/tevu -E -quiet -iprefix LIB/ - "-mcpu=v7"
  LIBEXEC/tevu -E -quiet -iprefix LIB/ notes.txt -o out.i "-mcpu=v7"
  LIBEXEC/tevu -E -lang-asm -quiet -iprefix LIB/ a.s "-mcpu=v7" -fno-directives-only
  $ commands elf-cpp a b c; commands elf-cpp --compile a.c
  cpp: fatal error: too many input files
  cpp: fatal error: '--compile' is not a valid option to the preprocessor

What is wrong with a command line is reported, and nothing runs.

  $ pelk a.c missing.c -bogus -quiet -mcpu=v6 -qrtems -Wno-bogus -fmax-errors=4294967297 -o
  pelk: error: missing.c: No such file or directory
  pelk: error: unrecognized command line option '-quiet'
  pelk: error: unrecognized argument in option '-mcpu=v6'
  pelk: note: valid arguments to '-mcpu=' are: cypress f930 f934 * ultrasparc3 v7 v8 v9 (glob)
  pelk: error: argument to '-fmax-errors=' should be a non-negative integer
  pelk: error: missing filename after '-o'
  pelk: error: unrecognized command line option '-bogus'
  pelk: error: unrecognized command line option '-qrtems'
  [1]
  $ touch a.f lib.a
  $ for arguments in '-c a.c b.c -o x.o' a.f '-x fortran a.c' '-c -' '-c a.o -xc' '-c lib.a@0x10 none.a@1' -save-temps=x; do
  >   pelk $arguments; echo "status $?"
  > done
  pelk: fatal error: cannot specify -o with -c, -S or -E with multiple files
  compilation terminated.
  status 1
  pelk: error: a.f: Fortran compiler not installed on this system
  status 1
  pelk: error: language fortran not recognized
  status 1
  pelk: error: -E or -x required when input is from standard input
  status 1
  pelk: warning: '-x c' after last input file has no effect
  pelk: warning: a.o: linker input file unused because linking not done
  status 0
  pelk: error: none.a@1: No such file or directory
  status 1
  pelk: fatal error: '-save-temps=x' is an unknown -save-temps option
  compilation terminated.
  status 1
  $ ls tmp
