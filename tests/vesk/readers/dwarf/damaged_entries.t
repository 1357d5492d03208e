Programs whose debugging entries were damaged by one byte, as a changed byte of ".debug_info" leaves them: each
damaged thing is a complaint or an error, the rest is read, and no value is read from beyond its bytes.

  $ cat > node.c <<'END'
  > typedef struct node *node_t;
  > node_t head;
  > struct node { node_t next; int key; char name[12]; };
  > struct node n = { 0, 7, "seven" };
  > int main(void) { head = &n; return head->key; }
  > END
  $ sparc-qel-elf-pelk -g -O0 -S node.c -o node.s
  $ damage() { awk "$2" node.s > "$1.s" && sparc-qel-elf-as "$1.s" -o "$1.o" &&
  >   sparc-qel-elf-ld -e main "$1.o" -o "$1"; }
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 1' -ex "file $1" "${@:2}" 2>&1 | sed "s#$PWD#/WORK#g"; }

The unit's first entry has the abbreviation number 0 written in two bytes, 0x80 and the 0 that follows: the unit has
no entries, as one whose number is a plain 0, and the program is read by its symbols alone.

  $ damage zero-in-two '/Abbrev \[1\].*DW_TAG_compile_unit/ { sub(/\.byte\t1/, ".byte\t0x80") } { print }'
  $ vesk zero-in-two -ex 'info functions main' -ex 'ptype struct node' -ex 'print sizeof(n)'
  All functions matching regular expression "main":
  
  Non-debugging symbols:
  0x00010094  main
  No struct type named node.
  $1 = 4

So is 0 written in three bytes, and in ten whose last bits lie beyond the 64 that the number holds, as the entry
reader drops them.

  $ for zero in '0x80, 0x80, 0' '0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02'; do
  >   ZERO=$zero damage zero-long '/Abbrev \[1\].*DW_TAG_compile_unit/ { sub(/\.byte\t1/, ".byte\t" ENVIRON["ZERO"]) } { print }'
  >   vesk zero-long -ex 'ptype struct node' -ex 'print sizeof(n)'; done
  No struct type named node.
  $1 = 4
  No struct type named node.
  $1 = 4

The structure says it has no bytes while it has members: each member lies outside it, a complaint, and is read from
the target where the value lies in memory; a copy of the value, which has no bytes to keep, shows them unavailable.

  $ damage size-zero '/Abbrev.*DW_TAG_structure_type/ { s = 1 } s && /DW_AT_byte_size/ { sub(/\.byte\t20/, ".byte\t0"); s = 0 } { print }'
  $ vesk size-zero -ex 'print sizeof(n)' -ex 'print n' -ex 'print *(struct node *)&n' -ex 'set $copy = n' -ex 'print $copy'
  $1 = 0
  $2 = {next = 
  During symbol reading, member 'next' of 'node' lies outside the 0 bytes of its structure.
  0x0, key = 7, name = "seven\000\000\000\000\000\000"}
  $3 = {next = 0x0, key = 7, name = "seven\000\000\000\000\000\000"}
  $4 = {next = <unavailable>, key = <unavailable>, name = {<unavailable> <repeats 12 times>}}

Members that reach past the end of their structure: an array of 13 characters in a place for 12, an array of
characters of two bytes each, and a member placed 200 bytes in. In memory each is read from the target, as far as
there is memory to read; a copy keeps the bytes that lie inside, and the rest are unavailable.

  $ damage bound-13 '/DW_AT_count/ { sub(/\.byte\t12/, ".byte\t13") } { print }'
  $ vesk bound-13 -ex 'print n' -ex 'set $copy = n' -ex 'print $copy' -ex 'print $copy.name'
  $1 = {next = 0x0, key = 7, name = 
  During symbol reading, member 'name' of 'node' lies outside the 20 bytes of its structure.
  "seven\000\000\000\000\000\000\000"}
  $2 = {next = 0x0, key = 7, name = {115 's', 101 'e', 118 'v', 101 'e', 110 'n', 0 '\000', 0 '\000', 0 '\000', 0 '\000', 0 '\000', 0 '\000', 0 '\000', <unavailable>}}
  The type places 13 bytes at offset 8, beyond the 20 bytes of the value.
  $ damage wide-char '/DW_AT_encoding/ && /\.byte\t6/ { print; getline; sub(/\.byte\t1/, ".byte\t2") } { print }'
  $ vesk wide-char -ex 'print n' -ex 'set $copy = n' -ex 'print $copy'
  $1 = {next = 0x0, key = 7, name = 
  During symbol reading, member 'name' of 'node' lies outside the 20 bytes of its structure.
  <error reading variable: Cannot access memory at address 0x200d8>}
  $2 = {next = 0x0, key = 7, name = {29541, 30309, 28160, 0, 0, 0, <unavailable>, <unavailable>, <unavailable>, <unavailable>, <unavailable>, <unavailable>}}
  $ damage far-member '/DW_AT_data_member_location/ { sub(/\.byte\t4/, ".byte\t200") } { print }'
  $ vesk far-member -ex 'print n' -ex 'set $copy = n' -ex 'print $copy' -ex 'print $copy.key'
  $1 = {next = 0x0, key = 
  During symbol reading, member 'key' of 'node' lies outside the 20 bytes of its structure.
  <error reading variable: Cannot access memory at address 0x20188>, name = "seven\000\000\000\000\000\000"}
  $2 = {next = 0x0, key = <unavailable>, name = "seven\000\000\000\000\000\000"}
  The type places 4 bytes at offset 200, beyond the 20 bytes of the value.

