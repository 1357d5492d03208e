What the drivers say about themselves and their installation.

  $ . "$TESTDIR/../installation.sh"
  $ sparc-qel-rtems4.11-cpp -dumpmachine; sparc-qel-elf-pelk --version | sed -n 1p
  sparc-qel-rtems4.11
  sparc-qel-elf-pelk (PELK) * (glob)
  $ sparc-qel-rtems4.11-pelk -v 2>&1 | grep -E '^(Using|Target|Thread|pelk)'
  Using built-in specs.
  Target: sparc-qel-rtems4.11
  Thread model: rtems
  pelk version * (PELK)  (glob)
  $ sparc-qel-elf-pelk --help | sed -n '1p; 6,8p; 17,18p; 22p; $p'
  Usage: sparc-qel-elf-pelk [options] file...
    --help={common|optimizers|params|target|warnings|[^]{joined|separate|undocumented}}[,...]
                             Display specific types of command line options
    (Use '-v --help' to display command line options of sub-processes)
    -print-multiarch         Display the target's normalized Ostrel triplet, used as
                             a component in the library path
    -print-multi-os-directory Display the relative path to OS libraries
  <*>. (glob)

Each stage is asked for the target's options.

  $ SHOW_ARGUMENTS=1 pelk --target-help | grep -E 'options|help' | sed -E 's/ .*--target-help.*/ --target-help/'
  tevu --target-help
  Assembler options
  as --target-help
  Linker options
  ld --target-help

Every library variant is chosen by the options that -print-multi-lib gives for it.

  $ for triple in elf rtems4.11; do
  >   sparc-qel-$triple-pelk -print-multi-lib | while IFS=';' read -r directory options; do
  >     echo "$directory;$options $(sparc-qel-$triple-pelk ${options//@/ -} -print-multi-directory)"
  >   done
  > done
  .; .
  soft;@msoft-float soft
  v8;@mcpu=v8 v8
  flat;@mflat flat
  v8/flat;@mcpu=v8@mflat v8/flat
  soft/v8;@msoft-float@mcpu=v8 soft/v8
  soft/flat;@msoft-float@mflat soft/flat
  soft/v8/flat;@msoft-float@mcpu=v8@mflat soft/v8/flat
  .; .
  soft;@msoft-float soft
  v8;@mcpu=v8 v8
  leon3;@mcpu=leon3 leon3
  soft/v8;@msoft-float@mcpu=v8 soft/v8
  soft/leon3;@msoft-float@mcpu=leon3 soft/leon3
  $ for options in '-mno-fpu -mcpu=v8' '-mno-fpu -mfpu' -mcpu=leon3; do pelk $options -print-multi-os-directory; done
  soft/v8
  .
  .

Of rival options the last one counts, as it does for the compiler.

  $ for options in '-msoft-float -mhard-float' '-mcpu=v8 -mcpu=v7' '-mhard-float -mcpu=v8 -mno-fpu -mcpu=leon3'; do
  >   sparc-qel-rtems4.11-pelk $options -print-multi-directory
  > done
  .
  .
  soft/leon3

A mistake on the command line is a failure, even when there is nothing left to do but answer.

  $ pelk -mcpu=v8 -bogus -print-multi-directory
  pelk: error: unrecognized command line option '-bogus'
  v8
  [1]
  $ pelk -v -c missing.c >log; echo "status $?"; grep -E 'error|EXEC' log
  status 1
  PELK_EXEC_PREFIX=inst/bin/../lib/pelk/
  pelk: error: missing.c: No such file or directory

A variant's directories are searched before the plain ones, and those of -B before the installation's.

  $ mkdir mine
  $ COMPILER_PATH=:/a pelk -Bmine -msoft-float --sysroot=/root/ -print-search-dirs | sed "s/$version/V/g; s/sparc-qel-elf/T/g" | tr : '\n'
  install
   LIB/
  programs
   =mine/T/V/
  mine/
  LIBEXEC/
  inst/bin/../libexec/pelk/
  ./T/V/
  ./
  /a/T/V/
  /a/
  TOOLS/bin/T/V/
  TOOLS/bin/
  libraries
   =mine/T/V/soft/
  mine/soft/
  LIB/soft/
  inst/bin/../lib/pelk/soft/
  TOOLS/lib/T/V/soft/
  TOOLS/lib/soft/
  /root/lib/T/V/soft/
  /root/lib/soft/
  /root/usr/lib/T/V/soft/
  /root/usr/lib/soft/
  mine/T/V/
  mine/
  LIB/
  inst/bin/../lib/pelk/
  TOOLS/lib/T/V/
  TOOLS/lib/
  /root/lib/T/V/
  /root/lib/
  /root/usr/lib/T/V/
  /root/usr/lib/
  $ lib=inst/lib/pelk/sparc-qel-elf/$version && mkdir $lib/v8 && touch $lib/{,v8/}libpelk.a
  $ for query in -print-libpelk-file-name '-mcpu=v8 -print-file-name=libpelk.a' -print-file-name=none -print-prog-name=as \
  >   -print-sysroot '--sysroot /r -print-sysroot' -print-multiarch -print-sysroot-headers-suffix; do pelk $query; done
  LIB/libpelk.a
  LIB/v8/libpelk.a
  none
  TOOLS/bin/as
  /r
  
  pelk: fatal error: not configured with sysroot headers suffix
  compilation terminated.
  [1]

The environment can point to another installation, or to other tools.

  $ PELK_EXEC_PREFIX=$here/inst/lib/pelk/ "$STAGE/bin/sparc-qel-elf-pelk" -print-prog-name=tevu | tidy
  inst/lib/pelk/../../libexec/pelk/sparc-qel-elf/*/tevu (glob)
  $ mkdir -p other/sparc-qel-elf/bin && cp inst/sparc-qel-elf/bin/as other/sparc-qel-elf/bin
  $ CORVEL_ROOT=other pelk -print-prog-name=as
  other/sparc-qel-elf/bin/as
