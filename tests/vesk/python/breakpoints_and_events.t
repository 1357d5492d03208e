On the board, a script's breakpoint decides with its `stop` method whether a hit stops the program; finish
breakpoints capture what a function returns; and handlers connected to the event registries hear of stops,
resumptions and the program's exit.

  $ cat > prog.c <<'END'
  > #include <stdlib.h>
  > int square(int n) { int r = n * n; return r; }
  > void nothing(void) { }
  > void leave(int code) { exit(code); }
  > int main(void)
  > {
  >   int i, total = 0;
  >   for (i = 0; i < 4; i++)
  >     total += square(i);
  >   nothing();
  >   leave(total);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog

A breakpoint of the script's own stops only at odd arguments; one made with `break` gets an object too, and the
settings of both are read and changed through it.

  $ cat > odd.py <<'END'
  > class Odd(vesk.Breakpoint):
  >     def stop(self):
  >         n = int(vesk.selected_frame().read_var("n"))
  >         print("square(%d) asks" % n)
  >         return n % 2 == 1
  > print(vesk.breakpoints())
  > odd = Odd("square")
  > print(odd.number, odd.location, odd.type == vesk.BP_BREAKPOINT, odd.enabled, odd.temporary, odd.visible)
  > END
  $ cat > settings.py <<'END'
  > b = vesk.breakpoints()[-1]
  > print([x.number for x in vesk.breakpoints()], b.location, b.condition, b.hit_count, b.ignore_count, b.thread)
  > b.condition = "1 == 1"
  > b.ignore_count = -3
  > b.silent = True
  > print(b.condition, b.ignore_count, b.silent, b.commands)
  > for name, value in (("hit_count", 1), ("enabled", 1), ("thread", 99), ("thread", "x")):
  >     try:
  >         setattr(b, name, value)
  >     except Exception as e:
  >         print(type(e).__name__ + ":", e)
  > try:
  >     b.stop = lambda: True
  > except RuntimeError as e:
  >     print("RuntimeError:", e)
  > try:
  >     del b.condition
  > except TypeError as e:
  >     print("TypeError:", e)
  > b.thread = 1
  > b.task = None
  > print(b.thread, b.task)
  > b.condition = None
  > b.delete()
  > print(b.is_valid())
  > try:
  >     b.enabled
  > except RuntimeError as e:
  >     print("RuntimeError:", e)
  > END
  $ cat > plain.vesk <<'END'
  > break nothing
  > commands
  > print 1
  > end
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'source odd.py' \
  >   -ex 'continue' -ex 'continue' -ex 'python print(odd.hit_count)' -ex 'condition 1 n == 2' \
  >   -x plain.vesk -ex 'condition 2 0 == 0' -ex 'source settings.py' -ex 'hbreak leave' \
  >   -ex 'python print(len(vesk.breakpoints()))' -ex 'continue' </dev/null 2>&1
  0x00000000 in ?? ()
  None
  Breakpoint 1 at 0x*: file prog.c, line 2. (glob)
  1 square True True False True
  square(0) asks
  square(1) asks
  
  Breakpoint 1, square (n=1) at prog.c:2
  2\tint square(int n) { int r = n * n; return r; } (esc)
  square(2) asks
  square(3) asks
  
  Breakpoint 1, square (n=3) at prog.c:2
  2\tint square(int n) { int r = n * n; return r; } (esc)
  2
  Cannot set a condition where a Python 'stop' method has been defined in the breakpoint.
  Breakpoint 2 at 0x*: file prog.c, line 3. (glob)
  [1, 2] nothing 0 == 0 0 0 None
  1 == 1 0 True print 1
  
  AttributeError: The value of `hit_count' must be zero.
  TypeError: The value of `enabled' must be a boolean.
  RuntimeError: Invalid thread ID.
  TypeError: The value of `thread' must be an integer or None.
  RuntimeError: Cannot set 'stop' method.  There is an existing VESK condition attached to the breakpoint.
  TypeError: Cannot delete `condition' attribute.
  1 None
  False
  RuntimeError: Breakpoint 2 is invalid.
  Hardware assisted breakpoint 3 at 0x*: file prog.c, line 4. (glob)
  1
  
  Breakpoint 3, leave (code=14) at prog.c:4
  4\tvoid leave(int code) { exit(code); } (esc)

A `stop` method that fails stops the program and shows its error.

  $ cat > broken.py <<'END'
  > class Broken(vesk.Breakpoint):
  >     def stop(self):
  >         raise ValueError("cannot decide")
  > Broken("nothing")
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'source broken.py' \
  >   -ex 'continue' -ex 'bt 1' </dev/null 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 3. (glob)
  Python Exception <class 'ValueError'> cannot decide: 
  
  Breakpoint 1, nothing () at prog.c:3
  3\tvoid nothing(void) { } (esc)
  #0  nothing () at prog.c:3

A finish breakpoint at each call of `square` reports the value returned; one at `nothing` sees no value; one in
`leave` is out of scope when the program exits without returning; the outermost frame has no caller to return to.

  $ cat > finish.py <<'END'
  > class Result(vesk.FinishBreakpoint):
  >     def stop(self):
  >         print("returned", self.return_value)
  >         return False
  >     def out_of_scope(self):
  >         print("never returned")
  > class Entry(vesk.Breakpoint):
  >     def stop(self):
  >         Result(vesk.newest_frame(), internal=True)
  >         return False
  > Entry("square")
  > Entry("leave")
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'source finish.py' \
  >   -ex 'break nothing' -ex 'continue' -ex 'python f = vesk.FinishBreakpoint()' -ex 'continue' \
  >   -ex 'python print(f.return_value)' -ex 'up' \
  >   -ex 'python vesk.FinishBreakpoint(vesk.selected_frame())' -ex 'continue' </dev/null 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 2. (glob)
  Breakpoint 2 at 0x*: file prog.c, line 4. (glob)
  Breakpoint 3 at 0x*: file prog.c, line 3. (glob)
  returned 0
  returned 1
  returned 4
  returned 9
  
  Breakpoint 3, nothing () at prog.c:3
  3\tvoid nothing(void) { } (esc)
  Temporary breakpoint 4 at 0x*: file prog.c, line 11. (glob)
  
  Temporary breakpoint 4, main () at prog.c:11
  11\t  leave(total); (esc)
  None
  Initial frame selected; you cannot go up.
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  ValueError: "FinishBreakpoint" not meaningful in the outermost frame.
  Error while executing Python code.
  [Inferior 1 (process 1) exited with code 016]
  never returned

A finish breakpoint on the frame of a function inlined into its caller stops where `finish` from that frame stops,
after the function's code, and has no value to capture, as `finish` has none; one on a function called from an
inlined function stops where that call returns, in the inlined function's frame.

  $ cat > pair.cc <<'END'
  > volatile int seed = 4;
  > volatile int sink;
  > struct Pair { int lo, hi; };
  > static inline Pair split(int v) { Pair p; p.lo = v & 3; p.hi = v >> 2; return p; }
  > __attribute__((noinline)) int leaf(int v) { return v * 3; }
  > static inline int wrap(int v) { int r = leaf(v + 1); return r - 1; }
  > int main() {
  >   Pair p = split(seed * 5);
  >   sink = p.lo;
  >   sink = wrap(p.hi);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og pair.cc -o pair
  $ cat > inlined.py <<'END'
  > class Finish(vesk.FinishBreakpoint):
  >     def stop(self):
  >         print("stop in", vesk.newest_frame().name(), "returned", self.return_value)
  >         return True
  > END
  $ at_split() {
  >   sparc-qel-elf-vesk -nx -q -batch pair -ex 'target remote | leon3-monitor pair' -ex 'source inlined.py' \
  >     -ex 'break split' -ex 'continue' "$@" -ex 'print $pc' </dev/null 2>&1 | grep -E '^(stop|\$)'
  > }
  $ at_split -ex 'finish'
  $1 = (void (*)(void)) 0x400022b8 <main()+32>
  $ at_split -ex 'python Finish(vesk.newest_frame())' -ex 'continue'
  stop in main returned None
  $1 = (void (*)(void)) 0x400022b8 <main()+32>
  $ sparc-qel-elf-vesk -nx -q -batch pair -ex 'target remote | leon3-monitor pair' -ex 'source inlined.py' \
  >   -ex 'break leaf' -ex 'continue' -ex 'python Finish(vesk.newest_frame())' -ex 'continue' -ex 'backtrace' \
  >   </dev/null 2>&1 | grep -E '^(stop|#)'
  stop in wrap returned 18
  #0  0x* in wrap (v=5) at pair.cc:6 (glob)
  #1  main () at pair.cc:10

An internal finish breakpoint that stops the program shows where the program stopped, without a number that no
command could name.

  $ cat > internal.py <<'END'
  > class Entry(vesk.Breakpoint):
  >     def stop(self):
  >         vesk.FinishBreakpoint(vesk.newest_frame(), internal=True)
  >         return False
  > Entry("square")
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'source internal.py' \
  >   -ex 'continue' -ex 'print i' </dev/null 2>&1 | sed 1,2d
  0x* in main () at prog.c:9 (glob)
  9\t    total += square(i); (esc)
  $1 = 0

Handlers hear every stop (with the breakpoints hit, or the signal), every resumption and the exit; a handler that
disconnects itself hears its event once, and a failing handler does not keep the others from theirs.

  $ cat > events.py <<'END'
  > def on_stop(event):
  >     if isinstance(event, vesk.BreakpointEvent):
  >         print("stop at breakpoint", event.breakpoint.number, [b.number for b in event.breakpoints],
  >               event.inferior_thread)
  >     elif isinstance(event, vesk.SignalEvent):
  >         print("stop by signal", event.stop_signal)
  >     else:
  >         print("stop", type(event).__name__)
  > def once(event):
  >     print("resumed once", isinstance(event, vesk.ContinueEvent))
  >     vesk.events.cont.disconnect(once)
  > def failing(event):
  >     raise RuntimeError("handler failed")
  > def on_exit(event):
  >     print("exited with", event.exit_code, "inferior", event.inferior.num)
  > vesk.events.stop.connect(failing)
  > vesk.events.stop.connect(on_stop)
  > vesk.events.cont.connect(once)
  > vesk.events.exited.connect(on_exit)
  > vesk.events.exited.disconnect(print)
  > try:
  >     vesk.events.stop.connect(5)
  > except RuntimeError as e:
  >     print("RuntimeError:", e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'source events.py' \
  >   -ex 'break nothing' -ex 'continue' -ex 'next' -ex 'python vesk.events.stop.disconnect(failing)' \
  >   -ex 'continue' </dev/null 2>&1
  0x00000000 in ?? ()
  RuntimeError: Function is not callable
  Breakpoint 1 at 0x*: file prog.c, line 3. (glob)
  resumed once True
  
  Breakpoint 1, nothing () at prog.c:3
  3\tvoid nothing(void) { } (esc)
  Python Exception <class 'RuntimeError'> handler failed: 
  stop at breakpoint 1 [1] None
  main () at prog.c:11
  11\t  leave(total); (esc)
  Python Exception <class 'RuntimeError'> handler failed: 
  stop StopEvent
  [Inferior 1 (process 1) exited with code 016]
  exited with 14 inferior 1

A handler may resume the program: each stop at `square` continues from the handler, and the program runs on to its
end inside the resumptions it made.

  $ cat > onward.py <<'END'
  > def onward(event):
  >     print("stop, then onward")
  >     vesk.execute("continue")
  > vesk.events.stop.connect(onward)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'break square' \
  >   -ex 'source onward.py' -ex 'continue' -ex 'print $_exitcode' </dev/null 2>&1 | grep -v '^$'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 2. (glob)
  Breakpoint 1, square (n=0) at prog.c:2
  2\tint square(int n) { int r = n * n; return r; } (esc)
  stop, then onward
  Breakpoint 1, square (n=1) at prog.c:2
  2\tint square(int n) { int r = n * n; return r; } (esc)
  stop, then onward
  Breakpoint 1, square (n=2) at prog.c:2
  2\tint square(int n) { int r = n * n; return r; } (esc)
  stop, then onward
  Breakpoint 1, square (n=3) at prog.c:2
  2\tint square(int n) { int r = n * n; return r; } (esc)
  stop, then onward
  [Inferior 1 (process 1) exited with code 016]
  $1 = 14

A stop by a signal reaches the handlers as a signal event that names it.

  $ cat > ill.c <<'END'
  > int main(void) { __asm__ volatile ("unimp 0"); return 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 ill.c -o ill
  $ sparc-qel-elf-vesk -nx -q -batch ill -ex 'target remote | leon3-monitor ill' \
  >   -ex 'python vesk.events.stop.connect(lambda e: print(type(e).__name__, e.stop_signal, e.inferior_thread))' \
  >   -ex 'continue' </dev/null 2>&1
  0x00000000 in ?? ()
  
  Program received signal SIGILL, Illegal instruction.
  main () at ill.c:1
  1\tint main(void) { __asm__ volatile ("unimp 0"); return 0; } (esc)
  SignalEvent SIGILL None

A script watches a variable through a watchpoint object; a kind or an access it does not know is refused.

  $ cat > watch.c <<'END'
  > int counter;
  > int main(void) { counter = 3; return counter; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 watch.c -o watch
  $ cat > watch.py <<'END'
  > w = vesk.Breakpoint("counter", vesk.BP_WATCHPOINT, vesk.WP_WRITE)
  > print(w.type in (vesk.BP_WATCHPOINT, vesk.BP_HARDWARE_WATCHPOINT), w.expression, w.location)
  > for arguments in (("counter", vesk.BP_WATCHPOINT, 7), ("counter", 3)):
  >     try:
  >         vesk.Breakpoint(*arguments)
  >     except RuntimeError as e:
  >         print("RuntimeError:", e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch watch -ex 'target remote | leon3-monitor watch' -ex 'break main' \
  >   -ex 'continue' -ex 'source watch.py' -ex 'continue' </dev/null 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file watch.c, line 2. (glob)
  
  Breakpoint 1, main () at watch.c:2
  2\tint main(void) { counter = 3; return counter; } (esc)
  Hardware watchpoint 2: counter
  True counter None
  RuntimeError: Cannot understand watchpoint access type.
  RuntimeError: Do not understand breakpoint type to set.
  Hardware watchpoint 2: counter
  
  Old value = 0
  New value = 3
  0x* in main () at watch.c:2 (glob)
  2\tint main(void) { counter = 3; return counter; } (esc)

Reading a program's symbols tells the handlers of new object files.

  $ sparc-qel-elf-vesk -nx -q -batch \
  >   -ex 'python vesk.events.new_objfile.connect(lambda e: print("new", e.new_objfile.filename.endswith("/prog")))' \
  >   -ex 'file prog' -ex 'python print(vesk.events.new_objfile.disconnect(print))' </dev/null 2>&1
  new True
  None

A `stop` method may delete its own breakpoint, itself or with the `delete` command: the decision finishes with the
breakpoint it began with, which is never hit again and is gone by the next stop. A handler that is a bound method is disconnected like
any other. Numbers too large for a thread or an ignore count are refused or held at the largest count.

  $ cat > own.py <<'END'
  > class Once(vesk.Breakpoint):
  >     def stop(self):
  >         print("square hit, deleting", self.number)
  >         self.delete()
  >         return False
  > class Last(vesk.Breakpoint):
  >     def stop(self):
  >         vesk.execute("delete %d" % self.number)
  >         return True
  > class Listener:
  >     def heard(self, event):
  >         print("still connected")
  > once = Once("square")
  > last = Last("nothing")
  > listener = Listener()
  > vesk.events.stop.connect(listener.heard)
  > vesk.events.stop.disconnect(listener.heard)
  > b = vesk.Breakpoint("leave")
  > for value in (2**32 + 1, 2**40):
  >     try:
  >         b.thread = value
  >     except RuntimeError as e:
  >         print("RuntimeError:", e)
  > b.ignore_count = 2**40
  > print(b.ignore_count, b.thread)
  > b.ignore_count = 0
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'source own.py' \
  >   -ex 'continue' -ex 'python print(once.is_valid(), last.is_valid())' -ex 'info breakpoints' \
  >   -ex 'continue' </dev/null 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 2. (glob)
  Breakpoint 2 at 0x*: file prog.c, line 3. (glob)
  Breakpoint 3 at 0x*: file prog.c, line 4. (glob)
  RuntimeError: Invalid thread ID.
  RuntimeError: Invalid thread ID.
  2147483647 None
  square hit, deleting 1
  
  Breakpoint 2, nothing () at prog.c:3
  3\tvoid nothing(void) { } (esc)
  False False
  Num     Type           Disp Enb Address    What
  3       breakpoint     keep y   0x* in leave at prog.c:4 (glob)
  
  Breakpoint 3, leave (code=14) at prog.c:4
  4\tvoid leave(int code) { exit(code); } (esc)
