A 64-bit value that optimised code keeps in a pair of registers is read in the order its location lists them, the
first listed giving the high-order word. clang-19 lists the register of the low-order word first, so the value shows
with its words swapped (0x100000002 as 0x200000001), as the README says; each register shows its own word, the
lower-numbered one the high-order word.

  $ cat > pair.c <<'END'
  > __attribute__((noinline)) long long sinkl(long long v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) long long twice(long long v)
  > {
  >   long long w = sinkl(v);
  >   return v + w;
  > }
  > int main(void) { return twice(0x100000002LL) == 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 pair.c -o pair
  $ sparc-qel-elf-vesk -nx -q -batch pair -ex 'info scope twice' | sed -n 3p
    Range 0x*-0x*: a variable in $i1 [4-byte piece], and a variable in $i0 [4-byte piece] (glob)
  $ sparc-qel-elf-vesk -nx -q -batch pair -ex 'break sinkl' -ex 'target remote | leon3-monitor pair' -ex continue \
  >   -ex up -ex 'print/x v' -ex 'info registers i0 i1' 2>&1 | tail -n 3
  $1 = 0x200000001
  i0             0x1\t1 (esc)
  i1             0x2\t2 (esc)
