OpenCL C's types need no program: vectors of three elements take the room of four, and named vector types print by
their names.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set language opencl' -ex 'ptype float4' -ex 'whatis (uchar8) 1' \
  >   -ex 'print sizeof (float3) == sizeof (float4)' -ex 'print sizeof (double3)' -ex 'print (half2) 1 == (half2) 1' \
  >   -ex 'print (float4) 2' -ex 'print 1 && 0' -ex 'ptype size_t'
  type = float4
  type = uchar8
  $1 = 1
  $2 = 32
  $3 = {-1, -1}
  $4 = {2, 2, 2, 2}
  $5 = 0
  type = size_t

A program with vector variables, written in C with the compiler's vector extension; its unit is marked OpenCL.

  $ cat > vec.c <<'END'
  > typedef int int4 __attribute__((ext_vector_type(4)));
  > typedef int int2 __attribute__((ext_vector_type(2)));
  > typedef float float4 __attribute__((ext_vector_type(4)));
  > typedef char char4 __attribute__((ext_vector_type(4)));
  > int4 v = {1, 2, 3, 4};
  > int4 w = {4, 3, 2, 1};
  > const int4 cv = {5, 6, 7, 8};
  > int2 v2 = {1, 2};
  > float4 f = {1.5, 2, 3, 4};
  > char4 c = {0, 1, 0, 2};
  > int calls;
  > int f1(void) { return ++calls; }
  > int main(void) { return v.x + v2.y + f1(); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S vec.c -o vec.s
  $ sed -i 's/^\t\.half\t29 *! DW_AT_language/\t.half\t21 ! DW_AT_language/' vec.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g vec.s -o vec
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch vec "$@" 2>&1; }
  $ vesk -ex 'show language'
  The current source language is "auto; currently opencl".

Components by letter, by number, and by half; a component the vector does not have is refused with the whole
accessor.

  $ vesk -ex 'print v.x' -ex 'print v.s3' -ex 'print v.S3' -ex 'print v.wzyx' -ex 'print v.lo' -ex 'print v.hi' \
  >   -ex 'print v.even' -ex 'print v.odd' -ex 'whatis cv.xy' -ex 'print v2.z' -ex 'print v2.w' -ex 'print v.s' \
  >   -ex 'print v.sg' -ex 'print v.X' -ex 'print v.xyzwx' -ex 'print v.hi.x'
  $1 = 1
  $2 = 4
  $3 = 4
  $4 = {4, 3, 2, 1}
  $5 = {1, 2}
  $6 = {3, 4}
  $7 = {1, 3}
  $8 = {2, 4}
  type = const int2
  Invalid OpenCL vector component accessor z
  Invalid OpenCL vector component accessor w
  Invalid OpenCL vector component accessor s
  Invalid OpenCL vector component accessor sg
  Invalid OpenCL vector component accessor X
  Invalid OpenCL vector component accessor xyzwx
  $9 = 3

A convenience variable takes what is assigned to it, vector or scalar. Comparisons and logic work element by
element, with -1 for true; a scalar is widened to the vector.

  $ vesk -ex 'print $c = v' -ex 'print $c = 2' -ex 'print v == v' -ex 'print v < 3' -ex 'print f == f' -ex 'print !c' -ex 'print v && w' \
  >   -ex 'print v ? v : w' -ex 'print v ? v : 0' -ex 'print v2 ? v : w' -ex 'print v < f'
  $1 = {1, 2, 3, 4}
  $2 = 2
  $3 = {-1, -1, -1, -1}
  $4 = {-1, -1, 0, 0}
  $5 = {-1, -1, -1, -1}
  $6 = {-1, 0, -1, 0}
  $7 = {-1, -1, -1, -1}
  $8 = {1, 2, 3, 4}
  $9 = {1, 2, 3, 4}
  Cannot perform conditional operation on vectors with different sizes
  Cannot perform operation on vectors with different types

On the board, components are assigned through to the program; a repeated component is no lvalue; a scalar
assigned to a vector fills it; "&&" does not call what its zero left operand makes unneeded.

  $ vesk -ex 'target remote | leon3-monitor vec 2>/dev/null' -ex 'break main' -ex 'continue' \
  >   -ex 'print v.xy = 7' -ex 'print v' -ex 'print v.xx = 1' -ex 'set var v = 2' -ex 'print v.hi = w.lo' \
  >   -ex 'print v' -ex 'print 0 && f1()' -ex 'print calls' -ex 'print 1 && f1()' -ex 'print calls' | tail -n +6
  $1 = {7, 7}
  $2 = {7, 7, 3, 4}
  Left operand of assignment is not an lvalue.
  $3 = {4, 3}
  $4 = {2, 2, 4, 3}
  $5 = 0
  $6 = 0
  $7 = 1
  $8 = 1
