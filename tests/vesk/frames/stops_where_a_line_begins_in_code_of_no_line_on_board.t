The interpreter's lexer scans a word in a loop written on one line, `while (*s && !is_space(*s)) s++;`. Optimised, the
loop's set-up (the index cleared before its head) is an instruction of no line, and the line's breakpoint stops
there, once a pass. A stop there is at the start of that line: the stop, `bt`, `frame`, `info frame`, `list`,
`info line *$pc` and `$_`, `break *$pc`, and the machine interface's record all name lex.c:57 (they showed only the
address, `ADDR in compile (...)`). At -O0 the line begins with a row of its own, and every level shows the same.

  $ . "$TESTDIR/../on_board.sh"
  $ build_levels interp "$SOURCE_ROOT"/tests/vesk/symbols/samples/interp/*.c -lm
  $ shown() {
  >   sed -E -e 's|[^ "(]*/samples/interp/||g' -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' \
  >     -e 's/compile \(text=.*, room=[^)]*\)/compile (...)/' -e '/^$/d'
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch interp$o -ex "target remote | leon3-monitor interp$o" -ex 'set listsize 3' \
  >     -ex 'break lex.c:57' -ex continue -ex 'bt 1' -ex frame -ex 'info frame' -ex list -ex 'info line *$pc' \
  >     -ex 'print $_ == $pc' -ex 'break *$pc' 2>&1 | tail -n +3 | grep -v '^ [^p]\|^  ' | shown > stop$o.out
  > done
  $ cat stop-O2.out
  Breakpoint 1, compile (...) at lex.c:57
  57\t    while (*s && !is_space(*s)) (esc)
  #0  compile (...) at lex.c:57
  #0  compile (...) at lex.c:57
  57\t    while (*s && !is_space(*s)) (esc)
  Stack level 0, frame at ADDR:
   pc = ADDR in compile (lex.c:57); saved pc = ADDR
  56\t    } (esc)
  57\t    while (*s && !is_space(*s)) (esc)
  58\t      s++; (esc)
  Line 57 of "lex.c" starts at address ADDR <compile+N> and ends at ADDR <compile+N>.
  $1 = 1
  Breakpoint 2 at ADDR: file lex.c, line 57.
  $ for o in -O0 -Og -Os; do diff stop-O2.out stop$o.out && echo "$o: the same"; done
  -O0: the same
  -Og: the same
  -Os: the same

The machine interface's record of the stop has the line.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -i=mi interp$o <<END 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor interp$o
  > -break-insert lex.c:57
  > -exec-continue
  > -gdb-exit
  > END
  > done
  breakpoint-hit compile 57
  breakpoint-hit compile 57
  breakpoint-hit compile 57
  breakpoint-hit compile 57

`advance` and `until` to the line, and a breakpoint with a condition there, stop at the line too.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch interp$o -ex "target remote | leon3-monitor interp$o" -ex 'break compile' \
  >     -ex continue -ex 'advance lex.c:57' -ex 'until 57' -ex 'break 57 if *s == 110' -ex continue -ex 'print *s' \
  >     2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 1,2d | shown > to$o.out
  > done
  $ cat to-O2.out
  compile (...) at lex.c:57
  57\t    while (*s && !is_space(*s)) (esc)
  compile (...) at lex.c:57
  57\t    while (*s && !is_space(*s)) (esc)
  Breakpoint 2 at ADDR: file lex.c, line 57.
  Breakpoint 2, compile (...) at lex.c:57
  57\t    while (*s && !is_space(*s)) (esc)
  $1 = 110 'n'
  $ for o in -O0 -Og -Os; do diff to-O2.out to$o.out && echo "$o: the same"; done
  -O0: the same
  -Og: the same
  -Os: the same

A `stepi` onto that instruction, where no breakpoint is, is at the start of the line as well: the last of the steps
from line 41 shows line 57 as the first instruction of a line shows (it showed `ADDR in compile (...)`).

  $ cat > steps <<'END'
  > break lex.c:57
  > continue
  > set $entry = $pc
  > delete
  > tbreak lex.c:41
  > continue
  > while $pc != $entry
  >   stepi
  > end
  > echo @@\n
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch interp$o -ex "target remote | leon3-monitor interp$o" -x steps 2>&1 \
  >     | sed -n '/^@@$/{x;p;};h' | shown
  > done
  57\t    while (*s && !is_space(*s)) (esc)
  57\t    while (*s && !is_space(*s)) (esc)
  57\t    while (*s && !is_space(*s)) (esc)
  57\t    while (*s && !is_space(*s)) (esc)

