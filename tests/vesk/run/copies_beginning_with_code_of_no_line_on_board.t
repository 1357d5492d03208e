An inlined copy whose first instruction has no line (a row of line 0, as the compiler leaves where it moved code of
several lines) begins its first line there, where the line's own row follows it: `info line` of the function names
that line's code from the copy's start, where it said "contains no code", and a stop at the copy's start, by the
breakpoint on the function or by a step into the copy, shows the line and its source, where it showed only the address.
Here the fixture puts an instruction of no line before the copy's first row.

  $ cat > mix.c <<'EOF'
  > volatile int sink;
  > static inline int mix(int a, int b)
  > {
  >   int t = a ^ b;
  >   return t * 3;
  > }
  > __attribute__((noinline)) int run(int x, int y)
  > {
  >   sink = x;
  >   int r = mix(x, y);
  >   sink = r;
  >   return r;
  > }
  > int main(void) { return run(1, 2); }
  > EOF
  $ sparc-qel-elf-pelk -specs=leon3.specs -S -g -Og mix.c -o mix.s
  $ awk '/\.loc\t1 4 / && !done {print "\t.loc\t1 0 0 is_stmt 0"; print "\tnop"; sub(/\.loc\t1 4 [0-9]+/, "& is_stmt 1"); done = 1} {print}' \
  >   mix.s > unlined.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g unlined.s -o mix
  $ board() {
  >   sparc-qel-elf-vesk -nx -q -batch mix -ex 'target remote | leon3-monitor mix' "$@" 2>&1 | tail -n +2 \
  >     | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^$/d'
  > }
  $ board -ex 'info line mix' -ex 'break mix' -ex continue -ex 'bt 1' -ex step
  Line 4 of "mix.c" starts at address ADDR <run+12> and ends at ADDR <run+20>.
  Breakpoint 1 at ADDR: file mix.c, line 4.
  Breakpoint 1, mix (a=1, b=2) at mix.c:4
  4\t  int t = a ^ b; (esc)
  #0  mix (a=1, b=2) at mix.c:4
  5\t  return t * 3; (esc)
  $ board -ex 'break 9' -ex continue -ex step -ex step -ex step
  Breakpoint 1 at ADDR: file mix.c, line 9.
  Breakpoint 1, run (x=1, y=2) at mix.c:9
  9\t  sink = x; (esc)
  mix (a=1, b=2) at mix.c:4
  4\t  int t = a ^ b; (esc)
  5\t  return t * 3; (esc)
  run (x=<optimized out>, y=2) at mix.c:11
  11\t  sink = r; (esc)

The machine interface's record of the stop has the line too.

  $ sparc-qel-elf-vesk -nx -q -i=mi mix <<'END' 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor mix
  > -break-insert mix
  > -exec-continue
  > -gdb-exit
  > END
  breakpoint-hit mix 4
