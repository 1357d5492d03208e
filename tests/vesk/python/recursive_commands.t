A command written in Python that runs itself through `vesk.execute` nests no deeper than `max-user-call-depth`
allows, as a command made with `define` does, and the two count together: beyond the limit the call fails with the
same message, which the script can catch, and the debugger goes on.

  $ cat > deeper.py <<'END'
  > import sys
  > sys.setrecursionlimit(16000)
  > reached = []
  > class Deeper(vesk.Command):
  >     """Runs itself one level deeper."""
  >     def __init__(self):
  >         super().__init__("deeper", vesk.COMMAND_USER)
  >     def invoke(self, argument, from_tty):
  >         level = int(argument)
  >         try:
  >             vesk.execute("deeper %d" % (level + 1))
  >         except vesk.error as e:
  >             if not reached:
  >                 reached.append(level)
  >                 print("level %d: %s" % (level, e))
  > Deeper()
  > END
  $ cat > mixed.vesk <<'END'
  > define outer
  >   deeper 2
  > end
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x deeper.py -x mixed.vesk -ex 'set max-user-call-depth 50' -ex 'deeper 1' \
  >   -ex 'python reached.clear()' -ex 'outer' -ex 'python reached.clear()' -ex 'set max-user-call-depth 1024' \
  >   -ex 'deeper 1' -ex 'python print("still here")' 2>&1
  level 50: Max user call depth exceeded -- command aborted.
  level 50: Max user call depth exceeded -- command aborted.
  level 1024: Max user call depth exceeded -- command aborted.
  still here

When nothing catches it, the failure is reported once, where it happened and with how deep that was, and goes out
through each level as it came, however deep: the interpreter's own limit on recursion (here before the debugger's)
or the debugger's, and a message of the script's own as just that message. The interpreter is given room to make
the message of an error raised at its limit.

  $ cat > again.py <<'END'
  > import sys
  > class Again(vesk.Command):
  >     def __init__(self):
  >         super().__init__("again", vesk.COMMAND_USER)
  >     def invoke(self, argument, from_tty):
  >         if argument == "raise":
  >             raise vesk.VeskError("the script's own")
  >         vesk.execute("again " + argument)
  > Again()
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x again.py -ex again -ex 'python sys.setrecursionlimit(16000)' -ex again \
  >   -ex 'again raise' -ex 'echo after\n' 2>&1 |
  >   sed '/recursion depth exceeded$/s/depth [0-9][0-9]*:/depth N:/'
  Python Exception <class 'RecursionError'> maximum recursion depth exceeded: 
  Error occurred in Python command at depth N: maximum recursion depth exceeded
  Python Exception <class 'vesk.error'> Max user call depth exceeded -- command aborted.: 
  Error occurred in Python command at depth 1024: Max user call depth exceeded -- command aborted.
  the script's own
  after

A level that catches the inner failure and fails on its own reports its own failure in full.

  $ cat > catching.py <<'END'
  > class Inner(vesk.Command):
  >     def __init__(self):
  >         super().__init__("inner", vesk.COMMAND_USER)
  >     def invoke(self, argument, from_tty):
  >         raise ValueError("inner")
  > class Outer(vesk.Command):
  >     def __init__(self):
  >         super().__init__("outer", vesk.COMMAND_USER)
  >     def invoke(self, argument, from_tty):
  >         try:
  >             vesk.execute("inner")
  >         except vesk.error as e:
  >             print("caught:", e)
  >         raise ValueError("outer")
  > Inner()
  > Outer()
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x catching.py -ex outer 2>&1
  Python Exception <class 'ValueError'> inner: 
  caught: Error occurred in Python command at depth 2: inner
  Python Exception <class 'ValueError'> outer: 
  Error occurred in Python command: outer

Python code that a command runs, as `python` or a sourced script, reports its failure in the same way when it runs
itself through `vesk.execute`: the traceback once, where it happened, and the outer levels only fail; whichever limit
is met first, the interpreter's or the debugger's.

  $ cat > recx.vesk <<'END'
  > define recx
  > python vesk.execute("recx")
  > end
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x recx.vesk -ex recx -ex 'python sys.setrecursionlimit(16000)' -ex recx \
  >   -ex 'echo after\n' 2>&1
  RecursionError: maximum recursion depth exceeded during compilation
  Error while executing Python code.
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  vesk.error: Max user call depth exceeded -- command aborted.
  Error while executing Python code.
  after

So does a command written in Python that runs itself through such code.

  $ cat > through.py <<'END'
  > class Through(vesk.Command):
  >     def __init__(self):
  >         super().__init__("through", vesk.COMMAND_USER)
  >     def invoke(self, argument, from_tty):
  >         vesk.execute("python vesk.execute('through')")
  > Through()
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x through.py -ex through -ex 'echo after\n' 2>&1 |
  >   sed '/recursion depth exceeded$/s/depth [0-9][0-9]*:/depth N:/'
  Python Exception <class 'RecursionError'> maximum recursion depth exceeded: 
  Error occurred in Python command at depth N: maximum recursion depth exceeded
  after

A Python script that sources itself ends within the stack, as a command file does, however high the interpreter's
limit is set.

  $ cat > itself.py <<'END'
  > vesk.execute("source itself.py")
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'python sys.setrecursionlimit(1000000)' -ex 'source itself.py' \
  >   -ex 'echo after\n' 2>&1
  Traceback (most recent call last):
    File "itself.py", line 1, in <module>
      vesk.execute("source itself.py")
  vesk.error: Command files nest too deeply -- command aborted.
  Error while executing Python code.
  after
