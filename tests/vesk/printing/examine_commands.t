Examining memory, symbolic addresses, displays, formatted output and searching, on a program built with debugging
information and not running.

  $ cat > prog.c <<'END'
  > int array[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
  > char text[] = "hello, world";
  > int main(void) { return array[2] + text[0]; }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 -Wl,-Tdata,0x40010000 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' "$@" 2>&1; }

Words, a string and instructions, each line headed by its symbolic address; "x" alone goes on where the last one
stopped, in the same format and size.

  $ vesk -ex 'x/8xw &array' -ex 'x' -ex 'x/s &text' -ex 'x/3i main' -ex 'x/3dh &array' -ex 'x/c text'
  0x40010000 <array>:\t0x00000001\t0x00000002\t0x00000003\t0x00000004 (esc)
  0x40010010 <array+16>:\t0x00000005\t0x00000006\t0x00000007\t0x00000008 (esc)
  0x40010020 <array+32>:\t0x00000009 (esc)
  0x40010028 <text>:\t"hello, world" (esc)
     0x40000000 <main>:\tsave  %sp, -96, %sp (esc)
     0x40000004 <main+4>:\tclr  [ %fp + -4 ] (esc)
     0x40000008 <main+8>:\tsethi  %hi(0x40010000), %i0 (esc)
  0x40010000 <array>:\t0\t1\t0 (esc)
  0x40010028 <text>:\t104 'h' (esc)

Each line's address names its symbol with the offset in decimal, whatever its number of digits.

  $ vesk -ex 'x/16xb &array'
  0x40010000 <array>:\t0x00\t0x00\t0x00\t0x01\t0x00\t0x00\t0x00\t0x02 (esc)
  0x40010008 <array+8>:\t0x00\t0x00\t0x00\t0x03\t0x00\t0x00\t0x00\t0x04 (esc)

Where symbols live and which symbol an address is in.

  $ vesk -ex 'info symbol main+4' -ex 'info symbol &array[1]' -ex 'info symbol text' -ex 'info address main' \
  >   -ex 'info address array' -ex 'info symbol 0' -ex 'info address nosuch' -ex 'info symbol' -ex 'info address'
  main + 4 in section .text
  array + 4 in section .data
  text in section .data
  Symbol "main" is a function at address 0x40000000.
  Symbol "array" is static storage at address 0x40010000.
  No symbol matches 0.
  No symbol "nosuch" in current context.
  Argument required (address).
  Argument required.

With a largest symbolic offset, an address further from its symbol is shown bare; the file and line can be shown too.

  $ vesk -ex 'set print max-symbolic-offset 8' -ex 'show print max-symbolic-offset' -ex 'x/xw &array[1]' \
  >   -ex 'x/xw &array[3]' -ex 'set print max-symbolic-offset 0' -ex 'show print max-symbolic-offset' \
  >   -ex 'set print symbol-filename on' -ex 'show print symbol-filename' -ex 'x/i main+4'
  The largest offset that will be printed in <symbol+1234> form is 8.
  0x40010004 <array+4>:\t0x00000002 (esc)
  0x4001000c:\t0x00000004 (esc)
  The largest offset that will be printed in <symbol+1234> form is unlimited.
  Printing of source filename and line number with <symbol> is on.
     0x40000004 <main+4 at prog.c:3>:\tclr  [ %fp + -4 ] (esc)

Formatted output, and a command line built the same way.

  $ vesk -ex 'printf "%5.2f|%s|%c\n", 3.14159, text, 65' -ex 'printf "%d %s\n", 5, text+7' \
  >   -ex 'printf "%p %p|%-10p|%19p|%-12p|\n", 0, &array, 0, &array, &array' -ex 'printf "%x 100%%\n", -1' \
  >   -ex 'printf "%Lf %e %lu\n", 1.5, 2.0, 7' -ex 'printf "%Hf|%10Hf|%Df\n", 1.5df, 2.5df, 7' \
  >   -ex 'eval "echo %d\\n", 42' -ex 'printf "%d\n"' -ex 'printf "%d" 5' -ex 'printf %d' -ex 'printf "%d' \
  >   -ex 'printf "%lc", 65' -ex 'printf "%s", 0'
   3.14|hello, world|A
  5 world
  (nil) 0x40010000|(nil)     |         0x40010000|0x40010000  |
  ffffffff 100%
  1.500000 2.000000e+00 7
  1.5|2.5|0
  42
  Wrong number of arguments for specified format-string
  Invalid argument syntax
  Bad format string, missing '"'.
  Bad format string, non-terminated '"'.
  No type named wchar_t.
  Cannot access memory at address 0x0

Displays are numbered and listed, newest first; the instruction display is examine-style with its size "b". Without
a running program none is shown when it is made.

  $ vesk -ex 'display/i $pc' -ex 'display/x array[1]' -ex 'display/4xw array' -ex 'display text' -ex 'info display' \
  >   -ex 'display' -ex 'undisplay 9' -ex 'undisplay x' -ex 'undisplay 2-3' -ex 'info display' -ex 'undisplay' \
  >   -ex 'info display'
  Auto-display expressions now in effect:
  Num Enb Expression
  4:   y  text
  3:   y  /4wx array
  2:   y  /x array[1]
  1:   y  /1bi $pc
  4: text = "hello, world"
  3: x/4xw array
  0x40010000 <array>:\t0x00000001\t0x00000002\t0x00000003\t0x00000004 (esc)
  2: /x array[1] = 0x2
  1: x/i $pc
  <error: No registers.>
  No display number 9.
  warning: bad display number at or near 'x'
  Auto-display expressions now in effect:
  Num Enb Expression
  4:   y  text
  1:   y  /1bi $pc
  Delete all auto-display expressions? (y or n) [answered Y; input not from terminal]
  There are no auto-display expressions now.

Displays are disabled, enabled and deleted by number, or all at once; a disabled display is not shown.

  $ vesk -ex 'display/x array[0]' -ex 'display array[1]' -ex 'disable display 1' -ex 'info display' -ex 'display' \
  >   -ex 'enable display' -ex 'delete display 2' -ex 'info display' -ex 'disable display' -ex 'display' \
  >   -ex 'enable display 7' -ex 'undisplay'
  Auto-display expressions now in effect:
  Num Enb Expression
  2:   y  array[1]
  1:   n  /x array[0]
  2: array[1] = 2
  Auto-display expressions now in effect:
  Num Enb Expression
  1:   y  /x array[0]
  No display number 7.
  Delete all auto-display expressions? (y or n) [answered Y; input not from terminal]

A display is parsed again after another program was read: one whose symbol is gone is disabled with a warning, and
shown again once it is enabled where its symbol exists.

  $ cat > other.c <<'END'
  > int other = 3;
  > int main(void) { return other; }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 other.c -o other
  $ vesk -ex 'display array[1]' -ex 'display/x sizeof(int)' -ex 'file other' -ex 'display' -ex 'info display' \
  >   -ex 'file prog' -ex 'enable display 1' -ex 'display'
  2: /x sizeof(int) = 0x4
  warning: Unable to display "array[1]": No symbol "array" in current context.
  Auto-display expressions now in effect:
  Num Enb Expression
  2:   y  /x sizeof(int)
  1:   n  array[1]
  2: /x sizeof(int) = 0x4
  1: array[1] = 2

Discarding every symbol deletes the displays; reading the program again keeps them.

  $ vesk -ex 'display array[1]' -ex 'file prog' -ex 'info display' -ex 'symbol-file' -ex 'info display'
  Auto-display expressions now in effect:
  Num Enb Expression
  1:   y  array[1]
  There are no auto-display expressions now.

A search prints each match with its symbol and sets "$_" and "$numfound"; overlapping matches are all found.

  $ vesk -ex 'find &array[0], +40, 7' -ex 'print $numfound' -ex 'print $_' -ex 'find /b &array[0], +40, 7' \
  >   -ex 'find /2 text, +12, (char) 108' -ex 'find /b text, +12, (char) 108, (char) 108' -ex 'find /h text, +12, 0x6c6f' \
  >   -ex 'find &array[0], +0, 1' -ex 'print $numfound' -ex 'find 10, 5, 1' -ex 'find 0, 0xffffffffffffffff, 1' \
  >   -ex 'find /x &array[0], +4, 1' -ex 'find &array[0], +2, 1' -ex 'find &array[0], +-1, 1' -ex 'find &array[0], +4' \
  >   -ex 'find'
  0x40010018 <array+24>
  1 pattern found.
  $1 = 1
  $2 = (void *) 0x40010018 <array+24>
  0x4001001b <array+27>
  1 pattern found.
  0x4001002a <text+2>
  0x4001002b <text+3>
  2 patterns found.
  0x4001002a <text+2>
  1 pattern found.
  0x4001002b <text+3>
  1 pattern found.
  Empty search range.
  Pattern not found.
  $3 = 0
  Invalid search space, end precedes start.
  Overflow in address range computation, choose smaller range.
  Invalid size granularity.
  Search space too small to contain pattern.
  Invalid length.
  Missing search pattern.
  Missing search parameters.

After an examination "$_" points at the last unit and "$__" holds it; an instruction's unit is never read, so "$__"
is void. A count of 0 examines nothing and leaves "$_" as it was, also when something else set it since. A unit
that cannot be read ends the examination and leaves "$_" as it was.

  $ vesk -ex 'x/4xb &array' -ex 'print $_' -ex 'print $__' -ex 'x/0x &text' -ex 'print $_' -ex 'print $_ = 7' \
  >   -ex 'x/0x &text' -ex 'print $_' -ex 'x/i main' -ex 'print $__' -ex 'x/sg text' -ex 'x/2xw 0x10' -ex 'print $_'
  0x40010000 <array>:\t0x00\t0x00\t0x00\t0x01 (esc)
  $1 = (int8_t *) 0x40010003 <array+3>
  $2 = 1
  $3 = (int8_t *) 0x40010003 <array+3>
  $4 = 7
  $5 = 7
     0x40000000 <main>:\tsave  %sp, -96, %sp (esc)
  $6 = void
  warning: Unable to display strings with size 'g', using 'b' instead.
  0x40010028 <text>:\t"hello, world" (esc)
  0x10:\tCannot access memory at address 0x10 (esc)
  $7 = (int8_t *) 0x40010028 <text>

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'x' 2>&1
  Argument required (starting display address).

A command that reports a code address leaves it for the next examination.

  $ vesk -ex 'info line main' -ex 'x/i' -ex 'print $_'
  Line 3 of "prog.c" starts at address 0x40000000 <main> and ends at 0x40000008 <main+8>.
     0x40000000 <main>:\tsave  %sp, -96, %sp (esc)
  $1 = (int8_t *) 0x40000000 <main>

A branch is shown with the instruction in its delay slot, also when two instructions are asked for.

  $ cat > branch.s <<'END'
  > 	.text
  > 	.global main
  > main:	save	%sp, -96, %sp
  > 	ba	1f
  > 	 mov	1, %o0
  > 1:	ret
  > 	 restore
  > 	.size	main, .-main
  > END
  $ sparc-qel-elf-as branch.s -o branch.o && sparc-qel-elf-ld -e main -Ttext 0x40000000 branch.o -o branch
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file branch' -ex 'x/i main+4' -ex 'x/2i main+4' -ex 'x/i' 2>&1
     0x40000004 <main+4>:\tb  0x4000000c <main+12> (esc)
     0x40000008 <main+8>:\tmov  1, %o0 (esc)
     0x40000004 <main+4>:\tb  0x4000000c <main+12> (esc)
     0x40000008 <main+8>:\tmov  1, %o0 (esc)
     0x4000000c <main+12>:\tret  (esc)
     0x40000010 <main+16>:\trestore  (esc)

The instructions' addresses and their branch targets follow the largest symbolic offset, as every address does.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file branch' -ex 'set print max-symbolic-offset 8' -ex 'x/2i main+4' \
  >   -ex 'disassemble main' 2>&1
     0x40000004 <main+4>:\tb  0x4000000c (esc)
     0x40000008 <main+8>:\tmov  1, %o0 (esc)
  Dump of assembler code for function main:
     0x40000000 <+0>:\tsave  %sp, -96, %sp (esc)
     0x40000004 <+4>:\tb  0x4000000c (esc)
     0x40000008 <+8>:\tmov  1, %o0 (esc)
     0x4000000c:\tret  (esc)
     0x40000010:\trestore  (esc)
  End of assembler dump.

The standard registers need a frame; "$ps" is none of SPARC's registers.

  $ vesk -ex 'print $pc' -ex 'print $sp' -ex 'print $fp' -ex 'print $ps'
  No registers.
  No registers.
  No registers.
  No registers.

Wide strings and characters are read in the program's "wchar_t" and converted to the host's characters.

  $ cat > wide.c <<'END'
  > typedef int wchar_t;
  > wchar_t wide[] = L"hi";
  > wchar_t letter = L'A';
  > short small = 65;
  > int main(void) { return wide[0] + letter + small; }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 wide.c -o wide
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file wide' -ex 'printf "%ls|%5ls|%lc|\n", wide, wide, letter' \
  >   -ex 'printf "%lc\n", small' 2>&1
  hi|   hi|A|
  expected wchar_t argument for %lc

At a terminal an empty line goes on examining from where the last examination stopped, also after a line that ended
in blanks.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send x/2xw &array\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send x/xw &array[4]  \n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q prog < steps
  Reading symbols from prog...done.
  (vesk) 
  x/2xw &array
  0x40010000 <array>:\t0x00000001\t0x00000002 (esc)
  (vesk) 
  
  0x40010008 <array+8>:\t0x00000003\t0x00000004 (esc)
  (vesk) 
  x/xw &array[4]  
  0x40010010 <array+16>:\t0x00000005 (esc)
  (vesk) 
  
  0x40010014 <array+20>:\t0x00000006 (esc)
  (vesk) 
  exit 0

At a terminal, the pager counts the lines of "x" as they go out and breaks a line that reaches the width where
it reaches it, the page prompt in the middle of a unit; q at the prompt abandons the rest.

  $ cat > paged <<'STEPS'
  > expect (vesk) 
  > send set height 4\n
  > expect (vesk) 
  > send set width 60\n
  > expect (vesk) 
  > send x/13xw &array\n
  > expect quit---
  > send \n
  > expect quit---
  > send q\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session TERM=dumb -- sparc-qel-elf-vesk -nx -q prog < paged
  Reading symbols from prog...done.
  (vesk) 
  set height 4
  (vesk) 
  set width 60
  (vesk) 
  x/13xw &array
  0x40010000 <array>:\t0x00000001\t0x00000002\t0x00000003\t0x00000004 (esc)
  0x40010010 <array+16>:\t0x00000005\t0x00000006\t0x00---Type <return> to continue, or q <return> to quit--- (esc)
  
  000007\t0x00000008 (esc)
  0x40010020 <array+32>:\t0x00000009\t0x0000000a\t0x68656c6c\t0x6f2c2077 (esc)
  ---Type <return> to continue, or q <return> to quit---
  q
  Quit
  (vesk) 
  exit 0

An "x" abandoned at the page prompt has examined no further than the line the prompt stopped: "x" alone goes on
after that line, and "$_" is the last unit of it.

  $ cat > abandoned <<'STEPS'
  > expect (vesk) 
  > send set height 5\n
  > expect (vesk) 
  > send x/40xw &array\n
  > expect quit---
  > send q\n
  > expect (vesk) 
  > send x/2xw\n
  > expect (vesk) 
  > send print $_\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session TERM=dumb -- sparc-qel-elf-vesk -nx -q prog < abandoned
  Reading symbols from prog...done.
  (vesk) 
  set height 5
  (vesk) 
  x/40xw &array
  0x40010000 <array>:\t0x00000001\t0x00000002\t0x00000003\t0x00000004 (esc)
  0x40010010 <array+16>:\t0x00000005\t0x00000006\t0x00000007\t0x00000008 (esc)
  ---Type <return> to continue, or q <return> to quit---
  q
  Quit
  (vesk) 
  x/2xw
  0x40010030 <text+8>:\t0x6f726c64\t0x00000000 (esc)
  (vesk) 
  print $_
  $1 = (int32_t *) 0x40010034 <text+12>
  (vesk) 
  exit 0

With overlay debugging on, an address in an overlay's load area is shown with stars inside the brackets, and the
info commands say which overlay section holds an address and where a symbol is loaded.

  $ cat > ov.s <<'END'
  > 	.text
  > 	.global start
  > start:	nop
  > 	.section .ovly0,"ax"
  > 	.global fast
  > fast:	nop
  > 	nop
  > 	.size fast, 8
  > 	.section .ovly1,"ax"
  > 	.global slow
  > slow:	nop
  > 	.size slow, 4
  > END
  $ cat > ov.ld <<'END'
  > SECTIONS {
  >   .text 0x40000000 : { *(.text) }
  >   .ovly0 0x40001000 : AT(0x40002000) { *(.ovly0) }
  >   .ovly1 0x40001000 : AT(0x40003000) { *(.ovly1) }
  > }
  > END
  $ sparc-qel-elf-as ov.s -o ov.o && sparc-qel-elf-ld -T ov.ld -e start -o ov ov.o
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file ov' -ex 'overlay manual' -ex 'overlay map .ovly0' \
  >   -ex 'print (void (*)()) 0x40002004' -ex 'print (void (*)()) 0x40001004' -ex 'info symbol 0x40001004' \
  >   -ex 'info symbol 0x40002004' -ex 'info symbol 0x40003000' -ex 'info address slow' 2>&1
  $1 = (void (*)()) 0x40002004 <*fast+4*>
  $2 = (void (*)()) 0x40001004 <fast+4>
  fast + 4 in mapped overlay section .ovly0
  fast + 4 in load address range of mapped overlay section .ovly0
  slow in load address range of unmapped overlay section .ovly1
  Symbol "slow" is at 0x40001000 in a file compiled without debugging,
   -- loaded at 0x40003000 in overlay section .ovly1.
