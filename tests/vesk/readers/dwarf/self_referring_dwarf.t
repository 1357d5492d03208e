Debugging information that refers to itself, or nests deeper than any compiler writes it, gives an error or a
complaint, never a crash: typedefs that name each other, a structure that holds itself, long chains of pointers and
typedefs, deeply nested structures, blocks and namespaces. The entries are written here by a small generator, one
shape at a time.

  $ cat > shapes.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > mode, n = sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 0
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x16, 0, [(0x3, 0x8), (0x49, 0x13)]),
  >   4: (0x13, 1, [(0x3, 0x8), (0xb, 0xb)]),
  >   5: (0x0d, 0, [(0x3, 0x8), (0x49, 0x13), (0x38, 0xb)]),
  >   6: (0x0f, 0, [(0xb, 0xb), (0x49, 0x13)]),
  >   7: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  >   8: (0x2e, 1, [(0x3, 0x8), (0x11, 0x1), (0x12, 0x1), (0x3f, 0x19)]),
  >   9: (0x0b, 1, [(0x11, 0x1), (0x12, 0x1)]),
  >   10: (0x39, 1, [(0x3, 0x8)]),
  >   11: (0x01, 1, [(0x49, 0x13)]),
  >   12: (0x21, 0, [(0x2f, 0x7)]),
  >   13: (0x17, 1, [(0x3, 0x8), (0xb, 0xb)]),
  > }
  > unit = Unit('%s.c' % mode, 0xc, abbrevs)
  > w, ref, var = unit.w, unit.ref, unit.var
  > def base():
  >     w('.Lint:\t.uleb128 7\n\t.asciz\t"int"\n\t.byte\t5\n\t.byte\t4\n')
  > base()
  > if mode == 'cycle':
  >     w('.Lt1:\t.uleb128 3\n\t.asciz\t"T1"\n' + ref('.Lt2'))
  >     w('.Lt2:\t.uleb128 3\n\t.asciz\t"T2"\n' + ref('.Lt1'))
  >     w('.Ls:\t.uleb128 4\n\t.asciz\t"S"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"s"\n' + ref('.Ls') + '\t.byte\t0\n\t.byte\t0\n')
  >     var('g_a', '.Lt1')
  >     var('g_s', '.Ls')
  >     w('\t.uleb128 8\n\t.asciz\t"main"\n\t.word\tmain\n\t.word\t.Lmain_end\n')
  >     var('local_a', '.Lt1')
  >     w('\t.byte\t0\n')
  > elif mode == 'mutual':
  >     w('.La:\t.uleb128 4\n\t.asciz\t"A"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"b"\n' + ref('.Ltb') + '\t.byte\t0\n\t.byte\t0\n')
  >     w('.Ltb:\t.uleb128 3\n\t.asciz\t"TB"\n' + ref('.Lb'))
  >     w('.Lb:\t.uleb128 13\n\t.asciz\t"B"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"a"\n' + ref('.La') + '\t.byte\t0\n\t.byte\t0\n')
  >     var('v', '.La')
  > elif mode == 'wrapper':
  >     w('.Lr:\t.uleb128 4\n\t.asciz\t"R"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"S"\n' + ref('.Lr') + '\t.byte\t0\n\t.byte\t0\n')
  >     var('w', '.Lr')
  > elif mode == 'variant':
  >     w('.La:\t.uleb128 4\n\t.asciz\t"A"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"d"\n' + ref('.Lint') + '\t.byte\t0\n')
  >     w('\t.uleb128 5\n\t.asciz\t"b"\n' + ref('.Lb') + '\t.byte\t0\n\t.byte\t0\n')
  >     w('.Lb:\t.uleb128 13\n\t.asciz\t"pkg__a__d___XVN"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"O"\n' + ref('.La') + '\t.byte\t0\n\t.byte\t0\n')
  >     var('v', '.La')
  > elif mode == 'template':
  >     w('.Lr:\t.uleb128 4\n\t.asciz\t"r___XVE"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"f___XVL"\n' + ref('.Lp') + '\t.byte\t0\n\t.byte\t0\n')
  >     w('.Lp:\t.uleb128 6\n\t.byte\t4\n' + ref('.Lr'))
  >     var('t', '.Lr')
  > elif mode == 'aligner':
  >     w('.Lr:\t.uleb128 4\n\t.asciz\t"r___PAD"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"F"\n' + ref('.Lr') + '\t.byte\t0\n\t.byte\t0\n')
  >     var('t', '.Lr')
  > elif mode == 'pointers':
  >     w('.Lp0:\t.uleb128 6\n\t.byte\t4\n' + ref('.Lint'))
  >     for i in range(1, n): w('.Lp%d:\t.uleb128 6\n\t.byte\t4\n' % i + ref('.Lp%d' % (i - 1)))
  >     var('g_p', '.Lp%d' % (n - 1))
  > elif mode == 'typedefs':
  >     w('.Lt0:\t.uleb128 3\n\t.asciz\t"T0"\n' + ref('.Lint'))
  >     for i in range(1, n): w('.Lt%d:\t.uleb128 3\n\t.asciz\t"T%d"\n' % (i, i) + ref('.Lt%d' % (i - 1)))
  >     var('g_t', '.Lt%d' % (n - 1))
  > elif mode == 'structures':
  >     w('.Ls0:\t.uleb128 4\n\t.asciz\t"S0"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"x"\n' + ref('.Lint') + '\t.byte\t0\n\t.byte\t0\n')
  >     for i in range(1, n):
  >         w('.Ls%d:\t.uleb128 4\n\t.asciz\t"S%d"\n\t.byte\t4\n\t.uleb128 5\n\t.asciz\t"m"\n' % (i, i) + ref('.Ls%d' % (i - 1)) + '\t.byte\t0\n\t.byte\t0\n')
  >     var('g_n', '.Ls%d' % (n - 1))
  > elif mode == 'blocks':
  >     w('\t.uleb128 8\n\t.asciz\t"main"\n\t.word\tmain\n\t.word\t.Lmain_end\n')
  >     for i in range(n): w('\t.uleb128 9\n\t.word\tmain\n\t.word\t.Lmain_end\n')
  >     var('deep', '.Lint')
  >     w('\t.byte\t0\n' * (n + 1))
  > elif mode == 'hugearray':
  >     w('.Lchar:\t.uleb128 7\n\t.asciz\t"char"\n\t.byte\t8\n\t.byte\t1\n')
  >     w('.Larr:\t.uleb128 11\n' + ref('.Lchar') + '\t.uleb128 12\n\t.word\t0xffffffff, 0xffffffff\n\t.byte\t0\n')
  >     var('g_big', '.Larr')
  > elif mode == 'namespaces':
  >     for i in range(n): w('\t.uleb128 10\n\t.asciz\t"n%d"\n' % i)
  >     var('inner', '.Lint')
  >     w('\t.byte\t0\n' * n)
  > elif mode == 'loops':
  >     for name, expression in (('table', '0x2f, 0xff, 0xfd, 0x96, 0x96'), ('counted', '0x31, 0x28, 0xff, 0xfc, 0x96')):
  >         w('\t.uleb128 2\n\t.asciz\t"%s"\n' % name + ref('.Lint') + '\t.uleb128 5\n\t.byte\t%s\n' % expression)
  >     w('\t.uleb128 8\n\t.asciz\t"main"\n\t.word\tmain\n\t.word\t.Lmain_end\n')
  >     w('\t.uleb128 2\n\t.asciz\t"local"\n' + ref('.Lint') + '\t.uleb128 5\n\t.byte\t0x2f, 0xff, 0xfd, 0x96, 0x96\n')
  >     w('\t.byte\t0\n')
  > sys.stdout.write(unit.text())
  > END
  $ make() { python3 shapes.py "$TESTDIR" "$@" > "$1.s" && sparc-qel-elf-as "$1.s" -o "$1.o" &&
  >   sparc-qel-elf-ld -Ttext 0x40000000 -e main -o "$1" "$1.o"; }
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }

