A debugging session on the board with a program of three functions: a breakpoint, stepping over and into calls, the
backtrace, finishing a function with its value, the loop's end with until, advance to a line that the function
returns before, and the program's end with its exit code.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cp "$TESTDIR/samples/three_functions.c" prog.c
  $ pelk -g -O0 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' "$@" 2>&1; }
  $ vesk -ex 'break sum' -ex 'continue' -ex 'next' -ex 'next' -ex 'step' -ex 'bt' -ex 'finish' -ex 'next' \
  >   -ex 'next' -ex 'until' -ex 'until' -ex 'p s' -ex 'advance 17' -ex 'p total' -ex 'continue' -ex 'p $_exitcode'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x400022a4: file prog.c, line 8.
  
  Breakpoint 1, sum (n=3) at prog.c:8
  8\t  int s = 0; (esc)
  9\t  for (int i = 1; i <= n; i++) (esc)
  10\t    s += square(i); (esc)
  square (x=1) at prog.c:3
  3\t  return x * x; (esc)
  #0  square (x=1) at prog.c:3
  #1  0x400022e0 in sum (n=3) at prog.c:10
  #2  0x4000232c in main () at prog.c:16
  0x400022e0 in sum (n=3) at prog.c:10
  10\t    s += square(i); (esc)
  Value returned is $1 = 1
  9\t  for (int i = 1; i <= n; i++) (esc)
  10\t    s += square(i); (esc)
  9\t  for (int i = 1; i <= n; i++) (esc)
  11\t  return s; (esc)
  $2 = 14
  0x4000232c in main () at prog.c:16
  16\t  int total = sum(3); (esc)
  $3 = 0
  [Inferior 1 (process 1) exited with code 016]
  $4 = 14

Stepping over a call plants one breakpoint at the return and lets the callee run: the next over sum(3), whose loop
runs some sixty instructions, plants five: three single steps, the last of them into the callee, the one at the
return, and the user's breakpoint back in place.

  $ vesk -ex 'break main' -ex 'continue' -ex 'set debug remote 1' -ex 'next' -ex 'set debug remote 0' \
  >   | grep -c 'Sending packet: \$Z0'
  5

A breakpoint hit costs a fixed number of packets: a thousand crossings of a breakpoint with an ignore count, each
stepped over in software, take at most ten packets each (a reply is read on the way back), where the protocol's
least is nine: the registers twice, the instruction, the two breakpoints out and in, and two resumes.

  $ cat > loop.c <<'END'
  > volatile int counter;
  > 
  > void tick(void)
  > {
  >   counter++;
  > }
  > 
  > int main(void)
  > {
  >   for (int i = 0; i < 1000; i++)
  >     tick();
  >   return counter == 1000 ? 0 : 1;
  > }
  > END
  $ pelk -g -O0 loop.c -o loop
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'break tick' \
  >   -ex 'ignore 1 999' -ex 'set debug remote 1' -ex 'continue' -ex 'set debug remote 0' -ex 'p counter' 2>&1 \
  >   | awk '/Sending packet/ { n++ } /^\$1 = / { print } END { print (n <= 10000 ? "at most ten a crossing" : n) }'
  $1 = 999
  at most ten a crossing

Continuing with an argument sets the ignore count of the breakpoint the program stopped at; a temporary breakpoint
goes after its stop; stepi moves one instruction and nexti steps over a call.

  $ vesk -ex 'break square' -ex 'tbreak 16' -ex 'continue' -ex 'continue' -ex 'continue 2' -ex 'p x' \
  >   -ex 'info breakpoints' -ex 'delete' -ex 'finish' -ex 'stepi' -ex 'nexti' -ex 'p $pc == $npc - 4' \
  >   -ex 'kill' -ex 'info registers pc'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000227c: file prog.c, line 3.
  Temporary breakpoint 2 at 0x40002324: file prog.c, line 16.
  
  Temporary breakpoint 2, main () at prog.c:16
  16\t  int total = sum(3); (esc)
  
  Breakpoint 1, square (x=1) at prog.c:3
  3\t  return x * x; (esc)
  
  Breakpoint 1, square (x=3) at prog.c:3
  3\t  return x * x; (esc)
  $1 = 3
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000227c in square at prog.c:3
  \tbreakpoint already hit 3 times (esc)
  0x400022e0 in sum (n=3) at prog.c:10
  10\t    s += square(i); (esc)
  Value returned is $2 = 9
  0x400022e4\t10\t    s += square(i); (esc)
  0x400022e8\t10\t    s += square(i); (esc)
  $3 = 1
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
  The program has no registers now.

Until a location takes one location: text after it is refused before the program moves. A second line number is a
location's error, found while reading it; a comma or a keyword ends the location and what follows is left over.

  $ vesk -ex 'break sum' -ex 'continue' -ex 'until 11 12' -ex 'until 11, 12' -ex 'until 11 if s > 3' -ex 'frame'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x400022a4: file prog.c, line 8.
  
  Breakpoint 1, sum (n=3) at prog.c:8
  8\t  int s = 0; (esc)
  malformed linespec error: unexpected number, "12"
  Junk at end of arguments.
  Junk at end of arguments.
  #0  sum (n=3) at prog.c:8
  8\t  int s = 0; (esc)

