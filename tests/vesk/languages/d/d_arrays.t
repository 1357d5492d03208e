D dynamic arrays, a length and a pointer, print as the arrays they describe; a struct whose length is no integer
prints as it is. The program stands in for a D one: C with the unit marked D.

  $ cat > arrays.c <<'END'
  > int three[3] = {4, 5, 6};
  > int many[300];
  > struct ints { unsigned length; int *ptr; };
  > struct ints numbers = {3, three};
  > struct ints none = {0, three};
  > struct ints huge = {4000000000u, many};
  > struct ints negative = {-1, three};
  > struct odd_ints { float length; int *ptr; };
  > struct odd_ints odd = {3, three};
  > int main(void) { return numbers.length + odd.ptr[0]; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S arrays.c -o arrays.s
  $ sed -i 's/^\t\.half\t29 *! DW_AT_language/\t.half\t19 ! DW_AT_language/' arrays.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g arrays.s -o arrays
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch arrays "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }

The length read from the program's memory bounds nothing it would not print: an uninitialised array that claims
four thousand million elements prints the first ones and marks the rest as left out.

  $ vesk -ex 'show language' -ex 'print numbers' -ex 'print none' -ex 'print odd' -ex 'print huge' \
  >   -ex 'print/x numbers' -ex 'set print elements 4' -ex 'print huge' -ex 'print negative' -ex 'print numbers'
  The current source language is "auto; currently d".
  $1 = {4, 5, 6}
  $2 = {}
  $3 = {length = 3, ptr = ADDR <three>}
  $4 = {0 <repeats 200 times>...}
  $5 = {0x4, 0x5, 0x6}
  $6 = {0, 0, 0, 0...}
  $7 = {4, 5, 6, 3...}
  $8 = {4, 5, 6}

Expressions are read as C reads them; the language's operator table has no unary plus.

  $ vesk -ex 'print numbers.length * 2 + -1' -ex 'print sizeof (struct ints)'
  $1 = 5
  $2 = 8

D's symbols are named by their dotted names followed by empty parentheses, whatever their parameters; the names
also find them.

  $ cat > names.c <<'END'
  > int _D3foo3bazFiZi(int x) { return x + 1; }
  > int _D3std5stdio7counteri = 3;
  > int main(void) { return _D3foo3bazFiZi(_D3std5stdio7counteri); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S names.c -o names.s
  $ sed -i 's/^\t\.half\t29 *! DW_AT_language/\t.half\t19 ! DW_AT_language/' names.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g names.s -o names
  $ sparc-qel-elf-vesk -nx -q -batch names -ex "print 'foo.baz()'" -ex "print 'std.stdio.counter()'" \
  >   -ex "break 'foo.baz()'" -ex 'print _D3foo3bazFiZi' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  $1 = {int (int)} ADDR <foo.baz()>
  $2 = 3
  Breakpoint 1 at ADDR: file names.c, line 1.
  $3 = {int (int)} ADDR <foo.baz()>
