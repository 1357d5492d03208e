Where a function's breakpoint stops before the line table's mark of its body (just after the frame is made, or at
the entry), the compiler's location lists often begin only at the mark or later, or leave a gap of a few
instructions there, while each argument sits untouched in the register it came in. The debugger reads an argument
there as its list gives it at the function's entry or where the list next begins, when the code between that place
and the stop writes the register nowhere: the frame line, `info args`, `bt`, a condition and the machine interface
show the value. An argument no register is known to hold stays optimized out.

  $ . "$TESTDIR/../on_board.sh"

`eval`'s tail call becomes a loop back to its first load, so its breakpoint goes right after the `save`, where the
list of n has not begun. The condition reads n there and stops only in the call whose node is a constant.

  $ cat > eval.c <<'END'
  > struct node { int op; int val; const struct node *l, *r; };
  > __attribute__((noinline)) int eval(const struct node *n)
  > {
  >   if (n->op == 0)
  >     return n->val;
  >   if (n->op == 1)
  >     return eval(n->l) + eval(n->r);
  >   return eval(n->l);
  > }
  > static const struct node k2 = {0, 2, 0, 0}, k3 = {0, 3, 0, 0};
  > static const struct node sum = {1, 0, &k2, &k3};
  > static const struct node wrap = {2, 0, &sum, 0};
  > volatile int out;
  > int main(void)
  > {
  >   out = eval(&wrap);
  >   return 0;
  > }
  > END
  $ for o in -Og -O2; do sparc-qel-elf-pelk -specs=leon3.specs -g $o eval.c -o eval$o; done
  $ sparc-qel-elf-vesk -nx -q -batch eval-O2 -ex 'info scope eval' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | head -n 3
  Scope for eval:
  Symbol n is multi-location:
    Range ADDR-ADDR: a variable in $i0
  $ for o in -Og -O2; do
  >   vesk eval$o -ex 'break eval if n->op == 0' -ex 'continue' -ex 'info args' -ex 'bt' -ex 'print $pc == (char *) eval + 4' \
  >     -ex 'up' -ex 'down' -ex 'continue' | tail -n +3 > eval$o.out
  > done
  $ cmp eval-Og.out eval-O2.out && cat eval-O2.out
  
  Breakpoint 1, eval (n=ADDR <k2>) at eval.c:4
  4\t  if (n->op == 0) (esc)
  n = ADDR <k2>
  #0  eval (n=ADDR <k2>) at eval.c:4
  #1  ADDR in eval (n=ADDR <sum>) at eval.c:7
  #2  ADDR in main () at eval.c:16
  $1 = 1
  #1  ADDR in eval (n=ADDR <sum>) at eval.c:7
  7\t    return eval(n->l) + eval(n->r); (esc)
  #0  eval (n=ADDR <k2>) at eval.c:4
  4\t  if (n->op == 0) (esc)
  [Inferior 1 (process 1) exited normally]

A ring buffer's `put`, which makes no frame, stops at its entry; the list of c begins five instructions on, in %o1,
which nothing before it writes.

  $ cat > ring.c <<'END'
  > #include <stdint.h>
  > struct ring { uint8_t buf[16]; unsigned head, tail; };
  > __attribute__((noinline)) int put(struct ring *r, uint8_t c)
  > {
  >   unsigned next = (r->head + 1) % 16;
  >   if (next == r->tail)
  >     return 0;
  >   r->buf[r->head] = c;
  >   r->head = next;
  >   return 1;
  > }
  > struct ring ring;
  > volatile int out;
  > int main(void)
  > {
  >   out = put(&ring, 'a');
  >   out = put(&ring, 'b');
  >   return 0;
  > }
  > END
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o ring.c -o ring$o
  >   vesk ring$o -ex 'break put if c == 98' -ex 'continue' -ex 'info args' -ex 'print $pc == (char *) put' \
  >     | tail -n +3 > ring$o.out
  > done
  $ sparc-qel-elf-vesk -nx -q -batch ring-O2 -ex 'info scope put' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | grep -A1 'Symbol c'
  Symbol c is multi-location:
    Range ADDR-ADDR: a variable in $o1, length 1.
  $ cmp ring-Og.out ring-O2.out && cmp ring-Og.out ring-Os.out && cat ring-O2.out
  
  Breakpoint 1, put (r=ADDR <ring>, c=98 'b') at ring.c:5
  5\t  unsigned next = (r->head + 1) % 16; (esc)
  r = ADDR <ring>
  c = 98 'b'
  $1 = 1

