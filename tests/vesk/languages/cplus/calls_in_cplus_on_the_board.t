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

An array passed to a reference to an array is passed as the program's own call passes it, by its address, with
overload resolution on as with it off: the function works on the array itself, in the frame that holds it and in a
caller's, for functions, namespace members and methods. A pointer parameter still gets the address of the first
element.

  $ cat > arrays.cc <<'END'
  > int arr(int (&r)[3]) { return r[0] + 10 * r[1] + 100 * r[2]; }
  > int bump(int (&r)[3], int by) { r[1] += by; return r[1]; }
  > int first(int *p) { return p[0]; }
  > namespace ns {
  > int twice(const int (&r)[3]) { return 2 * r[2]; }
  > }
  > struct S {
  >   int k;
  >   int add(int (&r)[3]) { return k + r[0]; }
  >   static int last(int (&r)[3]) { return r[2]; }
  > };
  > __attribute__((noinline)) int sink(int *p) { return p[0] + 1; }
  > __attribute__((noinline)) int use(int (&r)[3])
  > {
  >   int b[3] = {r[2], r[1], r[0]};
  >   int v = sink(b);
  >   return v + b[1] + r[0];
  > }
  > volatile int seed = 1;
  > int main()
  > {
  >   int a[3] = {seed, seed + 1, seed + 2};
  >   S s = {40};
  >   volatile int v = s.add(a) + S::last(a) + arr(a) + bump(a, 0) + first(a) + ns::twice(a);
  >   v += use(a);
  >   return v;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g arrays.cc -o arrays0
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O2 -g arrays.cc -o arrays2
  $ sparc-qel-elf-vesk -nx -q -batch arrays0 -ex 'target remote | leon3-monitor arrays0' -ex 'break 24' \
  >   -ex 'break sink' -ex 'continue' -ex 'print arr(a)' -ex 'print bump(a, 10)' -ex 'print a' -ex 'print first(a)' \
  >   -ex 'print ns::twice(a)' -ex 'print s.add(a)' -ex 'print S::last(a)' -ex 'continue' \
  >   -ex 'up 2' -ex 'print arr(a)' -ex 'set overload-resolution off' -ex 'print arr(a)' -ex 'print bump(a, 1)' \
  >   -ex 'print ns::twice(a)' \
  >   2>&1 | grep '^\$'
  $1 = 321
  $2 = 12
  $3 = {1, 12, 3}
  $4 = 1
  $5 = 6
  $6 = 41
  $7 = 3
  $8 = 421
  $9 = 421
  $10 = 13
  $11 = 6

At -O2 the array of `use` lives in its frame while `sink` runs: it is passed from the caller's frame and, after
`finish`, from its own.

  $ sparc-qel-elf-vesk -nx -q -batch arrays2 -ex 'target remote | leon3-monitor arrays2' -ex 'break sink' \
  >   -ex 'continue' -ex 'up' -ex 'print arr(b)' -ex 'down' -ex 'finish' -ex 'print arr(b)' -ex 'print bump(b, 10)' \
  >   -ex 'print b' -ex 'print first(b)' 2>&1 | grep '^\$'
  $1 = 123
  $3 = 123
  $4 = 12
  $5 = {3, 12, 1}
  $6 = 3
