The globals of a program built with debugging information, read from the executable without running it, printed
and typed as their source declares them.

  $ cat > globals.c <<'END'
  > struct s { int a; char *b; unsigned c : 3; int d[3]; };
  > union u { int i; char c[4]; };
  > enum color { RED, GREEN, BLUE = 5, VIOLET };
  > struct s global = { 1, "hi", 5, { 7, 8, 9 } };
  > union u un = { 0x41424344 };
  > enum color hue = BLUE;
  > int numbers[4] = { 1, 2, 3, 4 };
  > int (*handler)(char);
  > char letter = 'x';
  > double ratio = 2.5;
  > const char *greeting = "hello";
  > int main(void) { return global.a + un.i + hue + numbers[0] + letter; }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 globals.c -o globals
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file globals' "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }

Structures, unions, enumerations, arrays, pointers to functions and bit-fields.

  $ vesk -ex 'print global' -ex 'ptype global' -ex 'whatis global' -ex 'print un' -ex 'ptype union u' \
  >   -ex 'print hue' -ex 'ptype hue' -ex 'whatis enum color' -ex 'print numbers' -ex 'print handler' \
  >   -ex 'ptype handler' -ex 'print global.c' -ex 'print letter' -ex 'print ratio' -ex 'print greeting'
  $1 = {a = 1, b = ADDR "hi", c = 5, d = {7, 8, 9}}
  type = struct s {
      int a;
      char *b;
      unsigned int c : 3;
      int d[3];
  }
  type = struct s
  $2 = {i = 1094861636, c = "ABCD"}
  type = union u {
      int i;
      char c[4];
  }
  $3 = BLUE
  type = enum color {RED, GREEN, BLUE = 5, VIOLET}
  type = enum color
  $4 = {1, 2, 3, 4}
  $5 = (int (*)(char)) 0x0
  type = int (*)(char)
  $6 = 5
  $7 = 120 'x'
  $8 = 2.5
  $9 = ADDR "hello"

Addresses, members, sizes and formats.

  $ vesk -ex 'print &global' -ex 'print *&global' -ex 'print sizeof (struct s)' -ex 'print sizeof global' \
  >   -ex 'print (char) 65' -ex 'print global.d[2]' -ex 'print/x global' -ex 'whatis global.b' \
  >   -ex 'whatis &numbers[1]' -ex 'print numbers[1] + global.a' -ex 'print (enum color) 1' -ex 'print VIOLET' \
  >   -ex 'print *greeting@3' -ex 'ptype main' -ex 'print main' -ex 'print global.nosuch' -ex 'print nosuch'
  $1 = (struct s *) ADDR <global>
  $2 = {a = 1, b = ADDR "hi", c = 5, d = {7, 8, 9}}
  $3 = 24
  $4 = 24
  $5 = 65 'A'
  $6 = 9
  $7 = {a = 0x1, b = ADDR, c = 0x5, d = {0x7, 0x8, 0x9}}
  type = char *
  type = int *
  $8 = 3
  $9 = GREEN
  $10 = VIOLET
  $11 = "hel"
  type = int (void)
  $12 = {int (void)} ADDR <main>
  There is no member named nosuch.
  No symbol "nosuch" in current context.

The expression's type is dumped without evaluating it.

  $ vesk -ex 'maintenance print type global.d' | grep -E '^(name|code|length)'
  name '<NULL>' (0x*) (glob)
  code 0x2 (TYPE_CODE_ARRAY)
  length 12
