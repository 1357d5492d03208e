A stop in a later piece of an inlined call, which the compiler laid out after the caller's code between (a stack's
store, after the clamp of the value it stores, in a loop it unrolled at -O2), is inside that call: the call began at
its test, where `break push` stops, and goes on at the store. `break *` at the store names the store's line and
stops there in `push`, and a step goes on to the next call's test, where that call begins: the stop shows the
caller about to enter it, as at the start of any call. (The store showed the caller about to enter `push`, at the
caller's line, and a step entered `push` there without moving; the step to the next call showed only its line, as if
the same call went back to its test.)

  $ cp "$TESTDIR/../breakpoints/samples/stack.cc" stack.cc
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 stack.cc -o stack
  $ store=$(sparc-qel-elf-vesk -nx -q -batch stack -ex 'break 15' -ex 'info breakpoints' | awk '$1 == "1.2" { print $3 }')
  $ sparc-qel-elf-vesk -nx -q -batch stack -ex 'target remote | leon3-monitor stack' -ex "break *$store" \
  >   -ex continue -ex 'bt 2' -ex step -ex 'bt 1' 2>&1 | tail -n +2 | sed -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^$/d'
  Breakpoint 1 at ADDR: file stack.cc, line 15.
  Breakpoint 1, Stack<int, 4u>::push (this=<optimized out>, v=<optimized out>) at stack.cc:15
  15\t    items[top++] = v; (esc)
  #0  Stack<int, 4u>::push (this=<optimized out>, v=<optimized out>) at stack.cc:15
  #1  run (rounds=3) at stack.cc:38
  run (rounds=3) at stack.cc:38
  38\t      if (!st.push(v)) acc.add(st.pop()); (esc)
  #0  run (rounds=3) at stack.cc:38
