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
  > ar t big.a
  > ar p big.a
  > nm big
  > size big
  > strings big
  > lokat -e big 0
  > unwick _Z1fv
  > trasker --info
  > strip --help
  > ranlib --help
  > okal -b big gmon.out
  > pelk -dumpspecs
  > pelk++ -dumpspecs
  > cpp big.c
  > pelk-ar t big.a
  > pelk-nm big
  > pelk-ranlib --help
  > yenth --help
  > yenth -n big.c
  > END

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
  > pelk -c big.s -o new
  > ld big.o -o new
  > ld -r big.o -o new
  > ld --oformat binary big.o -o new
  > trasker big new
  > trasker -O srec big new
  > trasker -O ihex big new
  > trasker -O binary big new
  > trasker --dump-section .text=new big
  > trasker -R .data big.a
  > strip big
  > strip big -o new
  > ar rc new big.o
  > ar q big.a big.s
  > ar x big.a
  > ar m big.a big.o
  > ranlib big.a
  > okal -s big gmon.out
  > yenth big.c
  > cpp big.c -o new
  > pelk++ -c big.s -o new
  > pelk-ar rc new big.o
  > pelk-ranlib big.a
  > END
  $ expect_failure sparc-qel-elf-ld big.o -o /dev/full
  $ expect_failure sparc-qel-elf-ld big.o -Map /dev/full -o new
  $ diff -r -x before . before

An interrupted program takes its unfinished output with it.

  $ mkfifo source && mkdir work
  $ sparc-qel-elf-as source -o work/new & exec 3> source
  $ kill $! && wait $! 2> /dev/null; echo $?; exec 3>&-; ls work
  143
