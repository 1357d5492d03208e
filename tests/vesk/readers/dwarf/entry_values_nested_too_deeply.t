A location expression of entry values, each around the next, is disassembled a level deeper each time; past 64
levels, which no compiler writes (an entry value holds a register, or a register's memory), the expression is
damaged and says so, however deep it goes, instead of running the debugger out of stack.

  $ cat > nested.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > def uleb(n):
  >     out = bytearray()
  >     while True:
  >         out.append((n & 0x7f) | (0x80 if n >= 0x80 else 0))
  >         n >>= 7
  >         if not n:
  >             return bytes(out)
  > exp = bytes([0x68])
  > for _ in range(int(sys.argv[2])):
  >     exp = bytes([0xf3]) + uleb(len(exp)) + exp
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  > }
  > unit = Unit('nested.c', 0xc, abbrevs)
  > unit.w('.Lint:\t.uleb128 3\n\t.asciz\t"int"\n\t.byte\t5\n\t.byte\t4\n')
  > unit.w('\t.uleb128 2\n\t.asciz\t"g"\n' + unit.ref('.Lint'))
  > block = uleb(len(exp)) + exp
  > for at in range(0, len(block), 32):
  >     unit.w('\t.byte\t%s\n' % ', '.join(str(b) for b in block[at:at + 32]))
  > print(unit.text(), end='')
  > END
  $ for depth in 2 64 65 20000; do
  >   python3 nested.py "$TESTDIR" $depth > n$depth.s && sparc-qel-elf-as n$depth.s -o n$depth.o &&
  >     sparc-qel-elf-ld -Ttext 0x40000000 -e main -o n$depth n$depth.o || exit 1
  > done
  $ address() { sparc-qel-elf-vesk -nx -q -batch -ex 'maint expand-symtabs' -ex 'info address g' "$1" 2>&1; }
  $ address n2
  Symbol "g" is a complex DWARF expression:
       0: DW_OP_GNU_entry_value
         2: DW_OP_GNU_entry_value
           4: DW_OP_reg24 [$i0].
  $ address n64 | sed -n '2p; $p' | sed 's/^ *\(.*\)/[\1]/'
  [0: DW_OP_GNU_entry_value]
  [128: DW_OP_reg24 [$i0].]
  $ address n64 | tail -1 | awk '{ print index($0, "128") }'
  132
  $ address n65
  Symbol "g" is DWARF expression error: entry values nested more than 64 deep at 129
  $ address n20000
  Symbol "g" is DWARF expression error: entry values nested more than 64 deep at 256
