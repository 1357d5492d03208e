An address where a line's pass begins outside the line's code names that line for every command: `break *ADDR`
and its location in `info breakpoints` and MI, `info line *ADDR`, `list *ADDR`, and a stop there of `break *ADDR`
as of the line's own breakpoint. In the interpreter at -O2, the loop test of the inlined `propagate` (line 68)
branches into the inlined `sweep`, which is all loop, where it is taken: the branch begins the pass of `sweep(g);`
(line 69), and `break *` named line 68 there. The first of two copies of `to_num` on one line ends with a branch
into the second: it begins the second copy's line, and `break *` named the caller's line 26 there (and its stop
showed the caller), while `info line` and a stop of the line's breakpoint named `to_num`'s line 86.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 "$SOURCE_ROOT"/tests/vesk/symbols/samples/interp/*.c -lm -o interp-O2
  $ lines() {
  >   sparc-qel-elf-vesk -nx -q -batch interp$1 -ex "break *$2" -ex "info line *$2" -ex "list *$2" \
  >     -ex 'info breakpoints' 2>&1 | sed -n -e 's/^Breakpoint 1 at .*: file .*\/\([a-z.]*\), line \([0-9]*\)\.$/break \1:\2/p' \
  >     -e 's/^Line \([0-9]*\) of ".*\/\([a-z.]*\)".*/info-line \2:\1/p' \
  >     -e 's/^0x4[0-9a-f]* is in [a-z_]* (.*\/\([a-z.]*\):\([0-9]*\))\.$/list \1:\2/p' \
  >     -e 's/^1 .* in \([a-z_]*\) at .*\/\([a-z.]*\):\([0-9]*\)$/location \1 \2:\3/p'
  >   printf '%s\n' "-break-insert *$2" -gdb-exit | sparc-qel-elf-vesk -nx -q --interpreter=mi2 interp$1 2>&1 \
  >     | sed -n 's/^\^done,bkpt=.*func="\([a-z_]*\)".*file=".*\/\([a-z.]*\)".*line="\([0-9]*\)".*/mi \1 \2:\3/p'
  > }
The conditional branch into `sweep` at -O2 names `gc_collect` at line 69, as the stop there shows where it is taken; where it is
not taken the program is still in `propagate`'s loop test, and the stop shows that.

  $ a=$(sparc-qel-elf-vesk -nx -q -batch interp-O2 -ex 'break sweep' -ex 'info breakpoints' 2>&1 \
  >   | sed -n 's/^[0-9]*\.[0-9]* .* \(0x4[0-9a-f]\{7\}\) in .*/\1/p' | while read p; do
  >     sparc-qel-elf-vesk -nx -q -batch interp-O2 -ex "info line *$p" -ex "x/i $p" 2>&1 < /dev/null \
  >       | tr '\n' ' ' | grep -q '^Line 69 .*starts at address '$p'.*:\s*b[a-z]\+ ' && echo $p
  >   done | head -1)
  $ lines -O2 $a
  break gc.c:69
  info-line gc.c:69
  list gc.c:69
  location gc_collect gc.c:69
  mi gc_collect gc.c:69
  $ sparc-qel-elf-vesk -nx -q -batch interp-O2 -ex 'target remote | leon3-monitor interp-O2' -ex "break *$a" \
  >   -ex continue -ex 'bt 1' -ex 'delete' -ex "break *$a if \$o2 == 0" -ex continue -ex 'bt 1' 2>&1 \
  >   | grep '^#0' | sed -E -e 's/\(.*\) at .*\//at /' -e 's/0x4[0-9a-f]{7} in //'
  #0  propagate at gc.c:35
  #0  gc_collect at gc.c:69

