`maintenance print type` dumps the raw type chain of a type that it names; the node addresses are the debugger's own.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print type unsigned int' | grep -v 0x
  length 4
  flags TYPE_FLAG_UNSIGNED
  vptr_fieldno -1
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print type unsigned int' | grep -E '^(name|code|length)'
  name 'unsigned int' (0x*) (glob)
  code 0x8 (TYPE_CODE_INT)
  length 4

Any expression names the type of its value, which is not computed; a name that is neither a type nor a symbol is
an error, and no argument at all does nothing.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print type 1 / 0 + 2u' | grep -E '^(name|code)'
  name 'unsigned int' (0x*) (glob)
  code 0x8 (TYPE_CODE_INT)
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print type nosuch' -ex 'maintenance print type'
  No symbol table is loaded.  Use the "file" command.
