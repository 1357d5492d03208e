A static member without a name, as damaged debugging information may give one (a declared member or a variable
inside a structure, with a type and no name), has nothing by which a user could name it: it is left out of its
structure, which prints as if it had only its other members.

  $ cat > pair.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x13, 1, [(0x3, 0x8), (0xb, 0xb)]),
  >   4: (0x0d, 0, [(0x3, 0x8), (0x49, 0x13), (0x38, 0xb)]),
  >   5: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  >   6: (0x0d, 0, [(0x49, 0x13), (0x3c, 0x19)]),
  >   7: (0x34, 0, [(0x49, 0x13), (0x3c, 0x19)]),
  > }
  > unit = Unit('pair.cc', 0x4, abbrevs, words=(0x00010002, 0x00030004, 0, 0))
  > w, ref, var = unit.w, unit.ref, unit.var
  > w('.Lint:\t.uleb128 5\n\t.asciz\t"int"\n\t.byte\t5\n\t.byte\t4\n')
  > w('.Lpair:\t.uleb128 3\n\t.asciz\t"pair"\n\t.byte\t8\n')
  > w('\t.uleb128 6\n' + ref('.Lint'))
  > w('\t.uleb128 4\n\t.asciz\t"first"\n' + ref('.Lint') + '\t.byte\t0\n')
  > w('\t.uleb128 7\n' + ref('.Lint'))
  > w('\t.uleb128 4\n\t.asciz\t"second"\n' + ref('.Lint') + '\t.byte\t4\n')
  > w('\t.byte\t0\n')
  > var('g_pair', '.Lpair', 0)
  > print(unit.text(), end='')
  > END
  $ python3 pair.py "$TESTDIR" > pair.s && sparc-qel-elf-as pair.s -o pair.o &&
  >   sparc-qel-elf-ld -Ttext 0x40000000 -e main -o pair pair.o

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'ptype struct pair' -ex 'print g_pair' -ex 'print g_pair.second' \
  >   -ex 'print sizeof (struct pair)' pair
  type = struct pair {
      int first;
      int second;
  }
  $1 = {first = 65538, second = 196612}
  $2 = 196612
  $3 = 8
