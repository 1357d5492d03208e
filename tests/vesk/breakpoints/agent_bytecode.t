The bytecode that a target's agent runs for an expression, as "maint agent" (collecting what it reads) and
"maint agent-eval" (evaluating it) print it, compiled over the program's own debugging information at a place the
"-at" option names.

  $ cat > prog.c <<'END'
  > struct point { int x, y; unsigned flag : 3; int mid : 5; };
  > struct point origin = { 1, 2, 3, 4 };
  > int table[10];
  > unsigned short level;
  > char *name = "hello";
  > struct point *where = &origin;
  > int add(int a, int b) {
  >   int sum = a + b;
  >   return sum;
  > }
  > int main(void) {
  >   int i, total = 0;
  >   for (i = 0; i < 10; i++)
  >     total = add(total, i);
  >   return total;
  > }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' "$@" 2>&1; }

An argument lives at an offset from the frame base, register 30 here: its address is computed, the four bytes
fetched are recorded before they are read, and the sum is extended to an int. For evaluation nothing is recorded
and the value stays on the stack for the agent.

  $ vesk -ex 'maint agent -at add, a + 1' -ex 'maint agent-eval -at add, a + 1'
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  trace_quick 4
   10  ref32
   11  ext 32
   13  const8 1
   15  add
   16  ext 32
   18  pop
   19  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  const8 1
   13  add
   14  ext 32
   16  end

A global element is the array's address plus the scaled index; the element itself is recorded whole. Members are
offsets into their structure, through a pointer too; a bit-field is fetched, shifted into place and extended by its
own signedness.

  $ vesk -ex 'maint agent -at main, table[2]' -ex 'maint agent-eval -at main, where->y' \
  >   -ex 'maint agent-eval -at main, origin.flag' -ex 'maint agent-eval -at main, origin.mid'
  Scope: 0x40000034
  Reg mask: 00
    0  const32 1073807544
    5  const8 2
    7  const8 4
    9  mul
   10  add
   11  zero_ext 32
   13  const8 4
   15  trace
   16  end
  Scope: 0x40000034
  Reg mask: 00
    0  const32 1073807540
    5  ref32
    6  const8 4
    8  add
    9  ref32
   10  ext 32
   12  end
  Scope: 0x40000034
  Reg mask: 00
    0  const32 1073807524
    5  const8 8
    7  add
    8  ref8
    9  const8 5
   11  rsh_unsigned
   12  zero_ext 3
   14  end
  Scope: 0x40000034
  Reg mask: 00
    0  const32 1073807524
    5  const8 8
    7  add
    8  ref8
    9  ext 5
   11  end

Comparisons and the logical operators: "greater" swaps its operands, "at most" negates "less", unsigned operands
compare unsigned, and "&&", "||" and "?:" jump over the parts they do not need.

  $ vesk -ex 'maint agent-eval -at add, a > b' -ex 'maint agent-eval -at add, a <= level' \
  >   -ex 'maint agent-eval -at add, a && b' -ex 'maint agent-eval -at add, a || b' \
  >   -ex 'maint agent-eval -at add, a ? b : 7'
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  reg 30
   14  const8 -8
   16  ext 8
   18  add
   19  ref32
   20  ext 32
   22  swap
   23  less_signed
   24  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  const32 1073807584
   16  ref16
   17  swap
   18  less_signed
   19  log_not
   20  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  if_goto 17
   14  goto 39
   17  reg 30
   20  const8 -8
   22  ext 8
   24  add
   25  ref32
   26  ext 32
   28  if_goto 34
   31  goto 39
   34  const8 1
   36  goto 41
   39  const8 0
   41  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  if_goto 33
   14  reg 30
   17  const8 -8
   19  ext 8
   21  add
   22  ref32
   23  ext 32
   25  if_goto 33
   28  const8 0
   30  goto 35
   33  const8 1
   35  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  log_not
   12  if_goto 29
   15  reg 30
   18  const8 -8
   20  ext 8
   22  add
   23  ref32
   24  ext 32
   26  goto 31
   29  const8 7
   31  end

