  $ cat > inlined.c <<'END'
  > extern volatile int port;
  > static inline void inner(void) {
  >   __asm__ volatile(".global here; here: nop");
  > }
  > static inline void outer(void) { inner(); port = 1; }
  > volatile int port;
  > void _start(void) {
  >   outer();
  > }
  > END
  $ sparc-qel-elf-pelk -O2 -g -nostdlib inlined.c -o inlined
  $ here=$(sparc-qel-elf-nm inlined | sed -n 's/ T here//p') start=$(sparc-qel-elf-nm inlined | sed -n 's/ T _start//p')
  $ lokat() { sparc-qel-elf-lokat -s -e inlined "$@"; }

An address gives its line, its function and the calls that it was inlined for.

  $ lokat -f $here 0
  inner
  inlined.c:3
  ??
  ??:0
  $ lokat -afip 0x$here | sed "s/$here/HERE/"
  0xHERE: inner at inlined.c:3
   (inlined by) outer at inlined.c:5
   (inlined by) _start at inlined.c:8
  $ lokat -j .text $(printf %x $((0x$here - 0x$start))) 1000
  inlined.c:3
  ??:0

Over a pipe each line gets one answer, however long it is, before the next is read.

  $ coproc lokat
  $ printf '%200s\n' $here >&${COPROC[1]}; read -t 60 answer <&${COPROC[0]}; echo $answer
  inlined.c:3
  $ echo 0 >&${COPROC[1]}; read -t 60 answer <&${COPROC[0]}; echo $answer
  ??:0
  $ exec {COPROC[1]}>&-; wait

Split off, the debugging information is found through its link. Without the link nothing names the file, because
stripping the debugging symbols takes the file symbol too.

  $ sparc-qel-elf-trasker --only-keep-debug inlined inlined.debug && sparc-qel-elf-strip -g inlined && lokat $here
  ??:?
  $ sparc-qel-elf-trasker --add-gnu-debuglink=inlined.debug inlined && lokat $here
  inlined.c:3

  $ lokat -j .nothing 0
  sparc-qel-elf-lokat: inlined: cannot find section .nothing
  [1]

A program that is no object is refused.

  $ echo text > text && sparc-qel-elf-lokat -e text 0
  sparc-qel-elf-lokat: text: File format not recognized
  [1]
