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

In a program, an address is named by the symbol at or before it, with the offset in decimal and the section; a
section named first restricts the search to it.

  $ cat > prog.c <<'END'
  > int counter;
  > static int helper(int x) { return x + 1; }
  > int main(void) { return helper(counter); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ main=$(sparc-qel-elf-nm prog | sed -n 's/ T main$//p')
  $ sparc-qel-elf-vesk -nx -q -batch -ex "maintenance translate-address 0x$main + 10" \
  >   -ex 'maintenance translate-address .bss &counter' -ex "maintenance translate-address .data 0x$main" prog | sed "s/$main/MAIN/"
  main + 10 in section .text
  counter + 0 in section .bss
  no symbol at .data:0xMAIN

The symbol-table statistics count the program's tables: one file, one primary table, and the global, file and two
function blocks.

  $ printf 'maintenance set per-command symtab on\nbreak helper\n' | sparc-qel-elf-vesk -nx -q prog 2>&1 | grep -o '#symtabs.*'
  #symtabs: 1 (+0), #primary symtabs: 1 (+0), #blocks: 4 (+0)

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