Arithmetic: the signed and unsigned forms by the left operand's type, shifts, bit operations, negation and
complement, conversions by casts, and sizeof, whose operand only gives its type.

  $ vesk -ex 'maint agent-eval -at add, a / b % 3' -ex 'maint agent-eval -at add, level / 2 >> 1' \
  >   -ex 'maint agent-eval -at add, (a & b | 1) ^ -a << 2' -ex 'maint agent-eval -at add, ~level' \
  >   -ex 'maint agent-eval -at add, (char) a == (unsigned char) b' -ex 'maint agent-eval -at add, sizeof(origin)' \
  >   -ex 'maint agent-eval -at add, *name != 0'
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  reg 30
   14  const8 -8
   16  ext 8
   18  add
   19  ref32
   20  ext 32
   22  div_signed
   23  ext 32
   25  const8 3
   27  rem_signed
   28  ext 32
   30  end
  Scope: 0x4000000c
  Reg mask: 00
    0  const32 1073807584
    5  ref16
    6  const8 2
    8  div_signed
    9  ext 32
   11  const8 1
   13  rsh_signed
   14  ext 32
   16  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  reg 30
   14  const8 -8
   16  ext 8
   18  add
   19  ref32
   20  ext 32
   22  bit_and
   23  const8 1
   25  bit_or
   26  const8 0
   28  reg 30
   31  const8 -4
   33  ext 8
   35  add
   36  ref32
   37  ext 32
   39  sub
   40  ext 32
   42  const8 2
   44  lsh
   45  ext 32
   47  bit_xor
   48  end
  Scope: 0x4000000c
  Reg mask: 00
    0  const32 1073807584
    5  ref16
    6  bit_not
    7  ext 32
    9  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  ext 8
   13  reg 30
   16  const8 -8
   18  ext 8
   20  add
   21  ref32
   22  ext 32
   24  zero_ext 8
   26  equal
   27  end
  Scope: 0x4000000c
  Reg mask: 00
    0  const8 12
    2  end
  Scope: 0x4000000c
  Reg mask: 00
    0  const32 1073807536
    5  ref32
    6  ref8
    7  ext 8
    9  const8 0
   11  equal
   12  log_not
   13  end

A trace state variable is read, set and, when collecting, recorded; "@" collects an array of objects in memory, and
the left side of a comma is recorded too. An assignment gives the variable the value read, not the object's address.

  $ vesk -ex 'tvariable $hits' -ex 'maint agent -at add, $hits = $hits + 1' -ex 'maint agent -at main, table[1]@3' \
  >   -ex 'maint agent -at add, sum, name' -ex 'maint agent-eval -at add, $hits = sum'
  Trace state variable $hits created, with initial value 0.
  Scope: 0x4000000c
  Reg mask: 00
    0  getv 1
    3  tracev 1
    6  const8 1
    8  add
    9  ext 64
   11  setv 1
   14  tracev 1
   17  pop
   18  end
  Scope: 0x40000034
  Reg mask: 00
    0  const32 1073807544
    5  const8 1
    7  const8 4
    9  mul
   10  add
   11  zero_ext 32
   13  const8 12
   15  trace
   16  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -12
    5  ext 8
    7  add
    8  const8 4
   10  trace
   11  const32 1073807536
   16  const8 4
   18  trace
   19  end
  Scope: 0x4000000c
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -12
    5  ext 8
    7  add
    8  ref32
    9  ext 32
   11  setv 1
   14  end

