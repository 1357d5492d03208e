The helper routines that compiled code calls and the start code have no line information, so stepping goes over
them as over any function without it. On V7, where a multiplication is a call of .umul, `step` into the line's
first call stops in it; after `finish`, the next `step` goes over the multiplication to the loop's next line.

  $ cat > prog.c <<'END'
  > int other(int i)
  > {
  >   return i + 1;
  > }
  > 
  > int main(void)
  > {
  >   int s = 1;
  >   for (int i = 1; i < 3; i++)
  >     s += other(i) * s;
  >   return s;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-nm prog | grep -c ' T \.umul$'
  1
  $ vesk() {
  >   sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' "$@" 2>&1 |
  >     sed 's/0x4000[0-9a-f]\{4\}/ADDR/g'
  > }
  $ vesk -ex 'break 10' -ex 'continue' -ex 'step' -ex 'finish' -ex 'step' -ex 'print s'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file prog.c, line 10.
  
  Breakpoint 1, main () at prog.c:10
  10\t    s += other(i) * s; (esc)
  other (i=1) at prog.c:3
  3\t  return i + 1; (esc)
  ADDR in main () at prog.c:10
  10\t    s += other(i) * s; (esc)
  Value returned is $1 = 2
  9\t  for (int i = 1; i < 3; i++) (esc)
  $2 = 3

`next` out of main stops in the start code that called it, as in any caller without line information, and the next
`next` runs it to its end: the program's exit with main's value, 3 + 3 * 3. The backtrace ends at _start, the
outermost frame, with nothing more to say.

  $ vesk -ex 'break 11' -ex 'continue' -ex 'next' -ex 'bt' -ex 'next'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file prog.c, line 11.
  
  Breakpoint 1, main () at prog.c:11
  11\t  return s; (esc)
  ADDR in __run_program ()
  #0  ADDR in __run_program ()
  #1  ADDR in _start ()
  Single stepping until exit from function __run_program,
  which has no line number information.
  [Inferior 1 (process 1) exited with code 014]

So does a backtrace from a static constructor, run before main, and from a destructor that exit runs after it.

  $ cat > global.cc <<'END'
  > int seen;
  > struct global {
  >   global() { seen = 1; }
  >   ~global() { seen = 2; }
  > } one;
  > int main() { return seen; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 global.cc -o global
  $ sparc-qel-elf-vesk -nx -q -batch global -ex 'target remote | leon3-monitor global' -ex 'break global::global' \
  >   -ex 'break global::~global' -ex 'continue' -ex 'bt' -ex 'continue' -ex 'bt' 2>&1 \
  >   | grep -e '^#' -e '^Backtrace' | sed -E 's/0x4000[0-9a-f]{4}/ADDR/; s/ \(code=.*\) at .*/ (...)/'
  #0  global::global (this=ADDR <one>) at global.cc:3
  #1  ADDR in __cxx_global_var_init () at global.cc:5
  #2  ADDR in _GLOBAL__sub_I_global.cc ()
  #3  ADDR in __run_program ()
  #4  ADDR in _start ()
  #0  global::~global (this=ADDR <one>) at global.cc:4
  #1  ADDR in __call_exitprocs (...)
  #2  ADDR in exit (...)
  #3  ADDR in __run_program ()
  #4  ADDR in _start ()

The start code marks its frame as the outermost without writing to the stack: a recursion deep enough to spill
every register window, the board's first one too, leaves the lowest words of memory alone, and a backtrace from its
deepest call, past main, still ends at _start.

  $ cat > deep.c <<'END'
  > int depth(int n)
  > {
  >   if (n == 0)
  >     return 0;
  >   return depth(n - 1) + 1;
  > }
  > 
  > int main(void)
  > {
  >   return depth(20);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 deep.c -o deep
  $ sparc-qel-elf-vesk -nx -q -batch deep -ex 'target remote | leon3-monitor deep' -ex 'break main' -ex 'continue' \
  >   -ex 'awatch *(int *)4' -ex 'awatch *(int *)60' -ex 'continue' 2>&1 | grep -v '^0x00000000 in'
  Breakpoint 1 at 0x400022dc: file deep.c, line 10.
  
  Breakpoint 1, main () at deep.c:10
  10\t  return depth(20); (esc)
  Hardware access (read/write) watchpoint 2: *(int *)4
  Hardware access (read/write) watchpoint 3: *(int *)60
  [Inferior 1 (process 1) exited with code 024]
  $ sparc-qel-elf-vesk -nx -q -batch deep -ex 'target remote | leon3-monitor deep' -ex 'break depth if n == 0' \
  >   -ex 'continue' -ex 'set backtrace past-main' -ex 'bt -3' 2>&1 | grep -e '^#' -e '^Backtrace' | sed 's/0x4000[0-9a-f]\{4\}/ADDR/'
  #21 ADDR in main () at deep.c:10
  #22 ADDR in __run_program ()
  #23 ADDR in _start ()

In C++, `step` goes over the run time's operator new and operator delete.

  $ cat > box.cc <<'END'
  > struct box {
  >   int value;
  > };
  > 
  > int main()
  > {
  >   box *made = new box{5};
  >   int value = made->value;
  >   delete made;
  >   return value;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 box.cc -o box
  $ sparc-qel-elf-vesk -nx -q -batch box -ex 'target remote | leon3-monitor box' -ex 'break 7' -ex 'continue' \
  >   -ex 'step' -ex 'step' -ex 'step' -ex 'print value' 2>&1 | sed 's/0x4000[0-9a-f]\{4\}/ADDR/g'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file box.cc, line 7.
  
  Breakpoint 1, main () at box.cc:7
  7\t  box *made = new box{5}; (esc)
  8\t  int value = made->value; (esc)
  9\t  delete made; (esc)
  10\t  return value; (esc)
  $1 = 5

The board's reset, trap and console code has no line information either. A program linked to start from ROM stops
first in the trap table, whose instructions are all the debugger shows of it, steps into the reset code in the same
way, and runs to its end; no source of the run time is named.

  $ cat > rom.ld <<'END'
  > ENTRY(__reset)
  > MEMORY {
  >   rom (rx) : ORIGIN = 0, LENGTH = 256K
  >   ram (rw) : ORIGIN = 0x40000000, LENGTH = 1M
  > }
  > __stack_top = ORIGIN(ram) + LENGTH(ram);
  > __heap_end = __stack_top - 64K;
  > SECTIONS {
  >   .text : { KEEP(*(.text.traps)) *(.text*) } > rom
  >   .init : { KEEP(*(.init)) } > rom
  >   .fini : { KEEP(*(.fini)) } > rom
  >   .rodata : {
  >     *(.rodata*)
  >     . = ALIGN(8);
  >     __init_array_start = .; KEEP(*(SORT_BY_INIT_PRIORITY(.init_array*))) __init_array_end = .;
  >     __fini_array_start = .; KEEP(*(SORT_BY_INIT_PRIORITY(.fini_array*))) __fini_array_end = .;
  >     . = ALIGN(8);
  >   } > rom
  >   .data : { __data_start = .; *(.data*) . = ALIGN(8); _edata = .; } > ram AT > rom
  >   __data_load = LOADADDR(.data);
  >   .bss : { __bss_start = .; *(.bss*) *(COMMON) . = ALIGN(8); _end = .; } > ram
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -T rom.ld -g -O0 prog.c -o rom
  $ sparc-qel-elf-vesk -nx -q -batch rom -ex 'target remote | leon3-monitor rom' -ex 'stepi' -ex 'continue' \
  >   -ex 'info sources' 2>&1 | grep -v '^Source files\|^$' | sed "s/, /\\n/g; s|$PWD/||" | grep -v '^\./newlib/'
  0x00000000 in __reset ()
  0x00001000 in start_board ()
  [Inferior 1 (process 1) exited with code 014]
  prog.c
