Calls of C++ functions and methods that the debugger makes on the board.

  $ cat > calls.cc <<'END'
  > struct B1 {
  >   virtual int f(int x) { return x + 100; }
  >   int b1 = 1;
  > };
  > struct D : B1 {
  >   int f(int x) override { return x + 200; }
  >   int d = 2;
  > };
  > struct P { int a, b; };
  > struct S {
  >   int m, n;
  >   int get(int v) { return v + n; }
  > };
  > int refarg(int &r, const P &p, P q) { return r + p.a + q.b; }
  > int takeb(B1 &b) { return b.f(1); }
  > int callit(B1 &b) { return takeb(b) + b.b1; }
  > int takemp(int (S::*mp)(int), S *s) { return (s->*mp)(3); }
  > int takedm(int S::*dm, S *s) { return s->*dm; }
  > int (S::*getter())(int) { return &S::get; }
  > int S::*nfield() { return &S::n; }
  > D d;
  > int main()
  > {
  >   B1 *bp = &d;
  >   P p = {1, 2};
  >   int i = 5;
  >   S s = {7, 8};
  >   volatile int r = refarg(i, p, p) + callit(d) + d.B1::f(1) + bp->f(1);
  >   r += takemp(getter(), &s) + takedm(nfield(), &s);
  >   return r;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g calls.cc -o calls

A method named with its class after an object is that class's own method, as in the program: the call is not
dispatched to the override, and the method printed is the class's. `.*` with a method pointer still dispatches.

  $ sparc-qel-elf-vesk -nx -q -batch calls -ex 'target remote | leon3-monitor calls' -ex 'break 28' -ex 'continue' \
  >   -ex 'print d.B1::f(1)' -ex 'print bp->B1::f(1)' -ex 'print d.f(1)' -ex 'print bp->f(1)' -ex 'print d.D::f(1)' \
  >   -ex 'print d.B1::f' -ex 'print bp->B1::f' -ex 'print d.B1::b1' -ex 'print (d.*&B1::f)(1)' \
  >   -ex 'print (bp->*&B1::f)(1)' 2>&1 | tail -n +6 | sed 's/0x[0-9a-f]*/ADDR/g'
  $1 = 101
  $2 = 101
  $3 = 201
  $4 = 201
  $5 = 201
  $6 = {int (B1 * const, int)} ADDR <B1::f(int)>
  $7 = {int (B1 * const, int)} ADDR <B1::f(int)>
  $8 = 1
  $9 = 201
  $10 = 201

A reference passed on to a reference parameter is passed as the reference it is, in the function's own frame and in
a caller's.

  $ sparc-qel-elf-vesk -nx -q -batch calls -ex 'target remote | leon3-monitor calls' -ex 'break refarg' \
  >   -ex 'break takeb' -ex 'continue' -ex 'delete 1' -ex 'print refarg(r, p, q)' -ex 'print refarg(r, p, p)' \
  >   -ex 'continue' -ex 'delete' -ex 'up' -ex 'print takeb(b)' -ex 'print callit(b)' 2>&1 | grep '^\$'
  $1 = 8
  $2 = 8
  $3 = 201
  $4 = 202

Pointers to members are passed and returned as the program's own calls pass them: a method pointer as the address of
a copy of its two words, and back through memory; a data member pointer as the offset it holds.

  $ sparc-qel-elf-vesk -nx -q -batch calls -ex 'target remote | leon3-monitor calls' -ex 'break 29' -ex 'continue' \
  >   -ex 'print takemp(&S::get, &s)' -ex 'print takedm(&S::n, &s)' -ex 'print takedm(&S::m, &s)' \
  >   -ex 'print takemp(getter(), &s)' -ex 'print nfield()' -ex 'print s.*nfield()' -ex 'print (s.*getter())(1)' \
  >   2>&1 | grep '^\$'
  $1 = 11
  $2 = 8
  $3 = 7
  $4 = 11
  $5 = &S::n
  $6 = 8
  $7 = 9
