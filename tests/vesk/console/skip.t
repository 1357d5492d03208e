The skip list starts empty, and refuses to act on entries that are not there.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'skip delete' -ex 'skip enable 9'
  Not skipping any files or functions.
  No skiplist entries found with number 9.

A function or file that no loaded program has is added only when the user agrees; in batch mode the question
takes its default, no.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'skip file util.c' -ex 'skip function foo' -ex 'skip delete'
  No source file named util.c.
  Ignore file pending future shared library load? (y or [n]) [answered N; input not from terminal]
  No function found named foo.
  Ignore function pending future shared library load? (y or [n]) [answered N; input not from terminal]
  Not skipping any files or functions.

Without a program there is no current function or file to skip.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'skip' -ex 'skip file'
  No default function now.
  No default file now.
