A call from the debugger takes the overload that the program's own call takes where only qualifiers tell them apart: a
method of a non-const object is its non-const member, of a const one its const member, whichever is declared first; a
pointer or reference to const is taken for a const object and the plain one for a plain object, and a string literal
goes to `const char *`; the const that a conversion adds decides only between conversions that are otherwise alike,
never against a nearer base class. Naming a method by its parameters names the const member only with `const`. A
reference to const binds the object given, or a temporary when what it is given is no object in memory, a function
with `...` takes arguments beyond its parameters, a member of a virtual base named through a path is that base's
member, and an operator with a unary member of its name is the binary one the program calls. The same at -O0 and -Og.

  $ cat > items.cc <<'END'
  > #define NI __attribute__((noinline))
  > struct Base { int b; };
  > struct Derived : Base {
  >   int d;
  >   NI int cq(int k) const { return k - d; }
  >   NI int cq(int k) { return k + d; }
  >   NI int only(int k) { return k * d; }
  > };
  > struct Rev {
  >   int d;
  >   NI int cq(int k) { return k + d; }
  >   NI int cq(int k) const { return k - d; }
  > };
  > NI int over(int *p) { return *p + 1; }
  > NI int over(const int *p) { return *p + 5; }
  > NI int fcv(const Base &b) { return b.b; }
  > NI int fcv(Base &b) { return b.b + 1; }
  > NI int pc(char *s) { return s[0]; }
  > NI int pc(const char *s) { return s[1]; }
  > NI int bycref(const int &r) { return r + 1; }
  > NI int use_ref(const int &r, int &w) { w += r; return w; }
  > NI int vover(int n, ...) { return n * 10; }
  > struct VA { int v; };
  > struct VB1 : virtual VA { int p; };
  > struct VB2 : virtual VA { int q; };
  > struct VD : VB1, VB2 { int r; };
  > struct V {
  >   int x;
  >   NI V operator-() const { V r = {-x}; return r; }
  > };
  > NI V operator-(const V &a, const V &b) { V r = {a.x - b.x + 100}; return r; }
  > struct Mid : Base { int m; };
  > struct Low : Mid { int l; };
  > NI int nb(const Mid *p) { return 1; }
  > NI int nb(Base *p) { return 2; }
  > NI int bn(Base *p) { return 2; }
  > NI int bn(const Mid *p) { return 1; }
  > NI int byref(int &r) { return r + 1; }
  > extern "C" NI int first(char *s) { return s[0]; }
  > #include <stdlib.h>
  > void *volatile room;
  > Low low;
  > char pc_buf[] = "m";
  > Derived d;
  > const Derived &cd = d;
  > Rev rv;
  > const Rev &crv = rv;
  > const int civ = 5;
  > const int *pci = &civ;
  > int iv = 7, w = 1;
  > Base bb = {80};
  > const char *cs = "xy";
  > VD vd;
  > V a = {10}, b = {3};
  > NI int use()
  > {
  >   return d.cq(1) + cd.cq(1) + d.only(2) + rv.cq(1) + crv.cq(1) + over(&civ) + over(&iv) + fcv(bb) + fcv(cd) +
  >          pc(cs) + bycref(iv) + use_ref(iv, w) + vover(2, 1, 2) + vd.VB1::v + (a - b).x + (-a).x + nb(&low) +
  >          bn(&low) + pc("ab") + bycref(5) + byref(iv) + first(&pc_buf[0]);
  > }
  > int main()
  > {
  >   room = malloc(8);
  >   d.b = 80, d.d = 3, rv.d = 3;
  >   vd.v = 5, vd.p = 6, vd.q = 7, vd.r = 8;
  >   return use();
  > }
  > END
  $ for o in O0 Og; do sparc-qel-elf-pelk++ -specs=leon3.specs -$o -g items.cc -o items$o; done

