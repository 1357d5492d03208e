Ada names in a program. No Ada compiler exists for the target, so the program is C whose identifiers carry the Ada
compiler's encodings, and its unit is marked as Ada in the debugging information.

  $ cat > pck.c <<'END'
  > int pck__obj = 7;
  > int pck__counter = 3;
  > struct pck__rec { int a; int b; } pck__r = {1, 2};
  > int ada__text_io__put_line(int x) { return x; }
  > int pkg__put_line(int x) { return x + 1; }
  > int pck__x___XR_pck__obj___XE;
  > int pck__v = 1;
  > int pkg__v = 2;
  > float pck__fl = 1.5;
  > int pck__f__2(int x) { return x + 10; }
  > int pck__f__10(int x) { return x + 20; }
  > int pck__g(int x) { return x; }
  > float pkg__g__2(float x) { return x; }
  > struct pck__rec pck__Oadd(struct pck__rec l, struct pck__rec r) { l.a += r.a; return l; }
  > struct pck__rec pck__r2 = {3, 4};
  > int pck__noargs(void) { return 5; }
  > int _ada_main(void) {
  >   return pkg__put_line(1) + ada__text_io__put_line(2) + pck__f__2(1) + pck__f__10(2) + pck__g(3) +
  >          (int)pkg__g__2(1.0f) + pck__Oadd(pck__r, pck__r2).a + pck__noargs();
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S pck.c -o pck.s
  $ sed -i 's/^\t\.half\t29\( *! DW_AT_language\)/\t.half\t13\1/' pck.s
  $ sparc-qel-elf-pelk -nostdlib -Wl,-e,_ada_main -Wl,-Ttext,0x40000000 pck.s -o pck
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file pck' -ex 'set language ada' "$@" 2>&1; }

A dotted name matches the encoded one in full; a simple name matches the last component in any package; case does
not matter; a name in angle brackets is taken as it stands. Components select from records, and a renaming reads
what it renames.

  $ vesk -ex 'print/d pck.obj' -ex 'print/d Pck.Obj' -ex 'print/d pck__obj' -ex 'print/d counter' \
  >   -ex 'print/d <pck__obj>' -ex 'print/d pck.r.b' -ex 'print/d pck.x' -ex 'print/d pck.obj + pck.counter'
  $1 = 7
  $2 = 7
  $3 = 7
  $4 = 3
  $5 = 7
  $6 = 2
  $7 = 7
  $8 = 10
  $ vesk -ex 'print pck.obj' -ex 'print pck__obj' -ex 'print pck.r' -ex 'print Pck.X'
  $1 = 7
  $2 = 7
  $3 = (a => 1, b => 2)
  $4 = 7
  $ vesk -ex "x/dw pck.obj'address" -ex 'info address pck.counter' | sed -E 's/0x4[0-9a-f]{7}/ADDR/'
  ADDR <pck__obj>:\t7 (esc)
  Symbol "pck.counter" is static storage at address ADDR.
  $ vesk -ex 'print nosuch' -ex 'print standard.nosuch' -ex 'print pck.nosuch'
  No definition of "nosuch" in current context.
  No definition of "standard.nosuch" found.
  No definition of "pck.nosuch" in current context.

A block prefix names a source file between ticks, or a function; an unquoted file name is an Ada name.

  $ vesk -ex "print/d 'pck.c'::obj" -ex 'print/d main::pck.obj' -ex 'print/d nosuch::x' -ex 'print/d pck.c::x'
  $1 = 7
  $2 = 7
  No file or function "nosuch".
  No file or function "pck.c".

Locations take Ada names too: in full, by the last component, in any case; every overload of a name is a location.

  $ vesk -ex 'break noargs' -ex 'break Pck.G' -ex 'break f' -ex 'break ada.text_io.put_line' -ex 'info breakpoints' |
  >   sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file pck.c, line 16.
  Breakpoint 2 at ADDR: file pck.c, line 12.
  Breakpoint 3 at ADDR: f. (2 locations)
  Breakpoint 4 at ADDR: file pck.c, line 4.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in pck.noargs at pck.c:16
  2       breakpoint     keep y   ADDR in pck.g at pck.c:12
  3       breakpoint     keep y   <MULTIPLE> 
  3.1                         y     ADDR in pck.f at pck.c:10
  3.2                         y     ADDR in pck.f at pck.c:11
  4       breakpoint     keep y   ADDR in ada.text_io.put_line at pck.c:4

Overloads are chosen by the types of the arguments: g (pck.v) is the g that takes an integer and g (pck.fl) the one
that takes a float. An operator on records becomes a call of the program's "+"; a function without parameters named
alone is called, but not under 'Access. The debugger shows what it resolved in its expression dump.

  $ dump() { vesk -ex 'set debug expression 1' -ex "print $1" | sed -n '/after conversion to prefix/,$p' |
  >   grep -E '^\s+[0-9]+ ' | sed -E 's/@0x[0-9a-f]+/@ADDR/g; s/^\t//; s/ +$//'; }
  $ dump 'g (pck.v)'
      0  OP_FUNCALL            Number of args: 1
      3    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck.g)
      7    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck.v)
  $ dump 'g (pck.fl)'
      0  OP_FUNCALL            Number of args: 1
      3    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pkg.g)
      7    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck.fl)
  $ dump 'pck.r + pck.r2'
      0  OP_FUNCALL            Number of args: 2
      3    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck."+")
      7    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck.r)
     11    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck.r2)
  $ dump 'noargs'
      0  OP_FUNCALL            Number of args: 0
      3    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck.noargs)
  $ dump "noargs'access"
      0  UNOP_ADDR
      1    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (pck.noargs)

