Where the compiler leaves a line no code of its own, the line's pass and the next line's begin at one place: the
interpreter's table store tests `if (!e)` and then `if (!e->used) {`, both at the inlined search's ways out; a frame
reader's error path counts its error and resets the reader in code the compiler merged with another path, both
lines' passes beginning at the test's branch into it; a state machine's `motor_on(-1); enter(CLOSING);` the same. A
stop there is at both lines: without optimisation the program goes from the first to the second, so a step from the
first comes to the second where the program stands, without running, and the next step goes on from there; `until`
and `advance` to the second line come to it there too. They ran on past it: `until 33` to the next call of the store
or out of it, `next` from the reader's error straight back to its caller.

  $ S="$SOURCE_ROOT"/tests/vesk/breakpoints/samples
  $ cp -r "$S"/vmloop "$S"/frame.c "$S"/fsm.c .
  $ . "$TESTDIR/../on_board.sh"
  $ build_levels vmloop vmloop/*.c -lm
  $ build_levels frame frame.c
  $ build_levels fsm fsm.c

The lines of the stops after the first line's breakpoint, for each command given twice, and for `until` and
`advance` to the second line followed by `next`:

  $ walk() {
  >   for c in next step until; do printf ' %s: %s;' $c "$(lines $1 $2 $c 2)"; done
  >   for c in until advance; do
  >     printf ' %s %s: %s;' $c $3 "$(sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" \
  >       -ex "break $2" -ex continue -ex delete -ex "$c $3" -ex next 2>&1 \
  >       | sed -n '/^Breakpoint 1,/,$s/^\([0-9][0-9]*\)\t.*/\1/p' | tail -n +2 | paste -sd' ')"
  >   done
  >   echo
  > }
  $ for o in -O0 -Og -O2 -Os; do echo "vmloop$o:$(walk vmloop$o tab.c:31 33)"; done
  vmloop-O0: next: 33 34; step: 33 34; until: 33 34; until 33: 33 34; advance 33: 33 34;
  vmloop-Og: next: 33 34; step: 33 34; until: 33 34; until 33: 33 34; advance 33: 33 34;
  vmloop-O2: next: 33 34; step: 33 34; until: 33 34; until 33: 33 34; advance 33: 33 34;
  vmloop-Os: next: 33 34; step: 33 34; until: 33 34; until 33: 33 34; advance 33: 33 34;
  $ for o in -O0 -Og -O2 -Os; do echo "frame$o:$(walk frame$o frame.c:58 59)"; done
  frame-O0: next: 59 60; step: 59 30; until: 59 60; until 59: 59 60; advance 59: 59 60;
  frame-Og: next: 59 60; step: 59 30; until: 59 60; until 59: 59 60; advance 59: 59 60;
  frame-O2: next: 59 107; step: 59 30; until: 59 107; until 59: 59 107; advance 59: 59 107;
  frame-Os: next: 59 107; step: 59 30; until: 59 107; until 59: 59 107; advance 59: 59 107;
  $ for o in -O0 -Og -O2 -Os; do echo "fsm$o:$(walk fsm$o fsm.c:76 77)"; done
  fsm-O0: next: 77 78; step: 38 39; until: 77 78; until 77: 77 78; advance 77: 77 78;
  fsm-Og: next: 77 107; step: 77 50; until: 77 107; until 77: 77 107; advance 77: 77 107;
  fsm-O2: next: 77 107; step: 77 50; until: 77 107; until 77: 77 107; advance 77: 77 107;
  fsm-Os: next: 77 107; step: 77 50; until: 77 107; until 77: 77 107; advance 77: 77 107;

The lexer's `code[n++] = (unsigned char)read_num(&src);` of its `=` case, with `read_num` inlined, is followed by a
`break;` whose only place is where the copy's loop is left for the tail the compiler merged from four cases. The
step from the call comes to the `break;` there, as without optimisation, and then to the `while`; it stopped at the
case's `src++;`, whose increment the compiler laid out inside the copy's code for the copy to go on with, and then at
the merged tail's row of another case's `break;`. From the `while` the next step comes to `char c = *src;`, whose
load the compiler folded into the `while`'s test, where the `switch` begins, as -O0 comes to it; it went on to the
`switch`.

  $ for o in -O0 -Og -O2 -Os; do echo "vmloop$o:$(walk vmloop$o lex.c:46 47)" | sed 's/ step: [0-9 ]*;//'; done
  vmloop-O0: next: 47 20; until: 47 20; until 47: 47 20; advance 47: 47 20;
  vmloop-Og: next: 47 20; until: 47 20; until 47: 47 20; advance 47: 47 20;
  vmloop-O2: next: 47 20; until: 47 20; until 47: 47 20; advance 47: 47 20;
  vmloop-Os: next: 47 20; until: 47 20; until 47: 47 20; advance 47: 47 20;
  $ for o in -O0 -Og -O2 -Os; do
  >   [ "$(vesk vmloop$o -ex 'break lex.c:46' -ex continue -ex delete -ex 'next 2' -ex 'output $pc' | tail -1)" = \
  >     "$(vesk vmloop$o -ex 'break lex.c:46' -ex continue -ex delete -ex next -ex next -ex 'output $pc' | tail -1)" ] ||
  >     echo "$o: next 2 ends elsewhere"
  >   echo "$o next 4: $(lines vmloop$o lex.c:46 next 4) mi: $(stops vmloop$o '-break-insert lex.c:46' -exec-continue \
  >     -exec-next -exec-next)"
  > done
  -O0 next 4: 47 20 21 22 mi: compile:46 compile:47 compile:20
  -Og next 4: 47 20 21 22 mi: compile:46 compile:47 compile:20
  -O2 next 4: 47 20 21 22 mi: compile:46 compile:47 compile:20
  -Os next 4: 47 20 21 22 mi: compile:46 compile:47 compile:20

