The body of a `do` without braces, `i += step_of(arr[i]);` (22), whose rows at -Og, -O2 and -Os hold the whole loop,
closing test and all, is laid out as a one-line `while (c) s++;` would be; so is an inlined search's `if (r[j] == v)`
(13) at -Og, whose row holds the whole loop where its `for` line has none. The source writes each after the loop's
heading, so each turn runs it anew: `next` shows it at each turn, `until` goes on past the loop, `advance` stops at
the next turn, and its breakpoint stops at each turn (they ran the whole loop unseen, or showed one turn of it). The
stop where the search is entered shows its `for` line, as at -O0 and -Os.

  $ cp "$TESTDIR/../breakpoints/samples/do_body.c" body.c
  $ cp "$TESTDIR/../breakpoints/samples/nest.c" nest.c
  $ . "$TESTDIR/../on_board.sh"
  $ build_levels body body.c
  $ build_levels nest nest.c

`walk(10)` turns four times, `walk(3)` once:

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o next:    $(stops body$o '-break-insert walk' -exec-continue -exec-next -exec-next -exec-next -exec-next \
  >     -exec-next -exec-next -exec-next -exec-next -exec-next)"
  >   echo "$o until:   $(stops body$o '-break-insert 22' -exec-continue -break-delete -exec-until -exec-until)"
  >   echo "$o advance: $(stops body$o '-break-insert walk' -exec-continue '-exec-until 22' '-exec-until 22')"
  >   echo "$o break 22: $(hits body$o 22), break 21: $(hits body$o 21)"
  > done
  -O0 next:    walk:20 walk:21 walk:22 walk:23 walk:22 walk:23 walk:22 walk:23 walk:22 walk:23
  -O0 until:   walk:22 walk:23 walk:24
  -O0 advance: walk:20 walk:22 walk:22
  -O0 break 22: 5, break 21: 2
  -Og next:    walk:20 walk:22 walk:22 walk:22 walk:22 walk:24 walk:25 walk:24 walk:25 walk:24
  -Og until:   walk:22 walk:24 walk:25
  -Og advance: walk:20 walk:22 walk:22
  -Og break 22: 5, break 21: 2
  -O2 next:    walk:20 walk:22 walk:22 walk:22 walk:22 walk:24 walk:25 walk:24 walk:25 walk:24
  -O2 until:   walk:22 walk:24 walk:25
  -O2 advance: walk:20 walk:22 walk:22
  -O2 break 22: 5, break 21: 2
  -Os next:    walk:20 walk:22 walk:22 walk:22 walk:22 walk:24 walk:25 walk:24 walk:25 walk:24
  -Os until:   walk:22 walk:24 walk:25
  -Os advance: walk:20 walk:22 walk:22
  -Os break 22: 5, break 21: 2

The search runs 37 turns in 8 calls. At -O2 the compiler unrolls it, and each call is one pass.

  $ for o in -O0 -Og -Os; do
  >   echo "$o next: $(stops nest$o '-break-insert find' -exec-continue -exec-next -exec-next -exec-next -exec-next)"
  >   echo "$o break 13: $(hits nest$o 13), break 12: $(hits nest$o 12), break find: $(hits nest$o find)"
  > done
  -O0 next: find:12 find:13 find:12 find:13 find:12
  -O0 break 13: 37, break 12: 8, break find: 8
  -Og next: find:12 find:13 find:13 find:13 find:13
  -Og break 13: 37, break 12: 8, break find: 8
  -Os next: find:12 find:13 find:12 find:13 find:12
  -Os break 13: 37, break 12: 8, break find: 8

Where the source cannot be read, the code alone tells the line from a one-line loop no more than before: the line
runs once each time control comes into its loop.

  $ mv body.c elsewhere.c
  $ echo "-Og break 22: $(hits body-Og 22)"
  -Og break 22: 2

