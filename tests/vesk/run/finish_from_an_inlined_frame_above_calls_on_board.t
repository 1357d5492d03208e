`finish` with an inlined frame selected runs until the inlined function returns, and stops in its caller's frame,
also when the function has called others that are still running below it, here `f` through a pointer and `g` from
`f`: the step ended almost at once in the innermost frame, `g`, whose caller is not the frame that was stepped.
With one real frame below, or a real frame selected, it was right, and is.

  $ cat > fin.c <<'EOF'
  > volatile int sink;
  > __attribute__((noinline)) int g(int a)
  > {
  >   sink = a;
  >   return a + 1;
  > }
  > __attribute__((noinline)) int f(int a)
  > {
  >   int r = g(a);
  >   sink = r;
  >   return r * 2;
  > }
  > int (*volatile handler)(int) = f;
  > static inline __attribute__((always_inline)) int disp(int a)
  > {
  >   int r = handler(a);
  >   sink = r;
  >   return r + 3;
  > }
  > static inline __attribute__((always_inline)) int run(int a)
  > {
  >   int r = disp(a);
  >   sink = r;
  >   return r;
  > }
  > int main(void)
  > {
  >   int v = run(5);
  >   sink = v;
  >   return 0;
  > }
  > EOF
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level fin.c -o fin
  >   for frame in 2 3 1; do
  >     echo "== $level frame $frame"
  >     sparc-qel-elf-vesk -nx -q -batch fin -ex 'target remote | leon3-monitor fin' -ex 'break g' -ex continue \
  >       -ex "frame $frame" -ex finish -ex 'bt' 2>&1 | tail -n +8 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  >   done
  > done
  == -O0 frame 2
  run (a=5) at fin.c:22
  22\t  int r = disp(a); (esc)
  #0  run (a=5) at fin.c:22
  #1  main () at fin.c:28
  == -O0 frame 3
  main () at fin.c:28
  28\t  int v = run(5); (esc)
  #0  main () at fin.c:28
  == -O0 frame 1
  ADDR in disp (a=5) at fin.c:16
  16\t  int r = handler(a); (esc)
  Value returned is $1 = 12
  #0  ADDR in disp (a=5) at fin.c:16
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28
  == -Og frame 2
  run (a=5) at fin.c:23
  23\t  sink = r; (esc)
  #0  run (a=5) at fin.c:23
  #1  main () at fin.c:28
  == -Og frame 3
  main () at fin.c:29
  29\t  sink = v; (esc)
  #0  main () at fin.c:29
  == -Og frame 1
  disp (a=5) at fin.c:17
  17\t  sink = r; (esc)
  Value returned is $1 = 12
  #0  disp (a=5) at fin.c:17
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28
  == -O2 frame 2
  run (a=5) at fin.c:23
  23\t  sink = r; (esc)
  #0  run (a=5) at fin.c:23
  #1  main () at fin.c:28
  == -O2 frame 3
  main () at fin.c:29
  29\t  sink = v; (esc)
  #0  main () at fin.c:29
  == -O2 frame 1
  disp (a=5) at fin.c:17
  17\t  sink = r; (esc)
  Value returned is $1 = 12
  #0  disp (a=5) at fin.c:17
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28
  == -Os frame 2
  run (a=5) at fin.c:23
  23\t  sink = r; (esc)
  #0  run (a=5) at fin.c:23
  #1  main () at fin.c:28
  == -Os frame 3
  main () at fin.c:29
  29\t  sink = v; (esc)
  #0  main () at fin.c:29
  == -Os frame 1
  disp (a=5) at fin.c:17
  17\t  sink = r; (esc)
  Value returned is $1 = 12
  #0  disp (a=5) at fin.c:17
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28

The machine interface's `-exec-finish` in the selected frame is the same command.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 fin.c -o fin
  $ sparc-qel-elf-vesk -nx -q -i=mi fin <<'END' 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor fin
  > -break-insert g
  > -exec-continue
  > -stack-select-frame 2
  > -exec-finish
  > -gdb-exit
  > END
  breakpoint-hit g 4
  end-stepping-range run 23

Where no breakpoint is at the pc, as after a `next`, the functions below run back into the inlined one's code at
full speed too: their run to there is no step, and the breakpoint's trap that ends it no signal of the program's
(it said "Program received signal SIGTRAP" and stopped in `g`).

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level fin.c -o fin
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch fin -ex 'target remote | leon3-monitor fin' -ex 'break g' \
  >     -ex continue -ex next -ex 'frame 2' -ex finish 2>&1 | tail -n +9 | paste -sd' ')"
  > done
  -O0: run (a=5) at fin.c:22 22\t  int r = disp(a); (esc)
  -Og: run (a=5) at fin.c:23 23\t  sink = r; (esc)
  -O2: run (a=5) at fin.c:23 23\t  sink = r; (esc)
  -Os: run (a=5) at fin.c:23 23\t  sink = r; (esc)

