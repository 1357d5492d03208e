A method that an optimised program has no code for, inlined wherever it is called or never emitted, cannot be
called: a call of it named through the object, with or without its class, says so, and a method that is not
there is still not found.

  $ cat > plain.cc <<'END'
  > struct B { int plain(int v) { return v + m; } int m; };
  > struct D : B { int n; };
  > D d;
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > int main() { d.m = 1; d.n = 2; return sink(d.plain(1) + d.n) - 4; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 plain.cc -o plain
  $ sparc-qel-elf-vesk -nx -q -batch plain -ex 'break sink' -ex 'target remote | leon3-monitor plain' -ex 'continue' \
  >   -ex 'print d.plain(1)' -ex 'print d.B::plain(1)' -ex 'print d.D::plain(1)' -ex 'print (&d)->B::plain(1)' \
  >   -ex 'print d.B::nosuch(1)' -ex 'print d.B::m' 2>&1 | tail -n +6
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  There is no field named nosuch
  $1 = 1

  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../../mi/mi_records.py"; }
  $ mi plain <<'END' | grep '^\^'
  > -target-select remote | leon3-monitor plain
  > -break-insert sink
  > -exec-continue
  > -data-evaluate-expression d.B::plain(1)
  > -vesk-exit
  > END
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4*",func="sink(int)",file="plain.cc",fullname="*/plain.cc",line="4",thread-groups=["i1"],times="0",original-location="sink"} (glob)
  ^running
  ^error,msg="Cannot evaluate function -- may be inlined"
  ^exit