Two typedefs that name each other are a complaint where the first is read, which is left without a type at its end; a
structure whose member is the structure itself is printed once, with the cycle shown where the member would be.

  $ make cycle
  $ vesk -ex 'ptype g_a' -ex 'print g_a' -ex 'whatis g_a' -ex 'info scope main' -ex 'print g_s' -ex 'ptype g_s' \
  >   -ex 'print sizeof(g_s)' cycle
  type = struct <unknown>
  $1 = <incomplete type>
  type = T1
  Scope for main:
  Symbol local_a is in static storage at address 0x40010008, length 0.
  $2 = {s = <type cycle: S holds itself>}
  type = struct S {
      struct S s;
  }
  $3 = 4

In Fortran's notation, where each component's type is expanded as far as the type itself, the structure is named
where it would be expanded again.

  $ vesk -ex 'set language fortran' -ex 'ptype g_s' cycle
  type = Type S
      S :: s
  End Type S

A structure and a union that hold each other, through a typedef, are read in Ada's notation as a record whose variant
part holds the record again: the type and the value show the cycle where the record would come again, and a
component is looked for no further than where the walk would go round.

  $ make mutual
  $ vesk -ex 'set language ada' -ex 'ptype v' -ex 'print v' -ex 'print v.a.a' -ex 'print v.zz' -ex 'ptype v.zz' \
  >   -ex 'print v.all' mutual
  type = record
      case  is
          when ?? =>
              a: A;
      end case;
  end record
  $1 = (a => (<type cycle: B holds itself>))
  $2 = (a => (<type cycle: B holds itself>))
  Type A has no component named zz
  Type A has no component named zz
  Attempt to take contents of a non-pointer value.

