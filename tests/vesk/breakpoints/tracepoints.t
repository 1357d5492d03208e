Tracepoints of a program built with debugging information, made before any target runs them: their kinds, pass
counts and actions, the trace state variables the actions use, the listing and the saved script that makes them
again.

  $ cat > prog.c <<'END'
  > enum { LIMIT = 10 };
  > int table[10];
  > int counter;
  > int add(int a, int b) {
  >   int sum = a + b;
  >   return sum;
  > }
  > int main(void) {
  >   int i, total = 0;
  >   for (i = 0; i < LIMIT; i++)
  >     total = add(total, i);
  >   counter = total;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' "$@" 2>&1; }

Each kind is announced with its place; a static tracepoint looks for the marker it would probe, and this target
knows none. "$tpnum" is the last one made.

  $ vesk -ex 'trace add' -ex 'tp prog.c:12 if total > 5' -ex 'ftrace main' -ex 'strace add' -ex 'print $tpnum' \
  >   -ex 'strace -m probe1' -ex 'trace -probe lib:mark'
  Tracepoint 1 at 0x4000000c: file prog.c, line 5.
  Tracepoint 2 at 0x4000008c: file prog.c, line 12.
  Fast tracepoint 3 at 0x40000034: file prog.c, line 9.
  warning: Couldn't determine the static tracepoint marker to probe
  Static tracepoint 4 at 0x4000000c: file prog.c, line 5.
  $1 = 4
  You can't do that when your target is `exec'
  No probe matching objfile=`<any>', provider=`lib', name=`mark'
  Make tracepoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]

A pass count goes to the last tracepoint, to the ones named, or to all; the listing shows it with the condition and
whether the target has the tracepoint.

  $ vesk -ex 'trace add' -ex 'trace main' -ex 'passcount 4' -ex 'passcount 2 1' -ex 'info tracepoints' \
  >   -ex 'passcount 7 ALL' -ex 'info tracepoints 1' -ex 'passcount 1 all 2' -ex 'passcount' -ex 'passcount 3 9' \
  >   -ex 'passcount 99999999999 1' -ex 'passcount 0 -1'
  Tracepoint 1 at 0x4000000c: file prog.c, line 5.
  Tracepoint 2 at 0x40000034: file prog.c, line 9.
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x4000000c in add at prog.c:5
  \tpass count 2  (esc)
  \tnot installed on target (esc)
  2       tracepoint     keep y   0x40000034 in main at prog.c:9
  \tpass count 4  (esc)
  \tnot installed on target (esc)
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x4000000c in add at prog.c:5
  \tpass count 7  (esc)
  \tnot installed on target (esc)
  Junk at end of arguments.
  passcount command requires an argument (count + optional TP num)
  No tracepoint number 9.
  Invalid pass count '99999999999 1'.
  negative value

Trace state variables: made with an initial value or 0, changed, listed with no value known yet, and deleted.
Names are checked.

  $ vesk -ex 'tvariable $x = 5' -ex 'tvariable $y' -ex 'tvariable $x = 2 * 3' -ex 'info tvariables' \
  >   -ex 'delete tvariable $x z $nosuch' -ex 'info tvariables' -ex 'tvariable $12' -ex 'tvariable $a b' \
  >   -ex 'tvariable x' -ex 'tvariable $' -ex 'tvariable $a-b' -ex 'tvariable' -ex 'delete tvariable' \
  >   -ex 'info tvariables'
  Trace state variable $x created, with initial value 5.
  Trace state variable $y created, with initial value 0.
  Trace state variable $x now has initial value 6.
  Name            Initial     Current     
  $x              6           <undefined> 
  $y              0           <undefined> 
  warning: Name "z" not prefixed with '$', ignoring
  warning: No trace variable named "$nosuch", not deleting
  Name            Initial     Current     
  $y              0           <undefined> 
  $12 is not a valid trace state variable name
  Syntax must be $NAME [ = EXPR ]
  Name of trace variable should start with '$'
  Must supply a non-empty variable name
  Syntax must be $NAME [ = EXPR ]
  Argument required (Syntax is $NAME [ = EXPR ]).
  Delete all trace state variables? (y or n) [answered Y; input not from terminal]
  No trace state variables.

