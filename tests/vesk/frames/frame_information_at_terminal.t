At a terminal of 80 columns, `info frame` ends its argument line with the last argument, and breaks the saved
registers into lines at the screen's width, each continued with an indentation.

  $ cat > args.c <<'END'
  > int sum3(int a, int b, int c) { return a + b + c; }
  > int main(void) { return sum3(1, 2, 3) == 6 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 args.c -o args
  $ . "$TESTDIR/../board_at_terminal.sh"
  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send break sum3\n
  > expect (vesk) 
  > send continue\n
  > expect (vesk) 
  > send info frame\n
  > STEPS
  $ board_at_terminal args < steps \
  >   | sed -n '/^info frame/,/^(vesk)/p' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  info frame
  Stack level 0, frame at ADDR:
   pc = ADDR in sum3 (args.c:1); saved pc = ADDR
   called by frame at ADDR
   source language c.
   Arglist at ADDR, args: a=1, b=2, c=3
   Locals at ADDR, Previous frame's sp in fp
   Saved registers:
    l0 at ADDR, l1 at ADDR, l2 at ADDR, l3 at ADDR,
    l4 at ADDR, l5 at ADDR, l6 at ADDR, l7 at ADDR,
    i0 at ADDR, i1 at ADDR, i2 at ADDR, i3 at ADDR,
    i4 at ADDR, i5 at ADDR, fp at ADDR, i7 at ADDR
  (vesk) 
