What a thread that a script starts prints, to sys.stdout or sys.stderr, is printed by the debugger's own thread, to
the stream it named and in the order written; a thread that dies of an exception leaves its traceback. At the
prompt the text comes as soon as the debugger waits for input.

  $ cat > threads.py <<'END'
  > import sys, threading
  > def worker():
  >     print("from the thread")
  >     print("on the error stream", file=sys.stderr)
  >     vesk.write("written")
  >     vesk.write("\n")
  >     vesk.write("logged\n", stream=vesk.STDLOG)
  >     sys.stdout.flush()
  > def dies():
  >     raise ValueError("no such value")
  > for target in (worker, dies):
  >     thread = threading.Thread(target=target, name=target.__name__)
  >     thread.start()
  >     thread.join()
  > print("joined")
  > END
  $ printf 'expect (vesk) \nsend source threads.py\\n\nexpect ValueError: no such value\nsend quit\\n\nwait\n' |
  >   pty-session -- sparc-qel-elf-vesk -nx -q
  (vesk) 
  source threads.py
  joined
  (vesk) from the thread
  on the error stream
  written
  logged
  Exception in thread dies:
  Traceback (most recent call last):
    File "*/threading.py", line *, in _bootstrap_inner (glob)
      self.run()
    File "*/threading.py", line *, in run (glob)
      self._target(*self._args, **self._kwargs)
    File "threads.py", line 10, in dies
      raise ValueError("no such value")
  ValueError: no such value
  exit 0

The streams stay apart: what went to the error stream or the log is there, and only there.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source threads.py' 2>/dev/null
  joined
  from the thread
  written
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source threads.py' 2>&1 >/dev/null | head -3
  on the error stream
  logged
  Exception in thread dies:

Threads that print while the debugger runs commands lose no line and keep each one's order (a line written at once;
print() writes its parts one by one, and threads may take turns between them). A batch run waits for no input, and
prints what is left at its exit.

  $ cat > many.py <<'END'
  > import sys, threading
  > def worker(k):
  >     for i in range(300):
  >         sys.stdout.write("thread %d line %d\n" % (k, i))
  > workers = [threading.Thread(target=worker, args=(k,)) for k in range(4)]
  > for w in workers:
  >     w.start()
  > END
  $ cat > busy.vesk <<'END'
  > set $i = 0
  > while $i < 300
  >   set $i = $i + 1
  >   python n = int(vesk.parse_and_eval("$i"))
  >   echo main\n
  > end
  > python [w.join() for w in workers]
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source many.py' -x busy.vesk 2>&1 > out.txt
  $ grep -c '^main$' out.txt
  300
  $ awk '$1 == "thread" { if ($4 != next_line[$2]++) bad++; lines++ } END { print lines, "lines,", bad + 0, "out of order" }' out.txt
  1200 lines, 0 out of order
