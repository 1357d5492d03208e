Whether the debugger's standard input is a terminal decides whether questions wait for an answer. By default the
debugger looks: input from a file is no terminal, a terminal is one; "interactive-mode" can say otherwise.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show interactive-mode' -ex 'set interactive-mode on' \
  >   -ex 'show interactive-mode' < /dev/null
  Debugger's interactive mode is auto (currently off).
  Debugger's interactive mode is on.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send show interactive-mode\n
  > expect (vesk) 
  > send set interactive-mode off\n
  > expect (vesk) 
  > send skip file util.c\n
  > expect (vesk) 
  > send show interactive-mode\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps
  (vesk) 
  show interactive-mode
  Debugger's interactive mode is auto (currently on).
  (vesk) 
  set interactive-mode off
  (vesk) 
  skip file util.c
  No source file named util.c.
  Ignore file pending future shared library load? (y or [n]) [answered N; input not from terminal]
  (vesk) 
  show interactive-mode
  Debugger's interactive mode is off.
  (vesk) 
  exit 0

"info terminal" asks the target for the program's saved terminal. The board handles its terminal itself, so
neither it nor a debugger without a target has any saved.

  $ cat > prog.c <<'END'
  > int main(void) { return 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info terminal' -ex 'file prog' -ex 'target remote | leon3-monitor prog' \
  >   -ex 'info terminal'
  No saved terminal information.
  0x00000000 in ?? ()
  No saved terminal information.
