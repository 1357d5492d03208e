Calls into the program need a program that runs; their settings say how a call that goes wrong ends.

  $ printf 'int twice(int x) { return 2 * x; }\nint main(void) { return twice(3); }\n' > calls.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 calls.c -o calls
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print twice(2)' -ex 'call twice(2)' -ex 'show unwindonsignal' \
  >   -ex 'show coerce-float-to-double' -ex 'show unwind-on-terminating-exception' -ex 'set unwindonsignal on' \
  >   -ex 'show unwindonsignal' calls
  You can't do that without a process to debug.
  You can't do that without a process to debug.
  Unwinding of stack if a signal is received while in a call dummy is off.
  Coercion of floats to doubles when calling functions is on.
  Unwind stack if a C++ exception is unhandled while in a call dummy is on.
  Unwinding of stack if a signal is received while in a call dummy is on.

On the board a call runs the function in the program and brings its value back: an int, a double, a structure that
comes back through memory, nothing from a void function, whose work shows; the program then goes on as before.

  $ cat > prog.c <<'END'
  > struct pair { int a, b; };
  > int counter;
  > int twice(int x) { return 2 * x; }
  > double half(double x) { return x / 2; }
  > struct pair make_pair(int a, int b) {
  >   struct pair p = {a, b};
  >   return p;
  > }
  > void bump(void) { counter++; }
  > int main(void) {
  >   int r = twice(3);
  >   r += (int)half(8.0);
  >   struct pair p = make_pair(r, 5);
  >   bump();
  >   return p.a + p.b + counter;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'break main' -ex 'continue' \
  >   -ex 'print twice(2)' -ex 'call twice(21)' -ex 'print half(3.0)' -ex 'print make_pair(1, 2)' -ex 'call bump()' \
  >   -ex 'print counter' -ex 'next' -ex 'print r' -ex 'continue' prog 2>&1 | sed 1d
  Breakpoint 1 at 0x*: file prog.c, line 11. (glob)
  
  Breakpoint 1, main () at prog.c:11
  11	  int r = twice(3);
  $1 = 4
  $2 = 42
  $3 = 1.5
  $4 = {a = 1, b = 2}
  $5 = 1
  12	  r += (int)half(8.0);
  $6 = 6
  [Inferior 1 (process 1) exited with code 021]

finish shows the value the function returned, read by the calling convention: from %o0, from %f0 and %f1, and for a
structure from the object whose address the caller keeps at %sp + 64.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'break twice' -ex 'break half' \
  >   -ex 'break make_pair' -ex 'continue' -ex 'finish' -ex 'continue' -ex 'finish' -ex 'continue' -ex 'finish' \
  >   -ex 'print $' prog 2>&1 | grep -e '^Value returned' -e '^\$'
  Value returned is $1 = 6
  Value returned is $2 = 4
  Value returned is $3 = {a = 10, b = 5}
  $4 = {a = 10, b = 5}

A C++ class with its own copy constructor and destructor comes back in the same way, through the object at
%sp + 64 and the unimp word after the call, from a call as to finish.

  $ cat > object.cc <<'END'
  > struct counted {
  >   int v;
  >   counted(int x) : v(x) {}
  >   counted(const counted &other) : v(other.v + 100) {}
  >   ~counted() { v = -1; }
  > };
  > counted make(int x) { return counted(x * 2); }
  > int main() {
  >   counted a = make(3);
  >   return a.v;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 object.cc -o object
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor object' -ex 'break main' -ex 'continue' \
  >   -ex 'print make(7)' -ex 'print make(8).v + 1' -ex 'break make' -ex 'continue' -ex 'finish' -ex 'continue' \
  >   object 2>&1 | grep -e '^\$' -e '^Value returned' -e '^\[Inferior'
  $1 = {v = 14}
  $2 = 17
  Value returned is $3 = {v = 6}
  [Inferior 1 (process 1) exited with code 06]

A breakpoint inside the called function stops the call there, with the debugger's call in the backtrace; finishing
the function comes back to where the call was made.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'break main' -ex 'continue' \
  >   -ex 'break twice' -ex 'print twice(5)' -ex 'bt' -ex 'finish' -ex 'bt' prog 2>&1 | sed -n '/^The program/,$p'
  The program being debugged stopped while in a function called from VESK.
  Evaluation of the expression containing the function
  (twice) will be abandoned.
  When the function is done executing, VESK will silently stop.
  #0  twice (x=5) at prog.c:3
  #1  <function called from vesk>
  #2  main () at prog.c:11
  Value returned is $1 = 10
  #0  main () at prog.c:11

A signal in the called function, here an illegal instruction in optimised code, leaves the program where it was when
unwindonsignal is on.

  $ cat > trap.c <<'END'
  > int calls;
  > int boom(int x) { calls++; if (x) __asm__ volatile("unimp 0"); return x + 1; }
  > int main(void) { return boom(0); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 trap.c -o trap
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor trap' -ex 'break main' -ex 'continue' \
  >   -ex 'print boom(0)' -ex 'set unwindonsignal on' -ex 'print boom(1)' -ex 'bt' -ex 'print calls' trap 2>&1 \
  >   | sed -n '/^\$1/,$p'
  $1 = 1
  
  Program received signal SIGILL, Illegal instruction.
  0x* in boom (x=*) at trap.c:2 (glob)
  2	int boom(int x) { calls++; if (x) __asm__ volatile("unimp 0"); return x + 1; }
  The program being debugged was signaled while in a function called from VESK.
  VESK has restored the context to what it was before the call.
  To change this behavior use "set unwindonsignal off".
  Evaluation of the expression containing the function
  (boom) will be abandoned.
  #0  main () at trap.c:3
  $2 = 2

Arguments are converted as the prototype says, extra ones are passed as they are, and a call through a pointer works
too; too few arguments are refused before anything changes in the program.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'break main' -ex 'continue' \
  >   -ex 'print twice()' -ex 'print twice(1, 2)' -ex 'print half(3)' -ex 'print ((int (*)(int)) twice)(4)' prog \
  >   2>&1 | sed -n '/^Too/,$p'
  Too few arguments in function call.
  $1 = 2
  $2 = 1.5
  $3 = 8
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'break main' -ex 'continue' \
  >   -ex 'print $sp' -ex 'print twice()' -ex 'print $sp' prog 2>&1 | grep '^\$' | cut -d' ' -f5 | uniq | wc -l
  1

Once `symbol-file` has dropped the symbols of the stopped program, the frame that was selected before a call can no
longer be found by what it was known as: the call says so once, and the innermost frame is selected.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'break twice' -ex 'continue' \
  >   -ex 'set $twice = (int (*)(int)) twice' -ex 'symbol-file' -ex 'print $twice(21)' -ex 'frame' prog 2>&1 \
  >   | sed -n '/^warning/,$p'
  warning: Unable to restore previously selected frame.
  $1 = 42
  #0  0x* in ?? () (glob)

While the processor's traps are disabled, as they are at the reset address, any trap of the function called (a
window overflow at its save, an underflow at its restore) would halt the board for good: the call is refused before
anything changes, and the program then runs as it would have.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'print $pc' -ex 'print twice(1)' \
  >   -ex 'print $pc' -ex 'continue' prog 2>&1
  0x00000000 in ?? ()
  $1 = (void (*)()) 0x0
  Cannot call functions while the processor's traps are disabled (the ET bit of the PSR is clear).
  $2 = (void (*)()) 0x0
  [Inferior 1 (process 1) exited with code 020]

A call left stopped at a breakpoint would come back, once the program runs on without the debugger, into the
debugger's dummy frame, where nothing ends it: detaching, and quitting answered yes, first end the calls, even two
nested ones, so that the program goes on from where the first call was made and runs to its end.

  $ cat > left.c <<'END'
  > #include <stdio.h>
  > volatile int hits;
  > int stop_here(int n) { hits += n; return hits; }
  > int main(void) {
  >   stop_here(1);
  >   printf("hits %d\n", hits);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 left.c -o left
  $ sparc-qel-elf-vesk -nx -q -batch left -ex 'target remote | leon3-monitor left' -ex 'break main' -ex 'continue' \
  >   -ex 'break stop_here' -ex 'print stop_here(3)' -ex 'print stop_here(4)' -ex 'bt' -ex 'detach' 2>&1 \
  >   | sed -n '/^#0/,$p'
  #0  stop_here (n=4) at left.c:3
  #1  <function called from vesk>
  #2  stop_here (n=3) at left.c:3
  #3  <function called from vesk>
  #4  main () at left.c:5
  The program being debugged is stopped in a function called from VESK.
  VESK has restored the context to what it was before the call.
  hits 1
  $ printf '%s\n' 'expect (vesk) ' 'send quit\n' 'expect (y or n) ' 'send y\n' 'expect Ending remote debugging.' wait |
  >   pty-session -- sparc-qel-elf-vesk -nx -q left -ex 'target remote | leon3-monitor left 2> board.err' \
  >   -ex 'break main' -ex 'continue' -ex 'break stop_here' -ex 'print stop_here(3)' | sed -n '/^Quit anyway/,$p' \
  >   | sed "s#$PWD#WORK#"
  Quit anyway? (y or n) 
  y
  The program being debugged is stopped in a function called from VESK.
  VESK has restored the context to what it was before the call.
  Detaching from program: WORK/left, process 1
  Ending remote debugging.
  exit 0
  $ cat board.err
  hits 1
