An optimised program keeps a derived object in registers, so that its location is made of pieces. A cast to its
base, in the console and through the machine interface, shows the base's part of the object, as a member of it does;
a pointer or a reference needs the object's address, which it has none of.

  $ cat > cast.cc <<'END'
  > struct B { int b; };
  > struct D : B { int d; };
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) int make(int p, int q)
  > {
  >   D x;
  >   x.b = sink(p);
  >   x.d = sink(q);
  >   sink(x.b + x.d);
  >   return sink(x.b) + x.d;
  > }
  > int main() { return make(3, 4) - 7; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og cast.cc -o cast
  $ sparc-qel-elf-vesk -nx -q -batch cast -ex 'break 9' -ex 'target remote | leon3-monitor cast' -ex 'continue' \
  >   -ex 'info address x' -ex 'print x' -ex 'print x.b' -ex 'print (B)x' -ex 'print ((B)x).b' -ex 'whatis (B)x' \
  >   -ex 'print (B&)x' -ex 'print x.d' 2>&1 | tail -n +5 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  9\t  sink(x.b + x.d); (esc)
  Symbol "x" is multi-location:
    Range ADDR-ADDR: a variable in $i2 [4-byte piece]
    Range ADDR-ADDR: a variable in $i2 [4-byte piece], and a variable in $i1 [4-byte piece].
  $1 = {<B> = {b = 3}, d = 4}
  $2 = 3
  $3 = {b = 3}
  $4 = 3
  type = B
  Attempt to take address of value not located in memory.
  $5 = 4

  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }
  $ mi cast <<'END' | grep '^\^'
  > -target-select remote | leon3-monitor cast
  > -break-insert cast.cc:9
  > -exec-continue
  > -data-evaluate-expression (B)x
  > -var-create base * (B)x
  > -var-list-children --all-values base
  > -var-list-children --all-values base.public
  > -vesk-exit
  > END
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4*",func="make(int, int)",file="cast.cc",fullname="*/cast.cc",line="9",thread-groups=["i1"],times="0",original-location="cast.cc:9"} (glob)
  ^running
  ^done,value="{b = 3}"
  ^done,name="base",numchild="1",value="{...}",type="B",thread-id="1",has_more="0"
  ^done,numchild="1",children=[child={name="base.public",exp="public",numchild="1",value="",thread-id="1"}],has_more="0"
  ^done,numchild="1",children=[child={name="base.public.b",exp="b",numchild="0",value="3",type="int",thread-id="1"}],has_more="0"
  ^exit

A member named with its class (x.B::b, which is x.*&B::b) is taken out of the object's value as one named alone is,
through the base it lies in or the object's own class, and can be set; an object in memory still goes through its
address.

  $ sparc-qel-elf-vesk -nx -q -batch cast -ex 'break 9' -ex 'target remote | leon3-monitor cast' -ex 'continue' \
  >   -ex 'print x.B::b' -ex 'print x.D::b + x.D::d' -ex 'print x.*(&D::d)' -ex 'whatis x.B::b' \
  >   -ex 'print x.B::b = 5' -ex 'print x' -ex 'print &x.B::b' 2>&1 | tail -n +6
  $1 = 3
  $2 = 7
  $3 = 4
  type = int
  $4 = 5
  $5 = {<B> = {b = 5}, d = 4}
  Attempt to take address of value not located in memory.
  $ mi cast <<'END' | grep '^\^'
  > -target-select remote | leon3-monitor cast
  > -break-insert cast.cc:9
  > -exec-continue
  > -data-evaluate-expression x.B::b
  > -var-create member * x.D::d
  > -vesk-exit
  > END
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4*",func="make(int, int)",file="cast.cc",fullname="*/cast.cc",line="9",thread-groups=["i1"],times="0",original-location="cast.cc:9"} (glob)
  ^running
  ^done,value="3"
  ^done,name="member",numchild="0",value="4",type="int",thread-id="1",has_more="0"
  ^exit

  $ cat > memory.cc <<'END'
  > struct B { int b; int (*fp)(int); };
  > struct D : B { int d; };
  > int twice(int v) { return 2 * v; }
  > D g;
  > int main()
  > {
  >   g.b = 3, g.d = 4, g.fp = twice;
  >   D &r = g;
  >   return r.b + g.d - 7;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 memory.cc -o memory
  $ sparc-qel-elf-vesk -nx -q -batch memory -ex 'break 9' -ex 'target remote | leon3-monitor memory' -ex 'continue' \
  >   -ex 'print g.B::b' -ex 'print r.D::d' -ex 'print (&g)->*(&B::b)' -ex 'print &r.B::b == &g.b' \
  >   -ex 'print g.B::fp(5)' -ex 'print r.B::fp(6)' -ex 'print 3 .* (&B::b)' 2>&1 | tail -n +6
  $1 = 3
  $2 = 4
  $3 = 3
  $4 = true
  $5 = 10
  $6 = 12
  The left operand of `.*' must be a class object.

Before d is set, only b's piece is there: the base and b, named with its class or not, show it, and d is optimized
out.

  $ sparc-qel-elf-vesk -nx -q -batch cast -ex 'break sink' -ex 'target remote | leon3-monitor cast' -ex 'continue' \
  >   -ex 'continue' -ex 'up' -ex 'print x' -ex 'print (B)x' -ex 'print ((B)x).b + 1' -ex 'print x.B::b' \
  >   -ex 'print x.D::d' -ex 'print x.D::d + 1' 2>&1 | tail -n 6
  $1 = {<B> = {b = 3}, d = <optimized out>}
  $2 = {b = 3}
  $3 = 4
  $4 = 3
  $5 = <optimized out>
  value has been optimized out
  $ mi cast <<'END' | grep '^\^'
  > -target-select remote | leon3-monitor cast
  > -break-insert cast.cc:8
  > -exec-continue
  > -data-evaluate-expression (B)x
  > -data-evaluate-expression x.B::b
  > -var-create base * (B)x
  > -var-list-children base
  > -var-list-children --all-values base.public
  > -vesk-exit
  > END
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4*",func="make(int, int)",file="cast.cc",fullname="*/cast.cc",line="8",thread-groups=["i1"],times="0",original-location="cast.cc:8"} (glob)
  ^running
  ^done,value="{b = 3}"
  ^done,value="3"
  ^done,name="base",numchild="1",value="{...}",type="B",thread-id="1",has_more="0"
  ^done,numchild="1",children=[child={name="base.public",exp="public",numchild="1",thread-id="1"}],has_more="0"
  ^done,numchild="1",children=[child={name="base.public.b",exp="b",numchild="0",value="3",type="int",thread-id="1"}],has_more="0"
  ^exit
