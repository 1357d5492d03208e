Breakpoints outlive the program space of a removed inferior only where they have places elsewhere: a tracepoint
bound to the space goes with it, a breakpoint keeps its places in the other spaces, and one at an address that only
the removed space had is left without a place. Nothing of the space is read after it is gone.

  $ cat > prog.c <<'END'
  > int counter;
  > int add(int a, int b) {
  >   return a + b;
  > }
  > int main(void) {
  >   counter = add(1, 2);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' -ex 'add-inferior' -ex 'inferior 2' -ex 'file prog' \
  >   -ex 'break add' -ex 'trace main' -ex 'break *0x40000000' -ex 'trace *0x40000000' -ex 'info breakpoints' \
  >   -ex 'inferior 1' -ex 'remove-inferiors 2' -ex 'maint info program-spaces' -ex 'info breakpoints' \
  >   -ex 'trace add' -ex 'info breakpoints 5' 2>&1 | sed "s|$PWD|PWD|"
  Added inferior 2
  [Switching to inferior 2 [<null>] (<noexec>)]
  Breakpoint 1 at 0x4000000c: add. (2 locations)
  Tracepoint 2 at 0x40000034: main. (2 locations)
  Breakpoint 3 at 0x40000000: file prog.c, line 2.
  Tracepoint 4 at 0x40000000: file prog.c, line 2.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     0x4000000c in add at prog.c:3 inf 1
  1.2                         y     0x4000000c in add at prog.c:3 inf 2
  2       tracepoint     keep y   <MULTIPLE> 
  2.1                         y     0x40000034 in main at prog.c:6 inf 1
  \tnot installed on target (esc)
  2.2                         y     0x40000034 in main at prog.c:6 inf 2
  \tnot installed on target (esc)
  3       breakpoint     keep y   0x40000000 in add at prog.c:2 inf 2
  4       tracepoint     keep y   0x40000000 in add at prog.c:2 inf 2
  \tnot installed on target (esc)
  [Switching to inferior 1 [<null>] (PWD/prog)]
    Id   Executable        
  * 1    PWD/prog 
  \tBound inferiors: ID 1 (process 0) (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000000c in add at prog.c:3
  2       tracepoint     keep y   0x40000034 in main at prog.c:6
  \tnot installed on target (esc)
  3       breakpoint     keep y   <PENDING>  *0x40000000
  Tracepoint 5 at 0x4000000c: file prog.c, line 3.
  Num     Type           Disp Enb Address    What
  5       tracepoint     keep y   0x4000000c in add at prog.c:3
  \tnot installed on target (esc)
