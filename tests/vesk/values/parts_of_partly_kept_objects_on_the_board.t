Optimised code keeps parts of an object and not others. Each element, member and child of such an object is as
available as its own bytes: those kept show what they hold, and those the compiler dropped are optimized out, in
the console and through the machine interface.

Of an array whose address escapes, only the element that is read again is kept.

  $ cat > arr.c <<'END'
  > __attribute__((noinline)) void use(int v) { __asm__ volatile("" ::: "memory"); (void)v; }
  > __attribute__((noinline)) int run(void)
  > {
  >   int arr[3] = {7, 8, 9};
  >   int *p = &arr[1];
  >   use(0);
  >   use(*p);
  >   return 0;
  > }
  > int main(void) { return run(); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og arr.c -o arr
  $ sparc-qel-elf-vesk -nx -q -batch arr -ex 'break use' -ex 'target remote | leon3-monitor arr' -ex 'continue' \
  >   -ex 'continue' -ex 'up' -ex 'info address arr' -ex 'print arr' -ex 'print arr[0]' -ex 'print arr[1]' \
  >   -ex 'print arr[2]' -ex 'print arr[0] + 1' -ex 'print arr[1] + 1' 2>&1 | tail -n 8
  7\t  use(*p); (esc)
  Symbol "arr" is an empty 4-byte piece, and the constant 8 [4-byte piece].
  $1 = {<optimized out>, 8, <optimized out>}
  $2 = <optimized out>
  $3 = 8
  $4 = <optimized out>
  value has been optimized out
  $5 = 9
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }
  $ mi arr <<'END' | grep '^\^' | tail -n +4
  > -target-select remote | leon3-monitor arr
  > -break-insert arr.c:7
  > -exec-continue
  > -var-create av * arr
  > -var-list-children --all-values av
  > -data-evaluate-expression arr[0]
  > -data-evaluate-expression arr[1]
  > -vesk-exit
  > END
  ^done,name="av",numchild="3",value="[3]",type="int [3]",thread-id="1",has_more="0"
  ^done,numchild="3",children=[child={name="av.0",exp="0",numchild="0",value="<optimized out>",type="int",thread-id="1"},child={name="av.1",exp="1",numchild="0",value="8",type="int",thread-id="1"},child={name="av.2",exp="2",numchild="0",value="<optimized out>",type="int",thread-id="1"}],has_more="0"
  ^done,value="<optimized out>"
  ^done,value="8"
  ^exit

A class with a virtual base, held in registers: the object has no address, so the virtual table that places the
virtual base cannot be read, and the base and its member are optimized out; the members of the other parts print,
named alone, with their class or through a cast.

  $ cat > vbase.cc <<'END'
  > struct A { int a; };
  > struct L : virtual A { int l; };
  > struct R : virtual A { int r; };
  > struct DD : L, R { int d; };
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) int make(int p)
  > {
  >   DD dd;
  >   dd.a = sink(p);
  >   dd.l = sink(p + 1);
  >   dd.r = sink(p + 2);
  >   dd.d = sink(p + 3);
  >   sink(dd.a + dd.l + dd.r + dd.d);
  >   return sink(dd.l) + dd.d;
  > }
  > int main() { return make(1) - 7; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og vbase.cc -o vbase
  $ sparc-qel-elf-vesk -nx -q -batch vbase -ex 'break 13' -ex 'target remote | leon3-monitor vbase' -ex 'continue' \
  >   -ex 'print dd' -ex 'print dd.d' -ex 'print dd.l' -ex 'print dd.L::l' -ex 'print (L)dd' -ex 'print ((L)dd).l' \
  >   -ex 'print dd.r' -ex 'print (R)dd' -ex 'print dd.a' -ex 'print dd.a + 1' -ex 'print (A)dd' 2>&1 | tail -n 11
  $1 = {<L> = {<A> = <optimized out>, _vptr$L = <optimized out>, l = 2}, <R> = {_vptr$R = <optimized out>, r = 3}, d = 4}
  $2 = 4
  $3 = 2
  $4 = 2
  $5 = {<A> = <optimized out>, _vptr$L = <optimized out>, l = 2}
  $6 = 2
  $7 = 3
  $8 = {<A> = <optimized out>, _vptr$R = <optimized out>, r = 3}
  $9 = <optimized out>
  value has been optimized out
  $10 = <optimized out>

A dynamic cast makes a reference, which an object in registers cannot be given; its virtual table is not read from
a made-up address.

  $ sparc-qel-elf-vesk -nx -q -batch vbase -ex 'break 13' -ex 'target remote | leon3-monitor vbase' -ex 'continue' \
  >   -ex 'print dynamic_cast<L&>(dd)' -ex 'print dynamic_cast<A&>(dd)' 2>&1 | tail -n 2
  Attempt to take address of value not located in memory.
  Attempt to take address of value not located in memory.

  $ mi vbase <<'END' | grep '^\^' | tail -n +4
  > -target-select remote | leon3-monitor vbase
  > -break-insert vbase.cc:13
  > -exec-continue
  > -data-evaluate-expression dd.l
  > -data-evaluate-expression dd.a
  > -var-create dd * dd
  > -var-list-children --all-values dd
  > -var-list-children --all-values dd.L
  > -var-list-children --all-values dd.L.A
  > -var-list-children --all-values dd.L.A.public
  > -vesk-exit
  > END
  ^done,value="2"
  ^done,value="<optimized out>"
  ^done,name="dd",numchild="3",value="{...}",type="DD",thread-id="1",has_more="0"
  ^done,numchild="3",children=[child={name="dd.L",exp="L",numchild="2",value="{...}",type="L",thread-id="1"},child={name="dd.R",exp="R",numchild="2",value="{...}",type="R",thread-id="1"},child={name="dd.public",exp="public",numchild="1",value="",thread-id="1"}],has_more="0"
  ^done,numchild="2",children=[child={name="dd.L.A",exp="A",numchild="1",value="{...}",type="A",thread-id="1"},child={name="dd.L.public",exp="public",numchild="1",value="",thread-id="1"}],has_more="0"
  ^done,numchild="1",children=[child={name="dd.L.A.public",exp="public",numchild="1",value="",thread-id="1"}],has_more="0"
  ^done,numchild="1",children=[child={name="dd.L.A.public.a",exp="a",numchild="0",value="<optimized out>",type="int",thread-id="1"}],has_more="0"
  ^exit
