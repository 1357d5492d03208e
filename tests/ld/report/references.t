  $ . "$TESTDIR/../layouts.sh"

Sections of a NOCROSSREFS list must not refer to each other, by global or by local symbols.

  $ object in '.section .a, "ax"; own: call far; call own; .word near' '.section .b, "ax"; near: nop' '.text; call far'
  $ object far '.section .b, "ax"; .global far; far: nop'
  $ lay_out 'NOCROSSREFS(.a .b)' in.o far.o
  in.o: In function `own':
  (.a+0x0): prohibited cross reference from .a to `far' in .b
  (.a+0x8): prohibited cross reference from .a to `.b' in .b
  [1]

A symbol can be traced.

  $ lay_out '' in.o far.o -y far
  in.o: reference to far
  far.o: definition of far

Only five undefined references in a row are shown.

  $ object calls '.rept 7; call _Z1fv; .endr' 'call g' 'call _Z1fv'
  $ lay_out '' calls.o 2>&1 | tail -4
  calls.o:(.text+0x10): undefined reference to `f()'
  calls.o:(.text+0x14): more undefined references to `f()' follow
  calls.o:(.text+0x1c): undefined reference to `g'
  calls.o:(.text+0x20): undefined reference to `f()'
  $ lay_out '' calls.o --warn-once --warn-unresolved-symbols --no-demangle --ignore-unresolved-symbol g
  calls.o:(.text+0x0): warning: undefined reference to `_Z1fv'

And only ten overflows, unless the link is verbose.

  $ object bytes '.data; .rept 12; .byte big; .endr'
  $ lay_out 'big = 0x1000;' bytes.o 2>&1 | tail -2
  bytes.o:(.data+0x9): relocation truncated to fit: R_SPARC_8 against symbol `big' defined in *ABS* section in out
  bytes.o:(.data+0xa): additional relocation overflows omitted from the output
  $ lay_out 'big = 0x1000;' bytes.o --verbose 2>&1 | grep -c truncated
  12
  $ lay_out 'big = 0x1000;' bytes.o 2> /dev/null
  [1]
  $ test ! -e out

With debugging information a place is a line, under the name of its function.

  $ printf '.global f\n.type f, #function\nf: nop\ncall x\ncall y\n' > f.s; sparc-qel-elf-as --gdwarf2 f.s -o f.o
  $ cp f.o g.o; lay_out '' f.o g.o 2>&1 | sed "s|$PWD/||" | head -6
  g.o: In function `f':
  f.s:3: multiple definition of `f'
  f.o:f.s:3: first defined here
  f.o: In function `f':
  f.s:4: undefined reference to `x'
  f.s:5: undefined reference to `y'

A file's own warning is given once, and its text is not linked.

  $ object old '.section .gnu.warning; .asciz "too old"'
  $ object main "$(returns main 0)"; run main.o old.o; describe sections program
  old.o: warning: too old
  0
  .text 10054 18
