A step shows the frame line, the function and its arguments, when it ends in another frame or function than the
command set out from, or when it went into another frame on the way: a step out of a call into the next call of the
same function from the same caller ends in a frame of the same id, and still shows `other (x=1)`. It showed only the
source line, the stop being compared only with the frame that the step began in.

  $ cat > other.c <<'EOF'
  > int other(int x) { return x + 1; }
  > EOF
  $ cat > two.c <<'EOF'
  > int other(int x);
  > int main(void) { int s = 1; for (int i = 0; i < 3; i++) s += other(i) * s; return s; }
  > EOF
  $ for level in -O0 -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -mcpu=v7 -g $level two.c other.c -o two
  >   sparc-qel-elf-vesk -nx -q -batch two -ex 'target remote | leon3-monitor two' -ex 'break 2' -ex continue \
  >     -ex delete -ex step -ex step -ex step 2>&1 | tail -n +6
  > done
  other (x=0) at other.c:1
  1\tint other(int x) { return x + 1; } (esc)
  other (x=1) at other.c:1
  1\tint other(int x) { return x + 1; } (esc)
  other (x=2) at other.c:1
  1\tint other(int x) { return x + 1; } (esc)
  other (x=0) at other.c:1
  1\tint other(int x) { return x + 1; } (esc)
  other (x=1) at other.c:1
  1\tint other(int x) { return x + 1; } (esc)
  other (x=2) at other.c:1
  1\tint other(int x) { return x + 1; } (esc)

A step that returns to its caller through the caller's code of no line and goes on into the next call of the same
function shows the new call's frame line, as one that returns into the middle of the caller's line does; so does a
step from one call of an inlined function into the next where the compiler unrolled the loop around the calls into
one copy, whose calls then have one frame. Both showed only the source line. (At -Og and -Os the step from `set`'s
last store, one instruction that leaves the copy where its brace is placed too, comes to the brace first, as -O0.)

  $ cat > pair.c <<'EOF'
  > volatile int sink;
  > struct Pair { int first, second; };
  > static inline int clamp1(int v) { return v < 0 ? 0 : v > 9 ? 9 : v; }
  > __attribute__((noinline)) struct Pair mk(int a, int b)
  > {
  >   struct Pair p;
  >   p.first = clamp1(a);
  >   p.second = clamp1(b);
  >   return p;
  > }
  > int main(void)
  > {
  >   struct Pair x = mk(-3, 4), y = mk(5, 12);
  >   sink = x.first + y.second;
  >   return 0;
  > }
  > EOF
  $ cat > set.c <<'EOF'
  > struct ent { int key, value; };
  > struct tab { struct ent e[16]; int n; } T;
  > __attribute__((noinline)) struct ent *lookup(struct tab *t, int key)
  > {
  >   for (int i = 0; i < t->n; i++)
  >     if (t->e[i].key == key) return &t->e[i];
  >   return &t->e[t->n++];
  > }
  > static inline void set(int key, int value)
  > {
  >   struct ent *e = lookup(&T, key);
  >   e->key = key;
  >   e->value = value;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 6; i++)
  >     set(i % 4, i);
  >   return T.n;
  > }
  > EOF
  $ for level in -O0 -Og -O2 -Os; do
  >   echo "== $level"
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level pair.c -o pair
  >   sparc-qel-elf-vesk -nx -q -batch pair -ex 'target remote | leon3-monitor pair' -ex 'break 9' -ex continue \
  >     -ex delete -ex step 2>&1 | tail -n +6
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level set.c -o set
  >   sparc-qel-elf-vesk -nx -q -batch set -ex 'target remote | leon3-monitor set' -ex 'break 13' -ex continue \
  >     -ex delete -ex step 2>&1 | tail -n +6
  > done
  == -O0
  mk (a=5, b=12) at pair.c:7
  7\t  p.first = clamp1(a); (esc)
  14\t} (esc)
  == -Og
  mk (a=5, b=12) at pair.c:7
  7\t  p.first = clamp1(a); (esc)
  14\t} (esc)
  == -O2
  mk (a=5, b=12) at pair.c:7
  7\t  p.first = clamp1(a); (esc)
  set (key=1, value=1) at set.c:11
  11\t  struct ent *e = lookup(&T, key); (esc)
  == -Os
  mk (a=5, b=12) at pair.c:7
  7\t  p.first = clamp1(a); (esc)
  14\t} (esc)

A step with a count is one command: its stop is compared with where the first of its steps began, not with where
the last one did. `step 2` into `f`, `next 2` and `stepi 9` out of it back to `main` (or, at -O2, on into the next
call of `f`) show the frame line. At -O2 the store of line 4 runs after line 5's first instruction, in the return's
delay slot: it goes on with line 4's pass, so `next 2` from line 4 leaves `f` there too.

  $ cat > count.c <<'EOF'
  > int g;
  > __attribute__((noinline)) int f(int s)
  > {
  >   g = s;
  >   return s + 1;
  > }
  > int main(void)
  > {
  >   int t = 1;
  >   t += f(t);
  >   t += f(t);
  >   return t;
  > }
  > EOF
  $ for level in -O0 -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level count.c -o count
  >   for case in '10|step 2' '4|next 2' '4|stepi 9'; do
  >     echo "== $level ${case/|/: }"
  >     sparc-qel-elf-vesk -nx -q -batch count -ex 'target remote | leon3-monitor count' -ex "break ${case%|*}" \
  >       -ex continue -ex delete -ex "${case#*|}" 2>&1 | tail -n +6
  >   done
  > done
  == -O0 10: step 2
  f (s=1) at count.c:5
  5\t  return s + 1; (esc)
  == -O0 4: next 2
  main () at count.c:11
  11\t  t += f(t); (esc)
  == -O0 4: stepi 9
  0x400022bc in main () at count.c:10
  10\t  t += f(t); (esc)
  == -O2 10: step 2
  f (s=1) at count.c:5
  5\t  return s + 1; (esc)
  == -O2 4: next 2
  main () at count.c:11
  11\t  t += f(t); (esc)
  == -O2 4: stepi 9
  f (s=3) at count.c:5
  5\t  return s + 1; (esc)

