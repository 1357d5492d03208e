A program without debugging information, made by the assembler and the linker: two global functions, a static one
with no size, a variable and the linker's own symbols.

  $ cat > prog.s <<'END'
  > 	.text
  > 	.global	start, helper
  > 	.type	start, #function
  > start:	call	helper
  > 	 nop
  > 	.size	start, .-start
  > 	.type	helper, #function
  > helper:	retl
  > 	 nop
  > 	.size	helper, .-helper
  > inner:	nop
  > 	.data
  > 	.global	counter
  > counter:	.word	1
  > 	.set	limit, 0x40
  > 	.global	limit
  > END
  $ sparc-qel-elf-as prog.s -o prog.o
  $ sparc-qel-elf-ld -Ttext 0x40000000 -e start -o prog prog.o

At a terminal, file says what it reads; a second file asks nothing while only minimal symbols are loaded, and
symbol-file without a name discards them.

  $ cat > steps <<STEPS
  > expect (vesk) 
  > send set width 0\n
  > expect (vesk) 
  > send file $PWD/prog\n
  > expect done.
  > expect (vesk) 
  > send file $PWD/prog\n
  > expect done.
  > expect (vesk) 
  > send symbol-file\n
  > expect No symbol file now.
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps | sed "s#$PWD#/WORK#"
  (vesk) 
  set width 0
  (vesk) 
  file /WORK/prog
  Reading symbols from /WORK/prog...(no debugging symbols found)...done.
  
  (vesk) 
  file /WORK/prog
  Reading symbols from /WORK/prog...(no debugging symbols found)...done.
  
  (vesk) 
  symbol-file
  No symbol file now.
  
  (vesk) 
  exit 0

