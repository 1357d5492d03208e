A frame's function is named without its parameter list, also where its template arguments or its scope name a type
defined inside a function (a lambda `run(int)::$_0`, a local structure `run(int)::Local`): the names parse as the
demangler writes them. Breakpoints, `info functions` and the machine interface take and give the same names.

  $ cat > local.cc <<'END'
  > template <typename F> __attribute__((noinline)) int apply_all(const int *a, int n, F f)
  > {
  >   int changed = 0;
  >   for (int i = 0; i < n; i++)
  >     changed += f(a[i]);
  >   return changed;
  > }
  > template <typename T> __attribute__((noinline)) int size_of(const T &t) { return t.n; }
  > int data[3] = {3, 9, 1};
  > __attribute__((noinline)) int run(int r)
  > {
  >   struct Local { int n; };
  >   Local l = {r};
  >   return apply_all(data, 3, [r](int x) { return x > r; }) + size_of(l);
  > }
  > int main() { return run(2); }
  > END
  $ for o in O0 O2; do sparc-qel-elf-pelk++ -specs=leon3.specs -g -$o local.cc -o local-$o || exit 1; done
  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   2>&1 | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }
  $ vesk local-O0 -ex 'info functions apply_all' -ex 'info functions size_of' -ex 'break 5' \
  >   -ex 'break run(int)::$_0::operator()(int) const' -ex 'break size_of<run(int)::Local>' -ex 'continue' \
  >   -ex 'backtrace' -ex 'info frame' -ex 'continue' -ex 'backtrace' -ex 'delete 1 2' -ex 'continue' \
  >   -ex 'backtrace' | grep -v '^  l0 at '
  All functions matching regular expression "apply_all":
  
  File local.cc:
  static int apply_all<run(int)::$_0>(int const*, int, run(int)::$_0);
  All functions matching regular expression "size_of":
  
  File local.cc:
  static int size_of<run(int)::Local>(run(int)::Local const&);
  Breakpoint 1 at ADDR: file local.cc, line 5.
  Breakpoint 2 at ADDR: file local.cc, line 14.
  Breakpoint 3 at ADDR: file local.cc, line 8.
  
  Breakpoint 1, apply_all<run(int)::$_0> (a=ADDR <data>, n=3, f=...) at local.cc:5
  5\t    changed += f(a[i]); (esc)
  #0  apply_all<run(int)::$_0> (a=ADDR <data>, n=3, f=...) at local.cc:5
  #1  ADDR in run (r=2) at local.cc:14
  #2  ADDR in main () at local.cc:16
  Stack level 0, frame at ADDR:
   pc = ADDR in apply_all<run(int)::$_0> (local.cc:5); saved pc = ADDR
   called by frame at ADDR
   source language c++.
   Arglist at ADDR, args: a=ADDR <data>, n=3, f=...
   Locals at ADDR, Previous frame's sp in fp
   Saved registers:
  
  Breakpoint 2, run(int)::$_0::operator() (this=ADDR, x=3) at local.cc:14
  14\t  return apply_all(data, 3, [r](int x) { return x > r; }) + size_of(l); (esc)
  #0  run(int)::$_0::operator() (this=ADDR, x=3) at local.cc:14
  #1  ADDR in apply_all<run(int)::$_0> (a=ADDR <data>, n=3, f=...) at local.cc:5
  #2  ADDR in run (r=2) at local.cc:14
  #3  ADDR in main () at local.cc:16
  
  Breakpoint 3, size_of<run(int)::Local> (t=...) at local.cc:8
  8\ttemplate <typename T> __attribute__((noinline)) int size_of(const T &t) { return t.n; } (esc)
  #0  size_of<run(int)::Local> (t=...) at local.cc:8
  #1  ADDR in run (r=2) at local.cc:14
  #2  ADDR in main () at local.cc:16

The optimised build inlines the lambda into `apply_all`, whose copy is named as the function is (the loop of three is
unrolled, a copy a turn, each a location). (The compiler passes the lambda where `a` would be, and its entries say
otherwise: the arguments are not shown here.)

  $ vesk local-O2 -ex 'break apply_all<run(int)::$_0>(int const*, int, run(int)::$_0)' \
  >   -ex 'break run(int)::$_0::operator()(int) const' -ex 'continue' -ex 'continue' -ex 'backtrace' \
  >   | sed -E 's/ \([^()]*\) at / (...) at /'
  Breakpoint 1 at ADDR: file local.cc, line 5.
  Breakpoint 2 at ADDR: run(int)::$_0::operator()(int) const. (3 locations)
  
  Breakpoint 1, apply_all<run(int)::$_0> (...) at local.cc:5
  5\t    changed += f(a[i]); (esc)
  
  Breakpoint 2, run(int)::$_0::operator() (...) at local.cc:14
  14\t  return apply_all(data, 3, [r](int x) { return x > r; }) + size_of(l); (esc)
  #0  run(int)::$_0::operator() (...) at local.cc:14
  #1  apply_all<run(int)::$_0> (...) at local.cc:5
  #2  ADDR in run (...) at local.cc:14
  #3  ADDR in __run_program ()
  #4  ADDR in _start ()

The machine interface gives the frames' functions by the same names.

  $ printf '%s\n' '-target-select remote | leon3-monitor local-O0' '-break-insert 5' -exec-continue \
  >   -stack-list-frames | sparc-qel-elf-vesk -nx -q -i=mi local-O0 2>&1 | grep -o 'func="[^"]*"'
  func="??"
  func="apply_all<run(int)::$_0>(int const*, int, run(int)::$_0)"
  func="apply_all<run(int)::$_0>(int const*, int, run(int)::$_0)"
  func="apply_all<run(int)::$_0>"
  func="apply_all<run(int)::$_0>"
  func="run"
  func="main"