A record whose wrapper component is the record itself, and one whose variant for any other value of its
discriminant is the record again, are printed to where they would come round, and the second is fixed to its
discriminant no deeper than that.

  $ make wrapper && vesk -ex 'set language ada' -ex 'ptype w' -ex 'print w' -ex 'print w.x' wrapper
  type = record
      <type cycle: R holds itself>
  end record
  $1 = (<type cycle: R holds itself>)
  Type R has no component named x
  $ make variant && vesk -ex 'set language ada' -ex 'ptype v' -ex 'print v' -ex 'print v.d' variant
  type = record
      d: int;
      case d is
          when others =>
              <type cycle: A holds itself>
      end case;
  end record
  $1 = (d => 0, d => 0, <type cycle: A holds itself>)
  $2 = 0

A record template whose component of dynamic size is the template itself has a static view that goes no deeper.

  $ make template && vesk -ex 'set language ada' -ex 'ptype t' -ex 'print t' -ex 'print t.x' template
  type = record
      f: r;
  end record
  $1 = (f => (f => <type cycle: r___XVE holds itself>))
  Type r has no component named x

A record that aligns itself, its one component being the record again, aligns nothing.

  $ make aligner && vesk -ex 'set language ada' -ex 'ptype t' -ex 'print t' aligner
  Type nested too deeply, or containing itself.
  Type nested too deeply, or containing itself.

Chains and nesting deeper than any compiler writes: 50,000 pointers, each to the one before, are read up to where the
stack would run out, and the type beyond is unknown; 10,000 typedefs end as a cycle does; 10,000 structures, each
holding the one before, print until the room runs out; 100,000 nested blocks are cut off; 20,000 nested namespaces are
named to a depth of 256, and load at once.

  $ make pointers 50000 && vesk -ex 'print sizeof(g_p)' -ex 'whatis g_p' pointers | sed "s#$PWD#/WORK#" | cut -c1-70
  $1 = 4
  type = <unknown type in /WORK/pointers, CU 0x0, DIE 0x*> ***** (glob)
  $ make typedefs 10000 && vesk -ex 'print g_t' -ex 'print sizeof(g_t)' typedefs
  Typedef T9999 leads back to itself, or through more than 1000 others.
  Typedef T9999 leads back to itself, or through more than 1000 others.
  $ make structures 10000 && vesk -ex 'print g_n' structures | grep -o '<[^>]*>'
  <error reading variable>
  $ make blocks 100000 && vesk -ex 'info scope main' blocks
  Scope for main contains no locals or arguments.
  $ make namespaces 20000 && timeout 60 sparc-qel-elf-vesk -nx -q -batch -ex 'info variables inner' namespaces
  All variables matching regular expression "inner":

A char array whose upper bound is the largest unsigned number has no size; it prints as the address of its first
element.

  $ make hugearray && vesk -ex 'print g_big' -ex 'print sizeof(g_big)' hugearray
  $1 = 0x40010008 ""
  $2 = 0

A program file cut short while the debugger has it loaded is still read as it was when it was loaded.

  $ cp pointers cut && vesk -ex 'shell truncate -s 4096 cut' -ex 'info types .' -ex 'print sizeof(g_p)' cut
  All types matching regular expression ".":
  
  File pointers.c:
  typedef int;
  $1 = 4

An expression that branches back onto itself, with DW_OP_skip or with DW_OP_bra on a value that stays true, is
stopped after a million operations, as one that calls itself is stopped at its depth; its disassembly reads it once.

  $ make loops && vesk -ex 'print table' -ex 'print counted' -ex 'print &table' -ex 'info address counted' \
  >   -ex 'info scope main' loops
  DWARF-2 expression error: Loop detected (1000000 operations).
  DWARF-2 expression error: Loop detected (1000000 operations).
  DWARF-2 expression error: Loop detected (1000000 operations).
  Symbol "counted" is a complex DWARF expression:
       0: DW_OP_lit1
       1: DW_OP_bra 0
       4: DW_OP_nop.
  Scope for main:
  Symbol local is a complex DWARF expression:
       0: DW_OP_skip to 0
       3: DW_OP_nop
       4: DW_OP_nop, length 4.
