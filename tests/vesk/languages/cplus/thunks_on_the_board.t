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
  
  Breakpoint 1, ADDR in via_b (p=ADDR <obj+8>) at th.cc:5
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

With the function skipped, the step comes back from the thunk instead of waiting in the function's own code.

  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'skip function D::fb' \
  >   -ex 'break via_b' -ex 'continue' -ex 'step' -ex 'backtrace' </dev/null 2>&1 | tail -n +7
  main () at loop.cc:8
  8\tint main() { return via_b(&obj); } (esc)
  #0  main () at loop.cc:8
