On the board, with the program stopped in a function, the bytecode is made for the current frame's place: a printf
for the agent pushes its arguments last first, then the channel and the function, and carries its format inline.
The board's stub has no agent, so the debugger stays unwilling to use one.

  $ cat > prog.c <<'END'
  > char *name = "hello";
  > int add(int a, int b) {
  >   return a + b;
  > }
  > int main(void) {
  >   return add(2, 3);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' -ex 'break add' -ex 'target remote | leon3-monitor prog' \
  >   -ex 'continue' -ex 'maint agent-printf "%d %s\n", a, name' -ex 'maint agent-eval b' -ex 'set agent on' \
  >   -ex 'show agent' 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Breakpoint 1 at 0x4000....: file prog.c, line 3.
  0x00000000 in ?? ()
  
  Breakpoint 1, add (a=2, b=3) at prog.c:3
  3\t  return a + b; (esc)
  Scope: 0x4000....
  Reg mask: 00 00 00 40
    0  const32 1073753008
    5  ref32
    6  reg 30
    9  const8 -4
   11  ext 8
   13  add
   14  ref32
   15  ext 32
   17  const8 0
   19  const8 0
   21  printf "%d %s\n", 2 args
   33  end
  Scope: 0x4000....
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -8
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  end
  Debugger's willingness to use agent in inferior as a helper is off.
