At a terminal, logging says where output goes, the skip commands ask before adding code that is not loaded, and
per-command statistics follow each command.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send set logging on\n
  > expect Copying output to vesk.txt.
  > expect (vesk) 
  > send set logging off\n
  > expect Done logging to vesk.txt.
  > expect (vesk) 
  > send skip file util.c\n
  > expect (y or [n]) 
  > send y\n
  > expect File util.c will be skipped when stepping.
  > expect (vesk) 
  > send maintenance time 1\n
  > expect (vesk) 
  > send echo hi\\n\n
  > expect Command execution time: 
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps | sed 's/[0-9][0-9]*\.[0-9]*/N/g'
  (vesk) 
  set logging on
  Copying output to vesk.txt.
  
  (vesk) 
  set logging off
  Done logging to vesk.txt.
  
  (vesk) 
  skip file util.c
  No source file named util.c.
  Ignore file pending future shared library load? (y or [n]) 
  y
  File util.c will be skipped when stepping.
  
  (vesk) 
  maintenance time 1
  (vesk) 
  echo hi\n
  hi
  Command execution time: 
  N (cpu), N (wall)
  (vesk) 
  exit 0
  $ test -e vesk.txt
