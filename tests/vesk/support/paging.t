At a terminal the pager stops when a screen is full: with a height of 5 it shows 4 lines, then asks.  Return shows
the next screen, q abandons the command, and so does an interrupt at the page prompt; the prompt comes back.

  $ run() { pty-session TERM=dumb HOME=$PWD -- sparc-qel-elf-vesk -nx -q; }
  $ run <<'END'
  > expect (vesk) 
  > send set height 5\n
  > expect (vesk) 
  > send echo 1\\n2\\n3\\n4\\n5\\n6\\n\n
  > expect ---Type <return> to continue, or q <return> to quit---
  > send \n
  > expect (vesk) 
  > send echo a\\nb\\nc\\nd\\ne\\n\n
  > expect ---Type <return> to continue, or q <return> to quit---
  > send q\n
  > expect (vesk) 
  > send echo A\\nB\\nC\\nD\\nE\\n\n
  > expect ---Type <return> to continue, or q <return> to quit---
  > send \x03
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  set height 5
  (vesk) 
  echo 1\n2\n3\n4\n5\n6\n
  1
  2
  3
  4
  ---Type <return> to continue, or q <return> to quit---
  
  5
  6
  (vesk) 
  echo a\nb\nc\nd\ne\n
  a
  b
  c
  d
  ---Type <return> to continue, or q <return> to quit---
  q
  Quit
  (vesk) 
  echo A\nB\nC\nD\nE\n
  A
  B
  C
  D
  ---Type <return> to continue, or q <return> to quit---
  Quit
  (vesk) 
  exit 0

In batch mode a question takes its default and says so: the internal problem's "quit?" is answered yes, and the
debugger exits with status 1.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance set internal-warning quit ask' \
  >   -ex 'maintenance set internal-warning corefile no' -ex 'maintenance internal-warning odd' -ex 'echo never\n' \
  >   > out 2>&1
  [1]
  $ sed 's/^[^ ]*:[0-9]*: internal-warning/FILE:LINE: internal-warning/' out
  FILE:LINE: internal-warning: odd
  A problem internal to VESK has been detected,
  further debugging may prove unreliable.
  Quit this debugging session? (y or n) [answered Y; input not from terminal]

With the answers set to no, the command is abandoned and the next one runs.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance set internal-error quit no' \
  >   -ex 'maintenance set internal-error corefile no' -ex 'maintenance internal-error odd' -ex 'echo next\n'
  Command aborted.
  next

At a terminal a question waits for its answer: n goes on, and an interrupt while it waits abandons the command.

  $ run <<'END' | sed 's/cc:[0-9]*: internal/cc:LINE: internal/'
  > expect (vesk) 
  > send maintenance set internal-warning corefile no\n
  > expect (vesk) 
  > send maintenance internal-warning odd\n
  > expect Quit this debugging session? (y or n) 
  > send n\n
  > expect (vesk) 
  > send maintenance internal-warning odd\n
  > expect Quit this debugging session? (y or n) 
  > send \x03
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  maintenance set internal-warning corefile no
  (vesk) 
  maintenance internal-warning odd
  vesk/commands/maintenance.cc:LINE: internal-warning: odd
  A problem internal to VESK has been detected,
  further debugging may prove unreliable.
  Quit this debugging session? (y or n) 
  n
  (vesk) 
  maintenance internal-warning odd
  vesk/commands/maintenance.cc:LINE: internal-warning: odd
  A problem internal to VESK has been detected,
  further debugging may prove unreliable.
  Quit this debugging session? (y or n) 
  ^CQuit
  (vesk) 
  exit 0
