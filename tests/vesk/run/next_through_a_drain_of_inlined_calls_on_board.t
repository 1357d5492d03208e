A door controller drains its event queue with `while (!q_empty(&q))` (line 107) and `handle(q_get(&q));` (line
108), both inlined. At -O2 the compiler lays the `while`'s test out after the body, each case of `handle` branching
back to it, in a row it does not mark as a statement: `next` from line 108 comes there after each call and shows the
line, as -O0 does, where it took that row for more of line 108 and ran the whole drain unseen to line 104.

  $ drain() { # PROGRAM LINE EXPRESSION: at each level, the lines of six nexts from LINE, then the expression
  >   cp "$TESTDIR/../breakpoints/samples/$1.c" $1.c
  >   for o in -O0 -Og -O2 -Os; do
  >     sparc-qel-elf-pelk -specs=leon3.specs -g $o $1.c -o $1$o
  >     echo "$o: $(sparc-qel-elf-vesk -nx -q -batch $1$o -ex "target remote | leon3-monitor $1$o" -ex "break $2" \
  >       -ex continue -ex delete -ex next -ex next -ex next -ex next -ex next -ex next -ex "print $3" 2>&1 \
  >       | tail -n 7 | sed 's/\t.*//' | paste -sd' ')"
  >   done
  > }
  $ drain fsm 108 q.head
  -O0: 107 108 107 108 107 104 $1 = 3
  -Og: 107 108 107 108 107 104 $1 = 3
  -O2: 107 108 107 108 107 104 $1 = 3
  -Os: 107 108 107 108 107 104 $1 = 3

The machine interface's `-exec-next` stops at the test too.

  $ sparc-qel-elf-vesk -nx -q -i=mi fsm-O2 <<'END' | sed -n 's/^\*stopped,reason="end-stepping-range".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2/p'
  > -target-select remote | leon3-monitor fsm-O2
  > -break-insert 108
  > -exec-continue
  > -break-delete
  > -exec-next
  > -exec-next
  > -gdb-exit
  > END
  main 107
  main 108

The message queue's drain, `while (mq_pop(&q, &m)) dispatch(&m);` (lines 67 and 68), calls each message's handler
through a table. At -Og the next call of `mq_pop` is laid out after the caller's call of the handler: `next` from
line 68 comes back there and shows line 67 each time, as at -O0, and does not run the rest of the drain unseen.

  $ drain msgq 68 m.id
  -O0: 67 68 67 68 67 68 $1 = 2 '\002'
  -Og: 67 68 67 68 67 68 $1 = 2 '\002'
  -O2: 67 68 67 68 67 68 $1 = 2 '\002'
  -Os: 67 68 67 68 67 68 $1 = 2 '\002'
