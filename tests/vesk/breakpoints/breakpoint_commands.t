Breakpoints of a program built with debugging information, made and changed before it runs: each new breakpoint is
announced with its place, and the table shows what the commands did to them.

  $ cat > prog.c <<'END'
  > int counter;
  > int twice(int x) { return x + x; }
  > int add(int a, int b) {
  >   return a + b;
  > }
  > int main(void) {
  >   int i, total = 0;
  >   for (i = 0; i < 10; i++)
  >     total = add(total, twice(i));
  >   counter = total;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' "$@" 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'; }

A function breakpoint stops after the prologue, on the body's first line; a file and line with a condition keeps the
condition apart from the place; a temporary breakpoint is deleted when hit, and shows as "del".

  $ vesk -ex 'break add' -ex 'tbreak twice' -ex 'break prog.c:9 if i == 3' -ex 'print $bpnum' -ex 'info breakpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Temporary breakpoint 2 at 0x4000....: file prog.c, line 2.
  Breakpoint 3 at 0x4000....: file prog.c, line 9.
  $1 = 3
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in add at prog.c:4
  2       breakpoint     del  y   0x4000.... in twice at prog.c:2
  3       breakpoint     keep y   0x4000.... in main at prog.c:9
  \tstop only if i == 3 (esc)

Conditions, ignore counts, enabling for a number of hits and disabling change the rows; a condition that does not
read leaves the one before; "condition" without an expression makes the breakpoint unconditional again.

  $ vesk -ex 'break add' -ex 'break twice' -ex 'break main' -ex 'condition 1 a > 2' -ex 'condition 1 nosuch > 2' \
  >   -ex 'ignore 2 4' -ex 'enable once 3' -ex 'disable 1' -ex 'info breakpoints' -ex 'condition 1' \
  >   -ex 'enable count 2 2' -ex 'ignore 2 -5' -ex 'info breakpoints 1-2'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Breakpoint 2 at 0x4000....: file prog.c, line 2.
  Breakpoint 3 at 0x4000....: file prog.c, line 7.
  No symbol "nosuch" in current context.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   0x4000.... in add at prog.c:4
  \tstop only if a > 2 (esc)
  2       breakpoint     keep y   0x4000.... in twice at prog.c:2
  \tignore next 4 hits (esc)
  3       breakpoint     dis  y   0x4000.... in main at prog.c:7
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   0x4000.... in add at prog.c:4
  2       breakpoint     dis  y   0x4000.... in twice at prog.c:2
  \tdisable after next 2 hits (esc)

A location of its own is disabled as N.L; the breakpoint then lists it on a row of its own.

  $ vesk -ex 'break add' -ex 'disable 1.1' -ex 'disable 1.2' -ex 'info breakpoints' -ex 'enable 1.1' \
  >   -ex 'info breakpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Bad breakpoint location number '2'
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         n     0x4000.... in add at prog.c:4
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in add at prog.c:4

Bad numbers and missing arguments are refused with the reason; a number list warns of what it cannot read and goes
on with the rest.

  $ vesk -ex 'break add' -ex 'delete 9' -ex 'condition 9 x' -ex 'condition 0' -ex 'condition' -ex 'ignore' \
  >   -ex 'ignore 1' -ex 'ignore 0 1' -ex 'commands 9' -ex 'enable count' -ex 'disable x 1' \
  >   -ex 'info breakpoints 9' -ex 'break add thread' -ex 'break add thread 4' -ex 'break add task 1' -ex 'break' \
  >   -ex 'hbreak add' -ex 'info breakpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  No breakpoint number 9.
  No breakpoint number 9.
  Bad breakpoint argument: '0'
  Argument required (breakpoint number).
  Argument required (a breakpoint number).
  Second argument (specified ignore-count) is missing.
  bad breakpoint number: '0 1'
  No breakpoint number 9.
  No breakpoints specified.
  Argument required (hit count).
  warning: bad breakpoint number at or near 'x'
  No breakpoint or watchpoint matching '9'.
  Junk after thread keyword.
  Unknown thread 4.
  Unknown task 1.
  No default breakpoint address now.
  No hardware breakpoint support in the target.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep n   0x4000.... in add at prog.c:4

