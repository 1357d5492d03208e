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
