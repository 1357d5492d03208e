A C++ function named without the classes or namespaces around it, or a template's without its arguments, is every
function of that name in any scope and every instance of the template, as `break`, `tbreak`, `advance` and the
machine interface take it; a name that is whole as written keeps only what has that whole name, and a name written
from the global scope only what is there.

  $ cat > names.cc <<'END'
  > template <typename T, unsigned N> struct Stack {
  >   T items[N];
  >   unsigned top = 0;
  >   bool push(const T &v) {
  >     if (top == N) return false;
  >     items[top++] = v;
  >     return true;
  >   }
  > };
  > template <typename T> T clamp(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
  > namespace shapes {
  > struct Rect { int w, h; int area() const { return w * h; } };
  > }
  > int step(int x) { return x + 1; }
  > struct Counter { int n = 0; int step() { return ++n; } };
  > volatile int seed = 2;
  > Stack<int, 4> ints;
  > Stack<char, 2> chars;
  > int main() {
  >   Counter c;
  >   shapes::Rect r{3, seed};
  >   ints.push(clamp(seed * 7, 0, 10));
  >   chars.push(char(seed));
  >   long l = clamp<long>(seed, 1L, 5L);
  >   return r.area() + step(c.step()) + int(l);
  > }
  > END

Unoptimised, each member and each instance has its one place.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 names.cc -o names
  $ sparc-qel-elf-vesk -nx -q -batch names -ex 'break push' -ex 'break clamp' -ex 'break Rect::area' -ex 'break step' \
  >   -ex 'break ::push' -ex 'info breakpoints' -ex 'target remote | leon3-monitor names' -ex continue -ex continue \
  >   -ex continue -ex continue -ex continue -ex continue -ex continue 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' \
  >   | grep -v '^0x00000000 in'
  Breakpoint 1 at ADDR: push. (2 locations)
  Breakpoint 2 at ADDR: clamp. (2 locations)
  Breakpoint 3 at ADDR: file names.cc, line 12.
  Breakpoint 4 at ADDR: file names.cc, line 14.
  Function "::push" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR in Stack<int, 4u>::push(int const&) at names.cc:5
  1.2                         y     ADDR in Stack<char, 2u>::push(char const&) at names.cc:5
  2       breakpoint     keep y   <MULTIPLE> 
  2.1                         y     ADDR in clamp<int>(int, int, int) at names.cc:10
  2.2                         y     ADDR in clamp<long>(long, long, long) at names.cc:10
  3       breakpoint     keep y   ADDR in shapes::Rect::area() const at names.cc:12
  4       breakpoint     keep y   ADDR in step(int) at names.cc:14
  
  Breakpoint 2, clamp<int> (v=14, lo=0, hi=10) at names.cc:10
  10\ttemplate <typename T> T clamp(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; } (esc)
  
  Breakpoint 1, Stack<int, 4u>::push (this=ADDR <ints>, v=@ADDR: 10) at names.cc:5
  5\t    if (top == N) return false; (esc)
  
  Breakpoint 1, Stack<char, 2u>::push (this=ADDR <chars>, v=@ADDR: 2 '\\002') at names.cc:5 (esc)
  5\t    if (top == N) return false; (esc)
  
  Breakpoint 2, clamp<long> (v=2, lo=1, hi=5) at names.cc:10
  10\ttemplate <typename T> T clamp(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; } (esc)
  
  Breakpoint 3, shapes::Rect::area (this=ADDR) at names.cc:12
  12\tstruct Rect { int w, h; int area() const { return w * h; } }; (esc)
  
  Breakpoint 4, step (x=1) at names.cc:14
  14\tint step(int x) { return x + 1; } (esc)
  [Inferior 1 (process 1) exited with code 012]

`tbreak` and `advance` take the short names too, and the machine interface's breakpoint keeps the name as written.

  $ sparc-qel-elf-vesk -nx -q -batch names -ex 'target remote | leon3-monitor names' -ex 'tbreak Stack::push' \
  >   -ex continue -ex 'info breakpoints' -ex up -ex 'advance clamp' -ex up -ex 'advance area' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | grep -v '^0x00000000 in\|^$'
  Temporary breakpoint 1 at ADDR: Stack::push. (2 locations)
  Temporary breakpoint 1, Stack<int, 4u>::push (this=ADDR <ints>, v=@ADDR: 10) at names.cc:5
  5\t    if (top == N) return false; (esc)
  No breakpoints or watchpoints.
  #1  ADDR in main () at names.cc:22
  22\t  ints.push(clamp(seed * 7, 0, 10)); (esc)
  clamp<long> (v=2, lo=1, hi=5) at names.cc:10
  10\ttemplate <typename T> T clamp(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; } (esc)
  #1  ADDR in main () at names.cc:24
  24\t  long l = clamp<long>(seed, 1L, 5L); (esc)
  shapes::Rect::area (this=ADDR) at names.cc:12
  12\tstruct Rect { int w, h; int area() const { return w * h; } }; (esc)
  $ printf '%s\n' '-break-insert push' '-break-insert -t clamp' '-gdb-exit' \
  >   | sparc-qel-elf-vesk -nx -q -i=mi names | grep '^\^done,bkpt' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/fullname="[^"]*"/fullname=F/g'
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",times="0",original-location="push"},{number="1.1",enabled="y",addr="ADDR",func="Stack<int, 4u>::push(int const&)",file="names.cc",fullname=F,line="5",thread-groups=["i1"]},{number="1.2",enabled="y",addr="ADDR",func="Stack<char, 2u>::push(char const&)",file="names.cc",fullname=F,line="5",thread-groups=["i1"]}
  ^done,bkpt={number="2",type="breakpoint",disp="del",enabled="y",addr="<MULTIPLE>",times="0",original-location="clamp"},{number="2.1",enabled="y",addr="ADDR",func="clamp<int>(int, int, int)",file="names.cc",fullname=F,line="10",thread-groups=["i1"]},{number="2.2",enabled="y",addr="ADDR",func="clamp<long>(long, long, long)",file="names.cc",fullname=F,line="10",thread-groups=["i1"]}

Optimised, where the instances are copies inlined into `main`, the short names have the places of the instances' whole
names, and stop at each call.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 names.cc -o names2
  $ places() { sparc-qel-elf-vesk -nx -q -batch names2 "$@" -ex 'info breakpoints' 2>&1 | grep -o ' 0x4[0-9a-f]* in .*' | sort; }
  $ places -ex 'break push' > short
  $ places -ex 'break Stack<int, 4u>::push' -ex 'break Stack<char, 2u>::push(char const&)' > whole
  $ cmp short whole && wc -l < short
  2
  $ places -ex 'break clamp' > short
  $ places -ex 'break clamp<int>' -ex 'break clamp<long>(long, long, long)' > whole
  $ cmp short whole && wc -l < short
  2
  $ places -ex 'break names.cc:clamp' > in_file
  $ cmp short in_file
  $ sparc-qel-elf-vesk -nx -q -batch names2 -ex 'break push' -ex 'target remote | leon3-monitor names2' \
  >   -ex continue -ex continue -ex continue 2>&1 | grep '^Breakpoint\|exited'
  Breakpoint 1 at 0x4000????: push. (2 locations) (glob)
  Breakpoint 1, Stack<int, 4u>::push (this=<optimized out>, v=<optimized out>) at names.cc:5
  Breakpoint 1, Stack<char, 2u>::push (this=<optimized out>, v=<optimized out>) at names.cc:5
  [Inferior 1 (process 1) exited with code 012]
