This target reports no shared libraries, so the list is empty with or without a program; a pattern that matches
nothing says so, and one that does not compile is refused.

  $ cat > prog.s <<'END'
  > 	.text
  > 	.global	start
  > start:	retl
  > 	 nop
  > END
  $ sparc-qel-elf-as prog.s -o prog.o
  $ sparc-qel-elf-ld -Ttext 0x40000000 -e start -o prog prog.o
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info sharedlibrary' -ex "file $PWD/prog" -ex 'info sharedlibrary' \
  >   -ex 'info sharedlibrary libc' -ex 'info sharedlibrary \(' -ex 'sharedlibrary' -ex 'nosharedlibrary' \
  >   -ex 'show auto-solib-add' -ex 'set solib-search-path /nowhere' -ex 'show solib-search-path' 2>&1
  No shared libraries loaded at this time.
  No shared libraries loaded at this time.
  No shared libraries matched.
  Invalid regexp: Unmatched ( or \(
  Autoloading of shared library symbols is on.
  The search path for loading non-absolute shared library symbol files is /nowhere.