The second `to_num` of `to_num(&sp[-1]) + to_num(&sp[0])` at -O2, entered at the first copy's last branch, with the
first copy's conversion in its delay slot: `break *` there stops in the second copy, at its line, as the line's
breakpoint does, before any of that copy's code.

  $ cat > each.vesk <<'END'
  > target remote | leon3-monitor interp-O2
  > break interp.h:86
  > commands
  > silent
  > x/2i $pc
  > continue
  > end
  > continue
  > END
  $ b=$(sparc-qel-elf-vesk -nx -q -batch interp-O2 -x each.vesk 2>&1 | grep -B1 'fitod' | sed -n 's/^=> \(0x4[0-9a-f]*\) .*:\tb  .*/\1/p' | head -1)
  $ lines -O2 $b
  break interp.h:86
  info-line interp.h:86
  list interp.h:86
  location to_num interp.h:86
  mi to_num interp.h:86
  $ for bp in "*$b" interp.h:86; do
  >   sparc-qel-elf-vesk -nx -q -batch interp-O2 -ex 'target remote | leon3-monitor interp-O2' \
  >     -ex "break $bp if \$pc == $b" -ex continue -ex 'bt 2' -ex stepi -ex stepi -ex 'frame' 2>&1 \
  >     | grep -e '^#' | sed -E -e 's/\(.*\) at .*\//at /' -e 's/0x4[0-9a-f]{7} in //'
  > done
  #0  to_num at interp.h:86
  #1  run at vm.c:26
  #0  to_num at interp.h:86
  #0  to_num at interp.h:86
  #1  run at vm.c:26
  #0  to_num at interp.h:86

A condition there is read in that copy, as the stop shows it: its `o` is the second value's, which the compiler
describes only from the second copy's own code on, and which the branch and its delay slot leave in place (the
condition once read the first copy's `o` and held).

  $ for bp in "*$b" interp.h:86; do
  >   sparc-qel-elf-vesk -nx -q -batch interp-O2 -ex 'target remote | leon3-monitor interp-O2' \
  >     -ex "break $bp if \$pc == $b && o != 0" -ex continue -ex "info scope *$b" 2>&1 \
  >     | grep -e '^Error' -e '^value' -e '^Breakpoint 1,' -e '^Symbol o ' | sed -E 's/ at .*//; s/0x4[0-9a-f]{7}/ADDR/g'
  > done
  Breakpoint 1, to_num (o=ADDR <main.vm+16>)
  Symbol o is multi-location:
  Breakpoint 1, to_num (o=ADDR <main.vm+16>)
  Symbol o is multi-location:

