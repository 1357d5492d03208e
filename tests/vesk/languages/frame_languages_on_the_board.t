On the board, in a C++ function of a program whose main is C: the language follows the selected frame while it is
automatic, and a language chosen by hand that the frame does not share is pointed out.

  $ cat > main.c <<'END'
  > int counter(int);
  > int main(void) { return counter(2); }
  > END
  $ cat > counter.cc <<'END'
  > struct S {
  >   int x;
  >   S() : x(5) {}
  >   virtual int vget() const { return x; }
  >   int get() const { return x; }
  > };
  > S s;
  > int twice(int v) { return 2 * v; }
  > int (*step)(int) = twice;
  > extern "C" int counter(int n) { return s.vget() + s.get() + step(n); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -c main.c
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g main.o counter.cc -o mixed
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch mixed -ex 'target remote | leon3-monitor mixed 2>/dev/null' "$@" 2>&1; }
  $ vesk -ex 'break counter' -ex 'continue' -ex 'show language' -ex 'set language c' -ex 'show language' \
  >   -ex 'set language auto' -ex 'show language' -ex 'up' -ex 'show language' -ex 'set language c++' \
  >   -ex 'show language' -ex 'set language local' -ex 'show language' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file counter.cc, line 10.
  
  Breakpoint 1, counter (n=2) at counter.cc:10
  10\textern "C" int counter(int n) { return s.vget() + s.get() + step(n); } (esc)
  The current source language is "auto; currently c++".
  Warning: the current language does not match this frame.
  The current source language is "c".
  Warning: the current language does not match this frame.
  The current source language is "auto; currently c++".
  #1  ADDR in main () at main.c:2
  2\tint main(void) { return counter(2); } (esc)
  The current source language is "auto; currently c".
  Warning: the current language does not match this frame.
  The current source language is "c++".
  Warning: the current language does not match this frame.
  The current source language is "auto; currently c".

The mismatch is pointed out again when the language chosen changes, also back to one that was pointed out before.

  $ vesk -ex 'break counter' -ex 'continue' -ex 'set language c' -ex 'echo -\n' -ex 'print 1' -ex 'set language asm' \
  >   -ex 'set language c++' -ex 'set language c' -ex 'print 2' | tail -n 6
  Warning: the current language does not match this frame.
  -
  $1 = 1
  Warning: the current language does not match this frame.
  Warning: the current language does not match this frame.
  $2 = 2

A call's type is what the function returns, also for a virtual method, which is called through its virtual table,
and for a function called through a pointer: its size is that of the result, and it takes part in arithmetic.

  $ vesk -ex 'break counter' -ex 'continue' -ex 'whatis s.vget()' -ex 'print sizeof(s.vget())' \
  >   -ex 'print s.vget() + 1' -ex 'whatis s.get()' -ex 'whatis step(1)' -ex 'print sizeof(step(1))' \
  >   -ex 'whatis (*step)(1)' -ex 'print step(4) + 1' | tail -n 8
  type = int
  $1 = 4
  $2 = 6
  type = int
  type = int
  $3 = 4
  type = int
  $4 = 9

The status registers are bit sets; their types print by name, in Pascal too.

  $ vesk -ex 'break counter' -ex 'continue' -ex 'ptype $psr' -ex 'ptype $fsr' -ex 'whatis $psr' \
  >   -ex 'set language pascal' -ex 'ptype $fsr' | tail -n 5
  type = builtin_type_sparc_psr
  type = builtin_type_sparc_fsr
  type = builtin_type_sparc_psr
  Warning: the current language does not match this frame.
  type = builtin_type_sparc_fsr
