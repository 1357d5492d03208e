At a terminal, an unlimited width and height still leave the line editor a screen it can draw: the prompt comes back
and the next command runs.

  $ pty-session TERM=dumb -- sparc-qel-elf-vesk -nx -q <<'END'
  > expect (vesk) 
  > send set height 0\n
  > expect (vesk) 
  > send set width 0\n
  > expect (vesk) 
  > send echo hi\\n\n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  set height 0
  (vesk) 
  set width 0
  (vesk) 
  echo hi\n
  hi
  (vesk) 
  exit 0