The calls in `use`, made by the debugger. A const object's call of a member that is not const is made, as a
non-standard conversion.

  $ for o in O0 Og; do
  >   sparc-qel-elf-vesk -nx -q -batch items$o -ex "target remote | leon3-monitor items$o" -ex 'break use' \
  >     -ex 'continue' -ex 'print d.cq(1)' -ex 'print cd.cq(1)' -ex 'print rv.cq(1)' -ex 'print crv.cq(1)' \
  >     -ex 'print cd.only(2)' -ex 'print over(&civ)' -ex 'print over(&iv)' -ex 'print fcv(bb)' -ex 'print fcv(cd)' \
  >     -ex 'print pc(cs)' -ex 'print pc((char *) cs)' -ex 'print bycref(iv)' -ex 'print use_ref(iv, w)' \
  >     -ex 'print w' -ex 'print vover(2, 1, 2)' -ex 'print vover(2)' -ex 'print vd.VB1::v' -ex 'print vd.VB2::v' \
  >     -ex 'print &VB1::v' -ex 'print vd.*&VB1::v' -ex 'print (a - b).x' -ex 'print (-a).x' \
  >     -ex 'print nb(&low)' -ex 'print bn(&low)' -ex 'print pc("ab")' -ex 'print bycref(5)' \
  >     -ex 'print bycref(iv * 2)' -ex 'print byref(5)' 2>&1 \
  >     | grep '^\$\|^warning\|^Attempt' > $o.out
  > done; diff O0.out Og.out && cat O0.out
  $1 = 4
  $2 = -2
  $3 = 4
  $4 = -2
  warning: Using non-standard conversion to match method Derived::only to supplied arguments
  $5 = 6
  $6 = 10
  $7 = 8
  $8 = 81
  $9 = 80
  $10 = 121
  $11 = 120
  $12 = 8
  $13 = 8
  $14 = 8
  $15 = 20
  $16 = 20
  $17 = 5
  $18 = 5
  $19 = &VA::v
  $20 = 5
  $21 = 107
  $22 = -10
  $23 = 1
  $24 = 1
  $25 = 98
  $26 = 6
  $27 = 15
  Attempt to take address of value not located in memory.

A string literal is an array of const characters in C++ and of plain ones in C; a parameter without the `const` still
takes it, and no conversion is reported.

  $ sparc-qel-elf-vesk -nx -q -batch itemsOg -ex "target remote | leon3-monitor itemsOg" -ex 'break use' \
  >   -ex 'continue' -ex 'print "ab"' -ex 'ptype "ab"' -ex 'whatis "ab"[0]' -ex 'print sizeof("ab")' \
  >   -ex 'print first("q")' -ex 'print *"ab"' -ex 'set language c' -ex 'ptype "ab"' -ex 'print first("q")' 2>&1 \
  >   | grep -v '^Breakpoint\|^$\|^[0-9]\|^use\|^Warning'
  $1 = "ab"
  type = const char [3]
  type = const char
  $2 = 3
  $3 = 113
  $4 = 97 'a'
  type = char [3]
  $5 = 113

The same through the machine interface.

  $ printf '%s\n' '-data-evaluate-expression "d.cq(1)"' '-data-evaluate-expression "cd.cq(1)"' \
  >   '-data-evaluate-expression "over(&civ)"' '-data-evaluate-expression "bycref(iv)"' \
  >   '-data-evaluate-expression "vover(2, 1, 2)"' '-data-evaluate-expression "vd.VB1::v"' \
  >   '-data-evaluate-expression "(a - b).x"' '-data-evaluate-expression "bn(&low)"' \
  >   '-data-evaluate-expression "pc(\"ab\")"' '-data-evaluate-expression "bycref(5)"' \
  >   | sparc-qel-elf-vesk -nx -q -i=mi itemsOg -ex 'target remote | leon3-monitor itemsOg' -ex 'break use' \
  >     -ex 'continue' 2>&1 | grep '^\^\(done\|error\)'
  ^done,value="4"
  ^done,value="-2"
  ^done,value="10"
  ^done,value="8"
  ^done,value="20"
  ^done,value="5"
  ^done,value="107"
  ^done,value="1"
  ^done,value="98"
  ^done,value="6"

