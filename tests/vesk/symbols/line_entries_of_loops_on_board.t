scripts/line-entries traces a program on the board one instruction at a time, counts the passes over each line's
code and over each inlined copy, and sets each line's and each inlined function's breakpoint to count their stops:
here where loops, kept or unrolled, have their tests, latches and bodies.

The test that closes a `do` loop is written after the loop's body: it runs each turn, as its breakpoint stops, where
a `for` line whose test follows the body runs once a loop. Five turns and one make six.

  $ cat > build.c <<'END'
  > struct node { int v; struct node *next; } nodes[8];
  > volatile int vin[8] = {4, 8, 15, 16, 23, 42, 7, 1};
  > __attribute__((noinline)) struct node *build(int n)
  > {
  >   struct node *head = 0;
  >   int i = 0;
  >   do {
  >     nodes[i].v = vin[i];
  >     nodes[i].next = head;
  >     head = &nodes[i];
  >   } while (++i < n);
  >   return head;
  > }
  > int main(void)
  > {
  >   return build(5)->v + build(1)->v == 0;
  > }
  > END
  $ for level in -O0 -O2; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level build.c -o build$level
  >     line-entries --list build$level build.c | grep -E '^build.c:11:' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  >   } > build$level.out
  > done
  $ cat build-O0.out
  build.c:11: entered 6 times (at ADDR), break stops 6 (at ADDR)
  $ cmp build-O0.out build-O2.out