A line of an inlined copy can begin its pass in the caller's code: the inner loop of `score`, a double loop whose guard
the compiler hoisted, is set up by an instruction of no line outside the copy's ranges. A stop there is in the copy,
at that line (it showed `ADDR in main ()`), and so is the address: `info line *$pc`, `break *$pc`. `next` runs the
inner loop and stops at the outer loop's line.

  $ cp "$TESTDIR/../breakpoints/samples/score.c" score.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o score.c -o score$o
  >   sparc-qel-elf-vesk -nx -q -batch score$o -ex "target remote | leon3-monitor score$o" -ex 'break 8' -ex continue \
  >     -ex 'bt' -ex 'info line *$pc' -ex 'break *$pc' -ex next 2>&1 | tail -n +3 \
  >     | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' -e 's/score \(n=[^)]*\)/score (...)/' -e '/^$/d' \
  >     > score$o.out
  > done
  $ cat score-O2.out
  Breakpoint 1, score (...) at score.c:8
  8\t    for (int j = 0; j < n; j++) s += m[i][j] * k; (esc)
  #0  score (...) at score.c:8
  #1  main () at score.c:16
  Line 8 of "score.c" starts at address ADDR <main+N> and ends at ADDR <main+N>.
  Breakpoint 2 at ADDR: file score.c, line 8.
  7\t  for (int i = 0; i < n; i++) (esc)
  $ for o in -Og -Os; do diff score-O2.out score$o.out && echo "$o: the same"; done
  -Og: the same
  -Os: the same
  $ head -4 score-O0.out
  Breakpoint 1, score (...) at score.c:8
  8\t    for (int j = 0; j < n; j++) s += m[i][j] * k; (esc)
  #0  score (...) at score.c:8
  #1  ADDR in main () at score.c:16

A `for` whose header the compiler gave no row at all, `for (acc = 0, any = 0;; c = *s++) {`, stops once each time
control comes into its loop, where the code of no line before the loop goes into it, and the stop is at that line
(it stopped where the body's first line stopped): `info line` tells that
place, `info line *$pc` the code of no line from there, and `next` goes on to the body's first line. At -O0 the line
has rows of its own. The program is the breakpoint table's string-to-number conversion, over the first four of its
inputs.

  $ sed -e 's/, "99999999999"}/}/' -e 's/ + to_long(in\[4\], 10);/;/' "$TESTDIR/../breakpoints/samples/tolong.c" > tolong.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o tolong.c -o tolong$o
  >   sparc-qel-elf-vesk -nx -q -batch tolong$o -ex "target remote | leon3-monitor tolong$o" -ex 'break 8' \
  >     -ex continue -ex 'info line 8' -ex 'info line *$pc' -ex next 2>&1 | tail -n +3 \
  >     | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e 's/\+[0-9]+>/+N>/g' -e 's/to_long \(p=[^)]*\)/to_long (...)/' \
  >     -e '/^$/d' > tolong$o.out
  > done
  $ cat tolong-O2.out
  Breakpoint 1, to_long (...) at tolong.c:8
  8\t  for (acc = 0, any = 0;; c = *s++) { (esc)
  Line 8 of "tolong.c" is at address ADDR <to_long+N> but contains no code.
  Line 8 of "tolong.c" starts at address ADDR <to_long+N> and ends at ADDR <to_long+N>.
  9\t    if (c >= '0' && c <= '9') (esc)
  $ for o in -Og -Os; do diff tolong-O2.out tolong$o.out && echo "$o: the same"; done
  -Og: the same
  -Os: the same
  $ cat tolong-O0.out
  Breakpoint 1, to_long (...) at tolong.c:8
  8\t  for (acc = 0, any = 0;; c = *s++) { (esc)
  Line 8 of "tolong.c" starts at address ADDR <to_long+N> and ends at ADDR <to_long+N>.
  Line 8 of "tolong.c" starts at address ADDR <to_long+N> and ends at ADDR <to_long+N>.
  9\t    if (c >= '0' && c <= '9') (esc)
