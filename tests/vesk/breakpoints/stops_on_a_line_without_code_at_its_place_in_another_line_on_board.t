A line without code of its own in an inlined copy, such as `return crc;` after a loop whose value stays in its
register, has its breakpoint where control leaves the loop for it: the loop's exit branch, a row of the loop's `for`
line, counted where it is taken. A stop there is at the line broken on, without an address, as at -O0: the stop,
`bt`, `frame`, `info frame`, `list`, `advance` and MI name it (they showed `ADDR in crc16_upd (...) at frame.c:23`
and the `for` line's text).

  $ cp "$TESTDIR/samples/frame.c" frame.c
  $ cp "$TESTDIR/samples/ring.cc" ring.cc
  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   </dev/null 2>&1 | sed -e 1d -E -e 's/0x4[0-9a-f]{7}/ADDR/g'; }
  $ for o in -O0 -Og -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o frame.c -o frame$o
  >   echo "$o:"
  >   vesk frame$o -ex 'break 25' -ex continue -ex 'bt 1' -ex frame -ex 'info frame' -ex 'list 25,25' \
  >     | grep -E '^(Breakpoint 1,|#0|25|.*pc = )'
  > done
  -O0:
  Breakpoint 1, crc16_upd (crc=41332, b=4 '\004') at frame.c:25
  25\t  return crc; (esc)
  #0  crc16_upd (crc=41332, b=4 '\004') at frame.c:25
  #0  crc16_upd (crc=41332, b=4 '\004') at frame.c:25
  25\t  return crc; (esc)
   pc = ADDR in crc16_upd (frame.c:25); saved pc = ADDR
  25\t  return crc; (esc)
  -Og:
  Breakpoint 1, crc16_upd (crc=49642, b=1 '\001') at frame.c:25
  25\t  return crc; (esc)
  #0  crc16_upd (crc=49642, b=1 '\001') at frame.c:25
  #0  crc16_upd (crc=49642, b=1 '\001') at frame.c:25
  25\t  return crc; (esc)
   pc = ADDR in crc16_upd (frame.c:25); saved pc = ADDR
  25\t  return crc; (esc)
  -Os:
  Breakpoint 1, crc16_upd (crc=41332, b=<optimized out>) at frame.c:25
  25\t  return crc; (esc)
  #0  crc16_upd (crc=41332, b=<optimized out>) at frame.c:25
  #0  crc16_upd (crc=41332, b=<optimized out>) at frame.c:25
  25\t  return crc; (esc)
   pc = ADDR in crc16_upd (frame.c:25); saved pc = ADDR
  25\t  return crc; (esc)

`advance` to the line from the loop's line, and the machine interface's stop and frames:

  $ vesk frame-Og -ex 'break 23' -ex continue -ex delete -ex 'advance 25' | tail -n 2
  crc16_upd (crc=49642, b=1 '\001') at frame.c:25
  25\t  return crc; (esc)
  $ printf '%s\n' '-target-select remote | leon3-monitor frame-Og' '-break-insert frame.c:25' -exec-continue \
  >   '-stack-list-frames 0 0' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi frame-Og 2>&1 |
  >   sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/,fullname="[^"]*"//g' -e 's/^\*stopped,reason="breakpoint-hit",.*(frame=\{.*\}),thread-id.*/\1/p' \
  >     -e 's/^\^done,stack=//p'
  frame={addr="ADDR",func="crc16_upd",args=[{name="crc",value="49642"},{name="b",value="1 '\\001'"}],file="frame.c",line="25"}
  [frame={level="0",addr="ADDR",func="crc16_upd",file="frame.c",line="25"}]

The same for `return c;` after the template's loop, in each of its two copies:

  $ for o in -Og -O2; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o ring.cc -o ring$o
  >   echo "$o:"
  >   vesk ring$o -ex 'break 14' -ex continue -ex continue | grep -A1 '^Breakpoint 1,'
  > done
  -Og:
  Breakpoint 1, count_if<main::$_0> (q=..., pred=...) at ring.cc:14
  14\t  return c; (esc)
  --
  Breakpoint 1, count_if<main::$_1> (q=..., pred=...) at ring.cc:14
  14\t  return c; (esc)
  -O2:
  Breakpoint 1, count_if<main::$_0> (q=..., pred=...) at ring.cc:14
  14\t  return c; (esc)
  --
  Breakpoint 1, count_if<main::$_1> (q=..., pred=...) at ring.cc:14
  14\t  return c; (esc)

