A thread that a script starts may hand work to the debugger only through `post_event` (what it prints goes the same
way, see thread_output.t): whatever else of the module it calls (functions, methods, attributes, arithmetic and
printing of values, making objects) raises RuntimeError, while the debugger's own thread runs commands and goes on
unharmed.

  $ cat > threads.py <<'END'
  > import threading
  > seven = vesk.Value(7)
  > int_type = seven.type
  > inferior = vesk.selected_inferior()
  > box = [vesk.Value(5)]
  > calls = {
  >     "execute": lambda: vesk.execute("echo x", to_string=True),
  >     "parse_and_eval": lambda: vesk.parse_and_eval("1 + 2"),
  >     "lookup_type": lambda: vesk.lookup_type("int"),
  >     "breakpoints": vesk.breakpoints,
  >     "parameter": lambda: vesk.parameter("print elements"),
  >     "Value()": lambda: vesk.Value(3),
  >     "value + 1": lambda: seven + 1,
  >     "value == 7": lambda: seven == 7,
  >     "int(value)": lambda: int(seven),
  >     "str(value)": lambda: str(seven),
  >     "value.type": lambda: seven.type,
  >     "value.cast()": lambda: seven.cast(int_type),
  >     "type.sizeof": lambda: int_type.sizeof,
  >     "type.pointer()": lambda: int_type.pointer(),
  >     "inferior.num": lambda: inferior.num,
  >     "inferior.threads()": lambda: inferior.threads(),
  >     "Breakpoint()": lambda: vesk.Breakpoint("main"),
  > }
  > seen = {}
  > posted = []
  > def worker():
  >     box.pop()
  >     for round in range(50):
  >         for name, call in calls.items():
  >             try:
  >                 call()
  >                 seen.setdefault(name, set()).add("returned")
  >             except Exception as e:
  >                 seen.setdefault(name, set()).add(type(e).__name__ + ": " + str(e))
  >     vesk.post_event(lambda: None)
  >     posted.append(True)
  > worker_thread = threading.Thread(target=worker)
  > worker_thread.start()
  > END
  $ cat > busy.vesk <<'END'
  > set $i = 0
  > while $i < 400
  >   set $i = $i + 1
  >   python n = int(vesk.parse_and_eval("$i"))
  > end
  > END
  $ cat > report.py <<'END'
  > worker_thread.join()
  > groups = {}
  > for name in calls:
  >     groups.setdefault(" | ".join(sorted(seen[name])), []).append(name)
  > for text, names in groups.items():
  >     print(text)
  >     print("  " + ", ".join(names))
  > print("posted:", posted)
  > print(n, seven + 1)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source threads.py' -x busy.vesk -ex 'source report.py' 2>&1
  RuntimeError: vesk can be called only from the debugger's main thread; other threads must use vesk.post_event
    execute, parse_and_eval, lookup_type, breakpoints, parameter, Value(), value + 1, value == 7, int(value), str(value), value.type, value.cast(), type.sizeof, type.pointer(), inferior.num, inferior.threads(), Breakpoint()
  posted: [True]
  400 8

What a thread lets go of while the debugger runs posted callables is destroyed there, and what is posted after that
still runs: here the thread drops a value while the first of two callables waits for it.

  $ cat > drop_while_running.py <<'END'
  > import threading
  > box = [vesk.Value(1)]
  > in_first, dropped, second_ran = threading.Event(), threading.Event(), threading.Event()
  > def first():
  >     in_first.set()
  >     dropped.wait()
  >     print("first ran")
  > def second():
  >     print("second ran")
  >     second_ran.set()
  > def worker():
  >     vesk.post_event(first)
  >     vesk.post_event(second)
  >     in_first.wait()
  >     box.pop()
  >     dropped.set()
  >     second_ran.wait()
  >     vesk.post_event(lambda: print("third ran"))
  > threading.Thread(target=worker).start()
  > END
  $ printf 'expect (vesk) \nsend source drop_while_running.py\\n\nexpect third ran\nsend quit\\n\nwait\n' |
  >   pty-session -- sparc-qel-elf-vesk -nx -q
  (vesk) 
  source drop_while_running.py
  (vesk) first ran
  second ran
  third ran
  exit 0

An object of a subclass made in Python is destroyed on the debugger's thread too, once the subclass's own part is
done: until then the value keeps the type it cached. Destroying an object there may run Python that enters the
debugger again (a finaliser of something the object held).

  $ cat > subclass.py <<'END'
  > import sys, threading
  > class V(vesk.Value):
  >     pass
  > box = [V(7)]
  > int_type = box[0].type
  > held = sys.getrefcount(int_type)
  > def drop():
  >     box.pop()
  >     print("after the thread:", held - sys.getrefcount(int_type), file=sys.__stdout__, flush=True)
  > thread = threading.Thread(target=drop)
  > thread.start()
  > thread.join()
  > END
  $ cat > reentry.py <<'END'
  > import threading
  > class Noisy:
  >     def __init__(self, n):
  >         self.n = n
  >     def __del__(self):
  >         vesk.execute("python pass")
  >         print("gone", self.n)
  > fields = []
  > for n in range(3):
  >     fields.append(vesk.Field())
  >     fields[-1].payload = Noisy(n)
  > thread = threading.Thread(target=fields.clear)
  > thread.start()
  > thread.join()
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source subclass.py' -ex 'python print("on the main thread:", held - sys.getrefcount(int_type))' \
  >   -ex 'source reentry.py' -ex 'python print("entered again")' 2>&1
  after the thread: 0
  on the main thread: 1
  gone 2
  gone 1
  gone 0
  entered again