Actions are checked as they are read: what to collect (registers, arguments, locals, variables and expressions),
what to evaluate, and what to collect while stepping. The while-stepping count may be hexadecimal. The listing shows
the actions, and "save tracepoints" writes the variables, the tracepoints with their pass counts and actions, and
the default collection, so that "source" makes them again.

  $ cat > session.vesk <<'END'
  > file prog
  > tvariable $hits = 1
  > trace add
  > actions
  > collect $regs, $args, $locals, table[1], counter
  > teval $hits = $hits + 1
  > while-stepping 0x10
  > collect sum
  > end
  > end
  > passcount 3
  > set default-collect counter
  > trace main
  > info tracepoints
  > save tracepoints saved.vesk
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x session.vesk 2>&1
  Trace state variable $hits created, with initial value 1.
  Tracepoint 1 at 0x4000000c: file prog.c, line 5.
  Tracepoint 2 at 0x40000034: file prog.c, line 9.
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x4000000c in add at prog.c:5
          collect $regs, $args, $locals, table[1], counter
          teval $hits = $hits + 1
          while-stepping 0x10
            collect sum
          end
  \tpass count 3  (esc)
  \tnot installed on target (esc)
  2       tracepoint     keep y   0x40000034 in main at prog.c:9
  \tnot installed on target (esc)
  default collect counter 
  $ cat saved.vesk
  tvariable $hits = 1
  trace add
    passcount 3
    commands
      collect $regs, $args, $locals, table[1], counter
      teval $hits = $hits + 1
      while-stepping 0x10
        collect sum
      end
    end
  trace main
  set default-collect counter
  $ vesk -x saved.vesk -ex 'info tracepoints' -ex 'info tvariables'
  Trace state variable $hits created, with initial value 1.
  Tracepoint 1 at 0x4000000c: file prog.c, line 5.
  Tracepoint 2 at 0x40000034: file prog.c, line 9.
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x4000000c in add at prog.c:5
          collect $regs, $args, $locals, table[1], counter
          teval $hits = $hits + 1
          while-stepping 0x10
            collect sum
          end
  \tpass count 3  (esc)
  \tnot installed on target (esc)
  2       tracepoint     keep y   0x40000034 in main at prog.c:9
  \tnot installed on target (esc)
  default collect counter 
  Name            Initial     Current     
  $hits           1           <undefined> 

Lines that are no action, and actions that cannot be collected, are refused where they are typed.

  $ for line in 'print 1' 'frobnicate' 'collect LIMIT' 'collect a + nosuch' 'collect add(1, 2)' \
  >     'while-stepping' 'while-stepping 0' 'while-stepping -3' 'collect/s a' 'collect/x a' 'collect /' \
  >     "collect $(printf 'a+%.0s' $(seq 20))a" "collect $(printf '(a+%.0s' $(seq 21))a$(printf ')%.0s' $(seq 21))"; do
  >   printf 'file prog\ntrace add\nactions\n%s\nend\n' "$line" > bad.vesk
  >   sparc-qel-elf-vesk -nx -q -batch -x bad.vesk 2>&1 | grep -v '^Tracepoint 1 at'
  > done
  bad.vesk:4: Error in sourced command file:
  `print 1' is not a supported tracepoint action.
  bad.vesk:4: Error in sourced command file:
  `frobnicate' is not a tracepoint action, or is ambiguous.
  bad.vesk:4: Error in sourced command file:
  constant `LIMIT' (value 10) will not be collected.
  bad.vesk:4: Error in sourced command file:
  No symbol "nosuch" in current context.
  bad.vesk:4: Error in sourced command file:
  Unsupported operator OP_FUNCALL (47) in expression.
  bad.vesk:4: Error in sourced command file:
  while-stepping step count `while-stepping' is malformed.
  bad.vesk:4: Error in sourced command file:
  while-stepping step count `while-stepping 0' is malformed.
  bad.vesk:4: Error in sourced command file:
  while-stepping step count `while-stepping -3' is malformed.
  bad.vesk:4: Error in sourced command file:
  Target does not support "/s" option for string tracing.
  bad.vesk:4: Error in sourced command file:
  Undefined collection format "x".
  bad.vesk:4: Error in sourced command file:
  Undefined collection format "".
  bad.vesk:4: Error in sourced command file:
  Expression is too complicated.
  bad.vesk:4: Error in sourced command file:
  Expression is too complicated.

The single-stepping action is checked as a whole list too, whether "actions" or "commands" gives it: a fast
tracepoint cannot step, a list steps once, and the stepped actions do not step again. The old list stays.

  $ for list in 'ftrace add\nactions\nwhile-stepping 2\nend\nend' \
  >     'trace add\nactions\nwhile-stepping 2\nend\nwhile-stepping 3\nend\nend' \
  >     'trace add\nactions\nwhile-stepping 2\nwhile-stepping 3\nend\nend\nend'; do
  >   printf "file prog\n$list\n" > bad.vesk
  >   sparc-qel-elf-vesk -nx -q -batch -x bad.vesk -ex 'info tracepoints 1' 2>&1 | grep -v 'racepoint 1 at\|^Num'
  > done
  bad.vesk:6: Error in sourced command file:
  The 'while-stepping' command cannot be used for fast tracepoint
  1       fast tracepoint keep y   0x4000000c in add at prog.c:5
  \tnot installed on target (esc)
  bad.vesk:8: Error in sourced command file:
  The 'while-stepping' command can be used only once
  1       tracepoint     keep y   0x4000000c in add at prog.c:5
  \tnot installed on target (esc)
  bad.vesk:8: Error in sourced command file:
  The 'while-stepping' command cannot be nested
  1       tracepoint     keep y   0x4000000c in add at prog.c:5
  \tnot installed on target (esc)

The action keywords mean nothing outside an action list.

  $ vesk -ex 'collect counter' -ex 'teval 1' -ex 'while-stepping 2' -ex 'end'
  This command can only be used in a tracepoint actions list.
  This command can only be used in a tracepoint actions list.
  This command can only be used in a tracepoint actions list.
  This command cannot be used at the top level.
