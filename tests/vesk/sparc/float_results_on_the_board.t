A function's double result is in %f0 and %f1 with the floating-point unit: finish shows it, a call of the function
gives it, and return puts the value given where the caller takes it from: the second call's result is added to
the first's, 1.5.

  $ cat > half.c <<'END'
  > double out;
  > __attribute__((noinline)) double half(double x) { __asm__ volatile("" ::: "memory"); return x / 2; }
  > int main(void) { out = half(3.0); out += half(out); return out == 2.25 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 half.c -o half
  $ sparc-qel-elf-vesk -nx -q -batch half -ex 'break half' -ex 'target remote | leon3-monitor half' -ex 'continue' \
  >   -ex 'finish' -ex 'delete' -ex 'print half(3.0)' -ex 'print half(-1)' -ex 'break half' -ex 'continue' \
  >   -ex 'return 2.5' -ex 'print out' -ex 'next' -ex 'print out' 2>&1 | tail -n +6 | sed -E 's/0x4[0-9a-f]{7}/ADDR/'
  ADDR in main () at half.c:3
  3\tint main(void) { out = half(3.0); out += half(out); return out == 2.25 ? 0 : 1; } (esc)
  Value returned is $1 = 1.5
  $2 = 1.5
  $3 = -0.5
  Breakpoint 2 at ADDR: file half.c, line 2.
  
  Breakpoint 2, half (x=1.5) at half.c:2
  2\t__attribute__((noinline)) double half(double x) { __asm__ volatile("" ::: "memory"); return x / 2; } (esc)
  $4 = 1.5
  ADDR in __run_program ()
  $5 = 4