In batch mode nothing is said. The functions are listed in address order with eight hexadecimal digits, the
variables among them that match, and the absolute symbol as a type.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'info functions' -ex 'info variables count' \
  >   -ex 'info types' -ex 'info functions \(' -ex 'info functions zzz'
  All defined functions:
  
  Non-debugging symbols:
  0x40000000  start
  0x40000008  helper
  0x40000010  inner
  All variables matching regular expression "count":
  
  Non-debugging symbols:
  0x40010014  counter
  All defined types:
  
  Non-debugging symbols:
  0x00000040  limit
  Invalid regexp (Unmatched ( or \(): \(
  All functions matching regular expression "zzz":

The minimal symbols dump: index, kind, address, name, section and the source file that the linker kept.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'maintenance print msymbols' \
  >   -ex 'maintenance print msymbols syms.txt' -ex 'maintenance print msymbols other.txt nothing.o'
  print-msymbols takes an output file name and optional symbol file name
  nothing.o: No such file or directory.
  $ sed "s#$PWD#/WORK#" syms.txt
  
  Object file /WORK/prog:
  
  [ 0] A 0x40 limit section *ABS*  prog.o
  [ 1] T 0x40000000 start section .text  prog.o
  [ 2] T 0x40000008 helper section .text  prog.o
  [ 3] t 0x40000010 inner section .text  prog.o
  [ 4] D 0x40010014 counter section .data  prog.o
  [ 5] D 0x40010018 __bss_start section .data  prog.o
  [ 6] D 0x40010018 _edata section .data  prog.o
  [ 7] D 0x40010018 _end section .data  prog.o
  
  
  
The symbol-file command's own errors come before anything is loaded.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'symbol-file -x prog' -ex 'symbol-file -readnow' \
  >   -ex 'symbol-file missing' -ex 'symbol-file prog.s' -ex 'file prog.s' -ex 'info functions'
  unknown option `-x'
  no symbol file name was specified
  missing: No such file or directory.
  `/*/prog.s': can't read symbols: File format not recognized. (glob)
  "/*/prog.s": not in executable format: File format not recognized (glob)
  All defined functions:

Symbol files are read in the object-file format that the user set: read as raw binary, the program has no symbols
and none are loaded.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set davezuzozuza binary' -ex 'symbol-file prog' -ex 'info symbol start' \
  >   -ex 'set davezuzozuza auto' -ex 'symbol-file prog' -ex 'info symbol start'
  Symbol file not read.  Symbol format `binary' unknown.
  No symbol table is loaded.  Use the "file" command.
  start in section .text

With several names, each replaces the one before as the main symbol file.

  $ cp prog other
  $ sparc-qel-elf-vesk -nx -q -batch -ex "symbol-file -readnow $PWD/prog $PWD/other" \
  >   -ex 'maintenance print msymbols syms.txt' && grep 'Object file' syms.txt | sed "s#$PWD#/WORK#"
  Object file /WORK/other:

An object added at a text address: the other sections follow the address given for them, and a section named with
-s but without an address is left out. It is removed by name or by an address inside it, and only the files that
the user added can be removed.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'add-symbol-file' -ex 'add-symbol-file prog.o' \
  >   -ex 'add-symbol-file prog.o 0x1000 -x' -ex 'add-symbol-file prog.o 0x1000 -s .data 0x2000 -s .bss' \
  >   -ex 'info functions' -ex 'remove-symbol-file' -ex 'remove-symbol-file -a' -ex 'remove-symbol-file -a 1 2' \
  >   -ex 'remove-symbol-file prog.o more' -ex 'remove-symbol-file -a 0x3000' -ex 'remove-symbol-file -a 0x1004' \
  >   -ex 'info functions' -ex "file $PWD/prog" -ex "remove-symbol-file $PWD/prog" 2>&1
  add-symbol-file takes a file name and an address
  The address where prog.o has been loaded is missing
  USAGE: add-symbol-file <filename> <textaddress> [-readnow] [-s <secname> <addr>]*
  add symbol table from file "prog.o" at
  \t.text_addr = 0x1000 (esc)
  \t.data_addr = 0x2000 (esc)
  All defined functions:
  
  Non-debugging symbols:
  0x00001000  start
  0x00001008  helper
  0x00001010  inner
  remove-symbol-file: no symbol file provided
  Missing address argument
  Junk after 1
  Junk after prog.o
  No symbol file found
  All defined functions:

With --readnow and verbose messages, file also says so in batch mode; the read-now request expands what there is.

  $ sparc-qel-elf-vesk -nx -q -batch -readnow -ex 'set verbose on' -ex "file $PWD/prog" | sed "s#$PWD#/WORK#"
  Reading symbols from /WORK/prog...expanding to full symbols...(no debugging symbols found)...done.

File-name extensions give source languages; a setting maps one more, or another language to a known one.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set extension-language foo' -ex 'set extension-language .foo' \
  >   -ex 'set extension-language .c fortran' -ex 'set extension-language .vk c++' \
  >   -ex 'show extension-language' -ex 'info extensions' 2>&1 | sed -n '1,7p;$p'
  'foo': Filename extension must begin with '.'
  '.foo': two arguments required -- filename extension and language
  Mapping between filename extension and source language is ".vk c++".
  Filename extensions and the languages they represent:
  
  \t.c\t- fortran (esc)
  \t.d\t- d (esc)
  \t.vk\t- c++ (esc)

The executable's sections give the contents of memory at their addresses, until file without a name forgets it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'disassemble 0x40000000,+12' \
  >   -ex 'disassemble 0x50000000,+4' -ex 'file' -ex 'disassemble 0x40000000,+4' -ex 'info functions' 2>&1
  Dump of assembler code from 0x40000000 to 0x4000000c:
     0x40000000 <start+0>:\tcall  0x40000008 <helper> (esc)
     0x40000004 <start+4>:\tnop  (esc)
     0x40000008 <helper+0>:\tretl  (esc)
  End of assembler dump.
  Dump of assembler code from 0x50000000 to 0x50000004:
     0x50000000:\tCannot access memory at address 0x50000000 (esc)
  Dump of assembler code from 0x40000000 to 0x40000004:
     0x40000000:\tCannot access memory at address 0x40000000 (esc)
  All defined functions:

A file added at an address brings its sections there as memory, and takes them away with its symbols.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'add-symbol-file prog.o 0x1000' \
  >   -ex 'disassemble 0x1008,+4' -ex 'remove-symbol-file -a 0x1008' -ex 'disassemble 0x1008,+4' 2>&1
  add symbol table from file "prog.o" at
  \t.text_addr = 0x1000 (esc)
  Dump of assembler code from 0x1008 to 0x100c:
     0x00001008 <helper+0>:\tretl  (esc)
  End of assembler dump.
  Dump of assembler code from 0x1008 to 0x100c:
     0x00001008:\tCannot access memory at address 0x1008 (esc)

The program spaces, with the executable and the inferiors bound to each; a number that none has is refused.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'maintenance info program-spaces' \
  >   -ex 'maintenance info program-spaces 7' 2>&1 | sed "s#$PWD#/WORK#"
    Id   Executable        
  * 1    /WORK/prog 
  \tBound inferiors: ID 1 (process 0) (esc)
  program space ID 7 not known.

A program's symbols read again after they were discarded are those read the first time: the names that the first
reading filed, shared by everything opened on the same file, went with its symbols.

  $ cat > spaced.cc <<'EOF'
  > namespace ns { int f(int x) { return x + 1; } struct S { int g() { return 2; } }; }
  > int main() { ns::S s; return ns::f(1) + s.g(); }
  > EOF
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 spaced.cc -o spaced
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/spaced" -ex 'maintenance expand-symtabs' -ex 'symbol-file' \
  >   -ex "symbol-file $PWD/spaced" -ex 'maintenance expand-symtabs' -ex 'info functions ns::' -ex 'print ns::f' \
  >   2>&1 | sed "s#$PWD#/WORK#g"
  All functions matching regular expression "ns::":
  
  File spaced.cc:
  int ns::S::g();
  int ns::f(int);
  $1 = {int (int)} 0x* <ns::f(int)> (glob)