A loop body's statement whose work the compiler put in code of no line: `t += i * j;` (8) became a move of the
product into the register that the way back adds in line 6's row, on the way that the `if` does not take to its
`continue;`. Its breakpoint stops there, on each turn that runs it; `next` and `step` come to it there too, as -O0
shows it, and the counted form ends where as many single steps do. The `continue;` (7) has no code: the `if`'s branch
to the way back is its jump, and its breakpoint stops at that branch on the way that it takes. `next` and `step` come
to it there on that way, as -O0 shows it after the test, and not on the other way; the braces, which do no work, are
not shown.

  $ cat > matrix.c <<'EOF'
  > __attribute__((noinline)) int matrix(int n)
  > {
  >   int i, j, t = 0;
  >   for (i = 0; i < n; i++)
  >     for (j = 0; j < n; j++) {
  >       if (i == j)
  >         continue;
  >       t += i * j;
  >     }
  >   return t;
  > }
  > volatile int sink;
  > int main(void)
  > {
  >   sink = matrix(4);
  >   return 0;
  > }
  > EOF
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o matrix.c -o matrix$o
  >   echo "$o next: $(lines matrix$o matrix next 12)  break 8: $(hits matrix$o 8)"
  > done
  -O0 next: 4 5 6 7 5 6 8 9 5 6 8 9  break 8: 12
  -Og next: 5 6 7 5 6 8 5 6 8 5 6 8  break 8: 12
  -O2 next: 5 6 7 5 6 8 5 6 8 5 6 8  break 8: 12
  -Os next: 5 6 7 5 6 8 5 6 8 5 6 8  break 8: 12
  $ for o in -Og -O2 -Os; do
  >   echo "$o step: $(lines matrix$o matrix step 8)  next 5: $(lines matrix$o matrix 'next 5' 1)"
  >   echo "$o mi: $(stops matrix$o '-break-insert matrix' -exec-continue -exec-next -exec-next -exec-next -exec-next -exec-next)"
  > done
  -Og step: 5 6 7 5 6 8 5 6  next 5: 6
  -Og mi: matrix:4 matrix:5 matrix:6 matrix:7 matrix:5 matrix:6
  -O2 step: 5 6 7 5 6 8 5 6  next 5: 6
  -O2 mi: matrix:4 matrix:5 matrix:6 matrix:7 matrix:5 matrix:6
  -Os step: 5 6 7 5 6 8 5 6  next 5: 6
  -Os mi: matrix:4 matrix:5 matrix:6 matrix:7 matrix:5 matrix:6

`until` from that statement goes on as `next` does, to the inner loop's `for` and then, where the inner loop is
left, to the outer one's, and not round either loop: the move lies below the loop's body, but the way back that runs
from it is no jump back, and the outer loop's count, whose row starts no statement, comes after the inner loop.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o until: $(lines matrix$o 8 until 4)  mi: $(stops matrix$o '-break-insert 8' -exec-continue -break-delete -exec-until -exec-until -exec-until)"
  > done
  -O0 until: 9 5 9 4  mi: matrix:8 matrix:9 matrix:5 matrix:9
  -Og until: 5 4 10 16  mi: matrix:8 matrix:5 matrix:4 matrix:10
  -O2 until: 5 4 10 16  mi: matrix:8 matrix:5 matrix:4 matrix:10
  -Os until: 5 4 10 16  mi: matrix:8 matrix:5 matrix:4 matrix:10

From the `if`, `until` comes to the `continue;` at its branch too, on the way it takes: that is no way back.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o until: $(lines matrix$o 6 until 4)  mi: $(stops matrix$o '-break-insert 6' -exec-continue -break-delete -exec-until -exec-until -exec-until)"
  > done
  -O0 until: 7 5 9 4  mi: matrix:6 matrix:7 matrix:5 matrix:9
  -Og until: 7 5 4 10  mi: matrix:6 matrix:7 matrix:5 matrix:4
  -O2 until: 7 5 4 10  mi: matrix:6 matrix:7 matrix:5 matrix:4
  -Os until: 7 5 4 10  mi: matrix:6 matrix:7 matrix:5 matrix:4

A loop body's last statement, `sink = total;` (11), whose store the compiler put after the loop's test: at -Og just
before the branch back, at -O2 and -Os in its delay slot, with no row of its own there. The body's `}` (12) has no
code; its stop waits for the store and is decided where control then goes. `next` and `until` come to both, as -O0
shows them, the store's line where its breakpoint stops and the brace where its stop is decided; from the brace,
at -Og, `next` comes at once to the `for` line's test, which begins there. At -O2 and -Os the `for` line's count and
test (8) run before the store, and are shown there. The steps went from 10 to the `for` line and on, or, at -O2,
from 10 to 8 and back to 10.

  $ cat > slotend.c <<'END'
  > volatile int sink;
  > volatile int count = 5;
  > __attribute__((noinline)) int add(int a, int b) { return a + b; }
  > int main(void)
  > {
  >   int total = 0;
  >   int n = count;
  >   for (int i = 0; i < n; i++)
  >     {
  >       total += add(i, i * i);
  >       sink = total;
  >     }
  >   return total;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o slotend.c -o slotend$o
  >   echo "$o next from 12: $(lines slotend$o 12 next 5)  from 8: $(lines slotend$o 8 next 5)  until from 8: $(lines slotend$o 8 until 5)"
  >   echo "$o mi: $(stops slotend$o '-break-insert 12' -exec-continue -break-delete -exec-next -exec-next -exec-next -exec-next)"
  > done
  -O0 next from 12: 8 10 11 12 8  from 8: 10 11 12 8 10  until from 8: 10 11 12 8 13
  -O0 mi: main:12 main:8 main:10 main:11 main:12
  -Og next from 12: 8 10 11 12 8  from 8: 10 11 12 8 10  until from 8: 10 11 12 8 13
  -Og mi: main:12 main:8 main:10 main:11 main:12
  -O2 next from 12: 10 8 11 12 10  from 8: 10 8 11 12 10  until from 8: 10 8 11 12 13
  -O2 mi: main:12 main:10 main:8 main:11 main:12
  -Os next from 12: 10 8 11 12 10  from 8: 10 8 11 12 10  until from 8: 10 8 11 12 13
  -Os mi: main:12 main:10 main:8 main:11 main:12
