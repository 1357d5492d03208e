A NaN that the debugger stores is a quiet one, as the host computes it: the top bit of its fraction set, its sign the
host's (0.0/0 is the host's default NaN, negative). A program that traps on invalid operations goes on using it.

  $ cat > nan.c <<'END'
  > volatile double d = 1.0;
  > volatile float f = 1.0f;
  > volatile double r;
  > int main(void)
  > {
  >   unsigned fsr = 1u << 27;
  >   __asm__ volatile("ld %0, %%fsr" : : "m"(fsr));
  >   r = d + f;
  >   return r == r;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 nan.c -o nan
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch nan -ex 'target remote | leon3-monitor nan 2>/dev/null' -ex 'break 8' \
  >   -ex 'continue' "$@" 2>&1 | sed -n '6,$p'; }
  $ vesk -ex 'set var d = 0.0/0' -ex 'set var f = -(0.0/0)' -ex 'x/2xw &d' -ex 'x/xw &f' -ex 'continue'
  0x40002bd0 <d>:\t0xfff80000\t0x00000000 (esc)
  0x40002bd8 <f>:\t0x7fc00000 (esc)
  [Inferior 1 (process 1) exited normally]

A signalling NaN, its fraction 1, is what that program traps on at its first use.

  $ vesk -ex 'set var *(unsigned *)&d = 0xfff00000' -ex 'set var *((unsigned *)&d + 1) = 1' -ex 'continue' \
  >   | head -2
  
  Program received signal SIGFPE, Arithmetic exception.
