With --relax, a call whose delay slot gives up the return address becomes a branch. A program for V9 processors gets
the predicted branch while the target lies within its reach, and the plain one beyond. Each runs to its exit status.

  $ printf '.global f\nf: movrz %%g0, 42, %%o0\n mov 1, %%g1\n ta 0x10\n' > v9.s
  $ printf '.global f\nf: mov 42, %%o0\n mov 1, %%g1\n ta 0x10\n' > v8.s
  $ start() { printf '.global _start\n_start: save %%sp, -96, %%sp\n call f\n restore\n%s\n' "$1" > start.s; }
  $ link() {
  >   sparc-qel-elf-as $1 start.s -o start.o && sparc-qel-elf-as $1 $2.s -o $2.o
  >   sparc-qel-elf-ld --relax -Ttext 0x10000 start.o $2.o -o program
  >   sparc-qel-elf-feyl -s -j .text program | awk '$1 ~ /^0*10000$/ { print $3 }'
  > }

  $ start ''
  $ link -Av8 v8; qemu-sparc ./program; echo $?
  10800002
  42
  $ link -Av8plus v9; qemu-sparc32plus ./program; echo $?
  10680002
  42
  $ start '.skip 0x100000'
  $ link -Av8plus v9; qemu-sparc32plus ./program; echo $?
  10840002
  42
