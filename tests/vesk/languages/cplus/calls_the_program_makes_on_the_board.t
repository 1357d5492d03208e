Every overload, operator and method that a program calls gives, called from the debugger, what the program's own call
gives: const and plain members and objects, pointers and references to const, a nearer base class against an added
const, a reference to const given a value that is no object, by value and by reference, `...`, members of virtual
bases, operators beside a namesake that takes another number of operands, a class copied by its own copy constructor,
and vectors. The program prints each call of `report` with its text; the debugger makes the same calls in `report`, at
-O0 and at -Og.

  $ cat > calls.cc <<'END'
  > #include <stdio.h>
  > #include <stdlib.h>
  > #define NI __attribute__((noinline))
  > struct Base {
  >   int b;
  >   NI int get() const { return b; }
  > };
  > struct Derived : Base {
  >   int d;
  >   NI int cq(int k) const { return k - d; }
  >   NI int cq(int k) { return k + d; }
  >   NI int vq(int k) volatile { return k * d; }
  >   NI int vq(int k) { return k * 100; }
  > };
  > struct Rev {
  >   int d;
  >   NI int cq(int k) { return k + d; }
  >   NI int cq(int k) const { return k - d; }
  > };
  > struct Pair { int x, y; };
  > struct VA { int v; NI int getv() const { return v; } };
  > struct VB1 : virtual VA { int p; };
  > struct VB2 : virtual VA { int q; };
  > struct VD : VB1, VB2 { int r; };
  > struct V {
  >   int x;
  >   NI V operator-() const { V r = {-x}; return r; }
  >   NI V operator+(const V &o) const { V r = {x + o.x}; return r; }
  > };
  > NI V operator-(const V &a, const V &b) { V r = {a.x - b.x + 100}; return r; }
  > NI V operator+(const V &a) { V r = {a.x + 1000}; return r; }
  > NI int over(int *p) { return *p + 1; }
  > NI int over(const int *p) { return *p + 5; }
  > NI int cv(int *p) { return *p + 2; }
  > NI int cv(const volatile int *p) { return *p + 20; }
  > struct Mid : Base { int m; };
  > struct Low : Mid { int l; };
  > NI int nb(const Mid *p) { return p->b + 1; }
  > NI int nb(Base *p) { return p->b + 2; }
  > NI int bn(Base *p) { return p->b + 2; }
  > NI int bn(const Mid *p) { return p->b + 1; }
  > NI int fcv(const Base &b) { return b.b; }
  > NI int fcv(Base &b) { return b.b + 1; }
  > NI int pc(char *s) { return s[0]; }
  > NI int pc(const char *s) { return s[1]; }
  > NI int bycref(const int &r) { return r + 1; }
  > NI int use_ref(const int &r, int &w) { w = r + 1; return w; }
  > NI int byval(Base b) { return b.b * 2; }
  > NI int sum(Pair p) { return p.x + p.y; }
  > NI int vover(int n, ...) { return n * 10; }
  > NI int vover(int n, int m) { return n + m; }
  > NI int takes_va(const VA &a) { return a.v + 50; }
  > NI int num(int v) { return v; }
  > NI int num(double v) { return int(v * 10); }
  > NI int num(long v) { return int(v) + 7; }
  > struct Cp {
  >   int v, copies;
  >   Cp(int x) : v(x), copies(0) {}
  >   NI Cp(const Cp &o) : v(o.v), copies(o.copies + 1) {}
  > };
  > NI int bycp(Cp c) { return c.v * 10 + c.copies; }
  > NI Cp make_cp(int x) { return Cp(x); }
  > typedef int v2si __attribute__((vector_size(8)));
  > NI int takes_vec(v2si v) { return v[0] * 3 + v[1]; }
  > NI v2si mkvec(int x) { v2si r = {x, x + 1}; return r; }
  > 
  > Derived dd;
  > Low low;
  > void *volatile room;
  > const Derived &cd = dd;
  > Derived *pd = &dd;
  > const Derived *pcd = &dd;
  > volatile Derived vdd;
  > Rev rv;
  > const Rev &crv = rv;
  > const int civ = 5;
  > const int *pci = &civ;
  > int iv = 7, w = 1;
  > Base bb;
  > const Base cbb = {60};
  > const char *cs = "xy";
  > char buf[] = "pq";
  > Pair pr = {3, 4};
  > VD vd;
  > V a = {10}, b = {3};
  > Cp cp(7);
  > v2si gv = {1, 2};
  > 
  > #define SHOW(...) printf("%s = %d\n", #__VA_ARGS__, int(__VA_ARGS__))
  > NI void report()
  > {
  >   SHOW(dd.cq(1));
  >   SHOW(cd.cq(1));
  >   SHOW(pd->cq(2));
  >   SHOW(pcd->cq(2));
  >   SHOW(rv.cq(1));
  >   SHOW(crv.cq(1));
  >   SHOW(dd.vq(2));
  >   SHOW(vdd.vq(2));
  >   SHOW(dd.get());
  >   SHOW(over(&iv));
  >   SHOW(over(&civ));
  >   SHOW(over(pci));
  >   SHOW(cv(&iv));
  >   SHOW(cv(&civ));
  >   SHOW(nb(&low));
  >   SHOW(bn(&low));
  >   SHOW(fcv(bb));
  >   SHOW(fcv(cbb));
  >   SHOW(fcv(dd));
  >   SHOW(fcv(cd));
  >   SHOW(pc(cs));
  >   SHOW(pc(buf));
  >   SHOW(bycref(iv));
  >   SHOW(bycref(civ));
  >   SHOW(bycref(5));
  >   SHOW(bycref(iv * 2));
  >   SHOW(use_ref(iv, w));
  >   SHOW(byval(bb));
  >   SHOW(byval(cbb));
  >   SHOW(sum(pr));
  >   SHOW(vover(2, 1, 2));
  >   SHOW(vover(1));
  >   SHOW(vover(3, 4));
  >   SHOW(num(3));
  >   SHOW(num(1.5));
  >   SHOW(num(3L));
  >   SHOW(vd.v);
  >   SHOW(vd.VB1::v);
  >   SHOW(vd.VB2::v);
  >   SHOW(vd.VA::v);
  >   SHOW(vd.*&VB1::v);
  >   SHOW(vd.VB1::p);
  >   SHOW(vd.getv());
  >   SHOW(takes_va(vd));
  >   SHOW((a - b).x);
  >   SHOW((-a).x);
  >   SHOW((a + b).x);
  >   SHOW((+a).x);
  >   SHOW(bycp(cp));
  >   SHOW(bycp(make_cp(3)));
  >   SHOW(takes_vec(gv));
  >   SHOW(mkvec(5)[1]);
  > }
  > int main()
  > {
  >   room = malloc(8);
  >   dd.b = 80, dd.d = 3, vdd.d = 4, rv.d = 3, bb.b = 40;
  >   vd.v = 5, vd.p = 6, vd.q = 7, vd.r = 8;
  >   report();
  >   return 0;
  > }
  > END
  $ sed -n 's/^  SHOW(\(.*\));$/printf "call \1 = %d\\n", \1/p' calls.cc > calls.cmd
  $ wc -l < calls.cmd
  52
  $ for o in O0 Og; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -$o -g calls.cc -o calls$o
  >   simulate calls$o > program$o.out
  >   sparc-qel-elf-vesk -nx -q -batch calls$o -ex "target remote | leon3-monitor calls$o" -ex 'break report' \
  >     -ex 'continue' -x calls.cmd 2>&1 | sed -n 's/^call //p' > debugger$o.out
  >   diff program$o.out debugger$o.out && echo "-$o: the same"
  > done
  -O0: the same
  -Og: the same
  $ cat programO0.out
  dd.cq(1) = 4
  cd.cq(1) = -2
  pd->cq(2) = 5
  pcd->cq(2) = -1
  rv.cq(1) = 4
  crv.cq(1) = -2
  dd.vq(2) = 200
  vdd.vq(2) = 8
  dd.get() = 80
  over(&iv) = 8
  over(&civ) = 10
  over(pci) = 10
  cv(&iv) = 9
  cv(&civ) = 25
  nb(&low) = 1
  bn(&low) = 1
  fcv(bb) = 41
  fcv(cbb) = 60
  fcv(dd) = 81
  fcv(cd) = 80
  pc(cs) = 121
  pc(buf) = 112
  bycref(iv) = 8
  bycref(civ) = 6
  bycref(5) = 6
  bycref(iv * 2) = 15
  use_ref(iv, w) = 8
  byval(bb) = 80
  byval(cbb) = 120
  sum(pr) = 7
  vover(2, 1, 2) = 20
  vover(1) = 10
  vover(3, 4) = 7
  num(3) = 3
  num(1.5) = 15
  num(3L) = 10
  vd.v = 5
  vd.VB1::v = 5
  vd.VB2::v = 5
  vd.VA::v = 5
  vd.*&VB1::v = 5
  vd.VB1::p = 6
  vd.getv() = 5
  takes_va(vd) = 55
  (a - b).x = 107
  (-a).x = -10
  (a + b).x = 13
  (+a).x = 1010
  bycp(cp) = 71
  bycp(make_cp(3)) = 30
  takes_vec(gv) = 5
  mkvec(5)[1] = 6