A line whose code lies on both sides of its loop's latch runs once a turn: at -Og the sum of `changed += f(a[i]);`
is laid out in the latch of its `for`, before the test, and the load of the next element after it.

  $ cat > apply.cc <<'END'
  > int data[7] = {3, -4, 12, 7, 0, 25, -1};
  > volatile int sink;
  > template <typename F> static inline int apply_all(const int *a, int n, F f)
  > {
  >   int changed = 0;
  >   for (int i = 0; i < n; i++)
  >     changed += f(a[i]);
  >   return changed;
  > }
  > __attribute__((noinline)) int run(int rounds)
  > {
  >   int hits = 0;
  >   for (int r = 0; r < rounds; r++)
  >     hits += apply_all(data, 7, [r](int x) { return x + r > 4; });
  >   return hits;
  > }
  > int main()
  > {
  >   sink = run(3);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og apply.cc -o apply
  $ line-entries --list apply apply.cc > counts; echo $?
  0
  $ grep -E '^apply.cc:(7|14):' counts | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  apply.cc:7: entered 21 times (at ADDR), break stops 21 (at ADDR)
  apply.cc:14: entered 24 times (at ADDR, ADDR), break stops 24 (at ADDR, ADDR)

So does a line whose turn begins where control comes back round its loop: at -Og the sum of the line is laid out
before the loop's test, which goes back to the line's first load.

  $ cat > turns.c <<'END'
  > volatile int sink;
  > volatile int vals[3] = {4, -2, 7};
  > static inline int absv(int v) { return v < 0 ? -v : v; }
  > static inline int weight(int v)
  > {
  >   switch (v & 3) {
  >   case 0: return 1;
  >   case 1: return v;
  >   case 2: return absv(v) * 2;
  >   default: return -v;
  >   }
  > }
  > int main(void)
  > {
  >   int k = sink;
  >   for (int j = 0; j < 3; j++)
  >     k += weight(vals[j]) + (sink ? 1 : absv(k));
  >   sink = k;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og turns.c -o turns
  $ line-entries --list turns turns.c | grep -E '^turns.c:17:' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  turns.c:17: entered 3 times (at ADDR), break stops 3 (at ADDR)

Code that the line table gives a line but that is not its code is code of no line. An inlined binary search called
twice on one line at -Og: each copy's exit test and latch, where the body's paths join, lie after the copy's ranges,
the first in the row of the caller's opening line, though control never comes there from that row's start; only the
copy leads there and they lead back into it, so they are the copy's, and its `while` line, the test at the loop's head
that leaves the loop, heads it once a call, however the body comes back round (the count saw 5 calls and 5 passes
over line 6, and the caller's opening line again at each turn).

  $ cp "$TESTDIR/samples/find.c" find.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og find.c -o find
  $ line-entries --list find find.c > counts; echo $?
  0
  $ grep -E '^(find.c:(6|15|16):|find:)' counts | sed -E 's/ \(at [^)]*\)//g'
  find.c:6: entered 2 times, break stops 2
  find.c:15: entered 1 times, break stops 1
  find.c:16: entered 1 times, break stops 1
  find: 2 copies, entered 2 times, break find stops 2 at 2 locations; break * where its calls began stops 5 at 2 places inside the copy's own loop for 2 calls begun there (each turn)

So is the code of a function's opening line that a loop holds: at -Os the row of `{` holds the set-up and the head of
the outer loop, an inlined loop's set-up. The opening line runs once a call, and the `for` line, the loop's latch and
test, once a loop (the count saw each 4 times a call).

  $ cp "$TESTDIR/../breakpoints/samples/nest.c" nest.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os nest.c -o nest
  $ line-entries --list nest nest.c > counts; echo $?
  0
  $ grep -E '^nest.c:(19|21):' counts | sed -E 's/ \(at [^)]*\)//g'
  nest.c:19: entered 2 times, break stops 2
  nest.c:21: entered 2 times, break stops 2

A `while` line that heads its loop is the next turn's test wherever control comes back to it from the body: at -O0
through the `b` of its own after the body, and from each `continue`; a stop at the test after only that `b` ran is
in time (the count saw the line once for the turns that end at the `b`, and called the stops there late).

  $ cat > skip.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int skip(const char *s)
  > {
  >   int n = 0;
  >   while (*s) {
  >     if (*s == ' ') {
  >       s++;
  >       continue;
  >     }
  >     n++;
  >     s++;
  >   }
  >   return n;
  > }
  > int main(void)
  > {
  >   sink = skip("a b  c");
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 skip.c -o skip
  $ line-entries --list skip skip.c > counts; echo $?
  0
  $ grep -E '^skip.c:(5|8|11):' counts | sed -E 's/ \(at [^)]*\)//g'
  skip.c:5: entered 7 times, break stops 7
  skip.c:8: entered 3 times, break stops 3
  skip.c:11: entered 3 times, break stops 3

A stack pushed in a loop, whose full stack is popped into an accumulator, and emptied after the loop. At -Og the
accumulator's stores of the last call in the `while` loop are sunk below it: no call (the count saw one more call of
`add` a round); the argument of `push`, of the call line, is computed after `push`'s test and before its store, laid out
before the test: one call (the count saw two). At -Os the set-up of `push` for every call is hoisted before the loops:
code of no line of the caller; `push`'s test at the inner loop's head is no test that heads the loop, which runs the
caller's code (the count saw a pass over the line at each reload of the top for the next turn); and the inner loop's
body goes back to the test and, where it pops, to the increment before it, two heads of one loop that the `for` line
controls (the count saw the line again where the body came back through the other head). Both levels count the same.

  $ cat > stack.cc <<'END'
  > volatile int seed = 5;
  > struct Acc {
  >   long total = 0;
  >   int count = 0;
  >   void add(int v) { total += v; ++count; }
  > };
  > template <typename T, unsigned N> struct Stack {
  >   T items[N];
  >   unsigned top = 0;
  >   bool push(const T &v)
  >   {
  >     if (top == N) return false;
  >     items[top++] = v;
  >     return true;
  >   }
  >   T pop() { return top ? items[--top] : T(); }
  >   bool empty() const { return top == 0; }
  > };
  > int data[7] = {3, -4, 12, 7, 0, 25, -1};
  > Stack<int, 4> st;
  > Acc acc;
  > __attribute__((noinline)) int run(int rounds)
  > {
  >   for (int r = 0; r < rounds; r++) {
  >     for (int i = 0; i < 7; i++)
  >       if (!st.push(data[i] + r)) acc.add(st.pop());
  >     while (!st.empty()) acc.add(st.pop() * seed);
  >   }
  >   return acc.count;
  > }
  > int main()
  > {
  >   return run(3) == 0;
  > }
  > END
  $ for level in -Og -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level stack.cc -o stack$level
  >   line-entries --list stack$level stack.cc > counts
  >   grep -E '^(stack.cc:(5|12|13|25):|Acc::add|Stack<int, 4u>::push)' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        2 Acc::add(int): 2 copies, entered 15 times
        2 Stack<int, 4u>::push(int const&): 1 copies, entered 21 times
        2 stack.cc:12: entered 21 times
        2 stack.cc:13: entered 15 times
        2 stack.cc:25: entered 3 times
        2 stack.cc:5: entered 15 times

The inner `for` line's breakpoint stops once a loop, where each round comes into it, though the pop path comes back
to its increment at the loop's head.

  $ for level in -Og -Os; do
  >   { sparc-qel-elf-vesk -nx -q -batch stack$level -ex "target remote | leon3-monitor stack$level" -ex 'break 25' \
  >       -ex 'ignore 1 100000' -ex continue -ex 'info breakpoints' 2>&1 | sed -n 's/.*already hit \([0-9]*\) times\{0,1\}/\1/p'
  >   } > stops25$level.out
  > done
  $ cat stops25-Og.out
  3
  $ cmp stops25-Og.out stops25-Os.out

Lines laid out in parts inside one turn: the first line of a `do` body, around the next line's store; a body line
whose sum the compiler put at the top of the next turn, before the loop's test, an inlined call that is no line of
the loop's written before it; and that call's copy, run straight on into from the body line: each line runs once a
turn and the copy once a test (the count saw the first two twice a turn, and at -Os one call fewer).

  $ cat > parts.c <<'END'
  > volatile int sink;
  > volatile int vin[6] = {3, 1, 4, 1, 5, 9};
  > struct node { int v; struct node *next; };
  > static struct node nodes[6];
  > struct it { const char *s; int pos; };
  > static inline int next(struct it *t, char *out)
  > {
  >   if (!t->s[t->pos])
  >     return 0;
  >   *out = t->s[t->pos++];
  >   return 1;
  > }
  > __attribute__((noinline)) int count(const char *w)
  > {
  >   struct it t = {w, 0};
  >   char c;
  >   int v = 0;
  >   while (next(&t, &c))
  >     v += c == 'a';
  >   return v;
  > }
  > __attribute__((noinline)) int build(int n)
  > {
  >   struct node *head = 0;
  >   int i = 0;
  >   do {
  >     nodes[i].v = vin[i];
  >     nodes[i].next = head;
  >     head = &nodes[i];
  >   } while (++i < n);
  >   return head->v;
  > }
  > int main(void)
  > {
  >   sink = count("banana") + count("ab") + build(5) + build(1);
  >   return 0;
  > }
  > END
  $ for level in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level parts.c -o parts$level
  >   line-entries --list parts$level parts.c > counts; echo $?
  >   grep -E '^(parts.c:(8|19|27):|next)' counts | sed -E 's/ \(at [^)]*\)//g'
  > done | sort | uniq -c
        3 0
        3 next: 1 copies, entered 10 times, break next stops 10 at 2 locations; break * where its calls began stops 10 for 10 calls begun there
        3 parts.c:19: entered 8 times, break stops 8
        3 parts.c:27: entered 6 times, break stops 6
        3 parts.c:8: entered 10 times, break stops 10

A loop body's line that the compiler gave the loop statement's test and latch, read from the source given: the one
line of a `do` body whose row also holds the closing test, and the `if` of an inlined search whose `for` line kept
no code (at -O2 the search is kept a loop). Each runs once a turn, at every level (the count took each for a loop of
the line's own, once a loop, and at -O0 the `do` body's line for one that controls its loop).

  $ cat > body.c <<'END'
  > volatile int sink;
  > int arr[10] = {5, 3, 8, 1, 9, 2, 7, 4, 6, 0};
  > int mat[2][5] = {{1, 2, 3, 4, 5}, {9, 8, 7, 6, 5}};
  > static inline int step_of(int v) { return v & 1 ? 3 : 1; }
  > static inline int find(const int *r, int n, int v)
  > {
  >   for (int j = 0; j < n; j++)
  >     if (r[j] == v)
  >       return j;
  >   return -1;
  > }
  > __attribute__((noinline)) int walk(int n)
  > {
  >   int i = 0;
  >   do
  >     i += step_of(arr[i]);
  >   while (i < n);
  >   return i;
  > }
  > __attribute__((noinline)) int scan(int v)
  > {
  >   int hits = 0;
  >   for (int i = 0; i < 2; i++)
  >     if (find(mat[i], 5, v) >= 0)
  >       hits++;
  >   return hits;
  > }
  > int main(void)
  > {
  >   sink = walk(10) + walk(3) + scan(5) + scan(7);
  >   return 0;
  > }
  > END
  $ for level in -O0 -Og '-O2 -fno-unroll-loops' -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level body.c -o body
  >   line-entries --list body body.c > counts
  >   grep -E '^body.c:(8|16):' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        4 body.c:16: entered 5 times
        4 body.c:8: entered 18 times

A `while` inside a `for (;;)` whose test the compiler made the head of both loops, read from the source given: the
`while` line runs each time control comes into its loop (from the code before, or from the `for (;;)` going round),
and going round its own loop goes on with that pass; the `for (;;)` line, whose code is only its jump back, runs once
a call (the count saw the `while` each turn of either loop, and the `for (;;)` at each jump back).

  $ cp "$TESTDIR/../breakpoints/samples/parse.c" words.c
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level words.c -o words
  >   line-entries --list words words.c > counts
  >   grep -E '^words.c:(21|22):' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        4 words.c:21: entered 2 times
        4 words.c:22: entered 8 times

A ring drained by `while (rb_get(&g, &c))`, with `rb_get` inlined: its source has no loop, so each way back to its
first line after a later line ran is a new call, though the drain's body is only a delay slot inside the copy's
ranges; and each line of it runs once a call, also where the compiler sank the last call's store below the drain
(the count saw one call a drain, and the store after it as one more pass over line 8).

  $ cat > drain.c <<'END'
  > struct ring { unsigned head, tail; unsigned char data[8]; };
  > static struct ring g;
  > volatile unsigned sink;
  > static inline int rb_get(struct ring *r, unsigned char *c)
  > {
  >   if (r->head == r->tail)
  >     return 0;
  >   *c = r->data[r->tail++ % 8];
  >   return 1;
  > }
  > __attribute__((noinline)) void fill(int n)
  > {
  >   for (int k = 0; k < n; k++)
  >     g.data[g.head++ % 8] = (unsigned char)(k * 3);
  > }
  > __attribute__((noinline)) unsigned sum(void)
  > {
  >   unsigned total = 0;
  >   unsigned char c;
  >   while (rb_get(&g, &c))
  >     total += c;
  >   return total;
  > }
  > __attribute__((noinline)) unsigned mix(void)
  > {
  >   unsigned total = 0;
  >   unsigned char c;
  >   while (rb_get(&g, &c))
  >     total += (c * 3u) ^ (total >> 1);
  >   return total;
  > }
  > int main(void)
  > {
  >   fill(5);
  >   sink = sum();
  >   fill(7);
  >   sink += mix();
  >   return 0;
  > }
  > END
  $ for level in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level drain.c -o drain
  >   line-entries --list drain drain.c > counts
  >   grep -E '^(drain.c:(6|8):|rb_get)' counts | sed -E 's/ \(at [^)]*\)//g; s/, break.*//'
  > done | sort | uniq -c
        2 drain.c:6: entered 14 times
        2 drain.c:8: entered 12 times
        2 rb_get: 2 copies, entered 14 times

A body line whose pass began outside the loop that holds its code there, with a test of its own that ran, begins a new
pass: the compiler peels the first turn's `if` of a `for (acc = 0;; c = *s++)` off before the loop, and the loop's own
copy of it is the next turn's (the count took the first turn in the loop for the peeled one's pass: 8 of 12). Line 8's
breakpoint is another matter: its pass begins at that peeled test, where the line has no row.

  $ cat > digits.c <<'END'
  > volatile long sink;
  > const char *volatile in[] = {"12", "7x", "x", "345", "9"};
  > __attribute__((noinline)) long num(const char *p)
  > {
  >   const unsigned char *s = (const unsigned char *)p;
  >   long acc;
  >   int c = *s++;
  >   for (acc = 0;; c = *s++) {
  >     if (c < '0' || c > '9')
  >       break;
  >     acc = acc * 10 + (c - '0');
  >   }
  >   return acc;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 5; i++)
  >     sink += num(in[i]);
  >   return 0;
  > }
  > END
  $ for level in -O0 -Og -O2 -Os; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level digits.c -o digits
  >     line-entries --list digits digits.c | grep -E '^digits.c:(9|11):' | sed -E 's/ \(at [^)]*\)//g'
  >   } > digits$level.out
  > done
  $ cat digits-O0.out
  digits.c:9: entered 12 times, break stops 12
  digits.c:11: entered 7 times, break stops 7
  $ for level in -Og -O2 -Os; do cmp digits-O0.out digits$level.out; done

