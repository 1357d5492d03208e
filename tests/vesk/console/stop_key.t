At a terminal the stop key (control-Z) is caught only while a line is read, so that the line editor leaves the
terminal in order. While a command runs it keeps its default action: the debugger stops together with a shell it
waits for, and the user's own shell gets the terminal back rather than waiting on a stopped child. The signals the
debugger catches can be read from the system's record of it, which a shell it runs finds as its parent.

  $ cat > caught <<'END'
  > m=$(awk '/SigCgt/ { print $2 }' /proc/$PPID/status)
  > echo interrupt $((0x$m >> 1 & 1)) stop $((0x$m >> 19 & 1))
  > END
  $ pty-session TERM=dumb HOME=$PWD -- sparc-qel-elf-vesk -nx -q <<'END'
  > expect (vesk) 
  > send shell . ./caught\n
  > expect (vesk) 
  > send quit\n
  > wait
  > END
  (vesk) 
  shell . ./caught
  interrupt 1 stop 0
  (vesk) 
  exit 0
