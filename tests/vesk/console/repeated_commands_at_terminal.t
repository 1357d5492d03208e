With the program on the board, an empty line at the terminal still repeats the command before it: a `continue` that
stopped at a breakpoint whose commands ran, `next`, `print`, `stepi` and `x`, and, once the debugger has detached,
`print` again. The commands of a breakpoint run after each command that looks at the program; they leave what an
empty line repeats as it was.

  $ cat > bump.c <<'END'
  > volatile int n;
  > void bump(void) { n = n + 1; }
  > int main(void) {
  >   bump();
  >   bump();
  >   bump();
  >   n = n * 2;
  >   return n == 6 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 bump.c -o bump
  $ printf 'break bump\ncommands\nprint n\nend\n' > commands
  $ cat > steps <<'END'
  > expect (vesk) 
  > send continue\n
  > expect $1 = 0
  > expect (vesk) 
  > send \n
  > expect $2 = 1
  > expect (vesk) 
  > send delete 1\n
  > expect (vesk) 
  > send finish\n
  > expect (vesk) 
  > send next\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send print n\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send stepi\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send x/2x &n\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send detach\n
  > expect (vesk) 
  > send print n + 1\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  $ pty-session TERM=dumb HOME=$PWD -- sparc-qel-elf-vesk -nx -q -x commands \
  >   -ex 'target remote | leon3-monitor bump' bump < steps | sed -n '/^continue/,$p' \
  >   | sed "s/0x4000..../ADDR/g; s|$PWD|PWD|"
  continue
  Continuing.
  
  Breakpoint 1, bump () at bump.c:2
  2\tvoid bump(void) { n = n + 1; } (esc)
  $1 = 0
  
  (vesk) 
  
  Continuing.
  
  Breakpoint 1, bump () at bump.c:2
  2\tvoid bump(void) { n = n + 1; } (esc)
  $2 = 1
  
  (vesk) 
  delete 1
  (vesk) 
  finish
  Run till exit from #0  bump () at bump.c:2
  main () at bump.c:6
  6\t  bump(); (esc)
  (vesk) 
  next
  7\t  n = n * 2; (esc)
  (vesk) 
  
  8\t  return n == 6 ? 0 : 1; (esc)
  (vesk) 
  print n
  $3 = 6
  (vesk) 
  
  $4 = 6
  (vesk) 
  stepi
  ADDR\t8\t  return n == 6 ? 0 : 1; (esc)
  (vesk) 
  
  ADDR\t8\t  return n == 6 ? 0 : 1; (esc)
  (vesk) 
  x/2x &n
  ADDR <n>:\t0x00000006\t0x00000000 (esc)
  (vesk) 
  
  ADDR:\t0x00000000\t0x00000000 (esc)
  (vesk) 
  detach
  Detaching from program: PWD/bump, process 1
  Ending remote debugging.
  (vesk) 
  print n + 1
  $5 = 1
  (vesk) 
  
  $6 = 1
  (vesk) 
  exit 0

A repeated command that fails says so again, and the prompt after it is drawn once, at the start of its line, as after
a command typed twice: dropping the line that was taken used to draw the old prompt again where the line editor had
left the cursor (here a second prompt; in a UTF-8 locale the cursor moved seven columns along).

  $ pty-session LC_ALL=C TERM=xterm -- sparc-qel-elf-vesk -nx -q <<'END'
  > expect (vesk) 
  > send next\n
  > expect (vesk) 
  > send \n
  > expect not being run.
  > expect (vesk) 
  > send echo x\\n\n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  next
  The program is not being run.
  (vesk) 
  
  The program is not being run.
  
  (vesk) 
  echo x\n
  x
  (vesk) 
  exit 0

The screen shows it as the user sees it, in a UTF-8 locale too, and with the board's program at its reset address,
where `next` finds no function.

  $ for locale in C.UTF-8 C; do
  >   screen-session -- env LC_ALL=$locale TERM=xterm sparc-qel-elf-vesk -nx -q <<'END'
  > expect (vesk)
  > send next\n
  > expect (vesk)
  > send \n
  > expect not being run.
  > screen
  > send quit\n
  > wait
  > END
  > done
  (vesk) next
  The program is not being run.
  (vesk)
  The program is not being run.
  (vesk)
  exit 0
  (vesk) next
  The program is not being run.
  (vesk)
  The program is not being run.
  (vesk)
  exit 0
  $ screen-session -- env LC_ALL=C.UTF-8 TERM=xterm sparc-qel-elf-vesk -nx -q bump \
  >   -ex 'target remote | leon3-monitor bump' <<'END' | sed -n '/^0x/,$p'
  > expect (vesk)
  > send next\n
  > expect (vesk)
  > send \n
  > expect bounds of current function
  > screen
  > send kill\n
  > expect (y or n)
  > send y\n
  > expect (vesk)
  > send quit\n
  > wait
  > END
  0x00000000 in ?? ()
  (vesk) next
  Cannot find bounds of current function
  (vesk)
  Cannot find bounds of current function
  (vesk)
  exit 0
