A loop of a function inlined into its caller branches back to the first instruction of the function's code, so the
function's breakpoint is on the caller's code before it, which runs once for each call, and a stop there is in the
function. Going back there from inside the function enters it no more than any other branch of the loop: a
watchpoint on the function's local reports every change while the loop runs and is deleted only once the function's
code is left, `next` goes round the loop, and `finish` from the loop, on the console as through the machine interface,
ends when the function has finished.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > loop.c <<'END'
  > int garray[4];
  > volatile int seed = 4;
  > volatile int sink;
  > 
  > static inline int fill(int n)
  > {
  >   int total = 0;
  >   for (int i = 0; i < 4; i++) {
  >     total += n + i;
  >     garray[i] = total;
  >   }
  >   return total;
  > }
  > 
  > int main(void)
  > {
  >   int n = seed;
  >   sink = fill(n);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og loop.c -o loop
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'break fill' -ex 'disassemble main' 2>&1 \
  >   | grep -oE '^Breakpoint 1 at 0x[0-9a-f]+|bne  0x[0-9a-f]+'
  Breakpoint 1 at 0x40002288
  bne  0x4000228c

A stop there is at the start of the function's call: it shows the function at the line whose pass begins there,
the `for` line that heads the loop (the code falls into the body's row first), and `backtrace`, `step` (on to the
body's first line), `finish` and the machine interface agree.

  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'break fill' -ex 'continue' \
  >   -ex 'backtrace' -ex 'step' -ex 'backtrace' 2>&1 | sed 1,3d
  Breakpoint 1, fill (n=<optimized out>) at loop.c:8
  8\t  for (int i = 0; i < 4; i++) { (esc)
  #0  fill (n=<optimized out>) at loop.c:8
  #1  main () at loop.c:18
  9\t    total += n + i; (esc)
  #0  fill (n=<optimized out>) at loop.c:9
  #1  main () at loop.c:18
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'break fill' -ex 'continue' \
  >   -ex 'finish' -ex 'print garray' 2>&1 | tail -3
  main () at loop.c:18
  18\t  sink = fill(n); (esc)
  $1 = {4, 9, 15, 22}
  $ sparc-qel-elf-vesk -nx -q -i=mi loop <<'END' | grep -E '^\*stopped,reason'
  > -target-select remote | leon3-monitor loop
  > -break-insert fill
  > -exec-continue
  > -exec-finish
  > END
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x40002288",func="fill",args=[{name="n",value="<optimized out>"}],file="loop.c",fullname="*/loop.c",line="8"},thread-id="1",stopped-threads="all" (glob)
  *stopped,reason="end-stepping-range",frame={addr="0x400022a8",func="main",args=[],file="loop.c",fullname="*/loop.c",line="18"},thread-id="1",stopped-threads="all" (glob)
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'tbreak 9' -ex 'continue' \
  >   -ex 'stepi' -ex 'watch total' -ex 'continue' -ex 'continue' -ex 'continue' -ex 'continue' -ex 'print garray' \
  >   2>&1 | sed 1,5d | grep -v '^$'
  10\t    garray[i] = total; (esc)
  Watchpoint 2: total
  Watchpoint 2: total
  Old value = 4
  New value = 9
  fill (n=<optimized out>) at loop.c:10
  10\t    garray[i] = total; (esc)
  Watchpoint 2: total
  Old value = 9
  New value = 15
  fill (n=<optimized out>) at loop.c:10
  10\t    garray[i] = total; (esc)
  Watchpoint 2: total
  Old value = 15
  New value = 22
  fill (n=<optimized out>) at loop.c:10
  10\t    garray[i] = total; (esc)
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  main () at loop.c:18
  18\t  sink = fill(n); (esc)
  $1 = {4, 9, 15, 22}
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'tbreak 9' -ex 'continue' \
  >   -ex 'next' -ex 'next' -ex 'next' -ex 'backtrace' 2>&1 | sed 1,5d
  10\t    garray[i] = total; (esc)
  8\t  for (int i = 0; i < 4; i++) { (esc)
  9\t    total += n + i; (esc)
  #0  fill (n=<optimized out>) at loop.c:9
  #1  main () at loop.c:18
  $ sparc-qel-elf-vesk -nx -q -batch loop -ex 'target remote | leon3-monitor loop' -ex 'tbreak 9' -ex 'continue' \
  >   -ex 'stepi' -ex 'finish' -ex 'backtrace' -ex 'print garray' 2>&1 | sed 1,5d
  10\t    garray[i] = total; (esc)
  main () at loop.c:18
  18\t  sink = fill(n); (esc)
  #0  main () at loop.c:18
  $1 = {4, 9, 15, 22}
  $ sparc-qel-elf-vesk -nx -q -i=mi loop <<'END' | grep -E '^\*stopped,reason="end|^\^done,value'
  > -target-select remote | leon3-monitor loop
  > -break-insert -t loop.c:9
  > -exec-continue
  > -exec-step-instruction
  > -exec-finish
  > -data-evaluate-expression garray
  > END
  *stopped,reason="end-stepping-range",frame={addr="0x40002290",func="fill",args=[{name="n",value="<optimized out>"}],file="loop.c",fullname="*/loop.c",line="10"},thread-id="1",stopped-threads="all" (glob)
  *stopped,reason="end-stepping-range",frame={addr="0x400022a8",func="main",args=[],file="loop.c",fullname="*/loop.c",line="18"},thread-id="1",stopped-threads="all" (glob)
  ^done,value="{4, 9, 15, 22}"

A checksum's block loop inlined into the caller's loop over the blocks, whose latch gives the next turn its pointer in
an instruction of no line inside the block's code, before the branch back: going round the block's loop stays in the
block. `finish` from the block's breakpoint ends after the whole block, at the caller's next line, console and machine
interface, and `step` from the call line shows the block's and its step's lines only, not the call line at each turn.

  $ cp "$TESTDIR/../breakpoints/samples/fletch.c" fletch.c
  $ build_levels fletch fletch.c
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "fletch$o finish: $(sparc-qel-elf-vesk -nx -q -batch fletch$o -ex "target remote | leon3-monitor fletch$o" \
  >     -ex 'break fl_block' -ex continue -ex delete -ex finish 2>&1 | sed -n -E 's/^(fletcher \(.*)$/\1/p')"
  >   echo "fletch$o step: $(sparc-qel-elf-vesk -nx -q -batch fletch$o -ex "target remote | leon3-monitor fletch$o" \
  >     -ex 'tbreak 29' -ex continue $(for i in $(seq 30); do echo -ex step; done) 2>&1 | sed 1,5d \
  >     | grep -oE '^[0-9]+' | sort -nu | paste -sd' ')"
  > done
  fletch-O0 finish: fletcher (len=24) at fletch.c:30
  fletch-O0 step: 13 14 15 19 20
  fletch-Og finish: fletcher (len=24) at fletch.c:30
  fletch-Og step: 13 14 15 19 20
  fletch-O2 finish: fletcher (len=24) at fletch.c:30
  fletch-O2 step: 13 14 15 19 20
  fletch-Os finish: fletcher (len=24) at fletch.c:30
  fletch-Os step: 13 14 15 19 20
  $ sparc-qel-elf-vesk -nx -q -i=mi fletch-Og <<'END' | grep -E '^\*stopped,reason="end' | grep -oE 'func="[^"]*"|line="[0-9]*"' | paste -sd' '
  > -target-select remote | leon3-monitor fletch-Og
  > -break-insert fl_block
  > -exec-continue
  > -break-delete
  > -exec-finish
  > END
  func="fletcher" line="30"
