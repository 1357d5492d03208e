Python code runs from the command line: `python` with its text, `pi` printing an expression's value, the module
that the package `vesk` re-exports, and a block of lines up to "end".

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }
  $ vesk -ex 'python print(1 + 1)' -ex 'pi 2 + 3' -ex 'python import vesk; print(vesk.parse_and_eval("sizeof(int)"))' \
  >   -ex 'py print(vesk.TARGET_CONFIG, vesk.HOST_CONFIG, vesk.STDOUT, vesk.STDERR, vesk.STDLOG)'
  2
  5
  4
  sparc-qel-elf x86_64-linux-gnu 0 1 2
  $ cat > block.vesk <<'END'
  > python
  > total = 0
  > for n in range(1, 5):
  >     total += n
  > print("total", total)
  > end
  > echo after\n
  > END
  $ vesk -x block.vesk
  total 10
  after

Without code, python-interactive reads Python from wherever the debugger reads its commands, to the end: in a
command file, the rest of that file.

  $ printf 'pi\nx = 6\nx * 7\nprint("in the loop")\n' > interactive.vesk
  $ vesk -x interactive.vesk -ex 'echo after\n'
  >>> >>> 42
  >>> in the loop
  >>> 
  after

A script file ending in .py is run by the interpreter; a failure shows the interpreter's traceback, and the command
fails after it.

  $ cat > script.py <<'END'
  > def double(n):
  >     return 2 * n
  > print("sourced", double(21))
  > END
  $ cat > broken.py <<'END'
  > def fail():
  >     raise ValueError("no good")
  > fail()
  > END
  $ vesk -ex 'source script.py' -ex 'python print(double(4))' -ex 'source broken.py' -ex 'python 1 +' \
  >   -ex 'python import readline'
  sourced 42
  8
  Traceback (most recent call last):
    File "broken.py", line 3, in <module>
      fail()
    File "broken.py", line 2, in fail
      raise ValueError("no good")
  ValueError: no good
  Error while executing Python code.
    File "<string>", line 1
      1 +
         ^
  SyntaxError: invalid syntax
  Error while executing Python code.
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
    File "<string>", line 9, in create_module
  ImportError: readline module disabled under VESK
  Error while executing Python code.

Errors that reach the debugger from scripts are reported as `set python print-stack` says: one line by default,
the traceback with "full", nothing with "none".

  $ cat > fails.py <<'END'
  > class Fails(vesk.Command):
  >     def __init__(self):
  >         super().__init__("fails", vesk.COMMAND_USER)
  >     def invoke(self, argument, from_tty):
  >         raise ValueError("bad " + argument)
  > Fails()
  > END
  $ vesk -ex 'source fails.py' -ex 'show python print-stack' -ex 'fails one' -ex 'set python print-stack full' \
  >   -ex 'fails two' -ex 'set python print-stack none' -ex 'fails three' -ex 'set python print-stack sometimes'
  The mode of Python stack printing on error is "message".
  Python Exception <class 'ValueError'> bad one: 
  Error occurred in Python command: bad one
  Traceback (most recent call last):
    File "fails.py", line 5, in invoke
      raise ValueError("bad " + argument)
  ValueError: bad two
  Error occurred in Python command: bad two
  Error occurred in Python command: bad three
  Undefined item: "sometimes".

Debugger errors become Python exceptions: `vesk.error` with the debugger's message, `vesk.MemoryError` for memory
that cannot be read, which scripts can catch.

  $ cat > errors.py <<'END'
  > try:
  >     vesk.execute("frobnicate")
  > except vesk.error as e:
  >     print("caught:", e)
  > try:
  >     vesk.parse_and_eval("*(int *) 0").fetch_lazy()
  > except vesk.MemoryError as e:
  >     print("memory:", type(e).__name__, issubclass(vesk.MemoryError, vesk.error))
  > print(vesk.execute("echo captured\\n", to_string=True), end="")
  > try:
  >     vesk.execute("echo x", to_string=1)
  > except TypeError as e:
  >     print("refused:", e)
  > END
  $ vesk -ex 'source errors.py'
  caught: Undefined command: "frobnicate".  Try "help".
  memory: MemoryError True
  captured
  refused: argument 3 must be bool, not int

Module functions read settings (None for unlimited), write to the debugger's streams, and reach the value history.

  $ cat > module.py <<'END'
  > print(vesk.parameter("print elements"), vesk.parameter("print pretty"), vesk.parameter("prompt"))
  > vesk.execute("set print elements unlimited")
  > print(vesk.parameter("print elements"))
  > vesk.write("to the error stream\n", vesk.STDERR)
  > vesk.write("to standard output\n")
  > vesk.flush()
  > vesk.execute("set target-charset ISO-8859-1")
  > print(vesk.target_charset(), vesk.target_wide_charset(), vesk.solib_name(0))
  > print(vesk.history(0), vesk.history(-1))
  > try:
  >     vesk.post_event(42)
  > except RuntimeError as e:
  >     print(e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print 10' -ex 'print 20' -ex 'source module.py' 2>/dev/null
  $1 = 10
  $2 = 20
  200 False (vesk) 
  None
  to standard output
  ISO-8859-1 UTF-32BE None
  20 10
  Posted event is not callable
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print 10' -ex 'source module.py' 2>&1 >/dev/null
  to the error stream
  Traceback (most recent call last):
    File "module.py", line 9, in <module>
      print(vesk.history(0), vesk.history(-1))
                             ^^^^^^^^^^^^^^^^
  vesk.error: History does not go back to $$1.
  Error while executing Python code.

Without the package in the data directory, `_vesk` is still there, after a warning.

  $ sparc-qel-elf-vesk -nx -q -batch --data-directory=/nonexistent -ex 'python import _vesk; print(_vesk.STDLOG)' 2>&1
  Python Exception <class 'ModuleNotFoundError'> No module named 'vesk': 
  
  warning: 
  Could not load the Python vesk module from `/nonexistent/python'.
  Limited Python support is available from the _vesk module.
  Suggest passing --data-directory=/path/to/vesk/data-directory.
  
  2

When the interpreter cannot start (here its library is looked for in the wrong place), the debugger goes on without
it, and the commands that run Python say so.

  $ PYTHONHOME=/nonexistent sparc-qel-elf-vesk -nx -q -batch -ex 'python print(1)' -ex 'print 1 + 1' 2>&1 | tail -2
  Python not initialized
  $1 = 2

A termination request ends the debugger also while a script runs without end: the script is interrupted, and no
command after it runs.

  $ printf 'python\nopen("started", "w").close()\nwhile True: pass\nend\necho not reached\\n\n' > endless.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x endless.vesk -ex 'echo not reached either\n' > endless.out 2>&1 & pid=$!
  $ for i in $(seq 3000); do test -e started && break; sleep 0.1; done; kill -TERM $pid
  $ for i in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; kill -KILL $pid 2>/dev/null; wait $pid
  [143]
  $ grep -E 'KeyboardInterrupt|not reached' endless.out
  KeyboardInterrupt
