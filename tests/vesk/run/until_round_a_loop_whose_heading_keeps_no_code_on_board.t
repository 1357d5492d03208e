`until` at the last statement of a `case` inside `for (;;)`, whose heading keeps no code where a turn begins: the
compiler lays the turn out to begin with the body's first line, the fetch of the next operation, and the case's
last store runs straight on into it (-O2) or jumps back to it (`break;`, -Os). Unoptimised code comes round through
the `for` line's jump back, and `until` stops there, then runs until the loop is left. `until` stopped two turns
later in another case's line instead (-O2, -Os), or ran the whole loop at once (-Og): the way into the next turn's
fetch was taken for going back round the loop, and so was every later turn's until a case line that was not.

Now the stop where control comes round to the head shows the `for` line, before the turn's first line runs (`pc` is
still 2, as at -O0), for `until`, `next` and `step` alike; `next` and `step` from it come at once to the fetch, and
`until` from it runs over the loop until the loop is left, to the first line outside it: over the loop's code, and
over the default case's work that the compiler laid out past the loop's way out, as -O0 lays the `return` inside the
loop's code, before the `for` line's jump back (it stopped at the case's lines, 54 and 55, at -O2 and -Os).

  $ cat > dispatch.c <<'EOF'
  > volatile int sink;
  > enum { PUSH, ADD, MUL, JNZ, DUP, POP, HALT };
  > struct node { int v; struct node *next; };
  > static struct node pool[4] = {{1, &pool[1]}, {2, &pool[2]}, {3, 0}, {9, 0}};
  > static inline int fast_add(int a, int b, int *ovf)
  > {
  >   int r;
  >   if (__builtin_add_overflow(a, b, &r)) {
  >     *ovf = 1;
  >     return 0;
  >   }
  >   return r;
  > }
  > static inline int list_sum(const struct node *n)
  > {
  >   int s = 0;
  >   while (n) {
  >     s += n->v;
  >     n = n->next;
  >   }
  >   return s;
  > }
  > __attribute__((noinline)) int run(const int *code)
  > {
  >   int stack[16], sp = 0, pc = 0, ovf = 0;
  >   for (;;) {
  >     int op = code[pc++];
  >     switch (op) {
  >     case PUSH:
  >       stack[sp++] = code[pc++];
  >       break;
  >     case ADD:
  >       sp--;
  >       stack[sp - 1] = fast_add(stack[sp - 1], stack[sp], &ovf);
  >       break;
  >     case MUL:
  >       sp--;
  >       stack[sp - 1] *= stack[sp];
  >       break;
  >     case JNZ: {
  >       int t = code[pc++];
  >       if (stack[--sp])
  >         pc = t;
  >       break;
  >     }
  >     case DUP:
  >       stack[sp] = stack[sp - 1];
  >       sp++;
  >       break;
  >     case POP:
  >       sp--;
  >       break;
  >     default:
  >       sink = list_sum(pool) + ovf;
  >       return stack[sp - 1];
  >     }
  >   }
  > }
  > static const int prog[] = {PUSH, 3, DUP, PUSH, -1, ADD, DUP, JNZ, 2, POP, PUSH, 7, PUSH, 6, MUL, HALT};
  > int main(void)
  > {
  >   int r = run(prog);
  >   sink = r;
  >   return 0;
  > }
  > EOF
  $ . "$TESTDIR/../on_board.sh"
  $ build_levels dispatch dispatch.c

`break;` (31) keeps code only at -O0 and -Os.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o until: $(lines dispatch$o 30 until 3)  mi: $(stops dispatch$o '-break-insert 30' -exec-continue -break-delete -exec-until -exec-until -exec-until)"
  >   echo "$o next: $(lines dispatch$o 30 next 3)  step: $(lines dispatch$o 30 step 3)  next 2: $(lines dispatch$o 30 'next 2' 1)"
  > done
  -O0 until: 31 26 63  mi: run:30 run:31 run:26 main:63
  -O0 next: 31 26 27  step: 31 26 27  next 2: 26
  -Og until: 26 58 63  mi: run:30 run:26 run:58 main:63
  -Og next: 26 27 28  step: 26 27 28  next 2: 27
  -O2 until: 26 58 63  mi: run:30 run:26 run:58 main:63
  -O2 next: 26 27 28  step: 26 27 28  next 2: 27
  -Os until: 31 26 58  mi: run:30 run:31 run:26 run:58
  -Os next: 31 26 27  step: 31 26 27  next 2: 26

A step from the line before the loop enters it at that head: unoptimised code runs on into the `for` line's jump into
the loop, and the step stops there first, and so does `until`, which from there goes on to the turn's first line
(that stop is no jump back, and no turn has run).

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o next: $(lines dispatch$o 25 next 3)  step: $(lines dispatch$o 25 step 3)  until: $(lines dispatch$o 25 until 3)  next 2: $(lines dispatch$o 25 'next 2' 1)"
  >   echo "$o mi: $(stops dispatch$o '-break-insert 25' -exec-continue -break-delete -exec-next -exec-step -exec-until -exec-next)"
  > done
  -O0 next: 26 27 28  step: 26 27 28  until: 26 27 28  next 2: 27
  -O0 mi: run:25 run:26 run:27 run:28 run:30
  -Og next: 26 27 28  step: 26 27 28  until: 26 27 28  next 2: 27
  -Og mi: run:25 run:26 run:27 run:28 run:30
  -O2 next: 26 27 28  step: 26 27 28  until: 26 27 28  next 2: 27
  -O2 mi: run:25 run:26 run:27 run:28 run:30
  -Os next: 26 27 28  step: 26 27 28  until: 26 27 28  next 2: 27
  -Os mi: run:25 run:26 run:27 run:28 run:30

So too where the step comes round out of the inlined `fast_add` of ADD's case (12 has no code of its own at these
levels; at -Og the copy is left into code of no line on the way to the head).

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(stops dispatch$o '-break-insert 34' -exec-continue -break-delete -exec-step -exec-step -exec-step -exec-step -exec-step)"
  > done
  -O0: run:34 fast_add:8 fast_add:12 fast_add:13 run:35 run:26
  -Og: run:34 fast_add:8 fast_add:13 run:26 run:27 run:28
  -O2: run:34 fast_add:8 fast_add:13 run:35 run:26 run:27
  -Os: run:34 fast_add:8 fast_add:13 run:35 run:26 run:27

