make install copies the staged installation, and simulate and the board's monitor come with the tools: the
README's hello runs from the installation's bin/, with nothing else of the tool chain on the PATH, and again once
the installation has been moved. simulate finds the monitor beside itself, which tells it what the board runs.

  $ cmake --install "$BUILD" --prefix "$PWD/installed" > /dev/null
  $ export PATH=/usr/bin:/bin
  $ installed/bin/sparc-qel-elf-pelk -specs=leon3.specs -O2 "$SOURCE_ROOT/examples/hello.c" -o hello
  $ installed/bin/simulate hello
  Hello from SPARC!
  2^40 is 1099511627776, and pi is about 3.1415926536
  $ mv installed moved
  $ moved/bin/simulate hello
  Hello from SPARC!
  2^40 is 1099511627776, and pi is about 3.1415926536
  $ moved/bin/simulate --debug 1234 missing
  simulate: missing: No such file or directory
  [126]

Every program has a manual page, and every one says its version in the same way: its name and version, then the
same two notices. The drivers and the debugger add the same line on the warranty.

  $ cd moved
  $ for program in bin/*; do test -f "share/man/man1/${program#bin/}.1" || echo "${program#bin/}"; done
  $ printf 'Copyright (C) 2026 The Ostrel authors.\nThis program has absolutely no warranty.\n' > ../notices
  $ for program in bin/*; do
  >   "$program" --version | sed -n 2,3p | cmp -s - ../notices || echo "$program"
  > done
  $ for program in bin/*-pelk bin/*-pelk++ bin/*-cpp bin/*-vesk; do
  >   "$program" --version | sed -n 4p | grep -qx 'It is not promised to be fit for any particular purpose.' ||
  >     echo "$program"
  > done
  $ bin/leon3-monitor --version | head -1
  Ostrel leon3-monitor (Ostrel board stand-ins) 1.0
  $ bin/simulate --version | head -1
  Ostrel simulate (Ostrel board stand-ins) 1.0
  $ bin/sparc-qel-elf-as --version | sed 1d
  Copyright (C) 2026 The Ostrel authors.
  This program has absolutely no warranty.
  This assembler was configured for a target of `sparc-qel-elf'.

The pages name nothing of the source tree, and the drivers' page refers to the description of the specs language that the installation has.

  $ grep -lE '(docs|scripts|build|src|runtime)/' share/man/man1/*
  [1]
  $ grep -o 'share/doc/ostrel/specs.md' share/man/man1/sparc-qel-elf-pelk.1 && test -f share/doc/ostrel/specs.md
  share/doc/ostrel/specs.md

The pages say what an installed tool chain does not serve. Its compiler refuses the options that would make the
data of the profiler and the coverage tool and the comparison that PELK_COMPARE_DEBUG asks for, and the pages of
those tools and of the drivers say so.

  $ echo 'int main(void) { return 0; }' > ../zero.c
  $ for option in -pg --coverage; do
  >   bin/sparc-qel-elf-pelk $option -c ../zero.c -o ../zero.o 2> /dev/null || echo "$option refused"
  > done
  -pg refused
  --coverage refused
  $ PELK_COMPARE_DEBUG=1 bin/sparc-qel-elf-pelk -c ../zero.c -o ../zero.o 2> /dev/null || echo refused
  refused
  $ for page in okal:'refuses \-pg' yenth:'refuses \-\-coverage' pelk:'every compilation then fails'; do
  >   grep -qF "${page#*:}" "share/man/man1/sparc-qel-elf-${page%%:*}.1" || echo "${page%%:*}"
  > done