What the agent cannot do is refused with its reason.

  $ vesk -ex 'maint agent -at add, add(1, 2)' -ex 'maint agent -at add, $nosuch = 1' \
  >   -ex 'maint agent -at add, $nosuch' -ex 'maint agent -at add, *(void *) name' \
  >   -ex 'maint agent -at add, &a + 1.5' -ex 'maint agent -at add, a@0' -ex 'maint agent -at main, origin@i' \
  >   -ex 'maint agent -at add, &1' -ex 'maint agent -at add, $_ret' -ex 'maint agent' -ex 'maint agent a' \
  >   -ex 'maint agent -at main, /x total' -ex 'maint agent -at main, /s name' \
  >   -ex 'maint agent-printf 1' -ex 'maint agent-printf "%d' -ex 'maint agent-printf "%d" 1'
  Unsupported operator OP_FUNCALL (47) in expression.
  $nosuch is not a trace state variable, may not assign to it
  $nosuch is not a trace state variable; VESK agent expressions cannot use convenience variables.
  Attempt to dereference a generic pointer.
  Unsupported operator OP_DOUBLE (41) in expression.
  Right operand of `@' must be positive.
  Right operand of `@' must be a constant, in agent expressions.
  Operand of `&' is an rvalue, which has no address.
  This architecture has no method to collect a return address.
  Argument required (expression to translate).
  No registers.
  Undefined collection format "x".
  Target does not support "/s" option for string tracing.
  Must start with a format string.
  Bad format string, non-terminated '"'.
  Invalid argument syntax

A printf for the agent takes at most 100 arguments; more are refused before anything is compiled.

  $ vesk -ex "maint agent-printf \"%d\"$(printf ', 1%.0s' $(seq 101))"
  Too many arguments for the agent's printf (at most 100).

In C++, a static member or a namespace's variable is found by its qualified name and read at its own address; a
member function's "this" leads to the object's members; tracing a structure records its static members too.

  $ cat > prog.cc <<'END'
  > struct counter { static int total; int own; int get() { return own + total; } };
  > int counter::total = 3;
  > namespace space { int value = 4; }
  > counter one;
  > int main() { one.own = 1; return one.get() + space::value; }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.cc -o cxxprog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file cxxprog' -ex 'maint agent-eval -at main, counter::total' \
  >   -ex 'maint agent-eval -at main, space::value' -ex 'maint agent-eval -at counter::get, this->own' \
  >   -ex 'maint agent -at main, one' -ex 'maint agent-eval -at main, counter::own' \
  >   -ex 'maint agent-eval -at main, space::nosuch' 2>&1
  Scope: 0x40000008
  Reg mask: 00
    0  const32 1073807456
    5  ref32
    6  ext 32
    8  end
  Scope: 0x40000008
  Reg mask: 00
    0  const32 1073807460
    5  ref32
    6  ext 32
    8  end
  Scope: 0x40000044
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -4
    5  ext 8
    7  add
    8  ref32
    9  ref32
   10  ext 32
   12  end
  Scope: 0x40000008
  Reg mask: 00
    0  const32 1073807464
    5  const8 4
    7  trace
    8  const32 1073807456
   13  const8 4
   15  trace
   16  end
  Cannot reference non-static field "own"
  No symbol "nosuch" in namespace "space".

A static member reached through an object is read at its own address: the object's address is dropped first, so
both arms of a choice leave one value and the action is accepted.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file cxxprog' -ex 'maint agent-eval -at main, one.own ? one.total : 5' \
  >   -ex 'trace main' -ex 'actions' -ex 'info tracepoints' 2>&1 <<'END'
  > teval one.own ? one.total : 5
  > end
  > END
  Scope: 0x40000008
  Reg mask: 00
    0  const32 1073807464
    5  ref32
    6  ext 32
    8  log_not
    9  if_goto 29
   12  const32 1073807464
   17  pop
   18  const32 1073807456
   23  ref32
   24  ext 32
   26  goto 31
   29  const8 5
   31  end
  Tracepoint 1 at 0x40000008: file prog.cc, line 5.
  >>Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x40000008 in main() at prog.cc:5
          teval one.own ? one.total : 5
  \tnot installed on target (esc)

A frame base that names a register is that register's value whatever the variable's type: a character argument's
address is not cut to eight bits, and a structure local is collected whole.

  $ cat > frame.c <<'END'
  > struct pair { int a, b; };
  > int f(char c) {
  >   struct pair local = { c, 2 };
  >   return local.a;
  > }
  > int main(void) { return f(3); }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 frame.c -o frame
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file frame' -ex 'maint agent -at f, c' -ex 'maint agent -at f, local' 2>&1
  Scope: 0x40000008
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -1
    5  ext 8
    7  add
    8  const8 1
   10  trace
   11  end
  Scope: 0x40000008
  Reg mask: 00 00 00 40
    0  reg 30
    3  const8 -12
    5  ext 8
    7  add
    8  const8 8
   10  trace
   11  end

An expression nested deeper than the stack can hold is refused, not compiled.

  $ (ulimit -s 1024; vesk -ex "maint agent -at main, $(python3 -c 'print("~" * 9000)')total" -ex 'print 1')
  Expression nested too deeply.
  $1 = 1

The debugger uses an agent only where the target takes it: a target that refuses with an error leaves the setting
off.

  $ vesk -ex 'set agent on' -ex 'show agent'
  You can't do that when your target is `exec'
  Debugger's willingness to use agent in inferior as a helper is off.
