`maintenance print type` dumps the raw type chain of a type that it names; the node addresses are the debugger's own.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print type unsigned int' | grep -v 0x
  length 4
  flags TYPE_FLAG_UNSIGNED
  vptr_fieldno -1
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print type unsigned int' | grep -E '^(name|code|length)'
  name 'unsigned int' (0x*) (glob)
  code 0x8 (TYPE_CODE_INT)
  length 4

A name that is no type, and no name at all, are errors.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance print type nosuch' -ex 'maintenance print type'
  No symbol "nosuch" in current context.
  Argument required (expression).
