The board's one thread, listed with the frame it stopped in and selected again with its frame and source line;
$_thread names it while the program lives and is 0 before and after.

  $ cat > prog.c <<'END'
  > int square(int x)
  > {
  >   return x * x;
  > }
  > 
  > int main(void)
  > {
  >   return square(3);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'p $_thread' -ex 'target remote | leon3-monitor prog' -ex 'break square' \
  >   -ex 'continue' -ex 'info threads' -ex 'p $_thread' -ex 'up' -ex 'thread 1' -ex 'kill' -ex 'p $_thread' 2>&1 \
  >   | sed 's/(CPU#0 \[running\]) //'
  $1 = 0
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000227c: file prog.c, line 3.
  
  Breakpoint 1, square (x=3) at prog.c:3
  3\t  return x * x; (esc)
    Id   Target Id         Frame 
  * 1    Thread 1 square (x=3) at prog.c:3
  $2 = 1
  #1  0x400022b0 in main () at prog.c:8
  8\t  return square(3); (esc)
  [Switching to thread 1 (Thread 1)]
  #1  0x400022b0 in main () at prog.c:8
  8\t  return square(3); (esc)
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
  $3 = 0
