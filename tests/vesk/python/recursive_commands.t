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
