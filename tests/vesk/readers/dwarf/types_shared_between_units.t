Units that include one header describe its types again, each in its own entries: a C unit whose entry describes a
type as an entry of a unit read before did, with everything it refers to, takes that unit's type. A structure of
the same tag with other members, or one that a function holds, stays the unit's own.

  $ cat > shapes.h <<'END'
  > struct node { struct node *next; union { int count; float weight; } u; };
  > typedef struct node node_t;
  > END
  $ cat > one.c <<'END'
  > #include "shapes.h"
  > struct local { int a; };
  > node_t first;
  > struct local one_local;
  > int one(void) { return first.u.count + one_local.a; }
  > END
  $ cat > two.c <<'END'
  > #include "shapes.h"
  > struct local { int a, b; };
  > node_t second;
  > struct local two_local;
  > int main(void) { return second.u.count + two_local.b; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g one.c two.c -o prog
  $ nodes() { sparc-qel-elf-vesk -nx -q -batch prog "$@" 2>&1 | sed -n 's/^type node //p' | uniq | wc -l; }
  $ nodes -ex 'maintenance print type first' -ex 'maintenance print type second'
  1
  $ nodes -ex 'maintenance print type one_local' -ex 'maintenance print type two_local'
  2

Each unit's types print as its entries describe them, also when every unit is read at once, and after the file is
read again, which makes its types anew.

  $ sparc-qel-elf-vesk -nx -q -batch -readnow prog -ex 'ptype second' -ex 'ptype two_local' -ex 'ptype one_local' \
  >   -ex 'print sizeof(second.u)' -ex 'whatis second.next->next' -ex 'file prog' -ex 'ptype first' 2>&1
  type = struct node {
      struct node *next;
      union {
          int count;
          float weight;
      } u;
  }
  type = struct local {
      int a;
      int b;
  }
  type = struct local {
      int a;
  }
  $1 = 4
  type = struct node *
  type = struct node {
      struct node *next;
      union {
          int count;
          float weight;
      } u;
  }

A unit that complains of a type while reading it gives none of its types to the units after it: each unit that
reads the same defective entry complains of it again, and keeps its own type. Two units written by hand each
describe a base type "odd" and a variable of it; with a known encoding they share the type.

  $ cat > two.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  > }
  > def unit(name, variable, encoding):
  >     unit = Unit(name, 0xc, abbrevs)
  >     unit.w('.Lodd:\t.uleb128 3\n\t.asciz\t"odd"\n\t.byte\t0x%x\n\t.byte\t4\n' % encoding)
  >     unit.var(variable, '.Lodd')
  >     return unit.text()
  > encoding = int(sys.argv[2], 0)
  > open('one.s', 'w').write(unit('one.c', 'v1', encoding))
  > two = unit('two.c', 'v2', encoding)
  > for old, new in (('main', 'other'), ('\ng:', '\nh:'), ('\tg\n', '\th\n'), ('g + ', 'h + ')):
  >     two = two.replace(old, new)
  > open('two.s', 'w').write(two)
  > END
  $ odd() {
  >   python3 two.py "$TESTDIR" $1 && sparc-qel-elf-as one.s -o one.o && sparc-qel-elf-as two.s -o two.o &&
  >     sparc-qel-elf-ld -Ttext 0x40000000 -e main -o odd one.o two.o &&
  >     sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -readnow -ex 'file odd' -ex 'ptype v2' 2>&1 &&
  >     sparc-qel-elf-vesk -nx -q -batch odd -ex 'maintenance print type v1' -ex 'maintenance print type v2' 2>&1 |
  >       sed -n 's/^type node //p' | uniq | wc -l
  > }
  $ odd 5
  type = odd
  1
  $ odd 0x99
  During symbol reading...unsupported DW_AT_encoding: 'DW_ATE_<unknown>'...unsupported DW_AT_encoding: 'DW_ATE_<unknown>'...
  type = odd
  2
