Each section here has one byte that is not zero, which shows where it has gone.

  $ . "$TESTDIR/../layouts.sh"
  $ object b "$(section .s.c a 0xbc)" '.section .s.a, "a"; .align 4; .byte 0xba' "$(section .t aw 0xb7)"
  $ object a "$(section .s.b a 0xab)" "$(section .s.a a 0xaa)" "$(section .s.10 a 0xa1)"
  $ object m "$(section .s.a a 0xca)" '.global member; member:'
  $ ar rcs lib.a m.o
  $ order() {
  >   lay_out "SECTIONS { .out : SUBALIGN(1) { $1 } /DISCARD/ : { *(*) } }" b.o a.o -u member lib.a "${@:2}" &&
  >     describe .out out | tr -d ' ' | fold -2 | grep -v 00 | xargs
  > }

Sections come in link order, and go to the first statement that selects them.

  $ order '*(.s.a .s.c)'; order '*(.s.b) *(.s.?)'; order '[ .s.[bc] , .*0 ]'
  bc ba aa ca
  ab bc ba aa ca
  bc ab a1

Files are chosen by pattern, by name, or by their archive.

  $ order 'a.o(.s.a) lib.a(.s.a) b.o'; order 'lib.a:(.s.a) :*(.s.a)'; order '*.a:m.o(.s.*)'
  aa ca bc ba b7
  ca ba aa
  ca
  $ order '*(EXCLUDE_FILE(b.o lib.a) .s.a)'; order 'INPUT_SECTION_FLAGS(SHF_ALLOC & !SHF_WRITE) b.o'
  aa
  bc ba

Sorting keeps the link order among equals.

  $ order '*(SORT(.s.*))'; order 'SORT(*)(.s.?)'; order 'SORT(*)(SORT(.s.?))'
  a1 ba aa ca ab bc
  ab aa bc ba ca
  aa ab ba bc ca
  $ order '*(SORT_BY_ALIGNMENT(.s.[bc]) SORT_BY_ALIGNMENT(.s.a))'; order '*(SORT_BY_ALIGNMENT(.s.?))' --sort-section name
  ba bc ab aa ca
  ba aa ca ab bc
  $ order '*(.s.[bc])' --sort-section name; order '*(SORT_NONE(.s.[bc]))' --sort-section name
  ab bc
  bc ab
  $ object p "$(section .init_array.200 a 3)" "$(section .ctors.65435 a 2)" "$(section .init_array.30 a 1)"
  $ order '*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*))' p.o
  01 02 03

A conditional output section exists only if all that it selects is as it asks, and --unique keeps a section apart.

  $ lay_out 'SECTIONS { .ro : ONLY_IF_RO { *(.s.c .t) } .rw : ONLY_IF_RW { *(.s.c .t) } .s : { *(.s.*) } }' b.o a.o --unique=.s.a
  $ describe names out
  .rw .s .s.a .s.a

Common symbols can be sorted by their alignment.

  $ object c '.common one, 1, 1; .common eight, 8, 8; .common two, 2, 2'
  $ lay_out '' c.o --sort-common; values eight two one
  0 8 a
  $ lay_out '' c.o --sort-common=ascending; values one two eight
  0 2 8
