A check inlined into its caller, whose rare path the compiler moved to the caller's end: the copy has two ranges, and
what lies between them is the caller's own code after the copy has returned (the call of other, the store to g, the
return), not a gap in the copy. That code calls out and returns before it could reach the copy's other range.

  $ cp "$TESTDIR/samples/cold.c" cold.c
  $ for o in g 2; do sparc-qel-elf-pelk -specs=leon3.specs -g -O$o cold.c -o cold$o; done
  $ sparc-qel-elf-feyl --dwarf=Ranges coldg | grep -c '^ *00000000 4000'
  2
  $ board() {
  >   sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" "${@:2}" -ex 'x/i $pc' 2>&1 \
  >     | sed -e 1d -e '/^\(Breakpoint .*\)\?$/d' -e '/^   /d' -e 's/0x4000[0-9a-f]\{4\}/ADDR/g' -e 's/<run+[0-9]*>/<run+N>/'
  > }

At -Og and at -O2, `finish` from the copy stops where it returned, at the call of other, before other has run: g
holds the copy's 200, not other's 400. `next`, `step` and `until` from the copy's last line stop there too, at the
copy's closing brace, which -O0 shows after that `return` (the copy has two): the line's one instruction leaves the
copy there. They went on through other: `finish` to line 18, `step` into other, and at -O2 `next` one instruction
on. The stop of `finish` is in run's frame, not the copy's where the command began, and shows run's frame line:
after `finish` only the source line was shown, as for a step that stays in its frame.

  $ for o in g 2; do
  >   { board cold$o -ex 'break chk' -ex continue -ex finish -ex 'print g'
  >     board cold$o -ex 'break 11' -ex continue -ex next -ex 'print g'
  >     board cold$o -ex 'break 11' -ex continue -ex step
  >     board cold$o -ex 'break 11' -ex continue -ex until; } > stops$o
  > done
  $ cmp stopsg stops2 && cat stopsg
  6\t  if (__builtin_expect(v < 0, 0)) { (esc)
  run (x=300) at cold.c:17
  17\t  r += other(chk(x - 100)); (esc)
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <other> (esc)
  11\t  return v * 2; (esc)
  12\t} (esc)
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <other> (esc)
  11\t  return v * 2; (esc)
  12\t} (esc)
  => ADDR <run+N>:\tcall  ADDR <other> (esc)
  11\t  return v * 2; (esc)
  12\t} (esc)
  => ADDR <run+N>:\tcall  ADDR <other> (esc)

Where the caller's row after the copy starts no statement, as another compiler writes it, the line of the copy's
last row reaches over the call: `next`, `step` and `finish` still end where the copy returned, before other runs.
They went on through other, taking the call for part of the line being stepped.

  $ sparc-qel-elf-pelk -g -O2 -S cold.c -o cold2.s
  $ awk '/\.loc\t1 17 8/ && !done { sub(/17 8/, "17 8 is_stmt 0"); done = fix = 1 }
  >   fix && /\.loc\t1 18 / { sub(/18 [0-9]+/, "& is_stmt 1"); fix = 0 } { print }' cold2.s > unmarked.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g unmarked.s -o unmarked
  $ for steps in '-ex next' '-ex step'; do
  >   board unmarked -ex 'break 11' -ex continue $steps -ex 'print g' | grep '^\$1\|^=>'; done
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <other> (esc)
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <other> (esc)
  $ board unmarked -ex 'break chk' -ex continue -ex finish -ex 'print g' | grep '^\$1\|^=>'
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <other> (esc)

The same holds where the check is the first code of another inlined function, so that both copies begin at one
address: the step is out of the check, the inner copy, not out of the function it is inlined in. The step took the
outer copy for the one it stepped, which its caller's code after the check never leaves, and went on through ext.

  $ cat > nested.c <<'EOF'
  > volatile int g;
  > int errors;
  > __attribute__((noinline)) void report(int v) { errors += v; }
  > __attribute__((noinline)) int ext(int v) { g = v; return v + 1; }
  > static inline int chk(int v)
  > {
  >   if (__builtin_expect(v < 0, 0)) {
  >     report(v);
  >     return 0;
  >   }
  >   g = v;
  >   return v * 2;
  > }
  > static inline int outer(int v)
  > {
  >   int a = chk(v);
  >   int b = ext(a);
  >   return a + b;
  > }
  > __attribute__((noinline)) int run(int x)
  > {
  >   int r = outer(x - 100);
  >   g += r;
  >   return r;
  > }
  > int main(void) { return run(300) + run(50); }
  > EOF
  $ sparc-qel-elf-pelk -g -O2 -S nested.c -o nested.s
  $ awk '/\.loc\t1 17 11/ && !done { sub(/17 11/, "17 11 is_stmt 0"); done = fix = 1 }
  >   fix && /\.loc\t1 23 8/ { sub(/23 8/, "& is_stmt 1"); fix = 0 } { print }' nested.s > nested-unmarked.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g nested-unmarked.s -o nested
  $ for steps in '-ex next' '-ex step'; do
  >   board nested -ex 'break 12' -ex continue $steps -ex 'print g' | grep '^\$1\|^=>'; done
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <ext> (esc)
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <ext> (esc)
  $ board nested -ex 'break chk' -ex 'break outer' -ex 'info breakpoints' -ex continue -ex finish -ex 'print g' \
  >   | grep '^[12] \|^\$1\|^=>'
  1       breakpoint     keep y   ADDR in chk at nested.c:7
  2       breakpoint     keep y   ADDR in outer at nested.c:16
  $1 = 200
  => ADDR <run+N>:\tcall  ADDR <ext> (esc)

