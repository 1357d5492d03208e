A label that the optimiser kept in the debugging information but whose code it removed names no place to stop at:
`break` on it says so, from the console and from MI, where a label that is there stops at its code and one that
the function does not have is still not found.

  $ cp "$TESTDIR/samples/unwind.c" unwind.c
  $ for o in -O0 -Og; do sparc-qel-elf-pelk -specs=leon3.specs -g $o unwind.c -o unwind$o; done
  $ sparc-qel-elf-vesk -nx -q -batch unwind-O0 -ex 'break dev_start:out' 2>&1
  Breakpoint 1 at 0x4*: file unwind.c, line 52. (glob)
  $ sparc-qel-elf-vesk -nx -q -batch unwind-Og -ex 'break dev_start:out' -ex 'break dev_start:nosuch' -ex 'info breakpoints' 2>&1 |
  >   grep -v '^Make breakpoint pending'
  Label "out" in function "dev_start" has no code.
  No label "nosuch" defined in function "dev_start".
  No breakpoints or watchpoints.
  $ echo '-break-insert dev_start:out' | sparc-qel-elf-vesk -nx -q -i=mi unwind-Og | grep '^\^error'
  ^error,msg="Label \"out\" in function \"dev_start\" has no code."
