A structure whose four-byte size is all ones, a compiler's mark for no size, has the size 0, with a complaint. The
complaint is made once for the entry, although each print of a variable whose location calls a procedure of the same
unit reads the unit's entries again. (The procedure call is also complained of once, when the unit's variables are
first listed, since it gives no address there.)

  $ cat > big.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x13, 1, [(0x3, 0x8), (0xb, 0x6)]),
  >   4: (0x0d, 0, [(0x3, 0x8), (0x49, 0x13), (0x38, 0xb)]),
  >   5: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  >   6: (0x36, 0, [(0x2, 0x18)]),
  > }
  > unit = Unit('big.c', 0xc, abbrevs, words=(7, 0, 0, 0))
  > w, ref, var = unit.w, unit.ref, unit.var
  > w('.Lint:\t.uleb128 5\n\t.asciz\t"int"\n\t.byte\t5\n\t.byte\t4\n')
  > w('.Lbig:\t.uleb128 3\n\t.asciz\t"big"\n\t.word\t0xffffffff\n')
  > w('\t.uleb128 4\n\t.asciz\t"first"\n' + ref('.Lint') + '\t.byte\t0\n')
  > w('\t.byte\t0\n')
  > w('.Lproc:\t.uleb128 6\n\t.uleb128 5\n\t.byte\t3\n\t.word\tg\n')
  > w('\t.uleb128 2\n\t.asciz\t"g_int"\n' + ref('.Lint') + '\t.uleb128 5\n\t.byte\t0x99\n\t.word\t.Lproc - .Lcu\n')
  > var('g_big', '.Lbig', 0)
  > print(unit.text(), end='')
  > END
  $ python3 big.py "$TESTDIR" > big.s && sparc-qel-elf-as big.s -o big.o &&
  >   sparc-qel-elf-ld -Ttext 0x40000000 -e main -o big big.o
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex 'file big' -ex 'print sizeof(g_big)' \
  >   -ex 'print g_int' -ex 'print g_int' -ex 'print g_int' 2>&1
  During symbol reading...Suspicious DW_AT_byte_size value treated as zero instead of 0xffffffff...unsupported stack op: 'DW_OP_call4'...
  $1 = 0
  $2 = 7
  $3 = 7
  $4 = 7
