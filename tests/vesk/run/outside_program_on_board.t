A larger program that nobody here wrote: the C library's own power, exponential and logarithm functions, whose
helpers are functions defined in a header and used by every file. A short main calls one of those helpers too and
prints what the functions give, and the debugger's values are checked against what it prints.

  $ src=$BUILD/runtime/newlib/libm/common
  $ for f in fdlibm.h math_config.h pow.c pow_log_data.c exp.c exp_data.c log.c log_data.c math_err.c; do cp $src/$f .; done
  $ cat > main.c <<'END'
  > #include <stdio.h>
  > #include "math_config.h"
  > 
  > volatile double base = 2.0, power = 10.0, number = 8.0;
  > 
  > int main(void)
  > {
  >   double x = base, y = power;
  >   uint64_t bits = asuint64(x);
  >   printf("x=%g bits=%016llx\n", x, (unsigned long long)bits);
  >   printf("y=%g bits=%016llx\n", y, (unsigned long long)asuint64(y));
  >   printf("pow=%g\n", pow(x, y));
  >   printf("exp=%.6f log=%.6f\n", exp(1.0), log(number));
  >   return 0;
  > }
  > END
  $ build() { sparc-qel-elf-pelk -specs=leon3.specs -g $1 -w -D__OBSOLETE_MATH=0 -I. main.c pow.c pow_log_data.c \
  >   exp.c exp_data.c log.c log_data.c math_err.c -o $2; }
  $ build -O0 big0 && build -O2 big2
  $ cat *.c *.h | wc -l
  3056
  $ simulate big0
  x=2 bits=4000000000000000
  y=10 bits=4024000000000000
  pow=1024
  exp=2.718282 log=2.079442
  $ simulate big2
  x=2 bits=4000000000000000
  y=10 bits=4024000000000000
  pow=1024
  exp=2.718282 log=2.079442

At -O0 a breakpoint on the header's function stops in each file's copy, after the argument is stored: x's bits are
the program's, and so is the value the copy returns for y.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch $1 -ex 'set filename-display basename' \
  >   -ex "target remote | leon3-monitor $1 2>/dev/null" "${@:2}" 2>&1 | tail -n +2 | grep -v '^[a-z]*=[0-9]'; }
  $ vesk big0 -ex 'break asuint64' -ex 'continue' -ex 'bt' -ex 'next' -ex 'print/x u.i' -ex 'next' -ex 'continue' \
  >   -ex 'finish' -ex 'print/x $'
  Breakpoint 1 at 0x400023e8: asuint64. (4 locations)
  
  Breakpoint 1, asuint64 (f=2) at math_config.h:136
  136\t  } u = {f}; (esc)
  #0  asuint64 (f=2) at math_config.h:136
  #1  0x400022a8 in main () at main.c:9
  137\t  return u.i; (esc)
  $1 = 0x4000000000000000
  main () at main.c:10
  10\t  printf("x=%g bits=%016llx\\n", x, (unsigned long long)bits); (esc)
  
  Breakpoint 1, asuint64 (f=10) at math_config.h:136
  136\t  } u = {f}; (esc)
  0x400022f8 in main () at main.c:11
  11\t  printf("y=%g bits=%016llx\\n", y, (unsigned long long)asuint64(y)); (esc)
  Value returned is $2 = 4621819117588971520
  $3 = 0x4024000000000000

`step` at a call enters the header's function, and `next` walks it to its end and back to the caller's next line.

  $ vesk big0 -ex 'break pow.c:302' -ex 'continue' -ex 'step' -ex 'bt' -ex 'next' -ex 'next' -ex 'print/x ix'
  Breakpoint 1 at 0x40002440: file pow.c, line 302.
  
  Breakpoint 1, pow (x=2, y=10) at pow.c:302
  302\t  ix = asuint64 (x); (esc)
  asuint64 (f=2) at math_config.h:136
  136\t  } u = {f}; (esc)
  #0  asuint64 (f=2) at math_config.h:136
  #1  0x40002454 in pow (x=2, y=10) at pow.c:302
  #2  0x40002338 in main () at main.c:12
  137\t  return u.i; (esc)
  pow (x=2, y=10) at pow.c:303
  303\t  iy = asuint64 (y); (esc)
  $1 = 0x4000000000000000

At -O2 every copy is inlined. The breakpoint stops in the copy in main, shown as the header's function inside
main, and in the copy for y, whose arguments are the program's x and y; `next` leaves it for main's next line.

  $ vesk big2 -ex 'break asuint64' -ex 'continue' -ex 'bt' -ex 'next' -ex 'continue' -ex 'bt' -ex 'next' \
  >   -ex 'delete' -ex 'continue'
  Breakpoint 1 at 0x40002288: asuint64. (7 locations)
  
  Breakpoint 1, asuint64 (f=2) at math_config.h:137
  137\t  return u.i; (esc)
  #0  asuint64 (f=2) at math_config.h:137
  #1  main () at main.c:9
  main () at main.c:10
  10\t  printf("x=%g bits=%016llx\\n", x, (unsigned long long)bits); (esc)
  
  Breakpoint 1, asuint64 (f=10) at math_config.h:137
  137\t  return u.i; (esc)
  #0  asuint64 (f=10) at math_config.h:137
  #1  main () at main.c:11
  main () at main.c:12
  12\t  printf("pow=%g\\n", pow(x, y)); (esc)
  [Inferior 1 (process 1) exited normally]