A breakpoint at the branch's own address names the code there, the loop's line, and stops on every turn:

  $ pc=$(sparc-qel-elf-vesk -nx -q -batch frame-Og -ex 'target remote | leon3-monitor frame-Og' -ex 'break 25' \
  >   -ex continue -ex 'print/x $pc' </dev/null 2>&1 | sed -n 's/^\$1 = //p')
  $ vesk frame-Og -ex "break *$pc" -ex continue | grep -A1 '^Breakpoint 1,'
  Breakpoint 1, ADDR in crc16_upd (crc=20681, b=1 '\001') at frame.c:23
  23\t  for (int k = 0; k < 8; k++) (esc)

A condition on such a line of a copy, placed at the caller's code that takes the copy's result, is read and
tested in the copy, whose frame the stop shows: `v` is the parameter of each of `inner`'s four copies, and the
stops are -O0's at each level, console and MI (the condition was refused: no symbol "v" in current context).

  $ cat > t3.c <<'END'
  > volatile int sink;
  > volatile int vin = 6;
  > 
  > __attribute__((noinline)) int leaf(int x)
  > {
  >   sink = x;
  >   return x + 1;
  > }
  > 
  > static inline int inner(int v)
  > {
  >   int w = leaf(v) * 2;
  >   return w + 3;
  > }
  > 
  > static inline int outer(int u)
  > {
  >   int r = inner(u + 1);
  >   r += inner(u + 2);
  >   return r;
  > }
  > 
  > int run(int n)
  > {
  >   int acc = 0;
  >   int k;
  >   for (k = 0; k < n; k++)
  >     acc += outer(k);
  >   return acc;
  > }
  > 
  > int main(void)
  > {
  >   int res = run(vin);
  >   sink = res;
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o t3.c -o t3$o
  >   echo "$o:"
  >   vesk t3$o -ex 'break 13 if v == 2' -ex 'tbreak 13 if v == 3' -ex 'break 13' -ex 'condition 3 v == 4' \
  >     -ex continue -ex continue -ex continue -ex continue -ex continue -ex continue -ex continue \
  >     | grep -E '^(No symbol|Error|.*breakpoint [0-9],|Breakpoint [0-9],)' | sed 's/ at .*//' | sort | uniq -c
  >   printf '%s\n' "-target-select remote | leon3-monitor t3$o" '-break-insert -c "v == 3" t3.c:13' \
  >     -exec-continue -exec-continue -exec-continue | sparc-qel-elf-vesk -nx -q -i=mi t3$o 2>&1 \
  >     | grep -o -e '^\^error.*' -e 'reason="breakpoint-hit".*func="[a-z]*",args=[^]]*]' | sed 's/.*func=//'
  > done
  -O0:
        2 Breakpoint 1, inner (v=2)
        2 Breakpoint 3, inner (v=4)
        1 Temporary breakpoint 2, inner (v=3)
  "inner",args=[{name="v",value="3"}]
  "inner",args=[{name="v",value="3"}]
  -Og:
        2 Breakpoint 1, inner (v=2)
        2 Breakpoint 3, inner (v=4)
        1 Temporary breakpoint 2, inner (v=3)
  "inner",args=[{name="v",value="3"}]
  "inner",args=[{name="v",value="3"}]
  -O2:
        2 Breakpoint 1, inner (v=2)
        2 Breakpoint 3, inner (v=4)
        1 Temporary breakpoint 2, inner (v=3)
  "inner",args=[{name="v",value="3"}]
  "inner",args=[{name="v",value="3"}]
  -Os:
        2 Breakpoint 1, inner (v=2)
        2 Breakpoint 3, inner (v=4)
        1 Temporary breakpoint 2, inner (v=3)
  "inner",args=[{name="v",value="3"}]
  "inner",args=[{name="v",value="3"}]
