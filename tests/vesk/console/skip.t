The skip list starts empty, and refuses to act on entries that are not there.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'skip delete' -ex 'skip enable 9'
  Not skipping any files or functions.
  No skiplist entries found with number 9.

A function or file that no loaded program has is added only when the user agrees; in batch mode the question
takes its default, no.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'skip file util.c' -ex 'skip function foo' -ex 'skip delete'
  No source file named util.c.
  Ignore file pending future shared library load? (y or [n]) [answered N; input not from terminal]
  No function found named foo.
  Ignore function pending future shared library load? (y or [n]) [answered N; input not from terminal]
  Not skipping any files or functions.

Without a program there is no current function or file to skip.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'skip' -ex 'skip file'
  No default function now.
  No default file now.

A file or function is found before anything has read its unit in: the lookup reads in the unit that holds the
name. On the board, a step at the call then passes over the function.

  $ cat > main.c <<'END'
  > int other(int);
  > 
  > int main(void)
  > {
  >   int r = other(1);
  >   return r == 2 ? 0 : 1;
  > }
  > END
  $ cat > other.c <<'END'
  > int other(int x)
  > {
  >   return x + 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g main.c other.c -o two
  $ sparc-qel-elf-vesk -nx -q -batch two -ex 'skip file other.c' -ex 'skip function other' -ex 'info skip'
  File other.c will be skipped when stepping.
  Function other will be skipped when stepping.
  Num     Type           Enb What
  1       file           y   other.c
  2       function       y   other
  $ for what in 'file other.c' 'function other'; do
  >   sparc-qel-elf-vesk -nx -q -batch two -ex "skip $what" -ex 'break 5' -ex 'target remote | leon3-monitor two' \
  >     -ex 'continue' -ex 'step' -ex 'print r' 2>&1 | grep -v '^Breakpoint 1 at\|^0x00000000 in\|^$'
  > done
  File other.c will be skipped when stepping.
  Breakpoint 1, main () at main.c:5
  5\t  int r = other(1); (esc)
  6\t  return r == 2 ? 0 : 1; (esc)
  $1 = 2
  Function other will be skipped when stepping.
  Breakpoint 1, main () at main.c:5
  5\t  int r = other(1); (esc)
  6\t  return r == 2 ? 0 : 1; (esc)
  $1 = 2