In a copy whose source has no loop, the first line's test runs once a call: where control comes back to that line
from another line's code after it tested, at one of its rows, and the line tests again, a new call began there. At -O2
the compiler unrolls the stack's inner loop of seven pushes into one range of `push`'s copy, each turn's test after
the last turn's store or, where the last push failed, after the pop (the count saw six calls for twenty-one). The
call line runs again with each call, as at -O0 (the debugger's breakpoint stops there at each call's test, also
where the compiler laid the test out after a full stack's pop), and so does the line of
the loop's body before it, `int v = clamp(...)` (the count saw it once a round). The outer `for` line's guard runs
before the code hoisted out of its loop, whose entry goes on with the guard's pass (the count saw a second one there).
The load of the stack's top for the first push's test, which the compiler hoisted above the loop with the caller's
spills, is set-up of the caller's: the first stops of the call line and of push's first line come after it, before
any of their code in the loop (the count took them for stops after some of the line's code ran).

  $ cp "$TESTDIR/../breakpoints/samples/stack.cc" pushes.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 pushes.cc -o pushes
  $ line-entries --list pushes pushes.cc > counts; echo $?
  1
  $ grep -E '^(pushes.cc:(14|15|35|37|38):|Stack<int, 4u>::push)' counts | sed -E 's/ \(at [^)]*\)//g'
  pushes.cc:14: entered 21 times, break stops 21
  pushes.cc:15: entered 15 times, break stops 15
  pushes.cc:35: entered 1 times, break stops 1
  pushes.cc:37: entered 15 times, break stops 15
  pushes.cc:38: entered 21 times, break stops 21
  Stack<int, 4u>::push(int const&): 1 copies, entered 21 times, break Stack<int, 4u>::push(int const&) stops 21 at 12 locations; break * where its calls began stops 21 for 21 calls begun there

A CRC over a block at -Og and -Os: `uint8_t b = *p++;` loads the byte before the inlined `crc_byte`, whose bit loop
runs next, and its `p++` comes after that loop. The loop lies all inside the call of a later line: one pass over line
30 a byte, as at -O0 (the count took the `p++` after the bit loop for a second pass, as it does for an `if` laid out
again at a `goto` back to it).

  $ cp "$TESTDIR/../breakpoints/samples/crcblk.c" crcblk.c
  $ for level in -Og -Os; do
  >   { sparc-qel-elf-pelk -specs=leon3.specs -g $level crcblk.c -o crcblk
  >     line-entries --list crcblk crcblk.c > counts; echo $?
  >     grep -E '^crcblk.c:30:' counts | sed -E 's/ \(at [^)]*\)//g'
  >   } > crcblk$level.out
  > done
  $ cat crcblk-Og.out
  0
  crcblk.c:30: entered 72 times, break stops 72
  $ cmp crcblk-Og.out crcblk-Os.out

At -Os the head of the outer `for` of the inlined `find_slot` is one instruction of no line before the copy's ranges
(`clr` of the inner loop's index), reached from the call's set-up and back from the copy's end: it is the copy's own
loop, and the call, its call line and its `for` line run once a call (the count saw 17 calls for 6).

  $ cp "$TESTDIR/../breakpoints/samples/sched.c" sched.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os sched.c -o sched
  $ line-entries --list sched sched.c > counts || true
  $ grep -E '^(sched.c:(21|62):|find_slot:)' counts | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  sched.c:21: entered 6 times, break stops 6
  sched.c:62: entered 6 times, break stops 6
  find_slot: 1 copies, entered 6 times, break find_slot stops 6 at 1 locations

A loop that the compiler unrolled into straight code leaves its count a constant in each turn, which the count's
location list gives from where the turn begins: each new value that a line's code meets in its pass begins the next
turn, a pass over each line of the loop's body and a call of each copy inside it. At -O2 the scheduler's `do`/`while`
over four tasks runs its body's lines once a turn, as at -O0 (the count saw one pass a call), and the CRC's bit loop,
unrolled in the inlined `crc_byte`, its line 17 eight times a byte.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 sched.c -o sched-O2
  $ line-entries --list sched-O2 sched.c > counts || true
  $ grep -E '^sched.c:(38|39|40|41|42|43):' counts | sed -E 's/ \(at [^)]*\)//g; s/, break stops.*//' | sort -t: -k2n
  sched.c:38: entered 48 times
  sched.c:39: entered 24 times
  sched.c:40: entered 48 times
  sched.c:41: entered 24 times
  sched.c:42: entered 24 times
  sched.c:43: entered 24 times
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 crcblk.c -o crcblk-O2
  $ line-entries --list crcblk-O2 crcblk.c > counts; echo $?
  0
  $ grep -E '^(crcblk.c:17:|crc_byte:)' counts | sed -E 's/ \(at [^)]*\)//g; s/;.*//'
  crcblk.c:17: entered 576 times, break stops 576
  crc_byte: 1 copies, entered 72 times, break crc_byte stops 72 at 1 locations
