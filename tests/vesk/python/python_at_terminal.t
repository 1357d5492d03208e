At a terminal, an interrupt stops Python code with KeyboardInterrupt and the prompt comes back; callables that a
Python thread posts run on the debugger's own thread when it waits at the prompt, in order; the package's
`prompt_hook` changes the prompt (an answer that is no string is refused and the prompt stays); and
`python-interactive` without an argument reads Python until the end of input.

  $ cat > helpers.py <<'END'
  > import threading, time
  > 
  > def busy():
  >     print("go" + "ing", flush=True)
  >     while True:
  >         time.sleep(0.01)
  > 
  > def post_three():
  >     def post():
  >         for i in range(3):
  >             vesk.post_event(lambda i=i: print("posted", i))
  >     thread = threading.Thread(target=post)
  >     thread.start()
  >     thread.join()
  > END
  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send source helpers.py\n
  > expect (vesk) 
  > send python busy()\n
  > expect going
  > send \x03
  > expect KeyboardInterrupt
  > expect (vesk) 
  > send python post_three()\n
  > expect posted 2
  > send python vesk.prompt_hook = lambda p: "(hoo" + "ked) "\n
  > expect (hooked) 
  > send python vesk.prompt_hook = lambda p: 5\n
  > expect or None: 
  > expect (hooked) 
  > send python vesk.prompt_hook = None\n
  > expect (hooked) 
  > send python-interactive\n
  > expect >>> 
  > send 6 * 7\n
  > expect 42
  > expect >>> 
  > send \x04
  > expect (hooked) 
  > send quit\n
  > wait
  > STEPS

The interrupt may land in `busy`'s loop or while its output is still being written; the frames below `busy` show
which, and are left out here.

  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps | sed '/^  File "helpers.py"/,/^KeyboardInterrupt/{/^KeyboardInterrupt/!d}'
  (vesk) 
  source helpers.py
  (vesk) 
  python busy()
  going
  
  ^CTraceback (most recent call last):
    File "<string>", line 1, in <module>
  KeyboardInterrupt
  
  Error while executing Python code.
  (vesk) 
  python post_three()
  (vesk) posted 0
  posted 1
  posted 2
  
  python vesk.prompt_hook = lambda p: "(hoo" + "ked) "
  (hooked) 
  python vesk.prompt_hook = lambda p: 5
  Python Exception <class 'RuntimeError'> Return from prompt_hook must be either a Python string, or None: 
  
  (hooked) 
  python vesk.prompt_hook = None
  (hooked) 
  python-interactive
  >>> 
  6 * 7
  42
  
  >>> 
  
  
  (hooked) 
  exit 0
