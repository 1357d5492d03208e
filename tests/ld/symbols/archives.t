  $ . "$TESTDIR/../programs.sh"
  $ members() { ld -t start.o "$@" -o program | sed -n 's/^(.*)//p' | xargs; }

Members are linked in the order in which passes over the map find them wanted: what a member needs from further on
comes in the same pass, and what it needs from further back in the next.

  $ object main "$(forwards main c)"
  $ object a "$(forwards a e)"; object b "$(forwards b a)"; object c "$(forwards c d)"
  $ object d "$(forwards d b)"; object e "$(returns e 0)"; object unused "$(forwards unused missing)"
  $ ar rcs lib.a a.o b.o unused.o c.o d.o e.o
  $ members main.o lib.a; run main.o lib.a
  c.o d.o b.o a.o e.o
  5

An archive satisfies only what comes before it, unless it is in a group.

  $ ar rcs one.a a.o c.o; ar rcs two.a b.o d.o e.o
  $ run main.o one.a two.a 2>&1 | tail -1
  (.text+0x4): undefined reference to `a'
  $ run main.o --start-group one.a two.a --end-group
  5

A weak reference pulls nothing in, until a later member makes it a strong one.

  $ object maybe '.weak e; .data; .word e' "$(returns main 0)"
  $ ar rcs late.a e.o a.o
  $ members maybe.o late.a
  
  $ members maybe.o -u a late.a
  a.o e.o

A common symbol pulls in a definition of data, but neither another common symbol nor a function.

  $ object user '.common x, 4, 4; .common y, 4, 4; .common z, 4, 4' "$(returns main 0)"
  $ object x '.common x, 8, 4'; object y "$(returns y 0)"; object z '.data; .align 4; .global z; z: .word 1'
  $ ar rcs commons.a x.o y.o z.o
  $ members user.o commons.a
  z.o

It does so in a later pass too, when the common symbol has replaced a weak definition.

  $ object feeble '.weak z; .data; z: .word 0' .text "$(forwards c d)"; object claim '.common z, 4, 4' "$(forwards d e)"
  $ ar rcs passes.a z.o e.o feeble.o claim.o
  $ members main.o passes.a
  feeble.o claim.o z.o e.o

A member is linked once, even when the definition that it was linked for went with a discarded group.

  $ group='.section .text.g, "axG", @progbits, g, comdat'
  $ object first "$group" nop; object second "$(forwards other e)" "$group" "$(returns c 1)"; object late "$(returns c 2)"
  $ ar rcs again.a second.o e.o
  $ run main.o first.o --start-group again.a --end-group late.o
  3

A default version satisfies a plain reference.

  $ object versioned "$(returns impl 8)" '.symver impl, c@@V1'
  $ ar rcs versioned.a versioned.o
  $ run main.o versioned.a
  9

An archive needs a map, unless it is empty.

  $ ar rcS bare.a c.o
  $ run main.o bare.a
  bare.a: error adding symbols: Archive has no index; run ranlib to add one
  [1]
  $ printf '!<arch>\n' > empty.a
  $ run main.o empty.a lib.a
  5
