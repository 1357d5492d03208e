Breakpoints on the board: a program of several functions stops where they say, as often as their conditions,
ignore counts and enable counts say, and a breakpoint's commands run at each stop.

  $ cat > prog.c <<'END'
  > int counter;
  > int twice(int x) { return x + x; }
  > int add(int a, int b) {
  >   return a + b;
  > }
  > int main(void) {
  >   int i, total = 0;
  >   for (i = 0; i < 10; i++)
  >     total = add(total, twice(i));
  >   counter = total;
  >   return total;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'; }

A temporary breakpoint is deleted at its stop; the hits of a breakpoint are counted, and its ignore count and a
condition on another let the program run past them. The commands of a silent breakpoint print and continue.

  $ cat > session.vesk <<'END'
  > file prog
  > break add
  > tbreak twice
  > break prog.c:9 if i == 3
  > ignore 1 2
  > commands 1
  >   silent
  >   print b
  >   continue
  > end
  > target remote | leon3-monitor prog
  > continue
  > info breakpoints
  > continue
  > info breakpoints
  > END
  $ vesk -x session.vesk
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Temporary breakpoint 2 at 0x4000....: file prog.c, line 2.
  Breakpoint 3 at 0x4000....: file prog.c, line 9.
  0x00000000 in ?? ()
  
  Temporary breakpoint 2, twice (x=0) at prog.c:2
  2\tint twice(int x) { return x + x; } (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in add at prog.c:4
  \tignore next 2 hits (esc)
          silent
          print b
          continue
  3       breakpoint     keep y   0x4000.... in main at prog.c:9
  \tstop only if i == 3 (esc)
  $1 = 4
  
  Breakpoint 3, main () at prog.c:9
  9\t    total = add(total, twice(i)); (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in add at prog.c:4
  \tbreakpoint already hit 3 times (esc)
          silent
          print b
          continue
  3       breakpoint     keep y   0x4000.... in main at prog.c:9
  \tstop only if i == 3 (esc)
  \tbreakpoint already hit 1 time (esc)

"enable once" stops once and disables the breakpoint; a disabled one does not stop; once deleted, the program runs
to its end.

  $ vesk -ex 'file prog' -ex 'break twice' -ex 'break add' -ex 'disable 2' -ex 'enable once 1' \
  >   -ex 'target remote | leon3-monitor prog' -ex 'continue' -ex 'info breakpoints' -ex 'delete' -ex 'continue'
  Breakpoint 1 at 0x4000....: file prog.c, line 2.
  Breakpoint 2 at 0x4000....: file prog.c, line 4.
  0x00000000 in ?? ()
  
  Breakpoint 1, twice (x=0) at prog.c:2
  2\tint twice(int x) { return x + x; } (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     dis  n   0x4000.... in twice at prog.c:2
  \tbreakpoint already hit 1 time (esc)
  2       breakpoint     keep n   0x4000.... in add at prog.c:4
  [Inferior 1 (process 1) exited with code 0132]

Breakpoints made before the program's symbols are pending; they are set once the symbols are read and the board is
connected, and a saved file brings them back in a later session.

  $ cat > pending.vesk <<'END'
  > set breakpoint pending on
  > break add if b > 10
  > file prog
  > target remote | leon3-monitor prog
  > continue
  > print b
  > save breakpoints saved.vesk
  > END
  $ vesk -x pending.vesk
  No symbol table is loaded.  Use the "file" command.
  Breakpoint 1 (add if b > 10) pending.
  0x00000000 in ?? ()
  
  Breakpoint 1, add (a=30, b=12) at prog.c:4
  4\t  return a + b; (esc)
  $1 = 12
  $ vesk -ex 'file prog' -ex 'source saved.vesk' -ex 'target remote | leon3-monitor prog' -ex 'continue' \
  >   -ex 'print a + b'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  0x00000000 in ?? ()
  
  Breakpoint 1, add (a=30, b=12) at prog.c:4
  4\t  return a + b; (esc)
  $1 = 42

A pending breakpoint's clauses go to its condition and thread once it is found, so that what is changed later is
what is saved; a breakpoint of the board's one thread stays quietly when the session ends with the program alive.
A file that cannot take the breakpoints is an error, and a static probe that the program lacks is pending like a
function that is not loaded yet.

  $ vesk -ex 'set breakpoint pending on' -ex 'break add if b > 10' -ex 'break twice thread 1' -ex 'file prog' \
  >   -ex 'target remote | leon3-monitor prog' -ex 'condition 1' -ex 'continue' -ex 'save breakpoints later.vesk' \
  >   -ex 'save breakpoints /dev/full' -ex 'break -probe-stap libc:longjmp'
  No symbol table is loaded.  Use the "file" command.
  Breakpoint 1 (add if b > 10) pending.
  No symbol table is loaded.  Use the "file" command.
  Breakpoint 2 (twice thread 1) pending.
  Error in re-setting breakpoint 2: Unknown thread 1.
  0x00000000 in ?? ()
  
  Breakpoint 2, twice (x=0) at prog.c:2
  2\tint twice(int x) { return x + x; } (esc)
  Could not write the breakpoints to '/dev/full' (No space left on device)
  No probe matching objfile=`<any>', provider=`libc', name=`longjmp'
  Breakpoint 3 (-probe-stap libc:longjmp) pending.
  $ cat later.vesk
  break add
  break twice thread 1

A breakpoint's commands also run when the command that stopped there came with -ex; one that fails is reported and
ends that list.

  $ cat > lists.vesk <<'END'
  > break twice
  > commands
  >   print nosuch
  >   print 0
  > end
  > break add
  > commands
  >   delete 2
  >   print a + b
  >   continue
  > end
  > END
  $ vesk -ex 'file prog' -x lists.vesk -ex 'target remote | leon3-monitor prog' -ex 'continue' -ex 'delete 1' \
  >   -ex 'continue' -ex 'info breakpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 2.
  Breakpoint 2 at 0x4000....: file prog.c, line 4.
  0x00000000 in ?? ()
  
  Breakpoint 1, twice (x=0) at prog.c:2
  2\tint twice(int x) { return x + x; } (esc)
  No symbol "nosuch" in current context.
  
  Breakpoint 2, add (a=0, b=0) at prog.c:4
  4\t  return a + b; (esc)
  $1 = 0
  [Inferior 1 (process 1) exited with code 0132]
  No breakpoints or watchpoints.

"advance" runs to a place in any frame; "until" with a place stops there in the current frame, or when that frame
returns; neither leaves a breakpoint behind.

  $ vesk -ex 'file prog' -ex 'break main' -ex 'target remote | leon3-monitor prog' -ex 'continue' -ex 'advance add' \
  >   -ex 'until 10' -ex 'until 10' -ex 'print total' -ex 'maintenance info breakpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 7.
  0x00000000 in ?? ()
  
  Breakpoint 1, main () at prog.c:7
  7\t  int i, total = 0; (esc)
  add (a=0, b=0) at prog.c:4
  4\t  return a + b; (esc)
  0x4000.... in main () at prog.c:9
  9\t    total = add(total, twice(i)); (esc)
  main () at prog.c:10
  10\t  counter = total; (esc)
  $1 = 90
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in main at prog.c:7 inf 1
  \tbreakpoint already hit 1 time (esc)
