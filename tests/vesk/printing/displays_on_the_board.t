On the board, displays are shown each time the program stops, the instruction at the pc is marked, and a display of
a local is left out once its function has returned.

  $ cat > loc.c <<'END'
  > int g = 5;
  > int f(int a) { int local = a * 2; return local + g; }
  > int main(void) { return f(3); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g loc.c -o loc
  $ sparc-qel-elf-vesk -nx -q -batch loc -ex 'target remote | leon3-monitor loc 2>/dev/null' -ex 'break f' \
  >   -ex 'continue' -ex 'display local' -ex 'display/i $pc' -ex 'info address local' -ex 'stepi' -ex 'finish' \
  >   -ex 'info display' -ex 'x/2i $pc' -ex 'print $ps' -ex 'find /w &g, +8, 5' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file loc.c, line 2. (glob)
  
  Breakpoint 1, f (a=3) at loc.c:2
  2\tint f(int a) { int local = a * 2; return local + g; } (esc)
  Symbol "local" is a variable at frame base reg $fp offset 0+-8.
  0x* (glob)
  2: x/i $pc
  => 0x* <f+12>:\tsll  %i0, 1, %i0 (esc) (glob)
  1: local = 0
  0x* in main () at loc.c:3 (glob)
  3\tint main(void) { return f(3); } (esc)
  2: x/i $pc
  => 0x* <main+16>:\tret  (esc) (glob)
     0x* <main+20>:\trestore  %g0, %o0, %o0 (esc) (glob)
  Value returned is $1 = 11
  Auto-display expressions now in effect:
  Num Enb Expression
  2:   y  /1bi $pc
  1:   y  local (cannot be evaluated in the current context)
  => 0x* <main+16>:\tret  (esc) (glob)
     0x* <main+20>:\trestore  %g0, %o0, %o0 (esc) (glob)
  Standard register ``$ps'' is not available for this target
  0x* <g> (glob)
  1 pattern found.
