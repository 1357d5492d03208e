A breakpoint on an indirect function whose target is not known yet waits on its resolver: the resolver's return
turns it into an ordinary breakpoint on the function the resolver chose, and the program stops there. Once the
choice is known, a breakpoint on the indirect function goes straight to the chosen function.

The resolver is reached through a plain function that falls into it, since a static program has no one to call it.

  $ cat > chooser.s <<'END'
  > 	.text
  > 	.global	pick, chooser
  > 	.type	pick, #function
  > pick:	nop
  > 	.size	pick, .-pick
  > 	.type	chooser, #ostrel_indirect_function
  > chooser:
  > 	sethi	%hi(twice), %o0
  > 	retl
  > 	 or	%o0, %lo(twice), %o0
  > 	.size	chooser, .-chooser
  > END
  $ cat > prog.c <<'END'
  > typedef int (*fn)(int);
  > extern fn pick(void);
  > int twice(int x) { return 2 * x; }
  > int main(void) {
  >   fn f = pick();
  >   return f(21) - 42;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c chooser.s -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'; }

  $ cat > session.vesk <<'END'
  > file prog
  > break chooser
  > info breakpoints
  > target remote | leon3-monitor prog
  > continue
  > info breakpoints
  > break chooser
  > info breakpoints 2
  > continue
  > END
  $ vesk -x session.vesk
  Breakpoint 1 at ostrel-indirect-function resolver at 0x4000....: file chooser.s, line 8.
  Num     Type                   Disp Enb Address    What
  1       STT_GNU_IFUNC resolver keep y   0x4000.... chooser.s:8
  0x00000000 in ?? ()
  
  Breakpoint 1, twice (x=21) at prog.c:3
  3\tint twice(int x) { return 2 * x; } (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in twice at prog.c:3
  \tbreakpoint already hit 1 time (esc)
  Breakpoint 2 at 0x4000....: file prog.c, line 3.
  Num     Type           Disp Enb Address    What
  2       breakpoint     keep y   0x4000.... in twice at prog.c:3
  [Inferior 1 (process 1) exited normally]