A jump over the loop resumes at the line given: the sum is never added up, and the program ends with the 0 that its
fresh stack holds.

  $ vesk -ex 'break sum' -ex 'continue' -ex 'jump 11' -ex 'p $_exitcode'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x400022a4: file prog.c, line 8.
  
  Breakpoint 1, sum (n=3) at prog.c:8
  8\t  int s = 0; (esc)
  [Inferior 1 (process 1) exited normally]
  $1 = 0

A step with a count prints the place once, after its last step, with the frame line where it ends in another frame
than the command set out from (`next 3` out of `square` back into `sum`); a hook on stop runs before the stop is
shown, and its error does not keep the stop from being shown.

  $ cat > hook.vesk <<'END'
  > define hook-stop
  > echo stopped\n
  > print nosuchvar
  > end
  > END
  $ vesk -ex 'break sum' -ex 'continue' -ex 'step 3' -ex 'source hook.vesk' -ex 'next 3' -ex 'step 0'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x400022a4: file prog.c, line 8.
  
  Breakpoint 1, sum (n=3) at prog.c:8
  8\t  int s = 0; (esc)
  square (x=1) at prog.c:3
  3\t  return x * x; (esc)
  stopped
  Error while running hook_stop:
  No symbol "nosuchvar" in current context.
  sum (n=3) at prog.c:9
  9\t  for (int i = 1; i <= n; i++) (esc)

Built with -O2, the loop's function calls a leaf that keeps no frame of its own: finishing the leaf returns its
value, and the program still ends with its code.

  $ cat > opt.c <<'END'
  > __attribute__((noinline)) int square(int x)
  > {
  >   return x * x;
  > }
  > 
  > __attribute__((noinline)) int sum(int n)
  > {
  >   int s = 0;
  >   for (int i = 1; i <= n; i++)
  >     s += square(i);
  >   return s;
  > }
  > 
  > volatile int count = 3;
  > 
  > int main(void)
  > {
  >   return sum(count);
  > }
  > END
  $ pelk -g -O2 opt.c -o opt
  $ sparc-qel-elf-vesk -nx -q -batch opt -ex 'target remote | leon3-monitor opt' -ex 'break square' \
  >   -ex 'continue' -ex 'finish' -ex 'continue' -ex 'finish' -ex 'delete' -ex 'continue' -ex 'p $_exitcode' 2>&1 \
  >   | grep -e Value -e exited -e '^\$'
  Value returned is $1 = 1
  Value returned is $2 = 4
  [Inferior 1 (process 1) exited with code 016]
  $3 = 14

A trap in the program is reported as its signal, at its place in the source.

  $ cat > trap.c <<'END'
  > int main(void)
  > {
  >   volatile int zero = 0;
  >   __builtin_trap();
  >   return zero;
  > }
  > END
  $ pelk -g -O0 trap.c -o trap
  $ sparc-qel-elf-vesk -nx -q -batch trap -ex 'target remote | leon3-monitor trap' -ex 'continue' -ex 'p $pc' \
  >   2>&1 | sed 's/0x[0-9a-f]* <main+/ADDR <main+/'
  0x00000000 in ?? ()
  
  Program received signal SIGTRAP, Trace/breakpoint trap.
  main () at trap.c:4
  4\t  __builtin_trap(); (esc)
  $1 = (void (*)()) ADDR <main+12>

At a terminal the commands say what they do: continuing, where finish runs from, and the ignore count.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send target remote | leon3-monitor prog\n
  > expect (vesk) 
  > send break square\n
  > expect (vesk) 
  > send continue\n
  > expect (vesk) 
  > send finish\n
  > expect (vesk) 
  > send continue\n
  > expect (vesk) 
  > send continue 2\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q prog < steps
  Reading symbols from prog...done.
  (vesk) 
  target remote | leon3-monitor prog
  Remote debugging using | leon3-monitor prog
  0x00000000 in ?? ()
  (vesk) 
  break square
  Breakpoint 1 at 0x4000227c: file prog.c, line 3.
  (vesk) 
  continue
  Continuing.
  
  Breakpoint 1, square (x=1) at prog.c:3
  3\t  return x * x; (esc)
  (vesk) 
  finish
  Run till exit from #0  square (x=1) at prog.c:3
  0x400022e0 in sum (n=3) at prog.c:10
  10\t    s += square(i); (esc)
  Value returned is $1 = 1
  (vesk) 
  continue
  Continuing.
  
  Breakpoint 1, square (x=2) at prog.c:3
  3\t  return x * x; (esc)
  (vesk) 
  continue 2
  Will ignore next crossing of breakpoint 1.  Continuing.
  [Inferior 1 (process 1) exited with code 016]
  (vesk) 
  exit 0