An inlined function whose last branch leads to the entry of the next call of another inlined function, here
`is_vowel`'s into `next_char`'s at the loop's test: the `finish` stops there, in the caller's frame, at the line of
the call, where `break next_char` stops. The compiler put one instruction of `is_vowel` after that entry, and the
step ran on through the next call's code to it, taking the next call for the copy's own continuation, and stopped
inside that call.

  $ cat > cond.c <<'EOF'
  > volatile int sink;
  > struct it { const char *s; int pos; };
  > static inline int is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
  > static inline int next_char(struct it *t, char *out)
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
  >   while (next_char(&t, &c))
  >     if (is_vowel(c))
  >       v++;
  >   return v;
  > }
  > int main(void)
  > {
  >   sink = count("alpha");
  >   return 0;
  > }
  > EOF
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level cond.c -o cond
  >   echo "== $level"
  >   sparc-qel-elf-vesk -nx -q -batch cond -ex 'target remote | leon3-monitor cond' -ex 'break is_vowel' \
  >     -ex continue -ex continue -ex delete -ex finish -ex bt -ex 'break next_char' -ex 'info breakpoints' \
  >     -ex 'p $pc' 2>&1 | tail -n +9 | awk '
  >       / in next_char at / { entry[$(NF - 4)] = 1; next }
  >       /^\$[0-9]+ = / { print "at an entry of next_char: " ($(NF - 1) in entry ? "yes" : "no"); next }
  >       /^(Breakpoint 2|Num|2 )/ { next }
  >       { gsub(/0x4[0-9a-f]+/, "ADDR"); print }'
  > done
  == -O0
  ADDR in count (w=ADDR "alpha") at cond.c:17
  17\t    if (is_vowel(c)) (esc)
  Value returned is $1 = 0
  #0  ADDR in count (w=ADDR "alpha") at cond.c:17
  #1  ADDR in main () at cond.c:23
  at an entry of next_char: no
  == -Og
  count (w=<optimized out>) at cond.c:16
  16\t  while (next_char(&t, &c)) (esc)
  #0  count (w=<optimized out>) at cond.c:16
  #1  ADDR in main () at cond.c:23
  at an entry of next_char: yes
  == -O2
  count (w=<optimized out>) at cond.c:16
  16\t  while (next_char(&t, &c)) (esc)
  #0  count (w=<optimized out>) at cond.c:16
  #1  ADDR in main () at cond.c:23
  at an entry of next_char: yes
  == -Os
  count (w=<optimized out>) at cond.c:16
  16\t  while (next_char(&t, &c)) (esc)
  #0  count (w=<optimized out>) at cond.c:16
  #1  ADDR in main () at cond.c:23
  at an entry of next_char: yes

The machine interface stops there too.

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level cond.c -o cond
  >   printf '%s\n' '-target-select remote | leon3-monitor cond' '-break-insert is_vowel' -exec-continue \
  >     -exec-continue -break-delete -exec-finish -gdb-exit | sparc-qel-elf-vesk -nx -q -i=mi cond 2>&1 \
  >     | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p' | tail -n 1
  > done
  function-finished count 17
  end-stepping-range count 16
  end-stepping-range count 16
  end-stepping-range count 16

Optimised, the compiler puts the first instruction of `is_vowel`'s call, the byte's widening, before `next_char`'s
test, which uses it: where that call begins to run comes later. A `finish` out of `next_char` runs on past the test
and does not end at that instruction, line 17:

  $ for level in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level cond.c -o cond
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch cond -ex 'target remote | leon3-monitor cond' \
  >     -ex 'break next_char' -ex continue -ex delete -ex finish 2>&1 | tail -n 2 | sed -E 's/0x4[0-9a-f]+/ADDR/g' \
  >     | paste -sd' ')"
  > done
  -O2: count (w=ADDR "alpha") at cond.c:16 16\t  while (next_char(&t, &c)) (esc)
  -Os: count (w=ADDR "alpha") at cond.c:16 16\t  while (next_char(&t, &c)) (esc)

A `next` or `step` out of `is_vowel` comes back to the loop's line there too (it stopped inside the next call of
`next_char`, which a `next` steps over); the `step` after it goes into that call:

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level cond.c -o cond
  >   for step in next step; do
  >     echo "$level $step: $(sparc-qel-elf-vesk -nx -q -batch cond -ex 'target remote | leon3-monitor cond' \
  >       -ex 'break is_vowel' -ex continue -ex delete -ex $step -ex $step 2>&1 | tail -n +6 | cut -f1 \
  >       | sed -E 's/0x4[0-9a-f]+/ADDR/g' | paste -sd' ')"
  >   done
  > done
  -O0 next: count (w=ADDR "alpha") at cond.c:18 18 16
  -O0 step: count (w=ADDR "alpha") at cond.c:18 18 16
  -Og next: count (w=<optimized out>) at cond.c:16 16 17
  -Og step: count (w=<optimized out>) at cond.c:16 16 next_char (t=<optimized out>, out=<optimized out>) at cond.c:6 6
  -O2 next: count (w=<optimized out>) at cond.c:16 16 17
  -O2 step: count (w=<optimized out>) at cond.c:16 16 next_char (t=<optimized out>, out=<optimized out>) at cond.c:6 6
  -Os next: count (w=<optimized out>) at cond.c:16 16 17
  -Os step: count (w=<optimized out>) at cond.c:16 16 next_char (t=<optimized out>, out=<optimized out>) at cond.c:6 6