Three lines may begin at one place: a controller's `Pid pid(2, 1);` and `int sum = 0;`, whose values the compiler
set in registers before, and the loop's `for` line. The second has no code, and its breakpoint takes the third's
place, where it stops and shows the second: a step from the first comes to it, as without optimisation, rather than
passing over it to the loop.

  $ cp "$S"/pid.cc .
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o pid.cc -o pid$o
  >   echo "pid$o:$(walk pid$o pid.cc:41 42)"
  > done
  pid-O0: next: 42 43; step: 17 28; until: 42 43; until 42: 42 43; advance 42: 42 43;
  pid-Og: next: 42 43; step: 42 43; until: 42 43; until 42: 42 43; advance 42: 42 43;
  pid-O2: next: 42 43; step: 42 43; until: 42 43; until 42: 42 43; advance 42: 42 43;
  pid-Os: next: 42 43; step: 42 43; until: 42 43; until 42: 42 43; advance 42: 42 43;

The stop comes to the second line where the program stands: the pc does not move until the step after it.

  $ vesk vmloop-O2 -ex 'break tab.c:31' -ex continue -ex 'set $at = $pc' -ex next -ex 'p $pc == $at' -ex next \
  >   -ex 'p $pc == $at' | tail -4
  33\t  if (!e->used) { (esc)
  $1 = 1
  34\t    e->used = 1; (esc)
  $2 = 0

A count goes through the second line as single steps do:

  $ for o in -O0 -O2; do echo "$o: $(lines vmloop$o tab.c:31 'next 2' 1) $(lines frame$o frame.c:58 'step 2' 1)"; done
  -O0: 34 30
  -O2: 34 30

Through the machine interface:

  $ for o in -O0 -O2 -Os; do
  >   at() { stops vmloop$o '-break-insert tab.c:31' -exec-continue "$@"; }
  >   echo "$o: $(at -exec-next -exec-next) / $(at '-exec-until 33' -exec-next) / $(at -exec-until)"
  > done
  -O0: tab_set:31 tab_set:33 tab_set:34 / tab_set:31 tab_set:33 tab_set:34 / tab_set:31 tab_set:33
  -O2: tab_set:31 tab_set:33 tab_set:34 / tab_set:31 tab_set:33 tab_set:34 / tab_set:31 tab_set:33
  -Os: tab_set:31 tab_set:33 tab_set:34 / tab_set:31 tab_set:33 tab_set:34 / tab_set:31 tab_set:33

The interpreter's inlined `arith` ends with `return 1;` and its closing brace, whose one place is the copy's last
store, `a->u.i = x;`: the stop waits for the store and stands past it, at the head of the caller's dispatch loop, or
at -Og where the caller's `if (!arith(s, op))` goes on with the test of the value. Both lines are there: a step from
`return 1;` comes to the brace without running, as `until` and `advance` to it do, and a step from the brace comes
to the caller's line that begins where the program stands, at -Og its test, rather than running it and going on past
it to the loop's next turn (every level ran on from the `return 1;` to the caller's next line, passing the brace).

  $ for o in -O0 -Og -O2 -Os; do echo "vmloop$o:$(walk vmloop$o vm.c:29 30)"; done
  vmloop-O0: next: 30 47; step: 30 47; until: 30 47; until 30: 30 47; advance 30: 30 47;
  vmloop-Og: next: 30 45; step: 30 45; until: 30 45; until 30: 30 45; advance 30: 30 45;
  vmloop-O2: next: 30 36; step: 30 36; until: 30 36; until 30: 30 36; advance 30: 30 36;
  vmloop-Os: next: 30 36; step: 30 36; until: 30 36; until 30: 30 36; advance 30: 30 36;
  $ for o in -O0 -Og -O2 -Os; do
  >   at() { stops vmloop$o '-break-insert vm.c:29' -exec-continue "$@"; }
  >   echo "$o: $(at -exec-next -exec-next) / $(at -exec-step -exec-step)"
  > done
  -O0: arith:29 arith:30 execute:47 / arith:29 arith:30 execute:47
  -Og: arith:29 arith:30 execute:45 / arith:29 arith:30 execute:45
  -O2: arith:29 arith:30 execute:36 / arith:29 arith:30 execute:36
  -Os: arith:29 arith:30 execute:36 / arith:29 arith:30 execute:36

