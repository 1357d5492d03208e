Programs that the compiler builds with debugging information: their DWARF is read into partial symbol tables when
the file is loaded, and a unit is expanded into full symbol tables only when it is needed.

  $ cat > prog.c <<'END'
  > struct point { int x, y; };
  > enum colour { red, green, blue };
  > int global_counter = 3;
  > static int hidden = 4;
  > 
  > static int square(int v) { return v * v; }
  > 
  > int add(struct point p)
  > {
  >   return p.x + p.y + hidden;
  > }
  > 
  > int main(void)
  > {
  >   struct point p = {1, 2};
  >   enum colour c = green;
  >   global_counter += add(p) + square(c);
  >   return global_counter;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ addresses() { sed -e "s#$PWD#/WORK#g" -e 's/0x[0-9a-f]*/ADDRESS/g'; }

At a terminal, file says that it read the symbols.

  $ cat > steps <<STEPS
  > expect (vesk) 
  > send file $PWD/prog\n
  > expect done.
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps | sed "s#$PWD#/WORK#" | sed -n 2,3p
  file /WORK/prog
  Reading symbols from /WORK/prog...done.

Before a unit is needed it has a partial table only. Loading expands the unit of main, whose language the
debugger starts in; listing a function of another unit expands that unit, and that alone.

  $ printf 'int helper(int v)\n{\n  return v + 1;\n}\n' > helper.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c helper.c -o prog2
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog2" -ex 'maintenance info symtabs' -ex 'list helper' \
  >   -ex 'maintenance info symtabs' | addresses | grep -e 'symtab ' -e '^[0-9]'
  \t{ symtab prog.c ((struct symtab *) ADDRESS) (esc)
  1\tint helper(int v) (esc)
  2\t{ (esc)
  3\t  return v + 1; (esc)
  4\t} (esc)
  \t{ symtab helper.c ((struct symtab *) ADDRESS) (esc)
  \t{ symtab prog.c ((struct symtab *) ADDRESS) (esc)

The partial table of the unit names its functions, variables, types and enumerators, each in its list and domain.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex "maintenance print psymbols $PWD/psymbols" &&
  >   awk '/source file prog.c/ { on = 1; next } /^Partial symtab/ { on = 0 } on' psymbols | sed -n '/Global/,$p' |
  >   addresses
    Global partial symbols:
      `add', function, ADDRESS
      `global_counter', static, ADDRESS
      `main', function, ADDRESS
    Static partial symbols:
      `int', type, ADDRESS
      `red', constant int, ADDRESS
      `green', constant int, ADDRESS
      `blue', constant int, ADDRESS
      `unsigned int', type, ADDRESS
      `hidden', static, ADDRESS
      `colour', struct domain, type, ADDRESS
      `square', function, ADDRESS
      `point', struct domain, type, ADDRESS
  

save vesk-index writes the index of the program, which the copier adds to it as its index section. Loaded with
the index, the program gives the same answers, and no partial symbol table is built.

  $ mkdir index
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex "save vesk-index $PWD/index"
  $ od -A d -t u4 --endian=little -N 8 index/prog.vesk-index
  0000000          8         24
  0000008
  $ sparc-qel-elf-trasker --add-section .vesk_index=index/prog.vesk-index prog indexed
  $ questions() {
  >   sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/$1" -ex 'list add' -ex 'info line main' -ex 'info line add' \
  >     -ex 'info source' -ex 'list prog.c:10,12' -ex 'info functions ^(add|main|square)$' \
  >     -ex 'info variables ^(global_counter|hidden)$' -ex 'info types ^point$' -ex 'maintenance expand-symtabs prog.c' \
  >     -ex 'maintenance info symtabs' 2>&1 |
  >     addresses | sed "s#objfile /WORK/$1 #objfile /WORK/PROG #"
  > }
  $ questions prog > plain
  $ questions indexed > with-index
  $ diff plain with-index
  $ grep -c . plain | sed 's/^[1-9][0-9]*$/some/'
  some
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/indexed" -ex 'maintenance info psymtabs' \
  >   -ex 'maintenance print objfiles' | grep -e psymtab -e vesk_index
  .vesk_index: version 8

An index is made only from partial symbol tables, and a directory that cannot be written leaves nothing.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/indexed" -ex "save vesk-index $PWD/index" 2>&1 | sed "s#$PWD#/WORK#"
  Error while writing index for `/WORK/indexed': Cannot use an index to create the index
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex "save vesk-index $PWD/missing" 2>&1 | sed "s#$PWD#/WORK#g"
  Error while writing index for `/WORK/prog': Can't open `/WORK/missing/prog.vesk-index' for writing
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'save vesk-index'
  usage: save vesk-index DIRECTORY

A file cut short (here by a limit on the size of files) is not kept.

  $ mkdir full && (trap '' XFSZ; ulimit -f 8; sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" \
  >   -ex "save vesk-index $PWD/full") 2>&1 | sed "s#$PWD#/WORK#g"; ls full
  Error while writing index for `/WORK/prog': couldn't data write to file

An index whose areas do not fit its section is not used: the partial symbol tables are built instead, and the
answers stay the same.

  $ cp index/prog.vesk-index damaged
  $ printf '\377\377\000\000' | dd of=damaged bs=1 seek=12 conv=notrunc status=none
  $ sparc-qel-elf-trasker --add-section .vesk_index=damaged prog damaged-index
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/damaged-index" -ex 'maintenance print objfiles' | grep -c vesk_index
  0
  [1]
  $ questions damaged-index > with-damaged-index
  $ diff plain with-damaged-index
  $ cp index/prog.vesk-index damaged
  $ printf '\000\001\000\000' | dd of=damaged bs=1 seek=32 conv=notrunc status=none
  $ sparc-qel-elf-trasker --add-section .vesk_index=damaged prog damaged-unit
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/damaged-unit" -ex 'maintenance print objfiles' | grep -c vesk_index
  0
  [1]

With -g3 the program also carries its macros; its units read the same way.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g3 prog.c -o prog3
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog3" -ex 'list add' 2>&1
  4\tstatic int hidden = 4; (esc)
  5\t (esc)
  6\tstatic int square(int v) { return v * v; } (esc)
  7\t (esc)
  8\tint add(struct point p) (esc)
  9\t{ (esc)
  10\t  return p.x + p.y + hidden; (esc)
  11\t} (esc)
  12\t (esc)
  13\tint main(void) (esc)

With -gsplit-dwarf the program keeps a stub of each unit, whose entries are read from the unit's ".dwo" file in the
compilation directory.

  $ mkdir split && cp prog.c split/ && cd split
  $ sparc-qel-elf-pelk -specs=leon3.specs -gsplit-dwarf -c prog.c -o prog.o && ls prog.dwo
  prog.dwo
  $ sparc-qel-elf-pelk -specs=leon3.specs prog.o -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set debug dwarf2-read 1' -ex "file $PWD/prog" -ex 'list main' 2>&1 |
  >   grep -e '^DWO' -e '^1[3-9]' | addresses
  DWO file found: prog.dwo
  DWO CU prog.dwo(ADDRESS) found: @ADDRESS
  DWO CU prog.dwo(ADDRESS) found: @ADDRESS
  13\tint main(void) (esc)
  14\t{ (esc)
  15\t  struct point p = {1, 2}; (esc)
  16\t  enum colour c = green; (esc)
  17\t  global_counter += add(p) + square(c); (esc)
  18\t  return global_counter; (esc)

Without its ".dwo" file the unit is read from its stub, after a warning.

  $ rm prog.dwo
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'info line main' 2>&1 | addresses | sed -n 1p
  warning: Could not find DWO CU prog.dwo(ADDRESS) referenced by CU at offset ADDRESS [in module /WORK/prog]
