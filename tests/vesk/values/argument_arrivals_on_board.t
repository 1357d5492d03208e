scripts/argument-arrivals stops each function at its first instruction, takes its parameters from the registers and
the caller's frame as the calling convention passes them, and compares them with what the debugger reads at the
function's breakpoint in the same call: integers of every size, pointers, a `long long` and a `double` in a register
pair, a `float`, a structure passed by reference to the caller's copy, a `long long` split between `%o5` and the
caller's frame with an argument past it, and the named argument of a function with `...`.

  $ cat > kinds.c <<'END'
  > #include <stdarg.h>
  > struct pair { short tag; double weight; };
  > volatile int sink;
  > __attribute__((noinline)) int ints(int a, char c, short s, unsigned u) { return sink = a + c + s + u; }
  > __attribute__((noinline)) int text(const char *p, int *q) { return sink = p[0] + *q; }
  > __attribute__((noinline)) long long wide(long long v, int k) { return sink = k, v * k; }
  > __attribute__((noinline)) double real(double d, float f) { return sink = f, d * 2; }
  > __attribute__((noinline)) int byval(int n, struct pair p) { return sink = n + p.tag + (int)p.weight; }
  > __attribute__((noinline)) int seven(int a, int b, int c, int d, int e, long long f, int g)
  > {
  >   return sink = a + b + c + d + e + g + (int)f;
  > }
  > __attribute__((noinline)) int sum(int n, ...)
  > {
  >   va_list ap;
  >   int t = 0;
  >   va_start(ap, n);
  >   while (n--) t += va_arg(ap, int);
  >   va_end(ap);
  >   return sink = t;
  > }
  > int main(void)
  > {
  >   int k = 9;
  >   struct pair p = {3, 2.5};
  >   for (int i = 0; i < 2; i++) ints(-7, 'x', -300, 40000u + i);
  >   text("hi", &k);
  >   wide(-5000000000LL, 3);
  >   real(1.25, 0.5f);
  >   byval(4, p);
  >   seven(1, 2, 3, 4, 5, 0x100000002LL, 7);
  >   sum(3, 10, 20, 30);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 kinds.c -o kinds
  $ argument-arrivals --list kinds ints text wide real byval seven sum; echo $?
  7 functions, 7 with parameters called and compared at 8 calls; 0 differ at 0 arguments
  
  byval: 1 calls
  ints: 2 calls
  real: 1 calls
  seven: 1 calls
  sum: 1 calls
  text: 1 calls
  wide: 1 calls
  0

With --calls 1 each function is compared at its first call only; at -O2 the arguments that arrive in registers and
the one past the sixth word are read as they came.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 kinds.c -o kinds-O2
  $ argument-arrivals --calls 1 --list kinds-O2 ints seven; echo $?
  2 functions, 2 with parameters called and compared at 2 calls; 0 differ at 0 arguments
  
  ints: 1 calls
  seven: 1 calls
  0

A function of the unit's own whose argument the compiler removed is passed nothing for it: the debugger reads it as
optimized out, and the register it would arrive in holds whatever the caller left there. Such an argument is listed
apart, not as a difference.

  $ cat > unused.c <<'END'
  > volatile int sink;
  > static __attribute__((noinline)) int scale(int v, int unused) { return sink = v * 3; }
  > int main(void)
  > {
  >   sink = 7;
  >   return scale(sink, 10) + scale(2, 20) == 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 unused.c -o unused
  $ argument-arrivals --list unused scale > found; echo $?
  0
  $ sed -E 's/0x[0-9a-f]{8}/HEX/g' found
  1 functions, 1 with parameters called and compared at 2 calls; 0 differ at 0 arguments
  
  2 arguments of functions local to their unit read as optimized out, which their callers may pass nothing for:
  scale, call 1, at HEX: unused=HEX arrived, read <optimized out> (info args: v = 7, unused = <optimized out>)
  scale, call 2, at HEX: unused=HEX arrived, read <optimized out> (info args: v = 2, unused = <optimized out>)
  scale: 2 calls

By default the global functions are compared by the names that `break` takes, which in C++ the debugger gives with
their classes and parameters: a function that is no member, and members defined in their class. A reference arrives
as the address of what it refers to, and is compared as that address.

  $ cp "$TESTDIR/../breakpoints/samples/fbank.cc" fbank.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 fbank.cc -o fbank
  $ argument-arrivals --list fbank > found; echo $?
  0
  $ sed -n 's/.*; \(.* differ .*\)/\1/p; /^\(process\|Bank\|Biquad\|Meter\)/p' found
  0 differ at 0 arguments
  Bank<3>::Bank(Biquad const*): 1 calls
  Bank<3>::at(int): 2 calls
  Bank<3>::run(int): 3 calls
  Biquad::step(int): 3 calls
  Meter::feed(int): 3 calls
  process(Bank<3>&, Meter&, short const*, int): 1 calls
