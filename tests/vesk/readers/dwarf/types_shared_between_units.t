Units that include one header describe its types again, each in its own entries: a C unit whose entry describes a
type as an entry of a unit read before did, with everything it refers to, takes that unit's type. The first unit
that describes a type of its name does not look for it, since no unit before has one to give. A structure of the
same tag with other members stays the unit's own.

  $ cat > shapes.h <<'END'
  > struct node { struct node *next; union { int count; float weight; } u; };
  > typedef struct node node_t;
  > END
  $ cat > one.c <<'END'
  > #include "shapes.h"
  > node_t first;
  > int one(void) { return first.u.count; }
  > END
  $ cat > two.c <<'END'
  > #include "shapes.h"
  > struct local { int a; };
  > node_t second;
  > struct local two_local;
  > int two(void) { return second.u.count + two_local.a; }
  > END
  $ cat > three.c <<'END'
  > #include "shapes.h"
  > struct local { int a, b; };
  > node_t third;
  > struct local three_local;
  > int main(void) { return third.u.count + three_local.b; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g one.c two.c three.c -o prog
  $ nodes() { sparc-qel-elf-vesk -nx -q -batch -readnow prog "$@" 2>&1 | sed -n 's/^type node //p' | uniq | wc -l; }
  $ nodes -ex 'maintenance print type second' -ex 'maintenance print type third'
  1
  $ nodes -ex 'maintenance print type two_local' -ex 'maintenance print type three_local'
  2
  $ nodes -ex 'maintenance print type first' -ex 'maintenance print type second'
  2

Each unit's types print as its entries describe them, also when every unit is read at once, and after the file is
read again, which makes its types anew.

  $ sparc-qel-elf-vesk -nx -q -batch -readnow prog -ex 'ptype third' -ex 'ptype three_local' -ex 'ptype two_local' \
  >   -ex 'print sizeof(third.u)' -ex 'whatis third.next->next' -ex 'file prog' -ex 'ptype second' 2>&1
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
reads the same defective entry complains of it again, and keeps its own type. Three units written by hand each
describe a base type "odd" and a variable of it; with a known encoding the last two share the type.

  $ cat > odd.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  > }
  > for number in (1, 2, 3):
  >     unit = Unit('u%d.c' % number, 0xc, abbrevs)
  >     unit.w('.Lodd:\t.uleb128 3\n\t.asciz\t"odd"\n\t.byte\t0x%x\n\t.byte\t4\n' % int(sys.argv[2], 0))
  >     unit.var('v%d' % number, '.Lodd')
  >     text = unit.text()
  >     if number > 1:
  >         for old, new in (('main', 'f%d' % number), ('\ng:', '\ng%d:' % number), ('\tg\n', '\tg%d\n' % number),
  >                          ('g + ', 'g%d + ' % number)):
  >             text = text.replace(old, new)
  >     open('u%d.s' % number, 'w').write(text)
  > END
  $ odd() {
  >   python3 odd.py "$TESTDIR" $1 && for n in 1 2 3; do sparc-qel-elf-as u$n.s -o u$n.o || return; done &&
  >     sparc-qel-elf-ld -Ttext 0x40000000 -e main -o odd u1.o u2.o u3.o &&
  >     sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -readnow -ex 'file odd' -ex 'ptype v3' 2>&1 &&
  >     sparc-qel-elf-vesk -nx -q -batch -readnow odd -ex 'maintenance print type v2' -ex 'maintenance print type v3' \
  >       2>&1 | sed -n 's/^type node //p' | uniq | wc -l
  > }
  $ odd 5
  type = odd
  1
  $ odd 0x99
  During symbol reading...unsupported DW_AT_encoding: 'DW_ATE_<unknown>'...unsupported DW_AT_encoding: 'DW_ATE_<unknown>'...unsupported DW_AT_encoding: 'DW_ATE_<unknown>'...
  type = odd
  2
