At -O0 each line keeps its own instructions: `next` over an increment that ends a loop's body has done its store
when it stops on the loop's line, and a watchpoint sees the store before that line.

  $ cat > loop.c <<'END'
  > int counter;
  > 
  > int main(void)
  > {
  >   while (counter < 3)
  >     counter++;
  >   return counter == 3 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 loop.c -o loop
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'break 6' -ex 'target remote | leon3-monitor loop' -ex 'continue' \
  >   -ex 'print counter' -ex 'next' -ex 'print counter' -ex 'delete' -ex 'watch counter' -ex 'continue' 2>&1 \
  >   | grep -v '^Breakpoint 1 at'
  0x00000000 in ?? ()
  
  Breakpoint 1, main () at loop.c:6
  6\t    counter++; (esc)
  $1 = 0
  5\t  while (counter < 3) (esc)
  $2 = 1
  Hardware watchpoint 2: counter
  Hardware watchpoint 2: counter
  
  Old value = 1
  New value = 2
  main () at loop.c:5
  5\t  while (counter < 3) (esc)

Such a function gives its register window back before it returns. Between the two instructions, and in the delay
slot of the return, it is still the frame it was, called from the same place, with its argument and its local.

  $ cat > call.c <<'END'
  > int twice(int x)
  > {
  >   int y = x * 2;
  >   return y;
  > }
  > 
  > int main(void)
  > {
  >   return twice(21) == 42 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 call.c -o call
  $ sparc-qel-elf-vesk -nx -q -batch call -ex 'break 4' -ex 'target remote | leon3-monitor call' -ex 'continue' \
  >   -ex 'stepi' -ex 'x/i $pc' -ex 'bt' -ex 'stepi' -ex 'x/i $pc' -ex 'bt' -ex 'print y' -ex 'stepi' -ex 'bt' \
  >   -ex 'stepi' -ex 'bt' 2>&1 | sed 's/0x4000..../ADDR/g' | grep -v '^Breakpoint 1 at'
  0x00000000 in ?? ()
  
  Breakpoint 1, twice (x=21) at call.c:4
  4\t  return y; (esc)
  ADDR\t4\t  return y; (esc)
  => ADDR <twice+24>:\trestore  (esc)
  #0  ADDR in twice (x=21) at call.c:4
  #1  ADDR in main () at call.c:9
  ADDR\t4\t  return y; (esc)
  => ADDR <twice+28>:\tretl  (esc)
     ADDR <twice+32>:\tnop  (esc)
  #0  ADDR in twice (x=21) at call.c:4
  #1  ADDR in main () at call.c:9
  $1 = 42
  ADDR\t4\t  return y; (esc)
  #0  ADDR in twice (x=21) at call.c:4
  #1  ADDR in main () at call.c:9
  ADDR in main () at call.c:9
  9\t  return twice(21) == 42 ? 0 : 1; (esc)
  #0  ADDR in main () at call.c:9
