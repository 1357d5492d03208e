  $ . "$TESTDIR/../programs.sh"
  $ object main "$(forwards main f)"
  $ object strong "$(returns f 10)"
  $ object weak "$(returns f 20)" '.weak f'
  $ object weak2 "$(returns f 30)" '.weak f'

A strong definition wins over a weak one in either order, and the first weak one over the second.

  $ run main.o weak.o strong.o; run main.o strong.o weak.o; run main.o weak2.o weak.o
  11
  11
  31

A symbol defined twice, or not at all, fails the link and leaves no output.

  $ rm program; cp strong.o again.o
  $ run main.o strong.o again.o
  again.o: In function `f':
  (.text+0x0): multiple definition of `f'
  strong.o:(.text+0x0): first defined here
  [1]
  $ run main.o
  main.o: In function `main':
  (.text+0x4): undefined reference to `f'
  [1]
  $ test ! -e program

A weak reference to nothing is 0; a hidden one must be defined even where others need not.

  $ object optional '.weak absent; .global main' 'main: set absent + 7, %o0; retl; nop'
  $ run optional.o
  7
  $ object hidden '.hidden absent; .global main' 'main: retl; nop'
  $ run hidden.o
  ld: program: hidden symbol `absent' isn't defined
  ld: final link failed: Bad value
  [1]

Common symbols take the largest size and alignment, and give way to a definition, with a warning if that is less well
aligned.

  $ object reader '.global main' 'main: sethi %hi(v), %o0; retl; ld [%o0 + %lo(v)], %o0' '.common v, 4, 64'
  $ object larger '.common v, 24, 4'
  $ object value '.data; .align 4; .word 0; .global v; v: .word 42'
  $ run reader.o larger.o; nm -S program | grep ' v$'
  0
  [0-9a-f]{6}[048c]0 00000018 B v (re)
  $ run reader.o value.o
  ld: Warning: alignment 4 of symbol `v' in value.o is smaller than 64 in reader.o
  42

Thread-local and ordinary symbols of one name do not mix.

  $ object tls '.section .tdata, "awT"; .global v; v: .word 1'
  $ run tls.o reader.o
  ld: v: TLS definition in tls.o section .tdata mismatches non-TLS reference in reader.o
  reader.o: error adding symbols: Bad value
  [1]

Wrapping redirects references, but not definitions.

  $ object wrapper "$(forwards __wrap_f __real_f)"
  $ run --wrap f main.o wrapper.o strong.o
  12

A warning section speaks once, at the first reference, and stays out of the program. A script may assign to the symbol.

  $ object warned '.section .gnu.warning.f; .asciz "f is unsafe"'
  $ run warned.o main.o strong.o; grep -c unsafe program
  main.o: In function `main':
  (.text+0x4): warning: f is unsafe
  11
  0
  [1]
  $ object other "$(returns g 5)"
  $ run warned.o main.o other.o --defsym f=g 2> /dev/null
  6

Each input's local symbols follow a file symbol, and hidden symbols come between those and the global ones.

  $ object a '.file "a.c"; here: .Ltemporary: nop' "$(returns main 0)"
  $ object b 'there: nop'
  $ echo 'SECTIONS { . = 0x10000; .text : { *(.text) } HIDDEN(inner = .); }' > script
  $ ld -T script a.o b.o -o program; feyl -t program | awk '/^0/ { print $2, $NF }'
  l .text
  l a.c
  l here
  l b.o
  l there
  l 00000000
  l inner
  g main
  $ ld -T script -x a.o b.o -o program; nm program
  00010010 t inner
  00010004 T main

The file header can be found at run time.

  $ object self '.global main' 'main: set __ehdr_start, %o0; retl; ldub [%o0 + 1], %o0'
  $ run self.o
  69

Other output formats are linked too, with the same bytes.

  $ echo 'SECTIONS { .text 0x100 : { *(.text) } }' > script
  $ ld -T script main.o weak.o strong.o -o program; words .text program
  9de3bfa0 40000006 01000000 81c7e008 91ea2001 81c3e008 90102014 81c3e008 9010200a
  $ ld -T script main.o weak.o strong.o --oformat binary -o image; xxd -p -c 4 image | xargs
  9de3bfa0 40000006 01000000 81c7e008 91ea2001 81c3e008 90102014 81c3e008 9010200a
  $ ld -T script main.o --oformat srec -o image 2>&1 | tail -1
  (.text+0x4): undefined reference to `f'

There too a common symbol keeps the strictest alignment that any file asks for.

  $ object strict '.common x, 8, 8; .word x'; object lax '.common x, 1, 1'
  $ echo 'SECTIONS { .text 0x100 : { *(.text) } .bss : { . += 1; *(COMMON) } }' > script
  $ ld -T script strict.o lax.o --oformat binary -o image; xxd -p image
  00000110

Attributes that cannot be written fail the link.

  $ ASFLAGS=-Av8plus object marked 'popc %g1, %g2'
  $ echo 'SECTIONS { .gnu.attributes (NOLOAD) : { *(.gnu.attributes) } }' > script
  $ ld -T script marked.o -o program
  ld: final link failed: Section has no contents
  [1]