The pointer of the typedef names the typedef: node_t is a pointer to node_t, which no source can say. The typedef that
leads back to itself is a complaint, and is left without a target.

  $ damage self-typedef '/Abbrev.*DW_TAG_typedef/ { print ".Lself:" }
  >   /Abbrev.*DW_TAG_pointer_type/ { print; getline; sub(/\.word\t[0-9]+/, ".word\t.Lself-.Lcu_begin0") } { print }'
  $ vesk self-typedef -ex 'whatis node_t' -ex 'ptype node_t' -ex 'ptype struct node' -ex 'whatis head' -ex 'print n'
  During symbol reading, Self-referential DW_TAG_typedef - DIE at 0x64 [in module /WORK/self-typedef].
  type = struct <unknown>
  type = struct <unknown>
  type = struct node {
      node_t next;
      int key;
      char name[12];
  }
  type = node_t
  $1 = {next = <incomplete type>, key = 7, name = "seven\000\000\000\000\000\000"}
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file self-typedef' -ex 'maintenance print symbols /dev/null'

A class of no bytes with a base and a virtual table: the base's member lies outside the value that holds it, and
the rest outside the class; a base of no bytes in a whole class has its member outside the base alone.

  $ cat > shape.cc <<'END'
  > struct Base { int id = 1; };
  > struct Shape : Base { int w = 2; char tag[4] = "sq"; virtual int area() const { return w; } };
  > Shape s;
  > int main() { return s.area(); }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -fno-rtti -fno-exceptions -S shape.cc -o node.s
  $ damage shape-zero '/Abbrev.*DW_TAG_structure_type/ { s++ } s == 1 && /DW_AT_byte_size/ { sub(/\.byte\t16/, ".byte\t0"); s++ } { print }'
  $ vesk shape-zero -ex 'print s' -ex 'set $copy = s' -ex 'print $copy'
  $1 = {<Base> = {id = 
  During symbol reading, member 'id' of 'Base' lies outside the 0 bytes of the value that holds it.
  1}, _vptr$Shape = 
  During symbol reading, member '_vptr$Shape' of 'Shape' lies outside the 0 bytes of its structure.
  0x100e0 <vtable for Shape+8>, w = 2, tag = "sq\000"}
  $2 = {<Base> = {id = <unavailable>}, _vptr$Shape = <unavailable>, w = <unavailable>, tag = {<unavailable>, <unavailable>, <unavailable>, <unavailable>}}
  $ damage base-zero '/Abbrev.*DW_TAG_structure_type/ { s++ } s == 2 && /DW_AT_byte_size/ { sub(/\.byte\t4/, ".byte\t0"); s++ } { print }'
  $ vesk base-zero -ex 'print s' -ex 'set $copy = s' -ex 'print $copy'
  $1 = {<Base> = {id = 
  During symbol reading, member 'id' of 'Base' lies outside the 0 bytes of its structure.
  1}, _vptr$Shape = 0x100e0 <vtable for Shape+8>, w = 2, tag = "sq\000"}
  $2 = {<Base> = {id = <unavailable>}, _vptr$Shape = 0x100e0 <vtable for Shape+8>, w = 2, tag = "sq\000"}

The sweep changes bytes of the entries too: a copy differs from its program in the one byte that its change names,
and a change beyond the section, of more than a byte or not in numbers is refused.

  $ abbrev-sweep --samples 'c-O0-elf' --make-samples samples
  $ abbrev-sweep --copy 'info@0xb=0x80' samples/c-O0-elf zero-copy
  $ cmp -l samples/c-O0-elf zero-copy | awk '{ print $2, $3 }'
  1 200
  $ abbrev-sweep --copy 'info@0x100000=0x80' samples/c-O0-elf far-copy
  abbrev-sweep: info@0x100000=0x80 is not a byte of the 631 of .debug_info
  [1]
  $ abbrev-sweep --copy 'info@0xb=0x100' samples/c-O0-elf far-copy
  abbrev-sweep: info@0xb=0x100 gives a byte more than 0xff
  [1]
  $ abbrev-sweep --copy 'info@b=0x80' samples/c-O0-elf far-copy
  abbrev-sweep: a change of .debug_info is info@OFFSET=BYTE, in numbers, not info@b=0x80
  [1]

A sample of the sweep over both languages, every 97th byte, finds nothing.

  $ abbrev-sweep --samples '*-O0-elf' --info 97 --jobs 2
  c-O0-elf: 0 with findings
  cc-O0-elf: 0 with findings
  79 copies of 2 programs, 0 with findings