From the rare path, finishing the copy from the function it calls (`up`, then `finish`) ends at the same call, after
the rare path's branch back to it.

  $ for o in g 2; do board cold$o -ex 'break report' -ex continue -ex up -ex finish -ex 'print errors'; done
  3\t__attribute__((noinline)) void report(int v) { errors += v; } (esc)
  #1  ADDR in chk (v=-50) at cold.c:7
  7\t    report(v); (esc)
  run (x=50) at cold.c:17
  17\t  r += other(chk(x - 100)); (esc)
  $1 = -50
  => ADDR <run+N>:\tcall  ADDR <other> (esc)
  3\t__attribute__((noinline)) void report(int v) { errors += v; } (esc)
  #1  ADDR in chk (v=-50) at cold.c:7
  7\t    report(v); (esc)
  run (x=50) at cold.c:17
  17\t  r += other(chk(x - 100)); (esc)
  $1 = -50
  => ADDR <run+N>:\tcall  ADDR <other> (esc)

The machine interface's finish, next and step stop there as well, with g still 200, and their records' frames say so:
run's line 17 after finish, the copy's brace after next and step.

  $ pc_after() { sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" "${@:2}" \
  >   -ex 'output/x $pc' 2>&1 | tail -1; }
  $ mi() {
  >   printf '%s\n' "-break-insert $2" "-target-select remote | leon3-monitor $1" '-exec-continue' "$3" \
  >     '-data-evaluate-expression g' | sparc-qel-elf-vesk -nx -q -i=mi $1 \
  >     | grep -c -e "^[*]stopped,reason=\"end-stepping-range\",frame={addr=\"$finished\",func=\"$4\".*line=\"$5\"" \
  >       -e '^^done,value="200"'
  > }
  $ for o in g 2; do
  >   finished=$(pc_after cold$o -ex 'break chk' -ex continue -ex finish)
  >   mi cold$o chk -exec-finish run 17; mi cold$o cold.c:11 -exec-next chk 12; mi cold$o cold.c:11 -exec-step chk 12
  > done
  2
  2
  2
  2
  2
  2

At the copy's closing brace the stop is past the copy's last work, and its argument is read as that work leaves it
only where the work has not written its place: the copy doubles v in v's own register, where the location list
holds v only up to that instruction, so v is optimized out there, on the console and in the machine interface's
lists. It showed 400, the doubled value. Where the last work is a store that leaves v's register alone, v is still
200 there, as at -O0.

  $ sed -e 's/^volatile int g;/volatile int g, h;/' -e 's/^  g = v;/  int r = v * 2;\n  g = r;\n  h = v;/' \
  >   -e 's/^  return v \* 2;/  return r;/' cold.c > kept.c
  $ for o in 0 g 2 s; do
  >   for p in cold kept; do
  >     sparc-qel-elf-pelk -specs=leon3.specs -g -O$o $p.c -o $p$o
  >     line=$(grep -n '^}' $p.c | sed -n 1s/:.*//p)
  >     echo "-O$o $p:$line" $(sparc-qel-elf-vesk -nx -q -batch $p$o -ex "target remote | leon3-monitor $p$o" \
  >       -ex "break $line" -ex continue -ex 'info args' 2>&1 | grep '^v = ')
  >   done
  > done
  -O0 cold:12 v = 200
  -O0 kept:14 v = 200
  -Og cold:12 v = <optimized out>
  -Og kept:14 v = 200
  -O2 cold:12 v = <optimized out>
  -O2 kept:14 v = 200
  -Os cold:12 v = <optimized out>
  -Os kept:14 v = 200
  $ printf '%s\n' '-break-insert cold.c:12' '-target-select remote | leon3-monitor cold2' '-exec-continue' \
  >   '-stack-list-arguments 1 0 0' '-stack-list-variables 1' | sparc-qel-elf-vesk -nx -q -i=mi cold2 | grep '^^done,[sv]'
  ^done,stack-args=[frame={level="0",args=[{name="v",value="<optimized out>"}]}]
  ^done,variables=[{name="v",arg="1",value="<optimized out>"}]
