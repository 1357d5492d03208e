Code that the compiler merged from several inlined copies of a function, which it describes as an inlined call from
line 0, is code of that function: its rows are the function's lines, a stop there is in the function, inlined at a
call whose line is not known, and the function's breakpoint has a location there only where a call enters it from
code that is no copy of the function. Each line and the function stop once for each call, at every level.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   2>&1 | sed -e 1d -E -e "s/0x4[0-9a-f]{7}/ADDR/g"; }
  $ cp "$TESTDIR/samples/c10.c" c10.c
  $ cat > only.c <<'END'
  > volatile int g = 1;
  > static inline int sel(int v) {
  >   return v * g + 7;
  > }
  > __attribute__((noinline)) int pick(int c, int a, int b)
  > {
  >   int x;
  >   if (c)
  >     x = sel(a);
  >   else
  >     x = sel(b);
  >   return x;
  > }
  > volatile int c0 = 1, a0 = 200, b0 = 300;
  > int main(void)
  > {
  >   int r = pick(c0, a0, b0);
  >   r += pick(0, a0, b0);
  >   return r == 0;
  > }
  > END

At -Og and -O2 the two calls of `sel` in `pick` share the tail of `sel`, from the call of `note` on; in `only.c`
the two calls are one copy, the only one. Each breakpoint stops twice, once for each call.

  $ for level in -O0 -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level c10.c -o c10$level
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level only.c -o only$level
  >   for spec in c10:sel c10:c10.c:4 c10:c10.c:5 only:sel only:only.c:3; do
  >     vesk ${spec%%:*}$level -ex "break ${spec#*:}" -ex 'ignore 1 100' -ex continue -ex 'info breakpoints' \
  >       | grep -E 'already hit' | sed "s/^/$spec /"
  >   done
  > done | sort | uniq -c
        3 c10:c10.c:4 \tbreakpoint already hit 2 times (esc)
        3 c10:c10.c:5 \tbreakpoint already hit 2 times (esc)
        3 c10:sel \tbreakpoint already hit 2 times (esc)
        3 only:only.c:3 \tbreakpoint already hit 2 times (esc)
        3 only:sel \tbreakpoint already hit 2 times (esc)

The shared tail is `sel`'s: `info line` finds its code, a stop in `note` has `sel` for its caller and `pick`, at a
call of no known line, for `sel`'s; `finish` out of `note` stops in `sel`, and out of `sel` in `pick`, after the
tail. A `finish` out of the first copy runs on through the tail, which is its own continuation, and `step` there
goes into `note`; `next` goes on from the copy into the tail as in one function, which it is.

  $ for level in -Og -O2; do
  >   vesk c10$level -ex 'info line 5' -ex 'break note' -ex continue -ex bt -ex finish -ex finish \
  >     | sed -E 's/<pick\+[0-9]+>/<pick+N>/g; s/pick \([^)]*\)/pick (...)/' > tail$level.out
  >   vesk c10$level -ex 'break c10.c:4' -ex continue -ex finish -ex continue -ex step -ex step \
  >     | sed -E 's/pick \([^)]*\)/pick (...)/' >> tail$level.out
  >   vesk c10$level -ex 'break c10.c:4' -ex continue -ex next -ex next | sed -E 's/pick \([^)]*\)/pick (...)/' \
  >     >> tail$level.out
  > done
  $ cat tail-O2.out
  Line 5 of "c10.c" starts at address ADDR <pick+N> and ends at ADDR <pick+N>.
  Breakpoint 1 at ADDR: file c10.c, line 2.
  
  Breakpoint 1, note (v=200) at c10.c:2
  2\t__attribute__((noinline)) void note(int v) { g += v; } (esc)
  #0  note (v=200) at c10.c:2
  #1  ADDR in sel (v=<optimized out>) at c10.c:4
  #2  ADDR in pick (...)
  #3  ADDR in main () at c10.c:19
  sel (v=<optimized out>) at c10.c:5
  5\t  return v + g; (esc)
  pick (...) at c10.c:14
  14\t  return x * 3; (esc)
  Breakpoint 1 at ADDR: c10.c:4. (2 locations)
  
  Breakpoint 1, sel (v=200) at c10.c:4
  4\t  if (v > 100) note(v); (esc)
  pick (...) at c10.c:14
  14\t  return x * 3; (esc)
  
  Breakpoint 1, sel (v=300) at c10.c:4
  4\t  if (v > 100) note(v); (esc)
  note (v=300) at c10.c:2
  2\t__attribute__((noinline)) void note(int v) { g += v; } (esc)
  sel (v=<optimized out>) at c10.c:5
  5\t  return v + g; (esc)
  Breakpoint 1 at ADDR: c10.c:4. (2 locations)
  
  Breakpoint 1, sel (v=200) at c10.c:4
  4\t  if (v > 100) note(v); (esc)
  5\t  return v + g; (esc)
  pick (...) at c10.c:14
  14\t  return x * 3; (esc)
  $ diff tail-O2.out tail-Og.out