Not where the line is that of a copy which a transfer in the function's own code enters, as a copy that is all loop
is entered, its set-up in the transfer's delay slot: an address there is the start of the copy's call, as the
copy's first instruction is, and names the call's line in the caller, with the copy yet to be entered. Here
`mark_all`'s list loop at -O2, entered by a branch to its test with `o = g->pending` in the delay slot: `break *`
there, and `tbreak *`, `advance *`, MI, stop in `collect` at the call, and `step` enters `mark_all` without moving,
where they showed the copy at once; `info line *` and `list *` tell the line whose pass begins there, as at a copy's
first instruction.

  $ cat > mark.c <<'END'
  > struct obj { struct obj *next; int marked; };
  > struct gs { struct obj *pending; int visits, phase; };
  > __attribute__((noinline)) void visit(struct gs *g, struct obj *o) { g->visits += o->marked; }
  > __attribute__((noinline)) void phase(struct gs *g) { g->phase++; }
  > static void mark_all(struct gs *g)
  > {
  >   for (struct obj *o = g->pending; o; o = o->next)
  >     if (o->marked & 0x18) visit(g, o);
  > }
  > __attribute__((noinline)) void collect(struct gs *g)
  > {
  >   phase(g);
  >   mark_all(g);
  >   phase(g);
  > }
  > int main(void)
  > {
  >   static struct obj c = {0, 8}, b = {&c, 1}, a = {&b, 16};
  >   static struct gs g = {&a, 0, 0};
  >   collect(&g);
  >   return g.visits != 24;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 mark.c -o mark-O2
  $ t=$(sparc-qel-elf-vesk -nx -q -batch mark-O2 -ex 'break mark_all' -ex 'info breakpoints' 2>&1 | sed -n 's/^1 .* \(0x4[0-9a-f]\{7\}\) in .*/\1/p')
  $ sparc-qel-elf-vesk -nx -q -batch mark-O2 -ex "x/2i $t" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/\t+/ /g'
     ADDR <collect+12>: b  ADDR <collect+24>
     ADDR <collect+16>: ld  [ %i0 ], %i1
  $ sparc-qel-elf-vesk -nx -q -batch mark-O2 -ex "break *$t" -ex "info line *$t" -ex "list *$t" -ex 'info breakpoints' 2>&1 \
  >   | grep -e '^Breakpoint' -e '^Line' -e ' is in ' -e '^1 ' | sed -E 's/0x4[0-9a-f]{7}/ADDR/g; s/<[a-z]+\+[0-9]+>/<>/g'
  Breakpoint 1 at ADDR: file mark.c, line 13.
  Line 7 of "mark.c" starts at address ADDR <> and ends at ADDR <>.
  ADDR is in collect (mark.c:7).
  1       breakpoint     keep y   ADDR in collect at mark.c:13
  $ printf '%s\n' "-break-insert *$t" -gdb-exit | sparc-qel-elf-vesk -nx -q --interpreter=mi2 mark-O2 2>&1 \
  >   | sed -n 's/^\^done,bkpt=.*func="\([a-z_]*\)".*file="\([a-z.]*\)".*line="\([0-9]*\)".*/mi \1 \2:\3/p'
  mi collect mark.c:13
  $ for run in "break *$t|continue" "tbreak *$t|continue" "advance *$t|print 0"; do
  >   sparc-qel-elf-vesk -nx -q -batch mark-O2 -ex 'target remote | leon3-monitor mark-O2' -ex 'break phase' -ex continue \
  >     -ex 'delete 1' -ex "${run%|*}" -ex "${run#*|}" -ex 'bt 1' -ex step -ex 'bt 1' -ex 'print $pc == '$t 2>&1 \
  >     | grep -e '^#0' -e '^\$[0-9]* = 1' | sed -E 's/\(.*\) at /at /; s/^\$[0-9]* = 1/the step did not move/'
  > done
  #0  collect at mark.c:13
  #0  mark_all at mark.c:7
  the step did not move
  #0  collect at mark.c:13
  #0  mark_all at mark.c:7
  the step did not move
  #0  collect at mark.c:13
  #0  mark_all at mark.c:7
  the step did not move

A loop of three calls that the compiler unrolled into one row of the call line, at -O2: the line's breakpoint and
`info line` of the line have a place at each turn, but an address inside the row is in that row, as the line table
says, at every one of its addresses (`info line *` told a turn's start with the row's end at the turn's first
instruction, and the row's start at the next one), and `stepi` that comes to a turn's start shows its address, as at
the row's other instructions (it showed the line alone, as at a row's start). The stops of the line's breakpoint and
of `next` there begin the turn's pass and show the line alone.

  $ cat > turns.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int top(int x) { sink = x; return x + 1; }
  > int main(void)
  > {
  >   int t = 0;
  >   for (int i = 0; i < 3; i++)
  >     t += top(i);
  >   sink = t;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 turns.c -o turns-O2
  $ at=(); for n in 4 12 16 20 24 28 36; do at+=(-ex "info line *main+$n"); done
  $ sparc-qel-elf-vesk -nx -q -batch turns-O2 -ex 'info line 7' "${at[@]}" 2>&1 \
  >   | sed -E 's/.*(Line [0-9]+).* (<main\+[0-9]+>).* (<main\+[0-9]+>)\./\1 \2 \3/'
  Line 7 <main+4> <main+16>
  Line 7 <main+16> <main+28>
  Line 7 <main+28> <main+40>
  Line 7 <main+4> <main+40>
  Line 7 <main+4> <main+40>
  Line 7 <main+4> <main+40>
  Line 7 <main+4> <main+40>
  Line 7 <main+4> <main+40>
  Line 7 <main+4> <main+40>
  Line 7 <main+4> <main+40>
  $ sparc-qel-elf-vesk -nx -q -batch turns-O2 -ex 'target remote | leon3-monitor turns-O2' -ex 'break *main+12' \
  >   -ex continue -ex delete -ex stepi -ex stepi 2>&1 | tail -n +3 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  
  Breakpoint 1, ADDR in main () at turns.c:7
  7\t    t += top(i); (esc)
  ADDR\t7\t    t += top(i); (esc)
  ADDR\t7\t    t += top(i); (esc)
  $ sparc-qel-elf-vesk -nx -q -batch turns-O2 -ex 'target remote | leon3-monitor turns-O2' -ex 'break 7' \
  >   -ex continue -ex continue -ex delete -ex next -ex next 2>&1 | tail -n +3
  
  Breakpoint 1, main () at turns.c:7
  7\t    t += top(i); (esc)
  
  Breakpoint 1, main () at turns.c:7
  7\t    t += top(i); (esc)
  7\t    t += top(i); (esc)
  8\t  sink = t; (esc)