The machine interface reads them alike: the stop's frame, the arguments and the variables of the frame.

  $ sparc-qel-elf-vesk -nx -q -i=mi ring-O2 <<'END' 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; /^\*stopped,reason/p; /^\^done,(stack-args|variables)/p'
  > -target-select remote | leon3-monitor ring-O2
  > -break-insert put
  > -exec-continue
  > -stack-list-arguments 1
  > -stack-list-variables --simple-values
  > END
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="put",args=[{name="r",value="ADDR <ring>"},{name="c",value="97 'a'"}],file="ring.c",line="5"},thread-id="1",stopped-threads="all"
  ^done,stack-args=[frame={level="0",args=[{name="r",value="ADDR <ring>"},{name="c",value="97 'a'"}]},frame={level="1",args=[]}]
  ^done,variables=[{name="r",arg="1",type="struct ring *",value="ADDR <ring>"},{name="c",arg="1",type="uint8_t",value="97 'a'"},{name="next",type="unsigned int",value="<optimized out>"}]

A list search whose first argument's list has a gap of two instructions at the mark, where its breakpoint goes
after the `save` (the compiler's list for `find_by` rewritten so): list is read where the list gives it at the
entry, as the out register that the `save` made the in register it is now.

  $ cat > find.c <<'END'
  > struct item { short key; short idx; };
  > struct cell { struct cell *next; struct item *info; };
  > typedef int (*order)(const struct item *, const struct item *);
  > __attribute__((noinline)) struct cell *find_by(struct cell *list, const struct item *info, order cmp)
  > {
  >   while (list && cmp(list->info, info) != 0)
  >     list = list->next;
  >   return list;
  > }
  > __attribute__((noinline)) int by_key(const struct item *a, const struct item *b) { return a->key - b->key; }
  > struct item items[3] = {{7, 0}, {5, 1}, {6, 2}};
  > struct cell cells[3] = {{&cells[1], &items[0]}, {&cells[2], &items[1]}, {0, &items[2]}};
  > volatile int out;
  > int main(void)
  > {
  >   struct item want = {6, 0};
  >   out = find_by(cells, &want, by_key) - cells;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -S find.c -o find.s
  $ awk '/^\.Ltmp[0-9]+:/ { label = substr($0, 1, length($0) - 1) }
  >   /prologue_end/ && mark == "" { mark = label }
  >   $0 == "\t.word\t.Lfunc_begin0-.Lfunc_begin0" && !done {
  >     getline end; getline size; getline op; done = 1
  >     print $0 "\n\t.word\t" mark "-.Lfunc_begin0\n" size "\n" op
  >     print "\t.word\t" mark "-.Lfunc_begin0+8\n" end "\n" size "\n" op
  >     next
  >   }
  >   { print }' find.s > gap.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g gap.s -o gap
  $ sparc-qel-elf-vesk -nx -q -batch gap -ex 'info scope find_by' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | head -n 4
  Scope for find_by:
  Symbol list is multi-location:
    Range ADDR-ADDR: a variable in $i0
    Range ADDR-ADDR: a variable in $i0, length 4.
  $ vesk gap -ex 'break find_by' -ex 'continue' -ex 'print $pc == (char *) find_by + 4' -ex 'info args' | tail -n +3
  
  Breakpoint 1, find_by (list=ADDR <cells>, info=ADDR, cmp=ADDR <by_key>) at find.c:6
  6\t  while (list && cmp(list->info, info) != 0) (esc)
  $1 = 1
  list = ADDR <cells>
  info = ADDR
  cmp = ADDR <by_key>

An argument whose list begins only after the stop, or not at all there, is read from the register it arrived in
while nothing has written that register: `gcd`'s a at its first instruction, and the double d of `scale`, which
arrives in two registers and whose list begins where the code has loaded it into a floating-point register from the
frame. A frameless leaf's pair, which the lists place in in registers while the code holds them in out registers, is
read from the out registers: `getint`'s key, and `leaf`'s key, whose list gives one of its two words at the stop.

  $ cp "$TESTDIR/../breakpoints/samples/gcd.c" gcd.c
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o gcd.c -o gcd$o
  >   vesk gcd$o -ex 'break *gcd' -ex 'continue' -ex 'info args' | grep -E '^Breakpoint 1,|^[ab] ' > gcd$o.out
  > done
  $ cat gcd-Og.out
  Breakpoint 1, gcd (a=48, b=18) at gcd.c:2
  a = 48
  b = 18
  $ cmp gcd-Og.out gcd-O2.out && cmp gcd-Og.out gcd-Os.out
  $ cat > pairs.c <<'END'
  > typedef struct { long long keys[8]; int vals[8]; } Table;
  > volatile int sink;
  > __attribute__((noinline)) int getint(Table *t, long long key)
  > {
  >   for (int i = 0; i < 8; i++)
  >     if (t->keys[i] == key)
  >       return t->vals[i];
  >   return -1;
  > }
  > __attribute__((noinline)) long long leaf(long long *t, long long key)
  > {
  >   return t[key & 7] + key;
  > }
  > __attribute__((noinline)) double scale(double d, int n)
  > {
  >   double r = 0;
  >   for (int i = 0; i < n; i++)
  >     r += d * i;
  >   return r;
  > }
  > Table tab = {{1, 2, 3, 4611974778742441632LL, 5, 6, 7, 8}, {10, 20, 30, 40, 50, 60, 70, 80}};
  > long long arr[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  > int main(void)
  > {
  >   sink = getint(&tab, 4611974778742441632LL);
  >   sink = (int)leaf(arr, 2);
  >   sink = (int)scale(2.5, 3);
  >   return 0;
  > }
  > END
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o pairs.c -o pairs$o
  >   vesk pairs$o -ex 'break getint' -ex 'break leaf' -ex 'break scale' -ex 'continue' \
  >     -ex 'continue' -ex 'info args' -ex 'continue' -ex 'info args' -ex 'continue' \
  >     | grep -E '^Breakpoint [0-9],|^(key|d) ' | sed -E 's/ at pairs.c:[0-9]+$//' > pairs$o.out
  > done
  $ cat pairs-Og.out
  Breakpoint 1, getint (t=ADDR <tab>, key=4611974778742441632)
  Breakpoint 2, leaf (t=ADDR <arr>, key=2)
  key = 2
  Breakpoint 3, scale (d=2.5, n=3)
  d = 2.5
  $ cmp pairs-Og.out pairs-Os.out

At -O2 the compiler gives getint's key no place at all; at the function's breakpoint it is read where it arrived.

  $ cmp pairs-Og.out pairs-O2.out

The machine interface reads them alike.

  $ sparc-qel-elf-vesk -nx -q -i=mi pairs-O2 <<'END' 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; /^\*stopped,reason/p; /^\^done,stack-args/p'
  > -target-select remote | leon3-monitor pairs-O2
  > -break-insert leaf
  > -break-insert scale
  > -exec-continue
  > -stack-list-arguments 1 0 0
  > -exec-continue
  > -stack-list-arguments 1 0 0
  > END
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="leaf",args=[{name="t",value="ADDR <arr>"},{name="key",value="2"}],file="pairs.c",line="12"},thread-id="1",stopped-threads="all"
  ^done,stack-args=[frame={level="0",args=[{name="t",value="ADDR <arr>"},{name="key",value="2"}]}]
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="2",frame={addr="ADDR",func="scale",args=[{name="d",value="2.5"},{name="n",value="3"}],file="pairs.c",line="17"},thread-id="1",stopped-threads="all"
  ^done,stack-args=[frame={level="0",args=[{name="d",value="2.5"},{name="n",value="3"}]}]

An argument stored to its frame word in the delay slot of the function's first branch, whose list names that word
from the branch's test on (the compiler's list for `self_test` rewritten so, with the store moved into the slot, a
shape of another compiler): at the breakpoint the store has not run, and verbose is read from the register it came
in.

  $ cat > self_test.c <<'END'
  > extern volatile int sink;
  > int check(int *buf, int n);
  > void say(const char *s, int v);
  > int self_test(int verbose)
  > {
  >   int buf[100], a, b, c, d, e, f, g, h;
  >   if (verbose)
  >     say("start", verbose);
  >   for (int i = 0; i < 100; i++) buf[i] = i * verbose;
  >   a = check(buf, 1); b = check(buf, 2); c = check(buf, 3); d = check(buf, 4);
  >   e = check(buf, 5); f = check(buf, 6); g = check(buf, 7); h = check(buf, 8);
  >   if (verbose)
  >     say("done", a + b + c + d + e + f + g + h);
  >   sink = a * b + c * d + e * f + g * h + verbose;
  >   return a + b + c + d + e + f + g + h;
  > }
  > END
  $ cat > tests.c <<'END'
  > volatile int sink;
  > int self_test(int verbose);
  > __attribute__((noinline)) int check(int *buf, int n) { return buf[n % 7]; }
  > __attribute__((noinline)) void say(const char *s, int v) { sink += s[0] + v; }
  > int main(void)
  > {
  >   sink = self_test(1);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 -S self_test.c -o self_test.s
  $ awk '/prologue_end/ && mark == "" { mark = label }
  >   /^\.Ltmp[0-9]+:/ { label = substr($0, 1, length($0) - 1) }
  >   /^\tbe\t/ && !slot { print; getline; if ($0 == "\tnop") { print "\tst %i0, [%fp+-404]"; slot = 1; next } }
  >   $0 == "\t.word\t.Lfunc_begin0-.Lfunc_begin0" && !done {
  >     getline end; getline size; getline op
  >     if (op ~ /DW_OP_reg24$/) {
  >       print $0 "\n\t.word\t" mark "-.Lfunc_begin0\n" size "\n" op
  >       print "\t.word\t" mark "-.Lfunc_begin0\n" end "\n\t.half\t3\n\t.byte\t0x91, 0xec, 0x7c"
  >       done = 1; next
  >     }
  >     print $0 "\n" end "\n" size "\n" op; next
  >   }
  >   { print }' self_test.s > slot.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g slot.s tests.c -o slot
  $ sparc-qel-elf-vesk -nx -q -batch slot -ex 'info scope self_test' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | sed -n 2,4p
  Symbol verbose is multi-location:
    Range ADDR-ADDR: a variable in $i0
    Range ADDR-ADDR: a variable at frame base reg $fp offset 0+-404, length 4.
  $ vesk slot -ex 'break self_test' -ex 'continue' -ex 'x/3i $pc' -ex 'info args' | tail -n +3
  
  Breakpoint 1, self_test (verbose=1) at self_test.c:7
  7\t  if (verbose) (esc)
  => ADDR <self_test+4>:\tcmp  %i0, 0 (esc)
     ADDR <self_test+8>:\tbe  ADDR <self_test+32> (esc)
     ADDR <self_test+12>:\tst  %i0, [ %fp + -404 ] (esc)
  verbose = 1

So it is at the branch and in the slot, one and two `stepi` on, where the store has not yet run either, and past the
slot, where the frame word holds it.

  $ vesk slot -ex 'break self_test' -ex 'continue' -ex 'stepi' -ex 'info args' -ex 'stepi' -ex 'x/i $pc' \
  >   -ex 'info args' -ex 'stepi' -ex 'info args' | grep -E '^verbose|=>'
  verbose = 1
  => ADDR <self_test+12>:\tst  %i0, [ %fp + -404 ] (esc)
  verbose = 1
  verbose = 1
  $ sparc-qel-elf-vesk -nx -q -i=mi slot <<'END' 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; /^\*stopped,reason/p; /^\^done,stack-args/p'
  > -target-select remote | leon3-monitor slot
  > -break-insert self_test
  > -exec-continue
  > -stack-list-arguments 1 0 0
  > END
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="self_test",args=[{name="verbose",value="1"}],file="self_test.c",line="7"},thread-id="1",stopped-threads="all"
  ^done,stack-args=[frame={level="0",args=[{name="verbose",value="1"}]}]

A value of two words arrives in two registers, in the last register and the caller's frame, or in the caller's frame
alone. Before the body, each is read from where it arrived, or from the registers the set-up has moved it into: at
the entry `info args` shows what it shows at the function's breakpoint, in unoptimised code, in a leaf, where the
compiler names only the last register for a value of two words (`split_ll`, `leaf_ll` at -O2), a register that the
set-up loads only later (`past_ll`'s x and `split_d`'s ch, named from the entry on), and where the list of x ends
before `split_d`'s breakpoint, the set-up having copied it into other registers by then.

  $ cat > split.c <<'END'
  > volatile long long lsink;
  > volatile double dsink;
  > __attribute__((noinline)) int split_ll(int a, int b, int c, int d, int e, long long u, char ch)
  > {
  >   lsink = a + b + c + d + e + u + ch;
  >   return ch;
  > }
  > __attribute__((noinline)) int split_d(int a, int b, int c, int d, int e, double x, char ch)
  > {
  >   dsink = a + b + c + d + e + x + ch;
  >   return ch;
  > }
  > __attribute__((noinline)) int pair_ll(int a, int b, int c, int d, long long u, int f, short h)
  > {
  >   lsink = a + b + c + d + u + f + h;
  >   return h;
  > }
  > __attribute__((noinline)) int past_ll(int a, int b, int c, int d, int e, int f, long long u, double x)
  > {
  >   lsink = a + b + c + d + e + f + u;
  >   dsink = x;
  >   return f;
  > }
  > __attribute__((noinline)) long long leaf_ll(int a, int b, int c, int d, int e, long long u)
  > {
  >   return u + a + e;
  > }
  > __attribute__((noinline)) double leaf_d(int a, int b, int c, int d, int e, double x)
  > {
  >   return x * a + e;
  > }
  > int main(void)
  > {
  >   split_ll(1, 2, 3, 4, 5, 0x100000002LL, 'x');
  >   split_d(1, 2, 3, 4, 5, 2.5, 'y');
  >   pair_ll(1, 2, 3, 4, -0x300000004LL, 6, -7);
  >   past_ll(1, 2, 3, 4, 5, 6, 0x700000008LL, -1.25);
  >   lsink = leaf_ll(1, 2, 3, 4, 5, 0x900000010LL);
  >   dsink = leaf_d(1, 2, 3, 4, 5, 4.75);
  >   return 0;
  > }
  > END
  $ pairs() {
  >   for f in "$@"; do
  >     for at in "*$f" "$f"; do
  >       vesk split$o -ex "break $at" -ex 'continue' -ex 'info args' | grep -E '^[a-z]+ = ' > "args $at"
  >     done
  >     cmp "args *$f" "args $f" && grep -E '^(u|x) = ' "args $f" | sed "s/^/$f /"
  >   done
  > }
  $ for o in -O0 -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o split.c -o split$o
  > done
  $ o=-O0; pairs split_ll split_d pair_ll past_ll leaf_ll leaf_d
  split_ll u = 4294967298
  split_d x = 2.5
  pair_ll u = -12884901892
  past_ll u = 30064771080
  past_ll x = -1.25
  leaf_ll u = 38654705680
  leaf_d x = 4.75
  $ for o in -Og -O2; do pairs split_ll split_d pair_ll past_ll leaf_ll leaf_d; done
  split_ll u = 4294967298
  split_d x = 2.5
  pair_ll u = -12884901892
  past_ll u = 30064771080
  past_ll x = -1.25
  leaf_ll u = 38654705680
  leaf_d x = 4.75
  split_ll u = 4294967298
  split_d x = 2.5
  pair_ll u = -12884901892
  past_ll u = 30064771080
  past_ll x = -1.25
  leaf_ll u = 38654705680
  leaf_d x = 4.75

The compiler passes nothing for the parameters that the leaves do not use, and gives them no place: the registers
they would arrive in hold what the call before left there, so they are optimized out, where they showed those
leftovers (b=0, c=7, d=29).

  $ for o in -Og -O2; do
  >   vesk split$o -ex 'break leaf_ll' -ex 'break leaf_d' -ex continue -ex continue | grep -o 'b=.*, d=[^,]*'
  > done
  b=<optimized out>, c=<optimized out>, d=<optimized out>
  b=<optimized out>, c=<optimized out>, d=<optimized out>
  b=<optimized out>, c=<optimized out>, d=<optimized out>
  b=<optimized out>, c=<optimized out>, d=<optimized out>

Through the unoptimised set-up, which spills the registers the values came in before it stores them into their own
frame words, every instruction shows them.

  $ steps=(); for i in $(seq 16); do steps+=(-ex 'info args' -ex 'stepi'); done
  $ vesk split-O0 -ex 'break *split_d' -ex 'continue' "${steps[@]}" | grep -E '^(x|ch) = ' | sort | uniq -c
       16 ch = 121 'y'
       16 x = 2.5

The library's `__ieee754_fmod` keeps `y` in `%d2` for the whole function, loaded from the frame word that the set-up
fills from the registers it came in; its breakpoint stays right after the `save`, before the line table's mark,
where `%d2` holds nothing of it yet, so `y` is read where it arrived.

  $ cat > fm.c <<'END'
  > #include <math.h>
  > volatile double a = 32.885606580504493, b = 0.7;
  > int main(void) { return (int)fmod(a, b); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g fm.c -lm -o fm
  $ vesk fm -ex 'break __ieee754_fmod' -ex 'continue' -ex 'info args' -ex 'print $pc == (char *) __ieee754_fmod + 4' \
  >   | tail -n 3
  x = 32.885606580504493
  y = 0.69999999999999996
  $1 = 1

Library functions whose arguments the compiler gave no location (`div`), only the half it keeps (`finite`), or none
for a value passed as the address of a copy (`creal`): at each breakpoint the arguments show what arrived, while
`info scope` still says what the compiler said, and past the body's start they are optimized out.

  $ cat > lib.c <<'END'
  > #include <stdlib.h>
  > #include <math.h>
  > #include <complex.h>
  > volatile int n = 17, d = 5;
  > volatile double x = 32.885606580504493;
  > volatile double complex z = 3.0 + 2.0 * I;
  > int main(void) { div_t q = div(n, d); return q.quot + finite(x) + (int)creal(z); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -fno-builtin lib.c -lm -o lib
  $ sparc-qel-elf-vesk -nx -q -batch lib -ex 'info scope div' | head -n 3
  Scope for div:
  Symbol num is optimized out.
  Symbol denom is optimized out.
  $ vesk lib -ex 'break div' -ex 'break finite' -ex 'break creal' -ex 'continue' -ex 'info args' -ex 'continue' \
  >   -ex 'info args' -ex 'continue' -ex 'info args' | grep -E '^[a-z]+ = '
  num = 17
  denom = 5
  x = 32.885606580504493
  z = 3 + 2 * I
  $ vesk lib -ex 'break div' -ex 'continue' -ex 'next' -ex 'info args' | tail -n 2
  num = <optimized out>
  denom = <optimized out>

A structure passed as the address of a copy, after a `long long` that arrives in an odd pair of registers: at -O0 the
set-up stores the copy's address to the frame and moves the pair into place through the register the address came
in. The compiler's list places the structure only farther on, where the body reads it from that frame word; at the
breakpoint the word already holds the address, and the structure is read through it.

  $ cat > slot.c <<'END'
  > typedef struct value { int tt; union { int i; double n; } u; } value;
  > struct entry { long long key; value v; };
  > struct entry slots[4];
  > struct entry *find(long long key) { return &slots[key & 3]; }
  > void put(long long key, value v)
  > {
  >   struct entry *e = find(key);
  >   if (!e)
  >     return;
  >   e->v = v;
  > }
  > int main(void)
  > {
  >   value v = {3, {.i = 5}};
  >   put(7, v);
  >   v.u.i = 6;
  >   put(8, v);
  >   return slots[3].v.u.i;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 slot.c -o slot
  $ vesk slot -ex 'break put' -ex 'continue' -ex 'info args' -ex 'continue' -ex 'print v.u.i' | grep -E '^(Breakpoint|[a-z]+ = |\$)'
  Breakpoint 1 at ADDR: file slot.c, line 7.
  Breakpoint 1, put (key=7, v=...) at slot.c:7
  key = 7
  v = {tt = 3, u = {i = 5, n = 1.0609978954826362e-313}}
  Breakpoint 1, put (key=8, v=...) at slot.c:7
  $1 = 6

A structure passed as the address of a copy in the caller's frame, the seventh word of the arguments: at -O0 the
compiler's location names that word, which holds the copy's address, and the structure is read through it in the
whole function; at -Og, -O2 and -Os the list gives it no place at the breakpoint, where the word still holds the
address.

  $ cat > late.c <<'END'
  > struct pair { int a, b; };
  > volatile int sink;
  > __attribute__((noinline)) int late(char c, double d, short s, short t, int u, struct pair p, long long k)
  > {
  >   int size = 20;
  >   for (int q = 0; q < size; q++)
  >     sink += q;
  >   sink += c + s + t + u + (int)d + (int)k;
  >   return p.a - p.b;
  > }
  > int main(void)
  > {
  >   struct pair q = {6, -6};
  >   return late('a', 2.5, -3, 4, 5, q, 7) == 12 ? 0 : 1;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o late.c -o late$o
  >   echo "$o: $(vesk late$o -ex 'break late' -ex 'continue' -ex 'print p' -ex 'break 9' -ex 'continue' -ex 'print p' \
  >     | grep '^\$' | paste -sd' ')"
  > done
  -O0: $1 = {a = 6, b = -6} $2 = {a = 6, b = -6}
  -Og: $1 = {a = 6, b = -6} $2 = <optimized out>
  -O2: $1 = {a = 6, b = -6} $2 = <optimized out>
  -Os: $1 = {a = 6, b = -6} $2 = <optimized out>

Only an external function's callers must pass every argument. A function of the unit's own whose argument it never
uses gets nothing for it from its callers at -Og, -O2 and -Os, and the register holds what the last call left there
(77 where the source passes 5): the argument stays optimized out at the breakpoint too.

  $ cat > dead.c <<'END'
  > volatile int sink;
  > static __attribute__((noinline)) int triple(int a, int unused) { return a * 3; }
  > __attribute__((noinline)) int other(int a, int b) { return a + b; }
  > int main(void)
  > {
  >   sink = other(1, 77);
  >   sink = triple(sink, 5);
  >   return 0;
  > }
  > END
  $ for o in g 2 s; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -O$o dead.c -o dead
  >   vesk dead -ex 'break triple' -ex 'continue' -ex 'print $i1' | grep -E '^(Breakpoint 1,|\$)'
  > done
  Breakpoint 1, triple (a=78, unused=<optimized out>) at dead.c:2
  $1 = 77
  Breakpoint 1, triple (a=78, unused=<optimized out>) at dead.c:2
  $1 = 77
  Breakpoint 1, triple (a=78, unused=<optimized out>) at dead.c:2
  $1 = 77

An argument that the body counts down (`while (n--)`) is described by the compiler, from the function's entry on, as
the register it counts in less one: before the body nothing has counted, so at the function's breakpoint it is read
where it arrived, and the compiler's description holds once the count has begun.

  $ cat > count.c <<'END'
  > __attribute__((noinline)) void fill(char *p, int n) { while (n--) *p++ = 'x'; }
  > char a[32];
  > int main(void) { fill(a, 10); return a[0]; }
  > END
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o count.c -o count$o
  >   vesk count$o -ex 'break fill' -ex 'continue' -ex 'info args' -ex 'stepi 4' -ex 'info args' | grep '^n = '
  > done
  n = 10
  n = 9
  n = 10
  n = 9
  n = 10
  n = 9

A copy that the compiler made for its own callers (`DW_AT_calling_convention` nocall) takes its parameters as it
chose: `f`'s copy takes `s` by an address and not `msg`, a constant, and `g`'s takes `k` and `j` in `%o0` and `%o1`.
A parameter the copy gives no place did not arrive anywhere, and no register is its by the calling convention: it is
optimized out, where reading the convention's register would show the caller's leftovers or `k` as `msg`.

  $ cat > spec.c <<'END'
  > struct S { int a, b; };
  > volatile int sink;
  > __attribute__((noinline)) int f(struct S s, int k, const char *msg)
  > {
  >   sink = s.a + k + msg[0];
  >   return sink;
  > }
  > __attribute__((noinline)) int g(const char *msg, int k, int j)
  > {
  >   sink = msg[0] + k;
  >   sink = k * j;
  >   return sink;
  > }
  > int main(void)
  > {
  >   struct S s = {1, 2};
  >   int r = f(s, 3, "hi");
  >   for (int i = 0; i < 2; i++) r += g("hi", i, 5);
  >   return r & 0;
  > }
  > END
  $ for o in -Og -O2; do sparc-qel-elf-pelk -specs=leon3.specs -g $o spec.c -o spec$o; done
  $ vesk spec-O2 -ex 'break f' -ex 'break g' -ex continue -ex 'info args' -ex continue -ex continue -ex 'info args' \
  >   -ex 'print msg' -ex 'bt' | grep -E '^(Breakpoint [0-9],|[a-z$][a-z0-9]* = |#)'
  Breakpoint 1, f (s=..., k=3, msg=<optimized out>) at spec.c:5
  s = <optimized out>
  k = 3
  msg = <optimized out>
  Breakpoint 2, g (msg=<optimized out>, k=0, j=5) at spec.c:10
  Breakpoint 2, g (msg=<optimized out>, k=1, j=5) at spec.c:10
  msg = <optimized out>
  k = 1
  j = 5
  $1 = <optimized out>
  #0  g (msg=<optimized out>, k=1, j=5) at spec.c:10
  #1  ADDR in main () at spec.c:18
  $ mi spec-Og '-target-select remote | leon3-monitor spec-Og' '-break-insert g' -exec-continue \
  >   '-stack-list-arguments 1' | grep '^stack-args'
  stack-args=[frame={level="0",args=[{name="msg",value="<optimized out>"},{name="k",value="0"},{name="j",value="5"}]},frame={level="1",args=[]}]

Such a copy returns its value where the compiler chose, if at all: `h`'s copy returns nothing, as its callers ignore
the value, and `finish` does not take `%o0` for it; nor does an expression call the copy as if it were the function.

  $ cat > ret.c <<'END'
  > volatile int sink;
  > static __attribute__((noinline)) int h(int *p, int k)
  > {
  >   *p = k;
  >   sink = k;
  >   return k * 7;
  > }
  > int main(void)
  > {
  >   int x = 0;
  >   for (int i = 1; i < 3; i++) h(&x, i);
  >   return x & 0;
  > }
  > END
  $ for o in -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o ret.c -o ret$o
  >   vesk ret$o -ex 'break h' -ex continue -ex finish -ex 'print h(0, 3)' | grep -E '^(Value returned|Cannot)'
  > done
  Value returned has type: int. Cannot determine contents
  Cannot call "h": the compiler made this copy for its own callers, not for the standard calling convention.
  Value returned has type: int. Cannot determine contents
  Cannot call "h": the compiler made this copy for its own callers, not for the standard calling convention.

A frameless function's set-up may give an argument's register a constant before the line table's mark (the high
part of a constant's address, `sethi`, or a `mov` of a number): the register no longer holds the argument there,
so the breakpoint stays where each argument still holds what arrived, as it does for a move or a load over it. The
floats showed the address as their value (2.00366211). A value of two words whose
high-order word the set-up copies to another register before the mark is read in its order: its words were shown
exchanged.

  $ cat > marks.c <<'END'
  > volatile double dsink;
  > volatile float fsink;
  > volatile long long lsink;
  > __attribute__((noinline)) int mix(float a, double b, float c)
  > {
  >   dsink += c * 4;
  >   dsink += a * 2;
  >   dsink += b * 3;
  >   return (int)dsink;
  > }
  > __attribute__((noinline)) int sec(int k, float p1)
  > {
  >   fsink = p1 * 3;
  >   return k;
  > }
  > __attribute__((noinline)) int moved(unsigned char p0, long long p1, int p2, short p3, unsigned char p4,
  >                                     unsigned char p5, long long p6)
  > {
  >   lsink += p6 * 8;
  >   lsink += p1 * 3;
  >   lsink += p2 * 4;
  >   lsink += p0 * 2;
  >   lsink += p3 * 5;
  >   lsink += p4 * 6;
  >   lsink += p5 * 7;
  >   return (int)lsink + 40;
  > }
  > int main(void)
  > {
  >   return mix(-177.25f, -377.5, 360.25f) + sec(4, 2.75f) +
  >          moved(73, -231147702975LL, -20010, 873, 145, 243, 283277620701LL);
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o marks.c -o marks$o
  >   echo $o $(vesk marks$o -ex 'break mix' -ex 'break sec' -ex 'break moved' -ex continue -ex continue \
  >     -ex continue | sed -n 's/^Breakpoint [0-9], \([a-z]*\) (\(.*\)) at .*/\1(\2)/p' | sed 's/p[2-6]=.*//')
  > done
  -O0 mix(a=-177.25, b=-377.5, c=360.25) sec(k=4, p1=2.75) moved(p0=73 'I', p1=-231147702975,
  -Og mix(a=-177.25, b=-377.5, c=360.25) sec(k=4, p1=2.75) moved(p0=73 'I', p1=-231147702975,
  -O2 mix(a=-177.25, b=-377.5, c=360.25) sec(k=4, p1=2.75) moved(p0=73 'I', p1=-231147702975,
  -Os mix(a=-177.25, b=-377.5, c=360.25) sec(k=4, p1=2.75) moved(p0=73 'I', p1=-231147702975,
