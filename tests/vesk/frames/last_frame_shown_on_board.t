After a stop, the commands whose default is where the program was shown take the frame printed: `skip` and
`skip file` without an argument name its function and its file, `list` lists the lines around it, and a line number
without a file is a line of its file, also when another file was listed since.

  $ cat > deep.c <<'END'
  > int other(int n);
  > int leaf(int n) { return n + 1; }
  > int middle(int n) { return leaf(n * 2) + 1; }
  > int main(void) { return middle(3) + other(1) == 10 ? 0 : 1; }
  > END
  $ printf 'int other(int n)\n{\n  return n + 1;\n}\n' > other.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 deep.c other.c -o deep
  $ sparc-qel-elf-vesk -nx -q -batch deep -ex 'break leaf' -ex 'target remote | leon3-monitor deep' -ex 'continue' \
  >   -ex 'skip' -ex 'skip file' -ex 'info skip' -ex 'list' -ex 'list other.c:1,2' -ex 'info line 3' 2>&1 \
  >   | sed "s|$PWD|PWD|; s/0x4000..../ADDR/g"
  Breakpoint 1 at ADDR: file deep.c, line 2.
  0x00000000 in ?? ()
  
  Breakpoint 1, leaf (n=6) at deep.c:2
  2\tint leaf(int n) { return n + 1; } (esc)
  Function leaf will be skipped when stepping.
  File PWD/deep.c will be skipped when stepping.
  Num     Type           Enb What
  1       function       y   leaf
  2       file           y   PWD/deep.c
  1\tint other(int n); (esc)
  2\tint leaf(int n) { return n + 1; } (esc)
  3\tint middle(int n) { return leaf(n * 2) + 1; } (esc)
  4\tint main(void) { return middle(3) + other(1) == 10 ? 0 : 1; } (esc)
  1\tint other(int n) (esc)
  2\t{ (esc)
  Line 3 of "deep.c" starts at address ADDR <middle> and ends at ADDR <middle+8>.