A method named by its parameters is the member without qualifiers unless they are written after the list, as the
breakpoint on it is.

  $ sparc-qel-elf-vesk -nx -q -batch itemsO0 -ex 'print Derived::cq(int)' -ex 'print &Derived::cq(int)' \
  >   -ex 'print Derived::cq(int) const' -ex 'print &Derived::cq(int) const' -ex 'whatis Derived::cq(int) const' \
  >   -ex 'print Rev::cq(int)' -ex 'print Rev::cq(int) const' -ex 'print Derived::cq(int) volatile' \
  >   -ex 'print Derived::only(int) const' -ex 'break Derived::cq(int)' -ex 'break Derived::cq(int) const' 2>&1 \
  >   | sed 's/0x4000..../ADDR/g'
  $1 = {int (Derived * const, int)} ADDR <Derived::cq(int)>
  $2 = (int (*)(Derived * const, int)) ADDR <Derived::cq(int)>
  $3 = {int (const Derived * const, int)} ADDR <Derived::cq(int) const>
  $4 = (int (*)(const Derived * const, int)) ADDR <Derived::cq(int) const>
  type = int (const Derived * const, int)
  $5 = {int (Rev * const, int)} ADDR <Rev::cq(int)>
  $6 = {int (const Rev * const, int)} ADDR <Rev::cq(int) const>
  no member function matches that type instantiation
  no member function matches that type instantiation
  Breakpoint 1 at ADDR: file items.cc, line 6.
  Breakpoint 2 at ADDR: file items.cc, line 5.

A member operator that cannot take the other operand's type is no rival of a free operator that can: `a == b` is the
free `operator==` the program calls, `a == 10` the member.

  $ cat > eq.cc <<'END'
  > #define NI __attribute__((noinline))
  > struct V {
  >   int x;
  >   NI bool operator==(int k) const { return x == k; }
  > };
  > NI bool operator==(const V &a, const V &b) { return a.x == b.x + 7; }
  > V a = {10}, b = {3};
  > int main() { return (a == b) + (a == 10); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g eq.cc -o eq && simulate eq; echo $?
  2
  $ sparc-qel-elf-vesk -nx -q -batch eq -ex 'target remote | leon3-monitor eq' -ex 'break main' -ex 'continue' \
  >   -ex 'print a == b' -ex 'print a == 10' -ex 'print b == a' 2>&1 | grep '^\$\|rror'
  $1 = true
  $2 = true
  $3 = false

A variable that lives in a register is no object in memory either: a reference to const is given a copy of it, a
plain reference refuses it.

  $ cat > held.cc <<'END'
  > #include <stdlib.h>
  > #define NI __attribute__((noinline))
  > NI int bycref(const int &r) { return r + 1; }
  > NI int byref(int &r) { return r + 1; }
  > NI int twice(int x) { return x * 2; }
  > void *volatile room;
  > int main()
  > {
  >   room = malloc(8);
  >   int k = twice(4);
  >   k = twice(k);
  >   return k + 1 + bycref(k) + byref(k);
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -Og -g held.cc -o held
  $ sparc-qel-elf-vesk -nx -q -batch held -ex "target remote | leon3-monitor held" -ex 'break 11' -ex 'continue' \
  >   -ex 'info address k' -ex 'print bycref(k)' -ex 'print byref(k)' -ex 'print k' 2>&1 \
  >   | sed -n 's/0x4000..../ADDR/g; /^Symbol/,$p'
  Symbol "k" is multi-location:
    Range ADDR-ADDR: a variable at offset -4 from base reg $fp
    Range ADDR-ADDR: a variable in $o0
    Range ADDR-ADDR: a variable at offset -4 from base reg $fp.
  $1 = 9
  Attempt to take address of value not located in memory.
  $2 = 8
