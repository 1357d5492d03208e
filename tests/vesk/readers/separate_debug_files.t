A program whose debugging information is kept in another file, named by its debug link with the file's CRC. The
file beside the program has another CRC: it is refused with a warning, and the copy in the ".debug" folder is taken
as the program's separate debug file, whose record comes just before the program's.

  $ . "$TESTDIR/../one_function.sh"
  $ start_source prog < /dev/null
  $ link_start prog
  $ sparc-qel-elf-ld -Ttext 0x40001000 -e start -o other prog.o
  $ mkdir .debug && cp prog .debug/prog.debug && cp other prog.debug
  $ sparc-qel-elf-trasker --add-gnu-debuglink=.debug/prog.debug prog stripped
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/stripped" -ex 'maintenance print objfiles' 2>&1 \
  >   | sed -e "s#$PWD#/WORK#g" -e 's/at 0x[0-9a-f]*/at ADDR/g'
  warning: the debug information found in "/WORK/prog.debug" does not match "/WORK/stripped" (CRC mismatch).
  
  
  Object file /WORK/.debug/prog.debug:  Objfile at ADDR, orx at ADDR, 4 minsyms
  
  
  Object file /WORK/stripped:  Objfile at ADDR, orx at ADDR, 4 minsyms
  

A link that names the program itself is never taken.

  $ cp prog self && sparc-qel-elf-trasker --add-gnu-debuglink=self prog linked && mv linked self
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/self" -ex 'maintenance print objfiles' 2>&1 \
  >   | sed -e "s#$PWD#/WORK#g" -e 's/at 0x[0-9a-f]*/at ADDR/g' | grep Object
  Object file /WORK/self:  Objfile at ADDR, orx at ADDR, 4 minsyms

By build ID: the file under ".build-id" in a folder of the setting wins over a debug link that would also have
found one; a build ID of one byte has no folder level, and a file there whose build ID differs is skipped.

  $ sparc-qel-elf-ld --build-id=0xa1b2c3 -Ttext 0x40000000 -e start -o bid prog.o
  $ mkdir -p dbg/.build-id/a1 && cp bid dbg/.build-id/a1/b2c3.debug
  $ sparc-qel-elf-trasker --add-gnu-debuglink=prog bid linked
  $ sparc-qel-elf-vesk -nx -q -batch -ex "set debug-file-directory /nowhere:$PWD/dbg" -ex "file $PWD/linked" \
  >   -ex 'maintenance print objfiles' 2>&1 | sed -e "s#$PWD#/WORK#g" -e 's/at 0x[0-9a-f]*/at ADDR/g' | grep Object
  Object file /WORK/dbg/.build-id/a1/b2c3.debug:  Objfile at ADDR, orx at ADDR, 4 minsyms
  Object file /WORK/linked:  Objfile at ADDR, orx at ADDR, 4 minsyms
  $ sparc-qel-elf-ld --build-id=0x0a -Ttext 0x40000000 -e start -o one prog.o
  $ cp prog dbg/.build-id/0a.debug
  $ sparc-qel-elf-vesk -nx -q -batch -ex "set debug-file-directory $PWD/dbg" -ex "file $PWD/one" 2>&1 \
  >   | sed "s#$PWD#/WORK#g"
  warning: File "/WORK/dbg/.build-id/0a.debug" has no build-id, file skipped

A compressed mini symbol table is noticed each time the file's symbols are read, but this system cannot read it.

  $ printf 'xz' > mini.bin
  $ sparc-qel-elf-trasker --add-section .gnu_debugdata=mini.bin prog mini
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/mini" -ex "file $PWD/mini"
  warning: Cannot parse .gnu_debugdata section; LZMA support was disabled at compile time
  warning: Cannot parse .gnu_debugdata section; LZMA support was disabled at compile time

It is not looked at in a file that has a separate debug file, nor in the debug file itself.

  $ sparc-qel-elf-trasker --add-section .gnu_debugdata=mini.bin prog .debug/mini.debug
  $ sparc-qel-elf-trasker --add-gnu-debuglink=.debug/mini.debug mini linked-mini
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/linked-mini" -ex 'maintenance print objfiles' 2>&1 \
  >   | sed -e "s#$PWD#/WORK#g" -e 's/at 0x[0-9a-f]*/at ADDR/g' | grep -e Object -e warning
  Object file /WORK/.debug/mini.debug:  Objfile at ADDR, orx at ADDR, 4 minsyms
  Object file /WORK/linked-mini:  Objfile at ADDR, orx at ADDR, 4 minsyms

The search's folders are a setting.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show debug-file-directory' -ex 'set debug-file-directory /a:/b' \
  >   -ex 'show debug-file-directory' | sed 's#"/.*lib/debug"#"PREFIX/lib/debug"#'
  The directory where separate debug symbols are searched for is "PREFIX/lib/debug".
  The directory where separate debug symbols are searched for is "/a:/b".

A link that names a pipe or a device is not opened for reading: the program loads, with no debug file.

  $ mkdir piped && cp prog piped/prog && mkfifo piped/prog.debug
  $ sparc-qel-elf-trasker --add-gnu-debuglink=.debug/prog.debug piped/prog piped/linked
  $ timeout 20 sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/piped/linked" -ex 'info symbol start' 2>&1
  start in section .text
