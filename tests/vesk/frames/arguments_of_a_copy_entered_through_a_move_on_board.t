An inlined helper whose copy is all loop, `csum`, is entered from its caller's last instruction before the loop,
`mov %l1, %g4`, which gives the helper's pointer its register: `p` lives in `%g4`, which at the move still holds the
caller's `id`. The helper's breakpoint stops there, once a call, and shows the helper's frame for the code that the
move leads into: `p` is what the move puts in `%g4`, the payload, as at -O0, while the caller's frame stands at its
own instruction and shows its `id` (0, 1, 1 for the first three messages) as it is there.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/../breakpoints/samples/msgq.c" msgq.c
  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   </dev/null 2>&1 | sed -e 1d -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/ "\\001\\002\\003\\004\\005\\006"//g'; }
  $ build_levels msgq msgq.c

Three stops with every frame's arguments, the helper's own, its caller's from `up`, and `finish` out of the third
call:

  $ frames() { vesk msgq$1 -ex 'break csum' -ex continue -ex 'info args' -ex 'up' -ex 'info args' -ex continue -ex bt \
  >     -ex continue -ex 'bt 2' -ex finish | grep -v -E '^([0-9]+[[:blank:]]|$|Run till exit)'; }
  $ frames -O0
  Breakpoint 1 at ADDR: file msgq.c, line 10.
  Breakpoint 1, csum (p=ADDR <payload>, n=1) at msgq.c:10
  p = ADDR <payload>
  n = 1
  #1  ADDR in mq_push (q=ADDR <main.q>, id=0 '\000', data=ADDR <payload>, n=1) at msgq.c:24
  q = ADDR <main.q>
  id = 0 '\000'
  data = ADDR <payload>
  n = 1
  Breakpoint 1, csum (p=ADDR <payload>, n=2) at msgq.c:10
  #0  csum (p=ADDR <payload>, n=2) at msgq.c:10
  #1  ADDR in mq_push (q=ADDR <main.q>, id=1 '\001', data=ADDR <payload>, n=2) at msgq.c:24
  #2  ADDR in pump (q=ADDR <main.q>, from=0, count=4) at msgq.c:57
  #3  ADDR in main () at msgq.c:66
  Breakpoint 1, csum (p=ADDR <payload>, n=3) at msgq.c:10
  #0  csum (p=ADDR <payload>, n=3) at msgq.c:10
  #1  ADDR in mq_push (q=ADDR <main.q>, id=1 '\001', data=ADDR <payload>, n=3) at msgq.c:24
  ADDR in mq_push (q=ADDR <main.q>, id=1 '\001', data=ADDR <payload>, n=3) at msgq.c:24
  Value returned is $1 = 3

At -Og, -O2 and -Os the stops and frames are the same:

  $ for o in -Og -O2 -Os; do frames $o > frames$o.out; done
  $ cmp frames-Og.out frames-O2.out && cmp frames-Og.out frames-Os.out && cat frames-Og.out
  Breakpoint 1 at ADDR: file msgq.c, line 11.
  Breakpoint 1, csum (p=ADDR <payload>, n=<optimized out>) at msgq.c:11
  p = ADDR <payload>
  n = <optimized out>
  #1  mq_push (q=ADDR <main.q>, id=0 '\000', data=<optimized out>, n=1) at msgq.c:24
  q = ADDR <main.q>
  id = 0 '\000'
  data = <optimized out>
  n = 1
  Breakpoint 1, csum (p=ADDR <payload>, n=<optimized out>) at msgq.c:11
  #0  csum (p=ADDR <payload>, n=<optimized out>) at msgq.c:11
  #1  mq_push (q=ADDR <main.q>, id=1 '\001', data=<optimized out>, n=2) at msgq.c:24
  #2  pump (q=ADDR <main.q>, from=<optimized out>, count=<optimized out>) at msgq.c:57
  #3  ADDR in main () at msgq.c:66
  Breakpoint 1, csum (p=ADDR <payload>, n=<optimized out>) at msgq.c:11
  #0  csum (p=ADDR <payload>, n=<optimized out>) at msgq.c:11
  #1  mq_push (q=ADDR <main.q>, id=1 '\001', data=<optimized out>, n=3) at msgq.c:24
  mq_push (q=ADDR <main.q>, id=<optimized out>, data=<optimized out>, n=3) at msgq.c:24

The stop is the caller's instruction, not yet run, and the place where the helper's line is entered. `p` is not in
its register yet: it cannot be assigned there (that would write the caller's register it comes from), and one
instruction later it is there:

  $ vesk msgq-Og -ex 'break csum' -ex 'info line csum' -ex continue -ex 'x/i $pc' -ex 'print p' -ex 'print p = 0' \
  >   -ex stepi -ex 'print p' -ex 'print $pc' | grep -E '^(Line|=>|[$]|Left)'
  Line 11 of "msgq.c" starts at address ADDR <pump+200> and ends at ADDR <pump+204>.
  => ADDR <pump+200>:\tmov  %l1, %g4 (esc)
  $1 = (const uint8_t *) ADDR <payload>
  Left operand of assignment is not an lvalue.
  $2 = (const uint8_t *) ADDR <payload>
  $3 = (void (*)()) ADDR <pump+204>

A condition on the pointer is tested as the copy will have it:

  $ vesk msgq-Og -ex 'break csum if p[0] == 1' -ex continue | grep '^Breakpoint 1,'
  Breakpoint 1, csum (p=ADDR <payload>, n=<optimized out>) at msgq.c:11

A copy that is all loop may also be entered by the caller's branch to its loop's test: `crc_block` at -Og and -O2
stops at that branch, and at -Os at the move before the loop. The copy's `crc` is in a register that the caller's
code already holds it in, or moves it into on the way: each stop shows it as at -O0.

  $ cp "$TESTDIR/../breakpoints/samples/crcblk.c" crcblk.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o crcblk.c -o crcblk$o
  >   echo "$o: $(vesk crcblk$o -ex 'break crc_block' -ex continue -ex continue -ex continue |
  >     sed -n -E 's/^Breakpoint 1, crc_block \(crc=([^,]*),.*/\1/p' | paste -sd' ')"
  > done
  -O0: 65535 52437 34086
  -Og: 65535 52437 34086
  -O2: 65535 52437 34086
  -Os: 65535 52437 34086

The machine interface's stop and its frames give the same arguments:

  $ mi_frames() { printf '%s\n' "-target-select remote | leon3-monitor msgq$1" '-break-insert csum' -exec-continue \
  >   '-stack-list-arguments 1 0 1' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi msgq$1 2>&1 |
  >   sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/ \\"\\\\001[^"]*\\"//g' -e 's/^\*stopped,.*(func="csum",args=\[[^]]*\]).*/\1/p' \
  >     -e 's/^\^done,stack-args=//p'; }
  $ for o in -Og -O2 -Os; do mi_frames $o > mi$o.out; done
  $ cmp mi-Og.out mi-O2.out && cmp mi-Og.out mi-Os.out && cat mi-Og.out
  func="csum",args=[{name="p",value="ADDR <payload>"},{name="n",value="<optimized out>"}]
  [frame={level="0",args=[{name="p",value="ADDR <payload>"},{name="n",value="<optimized out>"}]},frame={level="1",args=[{name="q",value="ADDR <main.q>"},{name="id",value="0 '\\000'"},{name="data",value="<optimized out>"},{name="n",value="1"}]}]
