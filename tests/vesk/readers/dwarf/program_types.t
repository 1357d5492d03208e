The globals of a program compiled with -g, printed without running it: their types and values come from the
program's DWARF and from the file's data.

  $ cat > prog.c <<'END'
  > struct point { int x, y; };
  > union number { int i; float f; };
  > enum colour { red, green = 4, blue };
  > struct flags { unsigned a : 3; unsigned b : 5; int c : 4; };
  > struct node { struct node *next; int value; };
  > typedef int (*binop)(int, int);
  > int add(int a, int b) { return a + b; }
  > struct point origin = {3, 4};
  > union number num = {7};
  > enum colour shade = green;
  > int table[5] = {1, 2, 3, 4, 5};
  > const int limits[3] = {7, 8, 9};
  > struct flags bits = {5, 17, -3};
  > struct node chain = {&chain, 1};
  > binop op = add;
  > const char *greeting = "hi";
  > static int counter = 9;
  > int main(void) {
  >   int local = counter + table[2];
  >   return add(local, origin.x) + bits.a;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" "$@" 2>&1 | sed 's/0x[0-9a-f]*/ADDRESS/g'; }

Structures, unions and enumerations.

  $ vesk -ex 'print origin' -ex 'ptype origin' -ex 'print num.i' -ex 'ptype union number' -ex 'print shade' \
  >   -ex 'ptype enum colour' -ex 'print (enum colour) 5'
  $1 = {x = 3, y = 4}
  type = struct point {
      int x;
      int y;
  }
  $2 = 7
  type = union number {
      int i;
      float f;
  }
  $3 = green
  type = enum colour {red, green = 4, blue}
  $4 = blue

Bit-fields keep their widths and signs; a structure that points to itself prints its pointer.

  $ vesk -ex 'print bits' -ex 'ptype struct flags' -ex 'print sizeof(struct flags)' -ex 'print chain' \
  >   -ex 'print chain.next->value'
  $1 = {a = 5, b = 17, c = -3}
  type = struct flags {
      unsigned int a : 3;
      unsigned int b : 5;
      int c : 4;
  }
  $2 = 4
  $3 = {next = ADDRESS <chain>, value = 1}
  $4 = 1

Arrays, the elements of a const array, strings and function pointers.

  $ vesk -ex 'print table' -ex 'whatis table' -ex 'print table[3]' -ex 'ptype limits' -ex 'print limits' \
  >   -ex 'print greeting' -ex 'print op' -ex 'ptype op' -ex 'whatis op' -ex 'ptype add' -ex 'ptype main'
  $1 = {1, 2, 3, 4, 5}
  type = int [5]
  $2 = 4
  type = const int [3]
  $3 = {7, 8, 9}
  $4 = ADDRESS "hi"
  $5 = (binop) ADDRESS <add>
  type = int (*)(int, int)
  type = binop
  type = int (int, int)
  type = int (void)

A file-static variable reads like a global; a local needs the frame of a running program.

  $ vesk -ex 'print counter' -ex 'print &counter' -ex 'print local'
  $1 = 9
  $2 = (int *) ADDRESS <counter>
  No symbol "local" in current context.

Arrays of one unit keep their own bounds where the unit's arrays of one length share one range: an open-ended
member, one of no elements and those of equal and of different lengths over different element types.

  $ cat > arrays.c <<'END'
  > struct packet { int count; char none[0]; int items[]; };
  > struct packet head;
  > char name[5] = "abcd";
  > int row[5] = {1, 2, 3, 4, 5};
  > short grid[2][5];
  > long wide[6];
  > int main(void) { return name[0] + row[1] + grid[1][4] + (int)wide[5] + head.count; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g arrays.c -o arrays
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/arrays" -ex 'ptype struct packet' -ex 'whatis name' \
  >   -ex 'whatis row' -ex 'ptype grid' -ex 'whatis grid[1]' -ex 'whatis wide' -ex 'print sizeof(grid)' \
  >   -ex 'print sizeof(wide)' -ex 'print row' -ex 'print name' -ex 'whatis &row'
  type = struct packet {
      int count;
      char none[0];
      int items[];
  }
  type = char [5]
  type = int [5]
  type = short [2][5]
  type = short [5]
  type = long [6]
  $1 = 20
  $2 = 24
  $3 = {1, 2, 3, 4, 5}
  $4 = "abcd"
  type = int (*)[5]
