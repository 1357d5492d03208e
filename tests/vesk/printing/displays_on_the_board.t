On the board, a display is shown when it is made, even in batch mode, and then each time the program stops; the
instruction at the pc is marked, and a display of a local is left out once its function has returned.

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
  Breakpoint 1 at 0x4000227c: file loc.c, line 2.
  
  Breakpoint 1, f (a=3) at loc.c:2
  2\tint f(int a) { int local = a * 2; return local + g; } (esc)
  1: local = 0
  2: x/i $pc
  => 0x4000227c <f+8>:\tld  [ %fp + -4 ], %i0 (esc)
  Symbol "local" is a variable at frame base reg $fp offset 0+-8.
  0x40002280\t2\tint f(int a) { int local = a * 2; return local + g; } (esc)
  2: x/i $pc
  => 0x40002280 <f+12>:\tsll  %i0, 1, %i0 (esc)
  1: local = 0
  0x400022b8 in main () at loc.c:3
  3\tint main(void) { return f(3); } (esc)
  2: x/i $pc
  => 0x400022b8 <main+20>:\tmov  %o0, %i0 (esc)
  Value returned is $1 = 11
  Auto-display expressions now in effect:
  Num Enb Expression
  2:   y  /1bi $pc
  1:   y  local (cannot be evaluated in the current context)
  => 0x400022b8 <main+20>:\tmov  %o0, %i0 (esc)
     0x400022bc <main+24>:\trestore  (esc)
  Standard register ``$ps'' is not available for this target
  0x40002bb0 <g>
  1 pattern found.

What the program wrote while it ran is what the examining commands read: its memory, its string, the instructions at
the pc with the delay slot of the last, a local in printf, and a search.

  $ cat > live.c <<'EOF'
  > int array[10];
  > char text[16];
  > int fill(int n) { int i; for (i = 0; i < 10; i++) array[i] = i * n; text[0] = 'o'; text[1] = 'k'; return n; }
  > int done(int k) { return k + 1; }
  > int main(void) { return done(fill(7)); }
  > EOF
  $ sparc-qel-elf-pelk -specs=leon3.specs -g live.c -o live
  $ sparc-qel-elf-vesk -nx -q -batch live -ex 'target remote | leon3-monitor live 2>/dev/null' -ex 'break done' \
  >   -ex 'continue' -ex 'x/4dw &array' -ex 'x/s &text' -ex 'x/2i $pc' -ex 'info symbol $pc' \
  >   -ex 'printf "%5.2f|%s|%c|%d\n", 3.14159, text, 65, k' -ex 'find &array[0], +40, 49' -ex 'print $_' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x40002310: file live.c, line 4.
  
  Breakpoint 1, done (k=7) at live.c:4
  4\tint done(int k) { return k + 1; } (esc)
  0x40003070 <array>:\t0\t7\t14\t21 (esc)
  0x40003098 <text>:\t"ok" (esc)
  => 0x40002310 <done+8>:\tld  [ %fp + -4 ], %i0 (esc)
     0x40002314 <done+12>:\tinc  %i0 (esc)
  done + 8 in section .text
   3.14|ok|A|7
  0x4000308c <array+28>
  1 pattern found.
  $1 = (void *) 0x4000308c <array+28>
