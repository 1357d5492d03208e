A function that makes no frame uses its caller's out registers as its own, and the compiler names its parameters
by the in registers of a function that does, which the debugger reads as the out registers of the same numbers. The
compiler ends no location where the leaf writes such a register under its own name: once the leaf has put its
result in the register its parameter came in, on every way to the stop, the parameter is optimized out, as `info
address` cannot tell; a list that gives the parameter its new value where the body changes it is read as it says.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > leafarg.c <<'END'
  > volatile int sink;
  > 
  > __attribute__((noinline)) int leaf(int x)
  > {
  >   sink = x;
  >   return x + 1;
  > }
  > 
  > __attribute__((noinline)) int bump(int x)
  > {
  >   x += 3;
  >   sink = x;
  >   return x * 2;
  > }
  > 
  > int main(void)
  > {
  >   int a = 0;
  >   for (int i = 0; i < 3; i++) a += leaf(i) + bump(i);
  >   return a;
  > }
  > END
  $ build_levels leafarg leafarg.c

At -Og the leaf moves its result into `%o0` before it returns, and its closing brace stops there; at the other
levels the move is in the return's delay slot, past the stop. The frame line, `info args`, `print`, `bt` and the
machine interface agree; `finish` still shows the result. `bump` keeps its new `x` in another register, as its list
says, and shows it at its last line.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "leafarg$o:"
  >   vesk leafarg$o -ex 'break leaf' -ex 'break 7' -ex 'break 13' -ex continue -ex continue -ex 'info args' \
  >     -ex 'print x' -ex 'bt 1' -ex finish -ex continue | grep -E '^(Breakpoint [0-9],|x =|\$|#0|Value returned)'
  >   mi leafarg$o '-target-select remote | leon3-monitor leafarg'$o '-break-insert leafarg.c:7' -exec-continue \
  >     '-stack-list-arguments 1 0 0' | grep '^stack-args'
  > done
  leafarg-O0:
  Breakpoint 1, leaf (x=0) at leafarg.c:5
  Breakpoint 2, leaf (x=0) at leafarg.c:7
  x = 0
  $1 = 0
  #0  leaf (x=0) at leafarg.c:7
  Value returned is $2 = 1
  Breakpoint 3, bump (x=3) at leafarg.c:13
  stack-args=[frame={level="0",args=[{name="x",value="0"}]}]
  leafarg-Og:
  Breakpoint 1, leaf (x=0) at leafarg.c:5
  Breakpoint 2, leaf (x=<optimized out>) at leafarg.c:7
  x = <optimized out>
  $1 = <optimized out>
  #0  leaf (x=<optimized out>) at leafarg.c:7
  Value returned is $2 = 1
  Breakpoint 3, bump (x=3) at leafarg.c:13
  stack-args=[frame={level="0",args=[{name="x",value="<optimized out>"}]}]
  leafarg-O2:
  Breakpoint 1, leaf (x=0) at leafarg.c:5
  Breakpoint 2, leaf (x=0) at leafarg.c:7
  x = 0
  $1 = 0
  #0  leaf (x=0) at leafarg.c:7
  Value returned is $2 = 1
  Breakpoint 3, bump (x=3) at leafarg.c:13
  stack-args=[frame={level="0",args=[{name="x",value="0"}]}]
  leafarg-Os:
  Breakpoint 1, leaf (x=0) at leafarg.c:5
  Breakpoint 2, leaf (x=0) at leafarg.c:7
  x = 0
  $1 = 0
  #0  leaf (x=0) at leafarg.c:7
  Value returned is $2 = 1
  Breakpoint 3, bump (x=3) at leafarg.c:13
  stack-args=[frame={level="0",args=[{name="x",value="0"}]}]
