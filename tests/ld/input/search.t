  $ . "$TESTDIR/../layouts.sh"
  $ object main "$(forwards main f)"
  $ object 123 "$(returns f 4)"
  $ mkdir one two; ar rcs two/libf.a 123.o
  $ tried() { ld --verbose start.o main.o "$@" 2>&1 | sed -n 's/^attempt to open \(.*lib.*\) .*/\1/p' | xargs; }

Each directory is asked for a shared library and then for an archive.

  $ tried -L one -L =two -lf
  one/libf.so one/libf.a two/libf.so two/libf.a
  $ tried -nostdlib -Y P,two -L one --push-state -Bstatic -lf --pop-state -lg
  one/libf.a two/libf.a one/libg.so one/libg.a two/libg.so two/libg.a
  $ tried -static -nostdlib -L one -A V8 -lf
  one/libf.a one/libfv8.a
  $ run main.o -L two -l:libf.a -t
  ld: mode elf32_sparc
  start.o
  main.o
  (two/libf.a)123.o
  5

A leading "=" stands for the sysroot, which is empty, in the name of a file as in that of a directory.

  $ run =main.o -L =two -lf
  5

All missing files are reported, once.

  $ ld -\( start.o none.o -lnone -\)
  ld: cannot find none.o: No such file or directory
  ld: cannot find -lnone
  [1]

A file that is no object is read as a script, unless it is a library for another format.

  $ echo 'OUTPUT_FORMAT(srec)' > one/libf.a
  $ printf 'OUTPUT_FORMAT(elf32-sparc) GROUP(\n123.o\nmain.o)' > two/libscript.a
  $ run main.o -L one -L two -lf
  ld: skipping incompatible one/libf.a when searching for -lf
  5
  $ run -L two -lscript
  5
  $ printf 'INPUT(\n\nmain.o) oops' > bad; ld bad
  ld:bad: file format not recognized; treating as linker script
  ld:bad:3: syntax error
  [1]
  $ printf '\001' > binary; ld binary
  binary: file not recognized: File format not recognized
  [1]
  $ echo 'INPUT(b)' > a; echo 'INPUT(./a)' > b; ld a
  ld: linker script ./a names itself as an input
  [1]
  $ echo 'SECTIONS { .extra : { LONG(1) } }' > extra; run main.o 123.o extra
  ld: warning: extra contains output sections; did you forget -T?
  5

Scripts name inputs in several ways, and are themselves looked for in the library directories.

  $ echo 'STARTUP(main.o) INCLUDE rest.ld' > first.ld
  $ echo 'SECTIONS { .text 0x100 : { *(.text) 123.o(.text) } }' > two/rest.ld
  $ ld -L two start.o -T first.ld -t -o out | xargs
  ld: mode elf32_sparc main.o start.o 123.o
  $ echo 'INCLUDE loop.ld' > loop.ld; ld -T loop.ld
  :includes nested too deeply
  [1]
  $ ld -T none.ld
  ld: cannot open linker script file none.ld: No such file or directory
  [1]

Groups nest deeply, and one that is left open is closed.

  $ run $(printf -- '-( %.0s' $(seq 30)) two/libf.a main.o
  5

Raw data can be an input, and only the symbols of a finished program.

  $ printf abc > blob
  $ lay_out 'SECTIONS { .data 0x100 : { *(.data) } }' -b binary blob --oformat elf32-sparc && describe .data out
  616263
  $ mv out rom; lay_out 'x = _binary_blob_end;' -R rom && values x && describe sections out
  103