A location that names nothing yet is made pending when the setting says so, with its condition still in its text; in
batch mode the question is answered no and nothing is made.

  $ vesk -ex 'break nosuch' -ex 'set breakpoint pending on' -ex 'break nosuch if x > 1' -ex 'info breakpoints' \
  >   -ex 'set breakpoint pending off' -ex 'break other' -ex 'show breakpoint pending'
  Function "nosuch" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  Function "nosuch" not defined.
  Breakpoint 1 (nosuch if x > 1) pending.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <PENDING>  nosuch if x > 1
  Function "other" not defined.
  Debugger's behavior regarding pending breakpoints is off.

"clear" deletes every breakpoint at a place, once each; "delete" without arguments deletes them all when not asked at
a terminal.

  $ vesk -ex 'break add' -ex 'break add' -ex 'break twice' -ex 'clear add' -ex 'clear add' -ex 'info breakpoints' \
  >   -ex 'delete' -ex 'info breakpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Breakpoint 2 at 0x4000....: file prog.c, line 4.
  Breakpoint 3 at 0x4000....: file prog.c, line 2.
  Deleted breakpoints 1 2 
  No breakpoint at add.
  Num     Type           Disp Enb Address    What
  3       breakpoint     keep y   0x4000.... in twice at prog.c:2
  No breakpoints or watchpoints.

"rbreak" sets a breakpoint on every function that matches, showing each function's declaration; "commands" without
a number then gives its list to all of them.

  $ cat > rbreak.vesk <<'END'
  > file prog
  > break main
  > rbreak ^[at]
  > commands
  >   silent
  > end
  > info breakpoints
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x rbreak.vesk 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Breakpoint 1 at 0x4000....: file prog.c, line 7.
  Breakpoint 2 at 0x4000....: file prog.c, line 4.
  int add(int, int);
  Breakpoint 3 at 0x4000....: file prog.c, line 2.
  int twice(int);
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in main at prog.c:7
  2       breakpoint     keep y   0x4000.... in add at prog.c:4
          silent
  3       breakpoint     keep y   0x4000.... in twice at prog.c:2
          silent
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help rbreak'
  Set a breakpoint for all functions matching REGEXP.

Breakpoints made before the program's symbols are pending; reading the symbols sets them, with the condition that
was kept in the text.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set breakpoint pending on' -ex 'break add if a > 3' -ex 'tbreak prog.c:9' \
  >   -ex 'file prog' -ex 'info breakpoints' 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  No symbol table is loaded.  Use the "file" command.
  Breakpoint 1 (add if a > 3) pending.
  No symbol table is loaded.  Use the "file" command.
  Temporary breakpoint 2 (prog.c:9) pending.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in add at prog.c:4
  \tstop only if a > 3 (esc)
  2       breakpoint     del  y   0x4000.... in main at prog.c:9

A command list is kept with its breakpoint and listed under it.

  $ cat > commands.vesk <<'END'
  > file prog
  > break add
  > commands
  >   silent
  >   print a
  >   continue
  > end
  > info breakpoints
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x commands.vesk 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in add at prog.c:4
          silent
          print a
          continue

