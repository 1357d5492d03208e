Every program that cannot write its output says so and fails, and leaves nothing that looks whole.

  $ printf '.global _start\n_start: nop\n.ascii "some text"\n.skip 20000, 1\n' > big.s
  $ sparc-qel-elf-as big.s -o big.o && sparc-qel-elf-ld big.o -o big && sparc-qel-elf-ar rc big.a big.o
  $ mkdir before && cp big* before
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
  > pelk -dumpspecs
  > yenth --help
  > END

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
  > ar rc new big.o
  > ar q big.a big.s
  > ar x big.a
  > ar m big.a big.o
  > ranlib big.a
  > END
  $ expect_failure sparc-qel-elf-ld big.o -o /dev/full
  $ expect_failure sparc-qel-elf-ld big.o -Map /dev/full -o new
  $ diff -r -x before . before

An interrupted program takes its unfinished output with it.

  $ mkfifo source && mkdir work
  $ sparc-qel-elf-as source -o work/new & exec 3> source
  $ kill $! && wait $! 2> /dev/null; echo $?; exec 3>&-; ls work
  143
