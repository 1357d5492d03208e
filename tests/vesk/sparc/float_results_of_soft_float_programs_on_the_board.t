A program built without the floating-point unit, whose library variant this build has, returns a double in %o0 and
%o1, which the debugger does not know; the registers show it there, and the variable it is stored in shows its value.

  $ [ -e "$STAGE/sparc-qel-elf/lib/soft/libc.a" ] || exit 80
  $ cat > half.c <<'END'
  > double out;
  > __attribute__((noinline)) double half(double x) { __asm__ volatile("" ::: "memory"); return x / 2; }
  > int main(void) { out = half(3.0); out += half(out); return out == 2.25 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -msoft-float half.c -o soft
  $ sparc-qel-elf-vesk -nx -q -batch soft -ex 'break half' -ex 'target remote | leon3-monitor soft' -ex 'continue' \
  >   -ex 'finish' -ex 'info registers o0 o1' -ex 'next' -ex 'print out' 2>&1 | grep -E '^(o0|o1|\$)'
  o0             0x3ff80000\t1073217536 (esc)
  o1             0x0\t0 (esc)
  $2 = 1.5
