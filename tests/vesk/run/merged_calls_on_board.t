At -O1 the compiler makes one call of the two calls of g on lines 6 and 8, and gives that call line 0, since it is
the code of no single line. The address-to-line tool says so, a backtrace through the call names no line for the
calling frame rather than a line that does not call, and `next` and `step` take the call as part of the line that
they step: `next` from the function's first line goes over the call to line 9, `step` goes into g, and a `next`
and an `until` from a breakpoint on the call go over it to line 9. A breakpoint on f is where its frame is made,
before the call, which belongs to no line: the compiler marks the prologue's end at line 9, after the call has
given r its value.

  $ cat > merged.c <<'END'
  > __attribute__((noinline)) int g(int v) { return v - 1; }
  > __attribute__((noinline)) int f(int x)
  > {
  >   int r;
  >   if (x > 3)
  >     r = g(x);
  >   else
  >     r = g(x);
  >   return r * 3;
  > }
  > int main(void) { return f(4) + f(1); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O1 merged.c -o merged
  $ call=$(sparc-qel-elf-feyl -d merged | sed -n '/^[0-9a-f]* <f>:/,/^$/s/^ *\([0-9a-f]*\):.*call.*<g>$/\1/p')
  $ sparc-qel-elf-lokat -e merged 0x$call | sed "s|$PWD/||"
  merged.c:?
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch merged -ex 'target remote | leon3-monitor merged' "$@" 2>&1 \
  >   | sed -E 's/0x4000[0-9a-f]{4}/ADDR/g'; }
  $ vesk -ex 'break g' -ex 'continue' -ex 'bt'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file merged.c, line 1.
  
  Breakpoint 1, g (v=4) at merged.c:1
  1\t__attribute__((noinline)) int g(int v) { return v - 1; } (esc)
  #0  g (v=4) at merged.c:1
  #1  ADDR in f (x=4)
  #2  ADDR in main () at merged.c:11
  $ vesk -ex 'break *f' -ex 'continue' -ex 'next' -ex 'continue' -ex 'step' -ex 'bt'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file merged.c, line 3.
  
  Breakpoint 1, f (x=4) at merged.c:3
  3\t{ (esc)
  9\t  return r * 3; (esc)
  
  Breakpoint 1, f (x=1) at merged.c:3
  3\t{ (esc)
  g (v=1) at merged.c:1
  1\t__attribute__((noinline)) int g(int v) { return v - 1; } (esc)
  #0  g (v=1) at merged.c:1
  #1  ADDR in f (x=1)
  #2  ADDR in main () at merged.c:11
  $ vesk -ex 'break f' -ex 'continue' -ex 'print r'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR
  
  Breakpoint 1, ADDR in f (x=4)
  $1 = <optimized out>
  $ vesk -ex "break *0x$call" -ex 'continue' -ex 'next' -ex 'print r'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR
  
  Breakpoint 1, ADDR in f (x=4)
  9\t  return r * 3; (esc)
  $1 = 3
  $ vesk -ex "break *0x$call" -ex 'continue' -ex 'until' -ex 'print r'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR
  
  Breakpoint 1, ADDR in f (x=4)
  9\t  return r * 3; (esc)
  $1 = 3
