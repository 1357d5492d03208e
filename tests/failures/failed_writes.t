Every program that cannot write its output says so and fails, and leaves nothing that looks whole.

  $ printf '.global _start\n_start: nop\n.ascii "some text"\n.skip 20000, 1\n' > big.s
  $ sparc-qel-elf-as big.s -o big.o && sparc-qel-elf-ld big.o -o big && sparc-qel-elf-ar rc big.a big.o
  $ for n in $(seq 1000); do echo "int v$n = $n;"; done > big.c

A profile of the program, and coverage data for a function of big.c, make the reports large.

  $ start=0x$(sparc-qel-elf-nm big | sed -n 's/ T _start$//p'); end=$(printf 0x%x $((start + 0x10000)))
  $ { echo tagged; echo histogram $start $end 100 $(seq 8192); } | "$TESTDIR/../okal/write-gmon" > gmon.out
  $ printf '%s\n' 'function work big.c 1 3' 'arc 0 2 1 through' 'arc 2 1 tree' 'lines 2 big.c 1' |
  >   "$TESTDIR/../pelk/yenth/write-coverage" big
  $ mkdir before && cp big* gmon.out before
  $ expect_failure() {
  >   messages=$("$@" 2>&1 > /dev/full) && echo "succeeded: $*"
  >   [ -n "$messages" ] || echo "silent: $*"
  > }

Standard output is full.

  $ while read -r command; do expect_failure sparc-qel-elf-$command; done <<'END'
  > as -al big.s -o /dev/null
  > ld -M big.o -o /dev/null
  > feyl -d big
  > ld --verbose
  > ar t big.a
  > ar p big.a
  > nm big
  > nm -s big.a
  > size big
  > strings big
  > lokat -e big 0
  > unwick _Z1fv
  > trasker --info
  > strip --help
  > ranlib --help
  > okal -b big gmon.out
  > pelk -dumpspecs
  > pelk -print-multi-lib
  > pelk++ -dumpspecs
  > cpp big.c
  > pelk-ar t big.a
  > pelk-nm big
  > pelk-ranlib --help
  > yenth --help
  > yenth -n big.c
  > END
  $ for program in as ld feyl ar ranlib nm size strings lokat unwick trasker strip okal yenth pelk pelk++ cpp pelk-ar \
  >   pelk-nm pelk-ranlib; do expect_failure sparc-qel-elf-$program --version; done

Standard output is a file that cannot grow beyond a few blocks.

  $ for n in $(seq 3000); do echo _Z1fv; done > names
  $ while read -r command; do
  >   (ulimit -f 8; sparc-qel-elf-$command < names > out 2> messages) && echo "succeeded: $command"
  >   [ -s messages ] || echo "silent: $command"
  > done <<'END'
  > feyl -d big
  > ar p big.a
  > unwick
  > cpp big.c
  > END
  $ rm names out messages

A file cannot grow beyond a few blocks, or lies on a full device.

  $ while read -r command; do (ulimit -f 8; expect_failure sparc-qel-elf-$command); done <<'END'
  > as big.s -o new
  > as big.s -o /dev/full
  > as -al=/dev/full big.s -o /dev/null
  > as --MD /dev/full big.s -o /dev/null
  > as -al=new big.s -o /dev/null
  > pelk -c big.s -o new
  > ld big.o -o new
  > ld -r big.o -o new
  > ld --oformat binary big.o -o new
  > ld --oformat srec big.o -o new
  > ld --oformat a.out-sunos-big big.o -o new
  > ld big.o -Map new -o /dev/null
  > trasker big new
  > trasker -O srec big new
  > trasker -O ihex big new
  > trasker -O binary big new
  > trasker -O tekhex big new
  > trasker -O verilog big new
  > trasker -O symbolsrec big new
  > trasker -O a.out-sunos-big big new
  > trasker -O srec big /dev/full
  > trasker -R .comment big
  > trasker --dump-section .text=new big
  > trasker -R .data big.a
  > strip big
  > strip big -o new
  > strip big.a
  > ar rc new big.o
  > ar q big.a big.s
  > ar r big.a big.s
  > ar s big.a
  > ar x big.a
  > ar m big.a big.o
  > ranlib big.a
  > okal -s big gmon.out
  > yenth big.c
  > cpp big.c -o new
  > pelk -time=/dev/full -c big.s -o /dev/null
  > pelk++ -c big.s -o new
  > pelk-ar rc new big.o
  > pelk-ranlib big.a
  > END
  $ expect_failure sparc-qel-elf-ld big.o -o /dev/full
  $ expect_failure sparc-qel-elf-ld big.o -Map /dev/full -o new

COFF is written by the RTEMS tools.

  $ while read -r command; do (ulimit -f 8; expect_failure sparc-qel-rtems4.11-$command); done <<'END'
  > as big.s -o new
  > ld --oformat coff-sparc big.o -o new
  > trasker -O coff-sparc big new
  > strip -o new big
  > END

The archiver's scripts save an archive, and list one on standard output or in a file.

  $ mri() { printf '%s\n' "$@" end | sparc-qel-elf-ar -M; }
  $ (ulimit -f 8; mri 'create new' 'addmod big.o' save) 2>&1; echo $?
  sparc-qel-elf-ar: new: File too large
  9
  $ (ulimit -f 8; mri 'open big.a' 'addmod big.s' save) 2>&1; echo $?
  sparc-qel-elf-ar: big.a: File too large
  9
  $ mri 'open big.a' 'directory big.a (big.o) /dev/full' 2>&1; echo $?
  sparc-qel-elf-ar: /dev/full: No space left on device
  9
  $ expect_failure mri 'open big.a' 'list'
  $ expect_failure mri 'directory big.a'

The driver's temporary files go where TMPDIR says, and go away when a stage or the driver cannot write them: an object
made by the assembler, and a response file of all the inputs when the command line named one.

  $ mkdir temporaries && export TMPDIR=$PWD/temporaries
  $ for n in $(seq 2000); do echo big.o; done > arguments
  $ while read -r command; do (ulimit -f 8; expect_failure sparc-qel-elf-$command); done <<'END'
  > pelk big.s -o new
  > pelk -pipe big.s -o new
  > pelk @arguments -o new
  > END
  $ ls temporaries; rm -r arguments temporaries; unset TMPDIR

The profiler annotates a source of many lines, on standard output or in a copy beside it.

  $ for n in $(seq 3000); do echo "line $n"; done > long.c
  $ printf '%s\n' '.file 1 "long.c"' '.type start, #function' 'start: .loc 1 1' nop '.loc 1 3000' nop '.size start, 8' |
  >   sparc-qel-elf-as -o long.o && sparc-qel-elf-ld -Ttext 0x1000 -e 0x1000 -o long long.o
  $ printf '%s\n' tagged 'blocks 0x1000 5 0x1004 6' 'arc 0x1004 0x1000 2' | "$TESTDIR/../okal/write-gmon" > long.gmon
  $ expect_failure sparc-qel-elf-okal -l -A long long.gmon
  $ (ulimit -f 8; expect_failure sparc-qel-elf-okal -l -A -y long long.gmon); ls long.c*
  long.c
  $ rm long*
  $ diff -r -x before . before

An interrupted program takes its unfinished output with it.

  $ mkfifo source && mkdir work
  $ sparc-qel-elf-as source -o work/new & exec 3> source
  $ kill $! && wait $! 2> /dev/null; echo $?; exec 3>&-; ls work
  143
