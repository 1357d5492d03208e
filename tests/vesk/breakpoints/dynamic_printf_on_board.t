A dynamic printf prints at each pass also while another breakpoint's command list runs the program on; only a
message of its own, whose call meets a dynamic printf in the program, prints nothing more there.

  $ cat > prog.c <<'END'
  > #include <stdlib.h>
  > void *(*keep_malloc)(size_t) = malloc;
  > int total, notes;
  > void note(const char *format, int n)
  > {
  >   notes += n;
  > }
  > void add(int n)
  > {
  >   total += n;
  > }
  > int main(void)
  > {
  >   int i;
  >   for (i = 1; i <= 3; i++)
  >     add(i);
  >   note("end", 4);
  >   return notes;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ cat > on.vesk <<'END'
  > break main
  > commands
  > continue
  > end
  > END
  $ vesk() {
  >   sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' "$@" -x on.vesk -ex continue \
  >     -ex 'info breakpoints' 2>&1 | tail -n +2 | sed -E 's/0x4000[0-9a-f]{4}/ADDR/g'
  > }

  $ vesk -ex 'dprintf add,"add %d\n", n'
  Dprintf 1 at ADDR: file prog.c, line 10.
  Breakpoint 2 at ADDR: file prog.c, line 15.
  
  Breakpoint 2, main () at prog.c:15
  15\t  for (i = 1; i <= 3; i++) (esc)
  add 1
  add 2
  add 3
  [Inferior 1 (process 1) exited with code 04]
  Num     Type           Disp Enb Address    What
  1       dprintf        keep y   ADDR in add at prog.c:10
  \tbreakpoint already hit 3 times (esc)
          printf "add %d\n", n
  2       breakpoint     keep y   ADDR in main at prog.c:15
  \tbreakpoint already hit 1 time (esc)
          continue

Printed by calls of the program's own function, on which a dynamic printf sits: the calls made for add pass that
one by, which counts them; at the program's own call it prints, by one call more. The exit status
is the sum of what the calls added: 1 + 2 + 3, then 4 twice.

  $ vesk -ex 'set dprintf-style call' -ex 'set dprintf-function note' -ex 'dprintf add,"add %d\n", n' \
  >   -ex 'dprintf note,"note %d\n", n' | grep -v '^ *\(Dprintf\|Breakpoint\|call\)'
  
  15\t  for (i = 1; i <= 3; i++) (esc)
  [Inferior 1 (process 1) exited with code 016]
  Num     Type           Disp Enb Address    What
  1       dprintf        keep y   ADDR in add at prog.c:10
  \tbreakpoint already hit 3 times (esc)
  2       dprintf        keep y   ADDR in note at prog.c:6
  \tbreakpoint already hit 5 times (esc)
  3       breakpoint     keep y   ADDR in main at prog.c:15
  \tbreakpoint already hit 1 time (esc)
          continue
