A front end builds its view of the locals from a variable object for each at every stop. In optimised code a local
may be kept nowhere: its object is made all the same, with the value that the listing of locals shows, and it
belongs to its frame, so that it goes out of scope when the program leaves the function.

A reference to a member of an object held in registers refers to nothing in memory.

  $ cat > ref.cc <<'END'
  > struct Acc { int total; int count; };
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) int add(int v)
  > {
  >   Acc a = {v, 2};
  >   int &rr = a.total;
  >   rr += v;
  >   return sink(rr) + a.count;
  > }
  > int main() { return add(3) - 8; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og ref.cc -o ref
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }
  $ mi ref <<'END' | grep '^[*^]' | tail -n +7
  > -target-select remote | leon3-monitor ref
  > -break-insert sink
  > -exec-continue
  > -stack-select-frame 1
  > -stack-list-variables --all-values
  > -var-create - * "rr"
  > -var-create - * "a"
  > -var-update --all-values *
  > -exec-finish
  > -var-update --all-values *
  > -vesk-exit
  > END
  ^done
  ^done,variables=[{name="v",arg="1",value="<optimized out>"},{name="a",value="{total = 6, count = 2}"},{name="rr",value="<optimized out>"}]
  ^done,name="var1",numchild="0",value="<optimized out>",type="int &",thread-id="1",has_more="0"
  ^done,name="var2",numchild="1",value="{...}",type="Acc",thread-id="1",has_more="0"
  ^done,changelist=[]
  ^running
  *running,thread-id="1"
  *stopped,reason="function-finished",frame={addr="0x4*",func="main",args=[],file="ref.cc",fullname="*/ref.cc",line="10"},vesk-result-var="$1",return-value="8",thread-id="1",stopped-threads="all" (glob)
  ^done,changelist=[{name="var2",in_scope="false",type_changed="false",has_more="0"},{name="var1",in_scope="false",type_changed="false",has_more="0"}]
  ^exit

A local of an inlined copy that the compiler kept nowhere is tied to the copy's frame too.

  $ cat > inl.c <<'END'
  > volatile int sink, knob = 3;
  > static inline int scale_add(int x, int k)
  > {
  >   int t = x * 1.5;
  >   sink = x;
  >   return x + k;
  > }
  > __attribute__((noinline)) int other(int v)
  > {
  >   sink = v;
  >   return v + 1;
  > }
  > int main(void)
  > {
  >   int r = scale_add(sink, knob);
  >   r += other(r);
  >   return r;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 inl.c -o inl
  $ sparc-qel-elf-vesk -nx -q -batch inl -ex 'info scope scale_add' | tail -n 1
  Symbol t is optimized out.
  $ mi inl <<'END' | grep '^[*^]' | tail -n +7
  > -target-select remote | leon3-monitor inl
  > -break-insert main
  > -exec-continue
  > -exec-step
  > -var-create - * t
  > -var-update --all-values *
  > -break-insert other
  > -exec-continue
  > -var-update --all-values *
  > -vesk-exit
  > END
  ^running
  *running,thread-id="1"
  *stopped,reason="end-stepping-range",frame={addr="0x4*",func="scale_add",args=[{name="x",value="0"},{name="k",value="3"}],file="inl.c",fullname="*/inl.c",line="5"},thread-id="1",stopped-threads="all" (glob)
  ^done,name="var1",numchild="0",value="<optimized out>",type="int",thread-id="1",has_more="0"
  ^done,changelist=[]
  ^done,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="0x4*",func="other",file="inl.c",fullname="*/inl.c",line="10",thread-groups=["i1"],times="0",original-location="other"} (glob)
  ^running
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="2",frame={addr="0x4*",func="other",args=[{name="v",value="3"}],file="inl.c",fullname="*/inl.c",line="10"},thread-id="1",stopped-threads="all" (glob)
  ^done,changelist=[{name="var1",in_scope="false",type_changed="false",has_more="0"}]
  ^exit