A name that two functions of one profile share, or two variables, is asked about: the overloads are listed in the
order of their numbers, and the answer chooses. The menu prompts with $PS2.

  $ export PS2='choice? '

  $ echo 2 | vesk -ex 'print f (1)'
  Multiple matches for f
  [0] cancel
  [1] pck.f at pck.c:10
  [2] pck.f at pck.c:11
  choice? You can't do that without a process to debug.
  $ echo 2 | vesk -ex 'print/d v'
  Multiple matches for v
  [0] cancel
  [1] pck.v at pck.c:7
  [2] pkg.v at pck.c:8
  choice? $1 = 2
  $ echo 0 | vesk -ex 'print/d v'
  Multiple matches for v
  [0] cancel
  [1] pck.v at pck.c:7
  [2] pkg.v at pck.c:8
  choice? cancelled
  $ echo 3 | vesk -ex 'print/d v'
  Multiple matches for v
  [0] cancel
  [1] pck.v at pck.c:7
  [2] pkg.v at pck.c:8
  choice? Argument must be choice number
  $ vesk -ex 'set multiple-symbols cancel' -ex 'print/d v'
  Multiple matches for v
  canceled because the command is ambiguous
  See set/show multiple-symbol.
  $ vesk -ex 'print put_line'
  Could not find a match for put_line

Completion offers Ada names as they are typed: the last component alone for a simple name, dotted for a dotted one,
encoded for encoded text, and verbatim between angle brackets, for expressions and locations alike. Dots and angle
brackets do not end an Ada word, so nothing is offered after a record's name and a dot. Completing after a name of
several entities does not stop to ask which one.

  $ vesk -ex 'complete print put_' -ex 'complete print ada.text_io.put_' -ex 'complete print ada__text_io__put_' \
  >   -ex 'complete print pck.co' -ex 'complete print <pck__ob' -ex 'complete break <pck__ob' \
  >   -ex 'complete break pck.noa' -ex 'complete print pck.r.' -ex 'complete print v' < /dev/null
  print put_line
  print ada.text_io.put_line
  print ada__text_io__put_line
  print pck.counter
  print <pck__obj>
  break <pck__obj>
  break pck.noargs
  print v

At a terminal the menu waits for the typed answer, and TAB completes an Ada name whole.

  $ unset PS2
  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send file pck\n
  > expect (vesk) 
  > send set language ada\n
  > expect (vesk) 
  > send print/d v\n
  > expect > 
  > send 1\n
  > expect (vesk) 
  > send print/d <pck__ob\t\n
  > expect (vesk) 
  > send print/d pck.cou\t\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps | sed 's/^> $/(the prompt)/'
  (vesk) 
  file pck
  Reading symbols from pck...done.
  (vesk) 
  set language ada
  (vesk) 
  print/d v
  Multiple matches for v
  [0] cancel
  [1] pck.v at pck.c:7
  [2] pkg.v at pck.c:8
  (the prompt)
  1
  $1 = 1
  (vesk) 
  print/d <pck__obj> 
  $2 = 7
  (vesk) 
  print/d pck.counter 
  $3 = 3
  (vesk) 
  exit 0
