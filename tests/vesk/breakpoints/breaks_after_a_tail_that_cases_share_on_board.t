A `break;` after a case's `code[n++] = read_num(&src);`, where the compiler gave the cases that read a number one
tail that stores the number and adds both bytes to `n`, and runs into the loop's test: each case's `break;` stops once
a pass, only for its own case, and after that tail has run, so that `n` is the one -O0 shows (it was one less, the
stop coming before the tail). `next` goes on to the loop's test, and `advance` and `until` come to the same stop.

  $ . "$TESTDIR/../on_board.sh"
  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   </dev/null 2>&1 | sed -e 1d -E -e 's/0x4[0-9a-f]{7}/ADDR/g'; }
  $ build_levels vmloop "$TESTDIR"/samples/vmloop/*.c -lm
  $ for o in -O0 -Og -O2 -Os; do
  >   for line in 37 42 47; do
  >     echo "$o lex.c:$line: $(vesk vmloop$o -ex "break lex.c:$line" -ex continue -ex 'print n' -ex next \
  >       -ex 'ignore 1 100' -ex continue -ex 'info breakpoints' \
  >       | sed -n -E 's/^Breakpoint 1, compile .* at .*:([0-9]+)$/stop \1/p; s/^\$1 = /n=/p; s/^([0-9]+)\t.*/\1/p;
  >           s/.*already hit ([0-9]+) times?$/\1 stops/p' | paste -sd' ')"
  >   done
  > done
  -O0 lex.c:37: stop 37 37 n=34 20 1 stops
  -O0 lex.c:42: stop 42 42 n=6 20 5 stops
  -O0 lex.c:47: stop 47 47 n=4 20 6 stops
  -Og lex.c:37: stop 37 37 n=34 20 1 stops
  -Og lex.c:42: stop 42 42 n=6 20 5 stops
  -Og lex.c:47: stop 47 47 n=4 20 6 stops
  -O2 lex.c:37: stop 37 37 n=34 20 1 stops
  -O2 lex.c:42: stop 42 42 n=6 20 5 stops
  -O2 lex.c:47: stop 47 47 n=4 20 6 stops
  -Os lex.c:37: stop 37 37 n=34 20 1 stops
  -Os lex.c:42: stop 42 42 n=6 20 5 stops
  -Os lex.c:47: stop 47 47 n=4 20 6 stops
  $ for o in -Og -O2 -Os; do
  >   for c in advance until; do
  >     echo "$o $c: $(vesk vmloop$o -ex 'break compile' -ex continue -ex "$c lex.c:47" -ex 'print n' \
  >       | sed -n -E 's/^compile .* at .*:([0-9]+)$/\1/p; s/^\$1 = /n=/p' | paste -sd' ')"
  >   done
  > done
  -Og advance: 47 n=4
  -Og until: 47 n=4
  -O2 advance: 47 n=4
  -O2 until: 47 n=4
  -Os advance: 47 n=4
  -Os until: 47 n=4

A breakpoint on the read's loop, which the test whose one way the `break;` counts goes to on its other way, takes no
pass of the `break;` with it (it counted the digit passes too: 10).

  $ for o in -O2 -Os; do
  >   echo "$o: $(vesk vmloop$o -ex 'break lex.c:42' -ex 'break lex.c:12' -ex 'ignore 1 100' -ex 'ignore 2 1000' \
  >     -ex continue -ex 'info breakpoints' | sed -n 's/.*already hit \([0-9]*\) times\{0,1\}$/\1/p' | paste -sd' ')"
  > done
  -O2: 5 19
  -Os: 5 19
