On the board, the windows follow the program: the source window marks the line where it stopped and moves with
"step", the status line names the function, line and program counter, and the execution column shows the
breakpoint ("B" once hit, "+" while enabled) and the position (">"). The register window shows the general
registers beside the assembly window, scrolls with "+" when it has the focus, and after "stepi" shows the registers
that changed in reverse video (between [[ and ]] here), as it does the border of the window with the focus, the
status line and the instruction at the new position; "tui reg" shows another group. In single-key mode (control-X then s) the key f
finishes the function, and q leaves the mode; breakpoints set and disabled show at once, and "tui disable" gives
the console back.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cp "$TESTDIR/../run/samples/three_functions.c" prog.c
  $ pelk -g -O0 prog.c -o prog
  $ screen-session -- sparc-qel-elf-vesk -nx -q prog -ex 'set tui border-kind ascii' \
  >   -ex 'target remote | leon3-monitor prog' <<'STEPS'
  > expect (vesk)
  > send break sum\n
  > expect Breakpoint 1 at
  > send layout src\n
  > expect No Source Available
  > send continue\n
  > expect Line: 8
  > screen
  > send next\n
  > expect Line: 9
  > send next\n
  > expect Line: 10
  > send step\n
  > expect Line: 3
  > screen
  > send layout asm\n
  > expect <square+
  > send layout regs\n
  > expect Register group: general
  > screen
  > send focus regs\n
  > expect Focus set to REGS
  > send + 40\n
  > expect |npc
  > send stepi\n
  > expect PC: 0x40002280
  > marked
  > send tui reg float\n
  > expect Register group: float
  > send layout src\n
  > expect prog.c
  > send \x18s
  > expect (SingleKey)
  > send f
  > expect Value returned
  > expect (SingleKey)
  > screen
  > send q
  > send break 11\n
  > expect Breakpoint 2 at
  > send disable 1\n
  > expect B- |8
  > screen
  > send tui disable\n
  > expect Remote debugging using
  > screen
  > send quit\n
  > send y\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |3         return x * x;                                                    |
     |4       }                                                                  |
     |5                                                                          |
     |6       int sum(int n)                                                     |
     |7       {                                                                  |
  B+>|8         int s = 0;                                                       |
     |9         for (int i = 1; i <= n; i++)                                     |
     |10          s += square(i);                                                |
     |11        return s;                                                        |
     |12      }                                                                  |
     |13                                                                         |
     |14      int main(void)                                                     |
     |15      {                                                                  |
     +---------------------------------------------------------------------------+
  remote Thread 1 In: sum                               Line: 8    PC: 0x400022a4
  (vesk) continue
  Continuing.
  
  Breakpoint 1, sum (n=3) at prog.c:8
  (vesk)
     +--prog.c-------------------------------------------------------------------+
    >|3         return x * x;                                                    |
     |4       }                                                                  |
     |5                                                                          |
     |6       int sum(int n)                                                     |
     |7       {                                                                  |
  B+ |8         int s = 0;                                                       |
     |9         for (int i = 1; i <= n; i++)                                     |
     |10          s += square(i);                                                |
     |11        return s;                                                        |
     |12      }                                                                  |
     |13                                                                         |
     |14      int main(void)                                                     |
     |15      {                                                                  |
     +---------------------------------------------------------------------------+
  remote Thread 1 In: square                            Line: 3    PC: 0x4000227c
  Continuing.
  
  Breakpoint 1, sum (n=3) at prog.c:8
  (vesk) next
  (vesk) next
  (vesk) step
  square (x=1) at prog.c:3
  (vesk)
  +--Register group: general-----------------------------------------------------+
  |g0             0x0      0                                                     |
  |g1             0x40002060       1073750112                                    |
  |g2             0x0      0                                                     |
  |g3             0x0      0                                                     |
  |g4             0x0      0                                                     |
  |g5             0x0      0                                                     |
  +------------------------------------------------------------------------------+
    >|0x4000227c <square+8>   ld  [ %fp + -4 ], %o1                              |
     |0x40002280 <square+12>  mov  %o1, %o0                                      |
     |0x40002284 <square+16>  call  0x40002340 <.umul>                           |
     |0x40002288 <square+20>  nop                                                |
     |0x4000228c <square+24>  mov  %o0, %i0                                      |
     |0x40002290 <square+28>  restore                                            |
     +---------------------------------------------------------------------------+
  remote Thread 1 In: square                            Line: 3    PC: 0x4000227c
  Breakpoint 1, sum (n=3) at prog.c:8
  (vesk) next
  (vesk) next
  (vesk) step
  square (x=1) at prog.c:3
  (vesk) layout asm
  (vesk) layout regs
  (vesk)
  [[+--Register group: general-----------------------------------------------------+]]
  [[|]]wim            0x20     32                                                    [[|]]
  [[|]]tbr            0x40000000       1073741824                                    [[|]]
  [[|]][[pc             0x40002280       0x40002280 <square+12>                       ]] [[|]]
  [[|]][[npc            0x40002284       0x40002284 <square+16>                       ]] [[|]]
  [[|]]fsr            0x0      [ ]                                                   [[|]]
  [[|]]csr            0x0      0                                                     [[|]]
     [[----------------------------------------------------------------------------+]]
     |0x4000227c <square+8>   ld  [ %fp + -4 ], %o1                              |
    >|[[0x40002280 <square+12>  mov  %o1, %o0]]                                      |
     |0x40002284 <square+16>  call  0x40002340 <.umul>                           |
     |0x40002288 <square+20>  nop                                                |
     |0x4000228c <square+24>  mov  %o0, %i0                                      |
     |0x40002290 <square+28>  restore                                            |
     +---------------------------------------------------------------------------+
  [[remote Thread 1 In: square                            Line: 3    PC: 0x40002280]]
  square (x=1) at prog.c:3
  (vesk) layout asm
  (vesk) layout regs
  (vesk) focus regs
  Focus set to REGS window.
  (vesk) + 40
  (vesk) stepi
  (vesk)
     +--prog.c-------------------------------------------------------------------+
     |3         return x * x;                                                    |
     |4       }                                                                  |
     |5                                                                          |
     |6       int sum(int n)                                                     |
     |7       {                                                                  |
  B+ |8         int s = 0;                                                       |
     |9         for (int i = 1; i <= n; i++)                                     |
    >|10          s += square(i);                                                |
     |11        return s;                                                        |
     |12      }                                                                  |
     |13                                                                         |
     |14      int main(void)                                                     |
     |15      {                                                                  |
     +---------------------------------------------------------------------------+
  remote Thread 1 (SingleKey) In: sum                   Line: 10   PC: 0x400022e0
  (vesk) + 40
  (vesk) stepi
  (vesk) tui reg float
  (vesk) layout src
  Run till exit from #0  0x40002280 in square (x=1) at prog.c:3
  0x400022e0 in sum (n=3) at prog.c:10
  Value returned is $1 = 1
     +--prog.c-------------------------------------------------------------------+
     |3         return x * x;                                                    |
     |4       }                                                                  |
     |5                                                                          |
     |6       int sum(int n)                                                     |
     |7       {                                                                  |
  B- |8         int s = 0;                                                       |
     |9         for (int i = 1; i <= n; i++)                                     |
    >|10          s += square(i);                                                |
  b+ |11        return s;                                                        |
     |12      }                                                                  |
     |13                                                                         |
     |14      int main(void)                                                     |
     |15      {                                                                  |
     +---------------------------------------------------------------------------+
  remote Thread 1 In: sum                               Line: 10   PC: 0x400022e0
  (vesk) layout src
  Run till exit from #0  0x40002280 in square (x=1) at prog.c:3
  0x400022e0 in sum (n=3) at prog.c:10
  Value returned is $1 = 1
  (vesk) break 11
  Breakpoint 2 at 0x40002308: file prog.c, line 11.
  (vesk) disable 1
  (vesk)
  Reading symbols from prog...done.
  Remote debugging using | leon3-monitor prog
  0x00000000 in ?? ()
  (vesk) break sum
  Breakpoint 1 at 0x400022a4: file prog.c, line 8.
  (vesk) layout src
  (vesk)
  exit 0

A count that would walk the assembly window through the whole of the board's memory can be interrupted: Control-C
ends the search with "Quit", and the window stays where it was.

  $ screen-session -- sparc-qel-elf-vesk -nx -q prog -ex 'set tui border-kind ascii' \
  >   -ex 'target remote | leon3-monitor prog' -ex 'break square' <<'STEPS'
  > expect (vesk)
  > send layout asm\n
  > send continue\n
  > expect Line: 3
  > send + 100000000\n
  > shown + 100000000
  > send \x03
  > expect Quit
  > send info win\n
  > expect CMD
  > screen
  > send quit\n
  > expect (y or n)
  > send y\n
  > wait
  > STEPS
     +---------------------------------------------------------------------------+
     |0x40002274 <square>     save  %sp, -96, %sp                                |
     |0x40002278 <square+4>   st  %i0, [ %fp + -4 ]                              |
  B+>|0x4000227c <square+8>   ld  [ %fp + -4 ], %o1                              |
     |0x40002280 <square+12>  mov  %o1, %o0                                      |
     |0x40002284 <square+16>  call  0x40002340 <.umul>                           |
     |0x40002288 <square+20>  nop                                                |
     |0x4000228c <square+24>  mov  %o0, %i0                                      |
     |0x40002290 <square+28>  restore                                            |
     |0x40002294 <square+32>  retl                                               |
     |0x40002298 <square+36>  nop                                                |
     |0x4000229c <sum>        save  %sp, -104, %sp                               |
     |0x400022a0 <sum+4>      st  %i0, [ %fp + -4 ]                              |
     |0x400022a4 <sum+8>      clr  [ %fp + -8 ]                                  |
     +---------------------------------------------------------------------------+
  remote Thread 1 In: square                            Line: 3    PC: 0x4000227c
  
  Breakpoint 1, square (x=1) at prog.c:3
  (vesk) + 100000000
  Quit
  (vesk) info win
          ASM     (15 lines)  <has focus>
          CMD     (8 lines)
  (vesk)
  exit 0

A stop in a function without source empties the source window, border and all: the title no longer names the file
it showed before. Its message stands where it does in a window that has shown no file yet, in the middle.

  $ printf 'int helper(int n) { return n * 3; }\n' > helper.c
  $ printf 'int helper(int);\nint main(void)\n{\n  return helper(2);\n}\n' > caller.c
  $ pelk -O0 -c helper.c -o helper.o
  $ pelk -g -O0 caller.c helper.o -o caller
  $ screen-session -- sparc-qel-elf-vesk -nx -q -tui caller -ex 'set tui border-kind ascii' \
  >   -ex 'target remote | leon3-monitor caller' <<'STEPS'
  > expect (vesk)
  > send break main\n
  > expect Breakpoint 1
  > send continue\n
  > expect Line: 4
  > send stepi 3\n
  > expect In: helper
  > screen
  > send quit\n
  > expect (y or n)
  > send y\n
  > wait
  > STEPS
     +---------------------------------------------------------------------------+
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                          [ No Source Available ]                          |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  remote Thread 1 In: helper                            Line: ??   PC: 0x4000229c
  Breakpoint 1 at 0x40002280: file caller.c, line 4.
  (vesk) continue
  Continuing.
  
  Breakpoint 1, main () at caller.c:4
  (vesk) stepi 3
  0x4000229c in helper ()
  (vesk)
  exit 0

The status line names a member of a class template whole, without its parameter list only.

  $ cat > holder.cc <<'END'
  > namespace outer_namespace_name {
  > template <class T> struct Holder {
  >   T value;
  >   T compute_something_long_enough(T n) { return value * n; }
  > };
  > }
  > int main()
  > {
  >   outer_namespace_name::Holder<int> holder{3};
  >   return holder.compute_something_long_enough(2);
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 holder.cc -o holder
  $ screen-session --size 120x24 -- sparc-qel-elf-vesk -nx -q -tui holder -ex 'target remote | leon3-monitor holder' \
  >   -ex 'break outer_namespace_name::Holder<int>::compute_something_long_enough' -ex continue <<'STEPS' | grep In:
  > expect (vesk)
  > screen
  > send quit\n
  > expect (y or n)
  > send y\n
  > wait
  > STEPS
  remote Thread 1 In: outer_namespace_name::Holder<int>::compute_something_long_enough          Line: 4    PC: 0x400022b8
