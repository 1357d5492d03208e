An optimised program whose virtual call through a secondary base goes through a thunk that adjusts `this`, into
which the compiler copied the function's body: the thunk's debugging entry has only a linkage name. It is read
under its demangled name, so that the copy inside it counts for breakpoints, frames and stepping.

  $ cat > th.cc <<'END'
  > struct A { int a = 1; virtual int fa() { return a; } };
  > struct B { int b = 2; virtual int fb() { return b; } };
  > struct D : A, B { int d = 3; int fb() override; };
  > int D::fb() { return d + b; }
  > int via_b(B *p) { return p->fb() + 1; }
  > D obj;
  > int main() {
  >   int r = via_b(&obj);
  >   r += via_b(&obj);
  >   return r;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og th.cc -o th
  $ vesk() {
  >   sparc-qel-elf-vesk -nx -q -batch th -ex 'target remote | leon3-monitor th' "$@" </dev/null 2>&1 | tail -n +2 \
  >     | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > }

A breakpoint on the function has a location in its copy inside the thunk too, and both calls through the base
reach it.

  $ cat > count <<'END'
  > break D::fb
  > commands
  > silent
  > continue
  > end
  > break _exit
  > continue
  > info breakpoints 1
  > END
  $ vesk -x count | grep -E 'locations|already hit'
  Breakpoint 1 at ADDR: D::fb. (2 locations)
  \tbreakpoint already hit 2 times (esc)

A step into the call stops in the copy, at the function's line, with `this` adjusted to the whole object; the
thunk is the copy's caller.

  $ vesk -ex 'break via_b' -ex 'continue' -ex 'step' -ex 'backtrace' -ex 'print d' -ex 'continue' -ex 'step' \
  >   -ex 'continue'
  Breakpoint 1 at ADDR: via_b. (3 locations)
  
  Breakpoint 1, via_b (p=<optimized out>) at th.cc:5
  5\tint via_b(B *p) { return p->fb() + 1; } (esc)
  D::fb (this=ADDR <obj>) at th.cc:4
  4\tint D::fb() { return d + b; } (esc)
  #0  D::fb (this=ADDR <obj>) at th.cc:4
  #1  ADDR in non-virtual thunk to D::fb() ()
  #2  ADDR in via_b (p=ADDR <obj+8>) at th.cc:5
  #3  main () at th.cc:8
  $1 = 3
  
  Breakpoint 1, via_b (p=ADDR <obj+8>) at th.cc:5
  5\tint via_b(B *p) { return p->fb() + 1; } (esc)
  D::fb (this=ADDR <obj>) at th.cc:4
  4\tint D::fb() { return d + b; } (esc)
  [Inferior 1 (process 1) exited with code 014]

A thunk that saves a register window before the copy of a longer function runs code of its own first; the step goes
on to the copy.

  $ cat > loop.cc <<'END'
  > struct A { int a = 1; virtual int fa() { return a; } };
  > struct B { int b = 2; virtual int fb() { return b; } };
  > volatile int sink;
  > struct D : A, B { int d = 3; int fb() override; };
  > int D::fb() { int s = 0; for (int i = 0; i < d; ++i) { sink = i; s += sink * b; } return s + a; }
  > int via_b(B *p) { return p->fb() + 1; }
  > D obj;
  > int main() { return via_b(&obj); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 loop.cc -o loop
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'break via_b' -ex 'continue' \
  >   -ex 'step' -ex 'print this->d' -ex 'continue' </dev/null 2>&1 | tail -n +6 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  D::fb (this=ADDR <obj>) at loop.cc:5
  5\tint D::fb() { int s = 0; for (int i = 0; i < d; ++i) { sink = i; s += sink * b; } return s + a; } (esc)
  $1 = 3
  [Inferior 1 (process 1) exited with code 010]

With the function skipped, the step comes back from the thunk instead of waiting in the function's own code, and
goes on out of `main`, which called `via_b` on its only line, as the unoptimised build does.

  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'skip function D::fb' \
  >   -ex 'break via_b' -ex 'continue' -ex 'step' -ex 'backtrace' </dev/null 2>&1 | tail -n +7 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  ADDR in __run_program ()
  #0  ADDR in __run_program ()
  #1  ADDR in _start ()

Calls through a secondary base and through a virtual base, each made in a function of its own; via_b and tail_v end
with theirs and jump to the thunk, with no call that a step could see. The virtual thunk takes the adjustment from
the virtual table and runs code of its own before its copy of the function.

  $ cat > fin.cc <<'END'
  > struct A { int a = 1; virtual int fa() { return a; } };
  > struct B { int b = 2; virtual int fb() { return b; } };
  > struct D : A, B { int d = 3; int fb() override; };
  > int D::fb() {
  >   return d + b;
  > }
  > struct V { int v = 4; virtual int fv() { return v; } };
  > struct E : virtual V { int e = 5; int fv() override; };
  > int E::fv() {
  >   return e + v;
  > }
  > __attribute__((noinline)) int via_b(B *p) { return p->fb(); }
  > __attribute__((noinline)) int via_v(V *p) { return p->fv() + 1; }
  > __attribute__((noinline)) int tail_v(V *p) { return p->fv(); }
  > D obj;
  > E eo;
  > int main() { return via_b(&obj) + via_v(&eo) + tail_v(&eo); }
  > END
  $ fin() {
  >   sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" "${@:2}" </dev/null 2>&1 \
  >     | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > }

A step into either thunk stops in its copy of the function, also after the jump. Finishing the copy finishes the
thunk: the program stops back in the function that made the call, or, after the jump, in that function's caller; as
for any inlined function, no value is shown.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og fin.cc -o fin
  $ fin fin -ex 'break via_b' -ex 'break via_v' -ex 'break tail_v' -ex 'continue' -ex 'step' -ex 'finish' -ex 'continue' \
  >   -ex 'step' -ex 'finish' -ex 'continue' -ex 'step' -ex 'backtrace'
  Breakpoint 1 at ADDR: file fin.cc, line 12.
  Breakpoint 2 at ADDR: file fin.cc, line 13.
  Breakpoint 3 at ADDR: file fin.cc, line 14.
  
  Breakpoint 1, via_b (p=ADDR <obj+8>) at fin.cc:12
  12\t__attribute__((noinline)) int via_b(B *p) { return p->fb(); } (esc)
  D::fb (this=ADDR <obj>) at fin.cc:5
  5\t  return d + b; (esc)
  ADDR in main () at fin.cc:17
  17\tint main() { return via_b(&obj) + via_v(&eo) + tail_v(&eo); } (esc)
  
  Breakpoint 2, via_v (p=ADDR <eo+8>) at fin.cc:13
  13\t__attribute__((noinline)) int via_v(V *p) { return p->fv() + 1; } (esc)
  E::fv (this=<optimized out>) at fin.cc:10
  10\t  return e + v; (esc)
  ADDR in via_v (p=ADDR <eo+8>) at fin.cc:13
  13\t__attribute__((noinline)) int via_v(V *p) { return p->fv() + 1; } (esc)
  
  Breakpoint 3, tail_v (p=ADDR <eo+8>) at fin.cc:14
  14\t__attribute__((noinline)) int tail_v(V *p) { return p->fv(); } (esc)
  E::fv (this=<optimized out>) at fin.cc:10
  10\t  return e + v; (esc)
  #0  E::fv (this=<optimized out>) at fin.cc:10
  #1  ADDR in virtual thunk to E::fv() ()
  #2  ADDR in main () at fin.cc:17

Unoptimised, a thunk holds no copy and has no line; it passes the call on with a tail call, so that the function's
caller is the thunk's. A step from the thunk's first instruction steps it as code without lines and goes into the
function, past its prologue to its first line, with `this` adjusted.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 fin.cc -o fin0
  $ sparc-qel-elf-nm -C fin0 | sed -n 's/^\([0-9a-f]*\) T .*thunk to .*/break *0x\1/p' > thunks
  $ fin fin0 -x thunks -ex 'continue' -ex 'step' -ex 'continue' -ex 'step' -ex 'backtrace'
  Breakpoint 1 at ADDR
  Breakpoint 2 at ADDR
  
  Breakpoint 1, ADDR in non-virtual thunk to D::fb() ()
  Single stepping until exit from function non-virtual thunk to D::fb(),
  which has no line number information.
  D::fb (this=ADDR <obj>) at fin.cc:5
  5\t  return d + b; (esc)
  
  Breakpoint 2, ADDR in virtual thunk to E::fv() ()
  Single stepping until exit from function virtual thunk to E::fv(),
  which has no line number information.
  E::fv (this=ADDR <eo>) at fin.cc:10
  10\t  return e + v; (esc)
  #0  E::fv (this=ADDR <eo>) at fin.cc:10
  #1  ADDR in via_v (p=ADDR <eo+8>) at fin.cc:13
  #2  ADDR in main () at fin.cc:17

Where the compiler knows the object's class, it calls the thunk directly and copies it, with its copy of the
function, into the caller; the copy of the thunk is read under the thunk's name as the thunk itself is. A breakpoint
on the function has a location there too, beside the function itself and its copy in the thunk, and the call through
the base stops in it.

  $ cat > here.cc <<'END'
  > volatile int sink;
  > struct A { int a = 1; virtual int fa() { return a; } };
  > struct B { int b = 2; virtual int g() { return b; } };
  > struct D : A, B {
  >   int d = 3;
  >   int g() override {
  >     sink = d;
  >     return d * 10 + b;
  >   }
  > };
  > int use(B *p) { return p->g() + 1; }
  > D d;
  > int main() {
  >   D here;
  >   int r = use(&here);
  >   return r + use(&d);
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og here.cc -o here
  $ sparc-qel-elf-vesk -nx -q -batch here -ex 'target remote | leon3-monitor here' -ex 'break D::g' -ex 'continue' \
  >   -ex 'backtrace' -ex 'continue' -ex 'backtrace 1' </dev/null 2>&1 | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: D::g. (3 locations)
  
  Breakpoint 1, D::g (this=<optimized out>) at here.cc:7
  7\t    sink = d; (esc)
  #0  D::g (this=<optimized out>) at here.cc:7
  #1  ADDR in non-virtual thunk to D::g() ()
  #2  use (p=<optimized out>) at here.cc:11
  #3  main () at here.cc:15
  
  Breakpoint 1, D::g (this=ADDR <d>) at here.cc:7
  7\t    sink = d; (esc)
  #0  D::g (this=ADDR <d>) at here.cc:7
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 100' -ex 'file here' </dev/null 2>&1 | grep -c 'missing name'
  0
  [1]

A step into the call enters the copy of the thunk inlined at the call, and goes on into the thunk's own copy of the
function, which begins there: the thunk has no line to stop at. The step that comes to the call first stops in
`use`'s copy, at the call's line; two steps, or one of two, end in the function's copy.

  $ sparc-qel-elf-vesk -nx -q -batch here -ex 'target remote | leon3-monitor here' -ex 'break main' -ex 'continue' \
  >   -ex 'step' -ex 'step' -ex 'backtrace' -ex 'kill' -ex 'target remote | leon3-monitor here' -ex 'continue' \
  >   -ex 'step 2' -ex 'frame' </dev/null 2>&1 | sed -n '/^\(D::g\|use\) (/p; /^#/p' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  use (p=<optimized out>) at here.cc:11
  D::g (this=<optimized out>) at here.cc:7
  #0  D::g (this=<optimized out>) at here.cc:7
  #1  ADDR in non-virtual thunk to D::g() ()
  #2  use (p=<optimized out>) at here.cc:11
  #3  main () at here.cc:15
  D::g (this=<optimized out>) at here.cc:7
  #0  D::g (this=<optimized out>) at here.cc:7

When the object is the caller's own, the function exists only in that copy, which starts the caller's code: the
breakpoint stays at the copy's start and is not moved past it with the caller's first line.

  $ cat > only.cc <<'END'
  > volatile int sink;
  > struct A { int a = 1; virtual int fa() { return a; } };
  > struct B { int b = 2; virtual int g() { return b; } };
  > struct D : A, B { int d = 3; int g() override { sink = d; return d * 10 + b; } };
  > int use(B *p) { return p->g() + 1; }
  > int main() { D d; return use(&d); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og only.cc -o only
  $ sparc-qel-elf-vesk -nx -q -batch only -ex 'target remote | leon3-monitor only' -ex 'break D::g' -ex 'continue' \
  >   -ex 'backtrace' </dev/null 2>&1 | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file only.cc, line 4.
  
  Breakpoint 1, D::g (this=<optimized out>) at only.cc:4
  4\tstruct D : A, B { int d = 3; int g() override { sink = d; return d * 10 + b; } }; (esc)
  #0  D::g (this=<optimized out>) at only.cc:4
  #1  ADDR in non-virtual thunk to D::g() ()
  #2  use (p=<optimized out>) at only.cc:5
  #3  main () at only.cc:6

A thunk into which the compiler folded its function, a move of the result and a return, has no line and no
copy of the function: the function's own code never runs from it. A step into it is a step into code without lines:
it comes back to the caller and stops at the caller's next line, in the frame where it began, console and machine
interface. It ran the program to its end, waiting in the function's own code.

  $ cat > folded.cc <<'END'
  > struct A { int a = 1; virtual int f() { return a; } };
  > struct B { int b = 2; virtual int g() { return b; } };
  > struct D : A, B { int g() override { return 20; } };
  > D obj;
  > __attribute__((noinline)) int use(B *p) {
  >   int r = p->g();
  >   return r + 1;
  > }
  > int main() { return use(&obj); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og folded.cc -o folded
  $ sparc-qel-elf-vesk -nx -q -batch folded -ex 'target remote | leon3-monitor folded' -ex 'break 6' -ex 'continue' \
  >   -ex 'step' -ex 'print r' -ex 'continue' </dev/null 2>&1 | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file folded.cc, line 6.
  
  Breakpoint 1, use (p=ADDR <obj+8>) at folded.cc:6
  6\t  int r = p->g(); (esc)
  7\t  return r + 1; (esc)
  $1 = 20
  [Inferior 1 (process 1) exited with code 025]
  $ printf '%s\n' '-break-insert folded.cc:6' '-target-select remote | leon3-monitor folded' '-exec-continue' \
  >   '-exec-step' | sparc-qel-elf-vesk -nx -q -i=mi folded | grep -o '^[*]stopped,reason="end-stepping-range",frame={.*' \
  >   | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/fullname="[^"]*"/fullname=.../'
  *stopped,reason="end-stepping-range",frame={addr="ADDR",func="use",args=[{name="p",value="ADDR <obj+8>"}],file="folded.cc",fullname=...,line="7"},thread-id="1",stopped-threads="all"