A count that steps into an inlined function and out of it takes as many steps as the single steps do: stepping into
the copy, which moves nothing, went on with the rest of the count and was then counted again, so that `step 4` ended
one line further, here past the end of `main`. Where the count ends inside the copy the copy's frame line shows.

  $ cat > twice.c <<'EOF'
  > volatile int sink;
  > static inline __attribute__((always_inline)) int twice(int x)
  > {
  >   sink = x;
  >   return x * 2;
  > }
  > int main(void)
  > {
  >   int t = 0;
  >   for (int i = 0; i < 3; i++) {
  >     sink = i;
  >     t += twice(i);
  >   }
  >   return t;
  > }
  > EOF
  $ for level in -O0 -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level twice.c -o twice
  >   for steps in '-ex step -ex step -ex step -ex step' '-ex step -ex step\ 3' "-ex step\ 4" '-ex step\ 3' '-ex step\ 2'; do
  >     echo "== $level $steps"
  >     eval sparc-qel-elf-vesk -nx -q -batch twice -ex "'target remote | leon3-monitor twice'" -ex "'break 11'" \
  >       -ex continue -ex delete $steps 2>&1 | tail -n +6
  >   done
  > done
  == -O0 -ex step -ex step -ex step -ex step
  12\t    t += twice(i); (esc)
  twice (x=0) at twice.c:4
  4\t  sink = x; (esc)
  5\t  return x * 2; (esc)
  main () at twice.c:12
  12\t    t += twice(i); (esc)
  == -O0 -ex step -ex step\ 3
  12\t    t += twice(i); (esc)
  main () at twice.c:12
  12\t    t += twice(i); (esc)
  == -O0 -ex step\ 4
  main () at twice.c:12
  12\t    t += twice(i); (esc)
  == -O0 -ex step\ 3
  twice (x=0) at twice.c:5
  5\t  return x * 2; (esc)
  == -O0 -ex step\ 2
  twice (x=0) at twice.c:4
  4\t  sink = x; (esc)
  == -Og -ex step -ex step -ex step -ex step
  12\t    t += twice(i); (esc)
  twice (x=0) at twice.c:4
  4\t  sink = x; (esc)
  5\t  return x * 2; (esc)
  main () at twice.c:10
  10\t  for (int i = 0; i < 3; i++) { (esc)
  == -Og -ex step -ex step\ 3
  12\t    t += twice(i); (esc)
  main () at twice.c:10
  10\t  for (int i = 0; i < 3; i++) { (esc)
  == -Og -ex step\ 4
  main () at twice.c:10
  10\t  for (int i = 0; i < 3; i++) { (esc)
  == -Og -ex step\ 3
  twice (x=0) at twice.c:5
  5\t  return x * 2; (esc)
  == -Og -ex step\ 2
  twice (x=0) at twice.c:4
  4\t  sink = x; (esc)
  == -O2 -ex step -ex step -ex step -ex step
  12\t    t += twice(i); (esc)
  twice (x=0) at twice.c:4
  4\t  sink = x; (esc)
  5\t  return x * 2; (esc)
  main () at twice.c:11
  11\t    sink = i; (esc)
  == -O2 -ex step -ex step\ 3
  12\t    t += twice(i); (esc)
  main () at twice.c:11
  11\t    sink = i; (esc)
  == -O2 -ex step\ 4
  main () at twice.c:11
  11\t    sink = i; (esc)
  == -O2 -ex step\ 3
  twice (x=0) at twice.c:5
  5\t  return x * 2; (esc)
  == -O2 -ex step\ 2
  twice (x=0) at twice.c:4
  4\t  sink = x; (esc)

The machine interface's `-exec-step 4` takes as many steps, whether the target runs in the background or not.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 twice.c -o twice
  $ for async in off on; do
  >   sparc-qel-elf-vesk -nx -q -i=mi twice <<END 2>&1 | sed -n 's/^\*stopped,reason="end-stepping-range".*line="\([0-9]*\)".*/\1/p'
  > -gdb-set mi-async $async
  > -target-select remote | leon3-monitor twice
  > -break-insert 11
  > -exec-continue
  > -break-delete
  > -exec-step 4
  > -gdb-exit
  > END
  > done
  11
  11

A counted step whose last steps come to lines without code at the place where the step entered a function (the
number parser's first declarations, where its whitespace loop comes back right after the frame is made, -Os) shows
where it ended, with the frame line, as the single steps do.

  $ cp "$TESTDIR/../breakpoints/samples/strnum.c" strnum.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os strnum.c -o strnum
  $ for n in 2 3; do
  >   sparc-qel-elf-vesk -nx -q -batch strnum -ex 'target remote | leon3-monitor strnum' -ex 'break main' \
  >     -ex continue -ex "step $n" 2>&1 | tail -n 2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > done
  to_long (s=ADDR "  -42z", end=ADDR, base=10) at strnum.c:21
  21\t  int neg = 0, any = 0; (esc)
  to_long (s=ADDR "  -42z", end=ADDR, base=10) at strnum.c:22
  22\t  while (is_space(*s)) (esc)
