The symbols of a scope and where each lives, read from the program's debugging information without running it:
a function's arguments, locals, static locals, labels and typedefs, the blocks around a line up to its function,
a function without any, and an optimized function whose argument stays in a register.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cat > prog.c <<'END'
  > int counter = 3;
  > static int helper(int a, int b)
  > {
  >   typedef int number;
  >   static int calls;
  >   int t = a + b;
  >   calls++;
  >   {
  >     number inner = t * 2;
  >     t += inner;
  >   }
  >   if (t > 100)
  >     goto out;
  >   t++;
  > out:
  >   return t;
  > }
  > 
  > void nothing(void)
  > {
  > }
  > 
  > int main(void)
  > {
  >   nothing();
  >   return helper(counter, 4);
  > }
  > END
  $ cat > opt.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int top(int u)
  > {
  >   sink = u;
  >   return u + 1;
  > }
  > int main(void)
  > {
  >   return top(5);
  > }
  > END
  $ pelk -g -O0 prog.c -o prog && pelk -g -O2 opt.c -o opt
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }
  $ vesk prog -ex 'info scope helper' -ex 'info scope prog.c:10' -ex 'info scope nothing'
  Scope for helper:
  Symbol calls is in static storage at address 0x40003070, length 4.
  Symbol a is a variable at frame base reg $fp offset 0+-4, length 4.
  Symbol b is a variable at frame base reg $fp offset 0+-8, length 4.
  Symbol t is a variable at frame base reg $fp offset 0+-12, length 4.
  Symbol out is a label at address 0x40002334, length 4.
  Symbol number is a typedef.
  Scope for prog.c:10:
  Symbol inner is a variable at frame base reg $fp offset 0+-16, length 4.
  Symbol calls is in static storage at address 0x40003070, length 4.
  Symbol a is a variable at frame base reg $fp offset 0+-4, length 4.
  Symbol b is a variable at frame base reg $fp offset 0+-8, length 4.
  Symbol t is a variable at frame base reg $fp offset 0+-12, length 4.
  Symbol out is a label at address 0x40002334, length 4.
  Symbol number is a typedef.
  Scope for nothing contains no locals or arguments.
  $ vesk opt -ex 'info scope top' -ex 'info scope *main' -ex 'info scope' -ex 'info scope nosuch'
  Scope for top:
  Symbol u is a variable in $i0, length 4.
  Scope for *main contains no locals or arguments.
  requires an argument (function, line or *addr) to define a scope
  Function "nosuch" not defined.

A local enumeration's members are constants, and its tag a type.

  $ printf 'int main(void)\n{\n  enum shade { DARK = 2, LIGHT = 7 } s = LIGHT;\n  return s;\n}\n' > shade.c
  $ pelk -g shade.c -o shade
  $ vesk shade -ex 'info scope main'
  Scope for main:
  Symbol DARK is a constant with value 2 (0x2), length 4.
  Symbol LIGHT is a constant with value 7 (0x7), length 4.
  Symbol shade is a typedef.
  Symbol s is a variable at frame base reg $fp offset 0+-8, length 4.