"save breakpoints" writes a script that makes the same breakpoints again: each one's condition, ignore count and
commands refer to it as $bpnum, and a disabled one is disabled by its number alone, so that sourcing the file in
another session leaves the other breakpoints as they were.

  $ cat > save.vesk <<'END'
  > file prog
  > break add
  > commands
  >   silent
  >   print a
  > end
  > break prog.c:9 if i == 3
  > ignore 2 4
  > disable 2
  > tbreak twice
  > save breakpoints saved.vesk
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x save.vesk 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Breakpoint 2 at 0x4000....: file prog.c, line 9.
  Temporary breakpoint 3 at 0x4000....: file prog.c, line 2.
  $ cat saved.vesk
  break add
    commands
      silent
      print a
    end
  break prog.c:9
    condition $bpnum i == 3
    ignore $bpnum 4
  disable $bpnum
  tbreak twice
  $ vesk -ex 'source saved.vesk' -ex 'info breakpoints'
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Breakpoint 2 at 0x4000....: file prog.c, line 9.
  Temporary breakpoint 3 at 0x4000....: file prog.c, line 2.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... in add at prog.c:4
          silent
          print a
  2       breakpoint     keep n   0x4000.... in main at prog.c:9
  \tstop only if i == 3 (esc)
  \tignore next 4 hits (esc)
  3       breakpoint     del  y   0x4000.... in twice at prog.c:2

With nothing to save no file is made; a file that cannot be written is named with the reason.

  $ vesk -ex 'save breakpoints none.vesk' -ex 'save breakpoints' -ex 'break add' -ex 'save breakpoints nodir/x.vesk'
  warning: Nothing to save.
  Argument required (file name in which to save)
  Breakpoint 1 at 0x4000....: file prog.c, line 4.
  Unable to open file 'nodir/x.vesk' for saving (No such file or directory)
  $ test ! -e none.vesk

The breakpoint settings.

  $ vesk -ex 'show breakpoint always-inserted' -ex 'show breakpoint auto-hw' -ex 'show breakpoint condition-evaluation' \
  >   -ex 'set breakpoint condition-evaluation target' -ex 'show breakpoint condition-evaluation' \
  >   -ex 'set breakpoint condition-evaluation host' -ex 'show breakpoint condition-evaluation' \
  >   -ex 'show can-use-hw-watchpoints'
  Always inserted breakpoint mode is auto (currently off).
  Automatic usage of hardware breakpoints is on.
  Breakpoint condition evaluation mode is auto (currently host).
  warning: Target does not support breakpoint condition evaluation.
  Using host evaluation mode instead.
  Breakpoint condition evaluation mode is auto (currently host).
  Breakpoint condition evaluation mode is host.
  Debugger's willingness to use watchpoint hardware is 1.

The "enable", "disable" and "delete" prefixes also take memory regions by their numbers.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'mem 0x1000 0x2000 ro' -ex 'disable mem 1' -ex 'info mem' -ex 'enable mem 1' \
  >   -ex 'info mem' -ex 'delete mem 1' -ex 'info mem'
  Using user-defined memory regions.
  Num Enb Low Addr   High Addr  Attrs 
  1   n  \t0x00001000 0x00002000 ro nocache  (esc)
  Using user-defined memory regions.
  Num Enb Low Addr   High Addr  Attrs 
  1   y  \t0x00001000 0x00002000 ro nocache  (esc)
  Using user-defined memory regions.
  There are no memory regions defined.

Without debugging information a breakpoint is placed after the function's prologue and named by its function and
offset.

  $ printf 'int main(void) { return 0; }\n' > bare.c
  $ sparc-qel-elf-pelk -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 bare.c -o bare
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file bare' -ex 'break main' -ex 'info breakpoints' 2>&1
  Breakpoint 1 at 0x40000004
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x40000004 <main+4>

A function name that several overloads share gives one breakpoint with a location for each; a location disabled by
its number is saved so.

  $ printf 'int f(int x) { return x; }\nint f(char c) { return c + 1; }\nint main() { return f(1) + f((char)2); }\n' > ov.cc
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 ov.cc -o ov
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file ov' -ex 'break f' -ex 'disable 1.2' -ex 'info breakpoints' \
  >   -ex 'save breakpoints ov.vesk' 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Breakpoint 1 at 0x4000....: f. (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     0x4000.... in f(int) at ov.cc:1
  1.2                         n     0x4000.... in f(char) at ov.cc:2
  $ cat ov.vesk
  break f
  disable $bpnum.2
