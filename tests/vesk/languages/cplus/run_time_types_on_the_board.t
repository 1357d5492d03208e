On the board, a program whose objects are built at start and which, built the default way, carries no run-time type
information: its virtual tables hold 0 where a type_info object's address would be.

  $ cat > rtt.cc <<'END'
  > struct Base { int b; Base() : b(1) {} virtual int f() { return b; } };
  > struct Side { int s; Side() : s(5) {} virtual int g() { return s; } };
  > struct Derived : Base, Side { int d; Derived() : d(2) {} int f() override { return d; } };
  > struct Poly { int p; virtual ~Poly() {} };
  > struct Ov { int v; int f(int x) { return x + v; } int f(double) { return v; } static int s(int x) { return x; } };
  > Derived dd;
  > Base *bp = &dd;
  > Base &br = dd;
  > Base plain_base;
  > Base *plain = &plain_base;
  > Poly poly;
  > Poly *pp = &poly;
  > Ov ov = {3};
  > int main() { return bp->f() + pp->p + ov.f(1) + Ov::s(2); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g rtt.cc -o rtt
  $ vesk() {
  >   sparc-qel-elf-vesk -nx -q -batch rtt -ex 'target remote | leon3-monitor rtt' -ex 'break main' -ex 'continue' \
  >     "$@" 2>&1 | tail -n +6 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > }

A dynamic_cast to a reference refers to the object itself, as the cast to a pointer points to it, also when the
class asked for is a base at an offset inside the whole object; an object of another class is no cast's result.

  $ vesk -ex 'print dynamic_cast<Derived&>(*bp)' -ex 'print &dynamic_cast<Derived&>(*bp)' \
  >   -ex 'print dynamic_cast<Derived*>(bp)' -ex 'print &dynamic_cast<Side&>(*bp)' -ex 'print dynamic_cast<Side*>(bp)' \
  >   -ex 'print dynamic_cast<Derived&>(*plain)' -ex 'print dynamic_cast<Derived*>(plain)'
  $1 = (Derived &) @ADDR: {<Base> = {_vptr$Base = ADDR <vtable for Derived+8>, b = 1}, <Side> = {_vptr$Side = ADDR <vtable for Derived+20>, s = 5}, d = 2}
  $2 = (Derived *) ADDR <dd>
  $3 = (Derived *) ADDR <dd>
  $4 = (Side *) ADDR <dd+8>
  $5 = (Side *) ADDR <dd+8>
  dynamic_cast failed
  $6 = (Derived *) 0x0

A cast to the pointer's own class, and one to `void *`, point to the object and to the whole object, not to where
their first words point; a reference operand stands for the object it refers to.

  $ vesk -ex 'print dynamic_cast<Base*>(bp)' -ex 'print dynamic_cast<Side*>((Side*)&dd)' \
  >   -ex 'print dynamic_cast<void*>((Side*)&dd)' -ex 'print dynamic_cast<Derived&>(br).d' \
  >   -ex 'print &dynamic_cast<Side&>(br)' -ex 'print dynamic_cast<Base&>(br).b'
  $1 = (Base *) ADDR <dd>
  $2 = (Side *) ADDR <dd+8>
  $3 = (void *) ADDR <dd>
  $4 = 2
  $5 = (Side *) ADDR <dd+8>
  $6 = 1

Without run-time type information, typeid of a dynamic object has no type_info object to give, in the console and
through the machine interface alike.

  $ vesk -ex 'print typeid(*pp)' -ex 'interpreter-exec mi "-data-evaluate-expression typeid(*pp)"'
  cannot find typeinfo for object of type 'Poly'
  ^error,msg="cannot find typeinfo for object of type 'Poly'"

A method called through its class without an object is refused for want of one when it needs `this`; a static one
is called.

  $ vesk -ex 'print Ov::f(1)' -ex 'print Ov::s(4)' -ex 'print Ov::f(1, 2)'
  Call to overloaded function f requires `this' pointer
  $1 = 4
  Cannot resolve method Ov::f to any overloaded instance