A function taking a vector is named without its parameters in its frame, as any other: its name holds the vector
as the demangler writes it (`int __vector(2)`), which the name reader reads. It is found by its parameter types
written that way, or with the vector's typedef:

  $ for o in O0 Og; do
  >   sparc-qel-elf-vesk -nx -q -batch calls$o -ex 'break takes_vec(v2si)' -ex 'break takes_vec(int __vector(2))' \
  >     -ex "target remote | leon3-monitor calls$o" -ex continue -ex 'bt 1' -ex finish 2>&1 |
  >     sed -n 's/ at 0x[0-9a-f]*: / at ADDR: /; /^Breakpoint/p; /^#0/p; /^Value returned/p'
  > done
  Breakpoint 1 at ADDR: file calls.cc, line 64.
  Breakpoint 2 at ADDR: file calls.cc, line 64.
  Breakpoint 1, takes_vec (v=...) at calls.cc:64
  #0  takes_vec (v=...) at calls.cc:64
  Value returned is $1 = 5
  Breakpoint 1 at ADDR: file calls.cc, line 64.
  Breakpoint 2 at ADDR: file calls.cc, line 64.
  Breakpoint 1, takes_vec (v=...) at calls.cc:64
  #0  takes_vec (v=...) at calls.cc:64
  Value returned is $1 = 5
  $ printf '%s\n' 'typedef int v2si __attribute__((vector_size(8)));' \
  >   '__attribute__((noinline)) int first(const v2si *p) { return (*p)[0]; }' 'v2si gv = {4, 5};' \
  >   'int main() { return first(&gv) - 4; }' > vp.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 vp.cc -o vp
  $ sparc-qel-elf-vesk -nx -q -batch vp -ex 'break first(const v2si *)' -ex 'break first(int __vector(2) const*)' 2>&1 |
  >   sed 's/ at 0x[0-9a-f]*: / at ADDR: /'
  Breakpoint 1 at ADDR: file vp.cc, line 2.
  Breakpoint 2 at ADDR: file vp.cc, line 2.
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../../mi/mi_records.py"; }
  $ mi callsOg <<'END' | sed -n 's/^\^done,stack=\[frame={level="0",addr="[^"]*",\(func="[^"]*"\).*/\1/p'
  > -target-select remote | leon3-monitor callsOg
  > -break-insert takes_vec
  > -exec-continue
  > -stack-list-frames
  > -vesk-exit
  > END
  func="takes_vec"
