scripts/line-entries traces a program on the board one instruction at a time, counts the passes over each line's
code and over each inlined copy, and sets each line's and each inlined function's breakpoint to count their stops:
here in the library's sources, built with the program.

A `while` test before its loop inside a `for (;;)`, whose exit the compiler also made the latch of the `for (;;)`
(the library's quicksort at -O2): the test runs each time control comes into its loop, once for each turn of the
`for (;;)`, and heads no loop around its own (the count saw it once a call).

  $ src=$BUILD/runtime/newlib/libc/search/qsort.c
  $ line=$(grep -n 'while (pb <= pc && (cmp_result = CMP(thunk, pb, a)) <= 0)' $src | cut -d: -f1)
  $ cat > sort.c <<'END'
  > #include <stdlib.h>
  > int v[8] = {5, 3, 9, 1, 7, 2, 8, 4};
  > static int order(const void *a, const void *b) { return *(const int *)a - *(const int *)b; }
  > int main(void)
  > {
  >   qsort(v, 8, sizeof v[0], order);
  >   return v[0] != 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -c $src -I$(dirname $src) -o qsort.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 sort.c qsort.o -o sort
  $ line-entries --list sort qsort.c > counts; echo $?
  0
  $ grep "^qsort.c:$line:" counts | sed -E "s/^qsort.c:$line:/qsort.c:LINE:/; s/ \(at [^)]*\)//g"
  qsort.c:LINE: entered 3 times, break stops 3

At -Og the compiler copies the test to the end of the `for (;;)` body, after the lines written below the `while`:
control comes into the test there after it left the statement, a new pass (the count saw one pass a call, and called
the stops there late).

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c $src -I$(dirname $src) -o qsort-Og.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og sort.c qsort-Og.o -o sort-Og
  $ line-entries --list sort-Og qsort.c > counts; echo $?
  0
  $ grep "^qsort.c:$line:" counts | sed -E "s/^qsort.c:$line:/qsort.c:LINE:/; s/ \(at [^)]*\)//g"
  qsort.c:LINE: entered 3 times, break stops 3

The library's square root at -O2 and -Os, given by its path: the compiler rotates each `while (r != 0)` loop so that
the test lies in the middle of the loop, under the body's rows. A `while` line runs once each time control comes into
its loop, wherever its test lies (the count saw it each turn, 22 and 32 times a call).

  $ src=$BUILD/runtime/newlib/libm/math/e_sqrt.c
  $ cat > sq.c <<'END'
  > double __ieee754_sqrt(double);
  > volatile double in[3] = {2.0, 10.0, 0.5}, out;
  > int main(void)
  > {
  >   for (int i = 0; i < 3; i++)
  >     out = __ieee754_sqrt(in[i]);
  >   return 0;
  > }
  > END
  $ for level in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level -c $src -I$BUILD/runtime/newlib/libm/common -o e_sqrt.o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level sq.c e_sqrt.o -o sq
  >   line-entries --list sq $src > counts
  >   grep -n 'while(r!=0)' $src | cut -d: -f1 | while read line; do
  >     grep "^e_sqrt.c:$line:" counts | sed -E "s/^e_sqrt.c:$line:/e_sqrt.c:LINE:/; s/ \(at [^)]*\)//g"
  >   done
  > done | sort | uniq -c
        4 e_sqrt.c:LINE: entered 3 times, break stops 3

The library's string-to-number conversion at -O0, given by its path: the row of `} else if (c == '+')` begins with
the jump out of the `if` branch before it, and the test after that jump is reached by the branch past it. The test
is the line's code: the line runs once for each number that does not begin with `-`, and once more for the jump
(the count took the test for code of no line and counted only the jump).

  $ src=$BUILD/runtime/newlib/libc/stdlib/strtol.c
  $ line=$(grep -n "} else if (c == '+')" $src | cut -d: -f1)
  $ cat > num.c <<'END'
  > #include <stdlib.h>
  > volatile long sink;
  > int main(void)
  > {
  >   sink = strtol(" 42", 0, 10) + strtol("+7", 0, 10) + strtol("-3", 0, 10) + strtol("19", 0, 0);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -c $src -I$(dirname $src) -o strtol.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 num.c strtol.o -o num
  $ line-entries --list num $src > counts; echo $?
  0
  $ grep "^strtol.c:$line:" counts | sed -E "s/^strtol.c:$line:/strtol.c:LINE:/; s/ \(at [^)]*\)//g"
  strtol.c:LINE: entered 4 times, break stops 4

The library's strchr at -Og, given by its path: the `for` that builds the mask has its test laid out between its
body's two rows, and the branch back under the body's row. A `for` line runs once a loop however its loop is laid
out, where the loop is all the statement's code (the count saw it each turn).

  $ src=$BUILD/runtime/newlib/libc/string/strchr.c
  $ line=$(grep -n 'for (j = 8; j < LBLOCKSIZE \* 8; j <<= 1)' $src | cut -d: -f1)
  $ cat > find.c <<'END'
  > #include <string.h>
  > volatile char *sink;
  > char text[] = "the quick brown fox jumps over the lazy dog";
  > int main(void)
  > {
  >   sink = strchr(text, 'q');
  >   sink = strchr(text + 5, 'z');
  >   sink = strchr(text, '!');
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c $src -I$(dirname $src) -o strchr.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og find.c strchr.o -o find
  $ line-entries --list find $src > counts; echo $?
  0
  $ grep "^strchr.c:$line:" counts | sed -E "s/^strchr.c:$line:/strchr.c:LINE:/; s/ \(at [^)]*\)//g"
  strchr.c:LINE: entered 3 times, break stops 3

Given by its name alone, a source is read where the debugger finds it: by the directory and the name of the unit
that names it. The same strchr built from the library's folder, by a name relative to it, counts as above (without
the source's loop statements, the count saw the `for` line each turn).

  $ here=$PWD
  $ (cd $BUILD/runtime &&
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c newlib/libc/string/strchr.c -Inewlib/libc/string -o "$here"/named.o)
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og find.c named.o -o named
  $ line-entries --list named strchr.c > counts; echo $?
  0
  $ grep "^strchr.c:$line:" counts | sed -E "s/^strchr.c:$line:/strchr.c:LINE:/; s/ \(at [^)]*\)//g"
  strchr.c:LINE: entered 3 times, break stops 3

A `while` whose loop goes back round only by a conditional branch, the compiler's copy of a test at the bottom, runs
once each time control comes into its loop, as at -O0, where the only way back is its own jump to the test (a
`continue` of another line comes into the test anew, as in skip.c above): the library's byte copier `while (len0--)`
at -Og, its decrement at the loop's head and its test below the copy's store, and its `while (UNALIGNED (str))` at
-O2, whose body's test goes back to it (the count saw each turn). And a body line whose code runs again after a test
of the loop statement around it ran is in its next turn: at -O2 the first turn's `if (!*str)` lies before the loop,
and the loop's own copy of it after the `while` test (the count took both for one pass).

  $ src=$BUILD/runtime/newlib/libc/string
  $ cat > copy.c <<'END'
  > #include <string.h>
  > volatile size_t sink;
  > char from[] = "the quick brown fox jumps", to[32];
  > int main(void)
  > {
  >   memcpy(to, from + 1, 5);
  >   memcpy(to + 3, from, 3);
  >   sink = strlen(from + 1);
  >   sink = strlen(from + 3);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -c $src/memcpy.c -I$src -o memcpy.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -c $src/strlen.c -I$src -o strlen.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og -fno-builtin copy.c memcpy.o strlen.o -o copy
  $ line-entries --list copy $src/memcpy.c $src/strlen.c > counts; echo $?
  0
  $ copying=$(grep -n "while (len0--)" $src/memcpy.c | tail -1 | cut -d: -f1)
  $ aligning=$(grep -n 'while (UNALIGNED (str))' $src/strlen.c | cut -d: -f1)
  $ for line in memcpy.c:$copying strlen.c:$aligning strlen.c:$((aligning + 2)); do
  >   grep "^$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  > done
  memcpy.c:LINE: entered 2 times, break stops 2
  strlen.c:LINE: entered 2 times, break stops 2
  strlen.c:LINE: entered 4 times, break stops 4

A loop inside the line's own statement is none around it: at -O2 the library's `while (length--)` byte copier is
unrolled by four, its remainder after it, and coming back to the test between the two, after the unrolled loop went
round, goes on with the pass (the count saw a new one there).

  $ cat > move.c <<'END'
  > #include <string.h>
  > char buf[32] = "the quick brown fox jumps";
  > int main(void)
  > {
  >   memmove(buf, buf + 3, 13);
  >   memmove(buf + 1, buf + 6, 10);
  >   return buf[0] != ' ';
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -c $src/memmove.c -I$src -o memmove.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -fno-builtin move.c memmove.o -o move
  $ line-entries --list move $src/memmove.c > counts; echo $?
  0
  $ line=$(grep -n 'while (length--)' $src/memmove.c | tail -1 | cut -d: -f1)
  $ grep "^memmove.c:$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  memmove.c:LINE: entered 2 times, break stops 2

Control that comes from a line written before a `while` straight into a line of its body, past the test that the
compiler knew to hold, is a pass over the `while` line: the library's word compare `while (n >= LBLOCKSIZE)` is
entered by a jump into its body, where the first words differ and the loop never goes round (the count saw no pass).

  $ cat > cmp.c <<'END'
  > #include <string.h>
  > volatile int sink;
  > int a[2] = {1, 2}, b[2] = {3, 2};
  > int main(void)
  > {
  >   sink = memcmp(a, b, sizeof a);
  >   return 0;
  > }
  > END
  $ line=$(grep -n 'while (n >= LBLOCKSIZE)' $src/memcmp.c | cut -d: -f1)
  $ for level in -Og -O2; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level -c $src/memcmp.c -I$src -o memcmp.o
  >     sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -fno-builtin cmp.c memcmp.o -o cmp
  >     line-entries --list cmp $src/memcmp.c > counts; echo $?
  >     grep "^memcmp.c:$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  >   } > memcmp$level.out
  > done
  $ cat memcmp-Og.out
  0
  memcmp.c:LINE: entered 1 times, break stops 1
  $ cmp memcmp-Og.out memcmp-O2.out

A location that stopped less often than it ran, and no more often than passes began there, stops only where they
begin: the library's cosine at -Os gives the negation that `case 1:` and `case 2:` share the row of `case 2:`'s line;
`case 1:` runs on into it, a pass over that line, and `case 2:` jumps to it inside its own pass, where the line's
breakpoint does not stop again (the count called a stop there late).

  $ src=$BUILD/runtime/newlib/libm/math/s_cos.c
  $ cat > wave.c <<'END'
  > #include <math.h>
  > volatile double sink, at[] = {2.0, 3.5};
  > int main(void)
  > {
  >   for (int i = 0; i < 2; i++)
  >     sink += cos(at[i]);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os -c $src -I$(dirname $src)/../common -o s_cos.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 wave.c s_cos.o -lm -o wave
  $ line-entries --list wave $src > counts; echo $?
  0
  $ line=$(grep -n 'case 2: return -__kernel_cos' $src | cut -d: -f1)
  $ grep "^s_cos.c:$line:" counts | sed -E "s/:[0-9]+:/:LINE:/; s/ \(at [^)]*\)//g"
  s_cos.c:LINE: entered 2 times, break stops 2
