Expressions over a compiled program's globals, read from its file without running it: members and elements,
addresses and what they point to, repeats, casts and pointer arithmetic follow C, and the format letters apply to each
member of a structure.

  $ cat > prog.c <<'END'
  > struct inner { int a; char name[4]; };
  > struct outer { int field[4]; struct inner in; unsigned flags : 3; unsigned more : 5; double d; };
  > struct outer global = { {1, 2, 3, 4}, {7, "abc"}, 5, 17, 2.5 };
  > int numbers[3] = {10, 20, 30};
  > int *pointer = &numbers[1];
  > int square(int v) { return v * v; }
  > int main(void) { return square(global.field[0]); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' -ex 'print global.field[2]' -ex 'print *&global' \
  >   -ex 'print (char) 65' -ex 'print/x global' -ex 'print global.field[1]@3' -ex 'print *numbers@2' \
  >   -ex 'print *pointer + pointer[1]' -ex 'print &global.field[3] - &global.field[0]' -ex 'print global.in.name[1]' \
  >   -ex 'print sizeof (struct outer)' -ex 'print sizeof global.in' -ex 'print global.flags * global.more' \
  >   -ex 'print *(struct inner *) &global.in' -ex 'print (long) &numbers[1] == (long) pointer' \
  >   -ex 'set $n = numbers' -ex 'print $n[2]' -ex 'whatis $n' -ex 'whatis &global.in' -ex 'print global.nope' \
  >   -ex 'print numbers.x' -ex 'print *global.d' -ex 'print global.field[0] = 9' -ex 'print square (2)'
  $1 = 3
  $2 = {field = {1, 2, 3, 4}, in = {a = 7, name = "abc"}, flags = 5, more = 17, d = 2.5}
  $3 = 65 'A'
  $4 = {field = {0x1, 0x2, 0x3, 0x4}, in = {a = 0x7, name = {0x61, 0x62, 0x63, 0x0}}, flags = 0x5, more = 0x11, d = 0x2}
  $5 = {2, 3, 4}
  $6 = {10, 20}
  $7 = 50
  $8 = 3
  $9 = 98 'b'
  $10 = 40
  $11 = 8
  $12 = 85
  $13 = {a = 7, name = "abc"}
  $14 = 1
  $15 = 30
  type = int *
  type = struct inner *
  There is no member named nope.
  Attempt to extract a component of a value that is not a structure.
  Attempt to take contents of a non-pointer value.
  Cannot access memory at address 0x[0-9a-f]+ (re)
  You can't do that without a process to debug.

A scalar meets a vector by being cast to the element type and repeated in every element; a scalar that the element
type cannot hold, or an operand that is not a number, is refused.

  $ cat > vectors.c <<'END'
  > typedef int v4si __attribute__((vector_size(16)));
  > typedef char v4qi __attribute__((vector_size(4)));
  > v4si v = {1, 2, 3, 4};
  > v4qi q = {1, 2, 3, 4};
  > int main(void) { return v[0] + q[1]; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g vectors.c -o vectors
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file vectors' -ex 'print v + 1' -ex 'print 10 * v' -ex 'whatis v - 1' \
  >   -ex 'print q + 2' -ex 'print q + 300' -ex 'print v + 1.5' -ex 'print v + 2.0' -ex 'print v + &v'
  $1 = {2, 3, 4, 5}
  $2 = {10, 20, 30, 40}
  type = v4si
  $3 = {3, 4, 5, 6}
  conversion of scalar to vector involves truncation
  conversion of scalar to vector involves truncation
  $4 = {3, 4, 5, 6}
  Argument to operation not a number or boolean.

Values in the history and in convenience variables keep their types when the object file that described them is
freed or replaced.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' -ex 'print global.in' -ex 'set $g = global' \
  >   -ex 'print global.flags' -ex 'file' -ex 'print $1' -ex 'ptype $1' -ex 'print $g.more' -ex 'print $2' \
  >   -ex 'file vectors' -ex 'print $g.in.name' -ex 'whatis $g'
  $1 = {a = 7, name = "abc"}
  $2 = 5
  $3 = {a = 7, name = "abc"}
  type = struct inner {
      int a;
      char name[4];
  }
  $4 = 17
  $5 = 5
  $6 = "abc"
  type = struct outer

With addresses off a pointer still shows the symbol it points at.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' -ex 'set print address off' -ex 'print &global' \
  >   -ex 'print pointer' -ex 'print square' -ex 'print &numbers[2]'
  $1 = (struct outer *) <global>
  $2 = (int *) <numbers+4>
  $3 = {int (int)} <square>
  $4 = (int *) <numbers+8>
