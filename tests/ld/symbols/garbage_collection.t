  $ . "$TESTDIR/../programs.sh"
  $ code() { echo ".section .text.$1, \"ax\""; }
  $ collect() { run --gc-sections --print-gc-sections "$@" 2>&1 | sed 's/^ld: Removing unused section //'; }

What the entry point does not reach is removed, with its undefined references. A file keeps its comments and debugging
sections as long as anything else of it is kept.

  $ object a "$(code main)" "$(forwards main used)" "$(code dead)" "$(forwards dead missing)" '.ident "a"' \
  >   '.section .note.mine, "a", @note; .word 0, 0, 0'
  $ object b "$(code used)" "$(returns used 4)" "$(code spare)" "$(returns spare 0)" '.section .debug_info; .word spare' \
  >   '.section .debug_line.text.used; .word 1' '.section .debug_line.text.spare; .word 2'
  $ object c "$(returns idle 0)" '.ident "c"'
  $ collect a.o b.o c.o
  '.text.dead' in file 'a.o'
  '.text.spare' in file 'b.o'
  '.debug_line.text.spare' in file 'b.o'
  '.text' in file 'c.o'
  '.comment' in file 'c.o'
  5
  $ words .debug_info program
  00000000
  $ collect a.o b.o -u spare
  '.text.dead' in file 'a.o'
  5

A group stays whole when any of its members is used.

  $ object main "$(forwards main used)"
  $ object group '.section .text.first, "axG", @progbits, g, comdat' "$(returns first 1)" \
  >   '.section .text.used, "axG", @progbits, g, comdat' "$(returns used 2)" \
  >   '.section .text.last, "axG", @progbits, g, comdat' "$(returns last 3)"
  $ collect main.o group.o
  3

The bounds of a section keep all sections of that name, in files before and after the reference, and what they use.

  $ object before '.section table, "aw"; .word callee'
  $ object count '.global main' 'main: set __stop_table, %o0; set __start_table, %o1; retl; sub %o0, %o1, %o0'
  $ object after '.section table, "aw"; .word 1, 2' "$(code callee)" "$(returns callee 0)"
  $ collect before.o count.o after.o
  12

A long chain of references needs no deep stack.

  $ awk 'BEGIN { for (i = 0; i < 20000; i++) printf ".section .text.%d, \"ax\"; f%d: ba,a f%d\n", i, i, i + 1 }' > chain.s
  $ object chain '.global main; main: ba,a f0' '.include "chain.s"' 'f20000: retl; mov 9, %o0'
  $ (ulimit -s 512; collect chain.o)
  9

A virtual function is kept only if its slot is called through, in its own table or in an ancestor's. Tables that are
their own ancestors, and slots far beyond a table's end, do no harm.

  $ table() { echo ".section .data.$1, \"aw\"; .global $1; $1: .word $3; .size $1, . - $1; .vtable_inherit $1, $2"; }
  $ functions=$(for f in b0 b1 d0 d1 d2; do code $f; returns $f 0; done)
  $ user='.global main; main: set base, %o0; set derived, %o0; retl; clr %o0'
  $ object virtual "$user" '.vtable_entry base, 4' '.vtable_entry derived, 0x7ffffff0' "$functions" \
  >   "$(table base 0 'b0, b1')" "$(table derived base 'd0, d1, d2')"
  $ collect virtual.o
  '.text.b0' in file 'virtual.o'
  '.text.d0' in file 'virtual.o'
  '.text.d2' in file 'virtual.o'
  0
  $ object cycle "$user" '.vtable_entry base, 4' '.vtable_entry derived, 0' "$functions" \
  >   "$(table base derived 'b0, b1')" "$(table derived base 'd0, d1, d2')"
  $ collect cycle.o
  '.text.d2' in file 'cycle.o'
  0
