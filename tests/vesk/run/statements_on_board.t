The compiler marks the rows of its line table that start a statement. Code of no line (line 0, such as a call
made of the calls of several lines) and the row that ends it, which may start no statement, give their code a line,
but a breakpoint on a line, the end of a prologue and a step stop only where a statement starts.

A one-line lambda at -O0 has a row of line 0 in its body and a row after it that starts no statement. A breakpoint
on its line has one location, each call stops once, and a step from it goes on to the next line of its caller.

  $ cat > lambda.cpp <<'END'
  > static volatile int sink;
  > int feed(int i) { return i * 7 % 23; }
  > int main()
  > {
  >   int total = 0;
  >   auto pick = [](int v) { return v > 10 ? 1 : 0; };
  >   for (int i = 0; i < 3; ++i)
  >     total += pick(feed(i));
  >   sink = total;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 lambda.cpp -o lambda
  $ . "$TESTDIR/../on_board.sh"
  $ vesk lambda -ex 'break lambda.cpp:6' -ex 'info breakpoints' -ex 'continue' -ex 'step' -ex 'step' -ex 'continue'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file lambda.cpp, line 6.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main::$_0::operator()(int) const at lambda.cpp:6
  
  Breakpoint 1, main::$_0::operator() (this=ADDR, v=0) at lambda.cpp:6
  6\t  auto pick = [](int v) { return v > 10 ? 1 : 0; }; (esc)
  main () at lambda.cpp:7
  7\t  for (int i = 0; i < 3; ++i) (esc)
  8\t    total += pick(feed(i)); (esc)
  
  Breakpoint 1, main::$_0::operator() (this=ADDR, v=7) at lambda.cpp:6
  6\t  auto pick = [](int v) { return v > 10 ? 1 : 0; }; (esc)

In this program's line table, written by hand, line 3 ends in code of no line, and line 5 has only a row that
starts no statement, after that code. `next` from line 3 goes on to line 6, the next statement, and a breakpoint
on line 5 is placed there.

  $ cat > steps.c <<'END'
  > int main(void)
  > {
  >   int a = 1;
  >   int b = 2;
  >   int c = 3;
  >   int d = 4;
  >   return 0;
  > }
  > END
  $ cat > steps.s <<'END'
  > 	.file	1 "steps.c"
  > 	.text
  > 	.globl	main
  > 	.type	main, #function
  > 	.align	4
  > main:
  > 	.loc	1 2 0
  > 	save	%sp, -96, %sp
  > 	.loc	1 3 0 prologue_end
  > 	mov	1, %o0
  > 	.loc	1 0 0
  > 	mov	2, %o1
  > 	.loc	1 5 0 is_stmt 0
  > 	mov	3, %o2
  > 	.loc	1 6 0 is_stmt 1
  > 	mov	4, %o3
  > 	.loc	1 7 0
  > 	mov	0, %i0
  > 	ret
  > 	restore
  > 	.size	main, .-main
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g steps.s -o steps
  $ vesk steps -ex 'break main' -ex 'continue' -ex 'next' -ex 'next'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file steps.c, line 3.
  
  Breakpoint 1, main () at steps.c:3
  3\t  int a = 1; (esc)
  6\t  int d = 4; (esc)
  7\t  return 0; (esc)
  $ vesk steps -ex 'break 5' -ex 'continue'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file steps.c, line 5.
  
  Breakpoint 1, main () at steps.c:6
  6\t  int d = 4; (esc)

An inlined function makes one call of its two calls of g, of line 0. `finish` from it, at -Og and at -O1, runs
until the code is its caller's again, over the lines of the inlined function after that call.

  $ cat > inl.c <<'END'
  > __attribute__((noinline)) int g(int v) { return v - 1; }
  > static volatile int sink;
  > static inline int upd(int acc, int v)
  > {
  >   int r;
  >   sink = v;
  >   if (v > 3)
  >     r = g(acc);
  >   else
  >     r = g(acc);
  >   sink = r;
  >   return r * 3;
  > }
  > int main(void)
  > {
  >   int acc = 4;
  >   acc = upd(acc, sink);
  >   sink = acc;
  >   return 0;
  > }
  > END
  $ for level in g 1; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -O$level inl.c -o inl
  >   vesk inl -ex 'break upd' -ex 'continue' -ex 'finish' -ex 'bt'
  > done
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file inl.c, line 6.
  
  Breakpoint 1, upd (acc=4, v=0) at inl.c:6
  6\t  sink = v; (esc)
  main () at inl.c:18
  18\t  sink = acc; (esc)
  #0  main () at inl.c:18
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file inl.c, line 6.
  
  Breakpoint 1, upd (acc=4, v=0) at inl.c:6
  6\t  sink = v; (esc)
  main () at inl.c:18
  18\t  sink = acc; (esc)
  #0  main () at inl.c:18

`next` over a call of an inlined member function at -Og, whose cases end in code of no line, stays in the frame
that it steps: it shows the next lines of the loop, and no new frame; the loop body's `}` too, where its stop is
decided past the store before the loop's count, as -O0 shows it.

  $ cat > ctl.cpp <<'END'
  > enum class mode { idle, run, stop };
  > struct Controller {
  >   int count = 0;
  >   int step(mode m)
  >   {
  >     switch (m) {
  >     case mode::idle: count += 1; break;
  >     case mode::run: count += 3; break;
  >     case mode::stop: count = 0; break;
  >     }
  >     return count;
  >   }
  > };
  > static volatile int sink;
  > int main()
  > {
  >   Controller ctl;
  >   for (int i = 0; i < 6; ++i) {
  >     int r = ctl.step(mode(i % 3));
  >     sink = r;
  >   }
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og ctl.cpp -o ctl
  $ vesk ctl -ex 'break 19' -ex 'continue' -ex 'delete' -ex 'next' -ex 'next' -ex 'next' -ex 'next' -ex 'next' \
  >   -ex 'bt'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file ctl.cpp, line 19.
  
  Breakpoint 1, main () at ctl.cpp:19
  19\t    int r = ctl.step(mode(i % 3)); (esc)
  20\t    sink = r; (esc)
  21\t  } (esc)
  18\t  for (int i = 0; i < 6; ++i) { (esc)
  19\t    int r = ctl.step(mode(i % 3)); (esc)
  20\t    sink = r; (esc)
  #0  main () at ctl.cpp:20
