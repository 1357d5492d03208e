The maintenance prefix, also as mt, lists its subcommands when given none.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'mt' | head -3
  "maintenance" must be followed by the name of a maintenance command.
  List of maintenance subcommands:
  

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance demangle' -ex 'maintenance demangle _Z3fooi' \
  >   -ex 'maintenance demangle nothing_mangled'
  "maintenance demangle" takes an argument to demangle.
  foo(int)
  Can't demangle "nothing_mangled"

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance translate-address' -ex 'maintenance translate-address .text' \
  >   -ex 'maintenance translate-address .text 4' -ex 'maintenance translate-address 4096'
  requires argument (address or section + address)
  Need to specify <section-name> and <address>
  Unknown section .text.
  no symbol at 0x1000

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance time' -ex 'maintenance space' -ex 'maintenance deprecate' \
  >   -ex 'maintenance deprecate nosuchcommand'
  "maintenance time" takes a numeric argument.
  "maintenance space" takes a numeric argument.
  "maintenance deprecate" takes an argument,
  the command you want to deprecate, and optionally the replacement command
  enclosed in quotes.
  Can't find command 'nosuchcommand' to deprecate.

A deprecated command warns, naming its replacement.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance deprecate maintenance space "mt set per-command space"' \
  >   -ex 'mt space'
  Warning: command 'maintenance space' (mt) is deprecated.
  Use 'mt set per-command space'.
  
  "maintenance space" takes a numeric argument.

Setting per-command statistics to a word that is no boolean is refused.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance set per-command maybe'
  Bad value for 'mt set per-command no'.

No object file is open until one is loaded, and with no executable there are no sections to list.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance info orxs' -ex 'mt i sections' | sed 's/ *$//'
  Refcount   Address            Filename
