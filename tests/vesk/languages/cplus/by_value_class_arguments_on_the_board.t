A class with a copy constructor or a destructor of its own is passed by value as the program passes it: the caller
makes a copy with the copy constructor in its own frame, passes the copy's address, and destroys the copy when the
function has returned. The function called changes only the copy. A class with only a destructor of its own is copied bit by bit, as its copy constructor does; what a
call returned is the parameter itself, without a copy. Where the copy constructor that the program would run has
no code (it was inlined everywhere), the call is refused rather than made with another object.

  $ cat > byv.cc <<'END'
  > struct Cp {
  >   int v, copies;
  >   Cp(int x) : v(x), copies(0) {}
  >   __attribute__((noinline)) Cp(const Cp &o) : v(o.v), copies(o.copies + 1) {}
  > };
  > int destroyed;
  > struct Dt {
  >   int v;
  >   __attribute__((noinline)) ~Dt() { destroyed += v; }
  > };
  > struct Holder { Cp c; int k; };
  > struct Inl {
  >   int v, copies;
  >   Inl(int x) : v(x), copies(0) {}
  >   __attribute__((always_inline)) Inl(const Inl &o) : v(o.v), copies(o.copies + 1) {}
  > };
  > __attribute__((noinline)) int byval(Cp c) { c.v = 99; return c.copies; }
  > __attribute__((noinline)) int byval2(int a, Cp c, int b) { return a + c.v * 10 + c.copies * 100 + b * 1000; }
  > __attribute__((noinline)) int bydt(Dt d) { return d.v; }
  > __attribute__((noinline)) int byholder(Holder h) { return h.c.copies * 10 + h.k; }
  > __attribute__((noinline)) int byinl(Inl i) { return i.copies; }
  > __attribute__((noinline)) Cp make_cp(int x) { return Cp(x); }
  > Cp cp(7);
  > Dt dt = {4};
  > Holder holder = {Cp(3), 5};
  > Inl inl(2);
  > volatile int sink;
  > int main()
  > {
  >   sink = byval(cp);
  >   sink = byval2(1, cp, 2);
  >   sink = bydt(dt);
  >   sink = byholder(holder);
  >   sink = byinl(inl);
  >   sink = byval(make_cp(3));
  >   return cp.v + dt.v - 11;
  > }
  > END

The program's own calls give 1, 2171, 4, 15, 1 and 0, destroy the copy of `dt`, and leave `cp` and `dt` as they were;
so do the debugger's. At -Og the compiler keeps no copy constructor of `Holder` either.

  $ for level in -O0 -Og; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level byv.cc -o byv && simulate byv &&
  >   sparc-qel-elf-vesk -nx -q -batch byv -ex 'break main' -ex 'target remote | leon3-monitor byv' -ex 'continue' \
  >     -ex 'print byval(cp)' -ex 'print byval2(1, cp, 2)' -ex 'print bydt(dt)' -ex 'print destroyed' \
  >     -ex 'print byholder(holder)' \
  >     -ex 'print byinl(inl)' -ex 'print byval(make_cp(3))' -ex 'print cp' -ex 'print dt' -ex 'print byval(cp)' \
  >     2>&1 | tail -n +6
  > done
  $1 = 1
  $2 = 2171
  $3 = 4
  $4 = 4
  $5 = 15
  Cannot pass an argument of type Inl by value: its copy constructor has no code in the program.
  $6 = 0
  $7 = {v = 7, copies = 0}
  $8 = {v = 4}
  $9 = 1
  $1 = 1
  $2 = 2171
  $3 = 4
  $4 = 4
  Cannot pass an argument of type Holder by value: its copy constructor has no code in the program.
  Cannot pass an argument of type Inl by value: its copy constructor has no code in the program.
  $5 = 0
  $6 = {v = 7, copies = 0}
  $7 = {v = 4}
  $8 = 1

A breakpoint in the copy constructor stops the call there, as one in the function called does; when the copy
constructor has returned, the program is as before the call.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 byv.cc -o byv
  $ sparc-qel-elf-vesk -nx -q -batch byv -ex 'break main' -ex 'target remote | leon3-monitor byv' -ex 'continue' \
  >   -ex 'print $sp' -ex 'break Cp::Cp(Cp const&)' -ex 'print byval(cp)' -ex 'bt' -ex 'finish' -ex 'bt' \
  >   -ex 'print $sp == $1' -ex 'delete' -ex 'print byval(cp)' 2>&1 | tail -n +7 | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 2 at ADDR: file byv.cc, line 4.
  
  Breakpoint 2, Cp::Cp (this=ADDR, o=...) at byv.cc:4
  4\t  __attribute__((noinline)) Cp(const Cp &o) : v(o.v), copies(o.copies + 1) {} (esc)
  The program being debugged stopped while in a function called from VESK.
  Evaluation of the expression containing the function
  (Cp::Cp(Cp const&)) will be abandoned.
  When the function is done executing, VESK will silently stop.
  #0  Cp::Cp (this=ADDR, o=...) at byv.cc:4
  #1  <function called from vesk>
  #2  main () at byv.cc:30
  #0  main () at byv.cc:30
  $2 = true
  $3 = 1

Through the machine interface as well.

  $ sparc-qel-elf-vesk -nx -q -i=mi byv <<'END' | python3 "$TESTDIR/../../mi/mi_records.py" | grep '^\^' | tail -n +4
  > -target-select remote | leon3-monitor byv
  > -break-insert main
  > -exec-continue
  > -data-evaluate-expression byval(cp)
  > -data-evaluate-expression "byval2(1, cp, 2)"
  > -data-evaluate-expression byinl(inl)
  > -vesk-exit
  > END
  ^done,value="1"
  ^done,value="2171"
  ^error,msg="Cannot pass an argument of type Inl by value: its copy constructor has no code in the program."
  ^exit