The machine interface sees the same: the only copy has a location, and the stop is in `sel`.

  $ printf '%s\n' '-target-select remote | leon3-monitor only-O2' '-break-insert sel' -exec-continue -vesk-exit \
  >   | sparc-qel-elf-vesk -nx -q -i=mi only-O2 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/^\^done,(bkpt)/\1/p; s/^\*stopped,(reason="breakpoint-hit")/\1/p'
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="sel",file="only.c",line="3",thread-groups=["i1"],times="0",original-location="sel"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="sel",args=[{name="v",value="<optimized out>"}],file="only.c",line="3"},thread-id="1",stopped-threads="all"

`pick`'s breakpoint is the only copy's entry: the stop is in `sel`, whose call line is unknown, as the breakpoint's
mention and the machine interface's record of the stop say, and not in `pick` with no line.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Os only.c -o only-Os
  $ for level in -Og -O2 -Os; do vesk only$level -ex 'break pick' -ex continue -ex 'bt 2' > pick$level.out; done
  $ cat pick-Og.out
  Breakpoint 1 at ADDR: file only.c, line 3.
  
  Breakpoint 1, sel (v=<optimized out>) at only.c:3
  3\t  return v * g + 7; (esc)
  #0  sel (v=<optimized out>) at only.c:3
  #1  ADDR in pick (c=1, a=200, b=300)
  $ cmp pick-Og.out pick-O2.out && cmp pick-Og.out pick-Os.out
  $ printf '%s\n' '-target-select remote | leon3-monitor only-O2' '-break-insert pick' -exec-continue -vesk-exit \
  >   | sparc-qel-elf-vesk -nx -q -i=mi only-O2 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/^\*stopped,(reason="breakpoint-hit")/\1/p'
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="sel",args=[{name="v",value="<optimized out>"}],file="only.c",line="3"},thread-id="1",stopped-threads="all"

A step that comes to a merged copy's entry stops there in the copy too: in the interpreter at -O2 and -Os,
`set_int(&sp[-1], list_length(sp[-1].u.o));` calls the copy of `list_length` and runs on into the merged copy of
`set_int` (it stopped at `ADDR in run (...)`, with no line). A `finish` out of `list_length` stops there before the
merged call, in `run` at the line of the call finished, as -O0 does (it showed the merged copy).

  $ for o in -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o "$SOURCE_ROOT"/tests/vesk/symbols/samples/interp/*.c -lm -o interp$o
  >   { vesk interp$o -ex 'break vm.c:87' -ex continue -ex step -ex step | tail -n 4
  >     vesk interp$o -ex 'break list_length' -ex continue -ex finish | tail -n 2; } \
  >     | sed -E -e 's|[^ "(]*/samples/interp/||g' -e 's/\+[0-9]+>/+N>/g' > merged$o.out
  > done
  $ cat merged-O2.out
  list_length (o=ADDR <main.g+N>) at interp.h:111
  111\t  for (; o; o = o->cdr) (esc)
  set_int (v=<optimized out>, i=<optimized out>) at interp.h:91
  91\t  v->tt = T_INT; (esc)
  run (vm=ADDR <main.vm>, code=ADDR <main.code>, acc=ADDR) at vm.c:87
  87\t  set_int(&sp[-1], list_length(sp[-1].u.o)); (esc)
  $ diff merged-O2.out merged-Os.out && echo "-Os: the same"
  -Os: the same
  $ printf '%s\n' '-target-select remote | leon3-monitor interp-O2' '-break-insert vm.c:87' -exec-continue -exec-step \
  >   -exec-step -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi interp-O2 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s|[^ "(]*/samples/interp/||g; s/^\*stopped,(reason="end-stepping-range")/\1/p' \
  >   | tail -n 1
  reason="end-stepping-range",frame={addr="ADDR",func="set_int",args=[{name="v",value="<optimized out>"},{name="i",value="<optimized out>"}],file="interp.h",line="91"},thread-id="1",stopped-threads="all"

The closing brace of `sel` has no code of its own: at -Og its place in the shared tail is code of no line, where no
line's pass begins. A stop there, of its breakpoint, of `advance` or of `until` (the shared tail goes on with the
same call, no other call of `sel`), is at the brace in `sel`, as the breakpoint says, not at an address of no line.

  $ for level in -Og -O2; do
  >   { vesk c10$level -ex 'break 6' -ex continue -ex continue | sed -n '/^Breakpoint 1,/{N;p}'
  >     vesk c10$level -ex 'break sel' -ex continue -ex 'advance 6' | tail -n 2
  >     vesk c10$level -ex 'break sel' -ex continue -ex 'until 6' | tail -n 2; } > brace$level.out
  > done
  $ cat brace-Og.out
  Breakpoint 1, sel (v=<optimized out>) at c10.c:6
  6\t} (esc)
  Breakpoint 1, sel (v=<optimized out>) at c10.c:6
  6\t} (esc)
  sel (v=<optimized out>) at c10.c:6
  6\t} (esc)
  sel (v=<optimized out>) at c10.c:6
  6\t} (esc)
  $ cmp brace-Og.out brace-O2.out