A count goes through them as single steps do, and the step into the caller's line shows the caller's frame:

  $ for o in -Og -O2; do
  >   echo "$o: $(lines vmloop$o vm.c:29 'next 2' 1) $(vesk vmloop$o -ex 'break vm.c:29' -ex continue -ex delete \
  >     -ex next -ex next | sed -n 's/^\(execute\) (.*) at .*:\([0-9]*\)$/\1:\2/p')"
  > done
  -Og: 45 execute:45
  -O2: 36 execute:36

The interpreter's inlined `num_to_int_slow` ends with `return 1;` and its closing brace, whose place at -Og is the
copy's last work, the result set in code of no line, which runs straight on into the caller's test of it: the stop
waits for that work and stands past it, the copy just left, and shows the brace, as `until`, `advance`, a
breakpoint and the machine interface do without optimisation (they showed the copy at an address, with no line).
The stops of `until`, `advance` and `tbreak` to the brace, then the machine interface's `until`:

  $ shown() { sed -En 's/^(Temporary breakpoint 2, )?(ADDR in )?([a-z_]*) \(.*\)( at .*:([0-9]*))?$/\3:\5/p'; }
  $ for o in -O0 -Og -O2 -Os; do
  >   printf '%s:' $o
  >   for go in "until vm.h:46" "advance vm.h:46" "tbreak vm.h:46"; do
  >     [ "${go%% *}" = tbreak ] && more=continue || more=
  >     printf ' %s' "$(vesk vmloop$o -ex 'break num_to_int_slow' -ex continue -ex "$go" ${more:+-ex $more} | shown)"
  >   done
  >   echo " / $(stops vmloop$o '-break-insert num_to_int_slow' -exec-continue '-exec-until vm.h:46')"
  > done
  -O0: num_to_int_slow:46 num_to_int_slow:46 num_to_int_slow:46 / num_to_int_slow:38 num_to_int_slow:46
  -Og: num_to_int_slow:46 num_to_int_slow:46 num_to_int_slow:46 / num_to_int_slow:39 num_to_int_slow:46
  -O2: num_to_int_slow:46 num_to_int_slow:46 num_to_int_slow:46 / num_to_int_slow:39 num_to_int_slow:46
  -Os: num_to_int_slow:46 num_to_int_slow:46 num_to_int_slow:46 / num_to_int_slow:39 num_to_int_slow:46

A filter bank's inlined `bank_init` ends with a store in the delay slot of the jump into the loop over the blocks,
whose first code, spills of no line, runs on to the transfer into the inlined `bank_block`, which is all loop: there
the pass of `int got = bank_block(...);` begins, and its breakpoint stops. A step from the closing brace of
`bank_init`, and `until`, come to that line there, as the machine interface's step does; they passed over it to the
inner loop's line, a step from code of no line taking the transfer into the copy for code of no line too.

  $ cp "$SOURCE_ROOT"/tests/vesk/run/samples/fixq.c .
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o fixq.c -lm -o fixq$o
  >   echo "$o: $(lines fixq$o fixq.c:97 next 3) / $(lines fixq$o fixq.c:97 until 3) / $(stops fixq$o \
  >     '-break-insert fixq.c:97' -exec-continue -exec-next -exec-next)"
  > done
  -O0: 136 137 138 / 136 137 138 / bank_init:97 main:136 main:137
  -Og: 137 138 139 / 137 138 139 / bank_init:97 main:137 main:138
  -O2: 137 138 139 / 137 138 139 / bank_init:97 main:137 main:138
  -Os: 137 138 139 / 137 138 139 / bank_init:97 main:137 main:138

The controller's `break main` stops where its three lines begin, at the first of them, as without optimisation: it
stopped at the loop's line, and earlier at the opening brace, whose `next` came to the loop's line, passing both.

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "pid$o: $(vesk pid$o -ex 'break main' -ex continue | sed -n 's/^Breakpoint 1, .* at //p'), next:$(
  >     lines pid$o main next 3)"
  > done
  pid-O0: pid.cc:41, next:42 43 44
  pid-Og: pid.cc:41, next:42 43 44
  pid-O2: pid.cc:41, next:42 43 44
  pid-Os: pid.cc:41, next:42 43 44
