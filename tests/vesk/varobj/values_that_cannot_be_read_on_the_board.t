A variable object whose value cannot be read shows what the console prints in its place: `<optimized out>` for what
the compiler kept nowhere, `<error: ...>` with the reason for what cannot be read. Such an object is still in scope,
and goes out of scope, reported once, when its frame returns.

  $ cat > vo.c <<'END'
  > struct node { int a; int b; };
  > volatile int sink;
  > __attribute__((noinline)) void use(int v) { sink = v; }
  > __attribute__((noinline)) int f(struct node *p)
  > {
  >   int x = p->a;
  >   use(x);
  >   use(x + 1);
  >   return x;
  > }
  > struct node n = {3, 4};
  > int main(void) { f(&n); use(0); return 0; }
  > END
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }

Memory that the board does not have, read by a root and by a child, at -O0 and -Og alike; where a pointer on the way
cannot be read, the root that follows it and the members of what it points to give the reason too.

  $ for level in -O0 -Og; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level vo.c -o vo &&
  >   mi vo <<'END' | grep '^\^done,\(name\|numchild\)'
  > -target-select remote | leon3-monitor vo
  > -break-insert vo.c:8
  > -exec-continue
  > -var-create - * *(int*)0x10000000
  > -var-create m * (int*)0x10000000
  > -var-list-children --all-values m
  > -var-create - * **(int**)0x10000000
  > -var-create s * "*(struct node **)0x10000000"
  > -var-list-children --all-values s
  > END
  > done
  ^done,name="var1",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int",has_more="0"
  ^done,name="m",numchild="1",value="0x10000000",type="int *",has_more="0"
  ^done,numchild="1",children=[child={name="m.*(int*)0x10000000",exp="*(int*)0x10000000",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int"}],has_more="0"
  ^done,name="var2",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int",has_more="0"
  ^done,name="s",numchild="2",value="<error: Cannot access memory at address 0x10000000>",type="struct node *",has_more="0"
  ^done,numchild="2",children=[child={name="s.a",exp="a",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int"},child={name="s.b",exp="b",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int"}],has_more="0"
  ^done,name="var1",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int",has_more="0"
  ^done,name="m",numchild="1",value="0x10000000",type="int *",has_more="0"
  ^done,numchild="1",children=[child={name="m.*(int*)0x10000000",exp="*(int*)0x10000000",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int"}],has_more="0"
  ^done,name="var2",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int",has_more="0"
  ^done,name="s",numchild="2",value="<error: Cannot access memory at address 0x10000000>",type="struct node *",has_more="0"
  ^done,numchild="2",children=[child={name="s.a",exp="a",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int"},child={name="s.b",exp="b",numchild="0",value="<error: Cannot access memory at address 0x10000000>",type="int"}],has_more="0"

At -Og the compiler keeps `p` nowhere at line 8: the members it points to are optimized out, as `p` is; `*p` cannot be
evaluated. When `f` returns, each object of its frame goes out of scope once, the unreadable ones too.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og vo.c -o vo
  $ sparc-qel-elf-vesk -nx -q -batch vo -ex 'break 8' -ex 'target remote | leon3-monitor vo' -ex 'continue' \
  >   -ex 'print p' -ex 'print p->a' -ex 'print *p' -ex 'print *(int*)0x10000000' 2>&1 | tail -n 4
  $1 = <optimized out>
  value has been optimized out
  value has been optimized out
  Cannot access memory at address 0x10000000
  $ mi vo <<'END' | grep -e '^\^done,\(name\|numchild\|changelist\)'
  > -target-select remote | leon3-monitor vo
  > -break-insert vo.c:8
  > -exec-continue
  > -var-create - * p
  > -var-list-children --all-values var1
  > -var-create - * *p
  > -var-create - * x
  > -var-update --all-values *
  > -exec-finish
  > -var-update --all-values *
  > -var-update --all-values *
  > END
  ^done,name="var1",numchild="2",value="<optimized out>",type="struct node *",thread-id="1",has_more="0"
  ^done,numchild="2",children=[child={name="var1.a",exp="a",numchild="0",value="<optimized out>",type="int",thread-id="1"},child={name="var1.b",exp="b",numchild="0",value="<optimized out>",type="int",thread-id="1"}],has_more="0"
  ^done,name="var2",numchild="2",value="{...}",type="struct node",thread-id="1",has_more="0"
  ^done,name="var3",numchild="0",value="3",type="int",thread-id="1",has_more="0"
  ^done,changelist=[]
  ^done,changelist=[{name="var3",in_scope="false",type_changed="false",has_more="0"},{name="var2",in_scope="false",type_changed="false",has_more="0"},{name="var1",in_scope="false",type_changed="false",has_more="0"}]
  ^done,changelist=[]

A structure kept in part: its bit-field `a` in the low four bits of %l1, the rest nowhere (`DW_OP_reg17
DW_OP_bit_piece 4 0 DW_OP_bit_piece 28 0`), written by hand. The child `b` is optimized out, as the console prints it.

  $ cat > bf.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x13, 1, [(0x3, 0x8), (0xb, 0xb)]),
  >   4: (0x0d, 0, [(0x3, 0x8), (0x49, 0x13), (0x0d, 0xb), (0x6b, 0xb)]),
  >   5: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  > }
  > unit = Unit('bf.c', 0xc, abbrevs)
  > w, ref = unit.w, unit.ref
  > w('.Luint:\t.uleb128 5\n\t.asciz\t"unsigned int"\n\t.byte\t8\n\t.byte\t4\n')
  > w('.Lbf:\t.uleb128 3\n\t.asciz\t"bf"\n\t.byte\t4\n')
  > w('\t.uleb128 4\n\t.asciz\t"a"\n' + ref('.Luint') + '\t.byte\t4\n\t.byte\t0\n')
  > w('\t.uleb128 4\n\t.asciz\t"b"\n' + ref('.Luint') + '\t.byte\t28\n\t.byte\t4\n')
  > w('\t.byte\t0\n')
  > w('\t.uleb128 2\n\t.asciz\t"bfv"\n' + ref('.Lbf') + '\t.uleb128 7\n\t.byte\t0x61, 0x9d, 4, 0, 0x9d, 28, 0\n')
  > print(unit.text(), end='')
  > END
  $ python3 bf.py "$TESTDIR/../readers/dwarf" > bf.s && sparc-qel-elf-pelk -specs=leon3.specs bf.s -o bf
  $ sparc-qel-elf-vesk -nx -q -batch bf -ex 'break *main' -ex 'target remote | leon3-monitor bf' -ex 'continue' \
  >   -ex 'set var $l1 = 0x1234567b' -ex 'print bfv' -ex 'print bfv.b' 2>&1 | tail -n 2
  $1 = {a = 11, b = <optimized out>}
  $2 = <optimized out>
  $ mi bf <<'END' | grep -e '^\^done,\(name\|numchild\)'
  > -target-select remote | leon3-monitor bf
  > -break-insert *main
  > -exec-continue
  > -data-evaluate-expression "$l1 = 0x1234567b"
  > -var-create - * bfv
  > -var-list-children --all-values var1
  > -var-create - * bfv.b
  > END
  ^done,name="var1",numchild="2",value="{...}",type="struct bf",thread-id="1",has_more="0"
  ^done,numchild="2",children=[child={name="var1.a",exp="a",numchild="0",value="11",type="unsigned int",thread-id="1"},child={name="var1.b",exp="b",numchild="0",value="<optimized out>",type="unsigned int",thread-id="1"}],has_more="0"
  ^done,name="var2",numchild="0",value="<optimized out>",type="unsigned int",thread-id="1",has_more="0"
