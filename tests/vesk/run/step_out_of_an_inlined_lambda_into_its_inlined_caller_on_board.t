A lambda inlined into an inlined function template, `count_where`, whose loop calls it: optimised, the lambda's
false path is code of no line that the compiler laid out in `hot`'s own code, and runs from there back into
`count_where`'s loop. A step out of the lambda is still on its way back to `count_where` there: it ends in
`count_where`, as the lambda's other path does. It took that code for `hot`'s and went on as a step of `hot`,
through the rest of `count_where`'s loop, every element, to line 19.

  $ cat > lam.cc <<'END'
  > volatile unsigned sink;
  > struct Vec {
  >   int buf[8];
  >   unsigned n;
  >   int *begin() { return buf; }
  >   int *end() { return buf + n; }
  > };
  > template <typename C, typename P> unsigned count_where(C &c, P pred)
  > {
  >   unsigned k = 0;
  >   for (auto &x : c)
  >     if (pred(x))
  >       k++;
  >   return k;
  > }
  > __attribute__((noinline)) unsigned hot(Vec &v, int limit)
  > {
  >   unsigned h = count_where(v, [limit](int s) { return s > limit; });
  >   sink = h;
  >   return h;
  > }
  > int main()
  > {
  >   static Vec v = {{0, 37, 74, 5, 90}, 5};
  >   return hot(v, 40) == 2 ? 0 : 1;
  > }
  > END
  $ stops() { # PROGRAM COMMAND...: the function and line of each stop after the lambda's breakpoint
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" \
  >     -ex 'break hot(Vec&, int)::$_0::operator()' -ex continue -ex delete "${@:2}" 2>&1 | sed -n '/^Breakpoint 1,/,$p' |
  >     tail -n +3 | awk '/^Run till|^Value returned/ { next }
  >       / at lam\.cc:[0-9]+$/ { sub(/^0x4[0-9a-f]+ in /, ""); f = $1; sub(/[<(].*/, "", f); n = split($NF, a, ":")
  >         printf "%s%s:%s", sep, f, a[n]; sep = " "; getline; next }
  >       /^[0-9]+\t/ { printf "%s%s", sep, $1; sep = " " }
  >       END { print "" }'
  > }
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level lam.cc -o lam
  >   echo "$level: $(stops lam -ex step -ex step) / $(stops lam -ex next) / $(stops lam -ex until)" \
  >     "/ $(stops lam -ex 'advance 12') / $(stops lam -ex up -ex finish)"
  > done
  -O0: count_where:11 12 / count_where:11 / count_where:11 / count_where:12 / #1:12 hot:18
  -Og: count_where:12 11 / count_where:12 / count_where:12 / count_where:12 / #1:12 hot:19
  -O2: count_where:12 11 / count_where:12 / count_where:12 / count_where:12 / #1:12 hot:18
  -Os: count_where:11 12 / count_where:11 / count_where:11 / count_where:12 / #1:12 hot:18

The machine interface's steps stop there too.

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $level lam.cc -o lam
  >   echo "$level: $(printf '%s\n' '-target-select remote | leon3-monitor lam' \
  >     '-break-insert "hot(Vec&, int)::$_0::operator()"' -exec-continue -break-delete -exec-step -exec-next -vesk-exit |
  >     sparc-qel-elf-vesk -nx -q -i=mi lam 2>&1 |
  >     sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([a-z_]*\)[^"]*".*line="\([0-9]*\)".*/\1 \2 \3/p' | paste -sd,)"
  > done
  -O0: breakpoint-hit hot 18,end-stepping-range count_where 11,end-stepping-range count_where 12
  -Og: breakpoint-hit hot 18,end-stepping-range count_where 12,end-stepping-range count_where 11
  -O2: breakpoint-hit hot 18,end-stepping-range count_where 12,end-stepping-range count_where 11
  -Os: breakpoint-hit hot 18,end-stepping-range count_where 11,end-stepping-range count_where 12