From the `for` line's stop (the first `until` at -Og and -O2, the second at -O0 and -Os), no turn has run: the next
operation is the first `DUP`. `next` and `step` go on with it, and `until` leaves the loop.

  $ for o in -O0 -Og -O2 -Os; do
  >   case $o in -O0 | -Os) to=(-ex until -ex until) mi=(-exec-until -exec-until) ;; *) to=(-ex until) mi=(-exec-until) ;; esac
  >   echo "$o: $(vesk dispatch$o -ex 'break 30' -ex continue -ex delete "${to[@]}" -ex 'print pc' -ex 'print sp' | tail -n 3 | paste -sd' ')"
  >   echo "$o next: $(stops dispatch$o '-break-insert 30' -exec-continue -break-delete "${mi[@]}" -exec-next -exec-next -exec-next)"
  >   echo "$o step: $(stops dispatch$o '-break-insert 30' -exec-continue -break-delete "${mi[@]}" -exec-step -exec-step)"
  >   echo "$o advance: $(stops dispatch$o '-break-insert 30' -exec-continue -break-delete "${mi[@]}" '-exec-until 33' -exec-until)"
  > done
  -O0: 26\t  for (;;) { $1 = 2 $2 = 1 (esc)
  -O0 next: run:30 run:31 run:26 run:27 run:28 run:47
  -O0 step: run:30 run:31 run:26 run:27 run:28
  -O0 advance: run:30 run:31 run:26 run:33 run:34
  -Og: 26\t  for (;;) { $1 = 2 $2 = 1 (esc)
  -Og next: run:30 run:26 run:27 run:28 run:47
  -Og step: run:30 run:26 run:27 run:28
  -Og advance: run:30 run:26 run:33 run:34
  -O2: 26\t  for (;;) { $1 = 2 $2 = 1 (esc)
  -O2 next: run:30 run:26 run:27 run:28 run:47
  -O2 step: run:30 run:26 run:27 run:28
  -O2 advance: run:30 run:26 run:33 run:34
  -Os: 26\t  for (;;) { $1 = 2 $2 = 1 (esc)
  -Os next: run:30 run:31 run:26 run:27 run:28 run:47
  -Os step: run:30 run:31 run:26 run:27 run:28
  -Os advance: run:30 run:31 run:26 run:33 run:34

Where the compiler rotated such a loop, the turn is entered at a later line's code (the `if` of 10), and the fetch
(7) that the store of 14 runs straight on into lies inside the loop's code, no head: `until` comes to the fetch as to
a later line, and from there runs on as before. A step from 5 enters the loop at its head as in the dispatch loop
(-Og); rotated, the first fetch lies before the loop, where the stop at 5 already is (5 keeps no code), and the step
comes to the `if`.

  $ cat > scan.c <<'EOF'
  > volatile int vin[8] = {1, 2, 3, 4, 5, 6, 7, 0};
  > volatile int sink;
  > __attribute__((noinline)) int loop(void)
  > {
  >   int i = 0, s = 0;
  >   for (;;) {
  >     int v = vin[i++];
  >     if (v == 0)
  >       break;
  >     if (v & 1)
  >       s += v;
  >     else
  >       s -= v;
  >     sink = s;
  >   }
  >   return s;
  > }
  > int main(void)
  > {
  >   sink = loop();
  >   return 0;
  > }
  > EOF
  $ build_levels scan scan.c
  $ for o in -O0 -Og -O2 -Os; do echo "$o until: $(lines scan$o 14 until 3)  next: $(lines scan$o 14 next 4)  from 5: $(lines scan$o 5 next 3)"; done
  -O0 until: 6 16 21  next: 6 7 8 10  from 5: 6 7 8
  -Og until: 6 16 21  next: 6 7 8 10  from 5: 6 7 8
  -O2 until: 7 8 16  next: 7 8 10 14  from 5: 8 10 14
  -Os until: 7 8 16  next: 7 8 10 14  from 5: 8 10 14

A task loop whose turn begins with the call of an inlined copy (`q_send`, the copy hidden at its entry) around an
inner `while` over another copy's test: the step comes round to the `for` line where the inner loop is left for the
outer turn, and enters the loop there from the line before it; from that stop `step` and `next` come at once to the
call, and `step` then into the copy. The inner loop's own test, also a copy's entry at the head of its loop (-Og), is
no turn of the outer loop: it shows its own line. (213, a `break;`, keeps no code at these levels.) `until` from
212 comes round to the `for` line too, over the hidden call, and from there runs over the loop, the `return` of 218
among it, until the program ends, as at -O0 (it stopped at 218, laid out past the loop's code); at -Og the inner test
lies behind 212 in the turn, and `until` goes on over it.

  $ cp "$TESTDIR/../breakpoints/samples/i2c.c" i2c.c
  $ build_levels i2c i2c.c
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o from 212: $(lines i2c$o 212 next 4)  from 206: $(lines i2c$o 206 next 4)  until: $(lines i2c$o 206 until 3)"
  >   echo "$o mi: $(stops i2c$o '-break-insert 206' -exec-continue -break-delete -exec-next -exec-step -exec-step)" \
  >     "until from 212: $(lines i2c$o 212 until 3)"
  > done
  -O0 from 212: 213 209 207 208  from 206: 207 208 209 210  until: 207 208 209
  -O0 mi: main:206 main:207 main:208 q_send:128 until from 212: 213 209 207
  -Og from 212: 209 207 208 209  from 206: 207 208 209 210  until: 207 208 209
  -Og mi: main:206 main:207 main:208 q_send:128 until from 212: 207
  -O2 from 212: 209 207 208 209  from 206: 207 208 209 210  until: 207 208 209
  -O2 mi: main:206 main:207 main:208 q_send:128 until from 212: 209 207
  -Os from 212: 209 207 208 209  from 206: 207 208 209 210  until: 207 208 209
  -Os mi: main:206 main:207 main:208 q_send:128 until from 212: 209 207
