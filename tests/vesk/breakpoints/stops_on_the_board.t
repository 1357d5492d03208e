Breakpoints of a program on the board: a condition and an ignore count decide which hits stop, the hit count counts
the ignored ones and not those whose condition failed, memory read at a planted breakpoint shows the program's own
instruction, and a command list that continues runs again at each later stop.

  $ cat > prog.c <<'END'
  > int counter;
  > int add(int a, int b) { return a + b; }
  > int main(void) {
  >   int i, sum = 0;
  >   for (i = 0; i < 5; i++) sum = add(sum, i);
  >   counter = sum;
  >   return sum;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog 2>/dev/null' "$@" 2>&1; }
  $ vesk -ex 'break add if b == 3' -ex 'continue' -ex 'p a' -ex 'info breakpoints' | sed -E 's/0x4000[0-9a-f]{4}/ADDR/g'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file prog.c, line 2.
  
  Breakpoint 1, add (a=3, b=3) at prog.c:2
  2	int add(int a, int b) { return a + b; }
  $1 = 3
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in add at prog.c:2
  \tstop only if b == 3 (esc)
  \tbreakpoint already hit 1 time (esc)
  $ vesk -ex 'break add' -ex 'ignore 1 3' -ex 'continue' -ex 'p b' -ex 'info breakpoints' | sed -n '/^\$/p;/hit/p'
  $1 = 3
  \tbreakpoint already hit 4 times (esc)

With the breakpoints left in the program while it is stopped, reading the code at one shows what the program has
there, not the breakpoint instruction.

  $ vesk -ex 'set breakpoint always-inserted on' -ex 'break add' -ex 'continue' -ex 'x/i $pc' | tail -1 \
  >   | sed -E 's/0x4000[0-9a-f]{4}/ADDR/'
  => ADDR <add+12>:\tld  [ %fp + -4 ], %i0 (esc)

A command list that continues: each stop runs it, until a breakpoint without commands stops for the user.

  $ cat > script <<'END'
  > break add
  > commands
  > silent
  > printf "add %d %d\n", a, b
  > continue
  > end
  > break prog.c:6
  > continue
  > p sum
  > END
  $ vesk -x script | sed -E 's/0x4000[0-9a-f]{4}/ADDR/g'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file prog.c, line 2.
  Breakpoint 2 at ADDR: file prog.c, line 6.
  add 0 0
  add 0 1
  add 1 2
  add 3 3
  add 6 4
  
  Breakpoint 2, main () at prog.c:6
  6	  counter = sum;
  $1 = 10

A second breakpoint where the first is planted is an ordinary one: it takes the planted breakpoint over when the
first is deleted, and once it is deleted too nothing of the debugger is left in the program, which runs to its end.

  $ vesk -ex 'set breakpoint always-inserted on' -ex 'break add' -ex 'continue' -ex 'break add' -ex 'delete 1' \
  >   -ex 'continue' -ex 'delete' -ex 'continue' | sed -E 's/0x4000[0-9a-f]{4}/ADDR/g' | sed -n '6,$p'
  Breakpoint 2 at ADDR: file prog.c, line 2.
  
  Breakpoint 2, add (a=0, b=1) at prog.c:2
  2	int add(int a, int b) { return a + b; } (esc)
  [Inferior 1 (process 1) exited with code 012]
