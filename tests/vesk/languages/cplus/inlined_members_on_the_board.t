Member functions that an optimised program has only as copies inlined into their callers are named with their
class, as a free inlined function is named: a breakpoint on the member is put in each copy, and the copy's frame
names the member.

  $ cat > inl.cc <<'END'
  > struct Box { int v; int get() const { return v * 3; } };
  > template <class T, int N> struct Ring { T items[N]; int n; void push(T x) { items[n++ % N] = x; } };
  > struct Vec2 { int x, y; Vec2 operator+(const Vec2 &o) const { return {x + o.x, y + o.y}; } };
  > static inline int twice(int x) { return x * 2; }
  > volatile int sink;
  > Box box = {7};
  > Ring<int, 8> ring;
  > Vec2 a = {1, 2}, b = {3, 4};
  > int main() {
  >   sink = box.get();
  >   ring.push(sink);
  >   Vec2 c = a + b;
  >   sink = twice(c.x + c.y);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og inl.cc -o inl
  $ sparc-qel-elf-vesk -nx -q -batch inl -ex 'target remote | leon3-monitor inl' -ex 'break Box::get' \
  >   -ex 'break Ring<int, 8>::push' -ex 'break Vec2::operator+' -ex 'break twice' -ex 'continue' -ex 'backtrace' \
  >   -ex 'continue' -ex 'backtrace' -ex 'continue' -ex 'backtrace' -ex 'continue' -ex 'backtrace' 2>&1 \
  >   | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file inl.cc, line 1.
  Breakpoint 2 at ADDR: file inl.cc, line 2.
  Breakpoint 3 at ADDR: file inl.cc, line 3.
  Breakpoint 4 at ADDR: file inl.cc, line 4.
  
  Breakpoint 1, Box::get (this=<optimized out>) at inl.cc:1
  1\tstruct Box { int v; int get() const { return v * 3; } }; (esc)
  #0  Box::get (this=<optimized out>) at inl.cc:1
  #1  main () at inl.cc:10
  
  Breakpoint 2, Ring<int, 8>::push (this=<optimized out>, x=21) at inl.cc:2
  2\ttemplate <class T, int N> struct Ring { T items[N]; int n; void push(T x) { items[n++ % N] = x; } }; (esc)
  #0  Ring<int, 8>::push (this=<optimized out>, x=21) at inl.cc:2
  #1  main () at inl.cc:11
  
  Breakpoint 3, Vec2::operator+ (this=<optimized out>, o=...) at inl.cc:3
  3\tstruct Vec2 { int x, y; Vec2 operator+(const Vec2 &o) const { return {x + o.x, y + o.y}; } }; (esc)
  #0  Vec2::operator+ (this=<optimized out>, o=...) at inl.cc:3
  #1  main () at inl.cc:12
  
  Breakpoint 4, twice (x=10) at inl.cc:4
  4\tstatic inline int twice(int x) { return x * 2; } (esc)
  #0  twice (x=10) at inl.cc:4
  #1  main () at inl.cc:13

A constructor whose inlined copy begins with those of its bases' constructors stops in its own frame at a breakpoint
on it, about to construct the bases, and the listing names it.

  $ cat > derived.cc <<'END'
  > volatile int sink;
  > struct Base1 { int a; Base1(int x) : a(x) { sink = a; } };
  > struct Base2 { int b; Base2(int x) : b(x * 2) { sink = b; } };
  > struct Derived : Base1, Base2 {
  >   int c;
  >   Derived(int x) : Base1(x), Base2(x + 1), c(x + 2) { sink = c; }
  > };
  > __attribute__((noinline)) int make(int x) {
  >   Derived d(x);
  >   return d.a + d.b + d.c;
  > }
  > int main() { return make(3) == 16 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og derived.cc -o derived
  $ sparc-qel-elf-vesk -nx -q -batch derived -ex 'break Derived::Derived' -ex 'info breakpoints' \
  >   -ex 'target remote | leon3-monitor derived' -ex 'continue' -ex 'backtrace 2' 2>&1 \
  >   | sed -n '/^1 /s/ at derived.cc:[0-9]*$//p; /^Breakpoint 1,/p; /^#/p'
  1       breakpoint     keep y   0x* in Derived::Derived(int) (glob)
  Breakpoint 1, Derived::Derived (this=<optimized out>, x=3) at derived.cc:6
  #0  Derived::Derived (this=<optimized out>, x=3) at derived.cc:6
  #1  make (x=3) at derived.cc:9
