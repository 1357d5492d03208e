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

Named through its class alone, as a value or for its address, such a method says the same, whether a plain
method, a template's or an operator, optimised a little or much (its type is still its declared type, as a function's
that exists only inlined); a member that the class does not have is
still not found, and a data member is still what it was.

  $ cat > only.cc <<'END'
  > volatile int seed = 3;
  > int sink;
  > struct Scaler {
  >   int k;
  >   int apply(int v) const { return v * k + seed; }
  > };
  > template <typename T, int N> struct Ring {
  >   T items[N];
  >   int count;
  >   int size() const { return count; }
  > };
  > struct Vec2 {
  >   int x, y;
  >   Vec2 operator+(const Vec2 &o) const { return {x + o.x, y + o.y}; }
  > };
  > __attribute__((noinline)) void use(int v) { sink += v; }
  > int main() {
  >   Scaler sc{2};
  >   Ring<int, 4> r{{1, 2, 3, 4}, 3};
  >   Vec2 a{1, 2}, b{3, 4};
  >   use(sc.apply(seed));
  >   use(r.size());
  >   use((a + b).x);
  >   return 0;
  > }
  > END
  $ for level in -Og -O2; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level only.cc -o only &&
  >   sparc-qel-elf-vesk -nx -q -batch only -ex 'ptype Scaler' -ex 'print Scaler::apply' -ex 'whatis Scaler::apply' \
  >     -ex 'print &Scaler::apply' -ex 'print Ring<int, 4>::size' -ex 'print &Ring<int, 4>::size' \
  >     -ex 'print Vec2::operator+' -ex 'print Scaler::nosuch' -ex 'print &Scaler::k' 2>&1 | grep -v '^ \|^}\|^$'
  > done
  type = struct Scaler {
  Cannot evaluate function -- may be inlined
  type = int (const Scaler * const, int)
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  There is no field named nosuch
  $1 = &Scaler::k
  type = struct Scaler {
  Cannot evaluate function -- may be inlined
  type = int (const Scaler * const, int)
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  Cannot evaluate function -- may be inlined
  There is no field named nosuch
  $1 = &Scaler::k
  $ mi only <<'END' | grep '^\^done,value\|^\^error'
  > -data-evaluate-expression Scaler::apply
  > -data-evaluate-expression &Vec2::operator+
  > -vesk-exit
  > END
  ^error,msg="Cannot evaluate function -- may be inlined"
  ^error,msg="Cannot evaluate function -- may be inlined"
