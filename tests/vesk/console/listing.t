Without a program there is nothing to list, edit or disassemble around.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'list' -ex 'list 10,20' -ex 'edit' -ex 'edit main'
  No symbol table is loaded.  Use the "file" command.
  No symbol table is loaded.  Use the "file" command.
  No default source file yet.
  No symbol table is loaded.  Use the "file" command.

The disassembler's modifiers are checked first; a range needs no function, but its memory must be readable.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'disassemble /' -ex 'disassemble /x 4' -ex 'disassemble' \
  >   -ex 'disassemble 0x1000' -ex 'disassemble /r 0x1000,+8'
  Missing modifier.
  Invalid disassembly modifier.
  No frame selected.
  No function contains specified address.
  Dump of assembler code from 0x1000 to 0x1008:
     0x00001000:\tCannot access memory at address 0x1000 (esc)

In XDB compatibility mode "v" lists and "va" disassembles; in DBX compatibility mode "file" lists too.

  $ sparc-qel-elf-vesk -nx -q -batch --xdb -ex 'help v' | head -n 1
  List specified function or line.
  $ sparc-qel-elf-vesk -nx -q -batch --xdb -ex 'help va' | head -n 1
  Disassemble a specified section of memory.
  $ sparc-qel-elf-vesk -nx -q -batch --dbx -ex 'help file' | head -n 1
  List specified function or line.
