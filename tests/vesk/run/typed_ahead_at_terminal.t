A line typed at the terminal while the program runs is kept: after an interrupt stops the program, wherever it
stopped, it is the next command. The program says when it runs, and the keys wait for that: an interrupt typed
before the resume can only quit the command, with the program where it was.

  $ cat > spin.c <<'END'
  > #include <stdio.h>
  > volatile int spins;
  > int main(void) { puts("spinning"); for (;;) spins++; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 spin.c -o spin
  $ . "$TESTDIR/../board_at_terminal.sh"
  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send continue\n
  > expect spinning
  > send print 1+1\n
  > expect print 1+1
  > send \x03
  > expect Program received signal SIGINT, Interrupt.
  > expect $1 = 2
  > STEPS
  $ board_at_terminal spin < steps \
  >   | sed -n '/^continue/,/^\$1/p' | grep -v '^$' \
  >   | awk '/^Program received signal/ { print; skip = 1; next } /^\(vesk\)/ { skip = 0 } !skip'
  continue
  Continuing.
  spinning
  print 1+1
  ^C
  Program received signal SIGINT, Interrupt.
  (vesk) print 1+1
  $1 = 2
