No command of the debugger writes over a file it is reading, by whatever name the file is reached: the program, a
sourced script, a trace file. Each such write is refused before the file is opened, and the file stays whole.

  $ . "$TESTDIR/../one_function.sh"
  $ start_source prog < /dev/null
  $ link_start prog
  $ cp prog prog.orig && ln -s prog alias
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1 | sed "s#$PWD#/WORK#g"; }
  $ vesk -ex 'break start' -ex 'save breakpoints prog' -ex 'dump binary value prog 1' \
  >   -ex 'dump binary memory alias 0x40000000 0x40000008' -ex 'dump ihex memory prog 0x40000000 0x40000008' \
  >   -ex 'set logging file ./prog' -ex 'set logging on' -ex 'maintenance print symbols alias' -ex 'tsave prog' \
  >   -ex 'interpreter-exec mi "-trace-save prog"' prog
  Breakpoint 1 at 0x40000000
  Refusing to write over "prog", which the debugger is reading.
  Refusing to write over "prog", which the debugger is reading.
  Refusing to write over "alias", which the debugger is reading.
  Refusing to write over "prog", which the debugger is reading.
  Refusing to write over "./prog", which the debugger is reading.
  Refusing to write over "alias", which the debugger is reading.
  Refusing to write over "prog", which the debugger is reading.
  ^error,msg="Refusing to write over \"prog\", which the debugger is reading."
  $ cmp prog prog.orig

A trace file being read is not saved over either.

  $ python3 -c "import sys; sys.stdout.buffer.write(b'\x7fTRACE0\nR 120\nstatus 0;tframes:0\n\n\0\0\0\0')" > run.tf
  $ cp run.tf run.orig
  $ vesk -ex 'target tfile run.tf' -ex 'tsave run.tf' -ex 'tsave copy.tf' prog
  warning: No traceframes present in this file.
  Refusing to write over "run.tf", which the debugger is reading.
  $ cmp run.tf run.orig && test -s copy.tf

Writing elsewhere still works, and so does writing a file again once the debugger no longer reads it.

  $ vesk -ex 'dump binary value other.bin 1' -ex 'file' -ex 'dump binary value prog 2' prog
  $ od -An -tx1 other.bin prog
   00 00 00 01 00 00 00 02

A sourced script cannot log over itself.

  $ printf 'set logging file script.vesk\nset logging overwrite on\nset logging on\necho done\\n\n' > script.vesk
  $ cp script.vesk script.orig
  $ vesk -x script.vesk
  script.vesk:3: Error in sourced command file:
  Refusing to write over "script.vesk", which the debugger is reading.
  $ cmp script.vesk script.orig

Nor are the program's source files, listed or not, by whatever name, nor the file the debugger logs to: a dump or a
save into the log would cut what was logged so far.

  $ printf 'int main(void) { return 0; }\n' > walk.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g walk.c -o walk
  $ cp walk.c walk.orig && ln -s walk.c link-to-walk.c && ln walk.c hard-link.c
  $ vesk -ex 'break main' -ex 'save breakpoints walk.c' -ex 'save breakpoints link-to-walk.c' \
  >   -ex 'save breakpoints hard-link.c' -ex 'list main' -ex 'save breakpoints ./walk.c' \
  >   -ex 'save breakpoints link-to-walk.c' -ex 'set logging file log.txt' -ex 'set logging on' \
  >   -ex 'dump value log.txt 1' -ex 'append value log.txt 1' -ex 'save breakpoints log.txt' \
  >   -ex 'echo still logging\n' -ex 'set logging off' walk | sed 's/0x[0-9a-f]*/ADDRESS/'
  Breakpoint 1 at ADDRESS: file walk.c, line 1.
  Refusing to write over "walk.c", which the debugger is reading.
  Refusing to write over "link-to-walk.c", which the debugger is reading.
  Refusing to write over "hard-link.c", which the debugger is reading.
  1\tint main(void) { return 0; } (esc)
  Refusing to write over "./walk.c", which the debugger is reading.
  Refusing to write over "link-to-walk.c", which the debugger is reading.
  Refusing to write over "log.txt", which the debugger is logging to.
  Refusing to write over "log.txt", which the debugger is logging to.
  Refusing to write over "log.txt", which the debugger is logging to.
  still logging
  $ cmp walk.c walk.orig
  $ cat log.txt
  Refusing to write over "log.txt", which the debugger is logging to.
  Refusing to write over "log.txt", which the debugger is logging to.
  Refusing to write over "log.txt", which the debugger is logging to.
  still logging
  $ vesk -ex 'save breakpoints walk.bp' -ex 'break main' -ex 'save breakpoints walk.bp' walk > /dev/null
  $ cat walk.bp
  break main

A file saved again stays the file it was: private if it was, and reached by the same links.

  $ chmod 600 walk.bp && ln -s walk.bp bp-link
  $ vesk -ex 'break walk.c:1' -ex 'save breakpoints bp-link' walk > /dev/null
  $ test -L bp-link && stat -c %a walk.bp && cat walk.bp
  600
  break walk.c:1
  $ ln walk.bp bp-hard
  $ vesk -ex 'break main' -ex 'save breakpoints walk.bp' walk > /dev/null
  $ stat -c '%a %h' walk.bp && cat bp-hard
  600 2
  break main
