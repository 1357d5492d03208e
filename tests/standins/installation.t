make install copies the staged installation, and simulate and the board's monitor come with the tools: the
README's hello runs from the installation's bin/, with nothing else of the tool chain on the PATH, and again once
the installation has been moved. simulate finds the monitor beside itself: here the monitor is the one to refuse a
missing program.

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
  leon3-monitor: missing: No such file or directory
  [1]
