The maintenance dumps of a program that has minimal symbols only: its record, its statistics (counters that are zero
are left out), and no symbol tables, full or partial, to list or check.

  $ . "$TESTDIR/../one_function.sh"
  $ start_source prog <<'END'
  > 	.data
  > 	.global	counter
  > counter:	.word	1
  > END
  $ link_start prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'maintenance print objfiles' \
  >   -ex 'maintenance print objfiles nomatch' -ex 'maintenance info symtabs' -ex 'maintenance check-symtabs' \
  >   -ex 'maintenance info psymtabs' -ex 'maintenance check-psymtabs' -ex 'maintenance expand-symtabs' \
  >   -ex 'maintenance print statistics' 2>&1 | sed -e "s#$PWD#/WORK#" -e 's/0x[0-9a-f]*/ADDR/g' | sed -n '1,11p'
  
  Object file /WORK/prog:  Objfile at ADDR, orx at ADDR, 5 minsyms
  
  Statistics for '/WORK/prog':
    Number of "minimal" symbols read: 5
    Number of symbol tables: 0
    Number of symbol tables with line tables: 0
    Number of symbol tables with blockvectors: 0
    Total memory used for objfile obstack: 4064
    Total memory used for ORX obstack: 0
    Total memory used for psymbol cache: 0

The byte caches follow, one for each kind of name.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'maintenance print statistics' \
  >   | sed "s#$PWD#/WORK#" | grep -e '^Byte' -e "^  Cached"
  Byte cache statistics for '/WORK/prog':
    Cached 'partial symbol cache' statistics:
    Cached 'preprocessor macro cache' statistics:
    Cached 'file name cache' statistics:

The dumps to files need a file name; expansion takes at most one expression, which the C library's old interface
compiles.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'maintenance print symbols' \
  >   -ex 'maintenance print psymbols' -ex 'maintenance expand-symtabs a b' -ex 'maintenance info psymtabs \(' \
  >   -ex 'maintenance print symbols syms.txt' -ex 'maintenance print psymbols psyms.txt' \
  >   -ex 'maintenance print psymbols /nonexistent/psyms.txt'
  Arguments missing: an output file name and an optional symbol file name
  print-psymbols takes an output file name and optional symbol file name
  Extra arguments after regexp.
  Unmatched ( or \(
  /nonexistent/psyms.txt: No such file or directory.
  $ wc -c < syms.txt; wc -c < psyms.txt
  0
  0
